#pragma once

#include "main/lx/SelectedForYou2.h"

// A window with one picture picked at random from a pool of exhibits and artworks, closed on
// Sundays. It behaves as the selected-for-you window, in a design of its own; nothing in the app
// opens it yet.
class ArtHuntInfo : public SelectedForYou2 {
public:
    ArtHuntInfo() = default;
};
