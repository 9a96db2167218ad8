/*
 * Starts the app in steps. Once the design is built, the controller is bound or created and the
 * switches are set; being put on the stage then schedules the reading of the configuration, and
 * its text is parsed, handed to the controller, and followed by sizing and showing. If reading or
 * parsing fails, the start ends there with the reason in error_, and the controller is not shown.
 * The static settings are read on the way: LOCAL_MODE must be set before the design is built,
 * SERVER_OVERRIDE and the screen size before the configuration arrives.
 */
#include "main/lx/IndexLX.h"

#include "main/ConfigDocument.h"
#include "main/DeploymentSettings.h"
#include "main/Index.h"
#include "main/lx/MainLX.h"
#include "platform/data/AppPackage.h"
#include "platform/design/DesignChild.h"
#include "platform/display/Stage.h"
#include "platform/time/FrameLoop.h"

// Versions are compared as text, not by order: "1.0.8" is refused although it lies between two
// accepted ones.
bool IndexLX::acceptsVersion(const std::string& version) {
    if (version == APP_VERSION) return true;
    for (const std::string& older : PREV_APP_VERSIONS) {
        if (version == older) return true;
    }
    return false;
}

// The switches copied into Index keep their values; only this class's own statics are reset.
void IndexLX::resetState() {
    TOKEN.clear();
    USER_NAME.clear();
    USER_MAIL.clear();
    USER_TINY_AVATAR.reset();
    BUYER_QUESTIONS_ANSWERED = false;
    FLURRY_IOS_KEY.clear();
    FLURRY_ANDROID_KEY.clear();
    LOCAL_MODE = false;
    SERVER_OVERRIDE.reset();
    SCREEN_WIDTH = 0;
    SCREEN_HEIGHT = 0;
}

void IndexLX::readAnalyticsKeys() {
    FLURRY_IOS_KEY = DeploymentSettings::current().analyticsIosKey;
    FLURRY_ANDROID_KEY = DeploymentSettings::current().analyticsAndroidKey;
}

IndexLX::IndexLX() = default;

IndexLX::~IndexLX() = default;

void IndexLX::onDesignBuilt() {
    // The controller was built with the design, before this body runs: what it set for itself
    // (swipe on) is overwritten here.
    main_mc = platform::child<MainLX>(*this, "main_mc");
    mask_mc = platform::findChild(*this, "mask_mc");
    if (!main_mc) {
        // A controller created here was not bound by the design, so its onDesignBuilt is called by
        // hand.
        main_mc = std::make_shared<MainLX>();
        main_mc->setName("main_mc");
        main_mc->onDesignBuilt();
        addChild(main_mc);
    }
    Index::USE_CAMFIND = false;
    Index::USE_CAMFIND_FIRST = false;
    Index::USE_CATCHOOM = true;
    Index::IOS_VERSION = false;
    Main::IMAGE_DIMENSION = Index::IOS_VERSION ? 390 : 250;
    Index::LOCAL_MODE = LOCAL_MODE;
    Index::USE_GEO = false;
    Index::HORIZONTAL_SCROLL = false;
    Index::LOAD_EXTERNAL_MONU_DATA = false;
    readAnalyticsKeys();
    if (mask_mc) {
        mask_mc->setTouchable(false);
        mask_mc->setChildrenTouchable(false);
    }
    main_mc->setMask(mask_mc);
    addEventListener(ADDED_TO_STAGE, [this](platform::Event&) { documentLoaded(); });
}

void IndexLX::documentLoaded() {
    // Being added to the stage again must not load the configuration twice.
    if (requested_) return;
    requested_ = true;
    // The task runs later, when this object may be gone; the weak pointer lets it notice and stop.
    std::weak_ptr<EventDispatcher> alive = weak_from_this();
    platform::FrameLoop& loop = platform::FrameLoop::instance();
    loop.schedule(loop.nowMs(), [this, alive] {
        if (alive.expired()) return;
        std::string error;
        std::optional<std::string> text =
            platform::AppPackage::instance().readText(CONFIG_PATH, &error);
        if (!text) {
            stage_ = Stage::ConfigurationFailed;
            error_ = error.empty() ? std::string("the configuration cannot be read") : error;
            return;
        }
        configurationLoaded(*text);
    });
}

void IndexLX::configurationLoaded(const std::string& text) {
    std::string error;
    config_ = ConfigDocument::prepare(text, SERVER_OVERRIDE, &error);
    if (!config_) {
        stage_ = Stage::ConfigurationFailed;
        error_ = "the configuration is not well-formed: " + error;
        return;
    }
    main_mc->initConfig(config_->root());

    double width = SCREEN_WIDTH;
    double height = SCREEN_HEIGHT;
    // Both sizes must be above 0, so 1080 x 0 falls back to the stage as well. Local mode then
    // overrides either source.
    if (!(width > 0 && height > 0) && stage()) {
        width = stage()->stageWidth();
        height = stage()->stageHeight();
    }
    if (Index::LOCAL_MODE) {
        width = 480;
        height = 800;
    }
    // The controller gets its size before showMe, so it is first shown at the final measure.
    main_mc->resizeMe(width, height);
    if (mask_mc) {
        mask_mc->setWidth(width);
        mask_mc->setHeight(height);
    }
    stage_ = Stage::Started;
    main_mc->showMe();
}
