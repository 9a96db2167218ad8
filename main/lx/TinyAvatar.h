#pragma once

#include <memory>
#include <string>

#include "main/lx/Image.h"

// The user's small avatar in the top bar: a picture tile with three fixed places, a placeholder
// label shown while no picture of the user is, and a way to show a bitmap the app already holds
// (a new avatar photo). Its host makes it tappable.
class TinyAvatar : public Image {
public:
    static constexpr const char* LEFT = "left";
    static constexpr const char* RIGHT = "right";
    static constexpr const char* CENTER = "center";

    TinyAvatar() = default;
    void onDesignBuilt() override;

    // Any other name gives the left place.
    void setPosition(const std::string& position = LEFT);
    // Shows a copy of the bitmap as displayed, in place of the picture shown before.
    void addExistingBitmap(const platform::Bitmap& bitmap, Sizing sizing = Sizing::OwnSize,
                           const std::string& valign = MIDDLE);
    void clear() override;

    std::shared_ptr<platform::DisplayObject> label_mc;

protected:
    void imgLoaded(const platform::Event* event,
                   std::shared_ptr<platform::Bitmap> given = nullptr) override;
};
