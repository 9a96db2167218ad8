/*
 * Binds the page's parts, lays them out for a screen and empties them between records.
 * onDesignBuilt has to come first, since the other methods use the parts it finds, and init stores
 * the screen sizes that reset later reads. build goes through reset before it starts a load, so
 * nothing of the old record stays on the panel. Parts inside points_mc are placed in design units
 * and scaled with it, while the page's direct children are placed in screen pixels. The remaining
 * helpers turn names into upper-case label markup and fit the gallery line to its space.
 */
#include "main/lx/ExhibitInfo.h"

#include <algorithm>

#include "main/lx/ImageTitleMulti.h"
#include "main/lx/IndexLX.h"
#include "platform/design/DesignChild.h"
#include "platform/display/Tint.h"
#include "platform/text/HtmlMarkup.h"
#include "platform/text/TextCase.h"
#include "platform/tween/Tween.h"
#include "ui/BMUtils.h"

using platform::DisplayObject;
using platform::TextField;

ExhibitInfo::ExhibitInfo() = default;

ExhibitInfo::~ExhibitInfo() {
    // In a destructor a virtual call runs this class's own version, so a derived page's override
    // of removeLikeLoader is not reached from here.
    removeLikeLoader();
    removeMapLoader();
}

void ExhibitInfo::onDesignBuilt() {
    // The base goes first, because panel_mc is dereferenced right after it.
    Home::onDesignBuilt();
    isEvent_ = false;
    setFromPage(NO_PAGE);
    title_txt = platform::child<TextField>(*panel_mc, "title_txt");
    // The title is created when the design lacks one, so reset can use it without the null test
    // that the optional parts need.
    if (!title_txt) {
        title_txt = std::make_shared<TextField>();
        panel_mc->addChild(title_txt);
    }
    author_txt = platform::child<TextField>(*panel_mc, "author_txt");
    authorArrow_mc = platform::findChild(*panel_mc, "authorArrow_mc");
    date_txt = platform::child<TextField>(*panel_mc, "date_txt");
    date_mc = platform::findChild(*panel_mc, "date_mc");
    gallery_mc = platform::child<platform::Container>(*panel_mc, "gallery_mc");
    addToMap_btn = platform::findChild(*panel_mc, "addToMap_btn");
    removeFromMap_btn = platform::findChild(*panel_mc, "removeFromMap_btn");
    info_txt = platform::child<TextField>(*panel_mc, "info_txt");
    panelBg_mc = platform::findChild(*panel_mc, "bg_mc");
    panelBtn0 = platform::findChild(*panel_mc, "btn0");
    hline_mc = platform::findChild(*panel_mc, "hline_mc");
    hline2_mc = platform::findChild(*panel_mc, "hline2_mc");
    dicon_mc = platform::findChild(*panel_mc, "dicon_mc");
    bpanel_mc = platform::child<platform::Container>(*this, "bpanel_mc");
    if (bpanel_mc) {
        bottomBtn0 = platform::findChild(*bpanel_mc, "btn0");
        share_btn = platform::findChild(*bpanel_mc, "share_btn");
        like_btn = platform::findChild(*bpanel_mc, "like_btn");
        addToCalendar_btn = platform::findChild(*bpanel_mc, "addToCalendar_btn");
        if (like_btn) likeIcon_ = platform::findChild(*like_btn, "icon_mc");
    }
    tshadow_mc = platform::findChild(*this, "tshadow_mc");
    // The design height is kept because reset gives it back to the panel's background for each new
    // record.
    panelBgHeight_ = panelBg_mc ? panelBg_mc->height() : 0;

    buttons.clear();
    for (const auto& part :
         {panelBtn0, zoom_btn, std::shared_ptr<DisplayObject>(author_txt), addToMap_btn,
          removeFromMap_btn, bottomBtn0, share_btn, like_btn, addToCalendar_btn}) {
        // Parts the design lacks are skipped, so the list holds no null entries.
        if (!part) continue;
        buttons.push_back(part);
        quietChildren(*part);
        showFrame(part.get(), 1);
    }
    // Added in this order, back_mc lies beneath the slider, the panel and the preloader.
    points_mc->addChild(back_mc);
    if (slider_mc) points_mc->addChild(slider_mc);
    points_mc->addChild(panel_mc);
    points_mc->addChild(preloader_mc);
    if (bpanel_mc) {
        bpanel_mc->setVisible(false);
        liked_ = false;
        // The bar belongs to the page and not to points_mc, so the mask that init puts on
        // points_mc does not clip it.
        addChild(bpanel_mc);
        addChild(hit_mc);
        addChild(scroll_mc);
    }
    if (tshadow_mc) {
        tshadow_mc->setTouchable(false);
        tshadow_mc->setChildrenTouchable(false);
    }
    _ignoreHomeResize = true;
    _scrollingAlways = false;
    applyIsEvent();
}

void ExhibitInfo::init(double width, double height, double visibleHeight, double scale) {
    Home::init(width, height, visibleHeight, scale);
    resizeInfo = {width, visibleHeight, scale, height};
    preloader_mc->setX(back_mc->x() + back_mc->getBounds(*back_mc).width / 2);
    // points_mc is scaled, so the middle is given in its own units: a height of 1200 at scale 2
    // gives 300.
    preloader_mc->setY(height / scale / 2);
    points_mc->setScaleX(scale);
    points_mc->setScaleY(scale);
    if (tshadow_mc) {
        tshadow_mc->setScaleX(scale);
        tshadow_mc->setScaleY(scale);
        addChild(tshadow_mc);
    }
    if (backgroundShape()) paintRect(*backgroundShape(), PAGE_COLOR, 1, width, height);
    if (bpanel_mc) {
        bpanel_mc->setScaleX(scale);
        bpanel_mc->setScaleY(scale);
        auto barBg = platform::findChild(*bpanel_mc, "bg_mc");
        const double barHeight = barBg ? barBg->height() : bpanel_mc->getBounds(*bpanel_mc).height;
        // The bar's height is in design units and its position in pixels: a bar 100 high at scale
        // 2 on a screen of 1334 starts at 1134.
        bpanel_mc->setY(height - barHeight * scale);
    }
    // back_mc is placed in design units, while the hit area and the page mask are drawn in pixels,
    // hence the scale.
    const double top = back_mc->y() * scale;
    hit_mc->clear();
    hit_mc->beginFill(0x000000, 0);
    // The area ends hitBottomGap pixels above the visible bottom, a gap that derived pages can
    // set. A negative height becomes zero.
    hit_mc->drawRect(0, top, width, std::max(0.0, visibleHeight - top - hitBottomGap));
    // This sliver makes the shape's bounds start at the top of the page instead of at the picture.
    hit_mc->drawRect(0, 0, width, 0.01);
    hit_mc->endFill();
    // init can run again for another size, so each mask is created once and only repainted
    // afterwards.
    if (!pointsMask_mc) {
        pointsMask_mc = std::make_shared<platform::Shape>();
        pointsMask_mc->setName("pointsMask_mc");
        addChild(pointsMask_mc);
    }
    // The mask shows the strip from the picture's top to the visible bottom: with top 100 and a
    // visible height of 900 it is 800 high and starts at 100.
    paintRect(*pointsMask_mc, 0x000000, 1, width, std::max(0.0, visibleHeight - top));
    pointsMask_mc->setY(top);
    points_mc->setMask(pointsMask_mc);
    // Measured in points_mc's units, because the mask made from it is a child of points_mc and
    // gets scaled along with it.
    const platform::Rect area = back_mc->getBounds(*points_mc);
    if (!backMask_mc) {
        backMask_mc = std::make_shared<platform::Shape>();
        backMask_mc->setName("backMask_mc");
        points_mc->addChild(backMask_mc);
    }
    paintRect(*backMask_mc, 0x000000, 1, 640, std::max(1.0, area.height));
    backMask_mc->setY(back_mc->y());
    back_mc->setMask(backMask_mc);
    scroll_mc->setScaleX(scale);
    scroll_mc->setScaleY(scale);
    scroll_mc->setX(612 * scale);
    scroll_mc->setY(431 * scale);
    // Needs the position set just above: at scale 2 the bar starts at 862, so a height of 1334
    // leaves 457 with 15 kept free below.
    scroll_mc->setHeight(std::max(0.0, height - scroll_mc->y() - 15));
}

void ExhibitInfo::setIsEvent(bool event) {
    isEvent_ = event;
    applyIsEvent();
}

void ExhibitInfo::applyIsEvent() {
    if (author_txt) author_txt->setVisible(!isEvent_);
    if (panelBtn0) panelBtn0->setVisible(!isEvent_);
    applyEventButtons();
}

// An event takes no like or map action: its buttons look disabled. A guest's tap still leads to
// the login gate, so they take taps until the user signs in.
void ExhibitInfo::applyEventButtons() {
    // For an event, a guest gets dimmed buttons that still take taps, and a signed-in user gets
    // dimmed ones that do not. For an exhibit they are fully opaque and take taps in both cases.
    const bool live = !isEvent_ || IndexLX::TOKEN.empty();
    const double alpha = isEvent_ ? DIMMED : 1;
    std::vector<std::shared_ptr<DisplayObject>> parts{like_btn};
    // A removal on its way keeps the map buttons dimmed until its answer.
    if (!mapLoader_) parts.insert(parts.end(), {addToMap_btn, removeFromMap_btn});
    for (const auto& part : parts) {
        if (!part) continue;
        part->setAlpha(alpha);
        part->setTouchable(live);
    }
}

double ExhibitInfo::showMe(double delay) {
    // The user may have signed in at the login gate since the page was filled.
    applyEventButtons();
    return Home::showMe(delay);
}

const std::string& ExhibitInfo::url() const {
    // A reference is returned, so the empty result has to outlive the call.
    static const std::string none;
    const std::string* text = confText();
    return text ? *text : none;
}

void ExhibitInfo::build(const std::string& url) {
    if (holds(url)) return;
    reset();
    _built = true;
    // Stored after reset, which clears conf.
    conf = url;
    panel_mc->setVisible(false);
    loadList(url);
}

bool ExhibitInfo::holds(const std::string& url) const {
    const std::string* held = confText();
    // A matching address is not enough: when its load no longer stands, build loads the record
    // again.
    return held && *held == url && loadStands();
}

void ExhibitInfo::setLikePathes(const std::string& like, const std::string& unlike) {
    likePath_ = like;
    unlikePath_ = unlike;
}

void ExhibitInfo::setAddMapPathes(const std::string& add, const std::string& remove) {
    addMapPath_ = add;
    removeMapPath_ = remove;
}

void ExhibitInfo::reset() {
    _built = false;
    _listPath.clear();
    conf.reset();
    zoom_btn->setVisible(false);
    view_mc->setVisible(false);
    title_txt->setText("");
    if (author_txt) {
        // A negative width means not measured yet. It is read once, on the first reset, before
        // later labels can change the field's size.
        if (authorWidth_ < 0) authorWidth_ = author_txt->boxWidth();
        author_txt->setText("");
    }
    if (date_txt) date_txt->setText("");
    if (date_mc) {
        if (auto text = platform::child<TextField>(*date_mc, "txt")) text->setText("");
    }
    if (authorArrow_mc) authorArrow_mc->setVisible(false);
    if (gallery_mc) {
        gallery_mc->setChildrenTouchable(false);
        if (auto text = galleryText()) {
            if (txtWidth_ < 0) txtWidth_ = text->boxWidth();
            text->setText("");
        }
        if (auto arrow = galleryArrow()) arrow->setVisible(false);
    }
    if (info_txt) {
        // Automatic sizing is switched off first, since it would fit the field to its text and
        // override the height set below.
        info_txt->setAutoSize(platform::AutoSize::None);
        info_txt->setText("");
        info_txt->setHeight(10);
    }
    for (const char* name : {"btn0", "btn1", "btn2", "btn3", "btn4", "btn5"})
        if (auto button = platform::findChild(*panel_mc, name)) button->setVisible(false);
    for (const auto& part : {hline_mc, dicon_mc, std::shared_ptr<DisplayObject>(bpanel_mc)})
        if (part) part->setVisible(false);
    if (authors_mc) authors_mc->removeChildren();
    // The two lists run in parallel, one id for each label, so they have to be emptied together.
    authors_.clear();
    authorIds_.clear();
    if (panelBg_mc) panelBg_mc->setHeight(panelBgHeight_);
    if (addToMap_btn && removeFromMap_btn) {
        addToMap_btn->setVisible(true);
        removeFromMap_btn->setVisible(false);
        // The loader goes before the buttons are set, because applyEventButtons passes over the
        // map buttons as long as mapLoader_ is set.
        removeMapLoader();
        enableMapButtons(true);
    }
    if (bpanel_mc) {
        removeLikeLoader();
        liked_ = false;
        tintLikeIcon(false);
    }
    panel_mc->setY(panelStartY);
    // Before init has run there is no scale yet, and 1 avoids a division by zero.
    const double scale = resizeInfo.S > 0 ? resizeInfo.S : 1;
    preloader_mc->setY(resizeInfo.realH / scale / 2);
    preloader_mc->gotoAndStop(1);
    if (slider_mc) slider_mc->fullDestroy();
    // Comes last, because enableMapButtons(true) has just made the map buttons fully opaque, and
    // for an event they have to be dimmed again.
    applyEventButtons();
}

void ExhibitInfo::enableMapButtons(bool on) {
    for (const auto& button : {addToMap_btn, removeFromMap_btn}) {
        if (!button) continue;
        button->setAlpha(on ? 1 : DIMMED);
        button->setTouchable(on);
    }
}

void ExhibitInfo::tintLikeIcon(bool liked) {
    if (!likeIcon_) return;
    // A colour tween still running on the icon would paint over the tint set here.
    platform::Tween::killTweensOf(likeIcon_.get());
    likeIcon_->setColorTransform(platform::tint(liked ? LIKED_TINT : UNLIKED_TINT, 1));
}

void ExhibitInfo::mainImageLoaded(const platform::Event& event) {
    Home::mainImageLoaded(event);
}

std::string ExhibitInfo::upperText(const std::string& html) {
    std::string result;
    // Plain text is gathered into a run and converted as a whole, so a character of several bytes
    // is never split. Tags and references are copied as they are: "<u>Tom &amp; Al</u>" becomes
    // "<u>TOM &amp; AL</u>".
    std::string run;
    auto flush = [&] {
        result += platform::text::TextCase::upper(run);
        run.clear();
    };
    for (std::size_t at = 0; at < html.size();) {
        const char c = html[at];
        const char closer = c == '<' ? '>' : c == '&' ? ';' : 0;
        const std::size_t end = closer ? html.find(closer, at) : std::string::npos;
        // A "<" or "&" with no closing character after it is treated as ordinary text.
        if (closer && end != std::string::npos) {
            flush();
            result.append(html, at, end - at + 1);
            at = end + 1;
            continue;
        }
        run += c;
        ++at;
    }
    flush();
    return result;
}

std::string ExhibitInfo::labelHtml(const std::string& labelTemplate, const std::string& placeholder,
                                   const std::string& name) {
    // Only the first placeholder is replaced, and a template without one is returned with just its
    // own text in upper case. The search has to come before upperText, which would turn
    // "[gallery]" into "[GALLERY]". Escaping comes before it as well, so a name such as "A&b" goes
    // in as "A&amp;b" and ends as "A&amp;B".
    const std::string::size_type at = labelTemplate.find(placeholder);
    std::string html = labelTemplate;
    if (at != std::string::npos)
        html.replace(at, placeholder.size(), platform::text::HtmlMarkup::escapeText(name));
    return upperText(html);
}

std::shared_ptr<TextField> ExhibitInfo::galleryText() const {
    return gallery_mc ? platform::child<TextField>(*gallery_mc, "txt") : nullptr;
}

std::shared_ptr<DisplayObject> ExhibitInfo::galleryArrow() const {
    return gallery_mc ? platform::findChild(*gallery_mc, "arrow_mc") : nullptr;
}

double ExhibitInfo::arrowX(const TextField& field) const {
    // Measures the text and not the field, which can be wider, so the arrow follows the last
    // letter of the first line at a gap of 12. A field without lines counts as width 0.
    const double lineWidth = field.numLines() > 0 ? field.lineMetrics(0).width : 0;
    return field.x() + TextField::GUTTER + lineWidth + 12;
}

void ExhibitInfo::setGalleryLabel(const std::string& name, bool arrow, double maxWidth) {
    std::shared_ptr<TextField> text = galleryText();
    if (!text) return;
    if (maxWidth < 0) maxWidth = GALLERY_MAX_WIDTH;
    text->setAutoSize(platform::AutoSize::None);
    // Goes back to the width reset measured, because an earlier call may have left the field
    // shrunk or cut to a limit.
    text->setWidth(txtWidth_ >= 0 ? txtWidth_ : text->boxWidth());
    const std::string html = labelHtml(GALLERY_LABEL, "[gallery]", name);
    text->setHtmlText(html);
    text->setAutoSize(platform::AutoSize::Left);
    // Automatic sizing has just given the full width of the label. If that is 400 against a limit
    // of 330, the field is fixed at 330 and the markup is cut to fit one line.
    if (text->width() > maxWidth) {
        text->setAutoSize(platform::AutoSize::None);
        text->setWidth(maxWidth);
        text->setHtmlText(BMUtils::cutSingleLine(*text, html, BMUtils::TextMarkup::Html));
    }
    if (auto arrowPart = galleryArrow()) {
        arrowPart->setVisible(arrow);
        // Placed after any cutting, so it follows the text that is actually shown.
        if (arrow) arrowPart->setX(arrowX(*text));
    }
}
