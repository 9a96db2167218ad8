/*
 * Gives the design library a class for each base toolkit name, so that designs can create these
 * parts.
 */
#include "main/lx/ToolkitBaseClasses.h"

#include "main/ImageViewer.h"
#include "main/lx/Image.h"
#include "main/lx/ImageTitle.h"
#include "main/lx/ImageTitleMulti.h"
#include "main/lx/TinyAvatar.h"
#include "ui/BMRadioButton.h"
#include "ui/BMSimpleButton.h"
#include "ui/BMSprite.h"
#include "ui/MobileVideoPlayer.h"
#include "ui/RoundDottedPreloader.h"

// The text must match the design's class name exactly. If a C++ class is renamed, its text has to
// stay, or designs that use the old name lose their class.
void ToolkitBaseClasses::registerAll(platform::DesignLibrary& library) {
    library.registerClass<ImageViewer>("ImageViewer");
    library.registerClass<MobileVideoPlayer>("MobileVideoPlayer");
    library.registerClass<Image>("Image");
    library.registerClass<TinyAvatar>("TinyAvatar");
    library.registerClass<ImageTitle>("ImageTitle");
    library.registerClass<ImageTitleMulti>("ImageTitleMulti");
    library.registerClass<RoundDottedPreloader>("RoundDottedPreloader");
    library.registerClass<BMRadioButton>("BMRadioButton");
    library.registerClass<BMSprite>("BMSprite");
    library.registerClass<BMSimpleButton>("BMSimpleButton");
}
