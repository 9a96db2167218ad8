/*
 * Reads the demo's JSON files into typed records once, then answers lookups over them. Loading
 * fixes the start day first, since show and hunt dates are stored as offsets from it, and then
 * reads file after file until done or until the first exception, which becomes the error text.
 * Lookups are linear scans that return pointers into the catalogue's own vectors, so a caller must
 * keep the catalogue alive while using them. References between records are plain ids that loading
 * does not check against each other, so a lookup by such an id can give null.
 */
#include "demo/src/Catalogue.h"

#include <algorithm>
#include <fstream>
#include <sstream>

namespace demo {

namespace {

// Throws on an unopened file or bad JSON, with the path in the message so that the final error
// names the file. An empty file fails too, as empty text is not valid JSON.
Json readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + path);
    std::stringstream text;
    text << in.rdbuf();
    try {
        return Json::parse(text.str());
    } catch (const Json::exception& fault) {
        throw std::runtime_error(path + ": " + fault.what());
    }
}

// A record without "coords" simply has no position. One that has the key must give both numbers,
// or the exception fails the whole load.
std::optional<Coordinates> coordinatesOf(const Json& record) {
    if (!record.contains("coords")) return std::nullopt;
    const Json& coords = record.at("coords");
    return Coordinates{coords.at("lat").get<double>(), coords.at("lng").get<double>()};
}

// Throws when the value is not a list of numbers, which ends the load like other malformed data.
std::vector<int> ids(const Json& list) {
    return list.get<std::vector<int>>();
}

// Keeps the whole record for sending and pulls out the answer ids beside it, so that answers can
// be matched without going through the JSON again. It serves both the opening questions and the
// follow-ups.
std::vector<Question> questionsOf(const Json& list) {
    std::vector<Question> out;
    for (const Json& record : list) {
        Question question;
        question.id = record.at("id").get<int>();
        question.record = record;
        for (const Json& answer : record.at("answers"))
            question.answerIds.push_back(answer.at("id").get<int>());
        out.push_back(std::move(question));
    }
    return out;
}

// Returns the first match, so with duplicate ids the later record is never found. The pointer goes
// into the vector's storage and would dangle if the vector grew, which is why records are added
// only during loading.
template <typename Record>
const Record* findById(const std::vector<Record>& records, int id) {
    auto found = std::find_if(records.begin(), records.end(),
                              [id](const Record& record) { return record.id == id; });
    return found == records.end() ? nullptr : &*found;
}

}  // namespace

std::shared_ptr<const Catalogue> Catalogue::load(const std::string& directory,
                                                 CalendarDate startDay, std::string& error) {
    // The constructor is private, so std::make_shared could not call it.
    std::shared_ptr<Catalogue> catalogue(new Catalogue());
    // Must be set before reading, which turns day offsets into dates. Otherwise they would count
    // from the default day, 1970-01-01.
    catalogue->today_ = startDay;
    // On failure the partly filled catalogue is dropped here, so callers never see one.
    if (!catalogue->read(directory, error)) return nullptr;
    return catalogue;
}

bool Catalogue::read(const std::string& directory, std::string& error) {
    // Returns the document by value. The range loops below keep that temporary alive until they
    // end.
    auto file = [&](const char* name) { return readFile(directory + "/" + name); };
    try {
        for (const Json& record : file("areas.json"))
            areas_.push_back({record.at("id").get<int>(), record.at("title").get<std::string>()});

        for (const Json& record : file("galleries.json")) {
            Gallery gallery;
            gallery.id = record.at("id").get<int>();
            gallery.title = record.at("title").get<std::string>();
            gallery.area = record.at("area").get<int>();
            gallery.address = record.at("address").get<std::string>();
            gallery.coordinates = coordinatesOf(record);
            gallery.openingHours = record.at("opening_hours").get<std::string>();
            gallery.paid = record.at("paid").get<int>() != 0;
            gallery.phone = record.at("phone").get<std::string>();
            gallery.email = record.at("email").get<std::string>();
            gallery.website = record.at("website").get<std::string>();
            gallery.excerpt = record.at("excerpt").get<std::string>();
            gallery.description = record.at("description").get<std::string>();
            galleries_.push_back(std::move(gallery));
        }

        for (const Json& record : file("exhibitions.json")) {
            Show show;
            show.id = record.at("id").get<int>();
            show.title = record.at("title").get<std::string>();
            show.gallery = record.at("gallery").get<int>();
            // With a start day of 2024-05-30, an offset of 3 gives 2024-06-02, and a negative
            // offset gives a day already past.
            show.opens = today_.plusDays(record.at("opens").get<int>());
            show.closes = today_.plusDays(record.at("closes").get<int>());
            show.openingDate = show.opens.text();
            show.closingDate = show.closes.text();
            show.artists = ids(record.at("artists"));
            show.excerpt = record.at("excerpt").get<std::string>();
            show.description = record.at("description").get<std::string>();
            // Read as a number, where nonzero means locked, while "featured" just below must be a
            // JSON boolean.
            show.locked = record.at("locked").get<int>() != 0;
            show.featured = record.at("featured").get<bool>();
            exhibitions_.push_back(std::move(show));
        }

        for (const Json& record : file("events.json")) {
            Show show;
            show.id = record.at("id").get<int>();
            // Has to be set here because a new Show counts as an exhibition. The locked and
            // featured flags keep their false defaults for events.
            show.kind = ShowKind::Event;
            show.title = record.at("title").get<std::string>();
            show.gallery = record.at("gallery").get<int>();
            // An event has one day, so both ends are equal and it is open on that day alone.
            show.opens = show.closes = today_.plusDays(record.at("day").get<int>());
            // The file gives hours and minutes, and the seconds are added here: day 2 from
            // 2024-05-01 with "19:00" becomes "2024-05-03 19:00:00".
            show.openingDate =
                show.opens.text() + " " + record.at("starts").get<std::string>() + ":00";
            show.closingDate =
                show.closes.text() + " " + record.at("ends").get<std::string>() + ":00";
            show.artists = ids(record.at("artists"));
            show.excerpt = record.at("excerpt").get<std::string>();
            show.description = record.at("description").get<std::string>();
            events_.push_back(std::move(show));
        }

        for (const Json& record : file("artists.json")) {
            Artist artist;
            artist.id = record.at("id").get<int>();
            artist.name = record.at("name").get<std::string>();
            artist.gender = record.at("gender").get<std::string>();
            artist.birthday = record.at("birthday").get<std::string>();
            artist.deathday = record.at("deathday").get<std::string>();
            artist.excerpt = record.at("excerpt").get<std::string>();
            artist.bio = record.at("bio").get<std::string>();
            artists_.push_back(std::move(artist));
        }

        for (const Json& record : file("artworks.json")) {
            Artwork work;
            work.id = record.at("id").get<int>();
            work.title = record.at("title").get<std::string>();
            work.artist = record.at("artist").get<int>();
            work.gallery = record.at("gallery").get<int>();
            // The key must be present but may be null, which is stored as 0.
            work.exhibition =
                record.at("exhibition").is_null() ? 0 : record.at("exhibition").get<int>();
            work.type = record.at("type").get<int>();
            work.genre = record.at("genre").get<int>();
            work.year = record.at("year").get<int>();
            work.uuid = record.at("uuid").get<std::string>();
            work.description = record.at("description").get<std::string>();
            artworks_.push_back(std::move(work));
        }

        for (const Json& record : file("tours.json")) {
            Tour tour;
            tour.id = record.at("id").get<int>();
            tour.title = record.at("title").get<std::string>();
            // Only a missing key falls back to the empty text; a null or a number here would
            // throw.
            tour.address = record.value("address", "");
            tour.price = record.at("price");
            tour.length = record.at("length").get<std::string>();
            tour.timeRange = record.at("time_range").get<std::string>();
            tour.galleries = ids(record.at("galleries"));
            tour.exhibitions = ids(record.at("exhibitions"));
            tour.description = record.at("description").get<std::string>();
            tours_.push_back(std::move(tour));
        }

        Json hunt = file("arthunt.json");
        artHunt_.title = hunt.at("title").get<std::string>();
        artHunt_.subtitle = hunt.at("subtitle").get<std::string>();
        artHunt_.openingDate = today_.plusDays(hunt.at("opens").get<int>()).text();
        // Unlike the opening date, this carries a time, joined on exactly as the file writes it.
        artHunt_.closingDate = today_.plusDays(hunt.at("closes").get<int>()).text() + " " +
                               hunt.at("closing_time").get<std::string>();
        artHunt_.prizeDescription = hunt.at("prize_description").get<std::string>();
        artHunt_.galleries = ids(hunt.at("galleries"));
        artHunt_.exhibitions = ids(hunt.at("exhibitions"));
        artHunt_.artworks = ids(hunt.at("artworks"));

        for (const Json& record : file("map-categories.json")) {
            MapCategory category;
            category.id = record.at("id").get<int>();
            category.title = record.at("title").get<std::string>();
            for (const Json& point : record.at("points")) {
                category.points.push_back(
                    {point.at("id").get<int>(), point.at("title").get<std::string>(),
                     point.at("address").get<std::string>(), coordinatesOf(point)});
            }
            categories_.push_back(std::move(category));
        }

        // Held in a named variable because items() below refers to the document while the loop
        // runs.
        Json buyer = file("buyer-questions.json");
        buyerQuestions_.questions = questionsOf(buyer.at("questions"));
        // JSON keys are text, so the answer id is converted back to a number. A key that does not
        // start with one makes std::stoi throw and fails the load.
        for (const auto& [answer, list] : buyer.at("follow_ups").items())
            buyerQuestions_.followUps.emplace_back(std::stoi(answer), questionsOf(list));
        buyerQuestions_.finalMessage = buyer.at("final_message").get<std::string>();

        // These four are kept as parsed JSON. Only their syntax is checked here, so code that
        // reads them meets a wrong shape later.
        filters_ = file("search-filters.json");
        quizzes_ = file("quizzes.json");
        about_ = file("about.json");
        // Last step of the load; an exception anywhere above leaves the remaining files unread.
        seed_ = file("seed.json");
    } catch (const std::exception& fault) {
        error = fault.what();
        return false;
    }
    return true;
}

const Area* Catalogue::area(int id) const {
    return findById(areas_, id);
}
const Gallery* Catalogue::gallery(int id) const {
    return findById(galleries_, id);
}
const Show* Catalogue::exhibition(int id) const {
    return findById(exhibitions_, id);
}
const Show* Catalogue::event(int id) const {
    return findById(events_, id);
}
const Artist* Catalogue::artist(int id) const {
    return findById(artists_, id);
}
const Artwork* Catalogue::artwork(int id) const {
    return findById(artworks_, id);
}
const Tour* Catalogue::tour(int id) const {
    return findById(tours_, id);
}
const MapCategory* Catalogue::mapCategory(int id) const {
    return findById(categories_, id);
}

const Artwork* Catalogue::artworkByUuid(const std::string& uuid) const {
    for (const Artwork& work : artworks_)
        if (work.uuid == uuid) return &work;
    return nullptr;
}

// The order is that of the artworks file. Works in no show are stored with 0, so passing 0 selects
// those.
std::vector<const Artwork*> Catalogue::artworksOfExhibition(int exhibition) const {
    std::vector<const Artwork*> out;
    for (const Artwork& work : artworks_)
        if (work.exhibition == exhibition) out.push_back(&work);
    return out;
}

// One pass tracks two candidates, the latest opened of the open shows and the earliest of the
// coming ones. Shows that are over match neither test.
const Show* Catalogue::presentedShow(int gallery) const {
    const Show* open = nullptr;
    const Show* next = nullptr;
    for (const Show& show : exhibitions_) {
        if (show.gallery != gallery) continue;
        // If today is the 10th and open shows began on the 3rd and the 8th, the one from the 8th
        // wins. The strict comparison keeps the earlier in file order on a tie.
        if (isOpen(show) && (!open || show.opens > open->opens)) open = &show;
        // Strictly after today, since a show opening today already counts as open.
        if (show.opens > today_ && (!next || show.opens < next->opens)) next = &show;
    }
    return open ? open : next;
}

}  // namespace demo
