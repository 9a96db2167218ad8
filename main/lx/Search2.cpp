/*
 * Runs two kinds of load through the base list's one loader: the filter catalogue, fetched at a
 * showing until it has once arrived, and the searches with their further pages. The loading flags
 * of sortingData and sortingProcess tell listLoaded and listLoadError whose answer has come. The
 * choices live in one static set of lists shared by all instances, and checkSubmit works out the
 * buttons afresh from them, the field and the last search. The parts are found in onDesignBuilt,
 * which must come before init lays them out, and build must supply conf before showMe can fetch
 * the catalogue.
 */
#include "main/lx/Search2.h"

#include <cmath>

#include "main/lx/IndexLX.h"
#include "platform/design/DesignChild.h"
#include "platform/device/DialogService.h"
#include "platform/device/Services.h"
#include "platform/device/TextInput.h"
#include "platform/display/Stage.h"
#include "ui/ButtonLook.h"

// Construction, layout, the catalogue load of the first showing, the answers and paging. The
// choice lists, the mode tabs and the submit live in Search2Choices.cpp.

using platform::JsonValue;

namespace {

void show(const std::shared_ptr<platform::DisplayObject>& part, bool shown) {
    if (part) part->setVisible(shown);
}

// Multiplies the position the part has now, so it fits design coordinates only: at scale 2 an x of
// 10 becomes 20, and a second call would make it 40.
void place(const std::shared_ptr<platform::DisplayObject>& part, double scale) {
    if (!part) return;
    part->setX(part->x() * scale);
    part->setY(part->y() * scale);
    part->setScaleX(scale);
    part->setScaleY(scale);
}

}  // namespace

// Created at the first call and kept until the program ends, so choices outlive the page that made
// them.
SearchRules::SortingLists& Search2::SORTING_LISTS() {
    static SearchRules::SortingLists lists;
    return lists;
}

// Empties each category but keeps the categories themselves.
void Search2::resetSortingLists() {
    for (auto& list : SORTING_LISTS())
        list.clear();
}

Search2::Search2() {
    scrollGap = IndexLX::LOCAL_MODE ? 0 : SCROLL_GAP;
    // Not a child of this page: showMe hands it to the parent so that it covers the neighbours
    // too, and the destructor has to take it out again.
    block_mc = std::make_shared<platform::Shape>();
    block_mc->setName("block_mc");
    block_mc->setVisible(false);
}

// The stage is held weakly, as it may go first. The listener, the delayed calls and the block are
// all kept outside this object and would otherwise outlast it.
Search2::~Search2() {
    if (auto stage = stageOwner_.lock())
        stage->removeEventListener(platform::PointerEvent::DOWN, stageListener_);
    if (input_txt) input_txt->clear();
    platform::DelayedCall::killOf(slist_mc.get());
    if (block_mc && block_mc->parent()) block_mc->parent()->removeChild(*block_mc);
}

void Search2::onDesignBuilt() {
    ObjectsList::onDesignBuilt();
    ttabs_mc = platform::child<BMTabs>(*this, "ttabs_mc");
    tabs_mc = platform::child<BMTabs>(*this, "tabs_mc");
    form_mc = platform::child<platform::Container>(*this, "form_mc");
    search_btn = platform::findChild(*this, "search_btn");
    search2_btn = platform::findChild(*this, "search2_btn");
    slist_mc = platform::child<platform::Container>(*this, "slist_mc");
    // A layout without this part gets an empty container, so later code can count on slist_mc.
    if (!slist_mc) slist_mc = std::make_shared<platform::Container>();
    slist_mc->setName("slist_mc");
    empty_mc = platform::findChild(*this, "empty_mc");
    // Above the list layers, in the order the layout names.
    for (const auto& part : std::initializer_list<std::shared_ptr<platform::DisplayObject>>{
             form_mc, search_btn, search2_btn, slist_mc, tabs_mc, ttabs_mc, empty_mc})
        if (part) addChild(part);
    // This notice lies above the other parts, so it is made untouchable to leave presses to what
    // is below.
    if (empty_mc) {
        empty_mc->setVisible(false);
        empty_mc->setTouchable(false);
        empty_mc->setChildrenTouchable(false);
    }
    makeField();
    if (ttabs_mc) {
        ttabs_mc->setTintColor(0xFFFFFF);
        ttabs_mc->setUntintColor(0x5A5A5A);
        // Set before the listener is attached, so that the starting choice is not handled as a
        // user's tap.
        ttabs_mc->setId(0);
        ttabs_mc->addEventListener(BMEvent::TAB_SELECTED, [this](platform::Event& event) {
            ttabSelected(
                static_cast<int>(static_cast<BMEvent&>(event).params.number("id").value_or(0)));
        });
    }
    if (tabs_mc) {
        tabs_mc->setUnselectable(true);
        tabs_mc->setUntintColor(std::nullopt);
        // Here -1 stands for no open tab, and it is also the fallback when an event carries no id.
        tabs_mc->setId(-1);
        tabs_mc->setVisible(false);
        tabs_mc->addEventListener(BMEvent::TAB_SELECTED, [this](platform::Event& event) {
            tabSelected(
                static_cast<int>(static_cast<BMEvent&>(event).params.number("id").value_or(-1)));
        });
    }
    if (search_btn)
        searchTap_.attach(*search_btn, [this](const platform::PointerEvent&) { mClick(); });
    if (search2_btn)
        search2Tap_.attach(*search2_btn, [this](const platform::PointerEvent&) { mClick(); });
    if (form_mc) {
        // With its children untouchable the form takes the tap as a whole, wherever it lands, and
        // placeField opens the input.
        form_mc->setChildrenTouchable(false);
        formTap_.attach(*form_mc, [this](const platform::PointerEvent&) { placeField(); });
    }
    checkSubmit();
}

// Keeps two fields for one text: fake_txt is what the page shows at rest, and input_txt appears
// only while the user types. Without form_mc neither exists, which is why the other methods test
// for both.
void Search2::makeField() {
    if (!form_mc) return;
    // The layout's field is found under the name input_txt, then renamed so that the native input
    // can take that name.
    fake_txt = platform::child<platform::TextField>(*form_mc, "input_txt");
    input_txt = std::make_shared<NativeText>();
    input_txt->setName("input_txt");
    input_txt->setMaxChars(MAX_CHARS);
    input_txt->setRestrict(RESTRICT);
    input_txt->setFontFamily(INPUT_FONT);
    input_txt->setFontSize(INPUT_FONT_SIZE);
    input_txt->setColor(INPUT_COLOR);
    input_txt->setDisplayAsPassword(false);
    input_txt->setText(DEF_SEARCH_TEXT);
    input_txt->setVisible(false);
    if (fake_txt) {
        fake_txt->setName("fake_txt");
        fake_txt->setSelectable(false);
        fake_txt->setText(DEF_SEARCH_TEXT);
        // The unscaled width is kept because init multiplies it by the scale.
        designFieldWidth_ = fake_txt->width();
        input_txt->setWidth(designFieldWidth_);
    }
    form_mc->addChild(input_txt);
    using platform::TextInput;
    input_txt->addEventListener(TextInput::FOCUS_IN, [this](platform::Event&) { focusIn(); });
    input_txt->addEventListener(TextInput::FOCUS_OUT, [this](platform::Event&) { focusOut(); });
    input_txt->addEventListener(TextInput::CHANGE, [this](platform::Event&) { inputChange(); });
}

std::string Search2::fieldText() const {
    return input_txt ? input_txt->field().text() : std::string(DEF_SEARCH_TEXT);
}

// The place is taken afresh at each tap, since the page may have moved after init. The drawn field
// is hidden so that the two texts don't show on top of each other.
void Search2::placeField() {
    if (!input_txt) return;
    if (fake_txt) {
        const platform::Point at = fake_txt->localToGlobal({0, 0});
        input_txt->setX(at.x);
        input_txt->setY(at.y);
        fake_txt->setVisible(false);
    }
    input_txt->setVisible(true);
    input_txt->assignFocus();
}

void Search2::focusIn() {
    if (SearchRules::isPlaceholder(fieldText())) input_txt->setText("");
    checkSubmit();
}

// The placeholder goes back before the text is copied, or fake_txt would be left blank after an
// empty entry.
void Search2::focusOut() {
    if (fieldText().empty()) input_txt->setText(DEF_SEARCH_TEXT);
    input_txt->setVisible(false);
    if (fake_txt) {
        fake_txt->setText(fieldText());
        fake_txt->setVisible(true);
    }
    checkSubmit();
}

void Search2::closeField() {
    if (!input_txt || !input_txt->visible()) return;
    // Hiding the focused input takes its focus away, which reports the focus-out.
    input_txt->setVisible(false);
    // If the focus-out was already reported, focusOut has made fake_txt visible and this is
    // skipped; if not, the hand-over is done here.
    if (fake_txt && !fake_txt->visible()) focusOut();
}

void Search2::inputChange() {
    showEmpty(false);
    if (fake_txt) fake_txt->setText(fieldText());
    checkSubmit();
}

// A load with npreloader_mc present counts as a further page, not as a fresh search.
bool Search2::freshLoadRunning() const {
    return loading() && !npreloader_mc;
}

// Has to be called after any change to the field, the choices, the last search or the loading
// state, as submitEnabled_ is only as recent as the last call.
void Search2::checkSubmit() {
    const std::string text = fieldText();
    if (fake_txt) {
        auto format = fake_txt->defaultTextFormat();
        format.color = SearchRules::isPlaceholder(text) ? PLACEHOLDER_COLOR : INPUT_COLOR;
        fake_txt->setDefaultTextFormat(format);
        // The same text is set again so that the new default format takes hold on it.
        fake_txt->setText(fake_txt->text());
    }
    checkSortings();
    SearchRules::SubmitState state;
    state.fieldText = text;
    state.anySelected = SearchRules::anySelected(SORTING_LISTS());
    // Kept apart from the text, because value_or makes "never searched" and "searched with an
    // empty field" look the same.
    state.searched = _lastSearch.has_value();
    state.lastSearch = _lastSearch.value_or("");
    state.lastParams = _lastParams.value_or("");
    state.params = SearchRules::collectSortingData(SORTING_LISTS());
    state.freshLoadRunning = freshLoadRunning();
    submitEnabled_ = SearchRules::canSubmit(state);
    for (const auto& button : {search_btn, search2_btn}) {
        if (button) ButtonLook::show(*button, submitEnabled_, DISABLED_ALPHA);
    }
}

void Search2::checkSortings() {
    if (tabs_mc) tabs_mc->setMarkedPoints(SearchRules::markedCategories(SORTING_LISTS()));
}

// Only the first call counts; later sections and types are ignored.
void Search2::build(const platform::XmlNode& section, const std::string& type, const std::string&) {
    if (_built) return;
    _built = true;
    _type = type;
    conf = section;
}

double Search2::hideMe(double delay) {
    closeField();
    return ObjectsList::hideMe(delay);
}

// The catalogue is asked for at the first showing with a section. A failed load leaves loaded
// false, so a later showing tries again; a running one is not doubled.
double Search2::showMe(double delay) {
    const double shown = ObjectsList::showMe(delay);
    if (sortingData.loaded || sortingData.loading || conf.isNull()) return shown;
    // Set before loadList, because listLoaded tells the catalogue's answer by this flag.
    sortingData.loading = true;
    if (parent()) parent()->addChild(block_mc);
    block_mc->setVisible(true);
    auto dialogs = platform::Services::dialogs();
    if (dialogs && dialogs->isSupported()) {
        const platform::XmlNode messages = conf.child("messages").child("getting-filters");
        dialogs->showProgress(PROGRESS_DIALOG, messages.childText("title"),
                              messages.childText("message"));
    }
    loadList(conf.childText("filters-src"));
    centreSpinner(1, false);
    return shown;
}

// An answer takes one of three ways: the catalogue while sortingData is loading, the plain base
// handling when no search is running, and otherwise a search, whose body is regrouped before the
// base sees it.
std::optional<bool> Search2::listLoaded(const platform::HttpCompleteEvent* event,
                                        std::optional<JsonValue> page) {
    if (sortingData.loading) {
        const std::optional<bool> taken = ObjectsList::listLoaded(event, std::move(page));
        // A base answer of nullopt counts as taken. The catalogue also needs status 200 and an
        // object, or it is handled as failed.
        const bool ok = taken.value_or(true) && _listStatus == 200 && _data.isObject();
        catalogueArrived(ok, ok ? std::optional<JsonValue>(_data) : std::nullopt);
        return taken;
    }
    if (!sortingProcess.loading) return ObjectsList::listLoaded(event, std::move(page));
    sortingProcess.loaded = true;
    sortingProcess.loading = false;
    std::optional<JsonValue> answer;
    if (event && _listStatus == 200) answer = JsonValue::parse(event->text());
    // A body that is not a JSON object counts as an answer with another status.
    if (!answer || !answer->isObject()) {
        if (_listStatus == 200) _listStatus = 0;
        answer = JsonValue::object();
    }
    // The base is given the grouped results in the form {"data": [...]}, so two groups arrive as a
    // data array of two entries.
    JsonValue grouped = JsonValue::object();
    JsonValue list = JsonValue::array();
    for (const JsonValue& result : SearchRules::groupResults(*answer, mode() == 1))
        list.push(result);
    grouped.set("data", list);
    const std::optional<bool> taken = ObjectsList::listLoaded(event, grouped);
    // Judged after the base has handled the page, so a further page without results doesn't raise
    // the notice while earlier cards remain.
    if (images.empty()) showEmpty(true);
    enableBars();
    checkSubmit();
    return taken;
}

// The loading state ends first, so that the bars and buttons are worked out without it. A good
// answer replaces all the lists, along with whatever was chosen in them.
void Search2::catalogueArrived(bool ok, const std::optional<JsonValue>& answer) {
    endCatalogueLoad();
    if (ok && answer) {
        sortingData.loaded = true;
        SORTING_LISTS() = SearchRules::catalogue(*answer);
    } else {
        // The next showing asks again: the base would refuse the same template.
        _listPath.clear();
    }
    enableBars();
    checkSubmit();
}

void Search2::endCatalogueLoad() {
    block_mc->setVisible(false);
    auto dialogs = platform::Services::dialogs();
    if (dialogs && dialogs->isSupported()) dialogs->dismissProgress(PROGRESS_DIALOG);
    sortingData.loading = false;
}

void Search2::listLoadError() {
    // Read before the base handles the error, since that may change npreloader_mc.
    const bool freshLoad = !npreloader_mc;
    ObjectsList::listLoadError();
    if (sortingData.loading) {
        catalogueArrived(false, std::nullopt);
        return;
    }
    if (!sortingProcess.loading) return;
    sortingProcess.loading = false;
    // A failed further page skips this and keeps the last search, so its results and the path for
    // paging still stand.
    if (freshLoad) {
        // The same search may be sent again.
        _lastSearch.reset();
        _lastParams.reset();
        _listPath.clear();
    }
    enableBars();
    checkSubmit();
}

// Asks for the next page with the path and settings of the running list. It does nothing during a
// load, before a first search has set a path, or while there are no cards.
void Search2::bottomReached() {
    if ((ntpreloader_mc && ntpreloader_mc->visible()) || loading() || _listPath.empty() ||
        images.empty())
        return;
    loadList(_listPath, _pointPath, _loadingInfo, true, _align, "POST");
    // The flag is raised only if a load really started, or the next unrelated answer would be
    // taken for search results.
    if (loading()) sortingProcess.loading = true;
}

void Search2::enableBars() {
    if (ttabs_mc) ttabs_mc->setEnable(true);
    if (tabs_mc) tabs_mc->setEnable(true);
}

void Search2::showEmpty(bool shown) {
    show(empty_mc, shown);
}

// The order matters: the filter bar and the bottom button are placed first, because the list's
// limits, the notice, the masks and the spinner are all worked out from them.
void Search2::init(double width, double height, double visibleHeight, double scale) {
    ObjectsList::init(width, height, visibleHeight, scale);
    for (const auto& part : std::initializer_list<std::shared_ptr<platform::DisplayObject>>{
             form_mc, search_btn, slist_mc, tabs_mc, ttabs_mc})
        place(part, scale);
    // Keeps the same margin below as at the left. With a design x of 20, scale 2, a scaled height
    // of 120 and a page height of 1000, x becomes 40 and y 1000 - 120 - 40 = 840.
    if (search2_btn) {
        const double x = search2_btn->x() * scale;
        search2_btn->setScaleX(scale);
        search2_btn->setScaleY(scale);
        search2_btn->setX(x);
        search2_btn->setY(height - search2_btn->height() - x);
    }
    double barBottom = 0;
    if (tabs_mc) {
        // The background is measured inside tabs_mc, so its height still needs the scale; without
        // one, the bar's whole height is used.
        const auto background = platform::findChild(*tabs_mc, "bg_mc");
        barBottom = tabs_mc->y() + (background ? background->height() * scale : tabs_mc->height());
    }
    listTop_ = barBottom;
    // Leaves the button's margin above it as well: with y 840 and x 40 the list ends at 800.
    listBottom_ = search2_btn ? search2_btn->y() - search2_btn->x() : visibleHeight;
    if (empty_mc) {
        empty_mc->setScaleX(scale);
        empty_mc->setScaleY(scale);
        empty_mc->setX(width / 2);
        // Halfway between the bar and the button: 200 and 840 give 520.
        empty_mc->setY((barBottom + (search2_btn ? search2_btn->y() : visibleHeight)) / 2);
    }
    if (input_txt && fake_txt) {
        // Always below the scaled size: 30.4 rounds up to 31 and gives 30, while exactly 30 gives
        // 29.
        input_txt->setFontSize(static_cast<unsigned>(std::ceil(INPUT_FONT_SIZE * scale) - 1));
        input_txt->setWidth(designFieldWidth_ * scale);
        const platform::Point at = fake_txt->localToGlobal({0, 0});
        input_txt->setX(at.x);
        input_txt->setY(at.y);
    }
    // The touch area ends where the list does and starts at the page's top, where the content
    // rests; mDown takes only presses below the filter bar. The cards show only between the
    // bars and the bottom button.
    paintRect(*hit_mc, 0x000000, 0, width, std::max(0.0, listBottom_));
    // A page too short for bars and button gives a height of 0, not a negative one.
    paintRect(*pointsMask_mc, 0xFFFFFF, 1, width, std::max(0.0, listBottom_ - listTop_));
    pointsMask_mc->setY(listTop_);
    if (preloader_mc) {
        // Given in unscaled units: the middle of a width of 640 at scale 2 is 160.
        preloader_mc->setX(width / 2 / scale);
        preloader_mc->setY((listTop_ + listBottom_) / 2 / scale);
    }
    // Cleared first, or each further call would lay another half-transparent sheet on top and
    // darken the block.
    block_mc->clear();
    block_mc->beginFill(0x000000, 0.5);
    block_mc->drawRect(0, 0, width, height);
    block_mc->endFill();
}
