#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "main/lx/AvatarPlace.h"
#include "main/lx/CameraHandler.h"
#include "main/lx/ObjectsList.h"
#include "main/lx/PremiumInfo.h"
#include "platform/data/XmlNode.h"
#include "platform/display/Shape.h"
#include "ui/TapHandler.h"

// Page 16, the signed-in user's profile: the avatar (a tap takes a new photo), the buttons to
// the user's notes and inquiries, the buyer-questions button while they are unanswered, and a
// bottom bar to the user's artworks, exhibits, galleries and tour. Buttons report
// "point-select" {type, listType | path} to the controller.
class Profile : public ObjectsList, public FinalExecutionTarget {
public:
    static constexpr const char* NOTES_TYPE = "notes-type";
    static constexpr const char* REQUIRES_TYPE = "requires-type";

    Profile();
    ~Profile() override;
    void onDesignBuilt() override;

    void build(const platform::XmlNode& section, const std::string& type,
               const std::string& align = TOP_ALIGN) override;
    void reset() override;
    double showMe(double delay = 0) override;
    void init(double width, double height, double visibleHeight, double scale) override;

    void completePurchases();
    void closeProgressDialogs();
    void callByName(const std::string& method, const std::any* arg) override;
    // A tap on a named button (the eight of the page).
    void btnClick(const std::string& name);

    const std::shared_ptr<platform::DisplayObject>& panel() const { return panel_mc; }
    const std::shared_ptr<platform::DisplayObject>& bottomBar() const { return bottom_mc; }
    std::shared_ptr<platform::DisplayObject> button(const std::string& name) const;
    const AvatarPlace& avatar() const { return avatar_; }
    CameraHandler& camera() { return *camera_; }
    const std::shared_ptr<platform::Shape>& blockLayer() const { return block_; }

protected:
    std::optional<bool> listLoaded(const platform::HttpCompleteEvent* event,
                                   std::optional<platform::JsonValue> page = std::nullopt) override;

private:
    void report(BMParams params);
    void raiseParts();

    std::shared_ptr<platform::DisplayObject> panel_mc;
    std::shared_ptr<platform::DisplayObject> bottom_mc;
    std::shared_ptr<platform::DisplayObject> avatar_mc;
    std::shared_ptr<platform::DisplayObject> add_mc;
    std::vector<std::pair<std::string, std::shared_ptr<platform::DisplayObject>>> buttons_;
    std::vector<std::unique_ptr<TapHandler>> taps_;
    std::shared_ptr<platform::Shape> block_;
    AvatarPlace avatar_;
    std::unique_ptr<CameraHandler> camera_;
    platform::XmlNode section_;
    double panelDesignY_ = 0;
};
