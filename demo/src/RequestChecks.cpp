/*
 * Screens a request in two passes and turns the first failure into a 422 answer. One walk over
 * query pairs, form pairs and text parts serves both passes: the first tests encoding, the second
 * length. Encoding goes first because the length errors copy field names into the answer body.
 */
#include "demo/src/RequestChecks.h"

#include "demo/src/Numbers.h"
#include "platform/text/Utf8.h"

namespace demo {

namespace {

using platform::text::Utf8;

// Every named text of the request: query pairs, form pairs and text parts.
template <typename Visit>
void eachField(const RequestContext& request, Visit visit) {
    for (const auto& [name, value] : request.queryPairs())
        visit(name, value);
    for (const auto& [name, value] : request.formPairs())
        visit(name, value);
    for (const RequestContext::Part& part : request.parts())
        if (!RequestChecks::isBinary(part)) visit(part.name, part.content);
}

}  // namespace

// A file name alone makes a part binary, even with a text/plain type. Without one, a missing
// content type counts as text, and so does "text/plain; charset=utf-8", since only the prefix is
// compared.
bool RequestChecks::isBinary(const RequestContext::Part& part) {
    if (!part.filename.empty()) return true;
    return !part.contentType.empty() && part.contentType.rfind("text/", 0) != 0;
}

std::optional<Answer> RequestChecks::refusal(const RequestContext& request) {
    bool valid = Utf8::isValid(request.path());
    eachField(request, [&valid](const std::string& name, const std::string& value) {
        valid = valid && Utf8::isValid(name) && Utf8::isValid(value);
    });
    // The walk above skips binary parts, so their names and file names are tested here; their
    // content is not tested at all.
    for (const RequestContext::Part& part : request.parts())
        valid = valid && Utf8::isValid(part.name) && Utf8::isValid(part.filename);
    if (!valid) return Answer::error(422, "The request holds text that is not UTF-8.");

    Json errors = Json::object();
    eachField(request, [&errors](const std::string& name, const std::string& value) {
        // Bytes bound characters from above: most fields never need counting.
        if (value.size() <= kMaximumTextCharacters) return;
        if (Numbers::characterCount(value) <= kMaximumTextCharacters) return;
        // Keyed by name, so a repeated field that is too long twice still gives one entry.
        errors[name] = Json::array({"The " + name + " may not be longer than " +
                                    std::to_string(kMaximumTextCharacters) + " characters."});
    });
    if (!errors.empty()) return Answer::error(422, "The given data was invalid.", errors);
    return std::nullopt;
}

}  // namespace demo
