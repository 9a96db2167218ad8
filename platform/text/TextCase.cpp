#include "platform/text/TextCase.h"

#include <glib.h>

#include "platform/text/Utf8.h"

namespace platform::text {

namespace {

// GLib wants valid UTF-8 and stops at a NUL; both are repaired first.
std::string mapped(std::string_view text, gchar* (*map)(const gchar*, gssize)) {
    const std::string valid = Utf8::makeValid(text);
    gchar* result = map(valid.data(), static_cast<gssize>(valid.size()));
    std::string out(result);
    g_free(result);
    return out;
}

}  // namespace

std::string TextCase::upper(std::string_view text) {
    return mapped(text, g_utf8_strup);
}

std::string TextCase::lower(std::string_view text) {
    return mapped(text, g_utf8_strdown);
}

std::string TextCase::fold(std::string_view text) {
    return mapped(text, g_utf8_casefold);
}

}  // namespace platform::text
