#include "main/lx/SearchInfo.h"

#include "platform/design/DesignChild.h"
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
