#pragma once

#include <string>
#include <vector>

#include "platform/display/Geometry.h"

namespace platform {

class DisplayObject;
class Stage;

// A text a user can see: in the display tree, or shown by a host or a device service above it.
struct VisibleText {
    enum class Source { Tree, TextInput, Notice, Dialog, DialogButton };

    std::string text;
    // The part that shows, in stage units; empty for the texts of a dialog, which the headless
    // dialogs do not draw.
    Rect box;
    Source source = Source::Tree;
    const DisplayObject* node = nullptr;
    // The button's index for a dialog button.
    int button = -1;
};

// The texts of the tree that show, bottom first: on the stage, visible with an alpha above 0
// through every parent, inside the screen, and not cut away by a mask or a bitmap cache's
// clip. The box is the field's bounds cut to what shows.
std::vector<VisibleText> treeTexts(const Stage& stage);

// Whether a pointer at the middle of the text's box reaches something that takes it: the text
// itself or a parent of it first, else anything but the stage.
enum class Reach { Nothing, Other, Own };
Reach reachAt(Stage& stage, const VisibleText& text);

}  // namespace platform
