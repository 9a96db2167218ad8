#pragma once

#include <string>
#include <string_view>

#include "demo/src/Catalogue.h"
#include "demo/src/Json.h"
#include "demo/src/UserRecords.h"

namespace demo {

// Shapes catalogue records into the JSON the app reads: list elements, detail records and map
// points. Picture URLs are absolute, on the server's own base. Per-user flags come from the
// account given; a guest (null) reads 0 everywhere.
class RecordWriter {
public:
    RecordWriter(const Catalogue& catalogue, std::string baseUrl);

    std::string pictureUrl(const std::string& name) const;
    Json picture(const std::string& name) const;

    Json showElement(const Show& show) const;
    Json galleryElement(const Gallery& gallery) const;
    Json artworkElement(const Artwork& work) const;
    Json artistElement(const Artist& artist) const;
    Json tourElement(const Tour& tour) const;

    Json showRecord(const Show& show, const Account* account) const;
    Json galleryRecord(const Gallery& gallery, const Account* account) const;
    Json artworkRecord(const Artwork& work, const Account* account) const;
    Json artistRecord(const Artist& artist) const;
    // The whole answer: the pager's record plus the tour page's exhibits and galleries.
    Json tourAnswer(const Tour& tour) const;

    Json showPoint(const Show& show) const;
    Json galleryPoint(const Gallery& gallery) const;

    static std::string pictureName(const Show& show);
    // "a501.jpg" from ("a", 501); built by appending, which keeps GCC 12's -Wrestrict quiet.
    static std::string pictureName(std::string_view kind, int id, std::string_view ending = ".jpg");
    // "North Hall Gallery, 12 Quay Street"; the name alone when the street is not known.
    std::string showAddress(const Show& show) const;

private:
    Json coordinates(const Gallery& gallery) const;

    const Catalogue& catalogue_;
    std::string baseUrl_;
};

}  // namespace demo
