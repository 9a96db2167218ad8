#pragma once

#include <cstddef>
#include <deque>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "main/IDBConnector.h"
#include "platform/storage/SqliteDatabase.h"

namespace platform {
class CredentialStore;
class SqliteWorker;
}  // namespace platform

// The older guide's store of recognised photos: each one with the monument record it matched,
// in an SQLite file, so the photo list can be rebuilt at the next launch. The database works
// off the UI thread, one statement at a time; answers come back in later frames.
class DBConnector : public IDBConnector {
public:
    static constexpr const char* DB_FILE_NAME = "Obelon.db";

    // The file in app storage and the device's encrypted store.
    DBConnector();
    // Null secrets: a device without an encrypted store.
    DBConnector(std::filesystem::path file, std::shared_ptr<platform::CredentialStore> secrets);
    ~DBConnector() override;

    bool isFirstTime() const override;
    std::size_t dataSize() const { return dataSize_; }
    bool busy() const { return busy_; }
    const std::vector<platform::SqliteDatabase::Row>& lastRead() const { return lastRead_; }

    void connect() override;
    void insert(const std::string& id, const std::string& picture,
                const std::string& record) override;
    platform::ListenerId addEventListener(const std::string& type,
                                          platform::EventDispatcher::Listener listener) override;

private:
    struct Insert {
        std::string id;
        std::string picture;
        std::string record;
    };

    void opened(bool ok);
    void created(bool ok);
    void read();
    void readDone(std::shared_ptr<std::vector<platform::SqliteDatabase::Row>> rows);
    void failed();
    void report();
    void runNextInsert();
    bool isDuplicate(const Insert& insert) const;
    // Posts work whose answer runs only while this connector lives.
    template <typename Answer>
    void post(std::function<void(std::unique_ptr<platform::SqliteDatabase>&)> work, Answer answer);

    std::filesystem::path file_;
    std::shared_ptr<platform::CredentialStore> secrets_;
    std::shared_ptr<platform::EventDispatcher> dispatcher_;
    std::unique_ptr<platform::SqliteWorker> worker_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);

    bool connected_ = false;
    bool busy_ = false;
    bool firstLaunch_ = true;
    std::size_t dataSize_ = 0;
    std::vector<platform::SqliteDatabase::Row> lastRead_;
    std::set<std::string> knownIds_;
    std::deque<Insert> inserts_;
};
