#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace platform {

// Header lines in the order they were given or received. Names compare without regard to letter
// case; a name may occur more than once, and find() answers the first.
class HttpHeaders {
public:
    using Entry = std::pair<std::string, std::string>;

    HttpHeaders() = default;
    HttpHeaders(std::initializer_list<Entry> entries) : entries_(entries) {}

    void add(std::string name, std::string value);
    // Replaces every line of that name by one, kept at the place of the first.
    void set(std::string_view name, std::string value);
    void remove(std::string_view name);

    std::optional<std::string> find(std::string_view name) const;
    bool has(std::string_view name) const { return find(name).has_value(); }
    std::string value(std::string_view name) const { return find(name).value_or(""); }

    const std::vector<Entry>& entries() const { return entries_; }
    bool empty() const { return entries_.empty(); }
    std::size_t size() const { return entries_.size(); }
    void clear() { entries_.clear(); }

    bool operator==(const HttpHeaders& other) const = default;

    static bool sameName(std::string_view a, std::string_view b);

private:
    std::vector<Entry> entries_;
};

}  // namespace platform
