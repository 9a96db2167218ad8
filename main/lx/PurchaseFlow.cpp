/*
 * Leads the user through two pages held as children of one container. init() only stores sizes,
 * and build() hands them to the pages it creates, so init() has to run before the first build().
 * showMe() attaches one page, and that page's completion event goes to stepCompleted(), which
 * swaps page 1 for page 2 or ends the flow with a report.
 */
#include "main/lx/PurchaseFlow.h"

#include "main/BMEvent.h"
#include "platform/design/DesignLibrary.h"
#include "platform/net/Url.h"
#include "platform/text/HtmlMarkup.h"

namespace {

template <typename Page>
std::shared_ptr<Page> makePage(const char* symbol, const purchases::FlowPage::Layout& layout) {
    auto page = platform::DesignLibrary::instance().build<Page>(symbol);
    if (page) page->init(layout.W, layout.realH, layout.H, layout.S);
    return page;
}

}  // namespace

void PurchaseFlow::build(const std::string& work, const std::string& artist,
                         const platform::XmlNode& flowConf) {
    // Pages, listeners and conf are made once. A later build() ignores its flowConf and only
    // refreshes the greeting through rebuild().
    if (!_built) {
        conf = flowConf;
        _step1 = makePage<purchases::Step1>(STEP1_SYMBOL, resizeInfo);
        _step2 = makePage<purchases::Step2>(STEP2_SYMBOL, resizeInfo);
        const std::shared_ptr<purchases::FlowPage> pages[] = {_step1, _step2};
        for (const auto& page : pages) {
            if (!page) continue;
            // The listener needs the page only for an identity check. Capturing the shared_ptr
            // would make the page own itself through its own listener.
            const auto* raw = page.get();
            page->addEventListener(BMEvent::STEP_COMPLETED,
                                   [this, raw](platform::Event&) { stepCompleted(raw); });
        }
        _built = true;
    }
    rebuild(work, artist);
}

void PurchaseFlow::rebuild(const std::string& work, const std::string& artist) {
    if (!_step1 || !conf) return;
    using platform::text::HtmlMarkup;
    std::string title = conf->childText("hello");
    // Names are text, never markup.
    title = platform::Url::replaceFirst(title, "[work]", HtmlMarkup::escapeText(work));
    title = platform::Url::replaceFirst(title, "[artist]", HtmlMarkup::escapeText(artist));
    _step1->build(title);
}

void PurchaseFlow::showMe(double delay, bool skipFirst, bool noNext) {
    if (!_built) return;
    _noNext = noNext;
    // Page 2 also comes up first when page 1 could not be built.
    if (!skipFirst && _step1) {
        addChild(_step1);
        _step1->showMe(delay);
    } else if (_step2) {
        addChild(_step2);
        _step2->showMe(delay, noNext);
    }
}

bool PurchaseFlow::checkFlow() const {
    if (!_built) return false;
    return (_step1 && _step1->parent() == this) || (_step2 && _step2->parent() == this);
}

void PurchaseFlow::init(double W, double realH, double H, double S) {
    resizeInfo = {W, H, realH, S};
}

void PurchaseFlow::stepCompleted(const platform::DisplayObject* page) {
    if (page == _step1.get()) {
        removeChild(*_step1);
        if (_step2) {
            addChild(_step2);
            _step2->showMe(0, _noNext);
        }
        return;
    }
    // The parent checks let either page be already detached when the flow ends.
    if (_step1 && _step1->parent() == this) removeChild(*_step1);
    if (_step2 && _step2->parent() == this) removeChild(*_step2);
    BMEvent report(BMEvent::STEPS_COMPLETED, BMParams());
    dispatchEvent(report);
}
