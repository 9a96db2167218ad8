#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace platform {

// Request variables: the query of a GET or DELETE, the form body of a POST. Kept in the order
// they were first set; setting a name again replaces its value in place.
class UrlVariables {
public:
    using Entry = std::pair<std::string, std::string>;

    UrlVariables() = default;
    UrlVariables(std::initializer_list<Entry> entries);

    void set(std::string_view name, std::string value);
    void remove(std::string_view name);
    std::optional<std::string> find(std::string_view name) const;

    const std::vector<Entry>& entries() const { return entries_; }
    bool empty() const { return entries_.empty(); }
    std::size_t size() const { return entries_.size(); }

    // "name=value&name=value", both sides percent-encoded.
    std::string encode() const;
    // Reads "a=1&b=%20" back; '+' stays a plus, empty pairs are skipped.
    static UrlVariables decode(std::string_view encoded);

    bool operator==(const UrlVariables& other) const = default;

private:
    std::vector<Entry> entries_;
};

}  // namespace platform
