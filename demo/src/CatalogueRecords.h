#pragma once

#include <optional>
#include <string>
#include <vector>

#include "demo/src/CalendarDate.h"
#include "demo/src/Json.h"

namespace demo {

// Plain records of the shared catalogue, read once from demo/data and never changed.

struct Coordinates {
    double latitude = 0;
    double longitude = 0;
};

struct Area {
    int id = 0;
    std::string title;
};

struct Gallery {
    int id = 0;
    std::string title;
    int area = 0;
    std::string address;
    std::optional<Coordinates> coordinates;
    std::string openingHours;
    bool paid = false;
    std::string phone;
    std::string email;
    std::string website;
    std::string excerpt;
    std::string description;
};

enum class ShowKind { Exhibition, Event };

// An exhibition, or an event (a talk, a walk) of one evening.
struct Show {
    int id = 0;
    ShowKind kind = ShowKind::Exhibition;
    std::string title;
    int gallery = 0;
    CalendarDate opens;
    CalendarDate closes;
    // Wire texts: "YYYY-MM-DD" for exhibitions, "YYYY-MM-DD HH:MM:SS" for events.
    std::string openingDate;
    std::string closingDate;
    std::vector<int> artists;
    std::string excerpt;
    std::string description;
    bool locked = false;
    bool featured = false;
};

struct Artist {
    int id = 0;
    std::string name;
    std::string gender;
    std::string birthday;
    std::string deathday;
    std::string excerpt;
    std::string bio;
};

struct Artwork {
    int id = 0;
    std::string title;
    int artist = 0;
    int gallery = 0;
    int exhibition = 0;  // 0 = not in a current show
    int type = 0;
    int genre = 0;
    int year = 0;
    std::string uuid;  // the image-search service's own id of the picture
    std::string description;
};

struct Tour {
    int id = 0;
    std::string title;
    std::string address;  // empty = no meeting point given
    Json price;           // a number, or a text
    std::string length;
    std::string timeRange;
    std::vector<int> galleries;
    std::vector<int> exhibitions;
    std::string description;
};

struct ArtHunt {
    std::string title;
    std::string subtitle;
    std::string openingDate;
    std::string closingDate;
    std::string prizeDescription;
    std::vector<int> galleries;
    std::vector<int> exhibitions;
    std::vector<int> artworks;
};

struct MapPoint {
    int id = 0;
    std::string title;
    std::string address;
    std::optional<Coordinates> coordinates;
};

struct MapCategory {
    int id = 0;
    std::string title;
    std::vector<MapPoint> points;
};

struct Question {
    int id = 0;
    Json record;  // id, title, multiple, answers as sent
    std::vector<int> answerIds;
};

struct BuyerQuestionTree {
    std::vector<Question> questions;
    // Follow-up questions asked after a given answer id.
    std::vector<std::pair<int, std::vector<Question>>> followUps;
    std::string finalMessage;
};

}  // namespace demo
