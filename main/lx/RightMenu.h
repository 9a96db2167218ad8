#pragma once

#include <memory>
#include <string>

#include "main/lx/StandInOverlay.h"

// Stand-in of the older app's side panel, never shown: records its calls.
class RightMenu : public StandInOverlay {
public:
    RightMenu();
};
