#include "main/lx/ObjectsListWithTabs.h"

ObjectsListWithTabs::ObjectsListWithTabs() : ObjectsList("List with tabs") {}
