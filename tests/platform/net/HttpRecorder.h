/*
 * Turns a loader's callbacks into text lines, in the order they arrive, so a test can compare a
 * whole exchange at once. The constructor's handlers capture this object's address, so the
 * recorder must stay in place and outlive any report the loader can still make.
 */
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/net/HttpLoader.h"

namespace platform::testing {

// Listens to a loader and writes down each report as one short line: "status 200",
// "progress 2/6", "complete <body>", "io-error <message>".
class HttpRecorder {
public:
    explicit HttpRecorder(HttpLoader& loader) {
        loader.onStatus([this](const HttpStatusEvent& e) {
            lines.push_back("status " + std::to_string(e.status()));
        });
        loader.onProgress([this](const HttpProgressEvent& e) {
            lines.push_back("progress " + std::to_string(e.loaded()) + "/" +
                            std::to_string(e.total()));
        });
        loader.onComplete(
            [this](const HttpCompleteEvent& e) { lines.push_back("complete " + e.text()); });
        loader.onError([this](const HttpErrorEvent& e) {
            lines.push_back(std::string(httpErrorKindName(e.kind())) + " " + e.message());
        });
    }

    // Looks only at the last line: an empty list is not ended, and a status or progress report
    // after an ending makes this false again.
    bool ended() const {
        return !lines.empty() &&
               (lines.back().starts_with("complete") || lines.back().starts_with("io-error") ||
                lines.back().starts_with("network-error") ||
                lines.back().starts_with("security-error"));
    }

    std::vector<std::string> lines;
};

}  // namespace platform::testing
