#include "main/lx/SearchInfo.h"

#include <algorithm>

#include "platform/design/DesignChild.h"
#include "platform/display/Shape.h"
#include "platform/text/TextCase.h"
#include "ui/BMUtils.h"

using platform::JsonValue;
using platform::TextField;

void SearchInfo::onDesignBuilt() {
    Home::onDesignBuilt();
    title_txt = platform::child<TextField>(*panel_mc, "title_txt");
    author_txt = platform::child<TextField>(*panel_mc, "author_txt");
    info_txt = platform::child<TextField>(*panel_mc, "info_txt");
    bg_mc = platform::findChild(*panel_mc, "bg_mc");
    // The picture lies at the top of the scrolled content, under the panel; where the base's
    // layout puts it, beside the content, the page's background would hide it.
    points_mc->addChild(back_mc);
    points_mc->addChild(panel_mc);
    points_mc->addChild(preloader_mc);
    // The zoom button is the only control, and the base keeps it hidden.
    buttons = {zoom_btn};
    quietChildren(*zoom_btn);
    showFrame(zoom_btn.get(), 1);
}

const std::string& SearchInfo::url() const {
    static const std::string none;
    const std::string* text = confText();
    return text ? *text : none;
}

void SearchInfo::init(double width, double height, double visibleHeight, double scale) {
    Home::init(width, height, visibleHeight, scale);
    // Inside the content, which is scaled already.
    back_mc->setScaleX(1);
    back_mc->setScaleY(1);
    back_mc->setY(0);
    // A tall picture ends where the panel starts.
    if (!backMask_mc) {
        backMask_mc = std::make_shared<platform::Shape>();
        backMask_mc->setName("backMask_mc");
        points_mc->addChild(backMask_mc);
    }
    paintRect(*backMask_mc, 0x000000, 1, 640, std::max(1.0, panelStartY));
    back_mc->setMask(backMask_mc);
}

void SearchInfo::build(const std::string& url) {
    if (_built) resetContent();
    _built = true;
    conf = url;
    loadList(url);
}

void SearchInfo::resetContent() {
    Home::resetContent();
    for (const auto& field : {title_txt, author_txt, info_txt})
        if (field) field->setText("");
    if (info_txt) {
        info_txt->setAutoSize(platform::AutoSize::None);
        info_txt->setHeight(10);
    }
    if (bg_mc) bg_mc->setScaleY(1);
}

bool SearchInfo::codeIs200(const JsonValue& answer) {
    const JsonValue code = answer["code"];
    return (code.isNumber() && code.asNumber() == 200) ||
           (code.isString() && code.asString() == "200");
}

void SearchInfo::listLoaded(const std::string& body) {
    superListLoaded(body);
    // This page trusts the answer's own code only, never the HTTP status.
    if (!codeIs200(_data)) return;
    const JsonValue item = _data["data"][std::size_t{0}];
    if (title_txt)
        title_txt->setText(BMUtils::cutSingleLine(
            *title_txt, platform::text::TextCase::upper(item["title"].asString())));
    if (author_txt)
        author_txt->setText(
            BMUtils::cutSingleLine(*author_txt, "BY " + item["credits"].asString()));
    if (info_txt) {
        info_txt->setHtmlText(item["description"].asString());
        info_txt->setAutoSize(platform::AutoSize::Left);
        if (bg_mc && title_txt)
            bg_mc->setHeight(info_txt->y() + info_txt->height() + title_txt->y());
    }
}
