// The search screen's choice lists (one open at a time, stacked or in two columns), the press
// that closes a list, the mode tabs and the submit.
#include "main/FlurryAnalytics.h"
#include "main/lx/FlurryCodes.h"
#include "main/lx/Search2.h"
#include "platform/design/DesignChild.h"
#include "platform/design/DesignLibrary.h"
#include "platform/display/Stage.h"
#include "platform/net/Url.h"
#include "platform/text/TextCase.h"
#include "platform/tween/Tween.h"
#include "ui/BMUtils.h"

using platform::JsonValue;

namespace {

// Row n of a list appears n/30 s after the first: row 15 shows 500 ms after opening.
constexpr double ROW_STEP_SECONDS = 1.0 / 30;
constexpr double PRESS_SECONDS = 1.0 / 16;

// Any tween still running on the part is killed first, so a quick press and release don't leave
// two fades pulling its alpha in different directions. A null part is accepted because callers
// pass optional design parts and expired weak pointers.
void fadeTo(const std::shared_ptr<platform::DisplayObject>& part, double alpha) {
    if (!part) return;
    platform::Tween::killTweensOf(part.get());
    platform::TweenOptions options;
    options.ease = platform::Easing::linear;
    platform::Tween::to(*part, PRESS_SECONDS, {{platform::TweenProperty::Alpha, alpha}}, options);
}

// Frame 2 of the box is the ticked state and frame 1 the empty one. A null row is normal here:
// choices of categories that aren't open have no row.
void tick(const std::shared_ptr<platform::Container>& row, bool selected) {
    if (!row) return;
    if (auto box = platform::child<platform::Clip>(*row, "box_mc"))
        box->gotoAndStop(selected ? 2 : 1);
}

}  // namespace

// Tapping the tab of the open category closes its list; another tab swaps the list in place.
void Search2::tabSelected(int category) {
    showEmpty(false);
    if (category == openList_) {
        closeActiveList();
        if (search2_btn) search2_btn->setVisible(true);
        return;
    }
    addSortingList(category);
}

// Rows are rebuilt from the `selected` flags held in the shared lists, so a choice survives
// closing and reopening its list. Row, tap handler and choice share one index, which is what
// spointDown and spointClick receive.
void Search2::addSortingList(int category) {
    removeSortingList();
    if (category < 0 || category >= static_cast<int>(SearchRules::CATEGORIES)) return;
    auto& choices = SORTING_LISTS()[static_cast<std::size_t>(category)];
    double y = 0;
    for (std::size_t index = 0; index < choices.size(); ++index) {
        auto row = platform::DesignLibrary::instance().build<platform::Container>("sortingPoint");
        if (!row) break;
        row->setY(y);
        // Steps are cut to whole units: rows 40.6 high land at 0, 40 and 80.
        y += std::trunc(row->height());
        if (auto label = platform::child<platform::TextField>(*row, "txt"))
            label->setText(BMUtils::cutSingleLine(
                *label, platform::text::TextCase::upper(choices[index].label)));
        tick(row, choices[index].selected);
        if (auto over = platform::findChild(*row, "over_mc")) over->setAlpha(0);
        row->setChildrenTouchable(false);
        // The row stays invisible and untouchable until its delayed call below, so it can't be
        // pressed before it is seen.
        row->setVisible(false);
        row->setTouchable(false);
        choices[index].pt_mc = row;
        slist_mc->addChild(row);
        rows_.push_back(row);
        // The delayed call holds the row weakly, so it neither keeps a removed row alive nor shows
        // it.
        std::weak_ptr<platform::Container> later = row;
        // The calls are registered under slist_mc so that removeSortingList can cancel all of them
        // with one killOf.
        platform::DelayedCall::call(slist_mc.get(),
                                    static_cast<double>(index) * ROW_STEP_SECONDS * 1000, [later] {
                                        if (auto shown = later.lock()) {
                                            shown->setVisible(true);
                                            shown->setTouchable(true);
                                        }
                                    });
        row->addEventListener(platform::PointerEvent::DOWN,
                              [this, index](platform::Event&) { spointDown(index); });
        auto tap = std::make_unique<TapHandler>();
        tap->attach(*row, [this, index](const platform::PointerEvent&) { spointClick(index); });
        rowTaps_.push_back(std::move(tap));
    }
    openList_ = category;
    // One stage listener serves the whole time lists are open. Swapping categories goes through
    // removeSortingList, which leaves it in place; only closeActiveList removes it, so the id
    // check prevents a second registration.
    if (stage() && !stageListener_) {
        stageOwner_ = stage()->weak_from_this();
        stageListener_ =
            stage()->addEventListener(platform::PointerEvent::DOWN, [this](platform::Event& event) {
                stageDown(static_cast<platform::PointerEvent&>(event));
            });
    }
    showCards(false);
    // y is in the list's own units and is scaled before it is compared with the button's position.
    // With the list at 100, ten rows of 40 and a scale of 1.5, the bottom is 100 + 600 = 700; a
    // button at 650 would be covered, so the list is split.
    if (search2_btn && !rows_.empty()) {
        const double listBottom = slist_mc->y() + y * slist_mc->scaleY();
        if (listBottom > search2_btn->y()) splitSortingList();
    }
}

// Even indexes go left and odd ones right, and y moves on only after a right-hand row: rows 0 and
// 1 share y 0, rows 2 and 3 the next line. With an odd count the last row stands alone on the
// left.
void Search2::splitSortingList() {
    double y = 0;
    for (std::size_t index = 0; index < rows_.size(); ++index) {
        const auto& row = rows_[index];
        if (auto over = platform::findChild(*row, "over_mc")) over->setScaleX(0.5);
        if (auto line = platform::findChild(*row, "hline_mc")) line->setScaleX(0.45);
        if (auto label = platform::child<platform::TextField>(*row, "txt"))
            label->setWidth(label->width() / 2);
        const bool right = index % 2 == 1;
        // The left neighbour was narrowed in the previous pass, so its width is read after that
        // change. Going through the rows in order matters for this.
        row->setX(right ? std::trunc(rows_[index - 1]->width()) : 0);
        row->setY(y);
        if (right) y += std::trunc(row->height());
    }
}

// Takes the rows down but leaves openList_ and the stage listener alone, so addSortingList can use
// it while swapping lists. Delayed calls, taps and press fades end before the rows they act on are
// released.
void Search2::removeSortingList() {
    platform::DelayedCall::killOf(slist_mc.get());
    rowTaps_.clear();
    for (const auto& row : rows_) {
        platform::Tween::killTweensOf(platform::findChild(*row, "over_mc").get());
        slist_mc->removeChild(*row);
    }
    rows_.clear();
    // The choices live in lists shared across the process and own their row pointers; without this
    // reset they would keep removed rows alive.
    for (auto& list : SORTING_LISTS())
        for (auto& choice : list)
            choice.pt_mc.reset();
}

// Full close: rows, stage listener, open index and highlighted tab. It doesn't touch search2_btn;
// tabSelected and stageDown show that themselves.
void Search2::closeActiveList() {
    removeSortingList();
    if (auto stage = stageOwner_.lock()) {
        stage->removeEventListener(platform::PointerEvent::DOWN, stageListener_);
    }
    // Zero means "not listening" and lets the next addSortingList register again.
    stageListener_ = 0;
    stageOwner_.reset();
    openList_ = -1;
    if (tabs_mc) tabs_mc->setId(-1);
    checkSortings();
    showCards(true);
}

// Cards are hidden rather than removed, so the results come back when the choice list closes.
void Search2::showCards(bool shown) {
    for (const auto& card : images)
        card->setVisible(shown);
}

void Search2::spointDown(std::size_t index) {
    if (index >= rows_.size()) return;
    auto over = platform::findChild(*rows_[index], "over_mc");
    fadeTo(over, 1);
    if (platform::Stage* scene = stage()) {
        // The release, wherever it happens, fades the press back.
        auto listener = std::make_shared<platform::ListenerId>(0);
        // The release may come after the list has closed, so the listener holds the overlay and
        // stage weakly. Its own id sits in a shared holder because it is known only once
        // addEventListener returns.
        std::weak_ptr<platform::DisplayObject> pressed = over;
        std::weak_ptr<platform::EventDispatcher> owner = scene->weak_from_this();
        *listener = scene->addEventListener(
            platform::PointerEvent::UP, [pressed, owner, listener](platform::Event&) {
                fadeTo(pressed.lock(), 0);
                if (auto held = owner.lock())
                    held->removeEventListener(platform::PointerEvent::UP, *listener);
            });
    }
}

// At most one choice per category: with A selected, tapping B clears A and selects B, and tapping
// B again leaves the category with none.
void Search2::spointClick(std::size_t index) {
    if (openList_ < 0) return;
    auto& choices = SORTING_LISTS()[static_cast<std::size_t>(openList_)];
    if (index >= choices.size()) return;
    for (std::size_t other = 0; other < choices.size(); ++other) {
        if (other == index) continue;
        choices[other].selected = false;
        tick(choices[other].pt_mc, false);
    }
    choices[index].selected = !choices[index].selected;
    tick(choices[index].pt_mc, choices[index].selected);
    checkSortings();
    checkSubmit();
}

void Search2::unselectAllLists() {
    for (auto& list : SORTING_LISTS()) {
        for (auto& choice : list) {
            choice.selected = false;
            tick(choice.pt_mc, false);
        }
    }
}

// A press outside both the list and the filter bar closes the list. The flag it leaves tells mUp
// that this press has already been used.
void Search2::stageDown(platform::PointerEvent&) {
    if (openList_ < 0 || !stage()) return;
    const double x = stage()->pointerX();
    const double y = stage()->pointerY();
    const bool inList = !rows_.empty() && slist_mc->hitTestPoint(x, y);
    // The bar is left out because tabSelected handles its taps. If the list closed here first,
    // openList_ would be -1 by then and a tap on the open tab would reopen the list instead of
    // closing it.
    const bool inBar = tabs_mc && tabs_mc->hitTestPoint(x, y);
    if (inList || inBar) {
        sortingListWasClosed = false;
        return;
    }
    closeActiveList();
    if (search2_btn) search2_btn->setVisible(true);
    sortingListWasClosed = true;
}

void Search2::mDown(platform::PointerEvent& event) {
    // The content's origin stays at the page's top, so the touch area keeps its full height for
    // the scroll bounds; a press above the list area (over the bars and the form, where cards
    // scroll by hidden under the mask) or below it starts nothing.
    const platform::Point at = globalToLocal({event.stageX(), event.stageY()});
    // The top edge is included and the bottom one isn't: for an area from 100 to 500, a press at
    // 100 counts and one at 500 doesn't.
    if (at.y < listTop_ || at.y >= listBottom_) return;
    ObjectsList::mDown(event);
}

// The release of a press that closed a list bypasses ObjectsList::mUp, since closing has just made
// the cards visible again under the finger. The flag is good for one release.
void Search2::mUp(platform::PointerEvent* event) {
    if (sortingListWasClosed) {
        sortingListWasClosed = false;
        superMUp(event);
        return;
    }
    ObjectsList::mUp(event);
}

void Search2::clearResults() {
    removeLoader();
    _page = 1;
    _firstPageData.clear();
    _allLoaded = false;
    removeImages();
    resetScroll();
}

// Mode 0 is the keyword form, any other the filter bar. Each side clears the other's input, so a
// search never mixes a keyword with choices.
void Search2::ttabSelected(int mode) {
    closeField();
    clearResults();
    centreSpinner(1, false);
    showEmpty(false);
    if (mode == 0) {
        // The open list closes before the choices are cleared, so unselectAllLists then has no
        // rows left to redraw.
        if (openList_ >= 0) closeActiveList();
        if (tabs_mc) tabs_mc->setVisible(false);
        for (const auto& part :
             {std::static_pointer_cast<platform::DisplayObject>(form_mc), search_btn})
            if (part) part->setVisible(true);
        unselectAllLists();
        if (tabs_mc) {
            tabs_mc->setId(-1);
            tabs_mc->setMarkedPoints({});
        }
    } else {
        if (tabs_mc) tabs_mc->setVisible(true);
        for (const auto& part :
             {std::static_pointer_cast<platform::DisplayObject>(form_mc), search_btn})
            if (part) part->setVisible(false);
        if (input_txt) {
            input_txt->setVisible(false);
            input_txt->setText(DEF_SEARCH_TEXT);
        }
        if (fake_txt) {
            fake_txt->setText(DEF_SEARCH_TEXT);
            fake_txt->setVisible(true);
        }
    }
    checkSubmit();
}

// The field closes even when the button is disabled; only the search itself depends on
// submitEnabled_.
void Search2::mClick() {
    closeField();
    if (!submitEnabled_) return;
    clearResults();
    searchData(mode() == 0);
}

// Builds the request from the mode's URL template, the keyword and the selected choices, and
// records what was asked before loading.
void Search2::searchData(bool byKeyword) {
    if (ttabs_mc) ttabs_mc->setEnable(false);
    if (tabs_mc) tabs_mc->setEnable(false);
    const std::string urlTemplate = conf.childText(byKeyword ? "keyword-src" : "filter-src");
    sortingProcess.loading = true;
    sortingProcess.loaded = false;
    showEmpty(false);
    const std::string keyword = SearchRules::keywordOf(fieldText());
    // Every substituted value is percent-encoded where it enters the URL.
    std::string path = platform::Url::fill(urlTemplate, "[string]", keyword);
    std::string params;
    // Yields, for example, "gender=3&genre=7&" when no type is chosen. This is appended straight
    // to the filled template, so the template has to end where a name=value pair can follow.
    for (std::size_t row = 0; row < SearchRules::CATEGORIES; ++row) {
        for (const SortingChoice& choice : SORTING_LISTS()[row]) {
            if (!choice.selected) continue;
            params += platform::Url::percentEncode(SearchRules::SORTING_FIELDS()[row].name) + "=" +
                      platform::Url::percentEncode(choice.id.asString()) + "&";
            break;
        }
    }
    // The submit rule compares against these to refuse repeating the same search. The filter part
    // is kept in collectSortingData's raw form, not the percent-encoded one sent.
    _lastSearch = keyword;
    _lastParams = SearchRules::collectSortingData(SORTING_LISTS());
    JsonValue parameters = JsonValue::object();
    if (byKeyword) {
        parameters.set("data", keyword);
        FlurryAnalytics::getInstance().logEvent(FlurryCodes::SEARCH_BY_WORD, parameters);
    } else {
        // Analytics gets readable labels instead of ids, in the form "type:Sculpture; ".
        parameters.set("data",
                       SearchRules::collectSortingData(SORTING_LISTS(), ":", "; ", "label"));
        FlurryAnalytics::getInstance().logEvent(FlurryCodes::SEARCH_BY_FILTER, parameters);
    }
    loadList(path + params, {}, {}, false, TOP_ALIGN, "POST");
    checkSubmit();
}
