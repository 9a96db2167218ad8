#pragma once

#include "demo/src/DemoServices.h"
#include "demo/src/Router.h"

namespace demo {

// Log-in, registration, password recovery, the taste questionnaire and avatar uploads.
class AccountRoutes {
public:
    static void add(Router& router, DemoServices& services);

    static constexpr std::size_t kMinimumPasswordLength = 6;
    static constexpr std::size_t kMaximumAvatarBytes = 5 * 1024 * 1024;

    static bool isEmailAddress(const std::string& text);
};

}  // namespace demo
