/*
 * Fills the gallery information page from a loaded record and turns taps on its controls into
 * reports, phone calls, e-mails or browser visits. build() starts the load and listLoaded() lays
 * out the answer: contact rows first, then the visit and gallery-home buttons, the description
 * below them and the panel height last. mUp() decides whether a release was a tap, and handleTap()
 * acts on it from the record and the row texts kept in rowData_. A visit tap is only reported;
 * markVisited() is what later changes the button and the icon.
 */
#include "main/lx/GalleryInfo.h"

#include <algorithm>
#include <cctype>

#include "main/BMEvent.h"
#include "main/FlurryAnalytics.h"
#include "main/lx/FlurryCodes.h"
#include "platform/design/DesignChild.h"
#include "platform/device/EmailComposer.h"
#include "platform/device/Services.h"
#include "platform/device/UrlOpener.h"
#include "platform/display/Tint.h"
#include "platform/text/TextCase.h"
#include "platform/tween/Tween.h"
#include "ui/BMUtils.h"

using platform::DisplayObject;
using platform::JsonValue;
using platform::TextField;

namespace {

// The order ties together btn0 to btn3, the slots of rowData_ and the indexes 1 and 3 that
// handleTap() reads for the phone and the website.
const char* const ROW_FIELDS[] = {"address", "phone", "email", "website"};

// A string is true unless it is empty, "0" or lower-case "false", so 1, "1" and true agree; null,
// objects and arrays are false.
bool truthy(const JsonValue& value) {
    if (value.isBool()) return value.asBool();
    if (value.isNumber()) return value.asNumber() != 0;
    if (value.isString()) {
        const std::string text = value.asString();
        return !text.empty() && text != "0" && text != "false";
    }
    return false;
}

}  // namespace

GalleryInfo::GalleryInfo() = default;

void GalleryInfo::onDesignBuilt() {
    ExhibitInfo::onDesignBuilt();
    // The design height is the panel's minimum; keeping it lets listLoaded() shrink the panel
    // again after a long description.
    startH = panelBg_mc ? panelBg_mc->height() : 0;
    btn0 = platform::findChild(*panel_mc, "btn0");
    btn1 = platform::findChild(*panel_mc, "btn1");
    btn2 = platform::findChild(*panel_mc, "btn2");
    btn3 = platform::findChild(*panel_mc, "btn3");
    btn4 = platform::findChild(*panel_mc, "btn4");
    btn5 = platform::findChild(*panel_mc, "btn5");
    if (btn4) {
        if (auto holder = std::dynamic_pointer_cast<platform::Container>(btn4))
            visitIcon_ = platform::findChild(*holder, "icon_mc");
    }
    // The press list is rebuilt from this page's own controls. They start hidden, and listLoaded()
    // shows the rows and buttons the record calls for.
    buttons.clear();
    for (const auto& part : {btn0, btn1, btn2, btn3, btn4, btn5, zoom_btn}) {
        if (!part) continue;
        buttons.push_back(part);
        quietChildren(*part);
        showFrame(part.get(), 1);
        part->setVisible(false);
        if (auto holder = std::dynamic_pointer_cast<platform::Container>(part)) {
            // The width is taken before any row text is set, because prepareButton() cuts every
            // new text against the design width.
            if (auto label = platform::child<TextField>(*holder, "txt"))
                startTextW_[part.get()] = label->boxWidth();
        }
    }
}

// A static empty node is returned when conf holds no XmlNode, so callers can read children from
// the reference either way.
const platform::XmlNode& GalleryInfo::configuration() const {
    static const platform::XmlNode none;
    const auto* held = std::any_cast<platform::XmlNode>(&conf);
    return held ? *held : none;
}

bool GalleryInfo::visited() const {
    return recordHeld() && truthy(record()["visited"]);
}

void GalleryInfo::setPaid(bool paid) {
    _paid = paid;
}

void GalleryInfo::build(const platform::XmlNode& section) {
    if (_built) return;
    _built = true;
    panel_mc->setVisible(false);
    conf = section;
    tintLike(NOT_VISITED_TINT);
    loadList(section.childText("point-src"));
}

void GalleryInfo::tintLike(std::uint32_t colour) {
    if (!visitIcon_) return;
    // A tween still running on the icon could go on changing it after the new tint is set, so it
    // is stopped first.
    platform::Tween::killTweensOf(visitIcon_.get());
    visitIcon_->setColorTransform(platform::tint(colour, 1));
}

// Ignored unless the id is that of the record now held, so a late visit answer for another gallery
// changes nothing here. The flag is set on a copy of the record, which must then be stored back in
// _data.
void GalleryInfo::markVisited(int id) {
    if (!recordHeld() || record()["id"].asInt(-1) != id) return;
    JsonValue data = _data["data"];
    data.set("visited", true);
    _data.set("data", data);
    if (btn4) btn4->setVisible(false);
    tintLike(VISITED_TINT);
}

void GalleryInfo::listLoaded(const std::string& body) {
    superListLoaded(body);
    // The inherited handling runs first, as the status and data tested here come from it; a failed
    // answer leaves the rows as they were.
    if (!answerSucceeded(_data, _listStatus) || !recordHeld()) return;
    const JsonValue item = record();

    title_txt->setText(BMUtils::cutSingleLine(
        *title_txt, platform::text::TextCase::upper(item["title"].asString())));
    JsonValue visit = JsonValue::object();
    visit.set("id", item["id"]);
    visit.set("name", item["title"]);
    FlurryAnalytics::getInstance().logEvent(FlurryCodes::GO_GALLERY_INFO, visit);

    const bool isVisited = truthy(item["visited"]);
    tintLike(isVisited ? VISITED_TINT : NOT_VISITED_TINT);

    if (info_txt) {
        const std::string description = item["description"].asString();
        info_txt->setAutoSize(platform::AutoSize::Left);
        if (description.empty()) {
            info_txt->setText("");
        } else {
            info_txt->setHtmlText(description);
        }
    }

    const std::shared_ptr<DisplayObject> rows[] = {btn0, btn1, btn2, btn3};
    // Rows stack from btn0's own place and an empty field leaves no gap. With rows 80 high
    // starting at 100 and no phone, the address sits at 100, the e-mail at 190 and the website at
    // 280.
    double y = btn0 ? btn0->y() : 0;
    for (std::size_t at = 0; at < 4; ++at) {
        const std::shared_ptr<DisplayObject>& row = rows[at];
        const std::string text = item[ROW_FIELDS[at]].asString();
        rowData_[at] = text;
        if (!row) continue;
        if (text.empty()) {
            row->setVisible(false);
            continue;
        }
        prepareButton(*row, text);
        row->setY(y);
        row->setVisible(true);
        y += row->height() + BUTTONS_DY;
    }

    if (btn4) btn4->setVisible(!isVisited);
    const JsonValue paid = item["paid"];
    // Only the number 1 or the string "1" counts as paid; a boolean true does not, unlike in the
    // visited test.
    _paid = (paid.isNumber() || paid.isString()) && paid.asString() == "1";
    if (btn5) btn5->setVisible(_paid);
    // Without the gallery-home button, the visit button moves up into its place.
    if (btn4 && btn5) btn4->setY(_paid ? btn5->y() + 131 : btn5->y());
    if (info_txt && btn4) {
        // The 131 added back for a hidden btn5 keeps the description at one height in both
        // layouts. With btn5 at 500 and btn4 100 high, paid gives 631 + 67 + 40 = 738 and unpaid
        // gives 500 + 67 + 40 + 131 = 738. btn5's visibility must be set before this.
        double infoY = static_cast<int>(btn4->y() + 0.67 * btn4->height() + 40);
        if (!btn5 || !btn5->visible()) infoY += 131;
        info_txt->setY(infoY);
    }
    if (panelBg_mc && info_txt)
        panelBg_mc->setHeight(std::max(startH, info_txt->y() + info_txt->height() + 20));
}

void GalleryInfo::prepareButton(DisplayObject& button, const std::string& text) {
    auto* holder = dynamic_cast<platform::Container*>(&button);
    if (!holder) return;
    auto label = platform::child<TextField>(*holder, "txt");
    if (!label) return;
    label->setAutoSize(platform::AutoSize::None);
    const auto width = startTextW_.find(&button);
    // The design width is restored before cutting, so the cut does not depend on what an earlier
    // record left in the label.
    if (width != startTextW_.end()) label->setWidth(width->second);
    label->setText(BMUtils::cutSingleLine(*label, text));
    if (auto hit = platform::findChild(*holder, "hit"))
        hit->setWidth(label->x() + label->width() + BUTTONS_DY);
}

// The tap is judged before the inherited release handling runs, so nothing that changes there can
// affect it. It counts only if the page was not scrolled and the finger lifts over the control it
// pressed; zoom_btn is left out of handleTap().
void GalleryInfo::mUp(platform::PointerEvent* event) {
    const std::shared_ptr<DisplayObject> pressed = selected_mc;
    const bool tapped =
        event && pressed && !wasScrolled && findButton() == pressed && pressed != zoom_btn;
    superMUp(event);
    if (tapped) handleTap(pressed);
    selected_mc = nullptr;
}

std::string GalleryInfo::dialLink(const std::string& phone) {
    std::string digits;
    for (const char c : phone) {
        // The cast is needed because isdigit() is undefined for negative char values, which
        // non-ASCII bytes can be. A "+" counts only ahead of the first digit: "(+1) 555-0100"
        // gives "tel:+15550100".
        if (std::isdigit(static_cast<unsigned char>(c))) {
            digits += c;
        } else if (c == '+' && digits.empty()) {
            digits.push_back(c);
        }
    }
    if (digits.empty() || digits == "+") return {};
    return "tel:" + digits;
}

bool GalleryInfo::isWebLink(const std::string& url) {
    const std::string scheme = platform::UrlOpener::schemeOf(url);
    return (scheme == "http" || scheme == "https") && url.find("://") == scheme.size();
}

void GalleryInfo::handleTap(const std::shared_ptr<DisplayObject>& control) {
    const JsonValue item = record();
    if (control == btn0) {
        if (item["address"].asString().empty()) return;
        BMParams params;
        params.set("address", item["address"]);
        report(params);
    } else if (control == btn1) {
        // rowData_ holds the whole text, whereas the label may show it cut to fit.
        const std::string link = dialLink(rowData_[1]);
        if (!link.empty()) platform::Services::urlOpener()->open(link);
    } else if (control == btn2) {
        composeEmail();
    } else if (control == btn3) {
        if (isWebLink(rowData_[3])) platform::Services::urlOpener()->open(rowData_[3]);
    } else if (control == btn4) {
        if (truthy(item["visited"])) return;
        BMParams params;
        params.set("likeGallery", JsonValue(true));
        params.set("data", item);
        report(params);
    } else if (control == btn5) {
        BMParams params;
        params.set("galleryID", item["id"]);
        params.set("data", item);
        report(params);
    }
}

void GalleryInfo::composeEmail() {
    if (!platform::EmailComposer::isAvailable()) return;
    const platform::XmlNode email = configuration().child("email");
    std::string message = email.childText("message");
    const std::string placeholder = "[gallery-info]";
    const auto at = message.find(placeholder);
    // Only the first placeholder is replaced, and a message without one is sent to the composer
    // unchanged.
    if (at != std::string::npos)
        message.replace(at, placeholder.size(), record()["description"].asString());
    platform::EmailComposer::compose(email.childText("subject"), message);
}
