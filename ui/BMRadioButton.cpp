/*
 * Runs a labelled toggle: the design supplies the parts, init fills them and starts listening, and
 * a press followed by a release flips the state and reports it. onDesignBuilt has to come before
 * init, or label and touch area are skipped.
 */
#include "ui/BMRadioButton.h"

#include "platform/design/DesignChild.h"
#include "platform/display/InputEvents.h"
#include "ui/BMEvent.h"

BMRadioButton::~BMRadioButton() = default;

void BMRadioButton::onDesignBuilt() {
    label_txt = platform::child<platform::TextField>(*this, "label_txt");
    hit_mc = platform::findChild(*this, "hit_mc");
}

void BMRadioButton::setEnable(bool on) {
    setTouchable(on);
    setAlpha(on ? 1 : 0.5);
}

void BMRadioButton::setSelected(bool selected) {
    selected_ = selected;
    gotoAndStop(selected ? 2 : 1);
}

void BMRadioButton::init(const std::string& label, bool selected, Selectability selectability,
                         double extraHit) {
    setSelected(selected);
    unselectable_ = selectability == Selectability::StaysOnOnceOn;
    if (label_txt) {
        if (!label.empty()) {
            label_txt->setHtmlText(label);
            label_txt->setAutoSize(platform::AutoSize::Left);
            label_txt->setVisible(true);
            // Stretches the touch area to the label's right edge: label x 30, width 80 and hit x 5
            // give 105.
            if (hit_mc) hit_mc->setWidth(label_txt->x() + label_txt->width() - hit_mc->x());
        } else {
            label_txt->setVisible(false);
        }
    }
    if (hit_mc && extraHit > 0) {
        hit_mc->setWidth(hit_mc->width() + extraHit);
    } else if (hit_mc && extraHit < 0) {
        // Both change together so the right edge stays: with -10, x 5 and width 105 become -5 and
        // 115.
        hit_mc->setX(hit_mc->x() + extraHit);
        hit_mc->setWidth(hit_mc->width() - extraHit);
    }
    setChildrenTouchable(false);
    setCursor(platform::Cursor::Hand);
    // A repeated init refreshes label and state but keeps the one pair of listeners.
    if (inited_) return;
    inited_ = true;
    downListener_ = addEventListener(platform::PointerEvent::DOWN,
                                     [this](platform::Event&) { pressed_ = true; });
    upListener_ = addEventListener(platform::PointerEvent::UP, [this](platform::Event&) {
        if (!pressed_) return;
        pressed_ = false;
        tapped();
    });
}

void BMRadioButton::tapped() {
    if (unselectable_ && selected_) return;
    // Flipped before the dispatch, so listeners already read the new state from selected().
    setSelected(!selected_);
    BMParams params;
    params.setAny("button", this);
    BMEvent event(RADIO_BUTTON_PRESSED, params);
    dispatchEvent(event);
}
