/*
 * Gives the design library the widget classes under the names that designs use, then lets the
 * calendar add its own.
 */
#include "main/lx/ToolkitWidgetClasses.h"

#include "main/lx/BMDynamicTabs.h"
#include "main/lx/BMDynamicTabsScrolled.h"
#include "main/lx/BMTabs.h"
#include "main/lx/ExternalTabsScrolled.h"
#include "main/lx/MultilineInput.h"
#include "main/lx/WorkInfoWin.h"
#include "main/lx/WorkInfoWin2.h"
#include "main/lx/intro/Step2.h"
#include "ui/calendar/BMCalendarClasses.h"

void ToolkitWidgetClasses::registerAll(platform::DesignLibrary& library) {
    library.registerClass<BMTabs>("BMTabs");
    library.registerClass<BMDynamicTabs>("BMDynamicTabs");
    library.registerClass<BMDynamicTabsScrolled>("BMDynamicTabsScrolled");
    library.registerClass<ExternalTabsScrolled>("ExternalTabsScrolled");
    library.registerClass<MultilineInput>("MultilineInput");
    library.registerClass<WorkInfoWin>("WorkInfoWin");
    library.registerClass<WorkInfoWin2>("WorkInfoWin2");
    library.registerClass<Step2>("Step2");
    // The calendar gets the same library, so a caller that passes its own instead of the default
    // instance finds these classes there too.
    BMCalendarClasses::registerAll(library);
}
