/*
 * Passes a fixed label to the base and adds no behaviour.
 */
#include "main/lx/RightMenu.h"

RightMenu::RightMenu() : StandInOverlay("Side panel") {}
