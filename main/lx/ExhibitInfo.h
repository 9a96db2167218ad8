#pragma once

#include <memory>
#include <string>
#include <vector>

#include "main/lx/Home.h"
#include "platform/display/TextField.h"

// The exhibit and event page (page 9): the picture, then a panel with the title, the artists,
// the gallery with its add-to-map or remove-from-map button, the dates and the description, and
// a bottom bar fixed to the screen's foot with the artworks, share, like and calendar buttons.
// The like, unlike and removal requests and the calendar entry are made here; everything that
// leads elsewhere is reported to the controller. A guest's like, map, share and calendar taps
// report "need-to-login" instead.
//
// An event (isEvent) shows the same record but sends no like, unlike or removal and reports no
// add-to-map: the exhibit routes take exhibit ids only, so those buttons look disabled there.
//
// The artist, gallery information and artwork pages derive from it.
class ExhibitInfo : public Home {
public:
    static constexpr const char* GALLERY_LABEL =
        "<font color='#1f2022'>showing at:</font> <u>[gallery]</u>";
    static constexpr const char* AUTHOR_LABEL = "<font color='#1f2022'>BY:</font> <u>[author]</u>";
    static constexpr const char* FIRST_ARTIST_LABEL =
        "<font color='#1f2022'>BY:</font>  <u>[author]</u>";
    static constexpr const char* ARTIST_LABEL = "<u>[author]</u>";
    static constexpr double GALLERY_MAX_WIDTH = 330;
    static constexpr std::uint32_t LIKED_TINT = 0xF15B29;
    static constexpr std::uint32_t UNLIKED_TINT = 0xFFFFFF;
    static constexpr double DIMMED = 0.6;
    static constexpr const char* CALENDAR_ID_PREFIX = "easelry-exibit-";

    ExhibitInfo();
    ~ExhibitInfo() override;
    void onDesignBuilt() override;

    void init(double width, double height, double visibleHeight, double scale) override;
    double showMe(double delay = 0) override;
    bool isEvent() const { return isEvent_; }
    void setIsEvent(bool event);
    // Nothing when url is the one held and its load stands; else the page is reset and loads it.
    virtual void build(const std::string& url);
    // Whether url is the record held, shown or on its way: opening it again keeps the page.
    bool holds(const std::string& url) const;
    virtual void reset();
    void setLikePathes(const std::string& like, const std::string& unlike);
    void setAddMapPathes(const std::string& add, const std::string& remove);

    const std::string& url() const;
    const std::string& likePath() const { return likePath_; }
    const std::string& unlikePath() const { return unlikePath_; }
    const std::string& addMapPath() const { return addMapPath_; }
    const std::string& removeMapPath() const { return removeMapPath_; }
    bool liked() const { return liked_; }
    bool likeRequestRunning() const { return likeLoader_ != nullptr; }
    bool mapRequestRunning() const { return mapLoader_ != nullptr; }
    const std::vector<std::shared_ptr<platform::Container>>& authors() const { return authors_; }
    const std::vector<platform::JsonValue>& authorIds() const { return authorIds_; }

    // Parts the page reads (null where a design lacks one).
    std::shared_ptr<platform::TextField> title_txt;
    std::shared_ptr<platform::TextField> author_txt;
    std::shared_ptr<platform::DisplayObject> authorArrow_mc;
    std::shared_ptr<platform::TextField> date_txt;
    std::shared_ptr<platform::DisplayObject> date_mc;
    std::shared_ptr<platform::Container> gallery_mc;
    std::shared_ptr<platform::DisplayObject> addToMap_btn;
    std::shared_ptr<platform::DisplayObject> removeFromMap_btn;
    std::shared_ptr<platform::TextField> info_txt;
    std::shared_ptr<platform::DisplayObject> panelBg_mc;
    std::shared_ptr<platform::DisplayObject> panelBtn0;
    std::shared_ptr<platform::DisplayObject> hline_mc;
    std::shared_ptr<platform::DisplayObject> hline2_mc;
    std::shared_ptr<platform::DisplayObject> dicon_mc;
    std::shared_ptr<platform::Container> bpanel_mc;
    std::shared_ptr<platform::DisplayObject> bottomBtn0;
    std::shared_ptr<platform::DisplayObject> share_btn;
    std::shared_ptr<platform::DisplayObject> like_btn;
    std::shared_ptr<platform::DisplayObject> addToCalendar_btn;
    std::shared_ptr<platform::DisplayObject> tshadow_mc;
    std::shared_ptr<platform::Container> authors_mc;

    // Upper-cases the text of an HTML string, leaving tags and character references alone.
    static std::string upperText(const std::string& html);
    // A label template with the name escaped and put in, upper-cased as text.
    static std::string labelHtml(const std::string& labelTemplate, const std::string& placeholder,
                                 const std::string& name);

protected:
    void setGalleryLabel(const std::string& name, bool arrow, double maxWidth = -1);
    void mainImageLoaded(const platform::Event& event) override;
    // The base's answer handling only; the derived pages fill the panel themselves.
    void superListLoaded(const std::string& body) { Home::listLoaded(body); }
    void listLoaded(const std::string& body) override;
    std::shared_ptr<platform::DisplayObject> findButton() override;
    virtual void removeLikeLoader();
    void removeMapLoader();
    void tintLikeIcon(bool liked);
    void mUp(platform::PointerEvent* event) override;

    // A visible part whose shape is under the stage point.
    static bool hits(const std::shared_ptr<platform::DisplayObject>& part,
                     const platform::Point& point);
    // An action answer whose JSON `data` is "OK": in any letter case, or exactly when strict.
    static bool answeredOk(const std::string& body, bool strict = false);

    // Whether the last answer has a `data` member, shown or not.
    bool recordHeld() const { return _data.has("data"); }
    platform::JsonValue record() const { return _data["data"]; }

    int hitBottomGap = 0;

private:
    void fillOlderShape(const platform::JsonValue& item);
    void fillCurrentShape(const platform::JsonValue& item);
    void fillAuthorLine(const std::string& name);
    void makeArtistLabels(const std::vector<platform::JsonValue>& artists);
    void applyArtworksButton(const platform::JsonValue& item);
    void applyIsEvent();
    void applyEventButtons();
    void handleTap(const std::shared_ptr<platform::DisplayObject>& control);
    void likeTap();
    void removeTap();
    void calendarTap();
    void likeAnswered(bool wanted, const std::string& body);
    void likeFailed(bool wanted);
    void mapAnswered(const std::string& body);
    void mapFailed();
    void enableMapButtons(bool on);
    std::shared_ptr<platform::HttpLoader> post(const std::string& urlTemplate);
    std::shared_ptr<platform::TextField> galleryText() const;
    std::shared_ptr<platform::DisplayObject> galleryArrow() const;
    double arrowX(const platform::TextField& field) const;
    void reportNeedToLogin();

    bool isEvent_ = false;
    bool liked_ = false;
    std::string likePath_;
    std::string unlikePath_;
    std::string addMapPath_;
    std::string removeMapPath_;
    std::shared_ptr<platform::HttpLoader> likeLoader_;
    std::shared_ptr<platform::HttpLoader> mapLoader_;
    std::vector<std::shared_ptr<platform::Container>> authors_;
    // The artist id of each label (null for the placeholder), in label order.
    std::vector<platform::JsonValue> authorIds_;
    std::shared_ptr<platform::DisplayObject> likeIcon_;
    double authorWidth_ = -1;
    double txtWidth_ = -1;
    double panelBgHeight_ = 0;
    std::shared_ptr<platform::Shape> contentMask_;
};
