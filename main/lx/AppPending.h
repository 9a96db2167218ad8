#pragma once

#include <optional>
#include <string>
#include <vector>

// The one action held from a link that opened the app until the app is ready to carry it out.
// A later link replaces the held one.
class AppPending {
public:
    static constexpr const char* SHARE_MAP = "share-map";

    bool isPending() const { return type_.has_value(); }
    std::string getType() const { return type_.value_or(std::string()); }
    const std::vector<std::string>& getArgs() const { return args_; }
    void setPending(std::string type, std::vector<std::string> args);
    void resetPending();

private:
    std::optional<std::string> type_;
    std::vector<std::string> args_;
};
