/*
 * Routes shares and rating prompts to the device's kits. init reads the store id and the prompt's
 * texts from the section and reports the launch, share picks the kit by variant, and rate asks for
 * a prompt at once. A kit that is absent or unsupported makes the call end quietly.
 */
#include "main/lx/SocialInfo.h"

#include <charconv>

#include "main/Index.h"
#include "platform/device/EmailComposer.h"
#include "platform/device/RatingPrompt.h"
#include "platform/device/Services.h"
#include "platform/device/ShareSheet.h"

int SocialInfo::promptDays(const platform::XmlNode& section) {
    const std::string text = section.child("rate").child("days").attribute("val");
    int days = 0;
    // The whole text has to be a number of zero or more: "12" gives 12, while "12 days", "-3" and
    // empty text give 0.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), days);
    if (error != std::errc() || end != text.data() + text.size() || days < 0) return 0;
    return days;
}

void SocialInfo::init(const platform::XmlNode& section) {
    conf_ = section;
    auto rating = platform::Services::rating();
    if (!rating || !rating->isSupported()) return;
    platform::RatingPrompt::Settings settings;
    settings.daysUntilPrompt = promptDays(section);
    settings.title = section.child("rate").childText("title");
    settings.message = section.child("rate").childText("message");
    if (Index::IOS_VERSION) {
        settings.applicationId = section.childText("ios-app-id");
        settings.platform = platform::StorePlatform::Ios;
    } else {
        settings.applicationId = section.childText("android-id");
        settings.platform = platform::StorePlatform::Android;
    }
    rating->configure(settings);
    // Comes after configure, so the settings are in place when the launch is reported.
    rating->reportLaunch();
}

void SocialInfo::share(const std::string& variant, const platform::JsonValue& record) {
    // Stored before the variant is checked, so waitingShare gives the record even when nothing is
    // sent; the mail branch clears it once the kit is supported.
    shareData_ = record;
    auto sheet = platform::Services::shareSheet();
    const bool kit = sheet && sheet->isSupported();
    if (variant == MAIL_SHARE_TYPE) {
        if (!kit) return;
        if (platform::EmailComposer::isAvailable()) {
            platform::EmailComposer::compose(record["subject"].asString(),
                                             record["message"].asString());
        }
        shareData_.reset();
    } else if (variant == FACEBOOK_SHARE_TYPE || variant == TWITTER_SHARE_TYPE) {
        // Neither service exists on this platform: the variant stops here.
        return;
    } else if (variant == COMMON_SHARE_TYPE) {
        if (!kit) return;
        sheet->share({record["name"].asString(), record["description"].asString(), ""});
    }
}

void SocialInfo::rate() {
    auto rating = platform::Services::rating();
    if (rating && rating->isSupported()) rating->promptNow();
}
