#pragma once

#include <memory>
#include <string>

#include "main/lx/AvatarPlace.h"
#include "main/lx/CameraHandler.h"
#include "main/lx/intro/IntroPage.h"
#include "platform/data/XmlNode.h"
#include "platform/display/Shape.h"
#include "ui/TapHandler.h"

namespace intro {

// The avatar page: a tap on the avatar takes a photo that is uploaded and shown here and in the
// top bar; the next button ends the page, with or without a photo.
class Step4 : public IntroPage {
public:
    static constexpr double INFO_GAP = 40;

    Step4();
    ~Step4() override;
    void onDesignBuilt() override;
    void init(double width, double realHeight, double height, double scale) override;
    double showMe(double delay = 0) override;
    void reset();

    void setUploadPath(const std::string& path) { camera_->setUploadPath(path); }
    void setMessages(const platform::XmlNode& messages);

    CameraHandler& camera() { return *camera_; }
    const AvatarPlace& avatar() const { return avatar_; }
    const std::shared_ptr<platform::Shape>& blockLayer() const { return block_; }
    void closeProgressDialogs() { avatar_.closeProgressDialogs(); }

private:
    std::shared_ptr<platform::DisplayObject> title_mc, avatar_mc, info_mc, next_btn;
    std::shared_ptr<platform::Shape> block_;
    AvatarPlace avatar_;
    std::unique_ptr<CameraHandler> camera_;
    TapHandler avatarTap_;
    TapHandler nextTap_;
};

}  // namespace intro
