/*
 * Sets the cell up with this object's own colours, so changes to them show at the next init.
 */
#include "ui/calendar/BMDayPointCustom.h"

void BMDayPointCustom::init(std::int64_t day, std::int64_t today) {
    initWith(day, today, _OTHER_DAY_COL, _PRESENT_DAY_COL, _TODAY_COL);
}
