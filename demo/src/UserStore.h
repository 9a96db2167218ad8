#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "demo/src/Catalogue.h"
#include "demo/src/UserRecords.h"

namespace demo {

// Accounts, login tokens and each user's likes, visits, maps, notes and answers, guarded by one
// lock. A reset puts back the seed of demo/data/seed.json.
class UserStore {
public:
    using Clock = std::function<std::string()>;  // local "YYYY-MM-DD HH:MM:SS"

    UserStore(std::shared_ptr<const Catalogue> catalogue, Clock clock);

    void reset();

    // 0 for an empty or unknown token: a guest.
    int userForToken(const std::string& token) const;
    std::string issueToken(int user);
    std::optional<Account> account(int user) const;
    std::string timestamp() const { return clock_(); }

    // Runs work on the whole table under the lock and returns what it returns.
    template <typename Work>
    auto edit(Work&& work) {
        std::lock_guard lock(mutex_);
        return work(table_);
    }
    template <typename Work>
    auto read(Work&& work) const {
        std::lock_guard lock(mutex_);
        return work(static_cast<const UserTable&>(table_));
    }

    // Case-insensitive: e-mail addresses are matched as people type them.
    static int findByEmail(const UserTable& table, const std::string& email);

private:
    UserTable buildSeed() const;

    std::shared_ptr<const Catalogue> catalogue_;
    Clock clock_;
    UserTable seed_;
    mutable std::mutex mutex_;
    UserTable table_;
};

}  // namespace demo
