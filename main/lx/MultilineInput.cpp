#include "main/lx/MultilineInput.h"

#include <cctype>
#include <cmath>

#include "main/BMEvent.h"
#include "main/FlurryAnalytics.h"
#include "main/lx/FlurryCodes.h"
#include "main/lx/IndexLX.h"
#include "platform/design/DesignChild.h"
#include "platform/display/Stage.h"
#include "platform/net/Url.h"
#include "ui/BMUtils.h"
#include "ui/ButtonLook.h"

using platform::JsonValue;
using platform::TextInput;

namespace {

constexpr const char* TOKEN_PLACEHOLDER = "[token]";
constexpr const char* INQUIRY_EVENT = FlurryCodes::INQUIRY;
// Lines of the filler that tells how many lines the drawn field shows.
constexpr int FILLER_LINES = 39;

std::string lowered(std::string text) {
    for (char& c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

}  // namespace

MultilineInput::~MultilineInput() {
    if (_dataLoader) _dataLoader->close();
}

void MultilineInput::onDesignBuilt() {
    input_mc = platform::findChild(*this, "input_mc");
    submit_btn = platform::child<platform::Button>(*this, "submit_btn");
    if (input_mc) {
        input_txt = platform::child<platform::TextField>(*input_mc, "input_txt");
        bg_mc = platform::findChild(*input_mc, "bg_mc");
    }
    if (input_mc && submit_btn) _DY = submit_btn->y() - (input_mc->y() + input_mc->height());
}

void MultilineInput::setInputHeight(int height) {
    if (!input_mc || !bg_mc || !input_txt || !submit_btn) return;
    const double boxHeight = std::trunc(height - submit_btn->height() - _DY);
    auto top = platform::findChild(*bg_mc, "top");
    auto middle = platform::findChild(*bg_mc, "middle");
    auto bottom = platform::findChild(*bg_mc, "bottom");
    if (top && middle && bottom) {
        middle->setHeight(boxHeight - top->height() - bottom->height());
        bottom->setY(middle->y() + middle->height());
    } else {
        bg_mc->setHeight(boxHeight);
    }
    input_txt->setHeight(bg_mc->height() - 2 * input_txt->y());
    submit_btn->setY(input_mc->y() + bg_mc->height() + _DY);

    std::string filler;
    for (int line = 1; line <= FILLER_LINES; ++line) {
        if (line > 1) filler += "\n";
        filler += std::to_string(line);
    }
    input_txt->setText(filler);
}

void MultilineInput::build() {
    if (!input_txt || !input_mc || ntxt) return;
    // As many lines as the drawn field shows: a taller native field would cover the send
    // button, which then could not be tapped while the user types.
    const unsigned lines = static_cast<unsigned>(std::max(1, input_txt->bottomScrollV()));
    // The native lines as far apart as the drawn ones: with its own font's spacing the field
    // would grow past the drawn field's lines on a tall screen.
    linePitch_ = input_txt->numLines() > 1 ? input_txt->layout().lineTop(1) : 0;
    ntxt = std::make_shared<NativeText>(lines);
    addChild(ntxt);
    fieldWidth_ = input_txt->width();
    ntxt->setWidth(fieldWidth_);
    ntxt->setLineHeight(linePitch_);
    placeNativeField();

    ntxt->setMaxChars(MAX_CHARS);
    ntxt->setFontSize(FONT_SIZE);
    ntxt->setColor(FONT_COLOR);
    ntxt->setFontFamily(FONT_FAMILY);
    ntxt->setText(DEFAULT_TEXT);
    ntxt->addEventListener(TextInput::FOCUS_IN, [this](platform::Event&) { focusIn(); });
    ntxt->addEventListener(TextInput::FOCUS_OUT, [this](platform::Event&) { focusOut(); });
    ntxt->addEventListener(TextInput::CHANGE, [this](platform::Event&) { inputChange(); });
    ntxt->field().setVisible(false);

    input_txt->setSelectable(false);
    input_txt->setVisible(true);
    input_txt->setText(DEFAULT_TEXT);
    input_mc->setChildrenTouchable(false);
    boxTap_.attach(*input_mc, [this](const platform::PointerEvent&) { openField(); });

    testSubmit();
    if (submit_btn) sendTap_.attach(*submit_btn, [this](const platform::PointerEvent&) { send(); });
}

void MultilineInput::placeNativeField() {
    if (!ntxt || !input_txt) return;
    // The box sits at the message box's origin, so the field's place in the box is a point of
    // the message box.
    const platform::Point stagePoint = localToGlobal({input_txt->x(), input_txt->y()});
    ntxt->setX(stagePoint.x);
    ntxt->setY(stagePoint.y);
}

void MultilineInput::init(double scale) {
    if (!ntxt) return;
    ntxt->setFontSize(static_cast<unsigned>(std::ceil(FONT_SIZE * scale)));
    ntxt->setWidth(std::trunc(ntxt->width() * scale));
    ntxt->setLineHeight(linePitch_ * scale);
    placeNativeField();
}

void MultilineInput::openField() {
    if (!ntxt) return;
    // The box may have moved since it was built (a panel that slides up).
    placeNativeField();
    ntxt->field().setVisible(true);
    if (input_txt) input_txt->setVisible(false);
    ntxt->assignFocus();
}

void MultilineInput::hitInput() {
    if (!visible() || !parent() || !parent()->visible() || !input_mc) return;
    platform::Stage* current = stage();
    if (!current) return;
    if (input_mc->hitTestPoint(current->pointerX(), current->pointerY(), platform::HitTest::Shape))
        openField();
}

void MultilineInput::focusIn() {
    if (lowered(ntxt->field().text()) == lowered(DEFAULT_TEXT)) ntxt->setText("");
    testSubmit();
}

void MultilineInput::focusOut() {
    if (ntxt->field().text().empty()) ntxt->setText(DEFAULT_TEXT);
    ntxt->field().setVisible(false);
    if (input_txt) {
        input_txt->setText(ntxt->field().text());
        input_txt->setVisible(true);
    }
    testSubmit();
}

void MultilineInput::inputChange() {
    if (!ntxt || !input_txt) return;
    std::string text = ntxt->field().text();
    input_txt->setText(text);
    // A text taller than the drawn field goes back to what it was two changes ago.
    if (input_txt->textHeight() > input_txt->boxHeight() - 2 * platform::TextField::GUTTER) {
        text = _pprevText.value_or("");
        input_txt->setText(text);
        ntxt->setText(text);
    }
    _pprevText = _prevText;
    _prevText = text;
    testSubmit();
}

bool MultilineInput::isRealText() const {
    return ntxt && lowered(ntxt->field().text()) != lowered(DEFAULT_TEXT);
}

bool MultilineInput::sendEnabled() const {
    return submit_btn && submit_btn->touchable() && submit_btn->alpha() == 1;
}

void MultilineInput::testSubmit() {
    if (!ntxt) return;
    const bool real = isRealText();
    if (input_txt) {
        platform::text::TextFormat format = input_txt->defaultTextFormat();
        const std::uint32_t color = real ? TEXT_COLOR : PLACEHOLDER_COLOR;
        if (format.color != color) {
            format.color = color;
            input_txt->setDefaultTextFormat(format);
        }
    }
    if (!submit_btn) return;
    const bool on = real && !BMUtils::removeSpaces(ntxt->field().text()).empty();
    ButtonLook::show(*submit_btn, on, DISABLED_ALPHA);
}

void MultilineInput::enable() {
    if (input_mc) input_mc->setTouchable(true);
    testSubmit();
}

void MultilineInput::disable() {
    if (input_mc) input_mc->setTouchable(false);
    if (!submit_btn) return;
    ButtonLook::show(*submit_btn, false, DISABLED_ALPHA);
}

void MultilineInput::reset() {
    if (ntxt) ntxt->setText(DEFAULT_TEXT);
    if (input_txt) input_txt->setText(DEFAULT_TEXT);
    testSubmit();
}

void MultilineInput::removeLoader() {
    if (!_dataLoader) return;
    _dataLoader->close();
    _dataLoader->removeAllEventListeners();
    _dataLoader.reset();
}

void MultilineInput::resetLoading() {
    removeLoader();
}

void MultilineInput::send() {
    if (!ntxt) return;
    disable();
    removeLoader();
    _dataLoadAttempts = 0;

    platform::HttpRequest request;
    request.method = platform::HttpMethod::Post;
    // The token of the user signed in now goes into this send only; the stored path keeps its
    // placeholder, so a later send never carries an earlier user's token.
    if (platform::Url::holds(_dataPath, TOKEN_PLACEHOLDER)) {
        request.url = platform::Url::fill(_dataPath, TOKEN_PLACEHOLDER, IndexLX::TOKEN);
        if (!IndexLX::TOKEN.empty()) request.secrets.push_back(IndexLX::TOKEN);
    } else {
        request.url = _dataPath;
        request.variables.set("token", IndexLX::TOKEN);
    }
    request.variables.set(_messageParamName, input_txt ? input_txt->text() : std::string());

    dispatchReport(BMEvent::SENDING_DATA);
    if (_dataPath.empty()) {
        // No URL to send to: refused at once, the text kept.
        enable();
        dispatchReport(BMEvent::SENDING_DATA_ERROR);
        return;
    }
    _dataStatus.clear();
    _dataLoader = platform::HttpLoader::create();
    _dataLoader->onStatus(
        [this](const platform::HttpStatusEvent& event) { dataStatusHandler(event); });
    _dataLoader->onComplete(
        [this](const platform::HttpCompleteEvent& event) { dataLoaded(event); });
    _dataLoader->onError([this](const platform::HttpErrorEvent& event) { dataLoadError(event); });
    _dataLoader->load(request);
}

void MultilineInput::dataStatusHandler(const platform::HttpStatusEvent& event) {
    _dataStatus = std::to_string(event.status());
}

void MultilineInput::dataLoaded(const platform::HttpCompleteEvent& event) {
    std::optional<JsonValue> answer = JsonValue::parse(event.text());
    _dataData = answer.value_or(JsonValue());
    const JsonValue code = _dataData["code"];
    const JsonValue data = _dataData["data"];
    const bool accepted = (!code.isNull() && code.asInt(-1) == 200) || _dataStatus == "200";
    // The request is done with before anyone hears the report, so a listener may send again.
    removeLoader();
    if (accepted && data.isString() && lowered(data.asString()) == "ok") {
        if (_isInterested) {
            JsonValue parameters = JsonValue::object();
            parameters.set("id", JsonValue(_workID));
            parameters.set("name", JsonValue(_workName));
            FlurryAnalytics::getInstance().logEvent(INQUIRY_EVENT, parameters);
        }
        reset();
        enable();
        dispatchReport(BMEvent::DATA_SENT, data.asString());
    } else if (accepted) {
        // Refused by its data: the text stays, so the user can send it again.
        enable();
        dispatchReport(BMEvent::SENDING_DATA_ERROR);
    } else {
        dispatchReport(BMEvent::SENDING_DATA_ERROR);
        enable();
    }
}

void MultilineInput::dataLoadError(const platform::HttpErrorEvent&) {
    removeLoader();
    enable();
    dispatchReport(BMEvent::SENDING_DATA_ERROR);
}

void MultilineInput::dispatchReport(const char* type, const std::optional<std::string>& message) {
    BMParams params;
    if (message) params.set("message", *message);
    BMEvent report(type, params);
    dispatchEvent(report);
}
