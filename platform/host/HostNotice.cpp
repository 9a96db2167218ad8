/*
 * Shows a short text in an overlay of the stage and takes it away after SHOWN_MS. Showing puts the
 * paint hook on top of the overlay stack and schedules the hide; hiding only clears a flag and
 * asks for a repaint, so the overlay stays registered and paints nothing until the next show.
 * Measuring and painting lay the text out with the same font and room, which keeps the background
 * fitted to the lines.
 */
#include "platform/host/HostNotice.h"

#include <algorithm>

#include "platform/device/DialogPainter.h"
#include "platform/device/DialogText.h"
#include "platform/display/Stage.h"
#include "platform/time/FrameLoop.h"

namespace platform {

namespace {
constexpr double FONT_SIZE = 22;
constexpr double PADDING_X = 24;
constexpr double PADDING_Y = 12;
constexpr double MARGIN = 40;
// Above the foot of the stage, clear of a bottom bar.
constexpr double BOTTOM_GAP = 140;
constexpr std::uint32_t BACKGROUND = 0x323232;
constexpr std::uint32_t FOREGROUND = 0xFFFFFF;

DialogText::Font noticeFont() {
    DialogText::Font font;
    font.size = FONT_SIZE;
    return font;
}
}  // namespace

HostNotice::HostNotice(const std::shared_ptr<Stage>& stage) : stage_(stage) {
    hooks_.paint = [this](cairo_t* cairo) { paint(cairo); };
}

HostNotice::~HostNotice() {
    // The scheduled hide captures this, so it must not outlive the notice.
    FrameLoop::instance().cancelOwnedBy(this);
    if (auto stage = stage_.lock(); stage && overlay_) stage->overlays().remove(overlay_);
}

void HostNotice::show(const std::string& text) {
    auto stage = stage_.lock();
    if (!stage) return;
    text_ = text;
    shown_ = !text.empty();
    // On top of whatever came since, also a dialog that is up.
    if (overlay_) stage->overlays().remove(overlay_);
    overlay_ = stage->overlays().add(hooks_);
    auto& loop = FrameLoop::instance();
    // Drops the hide of the notice being replaced, which would cut the new one short.
    loop.cancelOwnedBy(this);
    if (shown_)
        loop.schedule(
            loop.nowMs() + SHOWN_MS, [this] { hide(); }, this);
    invalidate();
}

void HostNotice::hide() {
    if (!shown_) return;
    shown_ = false;
    invalidate();
}

void HostNotice::invalidate() const {
    if (auto stage = stage_.lock()) stage->overlays().invalidate();
}

Rect HostNotice::box() const {
    auto stage = stage_.lock();
    if (!stage || !shown_) return {};
    DialogText line(text_, noticeFont(), room(*stage));
    const double width = line.width() + 2 * PADDING_X;
    const double height = line.height() + 2 * PADDING_Y;
    // On a stage 1000 high, a box 50 high has its foot at 860 and its top at 810. Where the stage
    // is too low for the gap, the foot moves to the box's own height and the top stays at 0.
    const double bottom = std::max(height, stage->stageHeight() - BOTTOM_GAP);
    return {(stage->stageWidth() - width) / 2, bottom - height, width, height};
}

double HostNotice::room(const Stage& stage) {
    // A stage 480 wide leaves 480 - 80 - 48 = 352; the floor of 1 keeps the width positive on a
    // very narrow one.
    return std::max(1.0, stage.stageWidth() - 2 * MARGIN - 2 * PADDING_X);
}

void HostNotice::paint(cairo_t* cairo) const {
    auto stage = stage_.lock();
    const Rect area = box();
    if (!stage || area.isEmpty()) return;
    DialogPainter::roundedRectangle(cairo, area, std::min(area.height / 2, 28.0));
    DialogPainter::setColour(cairo, BACKGROUND, 0.92);
    cairo_fill(cairo);
    // Laid out as measured, each line centred in the same room.
    const double width = room(*stage);
    DialogText line(text_, noticeFont(), width);
    line.setAlignment(PANGO_ALIGN_CENTER);
    line.paint(cairo, (stage->stageWidth() - width) / 2, area.y + PADDING_Y, FOREGROUND);
}

}  // namespace platform
