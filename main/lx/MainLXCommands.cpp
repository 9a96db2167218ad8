/*
 * Turns a menu or button code into one action: opening a page, rating the app or sharing
 * something. listClick compares the code with a chain of known strings and calls the matching
 * opener, and a code that matches none is ignored. The five general share codes go on to share,
 * which builds a text from the configuration and hands it to the device's share sheet, while the
 * Facebook and Twitter codes go to socialInfo_ instead.
 */
#include "main/FlurryAnalytics.h"
#include "main/Index.h"
#include "main/Records.h"
#include "main/lx/MainLX.h"
#include "platform/device/Services.h"
#include "platform/device/ShareSheet.h"
#include "platform/net/Url.h"

using platform::JsonValue;
using platform::Url;

// Menu and command codes: the main menu, the question button, the tours page's request button
// and the share buttons that the routers pass on. Every code is dropped while a slide runs.

void MainLX::listClick(const BMParams* params, const std::string& codeArgument,
                       const JsonValue& data) {
    if (hscrolling_) return;
    // With params present codeArgument is not looked at, even when params holds no code; the code
    // is then empty and matches no branch.
    const std::string code = params ? params->string("code").value_or(std::string()) : codeArgument;
    // A true result means the command must stop, so the gated branches open their page only on
    // false.
    auto gate = [this] { return needToLogin(); };

    if (code == "book-tour") {
        if (!gate()) goTours();
    } else if (code == "request-tour") {
        // The login test runs first, so it takes place even when there are no params to read a
        // tour from.
        if (gate() || !params) return;
        const std::optional<std::int64_t> tour = Records::numericId(params->json("tourID"));
        // A missing or non-numeric tour ID becomes -1, and the request page still opens.
        goTourRequest(tour ? static_cast<int>(*tour) : -1, params->json("tourName").asString());
    } else if (code == "my-profile") {
        if (!gate()) goProfile();
    } else if (code == "inquiries") {
        if (!gate()) goMyInquiries();
    } else if (code == "more") {
        goMore();
    } else if (code == "how" || code == "search") {
        goSearch();
    } else if (code == "log-out") {
        // The registration page is reset before it slides in, so it does not show what an earlier
        // visit left there. The log-in branch does the same.
        register_mc->reset();
        goRegistration(LogOut::Yes, Direction::Back);
    } else if (code == "log-in") {
        register_mc->reset();
        goRegistration(LogOut::No, Direction::Forward);
    } else if (code == "share" || code == "share-gallery" || code == "share-exhibit" ||
               code == "share-artwork" || code == "share-map") {
        // share treats any code it does not recognise as a map, so a new share code needs its own
        // branches there as well as a place in this condition.
        share(code, data);
    } else if (code == "galleries") {
        goGalleries();
    } else if (code == "our-artists" || code == "artists") {
        goArtists();
    } else if (code == "gallery-info") {
        goGalleryInfo();
    } else if (code == "event-calendar" || code == "calendar") {
        goCalendar();
    } else if (code == "features") {
        goFeatures();
    } else if (code == "sign-guestbook") {
        goGuestbook();
    } else if (code == "exhibits") {
        // The section is passed explicitly because goExhibits without a configuration would only
        // show what the page already holds.
        goExhibits(section("exhibits"));
    } else if (code == "rate") {
        socialInfo_.rate();
    } else if (code == "share-facebook" || code == "share-facebook-gallery") {
        socialInfo_.share(SocialInfo::FACEBOOK_SHARE_TYPE, data);
    } else if (code == "share-twitter") {
        socialInfo_.share(SocialInfo::TWITTER_SHARE_TYPE, data);
    }
}

void MainLX::share(const std::string& code, const JsonValue& data) {
    auto sheet = platform::Services::shareSheet();
    // Leaving here precedes the analytics calls, so a share that cannot be offered is not logged.
    if (!sheet || !sheet->isSupported()) return;

    // The event's "name" is taken from the record's title. Only exhibit and map shares send these
    // parameters; the app share is logged without any, and gallery and artwork shares are not
    // logged here.
    auto analyticsRecord = [&data] {
        JsonValue parameters = JsonValue::object();
        parameters.set("id", data["id"]);
        parameters.set("name", data["title"]);
        return parameters;
    };
    if (code == "share") FlurryAnalytics::getInstance().logEvent(FlurryCodes::SHARE_APP);
    if (code == "share-exhibit") {
        FlurryAnalytics::getInstance().logEvent(FlurryCodes::SHARE_EXHIBIT, analyticsRecord());
    }
    if (code == "share-map")
        FlurryAnalytics::getInstance().logEvent(FlurryCodes::SHARE_MAP, analyticsRecord());

    const platform::XmlNode texts = conf_.child("social").child("share");
    auto text = [&texts](const char* kind, const char* name) {
        return texts.child(kind).childText(name);
    };
    // The kind doubles as the name of the configuration node under social/share, so these strings
    // must match the node names.
    const char* kind = code == "share"           ? "app"
                       : code == "share-gallery" ? "gallery"
                       : code == "share-exhibit" ? "exhibit"
                       : code == "share-artwork" ? "artwork"
                                                 : "map";
    // The store link: the kind's own iOS link on the iOS build (a map share uses the exhibit's),
    // the app's Android link on every other build.
    const std::string storeLink = Index::IOS_VERSION
                                      ? text(code == "share-map" ? "exhibit" : kind, "ios-link")
                                      : text("app", "android-link");
    const std::string title = data["title"].asString();
    std::string message;
    if (code == "share") {
        message = text("app", "message");
    } else if (code == "share-gallery") {
        message = Url::replaceFirst(text("gallery", "message"), "[gallery-name]", title);
    } else if (code == "share-exhibit") {
        message = Url::replaceFirst(text("exhibit", "message"), "[exhibit-name]", title);
    } else if (code == "share-artwork") {
        message = Url::replaceFirst(text("artwork", "message"), "[artwork-name]", title);
        // The second placeholder is filled in the result of the first replacement; starting from
        // the configured text again would lose the artwork's name.
        message = Url::replaceFirst(message, "[artist-name]", data["artist"].asString());
    } else {
        message = Url::replaceFirst(text("map", "message1"), "[map-name]", title);
        // A map message has four blocks separated by blank lines: message1 with the title, the
        // link with the map's ID, message2, and the store link added below for every kind.
        message +=
            "\n\n" + Url::fill(text("map", "map-link"), "[map-id]", Records::idText(data["id"]));
        message += "\n\n" + text("map", "message2");
    }
    message += "\n\n" + storeLink;
    // Both links travel inside the message, and the last field is passed empty.
    sheet->share({text(kind, "caption"), message, ""});
}
