#include "main/lx/MyInquiriesList.h"

MyInquiriesList::MyInquiriesList() : ObjectsList("My inquiries") {}
