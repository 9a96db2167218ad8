/*
 * Lays out a page as a column below its title and puts the title in upper case. build() and init()
 * both end in place(), as a new text can change the title's height and a new size changes the
 * gaps.
 */
#include "main/lx/purchases/Step1.h"

#include <cmath>

#include "platform/design/DesignChild.h"
#include "platform/text/TextCase.h"

namespace purchases {

void Step1::onDesignBuilt() {
    FlowPage::onDesignBuilt();
    title_txt = platform::child<platform::TextField>(*this, "title_txt");
    block1_mc = part("block1_mc");
    block2_mc = part("block2_mc");
}

std::string Step1::upperHtml(const std::string& html) {
    std::string out;
    std::string run;
    // Upper-cases the collected text as one string, so a multi-byte letter is not handed over in
    // pieces.
    auto flush = [&] {
        out += platform::text::TextCase::upper(run);
        run.clear();
    };
    for (std::size_t i = 0; i < html.size();) {
        const char c = html[i];
        const char close = c == '<' ? '>' : c == '&' ? ';' : 0;
        const std::size_t end = close ? html.find(close, i) : std::string::npos;
        // Plain text, or an opening sign with no closing one after it: "a & b" has no semicolon
        // and becomes "A & B".
        if (end == std::string::npos) {
            run += c;
            ++i;
            continue;
        }
        flush();
        out.append(html, i, end - i + 1);
        i = end + 1;
    }
    flush();
    return out;
}

void Step1::build(const std::string& title) {
    if (title_txt) {
        title_txt->setHtmlText(upperHtml(title));
        title_txt->setAutoSize(platform::AutoSize::Center);
    }
    place();
}

void Step1::init(double W, double realH, double H, double S) {
    FlowPage::init(W, realH, H, S);
    place();
}

void Step1::place() {
    const double gap = k();
    auto bottom = [](const platform::DisplayObject& view) {
        return std::trunc(view.y() + view.height());
    };
    if (!title_txt) return;
    title_txt->setY(std::trunc(DYs[0] * gap));
    std::shared_ptr<platform::DisplayObject> above = title_txt;
    const std::shared_ptr<platform::DisplayObject> parts[] = {hline_mc, block1_mc, block2_mc};
    for (int i = 0; i < 3; ++i) {
        if (!parts[i]) continue;
        // Each part hangs from the last one present: a title at 133 and 80 high puts the rule at
        // 213 + 24 = 237 when k() is 1.
        parts[i]->setY(std::trunc(bottom(*above) + DYs[i + 1] * gap));
        above = parts[i];
    }
}

void Step1::showMe(double delay) {
    reveal({title_txt, hline_mc, block1_mc, block2_mc, next_btn}, delay);
}

}  // namespace purchases
