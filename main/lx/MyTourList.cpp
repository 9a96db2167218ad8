#include "main/lx/MyTourList.h"

MyTourList::MyTourList() : ObjectsList("My tour") {}
