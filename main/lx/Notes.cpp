/*
 * Runs a page for writing a note: buildNotes fills it for one artwork, init lays it out, and the
 * message box does the sending. The box's three reports drive the rest: the start of a send raises
 * a blocking shape and a progress dialog, and either outcome takes both away and shows an alert.
 * Texts for the dialogs come from the section given to buildNotes, so that call has to precede a
 * send.
 */
#include "main/lx/Notes.h"

#include <cmath>

#include "main/BMEvent.h"
#include "platform/design/DesignChild.h"
#include "platform/device/DialogService.h"
#include "platform/device/Services.h"
#include "platform/text/TextCase.h"
#include "ui/BMUtils.h"

namespace {

std::string upper(const std::string& text) {
    return platform::text::TextCase::upper(text);
}

}  // namespace

Notes::Notes() {
    block_ = std::make_shared<platform::Shape>();
    block_->setVisible(false);
}

Notes::~Notes() {
    // The shape is a child of the page's parent, not of the page, so it would stay on display
    // there if it were not removed here.
    if (block_->parent()) block_->parent()->removeChild(*block_);
}

void Notes::onDesignBuilt() {
    Home::onDesignBuilt();
    wname_txt = platform::child<platform::TextField>(*this, "wname_txt");
    aname_txt = platform::child<platform::TextField>(*this, "aname_txt");
    notes_mc = platform::child<MultilineInput>(*this, "notes_mc");
    shadow_mc = platform::findChild(*this, "shadow_mc");
    if (panel_mc) panel_mc->setVisible(false);
    if (preloader_mc) preloader_mc->setVisible(false);
    if (notes_mc) {
        notes_mc->setMessageParamName(PARAM_NAME);
        notes_mc->addEventListener(BMEvent::SENDING_DATA, [this](platform::Event&) { sending(); });
        notes_mc->addEventListener(BMEvent::DATA_SENT, [this](platform::Event&) { ended("sent"); });
        notes_mc->addEventListener(BMEvent::SENDING_DATA_ERROR,
                                   [this](platform::Event&) { ended("sending-error"); });
    }
}

void Notes::buildNotes(const platform::JsonValue& source, const platform::XmlNode& section) {
    if (notes_mc) {
        // An aborted send reports nothing, so neither ended nor the box's own handlers clean up
        // after it. That is why the box is enabled again here and the progress dialog and block
        // are closed below.
        notes_mc->resetLoading();
        notes_mc->reset();
        notes_mc->enable();
    }
    if (wname_txt) wname_txt->setText("");
    if (aname_txt) aname_txt->setText("");
    closeProgressDialogs();
    source_ = source;
    section_ = section;
    conf = source;
    if (wname_txt)
        wname_txt->setText(
            BMUtils::cutSingleLine(*wname_txt, upper(source["work"]["title"].asString())));
    if (aname_txt) {
        aname_txt->setText(
            "BY " + BMUtils::cutSingleLine(*aname_txt, upper(source["artist"]["name"].asString())));
    }
    path_ = source["path"].asString();
    // The path may hold a "[token]" placeholder, which the box fills at each send. With an empty
    // path the box reports an error at once, which ends in the "sending-error" alert.
    if (notes_mc) notes_mc->setPath(path_);
}

std::string Notes::message(const char* key, const char* part) const {
    // For example, key "sent" and part "title" read messages, sent, title in the section.
    return section_.child("messages").child(key).childText(part);
}

void Notes::sending() {
    // Added to the parent at each send, which brings the shape to the top, over this page and its
    // siblings. The block works even where dialogs are not supported.
    if (auto holder = parent()) holder->addChild(block_);
    block_->setVisible(true);
    auto dialogs = platform::Services::dialogs();
    if (dialogs && dialogs->isSupported())
        dialogs->showProgress(NOTE_DIALOG, message("sending", "title"),
                              message("sending", "message"));
}

void Notes::ended(const char* key) {
    // Comes before the support check, so the page is freed even when no alert can be shown.
    closeProgressDialogs();
    auto dialogs = platform::Services::dialogs();
    if (!dialogs || !dialogs->isSupported()) return;
    platform::DialogService::Alert alert;
    alert.title = message(key, "title");
    alert.message = message(key, "message");
    alert.cancelLabel = "Close";
    alert.cancelStyle = platform::DialogService::ButtonStyle::Positive;
    dialogs->showAlert(std::move(alert));
}

void Notes::closeProgressDialogs() {
    block_->setVisible(false);
    auto dialogs = platform::Services::dialogs();
    if (!dialogs || !dialogs->isSupported()) return;
    dialogs->dismissProgress(OTHER_DIALOG);
    dialogs->dismissProgress(NOTE_DIALOG);
}

void Notes::init(double width, double height, double visibleHeight, double scale) {
    // Calls ScrollableMovie directly, so an init in Home is not run for this page.
    ScrollableMovie::init(width, height, visibleHeight, scale);
    // The page does not drag: only the message box takes taps.
    hit_mc->clear();
    hit_mc->setTouchable(false);
    if (backgroundShape()) paintRect(*backgroundShape(), PAGE_COLOR, 1, width, visibleHeight);
    paintRect(*block_, 0x000000, 0.5, width, height);
    if (notes_mc) {
        addChild(notes_mc);
        notes_mc->setX(notes_mc->x() * scale);
        notes_mc->setY(notes_mc->y() * scale);
        notes_mc->setScaleX(scale);
        notes_mc->setScaleY(scale);
        // The box's scaled x serves as its bottom margin too. With visibleHeight 1000, y 200, x 40
        // and scale 2 the box gets 760 / 2 = 380 of its own units. The order matters:
        // setInputHeight fills the field with numbered lines, build counts those that fit and puts
        // the placeholder back, and init places the native field from the position and scale set
        // above.
        notes_mc->setInputHeight(
            static_cast<int>((visibleHeight - notes_mc->y() - notes_mc->x()) / scale));
        notes_mc->build();
        notes_mc->init(scale);
    }
    for (const auto& line : {wname_txt, aname_txt}) {
        if (!line) continue;
        line->setScaleX(scale);
        line->setScaleY(scale);
        line->setX(line->x() * scale);
        line->setY(line->y() * scale);
        addChild(line);
    }
    if (auto icon = platform::findChild(*this, "icon_mc")) {
        icon->setScaleX(scale);
        icon->setScaleY(scale);
        icon->setX(icon->x() * scale);
        icon->setY(icon->y() * scale);
        addChild(icon);
    }
    if (shadow_mc) {
        shadow_mc->setX(shadow_mc->x() * scale);
        shadow_mc->setY(shadow_mc->y() * scale);
        shadow_mc->setScaleX(scale);
        shadow_mc->setScaleY(scale);
        // Added last, so the shadow lies over the box, the texts and the icon.
        addChild(shadow_mc);
    }
}
