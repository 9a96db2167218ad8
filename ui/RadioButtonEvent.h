#pragma once

#include "platform/core/Event.h"

class BMRadioButton;

// The report of a radio button whose state a tap changed. The toolkit's widgets sit below the
// app's event type, so they report with their own.
class RadioButtonEvent : public platform::Event {
public:
    static constexpr const char* RADIO_BUTTON_PRESSED = "radio-button-pressed";

    explicit RadioButtonEvent(BMRadioButton* button)
        : platform::Event(RADIO_BUTTON_PRESSED), button_(button) {}

    BMRadioButton* button() const { return button_; }

private:
    BMRadioButton* button_;
};
