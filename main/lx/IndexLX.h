#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/data/XmlDocument.h"
#include "platform/design/DesignBound.h"
#include "platform/display/Container.h"

class MainLX;

// The document object: the root of the app. It sets the feature switches, loads and prepares the
// configuration document once the runtime has put it on the stage, hands the document to the
// controller, lays the controller out for the screen and shows it. It also holds the process-wide
// login state and the version constants.
class IndexLX : public platform::Container, public platform::DesignBound {
public:
    // The login state of the process: a guest has an empty token.
    inline static std::string TOKEN;
    inline static std::string USER_NAME;
    inline static std::string USER_MAIL;
    // The top bar's avatar tile.
    inline static std::shared_ptr<platform::DisplayObject> USER_TINY_AVATAR;
    inline static bool BUYER_QUESTIONS_ANSWERED = false;

    static constexpr const char* CONFIG_PATH = "config/lx-config.xml";
    // The account screen's and the home screen's store; "[version]" is the installed version.
    static constexpr const char* SH_OBJECT_NAME = "Easelry-[version]";
    // The interface version the app speaks, and the older ones it still accepts.
    static constexpr const char* APP_VERSION = "1.0.9";
    inline static const std::vector<std::string> PREV_APP_VERSIONS{"1.0.7"};
    static constexpr const char* FLURRY_APP_VERSION = "1.0.17";
    // Deployment settings, empty until the settings file supplies them.
    inline static std::string FLURRY_IOS_KEY;
    inline static std::string FLURRY_ANDROID_KEY;
    // Copies both keys from the deployment settings; whoever starts the session calls it first.
    static void readAnalyticsKeys();
    static constexpr const char* DISTANCE_UNIT = "miles";
    inline static bool LOCAL_MODE = false;

    // Replaces the configuration's `server` when set (the --server option).
    inline static std::optional<std::string> SERVER_OVERRIDE;
    // The device screen in pixels; unless both are above 0 the stage's size is used.
    inline static double SCREEN_WIDTH = 0;
    inline static double SCREEN_HEIGHT = 0;

    // Whole-string match with APP_VERSION or one of PREV_APP_VERSIONS.
    static bool acceptsVersion(const std::string& version);
    // The login state and settings back to their start values (between tests).
    static void resetState();

    enum class Stage { Waiting, Started, ConfigurationFailed };

    IndexLX();
    ~IndexLX() override;
    void onDesignBuilt() override;

    const std::shared_ptr<MainLX>& controller() const { return main_mc; }
    const std::shared_ptr<platform::DisplayObject>& mask() const { return mask_mc; }
    Stage startStage() const { return stage_; }
    // Why the configuration could not be used, when it could not.
    const std::string& startError() const { return error_; }

private:
    // The runtime put the document on the stage: the configuration is requested next turn.
    void documentLoaded();
    void configurationLoaded(const std::string& text);

    std::shared_ptr<MainLX> main_mc;
    std::shared_ptr<platform::DisplayObject> mask_mc;
    std::optional<platform::XmlDocument> config_;
    Stage stage_ = Stage::Waiting;
    std::string error_;
    bool requested_ = false;
};
