#pragma once

#include <memory>
#include <string>
#include <vector>

#include "main/IHScrollPage.h"
#include "platform/data/JsonValue.h"
#include "platform/design/DesignBound.h"
#include "platform/display/Container.h"
#include "platform/display/Shape.h"
#include "platform/net/HttpLoader.h"
#include "ui/TapHandler.h"

// A pop-up listing up to four galleries near the user, numbered; a tapped gallery closes the
// window and is reported as "point-select" {gallery_id}. Registered and laid out with the
// pages, but shown above them as an overlay.
class GalleriesNearWin : public platform::Container,
                         public IHScrollPage,
                         public platform::DesignBound {
public:
    static constexpr std::size_t MAX_POINTS = 4;
    static constexpr double POINTS_START_X = 68;
    static constexpr double POINTS_START_Y = 580;

    GalleriesNearWin();
    ~GalleriesNearWin() override;
    void onDesignBuilt() override;

    platform::DisplayObject& pageView() override { return *this; }
    void init(double width, double height, double visibleHeight, double scale) override;
    // Takes no delay: the window shows at once and starts its entrance.
    double showMe(double delay = 0) override;
    double hideMe(double delay = 0) override;
    void build(const std::string& url);
    void setInfo(const std::string&) {}

    const std::string& url() const { return url_; }
    bool loading() const { return loader_ != nullptr; }
    const std::vector<std::shared_ptr<platform::Container>>& rows() const { return rows_; }
    int winStartY() const { return winStartY_; }
    const std::shared_ptr<platform::Container>& dimLayer() const { return bgHolder; }
    const std::shared_ptr<platform::Container>& windowLayer() const { return winHolder; }

    std::shared_ptr<platform::DisplayObject> info1_mc;
    std::shared_ptr<platform::DisplayObject> info2_mc;
    std::shared_ptr<platform::DisplayObject> preloader_mc;
    std::shared_ptr<platform::DisplayObject> empty_mc;
    std::shared_ptr<platform::DisplayObject> error_mc;
    std::shared_ptr<platform::DisplayObject> cross_btn;

private:
    void reset();
    void answer(int status, const std::string& body);
    void failed();
    void addRows(const std::vector<platform::JsonValue>& galleries);
    void rowTap(const platform::JsonValue& gallery);
    void dropLoader();

    std::shared_ptr<platform::Container> bgHolder;
    std::shared_ptr<platform::Container> winHolder;
    std::shared_ptr<platform::Shape> dim_;
    int winStartY_ = 0;
    std::string url_;
    std::shared_ptr<platform::HttpLoader> loader_;
    std::vector<std::shared_ptr<platform::Container>> rows_;
    std::vector<std::unique_ptr<TapHandler>> rowTaps_;
    TapHandler dimTap_;
    TapHandler crossTap_;
};
