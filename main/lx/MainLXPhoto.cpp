#include "main/FlurryAnalytics.h"
#include "main/PhotoSearchAnswer.h"
#include "main/lx/FlurryCodes.h"
#include "main/lx/MainLX.h"
#include "platform/device/DialogService.h"
#include "platform/device/Services.h"
#include "platform/net/Url.h"
#include "platform/pixels/JpegEncoder.h"
#include "platform/time/FrameLoop.h"

// The art app's part of the photo road: a progress dialog goes up before the encoding, which
// starts half a second later (so the dialog is drawn first), and the match opens the artwork.

using platform::JsonValue;

bool MainLX::checkDialog(std::shared_ptr<platform::PixelData> photo) {
    if (!platform::Services::dialogs()->isSupported()) return false;
    const platform::XmlNode texts = section("scanning").child("messages").child("encoding-image");
    showDialog(texts.childText("title"), texts.childText("message"));
    platform::DelayedCall::killOf(&encodeStartKey_);
    platform::DelayedCall::call(&encodeStartKey_, ENCODING_DELAY * 1000,
                                [this, photo] { startEncoding(photo); });
    return true;
}

void MainLX::startEncoding(std::shared_ptr<platform::PixelData> photo) {
    // At once: the photo is small by now, and the dialog has been drawn.
    const std::vector<std::uint8_t> jpeg = platform::JpegEncoder::encode(*photo, ENCODING_QUALITY);
    photo.reset();
    const platform::XmlNode texts =
        section("scanning").child("messages").child("uploading-starting");
    showDialog(texts.childText("title"), texts.childText("message"));
    sendToSearch(jpeg);
}

void MainLX::showDialog(const std::string& title, const std::string& message) {
    auto dialogs = platform::Services::dialogs();
    if (!dialogs->isSupported()) return;
    closeProgressDialogs();
    dialogs->showProgress(PROGRESS_DIALOG, title, message);
}

void MainLX::showAlert(const std::string& title, const std::string& message) {
    auto dialogs = platform::Services::dialogs();
    if (!dialogs->isSupported()) return;
    closeProgressDialogs();
    platform::DialogService::Alert alert;
    alert.id = ALERT_ID;
    alert.title = title;
    alert.message = message;
    alert.cancelLabel = "Close";
    alert.cancelStyle = platform::DialogService::ButtonStyle::Positive;
    dialogs->showAlert(std::move(alert));
}

void MainLX::closeProgressDialogs() {
    auto dialogs = platform::Services::dialogs();
    if (!dialogs->isSupported()) return;
    dialogs->dismissProgress(PROGRESS_DIALOG);
    dialogs->dismissProgress(SECOND_PROGRESS_DIALOG);
}

JsonValue MainLX::searchMonuByID(const std::string& id) {
    JsonValue match = JsonValue::object();
    match.set("id", id);
    keepLastMatch(match);
    return {};
}

void MainLX::addGalleryPoint(const DecodeJob& job) {
    JsonValue match = JsonValue::object();
    match.set("id", job.id);
    keepLastMatch(match);
}

void MainLX::bubbleClose() {
    if (welcomeLX_->state() != Welcome::FOUND) return;
    if (lastAddedImageObj().isNull()) return;
    const std::string id = lastAddedImageObj()["id"].asString();
    keepLastMatch(JsonValue());
    // Checked when the answer came; checked again since the id goes into a URL.
    if (!PhotoSearchAnswer::acceptId(id)) return;
    JsonValue record = workRecord(
        platform::Url::fill(key("works-list", "recognition-point-src"), "[id]", id), JsonValue(id));
    // The artwork page takes the artwork's and the artist's ids from the record it loads.
    record.set("uuidUsed", true);
    if (hscroll_ == PageId::WORK_INFO) {
        workInfo_mc->build(record);
    } else {
        goWorkInfo(record, Direction::Forward, WorkOrigin::Recognition);
    }
}

std::string MainLX::serviceHost(const std::string& name) const {
    return key("settings", name.c_str());
}

void MainLX::fileSelected() {
    // Only the local test mode's file browser counts as a launched recognition, once per file.
    FlurryAnalytics::getInstance().logEvent(FlurryCodes::RECOGNITION_LAUNCHED);
}
