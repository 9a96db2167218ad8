#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "demo/src/CatalogueRecords.h"

namespace demo {

// The city's art scene as the demo server tells it: galleries, shows, artists, artworks, tours,
// the art hunt and the question sets, read from the JSON files of one data folder. Show dates
// are written there as day offsets and become real dates relative to the given start day.
class Catalogue {
public:
    // Null with a reason in error when a file is missing or malformed.
    static std::shared_ptr<const Catalogue> load(const std::string& directory,
                                                 CalendarDate startDay, std::string& error);

    CalendarDate today() const { return today_; }

    const std::vector<Area>& areas() const { return areas_; }
    const std::vector<Gallery>& galleries() const { return galleries_; }
    const std::vector<Show>& exhibitions() const { return exhibitions_; }
    const std::vector<Show>& events() const { return events_; }
    const std::vector<Artist>& artists() const { return artists_; }
    const std::vector<Artwork>& artworks() const { return artworks_; }
    const std::vector<Tour>& tours() const { return tours_; }
    const std::vector<MapCategory>& mapCategories() const { return categories_; }
    const ArtHunt& artHunt() const { return artHunt_; }
    const BuyerQuestionTree& buyerQuestions() const { return buyerQuestions_; }
    const Json& searchFilters() const { return filters_; }
    const Json& quizzes() const { return quizzes_; }
    const Json& about() const { return about_; }
    const Json& seed() const { return seed_; }

    // Null when there is no such record.
    const Area* area(int id) const;
    const Gallery* gallery(int id) const;
    const Show* exhibition(int id) const;
    const Show* event(int id) const;
    const Artist* artist(int id) const;
    const Artwork* artwork(int id) const;
    const Artwork* artworkByUuid(const std::string& uuid) const;
    const Tour* tour(int id) const;
    const MapCategory* mapCategory(int id) const;

    std::vector<const Artwork*> artworksOfExhibition(int exhibition) const;
    // The show a gallery's home presents: the one open now that opened last, else the next
    // to open; null when the gallery has neither.
    const Show* presentedShow(int gallery) const;
    bool isOpen(const Show& show) const { return show.opens <= today_ && today_ <= show.closes; }
    bool isOver(const Show& show) const { return show.closes < today_; }

private:
    Catalogue() = default;
    bool read(const std::string& directory, std::string& error);

    CalendarDate today_;
    std::vector<Area> areas_;
    std::vector<Gallery> galleries_;
    std::vector<Show> exhibitions_;
    std::vector<Show> events_;
    std::vector<Artist> artists_;
    std::vector<Artwork> artworks_;
    std::vector<Tour> tours_;
    std::vector<MapCategory> categories_;
    ArtHunt artHunt_;
    BuyerQuestionTree buyerQuestions_;
    Json filters_;
    Json quizzes_;
    Json about_;
    Json seed_;
};

}  // namespace demo
