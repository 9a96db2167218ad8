#pragma once

#include <string>

#include "platform/device/UrlOpener.h"

namespace platform {

// The desktop's default handler for the link's scheme through GIO, else xdg-open started with an
// argument vector (never through a shell).
class DesktopUrlOpener final : public UrlOpener {
public:
    explicit DesktopUrlOpener(std::string fallbackCommand = "xdg-open")
        : fallbackCommand_(std::move(fallbackCommand)) {}

private:
    Result launch(const std::string& url) override;

    std::string fallbackCommand_;
};

}  // namespace platform
