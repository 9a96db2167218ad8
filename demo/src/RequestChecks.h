#pragma once

#include <optional>

#include "demo/src/Answer.h"
#include "demo/src/RequestContext.h"

namespace demo {

// What every service request must pass before its handler runs, so that no handler stores or
// echoes text it could not write out again: every text is UTF-8 (path, query, form fields and
// the text parts of a multipart body) and no text field is longer than kMaximumTextCharacters.
// Binary parts (a file name or a content type other than text) are only held to the body cap.
// The cap sits below the library's 8 KB cap on urlencoded bodies, so both kinds of form meet it.
class RequestChecks {
public:
    static constexpr std::size_t kMaximumTextCharacters = 4000;

    // The 422 answer for a request that fails; nothing for one that passes.
    static std::optional<Answer> refusal(const RequestContext& request);
    static bool isBinary(const RequestContext::Part& part);
};

}  // namespace demo
