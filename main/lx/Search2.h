#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "main/lx/BMTabs.h"
#include "main/lx/ObjectsList.h"
#include "main/lx/SearchRules.h"
#include "platform/display/Button.h"
#include "platform/display/Clip.h"
#include "platform/display/TextField.h"
#include "ui/NativeText.h"
#include "ui/TapHandler.h"

// The search screen: a keyword typed into a native field, or one choice in any of three filter
// categories (genders, types, genres) from a catalogue loaded once per process behind a blocker.
// Every search is a POST; the answer's groups (galleries, exhibitions, artists, tours, artworks,
// events) become one list of "search" cards whose `fullData.type` names the page a tap opens.
// Built once and never reset: mode, keyword, choices and results stay as the user left them.
class Search2 : public ObjectsList {
public:
    static constexpr const char* DEF_SEARCH_TEXT = SearchRules::DEF_SEARCH_TEXT;
    static constexpr int INPUT_FONT_SIZE = 22;
    static constexpr int MAX_CHARS = 30;
    static constexpr const char* RESTRICT = "A-Za-z0-9 ";
    static constexpr const char* INPUT_FONT = "LetoSans";
    static constexpr std::uint32_t INPUT_COLOR = 0x131416;
    static constexpr std::uint32_t PLACEHOLDER_COLOR = 0x86868A;  // 3 : 1 on the lightest field
    static constexpr double DISABLED_ALPHA = 0.7;
    static constexpr int PROGRESS_DIALOG = 202;
    static constexpr int SCROLL_GAP = -45;

    struct LoadState {
        bool loading = false;
        bool loaded = false;
    };

    Search2();
    ~Search2() override;
    void onDesignBuilt() override;

    void init(double width, double height, double visibleHeight, double scale) override;
    void build(const platform::XmlNode& section, const std::string& type,
               const std::string& align = TOP_ALIGN) override;
    double showMe(double delay = 0) override;
    // The native field floats above every page: it closes at once, whatever the delay.
    double hideMe(double delay = 0) override;

    // Shared by every instance for the life of the process.
    static SearchRules::SortingLists& SORTING_LISTS();
    // Forgets the catalogue (for a fresh start of the process's state).
    static void resetSortingLists();

    // What the screen shows, for the controller's tests and the journeys.
    bool submitEnabled() const { return submitEnabled_; }
    int mode() const { return ttabs_mc ? ttabs_mc->id() : 0; }
    int openCategory() const { return openList_; }
    const LoadState& catalogueState() const { return sortingData; }
    const LoadState& searchState() const { return sortingProcess; }
    const std::optional<std::string>& lastSearch() const { return _lastSearch; }
    const std::optional<std::string>& lastParams() const { return _lastParams; }
    bool blocked() const { return block_mc && block_mc->visible(); }
    const std::vector<std::shared_ptr<platform::Container>>& choiceRows() const { return rows_; }
    // The list area on the page: from the filter bar's bottom to above the search button.
    double listTop() const { return listTop_; }
    double listBottom() const { return listBottom_; }

    std::shared_ptr<BMTabs> ttabs_mc;
    std::shared_ptr<BMTabs> tabs_mc;
    std::shared_ptr<platform::Container> form_mc;
    std::shared_ptr<NativeText> input_txt;
    std::shared_ptr<platform::TextField> fake_txt;
    std::shared_ptr<platform::DisplayObject> search_btn;
    std::shared_ptr<platform::DisplayObject> search2_btn;
    std::shared_ptr<platform::Container> slist_mc;
    std::shared_ptr<platform::DisplayObject> empty_mc;
    std::shared_ptr<platform::Shape> block_mc;

protected:
    std::optional<bool> listLoaded(const platform::HttpCompleteEvent* event,
                                   std::optional<platform::JsonValue> page = std::nullopt) override;
    void listLoadError() override;
    void topReached() override {}
    void bottomReached() override;
    // Only presses in the list area drag the list or press a card.
    void mDown(platform::PointerEvent& event) override;
    void mUp(platform::PointerEvent* event) override;

private:
    // Keyword field.
    void makeField();
    void placeField();
    void focusIn();
    void focusOut();
    void inputChange();
    void closeField();
    std::string fieldText() const;
    // Submit rule.
    void checkSubmit();
    void checkSortings();
    // Choice lists.
    void tabSelected(int category);
    void addSortingList(int category);
    void splitSortingList();
    void removeSortingList();
    void closeActiveList();
    void showCards(bool shown);
    void spointDown(std::size_t index);
    void spointClick(std::size_t index);
    void unselectAllLists();
    void stageDown(platform::PointerEvent& event);
    // Mode and submit.
    void ttabSelected(int mode);
    void clearResults();
    void mClick();
    void searchData(bool byKeyword);
    // Answers.
    void catalogueArrived(bool ok, const std::optional<platform::JsonValue>& answer);
    void endCatalogueLoad();
    void enableBars();
    void showEmpty(bool shown);
    bool freshLoadRunning() const;

    LoadState sortingData;
    LoadState sortingProcess;
    std::optional<std::string> _lastSearch;
    std::optional<std::string> _lastParams;
    bool sortingListWasClosed = false;
    bool submitEnabled_ = false;
    int openList_ = -1;
    std::vector<std::shared_ptr<platform::Container>> rows_;
    std::vector<std::unique_ptr<TapHandler>> rowTaps_;
    TapHandler formTap_;
    TapHandler searchTap_;
    TapHandler search2Tap_;
    platform::ListenerId stageListener_ = 0;
    std::weak_ptr<platform::EventDispatcher> stageOwner_;
    double designFieldWidth_ = 0;
    double listTop_ = 0;
    double listBottom_ = 0;
};
