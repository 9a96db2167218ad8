#pragma once

#include <memory>
#include <string>

#include "main/lx/ObjectsList.h"

// Stand-in of the list of the user's inquiries, a generic list.
class MyInquiriesList : public ObjectsList {
public:
    MyInquiriesList();
};
