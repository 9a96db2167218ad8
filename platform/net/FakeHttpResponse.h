#pragma once

#include <cstddef>
#include <string>

#include "platform/net/HttpErrorKind.h"
#include "platform/net/HttpHeaders.h"

namespace platform {

// A scripted answer of a FakeHttpTransport route.
struct FakeHttpResponse {
    enum class Ending {
        Complete,
        // Fails before any status, like a refused or dropped connection.
        FailBeforeStatus,
        // Sends the status, the headers and the body given, then fails: a connection dropped
        // after the headers or in the middle of the body.
        FailAfterStatus,
        // Never answers; the request runs until it is closed.
        Hang,
    };

    int status = 200;
    HttpHeaders headers;
    std::string body;
    // The body in parts of this size, one part per pump; 0 sends it whole.
    std::size_t chunkBytes = 0;
    // False reports a total of 0, as for an answer without Content-Length.
    bool announceLength = true;
    // Held this long before the status, on the frame loop's clock.
    double delayMs = 0;
    // Held until the test releases it (FakeHttpTransport::release), so answers come in the
    // order the test gives.
    bool held = false;
    Ending ending = Ending::Complete;
    HttpErrorKind error = HttpErrorKind::Io;
    std::string message = "connection dropped";

    static FakeHttpResponse answer(int status, std::string body, HttpHeaders headers = {}) {
        FakeHttpResponse response;
        response.status = status;
        response.body = std::move(body);
        response.headers = std::move(headers);
        return response;
    }
    static FakeHttpResponse failure(HttpErrorKind error, std::string message) {
        FakeHttpResponse response;
        response.ending = Ending::FailBeforeStatus;
        response.error = error;
        response.message = std::move(message);
        return response;
    }
    static FakeHttpResponse hang() {
        FakeHttpResponse response;
        response.ending = Ending::Hang;
        return response;
    }
};

}  // namespace platform
