// The detail base's hosting of the older home's welcome card and its city lookup.
#include "main/lx/Home.h"
#include "main/lx/HomePopup.h"

using platform::JsonValue;

namespace {

// A text that is not empty, or a number that is not zero.
bool filled(const JsonValue& value) {
    if (value.isString()) return !value.asString().empty();
    if (value.isNumber()) return value.asNumber() != 0;
    return false;
}

}  // namespace

// Fills the welcome card in one go or not at all: the required values are checked before the first
// setter runs, so an incomplete record leaves the card as it was.
void Home::fillPopup(const JsonValue& record) {
    if (!popup_mc) return;
    const JsonValue welcome = record["popup"];
    // A count of zero is as bad as a missing one here: with tours_total at 0 the method returns
    // even when the other three values are present.
    for (const char* key : {"user", "today", "tours_total", "exhibits_total"})
        if (!filled(welcome[key])) return;
    popup_mc->setUserName(welcome["user"].asString());
    popup_mc->setExhibitsNum(welcome["exhibits_total"].asInt());
    popup_mc->setToursNum(welcome["tours_total"].asInt());
    popup_mc->setDate(welcome["today"].asString());
    if (!welcome.has("exhibits_today")) {
        popup_mc->setNoImage1(true);
        popup_mc->setNoImage2(true);
        return;
    }
    const JsonValue today = welcome["exhibits_today"];
    // A value that is not an array is read as an empty list, so both no-image marks go up below.
    // With one exhibit the first picture is set and the second place gets the mark.
    const std::vector<JsonValue> exhibits =
        today.isArray() ? today.elements() : std::vector<JsonValue>{};
    if (!exhibits.empty()) {
        popup_mc->setImage1(exhibits[0]);
        popup_mc->setNoImage1(false);
    } else {
        popup_mc->setNoImage1(true);
    }
    if (exhibits.size() > 1) {
        popup_mc->setImage2(exhibits[1]);
        popup_mc->setNoImage2(false);
    } else {
        popup_mc->setNoImage2(true);
    }
}

// Walks results and their components in the order of the answer and returns the long_name of the
// first component typed "locality". An unreadable answer, or one without such a component, gives
// nullopt, and detectCity then leaves the location alone.
std::optional<std::string> Home::cityOf(const std::string& answer) {
    const std::optional<JsonValue> parsed = JsonValue::parse(answer);
    if (!parsed) return std::nullopt;
    const JsonValue results = (*parsed)["results"];
    if (!results.isArray()) return std::nullopt;
    for (const JsonValue& result : results.elements()) {
        for (const JsonValue& component : result["address_components"].elements()) {
            for (const JsonValue& type : component["types"].elements())
                if (type.isString() && type.asString() == "locality" &&
                    component["long_name"].isString())
                    return component["long_name"].asString();
        }
    }
    return std::nullopt;
}

void Home::detectCity(const std::string& url) {
    if (!popup_mc) return;
    if (cityLoader_) {
        // The member is emptied before close, so a completion of the old loader can no longer
        // match cityLoader_.
        auto running = std::move(cityLoader_);
        running->close();
    }
    cityLoader_ = platform::HttpLoader::create();
    const platform::HttpLoader* loader = cityLoader_.get();
    // The raw pointer is just compared, never dereferenced: it tells whether this answer still
    // belongs to the current request.
    cityLoader_->onComplete([this, loader](const platform::HttpCompleteEvent& event) {
        if (cityLoader_.get() != loader) return;
        if (std::optional<std::string> city = cityOf(event.text())) popup_mc->setLocation(*city);
    });
    platform::HttpRequest request;
    request.method = platform::HttpMethod::Get;
    request.url = url;
    cityLoader_->load(request);
}
