#pragma once

#include <cairo.h>

#include <cstdint>

#include "platform/device/DialogLayout.h"
#include "platform/device/DialogService.h"

namespace platform {

// Draws the dialogs from their layouts: white rounded boxes over a dim layer, accent-coloured
// buttons, a turning spinner and the picker's month grid.
class DialogPainter {
public:
    static void dim(cairo_t* cairo, double width, double height);
    // pressed: the button held down, or -1.
    static void paintAlert(cairo_t* cairo, const DialogService::Alert& alert,
                           const DialogLayout& layout, int pressed);
    // turn: the spinner's angle, 0..1 of a turn.
    static void paintProgress(cairo_t* cairo, const DialogService::Progress& dialog,
                              const DialogLayout& layout, double turn);
    static void paintPicker(cairo_t* cairo, const DialogService::OpenPicker& picker,
                            const DialogLayout& layout, int pressed);

    static void roundedRectangle(cairo_t* cairo, const Rect& rect, double radius);
    static void setColour(cairo_t* cairo, std::uint32_t rgb, double alpha = 1);

private:
    static void paintBox(cairo_t* cairo, const DialogLayout& layout);
    static void paintTexts(cairo_t* cairo, const std::string& title, const std::string& message,
                           const DialogLayout& layout);
    static void paintButtons(cairo_t* cairo, const DialogLayout& layout, int pressed);
};

}  // namespace platform
