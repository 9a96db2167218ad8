/*
 * Repeats the header's initial values, so a switch changed there must change here too.
 */
#include "main/Index.h"

void Index::resetSwitches() {
    USE_CAMFIND = true;
    USE_CAMFIND_FIRST = true;
    USE_CATCHOOM = true;
    IOS_VERSION = false;
    LOCAL_MODE = false;
    LOAD_EXTERNAL_MONU_DATA = true;
    USE_GEO = true;
    HORIZONTAL_SCROLL = true;
}
