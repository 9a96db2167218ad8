/*
 * Answers an image search with a lined-up reply if there is one, and otherwise by matching the
 * sent photo against the catalogue. search checks the token, then the queue, then the photo, and
 * stops at the first step that settles the answer. A refused token therefore uses up no queued
 * entry, while a queued entry is sent even to a request without an image.
 */
#include "demo/src/ImageSearchRoutes.h"

#include <span>

#include "platform/pixels/JpegDecoder.h"

namespace demo {

namespace {

// An integer status makes the entry a wrapper: a lone status of 503 gives 503 with an empty body,
// and a string body goes out as plain text. Anything else is itself the JSON answer.
Answer queued(const Json& entry) {
    if (entry.is_object() && entry.contains("status") && entry["status"].is_number_integer()) {
        int status = entry["status"].get<int>();
        if (!entry.contains("body")) return Answer{status, "", "text/plain", {}};
        const Json& body = entry["body"];
        if (body.is_string()) return Answer{status, body.get<std::string>(), "text/plain", {}};
        return Answer::json(body, status);
    }
    return Answer::json(entry);
}

Answer search(DemoServices& services, RequestContext& request) {
    const std::string& expected = services.options.searchToken;
    if (!expected.empty() && request.variableOr("token", "") != expected)
        return Answer::json(Json{{"error", "invalid token"}}, 401);
    if (auto entry = services.searchQueue.pop()) return queued(*entry);

    // Points into the request, so the photo is not copied. The multipart part wins over a raw
    // body, and the prefix test accepts parameters after image/jpeg.
    const std::string* photo = nullptr;
    if (const RequestContext::Part* part = request.part("image"))
        photo = &part->content;
    else if (request.contentType().rfind("image/jpeg", 0) == 0)
        photo = &request.body();
    if (!photo || photo->empty()) return Answer::json(Json{{"error", "no image"}}, 400);

    auto bytes = std::span(reinterpret_cast<const std::uint8_t*>(photo->data()), photo->size());
    auto pixels = platform::JpegDecoder::decode(bytes, 64, 64);
    if (!pixels || pixels->isEmpty())
        return Answer::json(Json{{"error", "the image is not a JPEG"}}, 400);
    // No match leaves results empty, which is an answer and not an error.
    Json results = Json::array();
    if (auto match = services.matcher.match(*pixels)) {
        if (const Artwork* work = services.catalogue->artwork(match->artwork))
            results.push_back(
                Json{{"item", Json{{"uuid", RecordWriter::pictureName("artwork-", work->id, "")},
                                   {"name", work->title}}}});
    }
    return Answer::json(Json{{"results", results}});
}

}  // namespace

void ImageSearchRoutes::add(Router& router, DemoServices& services) {
    router.add(Method::Post, "/imgsearch/v1/search", "image-search", bind(services, search));
}

}  // namespace demo
