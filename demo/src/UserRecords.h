#pragma once

#include <map>
#include <set>
#include <string>
#include <vector>

#include "demo/src/PasswordHash.h"

namespace demo {

// What the server remembers of each user, in memory until a reset.

struct UserMap {
    int id = 0;
    std::string title;
    std::vector<int> exhibits;  // in the order they were added
};

struct Note {
    int id = 0;
    int artwork = 0;
    std::string text;
    std::string updatedAt;
};

struct Inquiry {
    int id = 0;
    int artwork = 0;  // 0 = the artwork is gone
    std::string message;
    std::string status;
    std::string updatedAt;
};

struct TourRequest {
    int tour = 0;
    std::string name;
    std::string phone;
    std::string date;
    int party = 0;
    std::string note;
};

struct BuyerProgress {
    std::map<int, int> answers;  // question id to answer id
    std::set<int> asked;         // follow-ups handed out so far
    bool finished = false;
};

struct Account {
    int id = 0;
    std::string name;
    std::string email;
    PasswordHash password;
    std::string avatar;  // picture name under /img/, empty for none
    int avatarVersion = 1;
    bool didAnswer = false;
    bool buyerQuestionsAnswered = false;
    std::vector<int> likedExhibits;
    std::vector<int> likedArtworks;
    std::vector<int> visitedGalleries;
    std::vector<int> huntedArtworks;
    std::vector<int> guestbooks;
    std::vector<UserMap> maps;
    std::vector<Note> notes;         // oldest first
    std::vector<Inquiry> inquiries;  // oldest first
    std::vector<TourRequest> tourRequests;
    std::map<int, std::string> tasteAnswers;
    BuyerProgress buyer;
};

// The state of all users at once: what a reset puts back and what the store guards.
struct UserTable {
    std::map<int, Account> accounts;
    std::map<std::string, int> tokens;
    std::map<std::string, std::string> uploads;  // picture name to JPEG bytes
    int nextUserId = 1;
    int nextMapId = 1;
    int nextNoteId = 1;
    int nextInquiryId = 1;
};

}  // namespace demo
