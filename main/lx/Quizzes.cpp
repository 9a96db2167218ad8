/*
 * Runs the questionnaire as a sequence of pages: welcome, questions, thank-you. build fills
 * pages_, showMe starts at step 0 and nextClick moves on by one, stopping all pages before the
 * next is shown. After each page change and each selection report, stepCheck decides whether the
 * buttons are live. On the last page a delayed callback brings Finish alive, and a click on it
 * sends the collected answers.
 */
#include "main/lx/Quizzes.h"

#include <cmath>

#include "main/BMEvent.h"
#include "main/Later.h"
#include "main/lx/QuizPointImages.h"
#include "platform/design/DesignChild.h"
#include "platform/design/DesignLibrary.h"
#include "platform/net/Url.h"
#include "platform/text/HtmlMarkup.h"
#include "platform/tween/Easing.h"
#include "platform/tween/Tween.h"

using platform::JsonValue;
using platform::Tween;
using platform::TweenProperty;

namespace {

// The two reveals share this effect and differ only in the interval and delay passed in.
platform::TextRevealOptions revealOptions(double intervalMs, double delayMs) {
    platform::TextRevealOptions options;
    options.intervalMs = intervalMs;
    options.delayMs = delayMs;
    options.lettersAtStart = platform::LettersAtStart::Hidden;
    options.effect.fromOffsetY = 10;
    options.effect.fromAlpha = 0;
    options.effect.durationMs = 150;
    options.effect.ease = platform::Easing::easeOutBack;
    return options;
}

void putCentred(platform::TextField& field, const std::string& html) {
    // The centre is taken before the new text changes the width. A field at x 100 and 200 wide has
    // its centre at 200, so a text 300 wide moves it to x 50.
    const double centre = field.x() + field.width() / 2;
    field.setAutoSize(platform::AutoSize::Center);
    field.setHtmlText(html);
    field.setX(std::trunc(centre - field.width() / 2));
}

std::size_t indexOf(const platform::Container& parent, const platform::DisplayObject* child) {
    const auto& children = parent.children();
    for (std::size_t i = 0; i < children.size(); ++i)
        if (children[i].get() == child) return i;
    // For a missing or null child the result is the child count, which as an insert position means
    // on top.
    return children.size();
}

}  // namespace

Quizzes::Quizzes() = default;

Quizzes::~Quizzes() = default;

void Quizzes::onDesignBuilt() {
    w_mc = platform::findChild(*this, "w_mc");
    f_mc = platform::findChild(*this, "f_mc");
    if (w_mc) welcomeLabel_ = platform::child<platform::TextField>(*w_mc, "label_txt");
    if (f_mc) {
        thanksLabel_ = platform::child<platform::TextField>(*f_mc, "label_txt");
        fake1_mc = platform::findChild(*f_mc, "fake1_mc");
        fake2_mc = platform::findChild(*f_mc, "fake2_mc");
    }
    next_btn = platform::child<platform::Button>(*this, "next_btn");
    finish_btn = platform::child<platform::Button>(*this, "finish_btn");
    dots_mc = platform::child<Dots>(*this, "dots_mc");
    if (next_btn) {
        // The distance to the design's bottom edge is kept so that resize can restore it at other
        // heights: a button at y 1000 has a gap of 136 and goes to y 864 in a frame of 1000.
        nextBottomGap_ = DESIGN_HEIGHT - next_btn->y();
        nextTap_.attach(*next_btn, [this](const platform::PointerEvent&) { nextClick(); });
    }
    if (finish_btn) {
        finishBottomGap_ = DESIGN_HEIGHT - finish_btn->y();
        finishTap_.attach(*finish_btn, [this](const platform::PointerEvent&) { finishClick(); });
    }
    for (const auto& text : {welcomeLabel_, thanksLabel_})
        if (text) text->setSelectable(false);
    hideMe();
}

void Quizzes::build(const std::string& userName, const JsonValue& record, const std::string&) {
    // The earlier pages have to go before pages_ is filled again, or they would stay on as
    // children with no entry to reach them by.
    dropPages();
    built_ = true;
    if (welcomeLabel_) {
        // The label takes HTML, so the name is escaped before it goes in; a "<" in it would
        // otherwise be read as markup. The message itself keeps its markup.
        const std::string welcome =
            platform::Url::replaceFirst(record["welcome_message"].asString(), USER_PLACEHOLDER,
                                        platform::text::HtmlMarkup::escapeText(userName));
        putCentred(*welcomeLabel_, welcome);
        welcomeReveal_ =
            std::make_unique<platform::TextReveal>(welcomeLabel_, revealOptions(20, 500));
    }
    if (thanksLabel_) putCentred(*thanksLabel_, record["thankyou_message"].asString());
    if (w_mc) pages_.push_back({w_mc, nullptr, w_mc->x()});

    auto& library = platform::DesignLibrary::instance();
    // Question pages go in at the child index of Next, so they lie below it. The index is read
    // once and placed moves the slot up for each page, which keeps the pages in question order.
    const std::size_t insertAt = indexOf(*this, next_btn.get());
    std::size_t placed = 0;
    for (const JsonValue& element : record["questions"].elements()) {
        const QuizQuestion question = QuizQuestion::fromJson(element);
        // A question with nothing to choose would hold Next off for good.
        if (question.answers.empty()) continue;
        std::shared_ptr<QuizPoint> page;
        if (question.hasPictures()) {
            page = library.build<QuizPointImages>("QuizPointImages");
            if (!page) continue;
            page->build(question, true);
            // A picture page ends at the top of Next, so its list stops above the button, whereas
            // a text page gets the whole frame.
            page->resize(next_btn ? next_btn->y() : frameH_);
        } else {
            page = library.build<QuizPoint>("QuizPoint");
            if (!page) continue;
            page->build(question, false, QuizPoint::DEFAULT_FIT_SHARE);
            page->resize(frameH_);
        }
        page->addEventListener(BMEvent::POINTS_SELECT, [this](platform::Event&) { stepCheck(); });
        page->setVisible(false);
        addChildAt(page, std::min(insertAt + placed++, numChildren()));
        pages_.push_back({page, page, page->x()});
    }
    if (thanksLabel_)
        thanksReveal_ =
            std::make_unique<platform::TextReveal>(thanksLabel_, revealOptions(25, 300));
    // onThanks goes by position alone, so this page has to be the last one pushed.
    if (f_mc) pages_.push_back({f_mc, nullptr, f_mc->x()});

    if (dots_mc) {
        // A fresh row: the dots of an earlier build go with their pages.
        auto fresh = std::make_shared<Dots>();
        fresh->setName(dots_mc->name());
        // The new row takes the child index of the old one, which keeps the stacking as designed.
        const std::size_t at = indexOf(*this, dots_mc.get());
        removeChild(*dots_mc);
        addChildAt(fresh, std::min(at, numChildren()));
        dots_mc = fresh;
        dots_mc->build(static_cast<unsigned>(pages_.size()));
        dots_mc->setVisible(false);
    }
    // Called without sizes, this reuses the stored frame. It is needed because the labels may have
    // new heights and the dots a new width.
    resize();
}

void Quizzes::dropPages() {
    // Tweens and reveals are stopped while their pages still exist.
    stopPages();
    for (Page& page : pages_) {
        // The welcome and thank-you views are parts of the design and stay children for the next
        // build; only the question pages built here are destroyed.
        if (!page.question) continue;
        page.question->destroy();
        removeChild(*page.question);
    }
    pages_.clear();
    welcomeReveal_.reset();
    thanksReveal_.reset();
    // -1 stands for no current page, and stepCheck does nothing on it.
    step_ = -1;
}

std::vector<std::shared_ptr<QuizPoint>> Quizzes::questionPages() const {
    std::vector<std::shared_ptr<QuizPoint>> found;
    for (const Page& page : pages_)
        if (page.question) found.push_back(page.question);
    return found;
}

void Quizzes::resize(double width, double height) {
    if (width != -1) resizeW_ = width;
    if (height != -1) frameH_ = height;
    // The buttons move first, because the dots, the labels and the pictures are all placed from
    // the y of Next.
    if (next_btn) next_btn->setY(frameH_ - nextBottomGap_);
    if (finish_btn) finish_btn->setY(frameH_ - finishBottomGap_);
    const double nextY = next_btn ? next_btn->y() : frameH_;
    if (dots_mc) {
        dots_mc->setX(std::trunc((resizeW_ - dots_mc->width()) / 2));
        dots_mc->setY(nextY - dots_mc->height() - DOTS_GAP);
    }
    if (welcomeLabel_) welcomeLabel_->setY(std::trunc((nextY - welcomeLabel_->height()) / 2));
    if (thanksLabel_) {
        thanksLabel_->setY(std::trunc((nextY - thanksLabel_->height()) / 2));
        // Kept as a field because thanksEntrance needs it as the end of its movement.
        fake1RestY_ = thanksLabel_->y() + thanksLabel_->height() + PICTURE_GAP;
        if (fake1_mc) fake1_mc->setY(fake1RestY_);
        if (fake2_mc) {
            fake2_mc->setY(fake1RestY_);
            fake2_mc->setVisible(false);
        }
    }
}

void Quizzes::stopPages() {
    for (Page& page : pages_) {
        Tween::killTweensOf(page.view.get());
        // A tween killed halfway leaves the view off its place, so x is put back by hand.
        page.view->setX(page.restX);
        page.view->setVisible(false);
        if (page.question) page.question->deactivate();
    }
    if (fake1_mc) Tween::killTweensOf(fake1_mc.get());
    if (welcomeReveal_) welcomeReveal_->stop();
    if (thanksReveal_) thanksReveal_->stop();
    for (const auto& button : {next_btn, finish_btn})
        if (button) Tween::killTweensOf(button.get());
    // A Finish callback that still runs after this sees the flag down and does nothing.
    finishArmed_ = false;
}

void Quizzes::showMe() {
    setVisible(true);
    // The step is set before showPage, whose closing stepCheck reads it.
    step_ = 0;
    stopPages();
    showPage(0);
    if (dots_mc) dots_mc->setVisible(true);
}

void Quizzes::hideMe() {
    step_ = 0;
    // The casts give the list one element type, since the three parts have different classes.
    for (const auto& part : {std::static_pointer_cast<platform::DisplayObject>(next_btn),
                             std::static_pointer_cast<platform::DisplayObject>(finish_btn),
                             std::static_pointer_cast<platform::DisplayObject>(dots_mc)})
        if (part) part->setVisible(false);
    if (dots_mc) dots_mc->setStep(0);
    stopPages();
    setVisible(false);
}

void Quizzes::showPage(std::size_t index) {
    // This also covers a call before build, when there are no pages and step 0 is already out of
    // range.
    if (index >= pages_.size()) return;
    Page& page = pages_[index];
    // The special pages are told by their view and not by index, so the order still works if the
    // design lacks a welcome part.
    const bool welcome = page.view == w_mc;
    const bool thanks = page.view == f_mc;
    page.view->setX(page.restX);
    page.view->setVisible(true);
    if (welcome && welcomeReveal_) welcomeReveal_->start();
    if (thanks && thanksReveal_) thanksReveal_->start();
    if (page.question) page.question->appear(0);
    if (thanks) thanksEntrance();
    if (welcome) {
        // The welcome page slides in by one frame width: with a rest x of 0 and a width of 640 it
        // starts at 640.
        page.view->setX(page.restX + resizeW_);
        Tween::to(*page.view, 1.0 / 6, {{TweenProperty::X, page.restX}},
                  {.ease = platform::Easing::easeOutCubic});
    }
    if (next_btn) next_btn->setVisible(!thanks);
    if (finish_btn) finish_btn->setVisible(thanks);
    if (page.question) page.question->activate();
    // Runs last, once the selection can be read from the shown page; on the thank-you page it also
    // starts the wait for Finish.
    stepCheck();
}

void Quizzes::thanksEntrance() {
    if (!fake1_mc) return;
    // The picture starts 0.9 of its height below its rest: with a rest y of 500 and a height of
    // 200 it rises from 680 to 500.
    fake1_mc->setY(fake1RestY_ + 0.9 * fake1_mc->height());
    fake1_mc->setAlpha(0);
    Tween::to(*fake1_mc, 0.2, {{TweenProperty::Y, fake1RestY_}},
              {.delay = 1.1, .ease = platform::Easing::easeOutBack});
    // The fade has its own tween with a linear ease, because easeOutBack runs past its end value
    // before it settles.
    Tween::to(*fake1_mc, 0.2, {{TweenProperty::Alpha, 1}},
              {.delay = 1.1, .ease = platform::Easing::linear});
}

// Visibility says which button belongs to the page, while touch and alpha say whether it can be
// used. Both buttons are set alike here, so the hidden one carries the same state.
void Quizzes::setLive(bool live) {
    for (const auto& button : {next_btn, finish_btn}) {
        if (!button) continue;
        button->setTouchable(live);
        button->setAlpha(live ? 1 : 0);
    }
    if (dots_mc) dots_mc->setAlpha(next_btn ? next_btn->alpha() : (live ? 1 : 0));
}

void Quizzes::stepCheck() {
    if (step_ < 0 || step_ >= static_cast<int>(pages_.size())) return;
    const Page& page = pages_[step_];
    if (!onThanks()) {
        // A page without a question, such as the welcome page, lets Next through at once.
        setLive(page.question ? page.question->hasSelection() : true);
        return;
    }
    // Finish is held off until the callback below. By then fake1_mc has landed, about 1.3 seconds
    // in, and it is swapped for fake2_mc at 3.
    setLive(false);
    if (dots_mc) dots_mc->setAlpha(0);
    if (fake1_mc) fake1_mc->setVisible(true);
    if (fake2_mc) fake2_mc->setVisible(false);
    finishArmed_ = true;
    // Keyed on the thank-you page, so stopping the pages cancels it.
    const void* key = f_mc ? static_cast<const void*>(f_mc.get()) : this;
    Later::run(key, FINISH_DELAY, [this] {
        // Checked again on firing, since the pages may have been stopped or the step changed
        // during the wait.
        if (!finishArmed_ || !onThanks()) return;
        if (fake1_mc) fake1_mc->setVisible(false);
        if (fake2_mc) fake2_mc->setVisible(true);
        if (finish_btn) {
            finish_btn->setTouchable(true);
            finish_btn->setAlpha(1);
        }
    });
}

bool Quizzes::nextLive() const {
    // The exact comparison works because this class sets the alpha of the buttons only to 0 or 1.
    return next_btn && next_btn->visible() && next_btn->touchable() && next_btn->alpha() == 1;
}

bool Quizzes::finishLive() const {
    return finish_btn && finish_btn->visible() && finish_btn->touchable() &&
           finish_btn->alpha() == 1;
}

void Quizzes::nextClick() {
    // The check is repeated here since the method is public. With five pages, step 4 is the last
    // and goes no further.
    if (!nextLive() || step_ + 1 >= static_cast<int>(pages_.size())) return;
    ++step_;
    if (dots_mc) dots_mc->setStep(step_);
    stopPages();
    showPage(static_cast<std::size_t>(step_));
}

JsonValue Quizzes::answersMap() const {
    JsonValue answers = JsonValue::object();
    // A picture question 7 with ticks 3 and 5 gives "questions[7]": "3,5". With no ticks it still
    // gets its key, with an empty text, whereas a single choice without an answer is left out.
    for (const Page& page : pages_) {
        if (!page.question) continue;
        const std::string key = "questions[" + std::to_string(page.question->id()) + "]";
        if (page.question->isMultiple()) {
            answers.set(key, JsonValue(page.question->answers()));
        } else if (auto chosen = page.question->answer()) {
            answers.set(key, JsonValue(std::to_string(*chosen)));
        }
    }
    return answers;
}

void Quizzes::finishClick() {
    if (!finishLive()) return;
    // Switching everything off before the report makes finishLive false, so a second click sends
    // nothing.
    for (const auto& part : {std::static_pointer_cast<platform::DisplayObject>(next_btn),
                             std::static_pointer_cast<platform::DisplayObject>(finish_btn),
                             std::static_pointer_cast<platform::DisplayObject>(dots_mc)})
        if (part) part->setAlpha(0);
    if (next_btn) next_btn->setTouchable(false);
    if (finish_btn) finish_btn->setTouchable(false);
    BMParams params;
    params.set("answers", answersMap());
    BMEvent report(BMEvent::STEPS_COMPLETED, params);
    dispatchEvent(report);
}

// Clears the question pages only; the current step stays as it is.
void Quizzes::reset() {
    for (const auto& page : questionPages())
        page->reset();
}
