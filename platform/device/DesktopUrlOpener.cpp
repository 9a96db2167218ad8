#include "platform/device/DesktopUrlOpener.h"

#include <gio/gio.h>

namespace platform {

UrlOpener::Result DesktopUrlOpener::launch(const std::string& url) {
    GError* error = nullptr;
    if (g_app_info_launch_default_for_uri(url.c_str(), nullptr, &error)) return Result::Opened;
    g_clear_error(&error);

    // The link is one argument of its own. It starts with its scheme, so it is never read as an
    // option (xdg-open knows no "--").
    gchar* argv[] = {const_cast<gchar*>(fallbackCommand_.c_str()), const_cast<gchar*>(url.c_str()),
                     nullptr};
    gboolean started =
        g_spawn_async(nullptr, argv, nullptr,
                      static_cast<GSpawnFlags>(G_SPAWN_SEARCH_PATH | G_SPAWN_STDOUT_TO_DEV_NULL |
                                               G_SPAWN_STDERR_TO_DEV_NULL),
                      nullptr, nullptr, nullptr, &error);
    g_clear_error(&error);
    return started ? Result::Opened : Result::Failed;
}

}  // namespace platform
