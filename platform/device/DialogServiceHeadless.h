#pragma once

#include <vector>

#include "platform/device/DialogService.h"

namespace platform {

// Dialogs for tests: records every call and lets the test press buttons and answer the picker.
class DialogServiceHeadless final : public DialogService {
public:
    bool isSupported() const override { return supported_; }
    void setSupported(bool supported) { supported_ = supported; }
    // A picker that cannot be made (showDatePicker answers false).
    void setDatePickerAvailable(bool available) { pickerAvailable_ = available; }

    // The user's side. Each answers false when there is nothing to answer.
    bool press(int buttonIndex) { return pressAlertButton(buttonIndex); }
    bool pickDate(DialogDate date) {
        selectDate(date);
        return acceptDatePicker();
    }
    bool cancelPicker() { return cancelDatePicker(); }

    // Everything asked for, in order, also what is no longer on screen.
    const std::vector<Progress>& shownProgress() const { return shownProgress_; }
    // Every dismissal asked for, with whether that id was up.
    struct Dismissal {
        int id;
        bool wasShown;
        bool operator==(const Dismissal&) const = default;
    };
    const std::vector<Dismissal>& dismissals() const { return dismissals_; }
    const std::vector<Alert>& shownAlerts() const { return shownAlerts_; }
    const std::vector<DatePicker>& shownPickers() const { return shownPickers_; }

private:
    void progressShown(const Progress& dialog) override { shownProgress_.push_back(dialog); }
    void progressDismissed(int id, bool wasShown) override {
        dismissals_.push_back({id, wasShown});
    }
    void alertShown(const Alert& alert) override { shownAlerts_.push_back(alert); }
    void datePickerShown(const DatePicker& picker) override { shownPickers_.push_back(picker); }
    bool canCreateDatePicker() const override { return pickerAvailable_; }

    bool supported_ = true;
    bool pickerAvailable_ = true;
    std::vector<Progress> shownProgress_;
    std::vector<Dismissal> dismissals_;
    std::vector<Alert> shownAlerts_;
    std::vector<DatePicker> shownPickers_;
};

}  // namespace platform
