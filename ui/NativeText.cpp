/*
 * Wraps a native text field that floats above the display tree and keeps its viewport matched to
 * the wrapper's position, width, font and border. Setters store or forward their value, and those
 * that affect geometry call render, which does nothing off stage; stageChanged runs it once the
 * wrapper arrives there. render measures the line, derives the height, moves the native field and
 * redraws the border. freeze swaps the native field for a bitmap child drawn from the same
 * viewport, so that other display objects can cover it, and unfreeze swaps back.
 */
#include "ui/NativeText.h"

#include <algorithm>

#include <cmath>
#include <map>
#include <string>
#include <tuple>

#include "platform/device/Services.h"
#include "platform/device/TextInputHeadless.h"
#include "platform/display/Stage.h"
#include "platform/display/TextField.h"
#include "platform/render/DrawToPixels.h"

using platform::Rect;
using platform::TextInput;
using platform::TextInputLines;

namespace {

// The text of three capital letters that the line height is measured on.
constexpr const char* MEASURED_TEXT = "QQQ";

// A count of 0 is treated as a single line here, although the height computed in render then has
// no line in it.
TextInputLines linesOf(unsigned lines) {
    return lines > 1 ? TextInputLines::Multiple : TextInputLines::Single;
}

}  // namespace

NativeText::NativeText(unsigned lines) : numberOfLines_(lines) {
    field_ = platform::Services::makeTextInput(linesOf(lines));
    border_ = std::make_shared<platform::Shape>();
    border_->setTouchable(false);
    addChild(border_);
}

NativeText::~NativeText() = default;

bool NativeText::isRoutedType(const std::string& type) {
    return type == TextInput::CHANGE || type == TextInput::FOCUS_IN ||
           type == TextInput::FOCUS_OUT || type == TextInput::KEY_DOWN ||
           type == TextInput::KEY_UP || type == TextInput::SOFT_KEYBOARD_ACTIVATING ||
           type == TextInput::SOFT_KEYBOARD_ACTIVATE || type == TextInput::SOFT_KEYBOARD_DEACTIVATE;
}

platform::ListenerId NativeText::addEventListener(const std::string& type, Listener listener) {
    if (isRoutedType(type)) return field_->addEventListener(type, std::move(listener));
    return Container::addEventListener(type, std::move(listener));
}

// The id was given out by either the native field or the container, so it has to come back with
// the same type it was added under.
void NativeText::removeEventListener(const std::string& type, platform::ListenerId id) {
    if (isRoutedType(type))
        field_->removeEventListener(type, id);
    else
        Container::removeEventListener(type, id);
}

void NativeText::setX(double x) {
    DisplayObject::setX(x);
    render();
}

void NativeText::setY(double y) {
    DisplayObject::setY(y);
    render();
}

void NativeText::setWidth(double width) {
    // Negative, infinite and NaN widths become 0, since converting them to unsigned is undefined.
    // Fractions are cut: 120.9 is kept as 120.
    width_ = width > 0 && std::isfinite(width) ? static_cast<unsigned>(width) : 0;
    render();
}

void NativeText::setVisible(bool visible) {
    DisplayObject::setVisible(visible);
    field_->setVisible(visible);
}

unsigned NativeText::fontSize() const {
    double size = field_->fontSize();
    return size > 0 ? static_cast<unsigned>(size) : 0;
}

void NativeText::setFontSize(unsigned size) {
    field_->setFontSize(size);
    render();
}

int NativeText::selectionActiveIndex() const {
    return static_cast<int>(field_->selectionActiveIndex());
}

int NativeText::selectionAnchorIndex() const {
    return static_cast<int>(field_->selectionAnchorIndex());
}

void NativeText::selectRange(int anchor, int active) {
    // A negative index would turn into a huge size_t, so it is raised to 0 first.
    field_->selectRange(static_cast<std::size_t>(std::max(anchor, 0)),
                        static_cast<std::size_t>(std::max(active, 0)));
}

void NativeText::setBorderThickness(unsigned thickness) {
    borderThickness_ = thickness;
    render();
}

void NativeText::setBorderColor(std::uint32_t rgb) {
    borderColor_ = rgb;
    render();
}

void NativeText::setBorderCornerSize(unsigned size) {
    borderCornerSize_ = size;
    render();
}

void NativeText::stageChanged() {
    if (stage()) render();
}

bool NativeText::isOnStage() const {
    platform::Stage* current = stage();
    return current && current->contains(*this);
}

double NativeText::fontHeight() {
    // The metric is kept until the next render clears it. The font family, weight and posture
    // setters do not render, so after them this still answers with the earlier height.
    if (!lineMetric_) lineMetric_ = measureLine();
    return *lineMetric_;
}

double NativeText::measureLine() const {
    platform::text::TextFormat format;
    format.family = field_->fontFamily();
    format.size = field_->fontSize();
    format.bold = field_->fontWeight() == TextInput::Weight::Bold;
    format.italic = field_->fontPosture() == TextInput::Posture::Italic;
    // Each input measures again at every render, and the forms built at start hold many inputs
    // of a few fonts: a font's height is laid out once.
    static std::map<std::tuple<std::string, double, bool, bool>, double> measured;
    // The key holds each format property that the probe is given. A further property that changes
    // the height must join the key, or two fonts would share one entry.
    const auto key = std::make_tuple(format.family, format.size, format.bold, format.italic);
    if (auto found = measured.find(key); found != measured.end()) return found->second;
    platform::TextField probe;
    probe.setDefaultTextFormat(format);
    probe.setText(MEASURED_TEXT);
    platform::text::LineMetrics line = probe.lineMetrics(0);
    return measured[key] = line.ascent + line.descent;
}

void NativeText::setLineHeight(double height) {
    // A negative height becomes 0, which selects the font's own spacing in render and viewportFor.
    lineHeight_ = std::max(0.0, height);
    field_->setLineHeight(lineHeight_);
    render();
}

Rect NativeText::viewportFor(double lineHeight) const {
    const double thickness = borderThickness_;
    // With a fixed line height the argument is not used. At x 10, width 200, thickness 2 and three
    // lines of 20, the viewport starts at 12, is 200 - 5 = 195 wide and 60 tall.
    if (lineHeight_ > 0)
        return {x() + thickness, y() + thickness, std::round(width_ - 2.5 * thickness),
                std::floor(lineHeight_ * numberOfLines_)};
    // The font's own spacing gets a fifth extra, and each line gets the gap between leading and
    // font size once more. A line height of 20 at font size 16 gives 24 + (24 - 16) = 32 for one
    // line and 64 for two.
    const double leading = 1.2 * lineHeight;
    const double lines = numberOfLines_;
    return {x() + thickness, y() + thickness, std::round(width_ - 2.5 * thickness),
            std::round((leading + (leading - field_->fontSize())) * lines)};
}

void NativeText::render() {
    if (!isOnStage()) return;
    // The font may have changed since the last render, so the old measure is dropped before
    // fontHeight is asked.
    lineMetric_.reset();
    const double lineHeight = lineHeight_ > 0 ? lineHeight_ : fontHeight();
    // Two lines of 20 with a border of 1 give 40 + 2 + 4 = 46; the fraction is cut.
    height_ = static_cast<unsigned>(
        std::max(0.0, lineHeight * numberOfLines_ + 2.0 * borderThickness_ + 4));
    field_->setViewport(viewportFor(lineHeight));
    drawBorder(*border_);
}

void NativeText::drawBorder(platform::Shape& shape) const {
    // Clearing comes before the thickness test, so setting the thickness to 0 removes a border
    // drawn earlier.
    shape.clear();
    if (borderThickness_ == 0) return;
    shape.lineStyle(borderThickness_, borderColor_);
    // The width is made a double before the subtraction. Both values are unsigned, so a width of 0
    // less a border of 2 would otherwise wrap to a huge number.
    shape.drawRoundRect(0, 0, static_cast<double>(width_) - borderThickness_, height_,
                        borderCornerSize_, borderCornerSize_);
}

void NativeText::freeze() {
    const Rect view = viewportFor(fontHeight());
    const int pixelWidth = static_cast<int>(view.width);
    const int pixelHeight = static_cast<int>(view.height);
    auto pixels = platform::PixelData::create(pixelWidth, pixelHeight,
                                              platform::Transparency::Opaque, 0xFFFFFFFF);
    // The native field's drawing: its text in its font, as it stands in the viewport.
    platform::TextField shown;
    platform::text::TextFormat format;
    format.family = field_->fontFamily();
    format.size = field_->fontSize();
    format.color = field_->color();
    format.bold = field_->fontWeight() == TextInput::Weight::Bold;
    format.italic = field_->fontPosture() == TextInput::Posture::Italic;
    shown.setDefaultTextFormat(format);
    shown.setMultiline(field_->multiline());
    shown.setWordWrap(field_->multiline());
    shown.setWidth(view.width);
    shown.setHeight(view.height);
    std::string text = field_->text();
    // The picture must not reveal a password, so the text is replaced by one bullet for each unit
    // of the field's length.
    if (field_->displayAsPassword()) {
        text.clear();
        for (std::size_t i = 0; i < field_->length(); ++i)
            text += "\u2022";
    }
    shown.setText(text);
    platform::drawToPixels(*pixels, shown);
    platform::Container borderHolder;
    auto border = std::make_shared<platform::Shape>();
    drawBorder(*border);
    borderHolder.addChild(border);
    // The picture begins at the viewport, the border at the wrapper's own corner. With a thickness
    // of 2 the border is therefore shifted by -2 both ways, and the bitmap is placed at +2 below.
    platform::drawToPixels(*pixels, borderHolder,
                           platform::Matrix::translation(x() - view.x, y() - view.y));
    pixels->markDirty();

    // Freezing again replaces the earlier picture instead of stacking a second one on it.
    if (snapshot_) removeChild(*snapshot_);
    snapshot_ = std::make_shared<platform::Bitmap>(pixels);
    snapshot_->setX(view.x - x());
    snapshot_->setY(view.y - y());
    addChild(snapshot_);
    field_->setVisible(false);
}

void NativeText::unfreeze() {
    // Without a picture nothing changes, so a field hidden through setVisible stays hidden.
    if (!snapshot_) return;
    removeChild(*snapshot_);
    snapshot_.reset();
    field_->setVisible(true);
}

void NativeText::clear() {
    // Hidden before it is let go, as another holder of the pointer could keep the native field
    // alive and on screen. The replacement starts without the old one's listeners, text or font.
    field_->setVisible(false);
    // An inert field takes its place, so that owners holding field() never reach a freed one.
    field_ = std::make_shared<platform::TextInputHeadless>(linesOf(numberOfLines_));
    field_->setVisible(false);
}
