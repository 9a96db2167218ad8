/*
 * Keeps two text fields in step: one drawn in the design and one of the device's, which is visible
 * only during typing. The first place() after the design is built creates the device field and its
 * listeners. From then on a tap on input_mc shows it and gives it focus, each change is copied to
 * the drawn field, and losing focus swaps the two back. Every route that alters the text ends in
 * checkSubmit(), which sets the drawn colour and switches the confirm button. The placeholder is
 * ordinary text in both fields, so it is recognised by comparison, not by a flag.
 */
#include "main/lx/MapSelectorInputWindow.h"

#include <cmath>

#include "platform/design/DesignChild.h"
#include "platform/device/TextInput.h"
#include "platform/display/TextField.h"
#include "platform/text/TextCase.h"
#include "ui/BMUtils.h"

namespace {

std::string folded(const std::string& text) {
    return platform::text::TextCase::fold(text);
}

}  // namespace

// The raw string passes its backslashes on to setRestrict(), where they mark the hyphen, the caret
// and the backslash as plain characters.
const char* const MapSelectorInputWindow::ALLOWED_CHARS =
    R"re(A-Za-z0-9 \-_.,@?!(){};:#$%\^&*="'/~<>\\)re";

// input_mc and callers of nativeField() share the device field, so releasing native_ need not
// destroy it; it is cleared explicitly.
MapSelectorInputWindow::~MapSelectorInputWindow() {
    if (native_) native_->clear();
}

void MapSelectorInputWindow::onDesignBuilt() {
    // The base ends in setState(BLANK_STATE), which reaches the override here while input_mc is
    // still null on a first build; the null check there covers this.
    MapSelectorWindow::onDesignBuilt();
    input_mc = platform::child<BMDynamicSprite>(*this, "input_mc");
    if (input_mc) fake_ = platform::child<platform::TextField>(*input_mc, "input_txt");
}

void MapSelectorInputWindow::place(int x, int y) {
    MapSelectorWindow::place(x, y);
    // The "fake_txt" field is set near the end of buildInput() and marks the work as done, so
    // later moves don't add a second device field.
    if (input_mc && !input_mc->hasField("fake_txt")) buildInput();
    if (!native_ || !fake_) return;
    // The device field is positioned in global coordinates, so they are read again after the base
    // has moved the window.
    const platform::Point at = fake_->localToGlobal({0, 0});
    native_->setX(at.x);
    native_->setY(at.y);
}

void MapSelectorInputWindow::buildInput() {
    if (!fake_) return;
    // Taps go to input_mc as a whole, where holderTap_ listens, and not to the fields inside it.
    input_mc->setChildrenTouchable(false);
    native_ = std::make_shared<NativeText>();
    input_mc->addChild(native_);
    const double scale = scaleX();
    const platform::Point at = fake_->localToGlobal({0, 0});
    native_->setX(at.x);
    native_->setY(at.y);
    native_->setWidth(std::trunc(fake_->boxWidth() * scale));
    native_->setMaxChars(MAX_CHARS);
    // The font follows the window's scale and drops the fraction: at 1.3, 22 becomes 28.6 and then
    // 28.
    native_->setFontSize(static_cast<unsigned>(std::trunc(INPUT_FONT_SIZE * scale)));
    native_->setColor(TEXT_COLOR);
    native_->setFontFamily("LetoSans");
    native_->setRestrict(ALLOWED_CHARS);
    native_->setText(DEF_SEARCH_TEXT);
    using platform::TextInput;
    native_->addEventListener(TextInput::FOCUS_IN, [this](platform::Event&) { focusIn(); });
    native_->addEventListener(TextInput::FOCUS_OUT, [this](platform::Event&) { focusOut(); });
    native_->addEventListener(TextInput::CHANGE, [this](platform::Event&) { inputChange(); });
    native_->field().setVisible(false);
    fake_->setSelectable(false);
    fake_->setVisible(true);
    fake_->setText(DEF_SEARCH_TEXT);
    input_mc->setField("input_txt", native_);
    input_mc->setField("fake_txt", fake_);
    // The tap takes the same route as a registered button, but buttonHandler() catches this name,
    // so no click is reported to the owner.
    holderTap_.attach(*input_mc,
                      [this](const platform::PointerEvent&) { buttonHandler("input_mc"); });
    checkSubmit();
}

void MapSelectorInputWindow::setState(const std::string& state) {
    MapSelectorWindow::setState(state);
    if (!input_mc) return;
    const bool away = state == LOADING_STATE || state == LOAD_ERROR_STATE || state == EMPTY_STATE;
    // This runs before the holder is hidden, so text being typed is carried over to the drawn
    // field first.
    if (away) leaving();
    input_mc->setVisible(!away);
}

void MapSelectorInputWindow::buttonHandler(const std::string& name) {
    if (name == "input_mc") {
        placeField();
        return;
    }
    MapSelectorWindow::buttonHandler(name);
}

void MapSelectorInputWindow::leaving() {
    // The device's field floats above everything: it never outstays its window.
    if (native_ && native_->field().visible()) focusOut();
}

void MapSelectorInputWindow::placeField() {
    if (!native_) return;
    native_->field().setVisible(true);
    if (fake_) fake_->setVisible(false);
    native_->assignFocus();
}

void MapSelectorInputWindow::focusIn() {
    // The comparison ignores case, so a typed "new map name..." is wiped like the placeholder
    // itself.
    if (folded(native_->field().text()) == folded(DEF_SEARCH_TEXT)) native_->setText("");
    checkSubmit();
}

void MapSelectorInputWindow::inputChange() {
    // The drawn field is updated even while hidden, because getInputData() reads from it.
    if (fake_) fake_->setText(native_->field().text());
    checkSubmit();
}

void MapSelectorInputWindow::focusOut() {
    // The placeholder must be back before the text is copied below, or the drawn field would stay
    // blank. Text of spaces alone is kept, though isName() refuses it.
    if (native_->field().text().empty()) native_->setText(DEF_SEARCH_TEXT);
    native_->field().setVisible(false);
    if (fake_) {
        fake_->setText(native_->field().text());
        fake_->setVisible(true);
    }
    checkSubmit();
}

// "Map 1" is a name; "new map name..." and a run of spaces are not.
bool MapSelectorInputWindow::isName(const std::string& text) {
    return folded(text) != folded(DEF_SEARCH_TEXT) && !BMUtils::removeSpaces(text).empty();
}

bool MapSelectorInputWindow::checkSubmit() {
    const std::string text = native_ ? native_->field().text() : std::string(DEF_SEARCH_TEXT);
    const bool name = isName(text);
    if (fake_) {
        platform::text::TextFormat format = fake_->defaultTextFormat();
        // Colour and button follow different tests: spaces alone are drawn in TEXT_COLOR, yet the
        // confirm button stays off.
        const std::uint32_t color =
            folded(text) != folded(DEF_SEARCH_TEXT) ? TEXT_COLOR : PLACEHOLDER_COLOR;
        if (format.color != color) {
            format.color = color;
            fake_->setDefaultTextFormat(format);
        }
    }
    // Until init() has registered the button this finds nothing, and only the colour is updated.
    if (auto confirm = getButton("confirmCreate_btn")) enableButton(*confirm, name);
    return name;
}

void MapSelectorInputWindow::resetInput() {
    if (native_) native_->setText(DEF_SEARCH_TEXT);
    if (fake_) fake_->setText(DEF_SEARCH_TEXT);
    checkSubmit();
}

// This can return the placeholder, so callers test the result with isName(). Without a drawn field
// it is empty.
std::string MapSelectorInputWindow::getInputData() const {
    return fake_ ? fake_->text() : std::string();
}
