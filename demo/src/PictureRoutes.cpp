/*
 * Answers requests for pictures and for the list of quiz image addresses. A picture name is first
 * looked up among the uploads, then in the index; an indexed picture is resized to the query's
 * wishes and fetched through the cache, which draws it only on a miss.
 */
#include "demo/src/PictureRoutes.h"

#include <chrono>
#include <thread>

#include "demo/src/Numbers.h"
#include "demo/src/PictureIndex.h"
#include "demo/src/PictureMaker.h"

namespace demo {

namespace {

std::optional<int> sizeOf(const RequestContext& request, const char* name) {
    auto text = request.query(name);
    return text ? Numbers::parseInt(*text) : std::nullopt;
}

Answer picture(DemoServices& services, RequestContext& request) {
    const std::string& name = request.capture(0);
    if (name == "slow.jpg") {
        // Sleeps in steps of 20 ms, 150 in all, so that a stopping server waits for one step at
        // most instead of the full delay.
        for (int waited = 0; waited < PictureRoutes::kSlowMilliseconds && !services.stopping;
             waited += 20)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    // Returns a copy, so the answer can be built after the table is no longer being read.
    auto uploaded = services.users.read([&](const UserTable& table) -> std::optional<std::string> {
        auto found = table.uploads.find(name);
        if (found == table.uploads.end()) return std::nullopt;
        return found->second;
    });
    // An upload is sent as stored: the w and h parameters have no effect on it.
    if (uploaded) return Answer::bytes(*uploaded, "image/jpeg");

    PictureIndex index(*services.catalogue, services.users);
    auto picture = index.find(name);
    if (!picture) return Answer::notFound("No such picture.");
    PictureIndex::resize(*picture, sizeOf(request, "w"), sizeOf(request, "h"));
    // Built after resizing, as in "ex101.jpg@720x450". Requests for widths 2048 and 5000 thus
    // share one entry, and the extension in the name keeps JPEG and PNG apart.
    std::string key = name;
    key += '@';
    key += std::to_string(picture->width);
    key += 'x';
    key += std::to_string(picture->height);
    std::string bytes = services.pictures.get(key, [&] { return PictureMaker::encode(*picture); });
    // The cache does not keep empty results, so the next request tries to draw again.
    if (bytes.empty()) return Answer::error(500, "The picture could not be drawn.");
    return Answer::bytes(bytes, picture->format == PictureFormat::Png ? "image/png" : "image/jpeg");
}

Answer quizImages(DemoServices& services, RequestContext&) {
    Json data = Json::array();
    for (const Json& question : services.catalogue->quizzes().at("questions"))
        for (const Json& answer : question.at("answers"))
            if (!answer.at("image").get<std::string>().empty())
                data.push_back(services.writer.pictureUrl(answer.at("image").get<std::string>()));
    return Answer::json(Json{{"data", data}});
}

}  // namespace

void PictureRoutes::add(Router& router, DemoServices& services) {
    router.add(Method::Get, "/img/([^/]+)", "pictures", bind(services, picture));
    router.add(Method::Get, "/quiz-images", "register/images-root", bind(services, quizImages));
    // The same handler serves both paths, so a name gives the same picture and shares its cache
    // entry under either.
    router.add(Method::Get, "/quiz-images/([^/]+)", "register/images-root",
               bind(services, picture));
}

}  // namespace demo
