#include "main/lx/InquiryListPoint.h"

#include "platform/design/DesignChild.h"
#include "platform/display/Clip.h"
#include "ui/BMUtils.h"
#include "ui/DateInfo.h"

namespace {

std::string orDash(const std::string& text) {
    return text.empty() ? std::string("-") : text;
}

}  // namespace

void InquiryListPoint::onDesignBuilt() {
    ListPoint::onDesignBuilt();
    date_txt = platform::child<platform::TextField>(*this, "date_txt");
    message_txt = platform::child<platform::TextField>(*this, "message_txt");
    state_mc = platform::findChild(*this, "state_mc");
}

void InquiryListPoint::setTitle(const std::string& text) {
    if (title_txt) title_txt->setText(BMUtils::cutSingleLine(*title_txt, orDash(text)));
}

void InquiryListPoint::setDate(const std::string& text) {
    if (!date_txt) return;
    const std::string shown = DateInfo::formatDate(text).shortString;
    date_txt->setText(orDash(shown));
}

void InquiryListPoint::setMessage(const std::string& text) {
    if (message_txt) message_txt->setText(BMUtils::cutMultiLine(orDash(text), *message_txt));
}

void InquiryListPoint::setState(const std::string& state) {
    if (!state_mc) return;
    int frame = 0;
    if (state == "contacted") frame = 1;
    if (state == "waiting") frame = 2;
    if (state == "closed_yes" || state == "closed_no") frame = 3;
    if (state == "not_contacted") frame = 4;
    state_mc->setVisible(frame > 0);
    if (auto clip = std::dynamic_pointer_cast<platform::Clip>(state_mc); clip && frame > 0)
        clip->gotoAndStop(frame);
}
