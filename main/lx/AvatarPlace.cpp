/*
 * Carries a photo from the first progress report to its place on the button. The handler's reports
 * drive it: a phase opens a progress dialog over the block layer, a finished upload hands its path
 * back to the handler for loading, and a loaded image or an error ends the wait. The loaded
 * picture then replaces the old one in the holder and goes to the top bar's tile. bind has to run
 * before a picture is shown, since it finds the holder, mask and label; parts it did not find are
 * skipped.
 */
#include "main/lx/AvatarPlace.h"

#include <cmath>

#include "main/BMEvent.h"
#include "main/lx/CameraHandler.h"
#include "main/lx/IndexLX.h"
#include "main/lx/TinyAvatar.h"
#include "platform/design/DesignChild.h"
#include "platform/device/DialogService.h"
#include "platform/device/Services.h"

AvatarPlace::Size AvatarPlace::fitted(double width, double height, double maskWidth,
                                      double maskHeight) {
    // Written as a negated test so that a NaN size is refused as well, before it is used as a
    // divisor.
    if (!(width > 0) || !(height > 0)) return {0, 0};
    Size size{COVER * maskWidth, height * COVER * maskWidth / width};
    // A 400x300 picture on a 100x100 mask first becomes 105x78.75, too low for the mask, so it is
    // sized by height instead: 140x105.
    if (size.height < maskHeight) size = {width * COVER * maskHeight / height, COVER * maskHeight};
    return size;
}

void AvatarPlace::bind(const std::shared_ptr<platform::DisplayObject>& button) {
    if (!button) return;
    holder_ = platform::child<platform::Container>(*button, "avatar_mc");
    mask_ = platform::findChild(*button, "mask_mc");
    label_ = platform::findChild(*button, "label_mc");
}

// The listeners capture this object and are not removed here, so it must stay alive as long as the
// handler can report.
void AvatarPlace::listen(CameraHandler& handler, std::shared_ptr<platform::Shape> block,
                         std::function<platform::Container*()> host) {
    block_ = std::move(block);
    host_ = std::move(host);
    handler.addEventListener(BMEvent::UPLOAD_PROGRESS, [this](platform::Event& event) {
        if (auto* report = dynamic_cast<BMEvent*>(&event))
            progress(report->params.string("phase").value_or(""));
    });
    handler.addEventListener(BMEvent::UPLOAD_ERROR, [this](platform::Event& event) {
        if (auto* report = dynamic_cast<BMEvent*>(&event))
            failed(report->params.string("title").value_or(""),
                   report->params.string("message").value_or(""));
    });
    // The dialog and block layer stay up here, because the picture still has to load; IMAGE_LOADED
    // or UPLOAD_ERROR takes them down.
    handler.addEventListener(BMEvent::UPLOAD_COMPLETED, [&handler](platform::Event& event) {
        if (auto* report = dynamic_cast<BMEvent*>(&event))
            handler.loadAvatar(report->params.string("path").value_or(""));
    });
    handler.addEventListener(BMEvent::IMAGE_LOADED, [this](platform::Event& event) {
        auto* report = dynamic_cast<BMEvent*>(&event);
        if (!report) return;
        closeProgressDialogs();
        if (const auto* picture = report->params.get<std::shared_ptr<platform::Bitmap>>("image"))
            show(*picture);
    });
}

void AvatarPlace::progress(const std::string& phase) {
    // This also hides the block layer, so it has to come before the layer is shown again below.
    closeProgressDialogs();
    if (block_) {
        // Taking the layer out and adding it again puts it above children the host has gained
        // since the last report.
        if (auto* parent = block_->parent()) parent->removeChild(*block_);
        if (platform::Container* host = host_ ? host_() : nullptr) host->addChild(block_);
        block_->setVisible(true);
    }
    auto dialogs = platform::Services::dialogs();
    if (!dialogs || !dialogs->isSupported()) return;
    const platform::XmlNode texts = messages_.child(phase);
    dialogs->showProgress(PROGRESS_DIALOG, texts.childText("title"), texts.childText("message"));
}

void AvatarPlace::failed(const std::string& title, const std::string& message) {
    closeProgressDialogs();
    auto dialogs = platform::Services::dialogs();
    if (!dialogs || !dialogs->isSupported()) return;
    platform::DialogService::Alert alert;
    alert.id = ERROR_ALERT;
    alert.title = title;
    alert.message = message;
    alert.cancelLabel = "Close";
    dialogs->showAlert(alert);
}

void AvatarPlace::closeProgressDialogs() {
    // Hidden before the dialog service is tested, so the page is freed even where dialogs are not
    // supported.
    if (block_) block_->setVisible(false);
    auto dialogs = platform::Services::dialogs();
    if (!dialogs || !dialogs->isSupported()) return;
    for (int id : {OTHER_PROGRESS_DIALOG, PROGRESS_DIALOG, SPARE_PROGRESS_DIALOG})
        dialogs->dismissProgress(id);
}

void AvatarPlace::clear() {
    if (picture_ && holder_) holder_->removeChild(*picture_);
    picture_.reset();
    setLabelVisible(true);
}

void AvatarPlace::setLabelVisible(bool visible) {
    if (label_) label_->setVisible(visible);
}

// A null picture leaves the current one in place. Without a mask the picture is measured against
// itself and grows by 5 %.
void AvatarPlace::show(const std::shared_ptr<platform::Bitmap>& picture) {
    if (!picture) return;
    if (picture_ && holder_) holder_->removeChild(*picture_);
    picture_ = picture;
    const double maskWidth = mask_ ? mask_->width() : picture->width();
    const double maskHeight = mask_ ? mask_->height() : picture->height();
    const Size size = fitted(picture->width(), picture->height(), maskWidth, maskHeight);
    picture->setSmoothing(platform::Smoothing::On);
    picture->setWidth(size.width);
    picture->setHeight(size.height);
    // Centres the picture on the holder's origin in whole units: a width of 105 gives -52, not
    // -52.5.
    picture->setX(std::trunc(-size.width / 2));
    picture->setY(std::trunc(-size.height / 2));
    if (holder_) holder_->addChild(picture);
    setLabelVisible(false);
    if (auto tile = std::dynamic_pointer_cast<TinyAvatar>(IndexLX::USER_TINY_AVATAR))
        tile->addExistingBitmap(*picture, Image::Sizing::Cover);
}
