#pragma once

#include <memory>
#include <string>

#include "platform/data/JsonValue.h"
#include "platform/design/DesignBound.h"
#include "platform/display/Container.h"
#include "platform/display/TextField.h"

// The card view of a list: a designed view with the named parts the list uses (over_mc, the
// press highlight; img, the picture holder; mask_mc, the picture frame; preloader_mc, its
// spinner; the optional shade black_mc, text fields and icons). The list sets type, data and
// the two picture flags; bg_mc, when the design has one, gives the size the layout uses.
class ListPoint : public platform::Container, public platform::DesignBound {
public:
    void onDesignBuilt() override;

    // The size the layout uses, in the card's parent units.
    double cardWidth() const;
    double cardHeight() const;

    std::string type;
    platform::JsonValue data;
    bool loadStarted = false;
    bool loadFinished = false;

    std::shared_ptr<platform::DisplayObject> bg_mc;
    std::shared_ptr<platform::DisplayObject> over_mc;
    std::shared_ptr<platform::Container> img;
    std::shared_ptr<platform::DisplayObject> mask_mc;
    std::shared_ptr<platform::DisplayObject> preloader_mc;
    std::shared_ptr<platform::DisplayObject> black_mc;
    std::shared_ptr<platform::TextField> title_txt;
    std::shared_ptr<platform::TextField> info_txt;
    std::shared_ptr<platform::TextField> address_txt;
    std::shared_ptr<platform::TextField> place_txt;
    std::shared_ptr<platform::TextField> time_txt;
    std::shared_ptr<platform::DisplayObject> icon0_mc;
    std::shared_ptr<platform::DisplayObject> icon1_mc;
};
