/*
 * Registers the calendar, its month page and both kinds of day cell under the names given here,
 * which must match those in the design exactly.
 */
#include "ui/calendar/BMCalendarClasses.h"

#include "ui/calendar/BMCalendar.h"
#include "ui/calendar/BMCalendarPoint.h"
#include "ui/calendar/BMDayPoint.h"
#include "ui/calendar/BMDayPointCustom.h"

void BMCalendarClasses::registerAll(platform::DesignLibrary& library) {
    library.registerClass<BMCalendar>("BMCalendar");
    library.registerClass<BMCalendarPoint>("BMCalendarPoint");
    library.registerClass<BMDayPoint>("BMDayPoint");
    library.registerClass<BMDayPointCustom>("BMDayPointCustom");
}
