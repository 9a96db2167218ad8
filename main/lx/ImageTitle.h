#pragma once

#include <memory>
#include <string>

#include "main/lx/Image.h"
#include "platform/display/TextField.h"

// A picture tile with a title line over a title background, and a no-image mark. Only the tour
// pair of the older home layout uses it.
class ImageTitle : public Image {
public:
    ImageTitle() = default;
    void onDesignBuilt() override;

    // The mark follows the flag; the spinner and the highlight take the opposite.
    void setNoImage(bool noImage);
    void setTitle(const std::string& text);

    std::shared_ptr<platform::TextField> title_txt;
    std::shared_ptr<platform::DisplayObject> noImage_mc;
    std::shared_ptr<platform::DisplayObject> tbg_mc;

protected:
    void imgLoaded(const platform::Event* event,
                   std::shared_ptr<platform::Bitmap> given = nullptr) override;

private:
    double titleDesignY_ = 0;
    double titleDesignHeight_ = 0;
};
