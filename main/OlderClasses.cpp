/*
 * Ties the design names "Main" and "Bottom" to the classes built for them.
 */
#include "main/OlderClasses.h"

#include "main/Bottom.h"
#include "main/Main.h"
#include "platform/design/DesignLibrary.h"

void OlderClasses::registerAll(platform::DesignLibrary& library) {
    library.registerClass<Main>("Main");
    library.registerClass<Bottom>("Bottom");
}
