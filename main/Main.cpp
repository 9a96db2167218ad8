/*
 * Assembles the controller from its design and moves between pages. onDesignBuilt must run before
 * init, because it guarantees the bar and the cover that init uses unchecked; init attaches the
 * listeners and prepares the store gate, and showMe then connects it. scrollContent is the one way
 * from page to page here: it picks the leaving and arriving pages from hscrollMovies_, starts
 * their tweens, records the new page number and schedules an end step. hscroll_, hscrolling_ and
 * slideNumber_ carry the state between slides.
 */
#include "main/Main.h"

#include "main/BMEvent.h"
#include "platform/design/DesignChild.h"
#include "platform/display/InputEvents.h"
#include "platform/display/TextField.h"
#include "platform/time/FrameLoop.h"
#include "platform/tween/Tween.h"

using platform::DisplayObject;
using platform::JsonValue;
using platform::Tween;

// The values repeat the header's initializers and have to be changed together with them.
void Main::resetStatics() {
    DIRECT_SCROLL = false;
    IMAGE_DIMENSION = 390;
    SINGLETONE_GEO.reset();
    GEO_INACCURACY = {1, 1, 1, 1};
    TOKEN.clear();
    API_KEY.clear();
    API_SECRET.clear();
    CAMFIND_KEY.clear();
    ASYNC_ENCODING = false;
    GPS_FIRST = false;
    EXTERNAL_INFO = "obelon-api/api/v1/monuments/[id]";
    MAP_INFO = "obelon-api/api/v1/monuments/";
    CAMERA_ROLL_ENABLED = false;
    IMAGE_SEARCH_HOST.clear();
    RECOGNITION_HOST.clear();
    VISUAL_SEARCH_HOST.clear();
    MONUMENT_HOST.clear();
    PHOTO_WORK_CLOCK = nullptr;
}

JsonValue Main::getMonuData(const JsonValue& record) {
    JsonValue data = JsonValue::object();
    data.set("id", record["id"]);
    data.set("name", record["title"]);
    data.set("location", record["location"]);
    data.set("location2", record["location2"]);
    data.set("info", record["description"]);
    data.set("credits", record["credits"]);
    data.set("imagePath", record["image"]);
    // The nested coordinates become two flat fields, which are left out entirely when the record
    // has none.
    if (record.has("coordinates")) {
        data.set("latitude", record["coordinates"]["latitude"]);
        data.set("longitude", record["coordinates"]["longitude"]);
    }
    return data;
}

Main::Main() = default;

Main::~Main() {
    if (bubbleListener_ && welcome_mc)
        welcome_mc->removeEventListener(BMEvent::BUBBLE_CLOSE, bubbleListener_);
    if (decodingListener_) platform::FrameLoop::instance().removeEnterFrame(decodingListener_);
    // The member's address serves as the key under which the delayed call is cancelled.
    platform::DelayedCall::killOf(&geoStarted_);
    // The stage is not owned and may be gone already; if it still lives, its handlers must not
    // reach a destroyed controller.
    if (auto stageView = swipeStage_.lock()) {
        stageView->removeEventListener(platform::PointerEvent::DOWN, stageDownListener_);
        stageView->removeEventListener(platform::PointerEvent::UP, stageUpListener_);
    }
}

void Main::onDesignBuilt() {
    top_mc = platform::child<Top>(*this, "top_mc");
    cover_mc = platform::child<Cover>(*this, "cover_mc");
    lpreloader_mc = platform::findChild(*this, "lpreloader_mc");
    // The wiring needs a bar and a cover; a design without them still gets working ones.
    if (!top_mc) {
        top_mc = std::make_shared<Top>();
        top_mc->setName("top_mc");
        top_mc->onDesignBuilt();
        addChild(top_mc);
    }
    if (!cover_mc) {
        cover_mc = std::make_shared<Cover>();
        cover_mc->setName("cover_mc");
        cover_mc->onDesignBuilt();
        addChild(cover_mc);
    }
    // The older guide's parts; a slot the art controller filled keeps its placeholder.
    const std::pair<std::shared_ptr<DisplayObject>*, const char*> slots[] = {
        {&home_mc, "home_mc"}, {&map_mc, "map_mc"},         {&gallery_mc, "gallery_mc"},
        {&info_mc, "info_mc"}, {&credits_mc, "credits_mc"}, {&city_mc, "city_mc"},
        {&how_mc, "how_mc"},   {&right_mc, "right_mc"},     {&menu_mc, "menu_mc"}};
    for (const auto& [slot, name] : slots) {
        if (*slot) continue;
        if (auto found = platform::findChild(*this, name)) *slot = found;
    }
    // The art app's home stands in the same place under its own class.
    if (home_mc && !dynamic_cast<IOlderHome*>(home_mc.get())) home_mc.reset();
    welcome_mc = platform::child<Welcome>(*this, "welcome_mc");
    bottom_mc = platform::child<Bottom>(*this, "bottom_mc");
    trace_txt = platform::child<platform::TextField>(*this, "trace_txt");
    // Emptied so that a second build does not list pages twice. The order below is the order of
    // scrollContent's search, which matters when empty pages are skipped; null slots and
    // placeholders that are not pages stay out.
    hscrollMovies_.clear();
    for (const auto& slot : {home_mc, map_mc, gallery_mc, info_mc, credits_mc, city_mc}) {
        if (auto page = std::dynamic_pointer_cast<IHScrollPage>(slot))
            hscrollMovies_.push_back(page);
    }
}

void Main::init() {
    if (lpreloader_mc) lpreloader_mc->setVisible(false);
    geoData_ = GeoData();
    currentSize_ = Size();
    cover_mc->addEventListener(BMEvent::LOAD_SCREEN_COMPLETE,
                               [this](platform::Event&) { coverClick(); });
    top_mc->addEventListener(Top::BACK, [this](platform::Event&) { backClick(); });
    for (const char* type : {Top::LIST, Top::QUESTION}) {
        top_mc->addEventListener(type, [this](platform::Event& event) {
            auto* report = dynamic_cast<BMEvent*>(&event);
            // A plain event still passes empty params rather than null. They live only for the
            // duration of the call, so listClick must not keep the pointer.
            BMParams empty;
            listClick(report ? &report->params : &empty);
        });
    }
    wireOlderScreens();
    hscroll_ = 0;
    hscrolling_ = false;
    // Last, so that the listeners are in place before the gate exists.
    connectToDatabase();
}

void Main::showMe(double delay) {
    if (dbConnector_) dbConnector_->connect();
}

void Main::removeLPreloader() {
    if (!lpreloader_mc) return;
    if (lpreloader_mc->parent() == this) removeChild(*lpreloader_mc);
    lpreloader_mc.reset();
}

// The first page offers the question button where the others offer back. Title pictures count from
// 1, so page 2 shows number 3.
void Main::pageDefaults(int page, const std::string& title) {
    top_mc->enableBackButton(page > 0);
    top_mc->enableQuestionButton(page == 0);
    if (title.empty()) {
        top_mc->titleNum(page + 1);
    } else {
        top_mc->titleStr(title);
    }
}

// Forward, the page waits just off the right edge; back, it waits partly uncovered on the left. At
// a width of 480 that is 482 or -96.
void Main::placeArriving(IHScrollPage& arriving, IHScrollPage* leaving, Direction way) {
    const double width = arriving.scrollW();
    if (way == Direction::Forward) {
        arriving.setPageX((leaving ? leaving->scrollW() : width) + HSCROLL_DX);
    } else {
        arriving.setPageX(-(width * PARALLAX_SHARE));
    }
}

// Starts a slide to the target page and says what became of the request. The returns before
// Started leave the page number and the running tweens untouched.
Main::Slide Main::scrollContent(int target, bool hiddenWanted, const std::string& title,
                                bool skipEmpty, Direction direction) {
    if (target == hscroll_) return Slide::SamePage;

    std::shared_ptr<IHScrollPage> leaving;
    std::shared_ptr<IHScrollPage> arriving;
    bool passedEmpty = false;
    // Finds both pages in one pass. A page whose hidden mark differs from hiddenWanted is passed
    // over. An empty target yields NoPage, unless skipEmpty lets a later page stand in: from page
    // 0 to an empty page 2, a filled page 3 is taken.
    for (const auto& page : hscrollMovies_) {
        if (page->hscrollID() == hscroll_) {
            leaving = page;
        } else if (page->hscrollID() == target || (skipEmpty && passedEmpty)) {
            const bool dropped = page->hidden() != hiddenWanted;
            if (!dropped && page->isEmpty()) {
                passedEmpty = true;
            } else if (!dropped) {
                arriving = page;
            }
        }
        if (leaving && arriving) break;
    }
    if (!arriving) return Slide::NoPage;
    // A page that is not in the view (a placeholder) has no place to slide into.
    if (arriving->pageView().parent() != this) return Slide::Refused;
    // Skipping may have chosen another page, and the direction, title and page number below must
    // follow the one really shown.
    target = arriving->hscrollID();

    DisplayObject& arrivingView = arriving->pageView();
    // A tween left from an interrupted slide would keep pulling the page to its old end.
    Tween::killTweensOf(&arrivingView);
    const platform::TweenOptions slide{.ease = platform::Easing::easeOutCubic};
    if (leaving) {
        DisplayObject& leavingView = leaving->pageView();
        Tween::killTweensOf(&leavingView);
        const bool forward = DIRECT_SCROLL ? direction == Direction::Forward : target > hscroll_;
        const int arrivingIndex = getChildIndex(arrivingView);
        const int leavingIndex = getChildIndex(leavingView);
        // Only the two pages change places; overlays above them stay above.
        if (leavingIndex >= 0 && arrivingIndex >= 0) {
            // Going forward the arriving page slides over the leaving one, so it must lie above;
            // going back it is uncovered, so it must lie below.
            if (forward && arrivingIndex < leavingIndex) {
                setChildIndex(arrivingView, leavingIndex);
            } else if (!forward && arrivingIndex > leavingIndex) {
                setChildIndex(arrivingView, leavingIndex);
            }
        }
        // The leaving page may have been caught halfway through its own entrance; it starts from
        // rest.
        leaving->setPageX(0);
        placeArriving(*arriving, leaving.get(), forward ? Direction::Forward : Direction::Back);
        arriving->showMe();
        // The mirror of placeArriving: at a width of 480 the leaving page ends at -96 forward and
        // at 482 back.
        const double leavingEnd =
            forward ? -(leaving->scrollW() * PARALLAX_SHARE) : leaving->scrollW() + HSCROLL_DX;
        Tween::to(leavingView, HSCROLL_TIME, {{Tween::Property::X, leavingEnd}}, slide);
        Tween::to(arrivingView, HSCROLL_TIME, {{Tween::Property::X, 0}}, slide);
        // The delay keeps the leaving page visible until its tween has ended.
        leaving->hideMe(HSCROLL_TIME);
    } else {
        // The first slide of a run: the page numbers decide, so it comes from the right.
        placeArriving(*arriving, nullptr, target > hscroll_ ? Direction::Forward : Direction::Back);
        arriving->showMe();
        Tween::to(arrivingView, HSCROLL_TIME, {{Tween::Property::X, 0}}, slide);
    }

    stopWorldMap();
    hscrolling_ = true;
    // Changes at the start of the slide, so hscroll() already names the arriving page while it is
    // still moving.
    hscroll_ = target;
    const std::uint64_t thisSlide = ++slideNumber_;
    // The scheduled step can outlive the controller, so it checks this first. The controller has
    // to be held by a shared_ptr; otherwise the reference is empty and the end step does nothing.
    std::weak_ptr<EventDispatcher> alive = weak_from_this();
    platform::FrameLoop& loop = platform::FrameLoop::instance();
    // With slides started at 0 and 0.2 seconds, the first end step at 0.33 finds a newer number
    // and leaves hscrolling_ set; the second, at 0.53, clears it. scrollContentComplete runs for
    // both.
    loop.schedule(loop.nowMs() + HSCROLL_TIME * 1000, [this, alive, thisSlide] {
        if (alive.expired()) return;
        // A slide that started meanwhile is still running: only its own end stops it.
        if (thisSlide == slideNumber_) hscrolling_ = false;
        scrollContentComplete();
    });
    pageDefaults(target, title);
    olderPageSteps(target);
    return Slide::Started;
}
