#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/core/EventDispatcher.h"
#include "platform/device/DialogDate.h"
#include "platform/device/DialogDateEvent.h"
#include "platform/device/DialogEvent.h"

namespace platform {

// The native dialogs: progress dialogs (a spinner the user cannot dismiss), alerts and the date
// picker. All are modal; the newest is on top. Alerts report their closing as a DialogEvent,
// the picker as a DialogDateEvent. A backend that is not supported shows nothing.
class DialogService : public EventDispatcher {
public:
    struct Progress {
        int id = 0;
        std::string title;
        std::string message;
        bool operator==(const Progress&) const = default;
    };

    // How a button reads: the way forward, a destructive choice, or backing out.
    enum class ButtonStyle { Positive, Negative, Cancel };

    struct Alert {
        int id = 0;
        std::string title;
        std::string message;
        // Button 0; an empty label shows no cancel button.
        std::string cancelLabel;
        // Buttons 1, 2, ...
        std::vector<std::string> otherLabels;
        ButtonStyle cancelStyle = ButtonStyle::Cancel;
        // One per other button; a button without one is positive.
        std::vector<ButtonStyle> otherStyles;

        bool hasButton(int index) const;
        ButtonStyle styleOf(int index) const;
        bool operator==(const Alert&) const = default;
    };

    struct DatePicker {
        std::string title;
        std::string cancelLabel = "Cancel";
        std::string acceptLabel = "Done";
        // Empty: no today button.
        std::string todayLabel;
        // Today when absent or invalid.
        std::optional<DialogDate> initial;
        bool operator==(const DatePicker&) const = default;
    };

    // The picker on screen and the day it shows.
    struct OpenPicker {
        DatePicker options;
        DialogDate selection;
    };

    ~DialogService() override = default;

    virtual bool isSupported() const { return true; }

    // Shows the progress dialog, or changes its texts when that id is up already.
    void showProgress(int id, std::string title, std::string message);
    // Dismissing an id that is not up does nothing.
    void dismissProgress(int id);
    bool isProgressShown(int id) const;

    // An alert without any button gets an "OK" cancel button, so it can always be closed.
    void showAlert(Alert alert);
    // False when the picker cannot be made (no support, or one is already open).
    bool showDatePicker(DatePicker picker);

    const std::vector<Progress>& progressDialogs() const { return progress_; }
    // Bottom first.
    const std::vector<Alert>& alerts() const { return alerts_; }
    const std::optional<OpenPicker>& datePicker() const { return picker_; }
    bool hasModal() const { return !progress_.empty() || !alerts_.empty() || picker_; }

protected:
    DialogService() = default;

    // Closes the top alert through a button; false when there is no alert or no such button.
    bool pressAlertButton(int buttonIndex);
    // The picker's day changes (today button, a tap on a day, keys).
    void selectDate(DialogDate date);
    // Ends the picker with its selection; false when none is open.
    bool acceptDatePicker();
    bool cancelDatePicker();

    // Hooks for backends: a record of calls (headless), a redraw (desktop).
    virtual void progressShown(const Progress&) {}
    virtual void progressDismissed(int id, bool wasShown) {}
    virtual void alertShown(const Alert&) {}
    virtual void datePickerShown(const DatePicker&) {}
    virtual void changed() {}
    // Whether a picker can be made now; a backend may refuse.
    virtual bool canCreateDatePicker() const { return true; }

private:
    std::vector<Progress> progress_;
    std::vector<Alert> alerts_;
    std::optional<OpenPicker> picker_;
};

}  // namespace platform
