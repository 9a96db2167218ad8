#pragma once

#include <any>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "main/BMParams.h"
#include "main/ScrollableMovie.h"
#include "platform/data/JsonValue.h"
#include "platform/display/Bitmap.h"
#include "platform/display/Clip.h"
#include "platform/display/Container.h"
#include "platform/net/HttpLoader.h"
#include "platform/net/HttpRequest.h"
#include "platform/net/UrlVariables.h"
#include "ui/ImagesLoaderEvent.h"

class HomePopup;
class ImageTitleMulti;

// The base of the single-item pages: loads one JSON record with the login token (a failed
// transfer is sent again at once, up to LOAD_MAX_ATTEMPTS times), keeps the parsed answer for
// the subclass, shows the record's picture at the top of the page with the button panel right
// under it, and turns a press and release on one control, without a drag, into a "point-select"
// report. The page never opens another page.
//
// The design gives panel_mc (buttons btn0 to btn5 and btn12) and preloader_mc (frame 1 loading,
// frame 2 failure); back_mc, zoom_btn and view_mc are made empty when it lacks them; slider_mc
// (an ImageTitleMulti) and popup_mc are optional.
class Home : public ScrollableMovie {
public:
    static constexpr unsigned LOAD_MAX_ATTEMPTS = 10;
    static constexpr std::uint32_t PAGE_COLOR = 0xFFFFFF;

    // The layout: page width and visible height in pixels, scale, page height in pixels.
    struct ResizeInfo {
        double W = 0;
        double H = 0;
        double S = 1;
        double realH = 0;
    };

    Home();
    ~Home() override;
    void onDesignBuilt() override;

    void setHasGPS(bool gps);
    double showMe(double delay = 0) override;
    double hideMe(double delay = 0) override;
    void init(double width, double height, double visibleHeight, double scale) override;

    // Ends the record request in flight; keep is for subclasses that leave a label up.
    virtual void removeLoader(bool keep = false);
    virtual void resetContent();
    // A new load: scroll to the top, content reset, preloader on its loading look.
    void loadList(const std::string& path, const platform::UrlVariables& variables = {});
    // The same request again, leaving the page as it is.
    void reloadList(const std::string& path, const platform::UrlVariables& variables = {},
                    bool keep = false);

    // The city of the welcome card, from a geocoding answer: the first "locality" component
    // walking the results in order. Only a page that holds the card asks.
    void detectCity(const std::string& url);
    // The long_name of that component, or nothing.
    static std::optional<std::string> cityOf(const std::string& answer);

    bool built() const { return _built; }
    // The last completed answer, parsed; an empty object for a body that is not JSON.
    const platform::JsonValue& data() const { return _data; }
    const std::string& selection() const { return _selection; }
    const std::string& listPath() const { return _listPath; }
    bool loading() const { return _listLoader != nullptr; }
    // Whether the last load stands: its answer was a success, or it is still on its way. An
    // answer that is no success, transfers that failed past their repeats and a load ended
    // before its answer do not stand, so opening the same record again loads it again.
    bool loadStands() const {
        return loadOutcome_ == LoadOutcome::Succeeded ||
               (loadOutcome_ == LoadOutcome::Pending && _listLoader);
    }
    const ResizeInfo& layout() const { return resizeInfo; }
    const std::shared_ptr<platform::Bitmap>& picture() const { return mainImage; }
    // True when the answer counts as a success: `code` 200 (number or text) or HTTP status 200.
    static bool answerSucceeded(const platform::JsonValue& answer, int httpStatus);
    // A request by the token rule: the first "[token]" takes the login token (percent-encoded),
    // else the variable `token` is sent, empty for a guest.
    static platform::HttpRequest tokenRequest(const std::string& url, platform::HttpMethod method,
                                              const platform::UrlVariables& variables = {});

    std::shared_ptr<platform::Container> panel_mc;
    std::shared_ptr<platform::Clip> preloader_mc;
    std::shared_ptr<platform::Container> back_mc;
    std::shared_ptr<platform::DisplayObject> zoom_btn;
    std::shared_ptr<platform::DisplayObject> view_mc;
    std::shared_ptr<ImageTitleMulti> slider_mc;
    std::shared_ptr<HomePopup> popup_mc;

protected:
    // The answer handling of the base: parse, picture or slider, panel shown.
    virtual void listLoaded(const std::string& body);
    void listStatusHandler(int status);
    virtual void listLoadError();
    virtual void mainImageLoaded(const platform::Event& event);
    // A detail page neither refreshes past its top nor pages past its bottom.
    void topReached() override {}
    void bottomReached() override {}

    void mDown(platform::PointerEvent& event) override;
    void mUp(platform::PointerEvent* event) override;
    // The pressed control's look restored and the page base's release, without a report.
    void superMUp(platform::PointerEvent* event);
    // The control under the pointer: the first visible entry of buttons whose shape is under
    // it, then a slider side zone.
    virtual std::shared_ptr<platform::DisplayObject> findButton();
    // The pointer's stage position at the last press, move or release the page saw.
    platform::Point pointerOnStage() const;
    void report(BMParams params);
    static bool isTextField(const platform::DisplayObject* object);
    // Frame 1 (normal) or 2 (pressed) on a control that has frames.
    static void showFrame(platform::DisplayObject* object, int frame);
    // The URL of the current record's picture: image.src, a text image, or data[0].image.
    std::string pictureUrl() const;
    void stopListeningToPictures();
    // The older home's welcome card, for the designs that hold one: moved over the page once
    // the page has a parent, laid out last, filled from a successful answer.
    void hostPopup();
    void fillPopup(const platform::JsonValue& record);

    // Built from the design's parts at construction, and the default list of buttons.
    std::vector<std::shared_ptr<platform::DisplayObject>> defaultButtons() const;
    static void quietChildren(platform::DisplayObject& object);

    // What the page was built with: a URL text, a configuration section or a record.
    std::any conf;
    // conf as a URL text; null when it holds anything else or nothing.
    const std::string* confText() const { return std::any_cast<std::string>(&conf); }
    platform::JsonValue _data;
    std::shared_ptr<platform::Shape> backMask_mc;
    std::vector<std::shared_ptr<platform::DisplayObject>> buttons;
    ResizeInfo resizeInfo;
    std::shared_ptr<platform::Bitmap> mainImage;
    std::shared_ptr<platform::DisplayObject> selected_mc;
    std::string _selection;
    bool _built = false;
    bool _ignoreHomeResize = false;
    bool _noImages = false;
    std::string _listPath;
    std::shared_ptr<platform::HttpLoader> _listLoader;
    int _listStatus = 0;
    unsigned _listLoadAttempts = 0;
    std::vector<std::shared_ptr<platform::DisplayObject>> mapMarks_;
    // The panel's design y (its startY).
    double panelStartY = 0;

private:
    enum class LoadOutcome { None, Pending, Succeeded, Failed };

    void sendRecordRequest();
    void listenToPictures();
    void startPicture(const platform::JsonValue& record);
    std::shared_ptr<platform::DisplayObject> sliderZoneAt(const platform::Point& stage) const;

    platform::HttpRequest lastRequest_;
    LoadOutcome loadOutcome_ = LoadOutcome::None;
    std::shared_ptr<platform::HttpLoader> cityLoader_;
    platform::ListenerId pictureListener_ = 0;
    platform::Point lastPointer_;
};
