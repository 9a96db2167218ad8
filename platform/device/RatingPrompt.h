#pragma once

#include <string>

namespace platform {

enum class StorePlatform { Android, Ios };

// The app-rating prompt: once configured with the days to wait and the app's store id, the
// kit decides on each reported launch whether to ask the user to rate the app, and opens the
// store's page when the user agrees.
class RatingPrompt {
public:
    struct Settings {
        int daysUntilPrompt = 0;
        std::string title;
        std::string message;
        std::string applicationId;
        StorePlatform platform = StorePlatform::Android;
        bool operator==(const Settings&) const = default;
    };

    virtual ~RatingPrompt() = default;
    virtual bool isSupported() const = 0;
    virtual void configure(const Settings& settings) = 0;
    // Counts a launch; may show the prompt when it is due.
    virtual void reportLaunch() = 0;
    // Shows the prompt now, whatever the count.
    virtual void promptNow() = 0;

    // The store page of the app; empty without an id.
    static std::string storeLink(const Settings& settings);
};

}  // namespace platform
