#pragma once

#include <string>

namespace platform {

struct ShareContent {
    std::string title;
    std::string text;
    std::string link;  // may be empty
    bool operator==(const ShareContent&) const = default;
};

// The system's generic share sheet for a text and a link. Its outcome is not reported.
class ShareSheet {
public:
    virtual ~ShareSheet() = default;
    virtual bool isSupported() const = 0;
    virtual void share(const ShareContent& content) = 0;
};

}  // namespace platform
