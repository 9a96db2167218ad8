/*
 * Fills one panel from a tour's JSON record and turns taps on it into reports. A build for a new
 * address hides and empties the panel and leaves the loading to the base class; listLoaded then
 * stacks the parts downwards with a running y, hides those without data and hands the rest to
 * reveal, which shows them one after another. The list rows live in rows_, which addRow fills,
 * clearInfo empties, and findButton and mUp search. A reveal's delayed calls are keyed by the
 * address of revealKey_, so a new build or the destructor can cancel them.
 */
#include "main/lx/TourInfo.h"

#include "main/lx/Image.h"
#include "platform/design/DesignChild.h"
#include "platform/design/DesignLibrary.h"
#include "platform/text/TextCase.h"
#include "platform/time/FrameLoop.h"
#include "ui/BMUtils.h"

using platform::DisplayObject;
using platform::JsonValue;
using platform::TextField;

namespace {

constexpr int INFO_ROWS = 4;
constexpr double TITLE_GAP = 50;
constexpr double INFO_GAP = 10;
constexpr double COUNT_GAP = 40;
constexpr double RULE_GAP = 40;
constexpr double TEXT_GAP = 90;
constexpr double LIST_TITLE_GAP = 40;
constexpr double ROW_GAP = 35;
constexpr double FOOT_GAP = 10;

std::string upper(const std::string& text) {
    return platform::text::TextCase::upper(text);
}

std::shared_ptr<TextField> textOf(const std::shared_ptr<platform::Container>& row) {
    return row ? platform::child<TextField>(*row, "txt") : nullptr;
}

// A number counts as text even when it is 0; null, booleans, lists and objects count as missing,
// like the empty string.
bool nonEmptyText(const JsonValue& value) {
    return value.isString() ? !value.asString().empty() : value.isNumber();
}

}  // namespace

TourInfo::~TourInfo() {
    platform::DelayedCall::killOf(&revealKey_);
}

void TourInfo::onDesignBuilt() {
    ExhibitInfo::onDesignBuilt();
    _noImages = true;
    _scrollingAlways = true;
    list_mc = platform::child<platform::Container>(*panel_mc, "list_mc");
    gtitle_mc = platform::findChild(*panel_mc, "gtitle_mc");
    // The preloader is added after the panel and so is drawn in front of it.
    points_mc->addChild(panel_mc);
    points_mc->addChild(preloader_mc);
}

std::shared_ptr<platform::Container> TourInfo::infoRow(int index) const {
    return platform::child<platform::Container>(*panel_mc, "info" + std::to_string(index) + "_mc");
}

// An address already held leaves the page as it is. For another one the panel stays hidden until
// listLoaded has filled it, and remains hidden if the answer is a failure.
void TourInfo::build(const std::string& url) {
    if (holds(url)) return;
    panel_mc->setVisible(false);
    preloader_mc->setVisible(true);
    clearInfo();
    ExhibitInfo::build(url);
}

// Pending reveal calls go first, since they would turn parts visible while the next tour is
// loading. Positions and the description's height are put back so that nothing of the previous
// tour's layout carries over.
void TourInfo::clearInfo() {
    platform::DelayedCall::killOf(&revealKey_);
    title_txt->setText("");
    title_txt->setVisible(true);
    for (int index = 0; index < INFO_ROWS; ++index) {
        auto row = infoRow(index);
        if (!row) continue;
        if (auto text = textOf(row)) text->setText("");
        row->setY(0);
    }
    for (const auto& part : {hline_mc, gtitle_mc, std::shared_ptr<DisplayObject>(info_txt),
                             std::shared_ptr<DisplayObject>(list_mc)})
        if (part) part->setY(0);
    if (info_txt) {
        info_txt->setAutoSize(platform::AutoSize::None);
        info_txt->setHeight(30);
    }
    // The parent holds the views too, so clearing rows_ alone would leave the old rows on screen.
    for (const Row& row : rows_)
        if (row.view->parent()) row.view->parent()->removeChild(*row.view);
    rows_.clear();
}

void TourInfo::listLoaded(const std::string& body) {
    superListLoaded(body);
    preloader_mc->setVisible(false);
    if (!answerSucceeded(_data, _listStatus)) return;
    const JsonValue item = record();
    std::vector<std::shared_ptr<DisplayObject>> shown;

    // Auto-sizing comes before height() is read, so a title of several lines pushes the rest down.
    // A title at y 20 that is 60 high starts the next part at 20 + 60 + 50 = 130.
    title_txt->setAutoSize(platform::AutoSize::Left);
    title_txt->setText(upper(item["title"].asString()));
    shown.push_back(title_txt);
    double y = title_txt->y() + title_txt->height() + TITLE_GAP;

    const char* keys[] = {"address", "date_range", "time_range"};
    for (int index = 0; index < 3; ++index) {
        auto row = infoRow(index);
        if (!row) continue;
        const JsonValue value = item[keys[index]];
        auto text = textOf(row);
        // A row without a value takes no room: y stays, and the next row moves up into its place.
        if (!nonEmptyText(value) || !text) {
            row->setVisible(false);
            continue;
        }
        text->setText(BMUtils::cutSingleLine(*text, upper(value.asString())));
        row->setY(y);
        row->setVisible(true);
        shown.push_back(row);
        y += row->height() + INFO_GAP;
    }
    if (auto count = infoRow(3)) {
        const JsonValue total = item["total_exhibits"];
        if (total.isNumber() && textOf(count)) {
            textOf(count)->setText(total.asString());
            count->setY(y);
            count->setVisible(true);
            shown.push_back(count);
            y += count->height() + COUNT_GAP;
        } else {
            count->setVisible(false);
        }
    }
    // The rule is placed by the button, not by the rows above, and y starts again below it. A
    // button at y 300 that is 50 high puts the rule at 340; a rule 2 high puts the description at
    // 382.
    if (hline_mc && panelBtn0) {
        hline_mc->setY(panelBtn0->y() + 0.8 * panelBtn0->height());
        hline_mc->setVisible(true);
        shown.push_back(hline_mc);
        y = hline_mc->y() + hline_mc->height() + RULE_GAP;
    }
    if (info_txt) {
        const JsonValue description = item["description"];
        if (description.isString() && !description.asString().empty()) {
            // The server sends descriptions as HTML of its small subset; as plain text its
            // tags would show.
            info_txt->setHtmlText(description.asString());
            info_txt->setAutoSize(platform::AutoSize::Left);
            info_txt->setY(y);
            info_txt->setVisible(true);
            shown.push_back(info_txt);
            y += info_txt->height() + TEXT_GAP;
        } else {
            info_txt->setVisible(false);
        }
    }

    const JsonValue exhibits = item["exhibits"];
    const JsonValue galleries = item["galleries"];
    // Galleries are listed only when there is no exhibit to list. With neither, the heading and
    // the list are hidden and the background keeps its height.
    const bool listExhibits = exhibits.isArray() && !exhibits.elements().empty();
    const bool listGalleries =
        !listExhibits && galleries.isArray() && !galleries.elements().empty();
    if (list_mc && (listExhibits || listGalleries)) {
        if (gtitle_mc) {
            gtitle_mc->setY(y);
            gtitle_mc->setVisible(true);
            shown.push_back(gtitle_mc);
            y += gtitle_mc->height() + LIST_TITLE_GAP;
        }
        list_mc->setY(y);
        list_mc->setVisible(true);
        // rowY counts inside list_mc from 0, while y counts in the panel and grows by the same
        // steps. Rows 100 high stand at 0, 135 and 270.
        double rowY = 0;
        for (const JsonValue& entry : (listExhibits ? exhibits : galleries).elements()) {
            const double before = rowY;
            addRow(entry, listExhibits ? "exhibit" : "gallery", rowY);
            y += rowY - before;
            shown.push_back(rows_.back().view);
        }
        if (panelBg_mc) panelBg_mc->setHeight(y + FOOT_GAP);
    } else {
        if (gtitle_mc) gtitle_mc->setVisible(false);
        if (list_mc) list_mc->setVisible(false);
    }
    if (panelBtn0) panelBtn0->setVisible(true);
    panel_mc->setVisible(true);
    reveal(shown);
}

// The record kinds differ: an exhibit has its title in "name" and its picture in "image", a
// gallery in "title" and "image.src". over_mc is made transparent, yet its height still sets the
// distance to the next row.
void TourInfo::addRow(const JsonValue& record, const std::string& type, double& rowY) {
    auto view = platform::DesignLibrary::instance().build<platform::Container>(ROW_SYMBOL);
    if (!view) return;
    view->setY(rowY);
    auto over = platform::findChild(*view, "over_mc");
    if (over) over->setAlpha(0);
    rowY += (over ? over->height() : view->height()) + ROW_GAP;
    const bool exhibit = type == "exhibit";
    if (auto text = textOf(view))
        text->setText(
            BMUtils::cutSingleLine(*text, upper(record[exhibit ? "name" : "title"].asString())));
    if (auto tile = platform::child<Image>(*view, "img_mc"))
        tile->init(exhibit ? record["image"].asString() : record["image"]["src"].asString(),
                   Image::Sizing::Cover, Image::MIDDLE);
    view->setChildrenTouchable(false);
    list_mc->addChild(view);
    rows_.push_back({view, record, type});
}

// Hides the parts, then shows them 1/22 second apart: the first with no delay, the twelfth after
// 11/22 s = 500 ms. The calls hold weak pointers, so a waiting call does not keep a removed row
// alive.
void TourInfo::reveal(const std::vector<std::shared_ptr<DisplayObject>>& parts) {
    platform::DelayedCall::killOf(&revealKey_);
    double delay = 0;
    for (const auto& part : parts) {
        part->setVisible(false);
        std::weak_ptr<DisplayObject> held = part;
        platform::DelayedCall::call(&revealKey_, delay * 1000, [held] {
            if (auto shown = held.lock()) shown->setVisible(true);
        });
        delay += REVEAL_STEP;
    }
}

std::shared_ptr<DisplayObject> TourInfo::findButton() {
    if (auto found = ExhibitInfo::findButton()) return found;
    const platform::Point point = pointerOnStage();
    for (const Row& row : rows_)
        if (row.view->visible() &&
            row.view->hitTestPoint(point.x, point.y, platform::HitTest::Shape))
            return row.view;
    return nullptr;
}

// A row is reported when press and release meet on it without a drag. A release without an event
// is never handled here and goes to the exhibit page.
void TourInfo::mUp(platform::PointerEvent* event) {
    const bool dragged = wasScrolled;
    const std::shared_ptr<DisplayObject> pressed = selected_mc;
    const std::shared_ptr<DisplayObject> under = event ? findButton() : nullptr;
    bool handled = false;
    if (event && !dragged && under && under == pressed) {
        for (const Row& row : rows_) {
            if (row.view != under) continue;
            BMParams params;
            params.set(row.type, row.conf);
            report(params);
            handled = true;
        }
    }
    if (event && !dragged && panelBtn0 && under == panelBtn0) {
        reportMap();
        handled = true;
    }
    if (!handled) {
        ExhibitInfo::mUp(event);
        return;
    }
    // A row or the map button leads there only: the exhibit page's own reports (its exhibit
    // route for btn0 among them) would send the tour's id elsewhere.
    superMUp(event);
    selected_mc.reset();
}

void TourInfo::reportMap() {
    const JsonValue item = record();
    const JsonValue first = item["galleries"][std::size_t{0}];
    const JsonValue coords = first["coords"];
    // It is enough that coords is an object; its lat and lng are passed on as they stand.
    const bool located = first.isObject() && coords.isObject();
    JsonValue tour = JsonValue::object();
    tour.set("id", item["id"]);
    tour.set("lat", located ? coords["lat"] : JsonValue(-1));
    tour.set("lng", located ? coords["lng"] : JsonValue(-1));
    BMParams params;
    params.set("tour", tour);
    report(params);
}

void TourInfo::init(double width, double height, double visibleHeight, double scale) {
    ExhibitInfo::init(width, height, visibleHeight, scale);
    back_mc->setMask(nullptr);
    // The height is in design units: with realH 1920, scale 2 and back_mc at y 100 it is 960 - 100
    // = 860, and the preloader sits 430 below that top.
    const double areaHeight = resizeInfo.realH / scale - back_mc->y();
    back_mc->setHeight(areaHeight);
    preloader_mc->setX(back_mc->x() + width / scale / 2);
    preloader_mc->setY(back_mc->y() + areaHeight / 2);
}
