/*
 * Stores pictures with their match records in a SQLite table, handing database work to a worker
 * and continuing in its answers. Start-up goes through connect, opened, created, read and
 * readDone, each step posting the next. busy_ marks a step under way; inserts wait in inserts_
 * until connected_ is set and busy_ is clear, and a stored row is followed by a fresh read. The
 * first read or failure is reported once as DB_CONNECTED.
 */
#include "main/DBConnector.h"

#include <charconv>
#include <cstdio>

#include "main/BMEvent.h"
#include "platform/device/Services.h"
#include "platform/storage/AppStorage.h"
#include "platform/storage/CredentialStore.h"
#include "platform/storage/SqliteWorker.h"
#include "platform/time/WallClock.h"

namespace {

constexpr const char* FIRST_LAUNCH_ITEM = "registered";

// Fixed statements only: values from outside are always bound.
constexpr const char* CREATE_TABLE =
    "CREATE TABLE IF NOT EXISTS matches (id INTEGER PRIMARY KEY AUTOINCREMENT, image_id TEXT, "
    "image_data LONGTEXT, match_id TEXT)";
constexpr const char* SELECT_ALL = "SELECT id, image_id, image_data, match_id FROM matches";
constexpr const char* INSERT_ROW =
    "INSERT INTO matches (image_id, image_data, match_id) VALUES (?1, ?2, ?3)";

std::string dateTimeText() {
    platform::WallTime now = platform::WallClock::now();
    char text[32];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", now.year, now.month, now.day,
                  now.hour, now.minute, now.second);
    return text;
}

platform::JsonValue rowJson(const platform::SqliteDatabase::Row& row) {
    platform::JsonValue json = platform::JsonValue::object();
    // An absent column reads as empty text, so each row's JSON has the same four keys.
    auto text = [&row](const char* key) {
        auto found = row.find(key);
        return found == row.end() ? std::string() : found->second;
    };
    std::string id = text("id");
    std::int64_t number = 0;
    // On text that is no number from_chars leaves number alone, so such an id becomes 0.
    std::from_chars(id.data(), id.data() + id.size(), number);
    json.set("id", platform::JsonValue(number));
    json.set("image_id", platform::JsonValue(text("image_id")));
    json.set("image_data", platform::JsonValue(text("image_data")));
    json.set("match_id", platform::JsonValue(text("match_id")));
    return json;
}

}  // namespace

DBConnector::DBConnector()
    : DBConnector(platform::AppStorage::directory() / DB_FILE_NAME,
                  platform::Services::credentials()) {}

DBConnector::DBConnector(std::filesystem::path file,
                         std::shared_ptr<platform::CredentialStore> secrets)
    : file_(std::move(file)),
      secrets_(std::move(secrets)),
      dispatcher_(std::make_shared<platform::EventDispatcher>()),
      worker_(std::make_unique<platform::SqliteWorker>()) {}

DBConnector::~DBConnector() {
    *alive_ = false;
}

// Asking changes the answer: the call that finds no mark writes one, and a later call that finds
// it returns false. A caller who needs the result twice must keep it. Without a supported store
// each call returns true.
bool DBConnector::isFirstTime() const {
    if (!secrets_ || !secrets_->isSupported()) return true;
    if (secrets_->get(FIRST_LAUNCH_ITEM)) return false;
    secrets_->set(FIRST_LAUNCH_ITEM, dateTimeText());
    return true;
}

platform::ListenerId DBConnector::addEventListener(const std::string& type,
                                                   platform::EventDispatcher::Listener listener) {
    return dispatcher_->addEventListener(type, std::move(listener));
}

// The work gets its data by value and does not touch the connector. The answer usually captures
// this, so it runs only while alive_ exists and is dropped once the connector is gone.
template <typename Answer>
void DBConnector::post(std::function<void(std::unique_ptr<platform::SqliteDatabase>&)> work,
                       Answer answer) {
    std::weak_ptr<bool> alive = alive_;
    worker_->post(std::move(work), [alive, answer = std::move(answer)]() mutable {
        if (!alive.expired()) answer();
    });
}

void DBConnector::connect() {
    // Does nothing while a step runs or once the file is open. After a failed open both flags are
    // false, so connect can be called again.
    if (connected_ || busy_) return;
    busy_ = true;
    // Carries the result from the work to the answer; it is shared because both run after this
    // function has returned.
    auto ok = std::make_shared<bool>(false);
    post(
        [file = file_, ok](std::unique_ptr<platform::SqliteDatabase>& database) {
            database = platform::SqliteDatabase::open(file);
            *ok = database != nullptr;
        },
        [this, ok] { opened(*ok); });
}

void DBConnector::opened(bool ok) {
    if (!ok) return failed();
    // busy_ is still true here, so queued inserts keep waiting until the table step and the first
    // read are over or one of them has failed.
    connected_ = true;
    auto done = std::make_shared<bool>(false);
    post(
        [done](std::unique_ptr<platform::SqliteDatabase>& database) {
            *done = database && database->run(CREATE_TABLE);
        },
        [this, done] { created(*done); });
}

void DBConnector::created(bool ok) {
    if (!ok) return failed();
    read();
}

void DBConnector::read() {
    busy_ = true;
    auto rows = std::make_shared<std::vector<platform::SqliteDatabase::Row>>();
    auto ok = std::make_shared<bool>(false);
    post(
        [rows, ok](std::unique_ptr<platform::SqliteDatabase>& database) {
            if (!database) return;
            auto read = database->query(SELECT_ALL);
            if (!read) return;
            *rows = std::move(*read);
            *ok = true;
        },
        [this, rows, ok] { readDone(*ok ? rows : nullptr); });
}

// Null stands for a failed read, unlike an empty table: a failure keeps the rows of the read
// before, an empty table clears them.
void DBConnector::readDone(std::shared_ptr<std::vector<platform::SqliteDatabase::Row>> rows) {
    if (!rows) return failed();
    lastRead_ = std::move(*rows);
    // Cleared before the report, so an insert made by a listener of that event can start at once;
    // the runNextInsert below then finds busy_ set and leaves the queue alone.
    busy_ = false;
    for (const auto& row : lastRead_) {
        auto id = row.find("image_id");
        if (id != row.end()) knownIds_.insert(id->second);
    }
    dataSize_ = lastRead_.size();
    report();
    runNextInsert();
}

void DBConnector::failed() {
    busy_ = false;
    // The older start-up waits for this report: a store that cannot serve starts it empty.
    report();
    // After a failed open connected_ is false and the queue stays as it is. After a failed table
    // step or read the connection exists, and the waiting inserts are tried.
    runNextInsert();
}

void DBConnector::report() {
    if (!firstLaunch_) return;
    // Dropped before the dispatch, so nothing a listener sets off can cause a second report. After
    // a failed start lastRead_ is empty, and the event carries len 0 and an empty array.
    firstLaunch_ = false;
    platform::JsonValue data = platform::JsonValue::array();
    for (const auto& row : lastRead_)
        data.push(rowJson(row));
    BMParams params;
    params.set("len", platform::JsonValue(lastRead_.size()));
    params.set("data", data);
    BMEvent event(BMEvent::DB_CONNECTED, params);
    dispatcher_->dispatchEvent(event);
}

void DBConnector::insert(const std::string& id, const std::string& picture,
                         const std::string& record) {
    inserts_.push_back({id, picture, record});
    runNextInsert();
}

// Either match is enough. The record is compared with match_id because INSERT_ROW stores it in
// that column, so a new picture with a known record is refused as well.
bool DBConnector::isDuplicate(const Insert& insert) const {
    if (knownIds_.count(insert.id)) return true;
    for (const auto& row : lastRead_) {
        auto match = row.find("match_id");
        if (match != row.end() && match->second == insert.record) return true;
    }
    return false;
}

void DBConnector::runNextInsert() {
    // Duplicates are tested when taken off the queue, not when added. With A, A, B waiting, the
    // first A sets busy_ and ends the loop; after its read the second A is known and dropped, and
    // B is stored.
    while (connected_ && !busy_ && !inserts_.empty()) {
        Insert next = std::move(inserts_.front());
        inserts_.pop_front();
        if (isDuplicate(next)) continue;
        busy_ = true;
        auto ok = std::make_shared<bool>(false);
        // Copied on its own line because next is moved into the work below, and the order in which
        // the two lambdas are built is not fixed.
        std::string id = next.id;
        post(
            [next = std::move(next), ok](std::unique_ptr<platform::SqliteDatabase>& database) {
                std::vector<std::string> values{next.id, next.picture, next.record};
                *ok = database && database->run(INSERT_ROW, values);
            },
            [this, ok, id] {
                if (!*ok) {
                    // The failed entry has already left the queue and is not tried again; the next
                    // one gets its turn.
                    busy_ = false;
                    return runNextInsert();
                }
                // Known only once stored, so a failed photo can still be stored later.
                knownIds_.insert(id);
                // busy_ stays true through this read, so the next insert is compared with rows
                // that include the one just stored.
                read();
            });
    }
}
