/*
 * Turns one answer holding exhibitions and events into a single column of rows sorted by date,
 * under three date tabs. detectObjectsArray hands the records built by rowRecords to the base
 * list; listLoaded lets the base take the answer first, then shows the heading, cuts the titles
 * and calls placeRows. A tap on a tab puts the date filters into areas before the base handles it.
 * The notice for an empty list is driven by its alpha: fadeInEmpty raises it, while loadList and
 * reset end the fade and put it back to 0. firstTime keeps the tabs from being built twice.
 */
#include "main/lx/CalendarList.h"

#include <algorithm>

#include "main/BMEvent.h"
#include "platform/design/DesignChild.h"
#include "platform/text/TextCase.h"
#include "platform/tween/Tween.h"
#include "ui/BMUtils.h"
#include "ui/DateInfo.h"

using platform::JsonValue;

const std::array<const char*, 3>& CalendarList::TAB_LABELS() {
    static const std::array<const char*, 3> labels = {"Now Showing", "Opening", "Closing"};
    return labels;
}

const std::array<const char*, 3>& CalendarList::DATE_FILTERS() {
    static const std::array<const char*, 3> filters = {"now", "opening", "closing"};
    return filters;
}

CalendarList::CalendarList() {
    // The calendar's one layout row.
    startYs = {FIRST_ROW_Y};
    DXs = {0};
    DYs = {ROW_GAP};
    COLS = {1};
    endLine_ = std::make_shared<platform::Shape>();
    endLine_->setName("endLine_mc");
}

// Ends a fade that may still be waiting out its delay, so that no tween outlives the list.
CalendarList::~CalendarList() {
    stopEmptyFade();
}

void CalendarList::onDesignBuilt() {
    ObjectsListWithTabs::onDesignBuilt();
    ttitle_mc = platform::findChild(*this, "ttitle_mc");
    empty_mc = platform::findChild(*this, "empty_mc");
    // Both parts are optional in the design, which is why later uses check them for null. The
    // heading stays hidden until an answer brings rows.
    if (ttitle_mc) {
        ttitle_mc->setVisible(false);
        ttitle_mc->setTouchable(false);
        ttitle_mc->setChildrenTouchable(false);
    }
    // The notice rests at alpha 0 instead of being made invisible, since the fade changes the
    // alpha alone; touch is off so that it does not take taps while it cannot be seen.
    if (empty_mc) {
        empty_mc->setTouchable(false);
        empty_mc->setChildrenTouchable(false);
        empty_mc->setAlpha(0);
    }
}

std::vector<JsonValue> CalendarList::rowRecords(const JsonValue& answer) {
    struct Row {
        JsonValue record;
        std::optional<std::int64_t> key;
    };
    std::vector<Row> rows;
    // The flag tells which kind of record a group yields. Exhibitions come first, and the stable
    // sort below keeps them ahead of events with the same opening date.
    for (const auto& [group, event] : {std::pair{"exhibitions", false}, {"events", true}}) {
        for (const JsonValue& element : answer[group]["data"].elements()) {
            if (!element.isObject()) continue;
            JsonValue record = JsonValue::object();
            record.set("id", element["id"]);
            record.set("type", event ? CALENDAR_EVENT : CALENDAR_EXHIBIT);
            record.set("event", event);
            record.set("title", platform::text::TextCase::upper(element["title"].asString()));
            record.set("opening_date", element["opening_date"]);
            record.set("closing_date", element["closing_date"]);
            record.set("locked", true);
            // A record whose opening date cannot be read gets neither "date" nor "dateNumber", and
            // its sort key stays empty.
            const FormattedDate date = DateInfo::formatDate(element["opening_date"].asString());
            if (date.date) {
                record.set("date", JsonValue(*date.date));
                record.set("dateNumber", JsonValue(*date.date));
            }
            record.set("curX", ROW_X);
            rows.push_back({record, date.date});
        }
    }
    // Rows without a readable date go last: no comparison with a missing key.
    std::stable_sort(rows.begin(), rows.end(), [](const Row& a, const Row& b) {
        // Two rows without a key compare as equal, which keeps the ordering valid and their
        // sequence unchanged: keys 5, none, 3, none come out as 3, 5, none, none.
        if (a.key && b.key) return *a.key < *b.key;
        return a.key.has_value() && !b.key.has_value();
    });
    std::vector<JsonValue> records;
    for (Row& row : rows)
        records.push_back(std::move(row.record));
    return records;
}

std::vector<JsonValue> CalendarList::detectObjectsArray() {
    std::vector<JsonValue> records = rowRecords(_data);
    // An empty answer shows the notice only while no rows are on display; rows already in images
    // keep it away.
    if (records.empty() && images.empty()) fadeInEmpty();
    return records;
}

// Exhibitions and events share one row design, so the record is not looked at.
ObjectsList::Linkage CalendarList::detectLinkage(const JsonValue&) {
    return {"calendarListPoint2", 0};
}

void CalendarList::fadeInEmpty() {
    if (!empty_mc) return;
    // An earlier fade is ended first, or two tweens would drive the same alpha.
    stopEmptyFade();
    empty_mc->setAlpha(0);
    platform::TweenOptions fade;
    fade.ease = platform::Easing::linear;
    fade.delay = EMPTY_DELAY;
    platform::Tween::to(*empty_mc, EMPTY_FADE, {{platform::TweenProperty::Alpha, 1}}, fade);
}

// Leaves the alpha wherever the fade had brought it; callers that want the notice hidden set it to
// 0 themselves.
void CalendarList::stopEmptyFade() {
    if (empty_mc) platform::Tween::killTweensOf(empty_mc.get());
}

void CalendarList::loadList(const std::string& listPath, const std::string& pointPath,
                            const platform::UrlVariables& loadingInfo, bool nextPage,
                            const std::string& align, const std::string& method) {
    ObjectsListWithTabs::loadList(listPath, pointPath, loadingInfo, nextPage, align, method);
    // Done after the base call, so that a fade begun before or during it cannot show the notice
    // over the new request.
    stopEmptyFade();
    if (empty_mc) empty_mc->setAlpha(0);
}

void CalendarList::reset() {
    ObjectsListWithTabs::reset();
    stopEmptyFade();
    if (empty_mc) empty_mc->setAlpha(0);
}

void CalendarList::removeImages() {
    ObjectsListWithTabs::removeImages();
    // The heading and the end margin belong to rows: an empty length must not stay draggable.
    if (ttitle_mc) ttitle_mc->setVisible(false);
    // The line has a parent only once placeRows has run, so a list cleared before its first rows
    // skips this.
    if (endLine_->parent()) endLine_->parent()->removeChild(*endLine_);
}

std::optional<bool> CalendarList::listLoaded(const platform::HttpCompleteEvent* event,
                                             std::optional<JsonValue> page) {
    // The base list's handling only: an answer's meta builds no area tabs here.
    const std::optional<bool> taken = ObjectsList::listLoaded(event, std::move(page));
    // Comes before the check for rows: an answer without any must still let the user choose
    // another tab.
    if (tabs_mc) tabs_mc->setEnable(true);
    if (images.empty()) return taken;
    // The tabs wait for the first answer that brings rows; empty answers before it leave firstTime
    // set.
    if (firstTime) {
        initTabs();
        if (tabs_mc) tabs_mc->setVisible(true);
    }
    if (ttitle_mc) {
        showTabHeading();
        ttitle_mc->setVisible(true);
        addChild(ttitle_mc);
    }
    // Runs over all rows at each answer. The text is cut from the record's full title, not from
    // the field, so a title cut before is not cut again.
    for (const auto& row : images) {
        if (row->title_txt)
            row->title_txt->setText(
                BMUtils::cutSingleLine(*row->title_txt, row->data["title"].asString()));
    }
    placeRows();
    return taken;
}

void CalendarList::showTabHeading() {
    // The design holds one heading a tab, txt0 to txt2, in the tabs' order.
    const int tab = tabs_mc ? std::max(0, tabs_mc->id()) : 0;
    for (int index = 0; index < int(TAB_LABELS().size()); ++index)
        if (auto heading = platform::findChild(*ttitle_mc, "txt" + std::to_string(index)))
            heading->setVisible(index == tab);
}

// Needs at least one row, since images.back() is read unchecked; listLoaded returns earlier when
// there is none. Each row starts ROW_GAP below the card before it: cards 100 high stand at 220,
// 347 and 474.
void CalendarList::placeRows() {
    double y = FIRST_ROW_Y;
    for (const auto& row : images) {
        row->setX(ROW_X);
        row->setY(y);
        y += row->cardHeight() + ROW_GAP;
    }
    const auto& last = images.back();
    // Where the last row has an over_mc, its bounds define the end of the list instead of the
    // card's. For a row at 347 whose over_mc starts at 10 and is 100 high, the bottom is 457 and
    // the line goes to 511.
    const double width = last->over_mc ? last->over_mc->width() : last->cardWidth();
    const double bottom = last->y() + (last->over_mc ? last->over_mc->y() + last->over_mc->height()
                                                     : last->cardHeight());
    // One shape serves every placement, so the previous line is cleared first. Drawn with alpha 0,
    // it cannot be seen and merely extends the content by the end margin.
    endLine_->clear();
    endLine_->lineStyle(1, 0xFFFFFF, 0);
    endLine_->moveTo(0, 0);
    endLine_->lineTo(width, 0);
    endLine_->setX(last->x());
    endLine_->setY(bottom + 2 * ROW_GAP);
    points_mc->addChild(endLine_);
}

void CalendarList::initTabs() {
    // The listener must be added once, or a tap would be handled twice. Without a tab bar
    // firstTime stays set and tabsBuilt() stays false.
    if (!firstTime || !tabs_mc) return;
    firstTime = false;
    tabs_mc->initTabs({TAB_LABELS().begin(), TAB_LABELS().end()});
    tabs_mc->setTintColor(SELECTED_LABEL);
    tabs_mc->setUntintColor(LABEL);
    tabs_mc->addEventListener(BMEvent::TAB_SELECTED,
                              [this](platform::Event& event) { tabSelected(event); });
}

// Refills areas with the filters in the order of the tabs, so that a tab's index also finds its
// filter.
void CalendarList::tabSelected(const platform::Event& event) {
    areas = JsonValue::array();
    for (const char* filter : DATE_FILTERS())
        areas.push(JsonValue(filter));
    // A request still running gives way to the tab's, as on the area tabs.
    ObjectsListWithTabs::tabSelected(event);
}

void CalendarList::mUp(platform::PointerEvent* event) {
    // Reports a row only if the release falls on the row that was pressed, it holds a record and
    // the gesture still counts as a tap. This is read before the base handles the release.
    if (selected_mc && findButton() == selected_mc && !selected_mc->data.isNull() && tapAllowed()) {
        BMParams params;
        params.set("conf", selected_mc->data);
        params.set("event", JsonValue(selected_mc->data["event"].asBool()));
        dispatchEvent(BMEvent(BMEvent::POINTS_SELECT, params));
    }
    ObjectsListWithTabs::mUp(event);
}

void CalendarList::init(double width, double height, double visibleHeight, double scale) {
    ObjectsListWithTabs::init(width, height, visibleHeight, scale);
    // The notice is centred by its origin: an area of 400 by 600 puts it at 200, 300.
    if (empty_mc) {
        empty_mc->setScaleX(scale);
        empty_mc->setScaleY(scale);
        empty_mc->setX(width / 2);
        empty_mc->setY(height / 2);
        addChild(empty_mc);
    }
    if (ttitle_mc) {
        ttitle_mc->setX(ttitle_mc->x() * scale);
        ttitle_mc->setY(ttitle_mc->y() * scale);
        ttitle_mc->setScaleX(scale);
        ttitle_mc->setScaleY(scale);
    }
    // The mask must not take the touches meant for the rows.
    if (pointsMask_mc) pointsMask_mc->setTouchable(false);
}
