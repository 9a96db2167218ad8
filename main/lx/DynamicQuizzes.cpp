/*
 * Runs a sequence of question pages that its owner drives: build prepares a hidden page, showMe
 * reveals it, and a tap on Next reports the answer and locks the page. The owner then builds the
 * next question, calls reset to allow another try, or calls finished to end the sequence. Each
 * button has a busy twin that takes its place while the owner handles a report. Visibility of a
 * button says that no report is pending, while its alpha and touch state say whether a choice has
 * been made.
 */
#include "main/lx/DynamicQuizzes.h"

#include <cmath>

#include "main/BMEvent.h"
#include "platform/design/DesignChild.h"
#include "platform/design/DesignLibrary.h"
#include "platform/time/FrameLoop.h"
#include "platform/tween/Tween.h"

using platform::DisplayObject;
using platform::Tween;
using platform::TweenProperty;

DynamicQuizzes::DynamicQuizzes() {
    setVisible(false);
}

DynamicQuizzes::~DynamicQuizzes() {
    // The pending call and the point's listener hold a bare pointer to this object, so both have
    // to go before it does. The cast names the same owner as the one showAfter registers.
    platform::DelayedCall::killOf(static_cast<const DisplayObject*>(this));
    Tween::killTweensOf(this);
    if (back_mc) Tween::killTweensOf(back_mc.get());
    if (final_mc) Tween::killTweensOf(final_mc.get());
    removePoint();
}

std::shared_ptr<DisplayObject> DynamicQuizzes::part(const std::string& name) const {
    return platform::findChild(*this, name);
}

void DynamicQuizzes::onDesignBuilt() {
    back_mc = part("back_mc");
    next_btn = part("next_btn");
    next_mc = part("next_mc");
    finish_btn = part("finish_btn");
    finish_mc = part("finish_mc");
    final_mc = part("final_mc");
    if (final_mc) {
        label_txt = platform::child<platform::TextField>(*final_mc, "label_txt");
        finalRestX_ = final_mc->x();
        finalRestY_ = final_mc->y();
        final_mc->setVisible(false);
    }
    if (next_btn) {
        // Kept as a distance from the bottom, so that resize can hold Next to the screen's foot: a
        // design y of 1000 gives 136, which on a screen 1300 units high puts Next at 1164.
        nextFromBottom_ = DESIGN_HEIGHT - next_btn->y();
        nextTap_.attach(*next_btn, [this](const platform::PointerEvent&) { nextClicked(); });
    }
    if (finish_btn)
        finishTap_.attach(*finish_btn, [this](const platform::PointerEvent&) { finishClicked(); });
    for (const auto& view : {next_btn, next_mc, finish_btn, finish_mc})
        if (view) view->setVisible(false);
    if (next_mc) next_mc->setAlpha(BUSY_ALPHA);
    if (finish_mc) finish_mc->setAlpha(BUSY_ALPHA);
}

void DynamicQuizzes::showAfter(double delay, bool shown) {
    // The latest request wins: without this, a delayed hide still waiting could hide a view that
    // has been shown again since.
    platform::DelayedCall::killOf(static_cast<const DisplayObject*>(this));
    if (delay <= 0) {
        setVisible(shown);
        return;
    }
    platform::DelayedCall::call(static_cast<const DisplayObject*>(this), delay * 1000,
                                [this, shown] { setVisible(shown); });
}

double DynamicQuizzes::screenHeight() const {
    // Converts the frame height to this view's own units, in which its children are placed: a
    // frame of 2272 at scale 2 gives 1136. A scale of zero or less counts as 1.
    return frameHeight_ / (scaleY() > 0 ? scaleY() : 1);
}

void DynamicQuizzes::resize(double, double height) {
    // A height that is not positive keeps the last one, so a call with the default arguments lays
    // the parts out again for the same screen.
    if (height > 0) frameHeight_ = height;
    const double h = screenHeight();
    if (back_mc) back_mc->setY(h - back_mc->height());
    if (!next_btn) return;
    next_btn->setY(h - nextFromBottom_);
    for (const auto& view : {next_mc, finish_btn, finish_mc})
        if (view) view->setY(next_btn->y());
    if (point_mc) point_mc->resize(h);
}

void DynamicQuizzes::removePoint() {
    if (!point_mc) return;
    point_mc->destroy();
    // The parent is tested after destroy, so a point that is no longer in this container is not
    // removed from it.
    if (point_mc->parent() == this) removeChild(*point_mc);
    point_mc.reset();
}

void DynamicQuizzes::build(const QuizQuestion& question) {
    conf = question;
    // The old point goes first, along with its selection, so Next cannot report an old choice
    // under the new question's id.
    removePoint();
    point_mc = platform::DesignLibrary::instance().build<DynamicQuizPoint>(POINT_SYMBOL);
    if (point_mc) {
        point_mc->addEventListener(BMEvent::POINTS_SELECT,
                                   [this](platform::Event&) { applyNextState(); });
        point_mc->build(question, false, QuizPoint::DEFAULT_FIT_SHARE);
        point_mc->resize(screenHeight());
        // The page stays hidden until showMe, which also sets Next to match the new page's
        // selection.
        point_mc->setVisible(false);
        addChild(point_mc);
    }
    if (next_mc) next_mc->setVisible(false);
    if (next_btn) next_btn->setVisible(true);
}

void DynamicQuizzes::showMe(double delay) {
    // Only the first call after a hideMe fades the background in and schedules the view. Later
    // calls, one per question, just bring in the new point.
    if (!_showed) {
        _showed = true;
        if (back_mc) {
            Tween::killTweensOf(back_mc.get());
            back_mc->setAlpha(0);
            Tween::to(*back_mc, 0.1, {{TweenProperty::Alpha, 1}},
                      {.delay = delay, .ease = platform::Easing::linear});
        }
        showAfter(delay, true);
    }
    if (point_mc) {
        point_mc->setVisible(true);
        point_mc->appear(delay);
        point_mc->activate();
    }
    if (next_btn) next_btn->setVisible(true);
    applyNextState();
}

void DynamicQuizzes::applyNextState() {
    const bool chosen = point_mc && point_mc->hasSelection();
    for (const auto& view : {next_btn, finish_btn}) {
        if (!view) continue;
        // An unavailable button is made transparent and untouchable but stays visible, because the
        // click handlers read visible() as "no report pending".
        view->setTouchable(chosen);
        view->setAlpha(chosen ? 1 : 0);
    }
}

void DynamicQuizzes::nextClicked() {
    // Next is hidden as soon as a tap is accepted, so a second tap ends here and an answer is
    // reported once.
    if (!point_mc || !point_mc->hasSelection() || !next_btn->visible()) return;
    if (next_mc) next_mc->setVisible(true);
    next_btn->setVisible(false);
    point_mc->deactivate();
    BMParams params;
    params.set("question", conf.id);
    params.set("answer", point_mc->answer().value_or(0));
    BMEvent report(BMEvent::STEP_COMPLETED, params);
    // Dispatched last, so a listener that calls reset or build at once does not have its changes
    // undone by the lines above.
    dispatchEvent(report);
}

void DynamicQuizzes::finishClicked() {
    if (!finish_btn->visible()) return;
    if (finish_mc) finish_mc->setVisible(true);
    finish_btn->setVisible(false);
    BMEvent report(BMEvent::STEPS_COMPLETED, BMParams());
    dispatchEvent(report);
}

void DynamicQuizzes::setLoading() {
    if (next_mc) next_mc->setVisible(true);
    if (next_btn) next_btn->setVisible(false);
}

void DynamicQuizzes::reset() {
    if (next_mc) next_mc->setVisible(false);
    if (next_btn) next_btn->setVisible(true);
    if (point_mc) {
        // Clears the choice and lets the point take input again after nextClicked deactivated it.
        // Next then stays transparent until the user chooses anew.
        point_mc->reset();
        point_mc->activate();
    }
    applyNextState();
}

void DynamicQuizzes::giveFinishBack() {
    for (const auto& view : {next_mc, finish_mc})
        if (view) view->setVisible(false);
    for (const auto& view : {next_btn, finish_btn}) {
        if (!view) continue;
        view->setVisible(true);
        view->setTouchable(true);
        view->setAlpha(1);
    }
    // Next stays behind Finish: only Finish can be tapped on the final page.
    if (next_btn) next_btn->setVisible(false);
}

void DynamicQuizzes::setFinalMessage(const std::string& html) {
    if (!final_mc || !label_txt) return;
    label_txt->setHtmlText(html);
    label_txt->setAutoSize(platform::AutoSize::Center);
    const double nextY = next_btn ? next_btn->y() : screenHeight();
    // Centres the text in the space above Next, on a whole pixel: with Next at 1000 and a text 301
    // high, y is 349.
    label_txt->setY(std::trunc((nextY - label_txt->height()) / 2));
    finalRestX_ = final_mc->x();
    finalRestY_ = final_mc->y();
}

void DynamicQuizzes::resetFinal() {
    if (final_mc) {
        // A running entrance would go on moving the page after it has been put back to its resting
        // place.
        Tween::killTweensOf(final_mc.get());
        final_mc->setX(finalRestX_);
        final_mc->setY(finalRestY_);
        final_mc->setAlpha(1);
        final_mc->setVisible(false);
    }
    if (finish_btn) finish_btn->setVisible(false);
}

void DynamicQuizzes::finished(bool noFinal) {
    if (next_btn) next_btn->setVisible(false);
    if (next_mc) next_mc->setVisible(false);
    // Without a final page the end is reported at once and the question stays in place. Otherwise
    // the report waits for the tap on Finish.
    if (noFinal) {
        BMEvent report(BMEvent::STEPS_COMPLETED, BMParams());
        dispatchEvent(report);
        return;
    }
    removePoint();
    if (final_mc) {
        // The final page starts two button heights below its resting place and rises into it: 176
        // units lower for a button 88 high.
        const double lift = next_btn ? 2 * next_btn->height() : 0;
        final_mc->setY(finalRestY_ + lift);
        final_mc->setAlpha(0);
        final_mc->setVisible(true);
        Tween::to(*final_mc, 0.2, {{TweenProperty::Y, finalRestY_}, {TweenProperty::Alpha, 1}},
                  {.ease = platform::Easing::easeOutBack});
    }
    if (finish_btn) {
        // All three are set because applyNextState may have left Finish transparent and
        // untouchable while no choice was made.
        finish_btn->setVisible(true);
        finish_btn->setTouchable(true);
        finish_btn->setAlpha(1);
    }
}

void DynamicQuizzes::hideMe(double delay) {
    for (const auto& view : {next_btn, next_mc, finish_btn, finish_mc})
        if (view) view->setVisible(false);
    // Makes the next showMe fade the background in again.
    _showed = false;
    if (back_mc) back_mc->setAlpha(0);
    showAfter(delay, false);
}
