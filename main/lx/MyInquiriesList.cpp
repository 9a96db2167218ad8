#include "main/lx/MyInquiriesList.h"

MyInquiriesList::MyInquiriesList() = default;
