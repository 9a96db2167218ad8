/*
 * Finds the socket behind a request by searching the process's own open descriptors, then lets
 * callers shut it down or wait for the client to leave. The search gives -1 when nothing matches,
 * and the other two accept that value and do nothing with it.
 */
#include "demo/src/ConnectionSocket.h"

#include <arpa/inet.h>
#include <dirent.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>

#include <cerrno>
#include <cstdlib>
#include <string>

namespace demo {

namespace {

// Ports are stored in network byte order, hence ntohs. Other address families give -1.
int portOf(const sockaddr_storage& address) {
    if (address.ss_family == AF_INET)
        return ntohs(reinterpret_cast<const sockaddr_in&>(address).sin_port);
    if (address.ss_family == AF_INET6)
        return ntohs(reinterpret_cast<const sockaddr_in6&>(address).sin6_port);
    return -1;
}

}  // namespace

int ConnectionSocket::find(const httplib::Request& request) {
    // The server's side of the connection: our address is the request's local one, the peer
    // is the client. The client's own socket (in-process tests) has them the other way round.
    DIR* directory = opendir("/proc/self/fd");
    if (!directory) return -1;
    int found = -1;
    while (dirent* entry = readdir(directory)) {
        char* end = nullptr;
        long descriptor = std::strtol(entry->d_name, &end, 10);
        // Skips "." and "..", which are not descriptor numbers.
        if (end == entry->d_name || *end != '\0') continue;
        int fd = static_cast<int>(descriptor);
        sockaddr_storage local{}, peer{};
        socklen_t localSize = sizeof local, peerSize = sizeof peer;
        // Fails for files and pipes, and the peer lookup below fails for listening sockets, so
        // only connected ones are compared.
        if (getsockname(fd, reinterpret_cast<sockaddr*>(&local), &localSize) != 0) continue;
        if (getpeername(fd, reinterpret_cast<sockaddr*>(&peer), &peerSize) != 0) continue;
        if (portOf(local) == request.local_port && portOf(peer) == request.remote_port) {
            found = fd;
            break;
        }
    }
    closedir(directory);
    return found;
}

void ConnectionSocket::shutDown(int socket) {
    // Ends both directions but leaves the descriptor open, so closing it stays with its owner.
    if (socket >= 0) shutdown(socket, SHUT_RDWR);
}

bool ConnectionSocket::waitForPeerClose(int socket, const std::atomic<bool>& stopping) {
    if (socket < 0) return false;
    while (!stopping.load()) {
        // Incoming data is not asked for, so unread bytes do not end the wait.
        pollfd watch{socket, POLLRDHUP, 0};
        // The 50 ms limit lets the loop look at the stop flag again while the peer stays silent.
        int ready = poll(&watch, 1, 50);
        if (ready > 0 && (watch.revents & (POLLRDHUP | POLLHUP | POLLERR))) return true;
        // An interrupted poll is retried; another failure is reported as a closed peer.
        if (ready < 0 && errno != EINTR) return true;
    }
    return false;
}

}  // namespace demo
