#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>

// A link that opens the app: the app's scheme, "://" and a query of name=value pairs joined by
// "&" (no "?"). Only the shared-map link is acted on; its map id is read as a number, so no text
// of a link travels further than this reader.
class AppLink {
public:
    static constexpr const char* SCHEME = "easelry";
    static constexpr const char* SHARE_MAP_TYPE = "shareMap";

    // The percent-decoded variables of the query after the first "://" (up to a further "://"),
    // or none when the text is not one of the app's links or its query is not name=value pairs.
    static std::optional<std::map<std::string, std::string>> query(std::string_view link);
    // The map id of a shared-map link; a missing or non-numeric id gives 0. None for any other
    // link.
    static std::optional<int> sharedMapId(std::string_view link);
    // Digits only, within int; anything else gives 0.
    static int idNumber(std::string_view text);
};
