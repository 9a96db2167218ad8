#pragma once

#include <optional>
#include <string>

#include "platform/data/JsonValue.h"
#include "platform/data/XmlNode.h"

// The app's link to the sharing kit (share sheet, e-mail composer; the platform offers no
// Facebook or Twitter service, so those variants find none available) and to the stores'
// rating prompt.
class SocialInfo {
public:
    static constexpr const char* FACEBOOK_SHARE_TYPE = "facebook";
    static constexpr const char* TWITTER_SHARE_TYPE = "twitter";
    static constexpr const char* MAIL_SHARE_TYPE = "mail";
    static constexpr const char* COMMON_SHARE_TYPE = "common";

    // Keeps the `social` section and sets up the automatic rating prompt. Once per process.
    void init(const platform::XmlNode& section);
    // Share record fields by variant: facebook caption, description, link, image; twitter
    // caption, link; mail subject, message; common name, description. A picture is not
    // carried by the platform's share sheet, so a common share sends its texts.
    void share(const std::string& variant, const platform::JsonValue& record);
    // Asks the rating kit to prompt now.
    void rate();

    // The share waiting for the Facebook login; none after it went out or after a mail share.
    const std::optional<platform::JsonValue>& waitingShare() const { return shareData_; }
    // The days until the automatic prompt that init read.
    static int promptDays(const platform::XmlNode& section);

private:
    platform::XmlNode conf_;
    std::optional<platform::JsonValue> shareData_;
};
