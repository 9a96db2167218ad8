#pragma once

#include <sys/types.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/time/FrameLoop.h"

namespace platform {

// Keeps one running instance per user. The first instance listens on a Unix domain socket
// (mode 0600, in $XDG_RUNTIME_DIR, else the app-storage folder); a later one connects, hands
// over its arguments and learns that it should quit. The listener is read in the frame loop's
// Pump phase without blocking, and accepts only peers of the same user.
class InstanceChannel {
public:
    enum class Role { Undecided, Primary, Secondary, Unavailable };
    using Receiver = std::function<void(std::vector<std::string> arguments)>;

    static constexpr const char* SOCKET_NAME = "easelry.sock";
    static constexpr std::uint32_t MAX_MESSAGE_BYTES = 64 * 1024;
    static constexpr std::size_t MAX_CONNECTIONS = 8;

    static std::filesystem::path defaultSocketPath();

    explicit InstanceChannel(std::filesystem::path socketPath = defaultSocketPath());
    ~InstanceChannel();
    InstanceChannel(const InstanceChannel&) = delete;
    InstanceChannel& operator=(const InstanceChannel&) = delete;

    // Hands the arguments to a running instance (Secondary), or becomes the running instance
    // itself (Primary). Unavailable when neither works, e.g. something that is not a socket
    // holds the path. Decided once; later calls answer the same role.
    Role claim(const std::vector<std::string>& arguments);
    Role role() const { return role_; }
    const std::filesystem::path& socketPath() const { return socketPath_; }

    // Receives the arguments each later instance hands over.
    void setReceiver(Receiver receiver) { receiver_ = std::move(receiver); }
    // Accepts and reads what is ready, without blocking; the Pump phase calls it.
    void poll();

    // The wire form: a 4-byte big-endian length, then a JSON array of texts.
    static std::string encode(const std::vector<std::string>& arguments);

private:
    struct Connection {
        int fd = -1;
        std::string buffer;
    };

    bool handOver(const std::vector<std::string>& arguments);
    bool listen();
    void acceptWaiting();
    // True when the connection is finished with (message read, closed or broken).
    bool readFrom(Connection& connection, std::vector<std::vector<std::string>>& messages);

    std::filesystem::path socketPath_;
    Role role_ = Role::Undecided;
    int listenFd_ = -1;
    dev_t socketDevice_ = 0;
    ino_t socketInode_ = 0;
    std::vector<Connection> connections_;
    Receiver receiver_;
    FrameListenerId pump_ = 0;
};

}  // namespace platform
