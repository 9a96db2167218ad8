#include "main/lx/MyTourList.h"

MyTourList::MyTourList() = default;
