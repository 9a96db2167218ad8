#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "main/Main.h"
#include "platform/data/JsonValue.h"
#include "platform/device/PhotoSource.h"
#include "platform/net/HttpLoader.h"
#include "platform/pixels/JpegEncoder.h"
#include "platform/time/FrameLoop.h"

// What one photo run keeps between its steps. Only the latest photo counts: a new one stops
// whatever an earlier one still has running.
struct Main::PhotoRoad {
    struct Listening {
        std::shared_ptr<platform::PhotoSource> source;
        platform::ListenerId select = 0;
        platform::ListenerId cancel = 0;
        platform::ListenerId failure = 0;
    };
    // The visual search's polling: its token, the photo for the one fallback, polls left.
    struct Camfind {
        std::string token;
        std::vector<std::uint8_t> bytes;
        int tries = 0;
    };

    platform::JsonValue lastAddedImageObj;
    // The match remembered while the older monument details load.
    platform::JsonValue externalMatch;
    // Key of the request's time-out.
    char requestTimeout = 0;
    std::shared_ptr<platform::JpegEncoder> encoder;
    std::shared_ptr<platform::HttpLoader> searchLoader;
    PhotoRequest currentRequest = PhotoRequest::None;
    Camfind camfind;
    std::optional<Listening> listening;
    // The photo came from the camera rather than a picker.
    bool camUIUsed = false;

    void stopListening() {
        if (!listening) return;
        listening->source->removeEventListener(platform::PhotoSource::SELECT, listening->select);
        listening->source->removeEventListener(platform::PhotoSource::CANCEL, listening->cancel);
        listening->source->removeEventListener(platform::PhotoSource::FAILURE, listening->failure);
        listening.reset();
    }

    void stopRequest() {
        platform::DelayedCall::killOf(&requestTimeout);
        if (searchLoader) searchLoader->close();
        searchLoader.reset();
        currentRequest = PhotoRequest::None;
    }

    ~PhotoRoad() {
        if (encoder) encoder->cancel();
        stopRequest();
        stopListening();
    }
};
