#pragma once

#include <atomic>

#include <httplib.h>

namespace demo {

// The socket under a request, for the faults that the HTTP library has no word for: closing
// before the status line and waiting for the client to hang up. The library keeps owning the
// descriptor; this only shuts it down or watches it, never closes it.
class ConnectionSocket {
public:
    // -1 when the connection cannot be found.
    static int find(const httplib::Request& request);
    // Both directions shut: the client reads the end of the stream at once.
    static void shutDown(int socket);
    // Blocks until the peer closes or stopping turns true; true when the peer closed.
    static bool waitForPeerClose(int socket, const std::atomic<bool>& stopping);
};

}  // namespace demo
