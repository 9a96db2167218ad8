/*
 * Fills one row of a list and folds it open or shut. The message, date and view parts are taken
 * off the display once the design is bound but stay held by their members, so their texts can be
 * set while the row is closed. Whether date_mc is a child of the row is itself the open state; no
 * separate flag has to be kept in step. Set the message before opening, because the open height is
 * worked out from the message's size at that moment.
 */
#include "main/lx/InquiryListPoint.h"

#include <cmath>

#include "platform/design/DesignChild.h"
#include "platform/display/Clip.h"
#include "ui/BMUtils.h"

using platform::JsonValue;

namespace {

std::string orDash(const JsonValue& value) {
    return value.isNull() ? std::string("-") : value.asString();
}

void goTo(const std::shared_ptr<platform::DisplayObject>& part, int frame) {
    if (auto clip = std::dynamic_pointer_cast<platform::Clip>(part)) clip->gotoAndStop(frame);
}

std::shared_ptr<platform::TextField> textOf(const std::shared_ptr<platform::Container>& box) {
    return box ? platform::child<platform::TextField>(*box, "txt") : nullptr;
}

}  // namespace

// The match is exact and case-sensitive. Both closed values share frame 3, and a value not listed
// here gives 0.
int InquiryListPoint::stateFrame(const std::string& status) {
    if (status == CONTACTED) return 1;
    if (status == WAITING) return 2;
    if (status == CLOSED_YES || status == CLOSED_NO) return 3;
    if (status == NOT_CONTACTED) return 4;
    return 0;
}

void InquiryListPoint::onDesignBuilt() {
    ListPoint::onDesignBuilt();
    hline_mc = platform::findChild(*this, "hline_mc");
    box_mc = platform::findChild(*this, "box_mc");
    arrow_mc = platform::findChild(*this, "arrow_mc");
    message_mc = platform::child<platform::Container>(*this, "message_mc");
    date_mc = platform::child<platform::Container>(*this, "date_mc");
    view_mc = platform::findChild(*this, "view_mc");
    // Both heights are measured before anything resizes the parts: closing returns to the first,
    // and each new message starts from the second.
    designHeight_ = bg_mc ? bg_mc->height() : 0;
    if (auto field = textOf(message_mc)) messageDesignHeight_ = field->height();
    for (const auto& part : {message_mc, date_mc})
        if (part) part->setTouchable(false);
    goTo(box_mc, 1);
    goTo(arrow_mc, 1);
    for (const std::shared_ptr<platform::DisplayObject>& part :
         {std::static_pointer_cast<platform::DisplayObject>(message_mc),
          std::static_pointer_cast<platform::DisplayObject>(date_mc), view_mc})
        if (part && part->parent()) part->parent()->removeChild(*part);
    placeLine();
}

void InquiryListPoint::setTitle(const JsonValue& text) {
    if (title_txt) title_txt->setText(BMUtils::cutSingleLine(*title_txt, orDash(text)));
}

// Does not resize the background, so a row that is already open needs setOpened(true) again after
// its message changes.
void InquiryListPoint::setMessage(const JsonValue& text) {
    auto field = textOf(message_mc);
    if (!field) return;
    // A short earlier text may have shrunk the field. Back at its fixed design height, the new
    // text is cut against the full box.
    field->setAutoSize(platform::AutoSize::None);
    field->setHeight(messageDesignHeight_);
    const std::string shown = BMUtils::cutMultiLine(orDash(text), *field);
    field->setText(shown);
    // One or two lines shrink the field to the text, which also makes the open row shorter; three
    // or more keep the design height.
    if (field->numLines() < 3) field->setAutoSize(platform::AutoSize::Left);
    if (!view_mc || !date_mc || !message_mc) return;
    // Centres the view part between the date's top and the message's bottom. With the date at 60,
    // the message at 100 and 90 high, and a view part 30 high: 60 + (190 - 60 - 30) / 2 = 110.
    view_mc->setY(std::trunc(
        date_mc->y() +
        (message_mc->y() + message_mc->height() - date_mc->y() - view_mc->height()) / 2));
}

void InquiryListPoint::setDate(const JsonValue& text) {
    auto field = textOf(date_mc);
    if (!field) return;
    field->setText(text.isNull() ? std::string("-") : BMUtils::formatDate(text.asString()));
}

void InquiryListPoint::setState(const JsonValue& state) {
    if (!box_mc) return;
    const int frame = stateFrame(state.asString());
    box_mc->setVisible(frame > 0);
    if (frame > 0) goTo(box_mc, frame);
}

bool InquiryListPoint::opened() const {
    return date_mc && date_mc->parent() == this;
}

void InquiryListPoint::setOpened(bool open) {
    if (open) {
        const double height =
            message_mc ? message_mc->y() + message_mc->height() + OPEN_GAP : designHeight_;
        for (const auto& part : {bg_mc, over_mc})
            if (part) part->setHeight(height);
        goTo(arrow_mc, 2);
        for (const std::shared_ptr<platform::DisplayObject>& part :
             {std::static_pointer_cast<platform::DisplayObject>(message_mc),
              std::static_pointer_cast<platform::DisplayObject>(date_mc), view_mc})
            if (part) addChild(part);
    } else {
        for (const auto& part : {bg_mc, over_mc})
            if (part) part->setHeight(designHeight_);
        goTo(arrow_mc, 1);
        for (const std::shared_ptr<platform::DisplayObject>& part :
             {std::static_pointer_cast<platform::DisplayObject>(message_mc),
              std::static_pointer_cast<platform::DisplayObject>(date_mc), view_mc})
            if (part && part->parent() == this) removeChild(*part);
    }
    // Has to follow the height change, since the line's place is read from the background's
    // current height.
    placeLine();
}

void InquiryListPoint::placeLine() {
    if (hline_mc && bg_mc) hline_mc->setY(bg_mc->height() - hline_mc->height());
}

bool InquiryListPoint::hitTestPointView(double stageX, double stageY) const {
    // A detached view part still exists, so the parent test is what keeps a closed row from
    // claiming the point.
    return view_mc && view_mc->parent() == this &&
           view_mc->hitTestPoint(stageX, stageY, platform::HitTest::Shape);
}
