#pragma once

#include <memory>
#include <string>

#include "main/lx/ObjectsList.h"

// Stand-in of the list of the user's tour bookings, a generic list with a disabled map button in
// its header.
class MyTourList : public ObjectsList {
public:
    MyTourList();
};
