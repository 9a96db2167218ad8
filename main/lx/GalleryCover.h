#pragma once

#include <map>
#include <memory>
#include <string>

#include "platform/design/DesignBound.h"
#include "platform/display/Bitmap.h"
#include "platform/display/Container.h"
#include "platform/display/TextField.h"
#include "platform/time/Timer.h"

// A gallery's logo cover, laid over the whole screen for a few seconds each time the gallery home
// shows a gallery with a logo: the gallery's name above and below the logo, which fades in once the
// picture cache has it. A tap or the end of its time closes it and reports "win-close" (with
// `delay` 0.1 for the timer's close, without params for a tap).
//
// The design gives bg_mc, info1 and info2 (each with gname_txt) and lbounds_mc (the logo's box,
// with spin_mc); every part is optional.
class GalleryCover : public platform::Container, public platform::DesignBound {
public:
    static constexpr double DISAPPEAR_DELAY = 4;
    static constexpr const char* LABEL1 = "[name]";

    GalleryCover();
    ~GalleryCover() override;
    void onDesignBuilt() override;

    // Prepares the cover for one gallery: a previous logo goes, the name fields are filled and
    // the logo is asked for. Answers true.
    virtual bool setData(int galleryId, const std::string& logoUrl, const std::string& name,
                         bool force);
    virtual void showMe(double delay = 0);
    virtual void hideMe();
    virtual void resizeMe(double width, double height, double scale = 1);

    int galleryId() const { return galleryId_; }
    const std::string& logoUrl() const { return logoUrl_; }
    const std::shared_ptr<platform::Bitmap>& logo() const { return logo_; }
    bool timerRunning() const { return timer_ && timer_->running(); }

    std::shared_ptr<platform::DisplayObject> bg_mc;
    std::shared_ptr<platform::Container> info1;
    std::shared_ptr<platform::Container> info2;
    std::shared_ptr<platform::Container> lbounds_mc;

private:
    void logoLoaded(const platform::Event& event);
    void stopListening();
    void dropLogo();
    void timerEnded();
    void tapped();
    static void setName(platform::Container* block, const std::string& text);

    int galleryId_ = -1;
    std::string logoUrl_;
    std::shared_ptr<platform::Bitmap> logo_;
    std::unique_ptr<platform::Timer> timer_;
    platform::ListenerId cacheListener_ = 0;
    platform::ListenerId tapListener_ = 0;
    // Each label block's and the logo box's design y.
    std::map<const platform::DisplayObject*, double> designY_;
};

// The cover of a gallery home whose design holds none: it does nothing.
class NoGalleryCover : public GalleryCover {
public:
    bool setData(int, const std::string&, const std::string&, bool) override { return true; }
    void showMe(double = 0) override {}
    void hideMe() override {}
    void resizeMe(double, double, double = 1) override {}
};
