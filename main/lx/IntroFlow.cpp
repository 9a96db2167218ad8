/*
 * Runs a fixed sequence of pages, with _step as its counter: 0 is the greeting, 1 the explanation,
 * 2 to 5 the phone pages, 6 the avatar page and 7 the end. Each page's completion event reaches
 * stepCompleted(), which swaps the pages and raises the counter. The pop-up over the phone pages
 * reports to popupClosed() instead, so closing it launches the phone page without advancing. Call
 * init() before build(), which hands the sizes to the pages, and build() before showMe().
 */
#include "main/lx/IntroFlow.h"

#include "main/BMEvent.h"
#include "platform/design/DesignLibrary.h"
#include "platform/net/Url.h"
#include "platform/text/HtmlMarkup.h"

IntroFlow::IntroFlow() = default;

IntroFlow::~IntroFlow() = default;

void IntroFlow::init(double width, double realHeight, double height, double scale) {
    width_ = width;
    realHeight_ = realHeight;
    height_ = height;
    scale_ = scale > 0 ? scale : 1;
}

void IntroFlow::build(const std::string& userName, const platform::XmlNode& flow) {
    // Kept because the pop-up's texts are looked up later, each time a phone page comes in.
    flow_ = flow;
    removeChildren();
    step1_.reset();
    step2_.reset();
    popup_.reset();
    phones_.clear();
    step4_.reset();
    _step = 0;
    auto& library = platform::DesignLibrary::instance();

    // One pop-up serves all four phone pages and gets new texts for each; the explanation is a
    // separate object built from the same symbol.
    popup_ = library.build<Step2>("introFlowStep2");
    if (popup_) {
        popup_->init(width_, realHeight_, height_, scale_);
        popup_->addEventListener(BMEvent::STEP_COMPLETED,
                                 [this](platform::Event&) { popupClosed(); });
    }
    auto done = [this](platform::Event&) { stepCompleted(); };

    step1_ = library.build<intro::Step1>("introFlowStep1");
    if (step1_) {
        step1_->init(width_, realHeight_, height_, scale_);
        step1_->addEventListener(BMEvent::POINTS_SELECTED, [this](platform::Event& event) {
            if (auto* report = dynamic_cast<BMEvent*>(&event)) {
                // The report is sent on as a new event with the same parameters, so listeners of
                // the flow need not know the page.
                BMEvent again(BMEvent::POINTS_SELECTED, report->params);
                dispatchEvent(again);
            }
        });
        step1_->addEventListener(BMEvent::STEP_COMPLETED, done);
        // The name is text: escaped before it goes into the greeting's HTML.
        step1_->build(platform::Url::replaceFirst(
            flow.childText("hello"), "[name]", platform::text::HtmlMarkup::escapeText(userName)));
    }

    step2_ = library.build<Step2>("introFlowStep2");
    if (step2_) {
        step2_->init(width_, realHeight_, height_, scale_);
        setPopupTexts(*step2_, "popup-1");
        step2_->addEventListener(BMEvent::STEP_COMPLETED, done);
    }

    for (const char* symbol : PHONE_SYMBOLS) {
        auto phone = library.build<intro::Step3>(symbol);
        // An empty page takes the place of a symbol that cannot be built: stepCompleted() indexes
        // phones_ unchecked and relies on four entries.
        if (!phone) phone = std::make_shared<intro::Step3>();
        phone->init(width_, realHeight_, height_, scale_);
        phone->addEventListener(BMEvent::STEP_COMPLETED, done);
        phones_.push_back(phone);
    }

    step4_ = library.build<intro::Step4>("introFlowStep7");
    if (step4_) {
        step4_->init(width_, realHeight_, height_, scale_);
        step4_->setUploadPath(flow.childText("avatar-upload"));
        step4_->setMessages(flow.child("messages"));
        step4_->addEventListener(BMEvent::STEP_COMPLETED, done);
    }
}

void IntroFlow::setPopupTexts(Step2& window, const std::string& key) const {
    const platform::XmlNode texts = flow_.child(key);
    window.setHeader(texts.childText("header"));
    window.setInfo(texts.childText("info"));
}

void IntroFlow::putIn(const std::shared_ptr<platform::DisplayObject>& page) {
    if (!page) return;
    if (page->parent()) page->parent()->removeChild(*page);
    addChild(page);
    page->setVisible(true);
}

void IntroFlow::takeOut(const std::shared_ptr<platform::DisplayObject>& page) {
    if (page && page->parent() == this) removeChild(*page);
}

std::shared_ptr<platform::DisplayObject> IntroFlow::currentPage() const {
    // Searches from the topmost child down, as the pop-up lies over its page.
    for (auto it = children().rbegin(); it != children().rend(); ++it)
        if (*it != popup_) return *it;
    return nullptr;
}

// Starts the sequence over with the pages already built. Without a greeting nothing is shown.
void IntroFlow::showMe(double delay) {
    removeChildren();
    _step = 0;
    setVisible(true);
    if (!step1_) return;
    putIn(step1_);
    step1_->showMe(delay);
}

void IntroFlow::stepCompleted() {
    const int step = _step;
    if (step == 0) {
        takeOut(step1_);
        putIn(step2_);
        if (step2_) step2_->showMe(0);
    } else if (step >= 1 && step <= 4) {
        takeOut(step == 1 ? std::static_pointer_cast<platform::DisplayObject>(step2_)
                          : std::static_pointer_cast<platform::DisplayObject>(phones_[step - 2]));
        // The index trails the counter. At step 3, phones_[1] leaves, phones_[2] enters and the
        // pop-up takes "popup-4"; "popup-1" belongs to the explanation.
        const auto& phone = phones_[step - 1];
        putIn(phone);
        phone->reset();
        phone->showMe(0);
        if (popup_) {
            setPopupTexts(*popup_, "popup-" + std::to_string(step + 1));
            putIn(popup_);
            popup_->showMe(POPUP_DELAY);
        }
    } else if (step == 5) {
        takeOut(phones_.back());
        putIn(step4_);
        if (step4_) {
            step4_->reset();
            step4_->showMe();
        }
    } else if (step == 6) {
        takeOut(step4_);
        // Raised before the event goes out, and not again after it: a listener may call showMe()
        // at once, and its reset to 0 must stand.
        ++_step;
        BMEvent done(BMEvent::STEPS_COMPLETED, BMParams());
        dispatchEvent(done);
        return;
    } else {
        return;
    }
    ++_step;
}

void IntroFlow::popupClosed() {
    takeOut(popup_);
    // The counter was already raised when this phone page came in, so at 2 the page is phones_[0].
    // The range test also keeps the index within phones_.
    if (_step >= 2 && _step <= 5) phones_[_step - 2]->launch();
}
