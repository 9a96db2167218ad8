/*
 * Builds the form fields of the account screen and carries each one through press, editing and
 * blur. The native input's text is the value that counts: the drawn copy, the masking and the
 * submitted value are all derived from it, and text equal to the placeholder counts as nothing
 * typed. makeFields has to run first, since the other methods search the list it fills. A release
 * over a holder goes through fieldUnder and placeField to focusIn, edits arrive in inputChange,
 * and focusOut brings the drawn look back. The focus and edit handlers finish with checkSubmit,
 * which looks only at the fields of the current phase.
 */
#include <cctype>

#include "main/lx/RegisterSteps.h"
#include "platform/design/DesignChild.h"
#include "platform/device/TextInput.h"
#include "platform/display/Stage.h"
#include "ui/BMUtils.h"

// The seven input fields: a drawn field that always shows the text, with a native input laid
// over it while it is edited, and the check that runs after every edit.

using platform::TextInput;

namespace {

// Works byte by byte. The cast to unsigned char is required because std::tolower is undefined for
// negative values, which bytes above 127 can be where char is signed.
std::string lowered(std::string text) {
    for (char& c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// One bullet per character, for the drawn copy of a masked text.
std::string bullets(const std::string& text) {
    std::string shown;
    // UTF-8 continuation bytes have the top bits 10 and are skipped, so "pé1", four bytes long,
    // gives three bullets.
    for (unsigned char c : text)
        if ((c & 0xC0) != 0x80) shown += "\u2022";
    return shown;
}

// The e-mail rule of the registration form.
bool validMail(const std::string& text) {
    const std::string mail = BMUtils::removeSpaces(text);
    const auto at = mail.find('@');
    const auto firstDot = mail.find('.');
    const auto lastDot = mail.rfind('.');
    return at != std::string::npos && firstDot != std::string::npos && lastDot > at &&
           lastDot + 1 < mail.size() && mail.size() >= 8;
}

}  // namespace

// Call once, with artHeight_ already set: fields are appended without clearing the list, and the
// start ratios divide by that height.
void RegisterSteps::makeFields() {
    const auto& defs = INPUT_DEFS();
    const Field* previous = nullptr;
    for (std::size_t id = 0; id < defs.size(); ++id) {
        Field field;
        field.id = static_cast<int>(id);
        field.def = defs[id];
        field.holder = platform::child<platform::Container>(*this, defs[id].holder);
        // A design may lack a holder. Its field is then left out, so an index in inputs need not
        // equal the id, and lookups compare ids instead.
        if (!field.holder) continue;
        field.fake = platform::child<platform::TextField>(*field.holder, "fake_txt");
        field.designY = field.holder->y();
        // These ids are the first fields of the login, register and recover groups in phaseFields.
        // Their position is kept as a share of the art height, e.g. y 284 of 1136 gives 0.25; the
        // others keep their distance to the field before, e.g. 420 after 340 gives 80.
        field.start = id == 0 || id == 2 || id == 6;
        if (field.start) {
            field.ratio = field.designY / artHeight_;
        } else if (previous) {
            field.gap = field.designY - previous->designY;
        }
        field.holder->setChildrenTouchable(false);
        field.txt = std::make_shared<NativeText>();
        field.txt->setName("input_txt");
        field.holder->addChild(field.txt);
        field.designWidth = field.fake ? field.fake->width() : 0;
        field.txt->setWidth(field.designWidth);
        field.txt->setMaxChars(defs[id].maxChars);
        field.txt->setFontSize(static_cast<unsigned>(FONT_SIZE));
        field.txt->setColor(FONT_COLOR);
        field.txt->setFontFamily(FONT);
        field.txt->setRestrict(defs[id].restrict);
        // The native text must start as the placeholder too, because isPlaceholder reads it and
        // not the drawn copy.
        field.txt->setText(defs[id].placeholder);
        field.txt->setVisible(false);
        if (field.fake) {
            field.fake->setSelectable(false);
            field.fake->setVisible(true);
            field.fake->setText(defs[id].placeholder);
        }
        inputs.push_back(std::move(field));
        // Points into a growing vector, but is read only before the next push_back and set again
        // after it, so a reallocation can't leave it dangling when used.
        previous = &inputs.back();
    }
    // The listeners find their field by id: the list does not move any more.
    for (Field& field : inputs) {
        const int id = field.id;
        auto byId = [this, id]() -> Field* {
            for (Field& known : inputs)
                if (known.id == id) return &known;
            return nullptr;
        };
        field.txt->addEventListener(TextInput::FOCUS_IN, [this, byId](platform::Event&) {
            if (Field* found = byId()) focusIn(*found);
        });
        field.txt->addEventListener(TextInput::FOCUS_OUT, [this, byId](platform::Event&) {
            if (Field* found = byId()) focusOut(*found);
        });
        field.txt->addEventListener(TextInput::CHANGE, [this, byId](platform::Event&) {
            if (Field* found = byId()) inputChange(*found);
        });
    }
}

// The comparison ignores case, so a user who types the placeholder's own words is treated as
// having typed nothing.
bool RegisterSteps::isPlaceholder(const Field& field) const {
    return lowered(field.txt->field().text()) == lowered(field.def.placeholder);
}

std::string RegisterSteps::fieldValue(int id) const {
    for (const Field& field : inputs)
        if (field.id == id) return isPlaceholder(field) ? std::string() : field.txt->field().text();
    return {};
}

NativeText* RegisterSteps::nativeInput(int id) const {
    for (const Field& field : inputs)
        if (field.id == id) return field.txt.get();
    return nullptr;
}

std::string RegisterSteps::shownText(int id) const {
    for (const Field& field : inputs)
        if (field.id == id && field.fake) return field.fake->text();
    return {};
}

// Returns 0 when the field or its drawn text is missing, which can't be told apart from real
// black.
std::uint32_t RegisterSteps::shownColor(int id) const {
    for (const Field& field : inputs)
        if (field.id == id && field.fake) return field.fake->defaultTextFormat().color;
    return 0;
}

std::string RegisterSteps::shownFont(int id) const {
    for (const Field& field : inputs)
        if (field.id == id && field.fake) return field.fake->defaultTextFormat().family;
    return {};
}

// Also refreshes the drawn text from the native one, so callers set the native text first and need
// no copy of their own for masked fields.
void RegisterSteps::setMasked(Field& field, bool masked) {
    field.txt->setDisplayAsPassword(masked);
    field.txt->setFontFamily(masked ? MASKED_FONT : FONT);
    if (!field.fake) return;
    platform::text::TextFormat format = field.fake->defaultTextFormat();
    format.family = masked ? MASKED_FONT : FONT;
    field.fake->setDefaultTextFormat(format);
    const std::string text = field.txt->field().text();
    field.fake->setText(masked ? bullets(text) : text);
}

// Bullets appear only for typed text; a placeholder stays readable.
void RegisterSteps::placeholderLook(Field& field) {
    if (field.def.masked) setMasked(field, !isPlaceholder(field));
}

void RegisterSteps::fill(Field& field, const std::string& text, bool masked) {
    field.txt->setText(text);
    if (field.def.masked) {
        setMasked(field, masked);
    } else if (field.fake) {
        field.fake->setText(text);
    }
}

// Clearing the placeholder leaves an empty text, which no longer counts as the placeholder but
// still fails checkSubmit.
void RegisterSteps::focusIn(Field& field) {
    if (field.def.masked) setMasked(field, true);
    if (isPlaceholder(field)) field.txt->setText("");
    checkSubmit();
}

void RegisterSteps::focusOut(Field& field) {
    // The placeholder goes back before the masking is decided below; an empty text would otherwise
    // count as typed and be masked.
    if (field.txt->field().text().empty()) field.txt->setText(field.def.placeholder);
    field.txt->setVisible(false);
    if (field.fake) field.fake->setVisible(true);
    if (field.def.masked) {
        setMasked(field, !isPlaceholder(field));
    } else if (field.fake) {
        field.fake->setText(field.txt->field().text());
    }
    checkSubmit();
}

void RegisterSteps::inputChange(Field& field) {
    if (section_.isNull()) return;
    const std::string text = field.txt->field().text();
    // Follows the native input's present masking rather than the field definition.
    if (field.fake)
        field.fake->setText(field.txt->field().displayAsPassword() ? bullets(text) : text);
    checkSubmit();
}

// Positions come from where the drawn texts are now, in stage coordinates, so they go stale once a
// holder moves.
void RegisterSteps::placeNativeInputs() {
    for (Field& field : inputs) {
        if (!field.fake) continue;
        const platform::Point at = field.fake->localToGlobal({0, 0});
        field.txt->setX(at.x);
        field.txt->setY(at.y);
    }
}

void RegisterSteps::closeFields() {
    for (Field& field : inputs) {
        if (!field.txt->visible()) continue;
        // Hiding the focused input takes its focus away, which reports the focus-out.
        field.txt->setVisible(false);
        // focusOut shows the drawn text again, so if it is still hidden here no focus-out was
        // handled and the call is made by hand.
        if (field.fake && !field.fake->visible()) focusOut(field);
    }
}

// The input is positioned and shown before it takes the focus, whose event then leads to focusIn.
void RegisterSteps::placeField(Field& field) {
    placeNativeInputs();
    field.txt->setVisible(true);
    if (field.fake) field.fake->setVisible(false);
    field.txt->assignFocus();
}

RegisterSteps::Field* RegisterSteps::fieldUnder(double stageX, double stageY) {
    for (Field& field : inputs) {
        const auto& part = *field.holder;
        // Holders of other phases may still be in the list, so a hidden or detached holder, or one
        // with a hidden parent, can't be hit.
        if (!part.visible() || !part.parent() || !part.parent()->visible()) continue;
        if (part.hitTestPoint(stageX, stageY, platform::HitTest::Shape)) return &field;
    }
    return nullptr;
}

void RegisterSteps::mDown(platform::PointerEvent& event) {
    ScrollableMovie::mDown(event);
    Field* field = fieldUnder(event.stageX(), event.stageY());
    // Shared ownership keeps the pressed holder alive until the release puts its clip back on
    // frame 1.
    pressedHolder_ = field ? field->holder : nullptr;
    if (auto clip = std::dynamic_pointer_cast<platform::Clip>(pressedHolder_)) clip->gotoAndStop(2);
}

void RegisterSteps::mUp(platform::PointerEvent* event) {
    ScrollableMovie::mUp(event);
    if (auto clip = std::dynamic_pointer_cast<platform::Clip>(pressedHolder_)) clip->gotoAndStop(1);
    pressedHolder_.reset();
    platform::Stage* current = stage();
    // Without an event the stage's last pointer position is used, and without a stage -1, -1.
    const double x = event ? event->stageX() : current ? current->pointerX() : -1;
    const double y = event ? event->stageY() : current ? current->pointerY() : -1;
    if (Field* field = fieldUnder(x, y)) placeField(*field);
}

// A negative id resets all fields, otherwise just the one with that id.
void RegisterSteps::resetFields(int id) {
    for (Field& field : inputs) {
        if (id >= 0 && field.id != id) continue;
        field.txt->setText(field.def.placeholder);
        if (field.fake) field.fake->setText(field.def.placeholder);
        if (field.def.masked) setMasked(field, false);
    }
    checkSubmit();
}

// Other phases give an empty list. The pointers refer into inputs and hold only while that list is
// unchanged.
std::vector<const RegisterSteps::Field*> RegisterSteps::phaseFields() const {
    std::vector<int> ids;
    if (phase_ == LOGIN_PHASE) ids = {0, 1};
    if (phase_ == REGISTER_PHASE) ids = {2, 3, 4, 5};
    if (phase_ == RECOVER_PHASE) ids = {6};
    std::vector<const Field*> fields;
    for (int id : ids)
        for (const Field& field : inputs)
            if (field.id == id) fields.push_back(&field);
    return fields;
}

// Returns texts only when every field of the phase is valid and the two passwords differ. An empty
// result therefore means either incomplete or matching, not that the form may be sent. The
// handlers here ignore the result and call it for the colours.
std::optional<std::pair<std::string, std::string>> RegisterSteps::checkSubmit() {
    bool valid = true;
    std::string password1;
    std::string password2;
    for (const Field* field : phaseFields()) {
        const bool typed = !isPlaceholder(*field);
        if (field->fake) {
            platform::text::TextFormat format = field->fake->defaultTextFormat();
            const std::uint32_t color = typed ? TYPED_COLOR : PLACEHOLDER_COLOR;
            if (format.color != color) {
                format.color = color;
                field->fake->setDefaultTextFormat(format);
            }
        }
        const std::string text = field->txt->field().text();
        // Once one field fails, the result stays invalid, but the loop goes on so that the
        // remaining fields still get their colour.
        if (valid) {
            valid = field->def.mail ? typed && validMail(text)
                                    : typed && !BMUtils::removeSpaces(text).empty();
        }
        if (field->def.password1) password1 = BMUtils::removeSpaces(typed ? text : "");
        if (field->def.password2) password2 = BMUtils::removeSpaces(typed ? text : "");
    }
    // Phases without both password fields leave at least one of these empty and so never report a
    // mismatch.
    if (section_.isNull() || !valid || password1.empty() || password2.empty() ||
        password1 == password2)
        return std::nullopt;
    return std::make_pair(messageText("password-error", "title"),
                          messageText("password-error", "message"));
}
