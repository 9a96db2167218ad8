#pragma once

#include <memory>
#include <string>

#include "main/lx/StandInPage.h"

// Stand-in of the more page, whose rows report "about" and "privacy".
class More : public StandInPage {
public:
    More();
};
