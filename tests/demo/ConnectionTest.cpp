#include <dirent.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>

#include <cstdlib>
#include <optional>

#include "tests/demo/DemoTest.h"
#include "tests/demo/RawExchange.h"

namespace demo::testing {
namespace {

// The server's end of the connection whose client end is `clientPort`: the server runs in this
// process, so its socket is one of ours.
std::optional<int> serverSocketOf(int serverPort, int clientPort) {
    DIR* folder = ::opendir("/proc/self/fd");
    if (!folder) return std::nullopt;
    std::optional<int> found;
    while (dirent* entry = ::readdir(folder)) {
        const int fd = std::atoi(entry->d_name);
        sockaddr_in mine{}, peer{};
        socklen_t mineSize = sizeof mine, peerSize = sizeof peer;
        if (fd <= 2 || ::getsockname(fd, reinterpret_cast<sockaddr*>(&mine), &mineSize) != 0 ||
            ::getpeername(fd, reinterpret_cast<sockaddr*>(&peer), &peerSize) != 0 ||
            mine.sin_family != AF_INET)
            continue;
        if (ntohs(mine.sin_port) == serverPort && ntohs(peer.sin_port) == clientPort) found = fd;
    }
    ::closedir(folder);
    return found;
}

// The library writes an answer's head and its body apart. Were small writes held back until the
// client acknowledges the first (as TCP does by default), every answer after the first on a kept
// connection would wait for the client's delayed acknowledgement, tens of milliseconds.
TEST_F(DemoTest, KeptConnectionsSendSmallWritesAtOnce) {
    RawExchange raw(server().port());
    raw.sendRaw("GET /api/quizzes/ HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n");
    // Once the answer has begun, the server holds the connection.
    ASSERT_FALSE(raw.readSome().empty());
    const auto socket = serverSocketOf(server().port(), raw.localPort());
    ASSERT_TRUE(socket);
    int noDelay = 0;
    socklen_t size = sizeof noDelay;
    ASSERT_EQ(::getsockopt(*socket, IPPROTO_TCP, TCP_NODELAY, &noDelay, &size), 0);
    EXPECT_NE(noDelay, 0);
}

}  // namespace
}  // namespace demo::testing
