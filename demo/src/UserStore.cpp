/*
 * Keeps two tables of user data in memory: a seed built once from the catalogue, and the live
 * table that requests read and change. The constructor fills both, and a reset copies the seed
 * over the live one. Methods that touch the live table take the mutex themselves, while
 * findByEmail takes a table and no lock, so it suits work passed to read or edit. The mutex is not
 * recursive: such work must not call a locking method of the same store.
 */
#include "demo/src/UserStore.h"

#include <algorithm>
#include <cctype>

#include "demo/src/RandomText.h"

namespace demo {

namespace {

std::string lowerCase(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

}  // namespace

UserStore::UserStore(std::shared_ptr<const Catalogue> catalogue, Clock clock)
    : catalogue_(std::move(catalogue)), clock_(std::move(clock)) {
    seed_ = buildSeed();
    table_ = seed_;
}

// Also drops the tokens issued since the start, so users have to log in again, and sets the id
// counters back, so later records reuse ids.
void UserStore::reset() {
    std::lock_guard lock(mutex_);
    table_ = seed_;
}

int UserStore::userForToken(const std::string& token) const {
    if (token.empty()) return 0;
    std::lock_guard lock(mutex_);
    auto found = table_.tokens.find(token);
    return found == table_.tokens.end() ? 0 : found->second;
}

std::string UserStore::issueToken(int user) {
    // Held from the test to the insert, so two threads cannot claim the same token.
    std::lock_guard lock(mutex_);
    std::string token;
    do {
        token = RandomText::loginToken();
    } while (table_.tokens.count(token));
    table_.tokens[token] = user;
    return token;
}

// Returns a copy, which stays usable after the lock is released; changes to it do not reach the
// table.
std::optional<Account> UserStore::account(int user) const {
    std::lock_guard lock(mutex_);
    auto found = table_.accounts.find(user);
    if (found == table_.accounts.end()) return std::nullopt;
    return found->second;
}

// Scans in id order, so the lowest id wins if two addresses differ only in case. 0 means no match.
int UserStore::findByEmail(const UserTable& table, const std::string& email) {
    std::string wanted = lowerCase(email);
    for (const auto& [id, account] : table.accounts)
        if (lowerCase(account.email) == wanted) return id;
    return 0;
}

UserTable UserStore::buildSeed() const {
    UserTable table;
    CalendarDate today = catalogue_->today();
    // With today at 10 May, days_ago 3 gives 7 May. The text is fixed when the seed is built, so a
    // later reset restores the same dates.
    auto stamp = [&](const Json& record) {
        return today.plusDays(-record.at("days_ago").get<int>()).text() + " " +
               record.at("time").get<std::string>();
    };
    int highestUser = 0, highestMap = 0, highestNote = 0, highestInquiry = 0;
    for (const Json& record : catalogue_->seed().at("users")) {
        Account account;
        account.id = record.at("id").get<int>();
        account.name = record.at("name").get<std::string>();
        account.email = record.at("email").get<std::string>();
        account.password = PasswordHash::make(record.at("password").get<std::string>());
        account.avatar = record.at("avatar").get<std::string>();
        account.didAnswer = record.at("did_answer").get<int>() != 0;
        account.buyerQuestionsAnswered = record.at("buyer_questions_answered").get<int>() != 0;
        account.likedExhibits = record.at("liked_exhibits").get<std::vector<int>>();
        account.likedArtworks = record.at("liked_artworks").get<std::vector<int>>();
        account.visitedGalleries = record.at("visited_galleries").get<std::vector<int>>();
        account.huntedArtworks = record.at("hunted_artworks").get<std::vector<int>>();
        for (const Json& map : record.at("maps")) {
            account.maps.push_back({map.at("id").get<int>(), map.at("title").get<std::string>(),
                                    map.at("exhibits").get<std::vector<int>>()});
            highestMap = std::max(highestMap, account.maps.back().id);
        }
        for (const Json& note : record.at("notes")) {
            account.notes.push_back({note.at("id").get<int>(), note.at("artwork").get<int>(),
                                     note.at("note").get<std::string>(), stamp(note)});
            highestNote = std::max(highestNote, account.notes.back().id);
        }
        for (const Json& inquiry : record.at("inquiries")) {
            int artwork = inquiry.at("artwork").is_null() ? 0 : inquiry.at("artwork").get<int>();
            account.inquiries.push_back({inquiry.at("id").get<int>(), artwork,
                                         inquiry.at("message").get<std::string>(),
                                         inquiry.at("status").get<std::string>(), stamp(inquiry)});
            highestInquiry = std::max(highestInquiry, account.inquiries.back().id);
        }
        highestUser = std::max(highestUser, account.id);
        table.accounts[account.id] = std::move(account);
    }
    // Seed users 1, 2 and 7 make 8 the next id; with no users it is 1, which keeps 0 free for
    // guests. Map, note and inquiry ids are counted across all users, not per account.
    table.nextUserId = highestUser + 1;
    table.nextMapId = highestMap + 1;
    table.nextNoteId = highestNote + 1;
    table.nextInquiryId = highestInquiry + 1;
    return table;
}

}  // namespace demo
