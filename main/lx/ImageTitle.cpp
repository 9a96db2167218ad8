/*
 * Adds a title line and a no-image mark to the picture tile. The title is hidden at first and
 * appears when imgLoaded leaves a picture in the window, while setTitle shows its background at
 * once.
 */
#include "main/lx/ImageTitle.h"

#include "platform/design/DesignChild.h"
#include "ui/BMUtils.h"

void ImageTitle::onDesignBuilt() {
    Image::onDesignBuilt();
    title_txt = platform::child<platform::TextField>(*this, "title_txt");
    noImage_mc = platform::findChild(*this, "noImage_mc");
    tbg_mc = platform::findChild(*this, "tbg_mc");
    if (noImage_mc) noImage_mc->setVisible(false);
    if (tbg_mc) tbg_mc->setVisible(false);
    if (title_txt) {
        titleDesignY_ = title_txt->y();
        titleDesignHeight_ = title_txt->height();
        title_txt->setVisible(false);
    }
}

void ImageTitle::setNoImage(bool noImage) {
    if (!noImage_mc) return;
    noImage_mc->setVisible(noImage);
    showSpinner(!noImage);
    if (over_mc) over_mc->setVisible(!noImage);
}

void ImageTitle::imgLoaded(const platform::Event* event, std::shared_ptr<platform::Bitmap> given) {
    Image::imgLoaded(event, std::move(given));
    // The base may ignore the announcement, so the title waits for an actual bitmap.
    if (title_txt && imageBitmap()) title_txt->setVisible(true);
}

void ImageTitle::setTitle(const std::string& text) {
    if (!title_txt) return;
    if (title_txt->multiline()) {
        title_txt->setText(text);
        title_txt->setAutoSize(platform::AutoSize::Center);
        // Growth is split evenly around the design position: a text growing from 20 to 40 moves up
        // by 10. The design values are used, so repeated calls do not drift.
        if (title_txt->numLines() > 1)
            title_txt->setY(titleDesignY_ - (title_txt->height() - titleDesignHeight_) / 2);
        else
            title_txt->setY(titleDesignY_);
    } else {
        title_txt->setText(BMUtils::cutSingleLine(*title_txt, text));
    }
    if (noImage_mc) noImage_mc->setVisible(false);
    if (tbg_mc) tbg_mc->setVisible(true);
}
