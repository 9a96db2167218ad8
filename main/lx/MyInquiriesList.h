#pragma once

#include <memory>
#include <string>

#include "main/lx/ObjectsList.h"

// The list of the user's inquiries; for now the generic list.
class MyInquiriesList : public ObjectsList {
public:
    MyInquiriesList();
};
