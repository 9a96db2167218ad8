#pragma once

namespace platform {

// Why a request ended without an answer.
// Network: the server could not be reached: no such host, connection refused or not made in
//   time, a TLS handshake that fails, a URL that is not http or https.
// Security: the server was reached but not trusted: its certificate fails verification, names
//   another host or does not match the pinned key. Nothing was sent past the handshake.
// Io: a reached server's exchange broke: the connection dropped before or during the answer,
//   the time-out ran out, too many redirects, an answer over the size cap, a garbled answer.
// An answer with any HTTP status, 404 and 500 included, is not an error: it completes.
enum class HttpErrorKind { Io, Network, Security };

inline const char* httpErrorKindName(HttpErrorKind kind) {
    switch (kind) {
        case HttpErrorKind::Network:
            return "network-error";
        case HttpErrorKind::Security:
            return "security-error";
        case HttpErrorKind::Io:
            break;
    }
    return "io-error";
}

}  // namespace platform
