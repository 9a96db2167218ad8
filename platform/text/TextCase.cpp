#include "platform/text/TextCase.h"

#include <glib.h>

#include "platform/text/Utf8.h"

namespace platform::text {

std::string TextCase::upper(std::string_view text) {
    // GLib wants valid UTF-8 and stops at a NUL; both are repaired first.
    const std::string valid = Utf8::makeValid(text);
    gchar* result = g_utf8_strup(valid.data(), static_cast<gssize>(valid.size()));
    std::string out(result);
    g_free(result);
    return out;
}

}  // namespace platform::text
