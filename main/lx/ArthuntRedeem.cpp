/*
 * Runs a form in which each row pairs a drawn field with a native input. A tap swaps the drawn
 * field for the input, and losing focus copies the text back and swaps them again. The input's
 * text is the one that is tested; the placeholder stands in it for an empty entry. Focus changes
 * and typing both end in evaluate(), which recolours the drawn fields and switches the button.
 * Layout places the inputs last, since their position follows from that of the window.
 */
#include "main/lx/ArthuntRedeem.h"

#include <cctype>
#include <cmath>

#include "platform/design/DesignChild.h"
#include "platform/device/TextInput.h"
#include "ui/BMUtils.h"

namespace {

// Compares byte by byte without regard to case, so "e-mail" typed by the user equals "E-MAIL" and
// counts as no entry. The casts matter because std::tolower is undefined for negative char values
// other than EOF.
bool samePlaceholder(const std::string& text, const std::string& placeholder) {
    if (text.size() != placeholder.size()) return false;
    for (std::size_t at = 0; at < text.size(); ++at)
        if (std::tolower(static_cast<unsigned char>(text[at])) !=
            std::tolower(static_cast<unsigned char>(placeholder[at])))
            return false;
    return true;
}

}  // namespace

const std::array<ArthuntRedeem::InputDef, ArthuntRedeem::ROWS>& ArthuntRedeem::INPUT_DEF_OPTIONS() {
    static const std::array<InputDef, ROWS> defs = {
        InputDef{"pt0_mc", "FULL NAME", "A-Za-z0-9 ", 40, false},
        InputDef{"pt1_mc", "E-MAIL", "A-Za-z0-9\\-_.@", 60, true},
        InputDef{"pt2_mc", "PHONE NUMBER", "0-9 +\\-", 25, false}};
    return defs;
}

ArthuntRedeem::ArthuntRedeem() = default;

ArthuntRedeem::~ArthuntRedeem() {
    for (const auto& row : rows_)
        if (row->txt) row->txt->clear();
}

bool ArthuntRedeem::validMail(const std::string& text) {
    const std::string mail = BMUtils::removeSpaces(text);
    const auto at = mail.find('@');
    const auto lastDot = mail.rfind('.');
    return at != std::string::npos && lastDot != std::string::npos && at < lastDot &&
           lastDot + 1 < mail.size() && mail.size() >= 8;
}

bool ArthuntRedeem::rowValid(std::size_t index, const std::string& text) {
    if (index >= ROWS) return false;
    const InputDef& def = INPUT_DEF_OPTIONS()[index];
    // Tested first, since a placeholder such as "FULL NAME" would otherwise pass as a non-empty
    // entry.
    if (samePlaceholder(text, def.placeholder)) return false;
    if (def.email) return validMail(text);
    return !BMUtils::removeSpaces(text).empty();
}

void ArthuntRedeem::onDesignBuilt() {
    WorkInfoWin::onDesignBuilt();
    btn_btn = platform::findChild(*this, "btn_btn");
    for (std::size_t id = 0; id < ROWS; ++id) {
        const InputDef& def = INPUT_DEF_OPTIONS()[id];
        auto holder = platform::child<platform::Container>(*this, def.row);
        if (!holder) continue;
        raise(holder);
        auto row = std::make_unique<Row>();
        // The index in the definitions, not the position in rows_: if the design lacks a row,
        // later rows move up in rows_ but still find their own placeholder and test through id.
        row->id = id;
        row->row = holder;
        row->email = def.email;
        row->fake = platform::child<platform::TextField>(*holder, "input_txt");
        row->txt = std::make_shared<NativeText>();
        row->txt->setMaxChars(def.maxChars);
        row->txt->setRestrict(def.restrict);
        row->txt->setFontFamily(INPUT_FONT);
        row->txt->setFontSize(INPUT_FONT_SIZE);
        row->txt->setColor(INPUT_COLOR);
        row->txt->setDisplayAsPassword(false);
        row->txt->setText(def.placeholder);
        row->txt->setVisible(false);
        if (row->fake) {
            row->fake->setSelectable(false);
            row->fake->setText(def.placeholder);
            row->txt->setWidth(row->fake->width());
        }
        holder->addChild(row->txt);
        // Taps must land on the holder, where the tap handler is attached, and not on the fields
        // inside it.
        holder->setChildrenTouchable(false);
        // The listeners may keep this pointer: moving the unique_ptr into rows_, or growing the
        // vector, does not move the Row itself.
        Row* raw = row.get();
        row->tap.attach(*holder, [this, raw](const platform::PointerEvent&) { edit(*raw); });
        using platform::TextInput;
        row->txt->addEventListener(TextInput::FOCUS_IN,
                                   [this, raw](platform::Event&) { focusIn(*raw); });
        row->txt->addEventListener(TextInput::FOCUS_OUT,
                                   [this, raw](platform::Event&) { focusOut(*raw); });
        row->txt->addEventListener(TextInput::CHANGE, [this](platform::Event&) { evaluate(); });
        rows_.push_back(std::move(row));
    }
    for (const char* caption : {"caption0_txt", "caption1_txt", "caption2_txt"})
        raise(platform::findChild(*this, caption));
    raise(btn_btn);
    evaluate();
}

void ArthuntRedeem::edit(Row& row) {
    // Shown before it gets the focus, since a hidden input does not hold it.
    row.txt->setVisible(true);
    if (row.fake) row.fake->setVisible(false);
    row.txt->assignFocus();
}

void ArthuntRedeem::focusIn(Row& row) {
    // Only the placeholder is cleared; an entry typed earlier stays for further editing.
    if (samePlaceholder(row.txt->field().text(), INPUT_DEF_OPTIONS()[row.id].placeholder))
        row.txt->setText("");
    evaluate();
}

void ArthuntRedeem::focusOut(Row& row) {
    // The placeholder goes back before the text is copied, so an entry left empty shows it in the
    // drawn field.
    if (row.txt->field().text().empty()) row.txt->setText(INPUT_DEF_OPTIONS()[row.id].placeholder);
    row.txt->setVisible(false);
    if (row.fake) {
        row.fake->setText(row.txt->field().text());
        row.fake->setVisible(true);
    }
    evaluate();
}

void ArthuntRedeem::hideMe() {
    for (const auto& row : rows_) {
        if (!row->txt->visible()) continue;
        // Hiding the focused input takes its focus away, which reports the focus-out.
        row->txt->setVisible(false);
        // If hiding has already reported the focus-out, focusOut has made the drawn field visible
        // and is not run again; otherwise it runs here, so the entry is copied back either way.
        if (row->fake && !row->fake->visible()) focusOut(*row);
    }
    WorkInfoWin::hideMe();
}

void ArthuntRedeem::evaluate() {
    // With a row absent from the design the form can never be submitted.
    bool all = rows_.size() == ROWS;
    for (const auto& row : rows_) {
        const std::string text = row->txt->field().text();
        const bool filled = !samePlaceholder(text, INPUT_DEF_OPTIONS()[row->id].placeholder);
        if (row->fake) {
            auto format = row->fake->defaultTextFormat();
            format.color = filled ? FILLED_COLOR : EMPTY_COLOR;
            row->fake->setDefaultTextFormat(format);
            // The default format applies to text set after it, so the same text is set again to
            // take the new colour.
            row->fake->setText(row->fake->text());
        }
        all = all && rowValid(row->id, text);
    }
    submitEnabled_ = all;
    if (btn_btn) {
        btn_btn->setTouchable(all);
        btn_btn->setAlpha(all ? 1 : 0.7);
    }
}

void ArthuntRedeem::init(double width, double realHeight, double height, double scale) {
    WorkInfoWin::init(width, realHeight, height, scale);
    if (btn_btn) {
        // Dividing by scale gives the window's own units. With realHeight 1000, scale 2 and a
        // button 50 high, y is 500 - 100 = 400, which leaves one button height free below it; the
        // bottom part then starts at 450.
        btn_btn->setY(realHeight / scale - 2 * btn_btn->height());
        if (bottom) bottom->setY(btn_btn->y() + btn_btn->height());
    }
    if (middle && bottom) {
        const double topHeight = top ? top->height() : 0;
        // Fills the space between top and bottom plus one unit: a bottom at 450 and a top 100 high
        // give 351.
        middle->setHeight(std::trunc(bottom->y() - topHeight + 1));
    }
    for (const auto& row : rows_)
        row->txt->setFontSize(static_cast<unsigned>(std::trunc(INPUT_FONT_SIZE * scale)));
    winStartY_ = static_cast<int>(std::trunc((bgHolder->height() - winHolder->height()) / 2));
    // The window must be in its final place before placeInputs runs, which converts positions
    // through it.
    winHolder->setY(winStartY_);
    placeInputs();
}

void ArthuntRedeem::placeInputs() {
    for (const auto& row : rows_) {
        if (!row->fake) continue;
        // The inputs take global coordinates and do not follow the window's scale, so position,
        // width and font size are each converted for them.
        const platform::Point at = row->fake->localToGlobal({0, 0});
        row->txt->setX(at.x);
        row->txt->setY(at.y);
        row->txt->setWidth(row->fake->width() * winHolder->scaleX());
    }
}

NativeText* ArthuntRedeem::nativeInput(std::size_t index) const {
    // The index here is a position in rows_, and one past its end gives null.
    return index < rows_.size() ? rows_[index]->txt.get() : nullptr;
}

std::string ArthuntRedeem::shownText(std::size_t index) const {
    return index < rows_.size() && rows_[index]->fake ? rows_[index]->fake->text() : std::string();
}

std::uint32_t ArthuntRedeem::shownColor(std::size_t index) const {
    return index < rows_.size() && rows_[index]->fake
               ? rows_[index]->fake->defaultTextFormat().color
               : 0;
}
