#pragma once

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "main/BMEvent.h"
#include "main/ScrollableMovie.h"
#include "main/lx/BMDynamicTabs.h"
#include "main/lx/ListPoint.h"
#include "platform/data/JsonValue.h"
#include "platform/data/XmlNode.h"
#include "platform/display/Clip.h"
#include "platform/net/HttpCompleteEvent.h"
#include "platform/net/HttpLoader.h"
#include "platform/net/UrlVariables.h"
#include "platform/pixels/CoverFit.h"
#include "platform/time/Timer.h"
#include "ui/ImagesLoaderEvent.h"

// The generic list screen: loads a server list page by page (the template's "[page]" counted
// from 1), shows one card per record, loads card pictures as the cards come into view, refreshes
// on a pull past the top (from 3 s after the last answer that followed a reset or a pull, or at
// once after setReloadable), asks for the next page on a drag past the end, and reports a tapped
// card with "point-select" {type, id, data, conf, from}.
//
// Every list screen stands on it; the operations are virtual and the state protected so that
// the tabbed lists, Home, search, the art hunt, the calendar, the profile and the notes,
// inquiries and tour lists can change what they need.
class ObjectsList : public ScrollableMovie {
public:
    static constexpr const char* ARTISTS = "artists";
    static constexpr const char* EXHIBITS = "exhibits";
    static constexpr const char* GALLERIES = "galleries";
    static constexpr const char* GAME_EXHIBITS = "game-exhibits";
    static constexpr const char* EXHIBITS2 = "exhibits2";
    static constexpr const char* GALLERIES2 = "galleries2";
    static constexpr const char* ARTWORK = "artwork";
    static constexpr const char* WORKS = "works";
    static constexpr const char* MY_WORKS = "my-works";
    static constexpr const char* MY_GALLERIES = "my-galleries";
    static constexpr const char* MY_EXHIBITS = "my-exhibits";
    static constexpr const char* MY_TOUR = "my-tour";
    static constexpr const char* MY_INQUIRIES = "my-inquiries";
    static constexpr const char* SEARCH = "search";
    static constexpr const char* PROFILE = "profile";
    static constexpr const char* TOURS = "tours";
    static constexpr const char* TOURS2 = "tours2";
    static constexpr const char* FEATURES = "features";
    static constexpr const char* FEATURED = "featured";

    static constexpr const char* TOP_ALIGN = "top-align";
    static constexpr const char* MIDDLE_ALIGN = "middle-align";
    static constexpr const char* BOTTOM_ALIGN = "bottom-align";
    // Seconds from an answer until a pull may refresh.
    static constexpr double RELOAD_DELAY = 3;
    // The first characters of a tour card's text that are cut to its field.
    static constexpr std::size_t TOUR_INFO_CHARS = 300;

    ObjectsList();
    ~ObjectsList() override;
    void onDesignBuilt() override;

    // 1. A pull refreshes at once, until the next reset.
    void setReloadable();
    // 3. A fresh load, a refresh (the refresh spinner showing) or the next page of a template.
    virtual void loadList(const std::string& listPath, const std::string& pointPath = {},
                          const platform::UrlVariables& loadingInfo = {}, bool nextPage = false,
                          const std::string& align = TOP_ALIGN, const std::string& method = "GET");
    // 4. True when there is no section yet or the section's XML text differs.
    bool checkConfig(const platform::XmlNode& section) const;
    // 5. Reset and build again with the same section, type and alignment.
    virtual void reload();
    // 6. Once until reset.
    virtual void build(const platform::XmlNode& section, const std::string& type,
                       const std::string& align = TOP_ALIGN);
    // 9. Back to unbuilt.
    virtual void reset();
    // 13. The view shown while the list holds no card.
    void setEmptyLabel(std::shared_ptr<platform::DisplayObject> view);
    // 21.
    double showMe(double delay = 0) override;
    // 22.
    void init(double width, double height, double visibleHeight, double scale) override;

    // 19.
    const platform::JsonValue& data() const { return _data; }
    bool dynamic() const { return _dynamic; }
    const platform::JsonValue& selection() const { return _selection; }

    // What the controller and the back table read.
    const platform::XmlNode& configuration() const { return conf; }
    const std::string& listType() const { return _type; }
    const std::string& alignment() const { return _align; }
    bool isBuilt() const { return _built; }
    bool reloadable() const { return reloadEnabled; }
    bool loading() const { return _listLoader != nullptr; }
    int page() const { return _page; }
    bool allLoaded() const { return _allLoaded; }
    const std::shared_ptr<platform::DisplayObject>& emptyLabel() const { return emptyLabel_mc; }
    const std::vector<std::shared_ptr<ListPoint>>& cards() const { return images; }

    // The page's named values (the controller keeps the galleries list's "paid" here).
    void setParam(const std::string& key, platform::JsonValue value);
    platform::JsonValue getParam(const std::string& key) const;

    // The centre spinner: frame 1 loading, frame 2 the error look.
    std::shared_ptr<platform::Clip> preloader_mc;
    // The refresh spinner; visible while a refresh runs.
    std::shared_ptr<platform::DisplayObject> ntpreloader_mc;
    // The paging spinner, below the last card while a next page loads.
    std::shared_ptr<platform::DisplayObject> npreloader_mc;
    std::shared_ptr<platform::DisplayObject> emptyLabel_mc;

protected:
    struct Linkage {
        std::string pointClass;
        int ptInd = -1;
    };

    // 2. Closes the request in flight.
    virtual void removeLoader();
    // 7.
    virtual void reloadTimerHandler();
    // 8. Every card and the paging spinner off the content.
    virtual void removeImages();
    // 10. The card view and the layout row of a record's type.
    virtual Linkage detectLinkage(const platform::JsonValue& record);
    // 11. One record per object element of the page taken in.
    virtual std::vector<platform::JsonValue> detectObjectsArray();
    // 12. The answer (or, with a page, an injected one): true taken in, false rejected, none
    // for an identical first page.
    virtual std::optional<bool> listLoaded(const platform::HttpCompleteEvent* event,
                                           std::optional<platform::JsonValue> page = std::nullopt);
    // 14.
    void scrollEFr() override;
    // 15.
    virtual void listStatusHandler(const platform::HttpStatusEvent& event);
    // 16. Transport failure.
    virtual void listLoadError();
    // 17.
    void topReached() override;
    void bottomReached() override;
    // 18.
    // The cache's "image-loaded" (ImagesLoaderEvent reads its path and picture).
    virtual void imgLoaded(const platform::Event& event);
    // 20.
    void mDown(platform::PointerEvent& event) override;
    void mUp(platform::PointerEvent* event) override;
    virtual void superMUp(platform::PointerEvent* event);
    virtual std::shared_ptr<ListPoint> findButton();

    // The tab items of the list screens' bars (an accent pill for the chosen tab), when the
    // design has them.
    static void usePillTabs(BMDynamicTabs& bar, const std::string& prefix = "pillTab");
    // Card pieces the subclasses reuse.
    virtual void addCards(const std::vector<platform::JsonValue>& records);
    virtual void writeTexts(ListPoint& card, const platform::JsonValue& record);
    // Places a card after the last one by the row's table.
    void placeCard(ListPoint& card, const platform::JsonValue& record, std::size_t index);
    // The tap bookkeeping of a release over the pressed card: selection, pointPath and config.
    void acceptTap(ListPoint& card);
    void fadeHighlight(ListPoint& card, double alpha);
    // Takes a downloaded picture into a container card: scaled to cover its frame and cut to
    // the frame's height by the list's alignment. `announced` is the cache's picture, if given.
    // The cut a card's picture gets, as the cache prepares it on the pool.
    platform::CoverFit cardFit(const ListPoint& card) const;
    void takePicture(ListPoint& card, const std::string& path,
                     const std::shared_ptr<platform::PixelData>& announced = nullptr);
    void checkPoints();
    void showEmptyLabel();
    void startReloadTimer();
    // Ends the spinner of the load that ended: the paging one, else the refresh one (then
    // true, and the reload timer runs).
    bool endLoadSpinners();
    void hideRefreshSpinner();
    void showRefreshSpinner(bool shown);
    // The centre spinner on that frame (1 loading, 2 error), shown or hidden.
    void centreSpinner(int frame, bool shown);
    // A release counts as a tap when the press did not turn into a drag.
    bool tapAllowed() const { return !wasScrolled; }

    platform::XmlNode conf;
    std::string _type;
    bool _built = false;
    platform::JsonValue _data;
    int _page = 0;
    // The last page whose cards are shown; the next page asked for follows it.
    int _pagesShown = 0;
    bool _allLoaded = false;
    std::string _listPath;
    std::string _pointPath;
    platform::UrlVariables _loadingInfo;
    std::string _align = TOP_ALIGN;
    std::shared_ptr<platform::HttpLoader> _listLoader;
    std::optional<int> _listStatus;
    std::string _firstPageData;
    bool _dynamic = false;
    platform::JsonValue _selection;
    bool reloadEnabled = false;
    // The request in flight is a fresh load: its failure enables a pull.
    bool freshLoad_ = false;
    std::shared_ptr<platform::Timer> reloadTimer;
    std::vector<std::shared_ptr<ListPoint>> images;
    std::shared_ptr<ListPoint> selected_mc;
    int ptInd = -1;
    std::vector<double> startYs{122, 122, 122, 122, 391, 347, 200, 594, 199, 199};
    std::vector<double> DXs{0, 0, 0, 2, 0, 0, 0, 0, 0, 0};
    std::vector<double> DYs{0, 0, 0, 2, 1, 1, 1, 0, 26, 0};
    std::vector<int> COLS{1, 1, 1, 2, 1, 1, 1, 1, 1, 1};
    // The layout of init: width, visible height and scale.
    double _width = 0;
    double _visibleHeight = 0;
    double _scale = 1;
    // The refresh spinner's design y, before scaling.
    double refreshDesignY_ = 0;

private:
    void answerArrived(const platform::HttpLoader* loader, const platform::HttpCompleteEvent& e);
    std::shared_ptr<ListPoint> makeCard(const std::string& view) const;
    platform::ListenerId imageListener_ = 0;
};
