#pragma once

#include <memory>
#include <string>

#include "main/lx/ObjectsList.h"

// The list of the user's tour bookings; for now the generic list (its map button comes with
// the tours).
class MyTourList : public ObjectsList {
public:
    MyTourList();
};
