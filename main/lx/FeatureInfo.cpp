/*
 * Stacks the page's layers when the design is built, then on each successful answer lays out
 * title, text and panel downwards, each placed from the measured height of the one before.
 */
#include "main/lx/FeatureInfo.h"

#include "main/lx/ImageTitleMulti.h"

using platform::JsonValue;

void FeatureInfo::onDesignBuilt() {
    ExhibitInfo::onDesignBuilt();
    points_mc->addChild(back_mc);
    if (slider_mc) points_mc->addChild(slider_mc);
    points_mc->addChild(panel_mc);
    points_mc->addChild(preloader_mc);
}

void FeatureInfo::listLoaded(const std::string& body) {
    superListLoaded(body);
    if (!answerSucceeded(_data, _listStatus)) return;
    const JsonValue item = record();
    title_txt->setAutoSize(platform::AutoSize::Left);
    title_txt->setText(item["title"].asString());
    if (!info_txt) return;
    info_txt->setY(title_txt->y() + title_txt->height() + TEXT_GAP);
    std::string text;
    for (const char* key : {"info", "text", "description"}) {
        if (item.has(key) && !item[key].isNull()) {
            text = item[key].asString();
            break;
        }
    }
    info_txt->setHtmlText(text);
    info_txt->setAutoSize(platform::AutoSize::Left);
    // The title's top offset serves again as the bottom margin: text at y 80 and 200 high with a
    // title at y 20 gives a panel 300 high.
    if (panelBg_mc) panelBg_mc->setHeight(info_txt->y() + info_txt->height() + title_txt->y());
}
