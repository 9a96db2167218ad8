#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/data/XmlNode.h"
#include "platform/display/Bitmap.h"
#include "platform/display/Container.h"
#include "platform/display/Shape.h"

class CameraHandler;

// The avatar button of the profile and of the introduction flow's avatar page (an inner holder
// "avatar_mc" for the picture, a mask "mask_mc", an initials label "label_mc"), and what both
// owners do with their photo handler's reports: a progress dialog 202 over a block layer while
// the photo is encoded and sent, an alert on a failure, the new picture in the holder and in the
// top bar's avatar tile.
class AvatarPlace {
public:
    static constexpr int PROGRESS_DIALOG = 202;
    static constexpr int OTHER_PROGRESS_DIALOG = 201;
    static constexpr int SPARE_PROGRESS_DIALOG = 401;
    static constexpr int ERROR_ALERT = 230;
    static constexpr double COVER = 1.05;

    struct Size {
        double width = 0;
        double height = 0;
    };
    // The picture's size that covers the mask with 5 % to spare, proportions kept.
    static Size fitted(double width, double height, double maskWidth, double maskHeight);

    void bind(const std::shared_ptr<platform::DisplayObject>& button);
    // The block layer is put on top of what `host` answers whenever it shows.
    void listen(CameraHandler& handler, std::shared_ptr<platform::Shape> block,
                std::function<platform::Container*()> host);
    // The page's messages node, with encoding and uploading (title and message each).
    void setMessages(platform::XmlNode messages) { messages_ = std::move(messages); }

    void clear();
    void show(const std::shared_ptr<platform::Bitmap>& picture);
    void setLabelVisible(bool visible);
    // Dialogs 201, 202 and 401 closed, the block layer hidden.
    void closeProgressDialogs();

    const std::shared_ptr<platform::Bitmap>& picture() const { return picture_; }
    const std::shared_ptr<platform::DisplayObject>& label() const { return label_; }
    const std::shared_ptr<platform::Container>& holder() const { return holder_; }

private:
    void progress(const std::string& phase);
    void failed(const std::string& title, const std::string& message);

    std::shared_ptr<platform::Container> holder_;
    std::shared_ptr<platform::DisplayObject> mask_;
    std::shared_ptr<platform::DisplayObject> label_;
    std::shared_ptr<platform::Bitmap> picture_;
    std::shared_ptr<platform::Shape> block_;
    std::function<platform::Container*()> host_;
    platform::XmlNode messages_;
};
