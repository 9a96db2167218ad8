#pragma once

#include <memory>
#include <string>

#include "platform/design/DesignBound.h"
#include "platform/display/Clip.h"
#include "platform/display/TextField.h"

// A toggle with a label: frame 1 shows it off, frame 2 on. Its design holds label_txt and its
// touch area hit_mc. Inert until init; then each tap toggles it and reports a BMEvent
// RADIO_BUTTON_PRESSED with {button: this BMRadioButton*} on itself, except that an unselectable
// button that is on stays on.
class BMRadioButton : public platform::Clip, public platform::DesignBound {
public:
    static constexpr const char* RADIO_BUTTON_PRESSED = "radio-button-pressed";

    enum class Selectability { Toggles, StaysOnOnceOn };

    BMRadioButton() = default;
    ~BMRadioButton() override;
    void onDesignBuilt() override;

    // extraHit > 0 widens the touch area to the right; < 0 moves its left edge left as much.
    void init(const std::string& label, bool selected = false,
              Selectability selectability = Selectability::Toggles, double extraHit = 0);

    bool enable() const { return touchable(); }
    // Off: takes no touches and shows at half opacity.
    void setEnable(bool on);
    bool selected() const { return selected_; }
    void setSelected(bool selected);

    std::shared_ptr<platform::TextField> label_txt;
    std::shared_ptr<platform::DisplayObject> hit_mc;

private:
    void tapped();

    bool selected_ = false;
    bool unselectable_ = false;
    bool inited_ = false;
    bool pressed_ = false;
    platform::ListenerId downListener_ = 0;
    platform::ListenerId upListener_ = 0;
};
