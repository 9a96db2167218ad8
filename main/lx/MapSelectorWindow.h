#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/data/JsonValue.h"
#include "platform/design/DesignBound.h"
#include "platform/display/Container.h"
#include "platform/display/Geometry.h"
#include "platform/net/HttpLoader.h"
#include "platform/net/HttpRequest.h"
#include "ui/TapHandler.h"

// One window of the map editor, drawn in the design: it shows one of four panels (information,
// loading, error, empty), runs at most one JSON request of its own with a retry, fades in and
// out, and reports its buttons by name. It never reads the answers; its owner does.
class MapSelectorWindow : public platform::Container, public platform::DesignBound {
public:
    static constexpr double APPEAR_TIME = 0.03;
    static constexpr double DISAPPEAR_TIME = 0.02;
    static constexpr const char* BLANK_STATE = "blank-state";
    static constexpr const char* LOADING_STATE = "loading-state";
    static constexpr const char* LOAD_ERROR_STATE = "load-error-state";
    static constexpr const char* EMPTY_STATE = "empty-state";
    static constexpr const char* PASSIVE = "passive";
    static constexpr const char* INTERACTIVE = "interactive";
    static constexpr double DISABLED_ALPHA = 0.4;

    MapSelectorWindow();
    ~MapSelectorWindow() override;

    void onDesignBuilt() override;

    const std::string& getCode() const { return _code; }
    // The parsed answer of the last completed request; null before one.
    const platform::JsonValue& getLoadedData() const { return _dataLoaderData; }
    // All buttons off, hidden at once, tweens stopped, back at its place; full also drops the
    // request and shows the blank state.
    void reset(bool full);
    // Loading state, the running request dropped, this one remembered and sent.
    void load(const platform::HttpRequest& request);
    void resetLoading();
    virtual void setState(const std::string& state);
    const std::string& state() const { return state_; }
    void enableDisable(bool enable, bool all = true, const std::vector<std::string>& names = {});
    // The registered button of that name (the later one of two), or null.
    std::shared_ptr<platform::DisplayObject> getButton(const std::string& name) const;
    bool buttonEnabled(const std::string& name) const;
    virtual void init(const std::string& name, const std::vector<std::string>& buttonNames);
    double show(double delay = 0);
    double hide(double delay = 0);
    virtual void place(int x, int y);
    const platform::Point& position() const { return position_; }
    bool hasLastRequest() const { return _lastRequest.has_value(); }
    const std::optional<platform::HttpRequest>& lastRequest() const { return _lastRequest; }
    bool loading() const { return _dataLoader && _dataLoader->isLoading(); }
    // Called whenever the window goes out of sight (a reset, or the start of a fade-out).
    virtual void leaving() {}

    std::shared_ptr<platform::DisplayObject> bg_mc;
    std::shared_ptr<platform::DisplayObject> footer_mc;
    std::shared_ptr<platform::DisplayObject> header_mc;
    std::shared_ptr<platform::DisplayObject> preloader_mc;
    std::shared_ptr<platform::DisplayObject> error_mc;
    std::shared_ptr<platform::DisplayObject> empty_mc;
    std::shared_ptr<platform::DisplayObject> info_mc;
    std::shared_ptr<platform::DisplayObject> list_mc;

protected:
    struct RegisteredButton {
        std::string name;
        std::shared_ptr<platform::DisplayObject> button;
        std::unique_ptr<TapHandler> tap;
    };

    void dataStatusHandler(int status);
    void dataLoadError();
    void dataLoaded(const std::string& body);
    void appeared();
    virtual void buttonHandler(const std::string& name);
    static void enableButton(platform::DisplayObject& button, bool enable);
    // Looks the name up in the holder and registers the first button found; answers whether
    // one was.
    bool registerFrom(const std::shared_ptr<platform::DisplayObject>& holder,
                      const std::string& name);
    void registerButton(const std::string& name, std::shared_ptr<platform::DisplayObject> button);
    void report(const char* type, const std::string& buttonName = {});

    std::vector<RegisteredButton> buttons;

private:
    void loadFailed();

    std::string _code;
    std::string state_ = BLANK_STATE;
    std::optional<platform::HttpRequest> _lastRequest;
    std::shared_ptr<platform::HttpLoader> _dataLoader;
    std::string _dataLoaderStatus;
    platform::JsonValue _dataLoaderData;
    platform::Point position_;
};
