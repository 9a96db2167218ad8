#pragma once

#include <map>
#include <vector>

#include "platform/storage/CredentialStore.h"

namespace platform {

// In memory, for tests and the headless host: records each call and can play an unsupported
// device or a store that refuses writes.
class HeadlessCredentialStore final : public CredentialStore {
public:
    enum class Operation { Get, Set, Remove };
    struct Call {
        Operation operation;
        std::string name;
        bool operator==(const Call&) const = default;
    };
    // Refused: neither sets nor removals go through; NewEntriesRefused: a set fails (a keyring
    // that will not take an item) while removals still do.
    enum class Writes { Accepted, Refused, NewEntriesRefused };

    bool isSupported() const override { return supported_; }
    std::optional<std::string> get(const std::string& name) override;
    bool set(const std::string& name, const std::string& secret) override;
    bool remove(const std::string& name) override;

    void setSupported(bool supported) { supported_ = supported; }
    void setWrites(Writes writes) { writes_ = writes; }
    const std::vector<Call>& calls() const { return calls_; }
    const std::map<std::string, std::string>& entries() const { return entries_; }

private:
    bool supported_ = true;
    Writes writes_ = Writes::Accepted;
    std::vector<Call> calls_;
    std::map<std::string, std::string> entries_;
};

}  // namespace platform
