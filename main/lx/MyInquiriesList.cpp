/*
 * Lays out a scrolling list of expandable rows between an optional header and footer, and decides
 * what a tap on a row does. onDesignBuilt collects the drawn parts; init scales them and derives
 * the touch area, the mask and the centred parts from the room left over. On release, mUp writes a
 * "locked" flag into the pressed row's data before it hands the event to ObjectsList, and
 * restackFrom closes up the rows below one that was toggled.
 */
#include "main/lx/MyInquiriesList.h"

#include <cmath>

#include "main/lx/InquiryListPoint.h"
#include "platform/design/DesignChild.h"
#include "platform/display/Stage.h"

namespace {

constexpr std::size_t INQUIRY_ROW = 9;

}  // namespace

MyInquiriesList::MyInquiriesList() = default;

void MyInquiriesList::onDesignBuilt() {
    ObjectsList::onDesignBuilt();
    header_mc = platform::findChild(*this, "header_mc");
    footer_mc = platform::findChild(*this, "footer_mc");
    title_mc = platform::findChild(*this, "title_mc");
    if (title_mc) {
        if (auto holder = title_mc->parent()) holder->removeChild(*title_mc);
        title_mc->setTouchable(false);
        // The index is read after the title has left its old parent. Inserting at the content's
        // own index pushes the content one up, so the title lies right behind it.
        addChildAt(title_mc, static_cast<std::size_t>(getChildIndex(*points_mc)));
    }
}

void MyInquiriesList::mUp(platform::PointerEvent* event) {
    const platform::Stage* scene = stage();
    auto pressed = selected_mc;
    if (pressed && scene && findButton() == pressed && tapAllowed()) {
        if (auto* row = dynamic_cast<InquiryListPoint*>(pressed.get())) {
            if (row->opened() && row->hitTestPointView(scene->pointerX(), scene->pointerY())) {
                // An inquiry without its artwork leads nowhere.
                const platform::JsonValue artwork = row->data["fullData"]["artwork"];
                row->data.set("locked", platform::JsonValue(!artwork["id"].isNumber()));
            } else {
                row->data.set("locked", platform::JsonValue(true));
                row->setOpened(!row->opened());
                // Must follow setOpened, as the rows below are placed from the pressed row's new
                // card height; the pressed row keeps its place.
                for (std::size_t i = 0; i < images.size(); ++i)
                    if (images[i] == pressed) restackFrom(i + 1);
            }
        }
    }
    ObjectsList::mUp(event);
}

void MyInquiriesList::restackFrom(std::size_t index) {
    const double gap = INQUIRY_ROW < DYs.size() ? DYs[INQUIRY_ROW] : 0;
    // Goes from top to bottom because each row builds on the one before it, already moved:
    // previous y 100, card 80 and gap 10 give 190. Row 0 has no predecessor and stays put.
    for (std::size_t i = std::max<std::size_t>(index, 1); i < images.size(); ++i) {
        const ListPoint& previous = *images[i - 1];
        images[i]->setY(previous.y() + previous.cardHeight() + gap);
    }
}

void MyInquiriesList::init(double width, double height, double visibleHeight, double scale) {
    ObjectsList::init(width, height, visibleHeight, scale);
    double top = 0;
    double bottom = height;
    if (header_mc) {
        header_mc->setScaleX(scale);
        header_mc->setScaleY(scale);
        header_mc->setY(header_mc->y() * scale);
        top = header_mc->y() + header_mc->height();
    }
    if (title_mc) {
        title_mc->setScaleX(scale);
        title_mc->setScaleY(scale);
        title_mc->setY(title_mc->y() * scale);
    }
    if (footer_mc) {
        footer_mc->setScaleX(scale);
        footer_mc->setScaleY(scale);
        footer_mc->setY(height - footer_mc->height());
        bottom = footer_mc->y();
    }
    // With height 1000, header bottom 120 and footer top 920 the area is 800 and its centre 520.
    // The floor of 1 keeps the rectangles drawable when header and footer meet.
    const double area = std::max(1.0, bottom - top);
    hit_mc->clear();
    hit_mc->beginFill(0x000000, 0);
    hit_mc->drawRect(0, 0, width, area);
    hit_mc->endFill();
    hit_mc->setY(top);
    if (pointsMask_mc) {
        paintRect(*pointsMask_mc, 0xFFFFFF, 1, width, area);
        pointsMask_mc->setY(top);
    }
    for (const auto& part : {header_mc, footer_mc})
        if (part) addChild(part);
    const double centreX = std::round(width / 2);
    const double centreY = std::round(top + area / 2);
    if (preloader_mc) {
        // The preloader lies in the scaled content.
        preloader_mc->setX(std::round(centreX / scale));
        preloader_mc->setY(std::round((centreY - points_mc->y()) / scale));
    }
    if (emptyLabel_mc) {
        emptyLabel_mc->setX(centreX);
        emptyLabel_mc->setY(centreY);
    }
}
