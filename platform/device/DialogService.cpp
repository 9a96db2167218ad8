/*
 * Keeps the progress dialogs, the alerts and the one date picker as plain state, and lets a
 * backend react through hooks. A show call stores the dialog first, then calls its own hook and
 * then changed(), so both hooks see the new state. Closing an alert or the picker removes it,
 * calls changed() and sends the event last, so a listener finds it gone and can open another.
 */
#include "platform/device/DialogService.h"

#include <algorithm>

namespace platform {

bool DialogService::Alert::hasButton(int index) const {
    if (index == 0) return !cancelLabel.empty();
    return index >= 1 && index <= static_cast<int>(otherLabels.size());
}

DialogService::ButtonStyle DialogService::Alert::styleOf(int index) const {
    if (index == 0) return cancelStyle;
    // Button 1 reads otherStyles[0]. A negative index wraps to a huge number here, and the test
    // below turns it into Positive.
    const std::size_t other = static_cast<std::size_t>(index) - 1;
    return index >= 1 && other < otherStyles.size() ? otherStyles[other] : ButtonStyle::Positive;
}

void DialogService::showProgress(int id, std::string title, std::string message) {
    if (!isSupported()) return;
    Progress dialog{id, std::move(title), std::move(message)};
    auto it = std::find_if(progress_.begin(), progress_.end(),
                           [id](const Progress& shown) { return shown.id == id; });
    // An id that is already up is replaced in place, so it keeps its position in the stack; the
    // hook runs in both cases.
    if (it != progress_.end())
        *it = dialog;
    else
        progress_.push_back(dialog);
    progressShown(dialog);
    changed();
}

void DialogService::dismissProgress(int id) {
    auto it = std::find_if(progress_.begin(), progress_.end(),
                           [id](const Progress& shown) { return shown.id == id; });
    const bool wasShown = it != progress_.end();
    if (wasShown) progress_.erase(it);
    progressDismissed(id, wasShown);
    if (wasShown) changed();
}

bool DialogService::isProgressShown(int id) const {
    return std::any_of(progress_.begin(), progress_.end(),
                       [id](const Progress& shown) { return shown.id == id; });
}

void DialogService::showAlert(Alert alert) {
    if (!isSupported()) return;
    if (alert.cancelLabel.empty() && alert.otherLabels.empty()) alert.cancelLabel = "OK";
    alerts_.push_back(alert);
    alertShown(alerts_.back());
    changed();
}

bool DialogService::showDatePicker(DatePicker picker) {
    if (!isSupported() || picker_ || !canCreateDatePicker()) return false;
    const DialogDate start =
        picker.initial && picker.initial->isValid() ? *picker.initial : DialogDate::today();
    picker_ = OpenPicker{picker, start};
    datePickerShown(picker);
    changed();
    return true;
}

bool DialogService::pressAlertButton(int buttonIndex) {
    if (alerts_.empty() || !alerts_.back().hasButton(buttonIndex)) return false;
    // Copied out because pop_back() destroys the alert whose id the event must carry.
    const int id = alerts_.back().id;
    alerts_.pop_back();
    changed();
    DialogEvent event(id, buttonIndex);
    dispatchEvent(event);
    return true;
}

void DialogService::selectDate(DialogDate date) {
    // Choosing the day already shown counts as no change, so it causes no redraw.
    if (!picker_ || !date.isValid() || picker_->selection == date) return;
    picker_->selection = date;
    changed();
}

bool DialogService::acceptDatePicker() {
    if (!picker_) return false;
    // Copied before reset() empties the picker, since the event carries the day.
    const DialogDate date = picker_->selection;
    picker_.reset();
    changed();
    dispatchEvent(DialogDateEvent(DialogDateEvent::SELECTED, date));
    return true;
}

bool DialogService::cancelDatePicker() {
    if (!picker_) return false;
    const DialogDate date = picker_->selection;
    picker_.reset();
    changed();
    dispatchEvent(DialogDateEvent(DialogDateEvent::CANCELLED, date));
    return true;
}

}  // namespace platform
