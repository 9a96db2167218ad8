#pragma once

#include "platform/design/DesignLibrary.h"

// Binds the account screen's parts (the question pages and the questionnaire) to the class names
// their design symbols give.
class AccountClasses {
public:
    AccountClasses() = delete;
    static void registerAll(platform::DesignLibrary& library = platform::DesignLibrary::instance());
};
