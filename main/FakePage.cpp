/*
 * Keeps a bag of named properties and turns a map answer into point records. loadPinsData starts
 * the request, and its completion passes the answer text to pinsDataArrived, which rebuilds the
 * full, featured and credits lists together and then marks the page as loaded.
 */
#include "main/FakePage.h"

#include <cctype>

#include "main/Main.h"
#include "platform/net/HttpCompleteEvent.h"

using platform::JsonValue;

void FakePage::setProperty(const std::string& name, JsonValue value) {
    properties_[name] = std::move(value);
}

JsonValue FakePage::property(const std::string& name) const {
    auto found = properties_.find(name);
    return found == properties_.end() ? JsonValue() : found->second;
}

void FakePage::loadPinsData(const std::string& url) {
    setProperty("url", url);
    loader_ = platform::HttpLoader::create();
    // The page must be owned by a shared_ptr; otherwise this weak pointer is empty and the answer
    // is dropped.
    std::weak_ptr<EventDispatcher> self = weak_from_this();
    loader_->onComplete([this, self](const platform::HttpCompleteEvent&) {
        // The expiry test comes first because loader_ is reached through this, which dangles once
        // the page is gone.
        if (self.expired() || !loader_) return;
        pinsDataArrived(loader_->text());
    });
    platform::HttpRequest request;
    request.url = url;
    loader_->load(request);
}

void FakePage::pinsDataArrived(const std::string& answer) {
    std::optional<JsonValue> parsed = JsonValue::parse(answer);
    // An answer that does not parse or has no data array leaves the earlier lists as they were.
    if (!parsed || !parsed->at("data").isArray()) return;
    mapData_.clear();
    featured_.clear();
    credits_.clear();
    for (const JsonValue& record : parsed->at("data").elements()) {
        JsonValue point = JsonValue::object();
        point.set("id", record["id"]);
        point.set("name", record["title"]);
        point.set("title", record["title"]);
        point.set("x", record["map"]["x"]);
        point.set("y", record["map"]["y"]);
        point.set("latitude", record["coordinates"]["latitude"]);
        point.set("longitude", record["coordinates"]["longitude"]);
        const JsonValue featured = record["featured"];
        // The flag may come as a boolean or as a number, where anything but 0 means featured.
        const bool isFeatured = featured.isBool() ? featured.asBool() : featured.asNumber() != 0;
        point.set("featured", isFeatured);
        point.set("credits", record["credits"]);
        JsonValue tags = JsonValue::array();
        for (const JsonValue& tag : record["tags"].elements()) {
            std::string lower = tag["name"].asString();
            for (char& letter : lower) {
                // std::tolower is undefined for negative values, hence the cast to unsigned char.
                letter = static_cast<char>(std::tolower(static_cast<unsigned char>(letter)));
            }
            std::size_t start = 0;
            // Splits a tag's name at spaces: "Old  Town" gives "old" and "town", as the empty
            // piece between the two spaces fails end > start. The last word sets start past the
            // size, which ends the loop.
            while (start <= lower.size()) {
                std::size_t end = lower.find(' ', start);
                if (end == std::string::npos) end = lower.size();
                if (end > start) tags.push(lower.substr(start, end - start));
                start = end + 1;
            }
        }
        point.set("tags", tags);
        point.set("info", Main::getMonuData(record));
        // Wraps the single record as an answer of its own, with a code and a one-element data
        // array, and stores it as text.
        JsonValue source = JsonValue::object();
        source.set("code", 200);
        source.set("data", JsonValue::array().push(record));
        point.set("source", source.dump());
        mapData_.push_back(point);
        if (isFeatured) featured_.push_back(point);
        if (record.has("credits") && !record["credits"].asString().empty()) {
            credits_.push_back(point);
        }
    }
    infoLoaded_ = true;
}
