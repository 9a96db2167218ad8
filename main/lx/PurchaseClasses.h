#pragma once

#include "platform/design/DesignLibrary.h"

// The buyer questions' design classes.
class PurchaseClasses {
public:
    static void registerAll(platform::DesignLibrary& library);
};
