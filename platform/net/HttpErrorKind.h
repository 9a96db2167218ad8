#pragma once

namespace platform {

// Why a request ended without an answer.
// Network: the server could not be reached or trusted: no such host, connection refused or not
//   made in time, a certificate that fails verification, a URL that is not http or https.
// Io: a reached server's exchange broke: the connection dropped before or during the answer,
//   the time-out ran out, too many redirects, an answer over the size cap, a garbled answer.
// An answer with any HTTP status, 404 and 500 included, is not an error: it completes.
enum class HttpErrorKind { Io, Network };

inline const char* httpErrorKindName(HttpErrorKind kind) {
    return kind == HttpErrorKind::Network ? "network-error" : "io-error";
}

}  // namespace platform
