#pragma once

#include <memory>
#include <string>

#include "main/lx/ObjectsList.h"

// Stand-in of the server list with area tabs (galleries, exhibits).
class ObjectsListWithTabs : public ObjectsList {
public:
    ObjectsListWithTabs();
};
