/*
 * Shows one month's exhibitions as rows under a calendar and marks the days that have events.
 * build keeps the node and starts the load; listLoaded hands the answer to the base, makeRows
 * turns it into sorted rows_, and layoutMonth decides which of them stand on the page. A month
 * change or a new day runs layoutMonth again over the same rows_, without a request. The visible
 * pull indicator tells listLoaded that an answer belongs to a pull, and loading_ keeps a second
 * pull from starting meanwhile.
 */
#include "main/lx/ArtCalendar.h"

#include <algorithm>

#include "main/BMEvent.h"
#include "platform/data/XmlDocument.h"
#include "platform/design/DesignChild.h"
#include "platform/design/DesignLibrary.h"
#include "platform/net/Url.h"
#include "platform/text/TextCase.h"
#include "platform/time/WallClock.h"
#include "ui/BMUtils.h"
#include "ui/DateInfo.h"
#include "ui/calendar/BMCalendar.h"

using platform::DisplayObject;
using platform::JsonValue;
using platform::TextField;
using platform::WallClock;
using platform::WallTime;

namespace {

// A key that holds JSON null counts as missing, so such an item falls through to the next shape or
// is dropped.
bool presentAll(const JsonValue& item, std::initializer_list<const char*> keys) {
    for (const char* key : keys)
        if (!item.has(key) || item[key].isNull()) return false;
    return true;
}

// The first occurrence only, as the configuration's text is filled.
std::string replaceFirst(std::string text, const std::string& what, const std::string& with) {
    const auto at = text.find(what);
    if (at != std::string::npos) text.replace(at, what.size(), with);
    return text;
}

std::shared_ptr<TextField> field(const platform::Container& row, const char* name) {
    return platform::child<TextField>(row, name);
}

}  // namespace

// The keys present choose the shape, and an item carrying both sets is read by the first. Both
// shapes need id and title. The first reads its dates as numbers, the second as text. Exactly one
// of exhibit and event is set, and layoutMonth relies on that to either place a row or mark a day.
std::optional<ArtCalendarItem> ArtCalendarItem::from(const JsonValue& item, bool isExhibit) {
    ArtCalendarItem made;
    if (presentAll(item, {"id", "title", "start-date", "end-date", "date"})) {
        made.sdateS = item["start-date"].asString();
        made.edateS = item["end-date"].asString();
        made.cdateS = item["date"].asString();
        made.sdate = DateInfo::formatDateFromUnixString(item["start-date"].asNumber());
        made.edate = DateInfo::formatDateFromUnixString(item["end-date"].asNumber());
        made.cdate = DateInfo::formatDateFromUnixString(item["date"].asNumber());
    } else if (presentAll(item, {"id", "title", "opening_date", "closing_date"})) {
        made.sdateS = item["opening_date"].asString();
        made.edateS = item["closing_date"].asString();
        // This shape has no date of its own, so the opening day gives the row's day number, its
        // month and its place in the calendar.
        made.cdateS = made.sdateS;
        made.sdate = DateInfo::formatDate(made.sdateS);
        made.edate = DateInfo::formatDate(made.edateS);
        made.cdate = DateInfo::formatDate(made.cdateS);
    } else {
        return std::nullopt;
    }
    made.id = item["id"];
    made.title = item["title"].asString();
    made.exhibit = isExhibit;
    made.event = !isExhibit;
    return made;
}

ArtCalendar::ArtCalendar() {
    // The timer is only created here; init starts it, once there is a remembered day to compare
    // with.
    timer_ = std::make_shared<platform::Timer>(RELOAD_DELAY * 1000, 0);
    timerListener_ =
        timer_->addEventListener(platform::Timer::TIMER, [this](platform::Event&) { checkDay(); });
}

// The listener captures this, so the timer is stopped and the listener taken off before the
// members go.
ArtCalendar::~ArtCalendar() {
    timer_->stop();
    timer_->removeEventListener(platform::Timer::TIMER, timerListener_);
}

void ArtCalendar::onDesignBuilt() {
    ExhibitInfo::onDesignBuilt();
    buttons.clear();
    _scrollingAlways = true;
    _noImages = true;
    calendar_mc = platform::child<BMCalendar>(*this, "calendar_mc");
    ntpreloader_mc = platform::findChild(*this, "ntpreloader_mc");
    empty_mc = platform::findChild(*panel_mc, "empty_mc");
    title_mc = platform::findChild(*panel_mc, "title_mc");
    for (const auto& label : {empty_mc, title_mc})
        if (label) label->setVisible(false);
    if (calendar_mc) {
        calendar_mc->setUseManualMarker(false);
        calendar_mc->setDateSelectable(true);
        calendar_mc->addEventListener(BMEvent::POINTS_SELECT, [this](platform::Event& event) {
            const auto* cell =
                static_cast<BMEvent&>(event).params.get<std::shared_ptr<BMDayPoint>>("point");
            if (cell && *cell) dayTapped((*cell)->day());
        });
    }
    if (ntpreloader_mc) {
        ntpreloader_mc->setVisible(false);
        ntpreloader_mc->setTouchable(false);
        ntpreloader_mc->setChildrenTouchable(false);
        // The design's y is kept because init may run again: with y 40 and scale 1.5 each run
        // gives 60, where scaling the current y would give 90 the second time.
        ntpreloaderY_ = ntpreloader_mc->y();
        // Under the content, where the pull uncovers it.
        addChildAt(ntpreloader_mc, 0);
    }
    // Adding the parts in this order sets their stacking: the background lowest, then calendar and
    // panel, with the preloader on top.
    points_mc->addChild(back_mc);
    if (calendar_mc) points_mc->addChild(calendar_mc);
    points_mc->addChild(panel_mc);
    points_mc->addChild(zoom_btn);
    zoom_btn->setVisible(false);
    points_mc->addChild(preloader_mc);
}

// The placeholders are filled in the text of the whole node, which is then parsed again to read
// src. Only the first "[month]" and the first "[year]" anywhere in that text are replaced. The
// result is empty without a node or a calendar, or when the filled text does not parse.
std::string ArtCalendar::monthUrl() const {
    if (!node_ || !calendar_mc) return {};
    const WallTime shown = WallClock::toLocal(calendar_mc->currentDate());
    std::string text = replaceFirst(nodeText_, "[month]", std::to_string(shown.month));
    text = replaceFirst(text, "[year]", std::to_string(shown.year));
    const auto parsed = platform::XmlDocument::parse(text);
    return parsed ? parsed->root().childText("src") : std::string();
}

// At most one variable is sent: the gallery wins when the node names both a gallery and an artist.
platform::UrlVariables ArtCalendar::requestVariables() const {
    platform::UrlVariables variables;
    if (!node_) return variables;
    const std::string gallery = node_.childText("gallery-id");
    const std::string artist = node_.childText("artist-id");
    if (!gallery.empty())
        variables.set("gallery_id", gallery);
    else if (!artist.empty())
        variables.set("artist_id", artist);
    return variables;
}

// The reset has to come first, as it empties node_ and nodeText_; both must then be filled before
// monthUrl reads them.
void ArtCalendar::build(const platform::XmlNode& node) {
    if (node_ && node == node_) return;
    reset();
    _built = true;
    node_ = node;
    nodeText_ = node.toString();
    loading_ = true;
    loadList(monthUrl(), requestVariables());
}

void ArtCalendar::reset() {
    ExhibitInfo::reset();
    clearRows(true);
    _built = false;
    node_ = {};
    nodeText_.clear();
}

// Rows outside the shown month have no parent, hence the check before removal. buttons is emptied
// along with rows_, so that no dropped view can still be tapped.
void ArtCalendar::clearRows(bool refreshCalendar) {
    for (const Row& row : rows_)
        if (row.view->parent()) row.view->parent()->removeChild(*row.view);
    rows_.clear();
    buttons.clear();
    if (ntpreloader_mc) ntpreloader_mc->setVisible(false);
    if (calendar_mc && refreshCalendar) calendar_mc->refresh();
}

void ArtCalendar::init(double width, double height, double visibleHeight, double scale) {
    ExhibitInfo::init(width, height, visibleHeight, scale);
    if (ntpreloader_mc) {
        ntpreloader_mc->setScaleX(scale);
        ntpreloader_mc->setScaleY(scale);
        ntpreloader_mc->setY(ntpreloaderY_ * scale);
        ntpreloader_mc->setX(width / 2);
    }
    if (backgroundShape()) paintRect(*backgroundShape(), PAGE_COLOR, 1, width, height);
    const double calendarBottom =
        calendar_mc ? calendar_mc->y() + calendar_mc->getBounds(*calendar_mc).height : 0;
    // The height left under the calendar, in design units. With visibleHeight 960, scale 1.5 and a
    // calendar ending at 400 it is (960 - 600) / 1.5 = 240. layoutMonth uses it as the panel's
    // least height. It is negative when the calendar reaches below the visible part, so the next
    // line clamps it.
    startHeight_ = (visibleHeight - calendarBottom * scale) / scale;
    if (panelBg_mc) panelBg_mc->setHeight(std::max(0.0, startHeight_));
    if (empty_mc) empty_mc->setY(startHeight_ / 2);
    preloader_mc->setX(panel_mc->x() + 320);
    preloader_mc->setY(panel_mc->y() + startHeight_ / 2);
    // Set before the timer starts; otherwise the first tick would compare with 0 and take today
    // for a new day.
    rememberedDay_ = dayKey(WallClock::nowEpochMs());
    if (!timer_->running()) timer_->start();
}

// Folds the local date into one number, so that any two moments of the same local day compare
// equal: year 2024, month 3, day 5 gives 20240305.
std::int64_t ArtCalendar::dayKey(std::int64_t epochMs) {
    const WallTime t = WallClock::toLocal(epochMs);
    return t.year * 10000LL + t.month * 100LL + t.day;
}

void ArtCalendar::listLoaded(const std::string& body) {
    if (ntpreloader_mc && ntpreloader_mc->visible()) {
        ntpreloader_mc->setVisible(false);
        // The same text as before leaves the rows, the marks and the scroll position alone; only
        // the loading state ends. The comparison covers the whole body, so any difference in the
        // text counts as a new answer.
        if (body == lastAnswer_) {
            loading_ = false;
            removeLoader(true);
            return;
        }
        // A new answer for the month asked for: the calendar stays on that month.
        ExhibitInfo::reset();
        // The class's own reset is not used here, because it would also drop node_ and nodeText_,
        // which the next pull needs for its address.
        clearRows(false);
        _built = true;
        resetScroll(ScrollReset::Instant);
        resetContent();
        preloader_mc->setVisible(false);
    }
    // The base goes first: the check below and makeRows read _data and _listStatus.
    superListLoaded(body);
    loading_ = false;
    lastAnswer_ = body;
    if (answerSucceeded(_data, _listStatus)) {
        makeRows();
        layoutMonth();
    }
    preloader_mc->setVisible(false);
}

// Rows are built for every usable entry, whatever its month, so that layoutMonth can serve other
// months from them. Exhibitions are read before events, and entries that fit neither shape are
// left out.
void ArtCalendar::makeRows() {
    std::vector<ArtCalendarItem> items;
    for (const char* group : {"exhibitions", "events"}) {
        const bool exhibit = std::string(group) == "exhibitions";
        for (const JsonValue& entry : _data[group]["data"].elements())
            if (auto item = ArtCalendarItem::from(entry, exhibit)) items.push_back(*item);
    }
    for (ArtCalendarItem& item : items) {
        auto view = platform::DesignLibrary::instance().build<platform::Container>(ROW_SYMBOL);
        if (!view) continue;
        view->setChildrenTouchable(false);
        if (auto over = platform::findChild(*view, "over_mc")) over->setAlpha(0);
        if (auto title = field(*view, "title_txt"))
            title->setText(BMUtils::cutSingleLine(*title, item.title));
        if (auto dates = field(*view, "date_txt"))
            dates->setText(BMUtils::cutSingleLine(
                *dates, item.sdate.shortString + " - " + item.edate.shortString));
        if (auto month = field(*view, "month_txt"))
            month->setText(platform::text::TextCase::upper(item.cdate.monthShort));
        // An unreadable date gives day 0. Such a row sorts first but is never placed, since
        // layoutMonth asks for a date. The day is taken here because the item is moved into the
        // row below.
        const int day = item.cdate.date ? WallClock::toLocal(*item.cdate.date).day : 0;
        if (auto num = field(*view, "num_txt")) num->setText(std::to_string(day));
        rows_.push_back({view, std::move(item), day});
    }
    // Only the day of the month is compared, which is enough because the rows placed together
    // share one month. The sort is stable: days 12, 3, 12 become 3, 12, 12, with the two twelfths
    // in the order they were read.
    std::stable_sort(rows_.begin(), rows_.end(),
                     [](const Row& a, const Row& b) { return a.num < b.num; });
}

// Starts from nothing each time: old marks are taken off and buttons is refilled with just the
// rows placed, so rows of another month cannot be tapped. Event rows are never placed; they stay
// in rows_ for dayTapped.
void ArtCalendar::layoutMonth() {
    resetScroll(ScrollReset::Instant);
    buttons.clear();
    if (!calendar_mc) return;
    if (auto page = calendar_mc->activePoint())
        for (const auto& cell : page->points)
            if (cell->isMarked()) cell->unmark();
    const WallTime shown = WallClock::toLocal(calendar_mc->currentDate());
    // With the panel at y 500 and rows 100 high, the first row stands at 572 and the second at 572
    // + 100 + 4 = 676.
    double nextY = panel_mc->y() + ROWS_TOP;
    bool placed = false;
    for (const Row& row : rows_) {
        const std::optional<std::int64_t> date = row.conf.cdate.date;
        const WallTime day = date ? WallClock::toLocal(*date) : WallTime{};
        const bool inMonth = date && day.month == shown.month && day.year == shown.year;
        if (inMonth && row.conf.event) calendar_mc->markDate(*date);
        if (inMonth && row.conf.exhibit) {
            row.view->setX(ROWS_X);
            row.view->setY(nextY);
            points_mc->addChild(row.view);
            buttons.push_back(row.view);
            nextY += row.view->height() + DY;
            placed = true;
        } else if (row.view->parent()) {
            row.view->parent()->removeChild(*row.view);
        }
    }
    // Added again so that it lies above the rows just placed.
    points_mc->addChild(preloader_mc);
    // Only exhibitions count as placed, so a month with nothing but events still shows the empty
    // label beside its marked days.
    if (empty_mc) empty_mc->setVisible(!placed);
    if (title_mc) title_mc->setVisible(placed);
    if (panelBg_mc)
        panelBg_mc->setHeight(placed ? std::max(nextY - panel_mc->y(), startHeight_)
                                     : startHeight_);
}

void ArtCalendar::removeLoader(bool keep) {
    ExhibitInfo::removeLoader(keep);
    if (keep) return;
    for (const auto& label : {empty_mc, title_mc})
        if (label) label->setVisible(false);
}

void ArtCalendar::listLoadError() {
    ExhibitInfo::listLoadError();
    for (const auto& label : {empty_mc, title_mc})
        if (label) label->setVisible(false);
    // Once the retries are spent, a later pull may ask again.
    if (_listLoadAttempts >= LOAD_MAX_ATTEMPTS) {
        // Until the attempts are used up loading_ stays true, and topReached refuses a pull while
        // a retry is still due.
        loading_ = false;
        if (ntpreloader_mc) ntpreloader_mc->setVisible(false);
    }
}

void ArtCalendar::topReached() {
    if (!ntpreloader_mc || ntpreloader_mc->visible() || loading_ || !node_) return;
    // Shown before the request goes out, since listLoaded recognises the answer to a pull by it.
    ntpreloader_mc->setVisible(true);
    loading_ = true;
    reloadList(monthUrl(), requestVariables(), true);
}

// The calendar's own buttons are asked first. A press on one still starts the base's scroll
// handling, so a drag can begin there, but Home's handling is passed over.
void ArtCalendar::mDown(platform::PointerEvent& event) {
    if (calendar_mc) {
        if (auto button = calendar_mc->getActiveButton()) {
            ScrollableMovie::mDown(event);
            selected_mc = button;
            showFrame(button.get(), 2);
            return;
        }
    }
    Home::mDown(event);
}

void ArtCalendar::mUp(platform::PointerEvent* event) {
    const std::shared_ptr<DisplayObject> pressed = std::move(selected_mc);
    selected_mc = pressed;
    // Read, like pressed, before the base's release handling runs, so the decision below rests on
    // the press as it was. A null event, an empty press or a drag ends without any action.
    const bool dragged = wasScrolled;
    // The drag ends and the highlight goes, without the base's own report.
    superMUp(event);
    selected_mc.reset();
    if (!event || !pressed || dragged) return;
    if (calendar_mc && (pressed == calendar_mc->prev_mc || pressed == calendar_mc->next_mc)) {
        // The release must be over the arrow that was pressed; sliding off it cancels the month
        // change.
        if (calendar_mc->getActiveButton() != pressed) return;
        calendar_mc->changeMonth(pressed == calendar_mc->next_mc ? BMCalendar::Direction::Forward
                                                                 : BMCalendar::Direction::Back);
        layoutMonth();
        return;
    }
    if (findButton() != pressed) return;
    for (const Row& row : rows_) {
        if (row.view != pressed) continue;
        BMParams params;
        params.setAny("conf", row.conf);
        report(params);
        return;
    }
}

// The first event of that day in rows_ is reported, even if the day has several. A day without an
// event reports nothing.
void ArtCalendar::dayTapped(std::int64_t day) {
    const std::int64_t wanted = dayKey(day);
    for (const Row& row : rows_) {
        if (!row.conf.event || !row.conf.cdate.date || dayKey(*row.conf.cdate.date) != wanted)
            continue;
        BMParams params;
        params.setAny("conf", row.conf);
        params.set("event", JsonValue(true));
        report(params);
        return;
    }
}

// Compares keys at each tick and goes on only when the local date has changed, for instance from
// 20240305 to 20240306. No request is made; the held rows are laid out again after the calendar's
// refresh.
void ArtCalendar::checkDay() {
    const std::int64_t today = dayKey(WallClock::nowEpochMs());
    if (today == rememberedDay_) return;
    rememberedDay_ = today;
    if (!calendar_mc) return;
    calendar_mc->refresh();
    layoutMonth();
}
