#pragma once

#include <string>
#include <vector>

#include "platform/device/DialogService.h"
#include "platform/device/DialogText.h"
#include "platform/display/Geometry.h"

namespace platform {

// Where the parts of a drawn dialog go, in stage units. Painting and hit testing use the same
// layout, so a click lands on what is drawn. Sizes follow the stage width (640 units wide at
// scale 1).
class DialogLayout {
public:
    static constexpr std::uint32_t ACCENT = 0xF15B29;

    // A picker's buttons carry these indices.
    enum PickerButton { PICKER_CANCEL = 0, PICKER_TODAY = 1, PICKER_ACCEPT = 2 };

    struct Button {
        int index = 0;
        std::string label;
        Rect rect;
        DialogService::ButtonStyle style = DialogService::ButtonStyle::Positive;
    };
    struct Day {
        DialogDate date;
        Rect rect;
    };

    static DialogLayout alert(const DialogService::Alert& alert, double stageWidth,
                              double stageHeight);
    static DialogLayout progress(const DialogService::Progress& dialog, double stageWidth,
                                 double stageHeight);
    static DialogLayout picker(const DialogService::OpenPicker& picker, double stageWidth,
                               double stageHeight);

    // The button under a stage point, or -1.
    int buttonAt(const Point& point) const;
    // The picker's day under a point, if any.
    const Day* dayAt(const Point& point) const;

    double scale = 1;
    Rect box;
    // Title and message blocks (top-left and wrap width).
    Rect title;
    Rect message;
    std::vector<Button> buttons;
    // Progress dialogs: the spinner's centre and radius.
    Point spinnerCentre;
    double spinnerRadius = 0;
    // Picker: the month row with its arrows, the weekday row and the days of the shown month.
    Rect monthRow;
    Rect previousMonth;
    Rect nextMonth;
    Rect weekdayRow;
    std::vector<Day> days;

    static DialogText::Font titleFont(double scale);
    static DialogText::Font messageFont(double scale);
    static DialogText::Font buttonFont(double scale);
};

}  // namespace platform
