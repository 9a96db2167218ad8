#pragma once

#include <memory>
#include <string>

#include "main/lx/ListPoint.h"
#include "platform/data/JsonValue.h"

// A row of the user's inquiries: the artwork's title and the state of the inquiry; opened, it
// also shows the message, the date and the view part that leads to the artwork. A missing text
// shows "-".
class InquiryListPoint : public ListPoint {
public:
    static constexpr const char* CONTACTED = "contacted";
    static constexpr const char* WAITING = "waiting";
    static constexpr const char* CLOSED_YES = "closed_yes";
    static constexpr const char* CLOSED_NO = "closed_no";
    static constexpr const char* NOT_CONTACTED = "not_contacted";
    // Space under the message of an open row.
    static constexpr double OPEN_GAP = 30;

    // The status box's state for a status value; 0 hides the box.
    static int stateFrame(const std::string& status);

    void onDesignBuilt() override;

    void setTitle(const platform::JsonValue& text);
    void setMessage(const platform::JsonValue& text);
    void setDate(const platform::JsonValue& text);
    void setState(const platform::JsonValue& state);

    bool opened() const;
    void setOpened(bool open);
    double rowHeight() const { return cardHeight(); }
    // Whether the point is on the view part (an open row's way to the artwork).
    bool hitTestPointView(double stageX, double stageY) const;

    std::shared_ptr<platform::DisplayObject> hline_mc;
    std::shared_ptr<platform::DisplayObject> box_mc;
    std::shared_ptr<platform::DisplayObject> arrow_mc;
    std::shared_ptr<platform::Container> message_mc;
    std::shared_ptr<platform::Container> date_mc;
    std::shared_ptr<platform::DisplayObject> view_mc;

private:
    void placeLine();

    double designHeight_ = 0;
    double messageDesignHeight_ = 0;
};
