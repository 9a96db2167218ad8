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

// The image searches the road can send a photo to.
enum class SearchService { Catchoom, Camfind, Moodstocks };

// Reads the image-search services' answers and the ids they carry.
class PhotoSearchAnswer {
public:
    // The search in use: found when the answer has a non-empty "results" array, with the first
    // result's item uuid and name. Anything else, JSON or not, is "not found".
    static RecognitionMatch read(std::string_view answer);
    // The older search's answer {found, id}.
    static RecognitionMatch readOlder(std::string_view answer);

    // The artwork id carried by a match id: cut at every "-", the second piece ("artwork-501"
    // gives "501", "a-42-b" gives "42"); an id without "-" is kept whole.
    static std::string keptPiece(const std::string& matchId);
    // The kept piece of an id from outside, or nothing: the id must be 1 to 64 letters, digits,
    // "_" or "-" and its kept piece must not be empty, so it can never reach beyond the record
    // URL's one path segment.
    static std::optional<std::string> acceptId(std::string_view matchId);
    // The same rule for a whole value (a poll token, a monument id).
    static bool isSafeId(std::string_view id);

    // The search a photo goes to, by the service switches and whether the world-map list has
    // loaded.
    static SearchService chooseService(bool camfind, bool camfindFirst, bool worldMapLoaded,
                                       bool catchoom);
};
