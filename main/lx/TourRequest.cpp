/*
 * Runs a booking form of five fields, a date picker and one POST whose answer ends in an alert or
 * a thank-you window. A field pairs a native input for typing with a drawn text for display; the
 * focus and change handlers carry the entry from one to the other, and checkFields colours the
 * drawn texts and enables the request button. send closes an open input, validates, posts the
 * drawn texts and covers the page with block_ until answered or failed hides it. dateString_ holds
 * the date as it is sent, apart from the shown one, and entriesToken_ the login under which
 * entries were made.
 */
#include "main/lx/TourRequest.h"

#include <cctype>
#include <cmath>

#include "main/BMEvent.h"
#include "main/FlurryAnalytics.h"
#include "main/lx/FlurryCodes.h"
#include "main/lx/Home.h"
#include "main/lx/IndexLX.h"
#include "platform/design/DesignChild.h"
#include "platform/device/DialogService.h"
#include "platform/device/Services.h"
#include "platform/device/TextInput.h"
#include "platform/display/Clip.h"
#include "platform/display/Stage.h"
#include "platform/net/Url.h"
#include "platform/time/WallClock.h"
#include "ui/BMUtils.h"

using platform::JsonValue;
using platform::TextInput;

namespace {

constexpr const char* MONTHS[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                  "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

// Used to compare an entry with its field's default text. Both sides go through it, so case does
// not matter.
std::string lowered(std::string text) {
    for (char& c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

std::string uppered(std::string text) {
    for (char& c : text)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

// Pads to two places for dates and times: 7 gives "07", 12 gives "12".
std::string twoDigits(int value) {
    return (value < 10 ? "0" : "") + std::to_string(value);
}

// Months count from 1; a number outside 1 to 12 gives an empty name instead of reading past the
// table.
std::string monthName(int month) {
    return month >= 1 && month <= 12 ? MONTHS[month - 1] : "";
}

// A value of `errors` as one text: a list joined by commas.
std::string errorText(const JsonValue& value) {
    if (!value.isArray()) return value.asString();
    std::string joined;
    for (const JsonValue& element : value.elements()) {
        if (!joined.empty()) joined += ",";
        joined += element.asString();
    }
    return joined;
}

}  // namespace

// The position in this table is the field's id, which send uses to pick the texts and
// onDesignBuilt to place the test entries, so reordering the rows means changing those too. A line
// count of 0 marks the field whose lines are measured from the design; the date flag marks the one
// filled by the picker instead of by typing.
const std::array<TourRequest::FieldDef, 5>& TourRequest::INPUT_DEF_OPTIONS() {
    static const std::array<FieldDef, 5> defs = {{
        {"pt0_mc", "CONTACT NAME", "A-Za-z\\- ", 20, 1, false, "name"},
        {"pt1_mc", "MOBILE NUMBER", "+0-9\\- ", 15, 1, false, "phone"},
        {"pt2_mc", "DATE", "", 40, 1, true, "date"},
        {"pt3_mc", "NUMBER IN PARTY", "0-9", 2, 1, false, "party"},
        {"pt4_mc", "NOTES", "", 155, 0, false, "note"},
    }};
    return defs;
}

// The form for the user: 5 March 2024 becomes "MAR 05, 2024".
std::string TourRequest::shownDate(const platform::DialogDate& date) {
    return uppered(monthName(date.month) + " " + twoDigits(date.day) + ", " +
                   std::to_string(date.year));
}

// The form for the server: 5 March 2024 becomes "2024-03-05".
std::string TourRequest::sentDate(const platform::DialogDate& date) {
    return std::to_string(date.year) + "-" + twoDigits(date.month) + "-" + twoDigits(date.day);
}

// Turns an answer into nothing for a booking, or into the alert to show. A refusal with errors
// uses the message as title and the first error as text: {"message": "Invalid", "errors": {"date":
// ["Too early", "Closed"]}} gives the title "Invalid" and the text "Too early,Closed". With a
// message alone, that message is the text under ERROR_TITLE. Any other status but 200 gives an
// empty Refusal, which showAlert fills with the texts of the section.
std::optional<TourRequest::Refusal> TourRequest::refusalOf(int status,
                                                           const std::optional<JsonValue>& body) {
    const JsonValue message = body ? (*body)["message"] : JsonValue();
    const JsonValue errors = body ? (*body)["errors"] : JsonValue();
    if (!message.isNull() && !errors.isNull() && status != 200) {
        const std::vector<JsonValue> values = errors.elements();
        return Refusal{message.asString(),
                       values.empty() ? errorText(errors) : errorText(values.front())};
    }
    if (!message.isNull() && status != 200) return Refusal{ERROR_TITLE, message.asString()};
    // A 200 books only with a JSON body: an error page or a cut-off body is no booking.
    if (status == 200 && body) return std::nullopt;
    return Refusal{};
}

TourRequest::TourRequest() {
    setVisible(false);
    block_ = std::make_shared<platform::Shape>();
    block_->setVisible(false);
}

TourRequest::~TourRequest() {
    removeLoader();
    if (auto dialogs = platform::Services::dialogs()) {
        if (pickerListener_)
            dialogs->removeEventListener(platform::DialogDateEvent::SELECTED, pickerListener_);
        if (pickerCancelListener_)
            dialogs->removeEventListener(platform::DialogDateEvent::CANCELLED,
                                         pickerCancelListener_);
    }
    // block_ hangs in the page's parent, not in the page, so it would stay on screen after the
    // page is gone.
    if (block_->parent()) block_->parent()->removeChild(*block_);
}

void TourRequest::onDesignBuilt() {
    ScrollableMovie::onDesignBuilt();
    request_btn = platform::findChild(*this, "request_btn");
    win_mc = platform::child<TourRequestWin>(*this, "win_mc");
    if (auto header = platform::findChild(*this, "header_txt")) points_mc->addChild(header);
    makeFields();
    if (request_btn) {
        addChild(request_btn);
        requestTap_.attach(*request_btn, [this](const platform::PointerEvent&) { send(); });
    }
    if (win_mc) {
        addChild(win_mc);
        win_mc->setVisible(false);
        win_mc->addEventListener(BMEvent::STEP_COMPLETED,
                                 [this](platform::Event&) { thanksClosed(); });
    }
    _useBlitMask = false;
    // The values stand in the order of the field ids. The date has none and keeps its default
    // text, so checkFields leaves the button disabled until a date is chosen.
    if (IndexLX::LOCAL_MODE) {
        // The desktop test mode starts with entries, so a booking takes only a date.
        const char* values[] = {"Test Visitor", "+1 555 0100", nullptr, "2",
                                "Desktop test booking"};
        for (Field& field : fields_) {
            if (!values[field.id]) continue;
            field.native->setText(values[field.id]);
            if (field.drawn) field.drawn->setText(values[field.id]);
        }
    }
    checkFields();
    setVisible(false);
}

// Builds the fields whose holder exists in the design. A missing holder is skipped, but
// checkFields then refuses the form for good, because it compares the number of fields with the
// table.
void TourRequest::makeFields() {
    const auto& defs = INPUT_DEF_OPTIONS();
    for (std::size_t id = 0; id < defs.size(); ++id) {
        Field field;
        field.id = static_cast<int>(id);
        field.def = defs[id];
        field.holder = platform::findChild(*this, defs[id].holder);
        if (!field.holder) continue;
        points_mc->addChild(field.holder);
        // Touches are meant for the holder as a whole: fieldUnder tests the holder, and mUp
        // decides whether to open the input or the date picker.
        if (auto holder = std::dynamic_pointer_cast<platform::Container>(field.holder))
            holder->setChildrenTouchable(false);
        field.drawn = platform::child<platform::TextField>(*field.holder, "input_txt");
        unsigned lines = defs[id].lines;
        // The filler of 40 lines makes bottomScrollV tell how many lines the box can show. A box
        // showing 6 lines gives an input of 10. The default text replaces the filler further down.
        if (lines == 0 && field.drawn) {
            // As many lines as the drawn text shows, and four more.
            std::string filler = "1";
            for (int line = 2; line <= 40; ++line)
                filler += "\n" + std::to_string(line);
            field.drawn->setText(filler);
            lines = static_cast<unsigned>(std::max(1, field.drawn->bottomScrollV()) + 4);
        }
        field.native = std::make_shared<NativeText>(std::max(1u, lines));
        if (auto holder = std::dynamic_pointer_cast<platform::Container>(field.holder))
            holder->addChild(field.native);
        field.native->setWidth(field.drawn ? field.drawn->width() : 0);
        field.native->setMaxChars(defs[id].maxChars);
        field.native->setFontSize(static_cast<unsigned>(FONT_SIZE));
        field.native->setColor(TEXT_COLOR);
        field.native->setFontFamily(FONT);
        field.native->setRestrict(defs[id].restrict);
        field.native->setDisplayAsPassword(false);
        if (defs[id].date) field.native->setEditable(false);
        field.native->setText(defs[id].defaultText);
        field.native->setVisible(false);
        if (field.drawn) {
            field.drawn->setSelectable(false);
            field.drawn->setText(defs[id].defaultText);
            field.drawn->setVisible(true);
        }
        fields_.push_back(std::move(field));
    }
    // Listeners are added once the vector is complete, and they look their field up by id. A
    // pointer taken while fields_ was still growing could dangle after a reallocation.
    for (Field& field : fields_) {
        const int id = field.id;
        auto byId = [this, id]() -> Field* {
            for (Field& known : fields_)
                if (known.id == id) return &known;
            return nullptr;
        };
        field.native->addEventListener(TextInput::FOCUS_IN, [this, byId](platform::Event&) {
            if (Field* found = byId()) focusIn(*found);
        });
        field.native->addEventListener(TextInput::FOCUS_OUT, [this, byId](platform::Event&) {
            if (Field* found = byId()) focusOut(*found);
        });
        field.native->addEventListener(TextInput::CHANGE, [this, byId](platform::Event&) {
            if (Field* found = byId()) inputChange(*found);
        });
    }
}

void TourRequest::build(int tourId, const std::string& tourName, const std::string& server,
                        const platform::XmlNode& section) {
    tourId_ = tourId;
    tourName_ = tourName;
    server_ = server;
    section_ = section;
    // Entries typed under another login never reach the next user.
    if (entriesToken_ && *entriesToken_ != IndexLX::TOKEN) {
        resetFields();
        dateString_.clear();
        entriesToken_.reset();
    }
}

// The pointer returned leads into fields_ and stays valid because the vector is not changed after
// makeFields. A field counts only while both its holder and the holder's parent are visible.
TourRequest::Field* TourRequest::fieldUnder(double stageX, double stageY) {
    for (Field& field : fields_) {
        const auto& part = *field.holder;
        if (!part.visible() || !part.parent() || !part.parent()->visible()) continue;
        if (part.hitTestPoint(stageX, stageY, platform::HitTest::Shape)) return &field;
    }
    return nullptr;
}

void TourRequest::mDown(platform::PointerEvent& event) {
    ScrollableMovie::mDown(event);
    Field* field = fieldUnder(event.stageX(), event.stageY());
    pressed_ = field ? field->holder : nullptr;
    // Frame 2 is the pressed look, which mUp takes back to frame 1 even when the touch became a
    // drag.
    if (auto clip = std::dynamic_pointer_cast<platform::Clip>(pressed_)) clip->gotoAndStop(2);
}

void TourRequest::mUp(platform::PointerEvent* event) {
    ScrollableMovie::mUp(event);
    // pressed_ is emptied before any way out, so a release cannot act twice on one press. A
    // release after scrolling, or one whose press began outside the fields, opens nothing. Without
    // an event the stage's pointer position is used, and off the stage -1, -1.
    auto pressed = std::move(pressed_);
    pressed_.reset();
    if (auto clip = std::dynamic_pointer_cast<platform::Clip>(pressed)) clip->gotoAndStop(1);
    if (!pressed || wasScrolled) return;
    const platform::Stage* current = stage();
    const double x = event ? event->stageX() : current ? current->pointerX() : -1;
    const double y = event ? event->stageY() : current ? current->pointerY() : -1;
    Field* field = fieldUnder(x, y);
    if (!field) return;
    if (field->def.date) {
        // The date field does not take the focus, so an input still open for another field has to
        // be closed before the picker comes up.
        commitFocused();
        openDatePicker();
    } else {
        openField(*field);
    }
}

// The native input takes the place of the drawn text, which is hidden meanwhile so the entry does
// not show twice. focusOut swaps them back.
void TourRequest::openField(Field& field) {
    if (field.drawn) {
        const platform::Point at = field.drawn->localToGlobal({0, 0});
        field.native->setX(at.x);
        field.native->setY(at.y);
        field.drawn->setVisible(false);
    }
    field.native->setVisible(true);
    field.native->assignFocus();
}

// The default text serves as a prompt and goes away when typing starts. An entry that equals it in
// any case is treated as no entry, here and in checkFields.
void TourRequest::focusIn(Field& field) {
    if (lowered(field.native->field().text()) == lowered(field.def.defaultText))
        field.native->setText("");
    checkFields();
}

// An input left empty gets its prompt back before the text is copied, so the drawn text shows the
// prompt and not a blank.
void TourRequest::focusOut(Field& field) {
    if (field.native->field().text().empty()) field.native->setText(field.def.defaultText);
    field.native->setVisible(false);
    if (field.drawn) {
        field.drawn->setText(field.native->field().text());
        field.drawn->setVisible(true);
    }
    checkFields();
}

void TourRequest::inputChange(Field& field) {
    // The entries now belong to the current login; build compares this token before showing the
    // form again.
    entriesToken_ = IndexLX::TOKEN;
    if (field.def.lines == 0) {
        std::string text = field.native->field().text();
        if (field.drawn) {
            field.drawn->setText(text);
            const int shown = std::max(1, field.drawn->bottomScrollV());
            if (field.drawn->numLines() > shown) {
                // Only the lines that fit are kept, in both texts, with the user's own line
                // breaks; the break that ended the last kept line goes with the rest.
                const platform::text::TextLayout& layout = field.drawn->layout();
                std::string kept = layout.text().substr(0, layout.lineStart(shown));
                if (!kept.empty() && kept.back() == '\n') kept.pop_back();
                field.drawn->setText(kept);
                field.native->setText(kept);
            }
        }
    } else if (!section_.isNull() && !dragOff_) {
        resetScroll();
        turnOffScroll();
        dragOff_ = true;
    }
    checkFields();
}

void TourRequest::commitFocused() {
    for (Field& field : fields_) {
        if (!field.native->visible()) continue;
        // Hiding the input takes its focus away; the focus-out is run here in any case, so the
        // typed text counts before the request is built.
        field.native->setVisible(false);
        // If hiding the input has already run focusOut, the drawn text is visible again and the
        // call is not repeated.
        if (field.drawn && !field.drawn->visible()) focusOut(field);
    }
}

// The form is valid when every field, the notes included, differs from its default text and holds
// more than spaces. The loop does not stop at the first bad field, because each one also needs its
// colour set.
bool TourRequest::checkFields() {
    bool valid = true;
    for (Field& field : fields_) {
        const std::string text = field.native->field().text();
        const bool entered = lowered(text) != lowered(field.def.defaultText);
        if (field.drawn) {
            platform::text::TextFormat format = field.drawn->defaultTextFormat();
            const std::uint32_t color = entered ? TEXT_COLOR : DEFAULT_COLOR;
            // The format is set only on a real change of colour, as this runs at every keystroke.
            if (format.color != color) {
                format.color = color;
                field.drawn->setDefaultTextFormat(format);
            }
        }
        if (!entered || BMUtils::removeSpaces(text).empty()) valid = false;
    }
    if (fields_.size() != INPUT_DEF_OPTIONS().size()) valid = false;
    if (request_btn) {
        request_btn->setTouchable(valid);
        request_btn->setAlpha(valid ? 1 : DISABLED_ALPHA);
    }
    return valid;
}

bool TourRequest::requestEnabled() const {
    return request_btn && request_btn->touchable() && request_btn->alpha() == 1;
}

// dateString_ keeps its old value, but that cannot be sent: the date field shows its default text
// again, which keeps the form invalid until a new date overwrites the string.
void TourRequest::resetFields() {
    for (Field& field : fields_) {
        field.native->setText(field.def.defaultText);
        if (field.drawn) field.drawn->setText(field.def.defaultText);
    }
    checkFields();
}

std::string TourRequest::shownText(int id) const {
    for (const Field& field : fields_)
        if (field.id == id && field.drawn) return field.drawn->text();
    return {};
}

std::uint32_t TourRequest::shownColor(int id) const {
    for (const Field& field : fields_)
        if (field.id == id && field.drawn) return field.drawn->defaultTextFormat().color;
    return 0;
}

NativeText* TourRequest::nativeInput(int id) const {
    for (const Field& field : fields_)
        if (field.id == id) return field.native.get();
    return nullptr;
}

// Where dialogs are not supported this does nothing, and the date stays unset. An earlier listener
// is removed first, since cancelling leaves it in place and one choice would then be handled
// twice.
void TourRequest::openDatePicker() {
    auto dialogs = platform::Services::dialogs();
    if (!dialogs || !dialogs->isSupported()) return;
    platform::DialogService::DatePicker picker;
    picker.title = "Select date:";
    picker.cancelLabel = "Cancel";
    picker.acceptLabel = "Done";
    picker.todayLabel = "Today";
    if (pickerListener_)
        dialogs->removeEventListener(platform::DialogDateEvent::SELECTED, pickerListener_);
    std::weak_ptr<platform::EventDispatcher> alive = weak_from_this();
    pickerListener_ = dialogs->addEventListener(
        platform::DialogDateEvent::SELECTED, [this, alive](platform::Event& event) {
            // The dialog service can outlive the page, so the weak pointer is checked before this
            // is touched.
            if (alive.expired()) return;
            dateChosen(static_cast<platform::DialogDateEvent&>(event).date());
        });
    if (dialogs->showDatePicker(picker)) return;
    // No picker: the current date and time stand in.
    const std::int64_t now = platform::WallClock::nowEpochMs();
    const platform::WallTime time = platform::WallClock::now();
    for (Field& field : fields_) {
        if (!field.def.date) continue;
        const std::string shown = BMUtils::formatDateString(now);
        field.native->setText(shown);
        if (field.drawn) field.drawn->setText(shown);
    }
    // Unlike a picked date, this one carries the time, as in "2024-03-05 09:07:02".
    dateString_ = std::to_string(time.year) + "-" + twoDigits(time.month) + "-" +
                  twoDigits(time.day) + " " + twoDigits(time.hour) + ":" + twoDigits(time.minute) +
                  ":" + twoDigits(time.second);
    entriesToken_ = IndexLX::TOKEN;
    checkFields();
}

void TourRequest::dateChosen(const platform::DialogDate& date) {
    // The listener serves one choice; openDatePicker adds a new one at its next call.
    if (auto dialogs = platform::Services::dialogs(); dialogs && pickerListener_) {
        dialogs->removeEventListener(platform::DialogDateEvent::SELECTED, pickerListener_);
        pickerListener_ = 0;
    }
    for (Field& field : fields_) {
        if (!field.def.date) continue;
        field.native->setText(shownDate(date));
        if (field.drawn) field.drawn->setText(shownDate(date));
    }
    dateString_ = sentDate(date);
    entriesToken_ = IndexLX::TOKEN;
    checkFields();
}

std::string TourRequest::message(const char* key, const char* part) const {
    return section_.child("messages").child(key).childText(part);
}

// Adding block_ to the parent again moves it in front of the page.
void TourRequest::showBlock() {
    if (auto holder = parent()) holder->addChild(block_);
    block_->setVisible(true);
}

void TourRequest::send() {
    // The variables below are read from the drawn texts, which lag behind an input still open, so
    // it is committed first. The check is then repeated on the final texts, whatever the state of
    // the button.
    commitFocused();
    if (!checkFields()) return;
    // A request still running is dropped, so its late answer cannot be taken for that of the new
    // one.
    removeLoader();
    platform::UrlVariables variables;
    variables.set("id", std::to_string(tourId_));
    variables.set("name", shownText(0));
    variables.set("phone", shownText(1));
    // The date is the one value not taken from the screen: the field shows "MAR 05, 2024" while
    // "2024-03-05" is sent.
    variables.set("date", dateString_);
    variables.set("party", shownText(3));
    variables.set("note", shownText(4));
    auto dialogs = platform::Services::dialogs();
    if (dialogs && dialogs->isSupported())
        dialogs->showProgress(SENDING_DIALOG, message("sending", "title"),
                              message("sending", "message"));
    std::string url =
        platform::Url::replaceFirst(section_.childText("request"), "[server-url]", server_);
    url = platform::Url::fill(url, "[id]", std::to_string(tourId_));
    const platform::HttpRequest request =
        Home::tokenRequest(url, platform::HttpMethod::Post, variables);
    // 0 means that no status has come yet; answered then falls back on the status of the complete
    // event.
    status_ = 0;
    loader_ = platform::HttpLoader::create();
    loader_->onStatus([this](const platform::HttpStatusEvent& event) { status_ = event.status(); });
    loader_->onComplete([this](const platform::HttpCompleteEvent& event) { answered(event); });
    loader_->onError([this](const platform::HttpErrorEvent&) { failed(); });
    loader_->load(request);
    showBlock();
}

// The loader is moved out of loader_ first, so a second call finds nothing to do, and the local
// pointer keeps it alive until its listeners are gone.
void TourRequest::removeLoader() {
    if (!loader_) return;
    auto loader = std::move(loader_);
    loader->close();
    loader->removeAllEventListeners();
}

void TourRequest::answered(const platform::HttpCompleteEvent& event) {
    const int status = status_ ? status_ : event.status();
    removeLoader();
    const std::optional<JsonValue> body = JsonValue::parse(event.text());
    closeProgressDialogs();
    const std::optional<Refusal> refusal = refusalOf(status, body);
    if (refusal) {
        showAlert(refusal->title, refusal->message);
        return;
    }
    // Reached only for a booking, so refused requests are not logged. A refusal has returned above
    // with the entries still in the form, ready for another try.
    JsonValue parameters = JsonValue::object();
    parameters.set("id", JsonValue(tourId_));
    parameters.set("name", JsonValue(tourName_));
    FlurryAnalytics::getInstance().logEvent(FlurryCodes::BOOK_TOUR, parameters);
    if (!win_mc) return;
    win_mc->setHeader(THANKS_HEADER);
    win_mc->setInfo(THANKS_TEXT);
    addChild(win_mc);
    win_mc->showMe();
}

// No answer came, so there is no server text to show; the two empty strings select the section's
// own error texts.
void TourRequest::failed() {
    removeLoader();
    closeProgressDialogs();
    showAlert({}, {});
}

// Title and text fall back separately, so a refusal with a title but no text keeps its title.
void TourRequest::showAlert(std::string title, std::string text) {
    auto dialogs = platform::Services::dialogs();
    if (!dialogs || !dialogs->isSupported()) return;
    platform::DialogService::Alert alert;
    alert.title = title.empty() ? message("request-error", "title") : std::move(title);
    alert.message = text.empty() ? message("request-error", "message") : std::move(text);
    alert.cancelLabel = "Close";
    alert.cancelStyle = platform::DialogService::ButtonStyle::Positive;
    dialogs->showAlert(std::move(alert));
}

void TourRequest::closeProgressDialogs() {
    // The layer is hidden before the dialogs are looked up, as it has to go where dialogs are not
    // supported too.
    block_->setVisible(false);
    auto dialogs = platform::Services::dialogs();
    if (!dialogs || !dialogs->isSupported()) return;
    dialogs->dismissProgress(SENDING_DIALOG);
    dialogs->dismissProgress(OTHER_DIALOG);
}

// The form is emptied before the event goes out, so listeners find it ready for the next booking.
void TourRequest::thanksClosed() {
    resetFields();
    dispatchEvent(BMEvent(BMEvent::STEPS_COMPLETED, BMParams()));
}

void TourRequest::init(double width, double height, double visibleHeight, double scale) {
    ScrollableMovie::init(width, height, visibleHeight, scale);
    scale_ = scale;
    if (win_mc) win_mc->init(width, height, visibleHeight, scale);
    points_mc->setScaleX(scale);
    points_mc->setScaleY(scale);
    if (backgroundShape()) paintRect(*backgroundShape(), 0xFFFFFF, 1, width, height);
    hit_mc->clear();
    // The fill is fully transparent: it gives hit_mc an area of the whole page without drawing
    // anything visible.
    hit_mc->beginFill(0x000000, 0);
    hit_mc->drawRect(0, 0, width, height);
    hit_mc->endFill();
    paintRect(*block_, 0x000000, 0.5, width, height);
    for (Field& field : fields_) {
        // The native inputs get sizes already multiplied by the scale: a drawn text 300 wide at
        // scale 2 gives an input 600 wide.
        field.native->setFontSize(static_cast<unsigned>(std::round(FONT_SIZE * scale)));
        if (field.drawn) field.native->setWidth(field.drawn->width() * scale);
    }
    if (request_btn) {
        request_btn->setX(request_btn->x() * scale);
        request_btn->setScaleX(scale);
        request_btn->setScaleY(scale);
        // The height is read after scaling, and the scaled x serves as the bottom margin too. With
        // height 1920, a button 120 high and x 40, y is 1760.
        request_btn->setY(height - request_btn->height() - request_btn->x());
        addChild(request_btn);
    }
    // Added after the button, so the thank-you window lies in front of it.
    if (win_mc) addChild(win_mc);
}
