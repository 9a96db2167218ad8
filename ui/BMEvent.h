#pragma once

#include <memory>
#include <string>

#include "platform/core/Event.h"
#include "ui/BMParams.h"

// The one report by which every screen, list, bar, tile and pop-up tells its owner what happened:
// a type from the list below and a free map of parameters. It never bubbles: only listeners on
// the dispatching instance hear it, so a container that wants its child's report passed on
// dispatches clone() on itself.
class BMEvent : public platform::Event {
public:
    static constexpr const char* APPEARED = "appeared";
    static constexpr const char* DISAPPEARED = "disappeared";
    static constexpr const char* LOAD_SCREEN_COMPLETE = "load-screen-complete";
    // These three say "point", not "points".
    static constexpr const char* POINTS_SELECT = "point-select";
    static constexpr const char* POINTS_UPDATE = "point-update";
    static constexpr const char* SORT_SELECT = "sort-select";
    static constexpr const char* SLIDER_SELECT = "slider-select";
    static constexpr const char* POINTS_SELECTED = "point-selected";
    static constexpr const char* BUBBLE_CLOSE = "bubble-close";
    static constexpr const char* WIN_CLOSE = "win-close";
    static constexpr const char* PIN_SELECT = "pin-select";
    static constexpr const char* MAP_LOADED = "map-loaded";
    static constexpr const char* INFO_LOADED = "info-loaded";
    // A load that failed or brought nothing usable, where the owner must go on without it.
    static constexpr const char* INFO_FAILED = "info-failed";
    static constexpr const char* INFO_CHANGED = "info-changed";
    static constexpr const char* CANCEL_LOADING = "cancel-loading";
    static constexpr const char* SEARCH_DATA = "search-data";
    static constexpr const char* SENDING_DATA = "sending-data";
    static constexpr const char* SENDING_DATA_ERROR = "sending-data-error";
    static constexpr const char* DATA_SENT = "data-sent";
    static constexpr const char* STEP_CHANGED = "step-changed";
    static constexpr const char* STEP_COMPLETED = "step-completed";
    static constexpr const char* STEPS_COMPLETED = "steps-completed";
    static constexpr const char* FINISHED = "finished";
    static constexpr const char* UPLOAD_PROGRESS = "upload-progress";
    static constexpr const char* UPLOAD_COMPLETED = "upload-completed";
    static constexpr const char* UPLOAD_ERROR = "upload-error";
    static constexpr const char* SELF_OPEN = "self-open";
    static constexpr const char* SIGN_IN = "sign-in";
    static constexpr const char* PAYMENT_COMPLETE = "payment-complete";
    static constexpr const char* JOB_ADDED = "job-added";
    static constexpr const char* JOB_APPLIED = "job-applied";
    static constexpr const char* SHARE_CONTENT = "share-content";
    static constexpr const char* RATE_APP = "rate-app";
    static constexpr const char* RATE_REQUEST = "rate-request";
    static constexpr const char* ADD_EVENT = "add-event";
    static constexpr const char* CALENDAR_PERMISSIONS_EVENT = "calendar-permissions-event";
    // These two are spelt with a doubled o, as the senders and listeners use them.
    static constexpr const char* SHOW_POPUP = "show-poopup";
    static constexpr const char* CLOSE_POPUP = "close-poopup";
    static constexpr const char* OPEN_MENU = "open-menu";
    static constexpr const char* CLOSE_MENU = "close-menu";
    static constexpr const char* START_MOVE_MENU = "start-move-menu";
    static constexpr const char* MOVE_MENU = "move-menu";
    static constexpr const char* TAB_SELECTED = "tab-selected";
    static constexpr const char* OPEN_DETAILS = "open-details";
    static constexpr const char* DRAG_STARTED = "drag-started";
    static constexpr const char* BUTTON_CLICKED = "button-clicked";
    static constexpr const char* ROLL_SELECT = "roll-select";
    static constexpr const char* CAM_SELECT = "cam-select";
    static constexpr const char* MISC = "misc";
    static constexpr const char* NEED_TO_LOGIN = "need-to-login";
    static constexpr const char* IMAGE_LOADING = "image-loading";
    static constexpr const char* IMAGE_LOADED = "image-loaded";
    static constexpr const char* DB_CONNECTED = "db-connected";
    static constexpr const char* DB_UPDATE_COMPLETED = "db-update-completed";
    static constexpr const char* VERSION_CONTROL = "version-control";
    static constexpr const char* VERSION_ERROR = "version-error";

    // Every sender passes a map, at least an empty one.
    BMEvent(std::string type, BMParams params);

    BMParams params;

    bool cancelable() const { return false; }

    // The same type and the very same map, for passing a report on.
    std::unique_ptr<BMEvent> clone() const;
    // One line for developer traces.
    std::string toString() const;
};
