#pragma once

#include <optional>
#include <string>
#include <string_view>

// What the photo road keeps of an image-search answer: whether something was found, and the
// first result's id and name.
struct RecognitionMatch {
    bool found = false;
    std::string id;
    std::string name;
};

// Reads the image-search service's answers. The status is not consulted: any answer that is
// not JSON, or holds no results, is "not found".
class PhotoSearchAnswer {
public:
    static RecognitionMatch read(std::string_view answer);

    // The artwork id carried by a match id of the form "kind-id": the text after the first "-",
    // up to a second "-" if there is one.
    static std::string idAfterDash(const std::string& matchId);

    // An id that may be filled into a record URL: letters, digits and "_" only, so that an id
    // from outside can never change the URL's path or query.
    static bool isSafeId(std::string_view id);
};
