/*
 * Settles over a Unix domain socket which process is the running instance and carries argument
 * lists to it. claim() tries to connect and send before it listens, because listen() removes a
 * socket it finds at the path. Once listening, the frame loop calls poll(), which accepts peers,
 * gathers bytes per connection and passes decoded messages to the receiver. Each connection
 * carries one message, and encode() and readFrom() share its framing, so they have to change
 * together.
 */
#include "platform/device/InstanceChannel.h"

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>

#include "platform/data/JsonValue.h"
#include "platform/storage/AppStorage.h"

namespace platform {

namespace {

// The path must fit sun_path with its closing null: with Linux's 108 bytes, 107 is the longest
// accepted. A longer or empty path makes both handOver() and listen() fail, so claim() answers
// Unavailable.
std::optional<sockaddr_un> addressOf(const std::filesystem::path& path) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const std::string text = path.string();
    if (text.empty() || text.size() >= sizeof(address.sun_path)) return std::nullopt;
    std::memcpy(address.sun_path, text.c_str(), text.size() + 1);
    return address;
}

// Compares the user id the kernel recorded for the peer with our effective one. A failed query
// counts as a different user.
bool peerIsThisUser(int fd) {
    ucred credentials{};
    socklen_t size = sizeof credentials;
    if (::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &credentials, &size) != 0) return false;
    return credentials.uid == ::geteuid();
}

bool writeAll(int fd, const std::string& bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        // send() may take only part of the bytes, hence the loop. MSG_NOSIGNAL turns a vanished
        // peer into an error return, where SIGPIPE would by default end the process.
        ssize_t written = ::send(fd, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL);
        if (written < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        done += static_cast<std::size_t>(written);
    }
    return true;
}

// All or nothing: a list holding one number among its texts is refused whole. An empty array is
// valid and gives an empty list.
std::optional<std::vector<std::string>> decodeArguments(std::string_view json) {
    auto parsed = JsonValue::parse(json);
    if (!parsed || !parsed->isArray()) return std::nullopt;
    std::vector<std::string> arguments;
    for (const auto& element : parsed->elements()) {
        if (!element.isString()) return std::nullopt;
        arguments.push_back(element.asString());
    }
    return arguments;
}

}  // namespace

std::filesystem::path InstanceChannel::defaultSocketPath() {
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    std::error_code error;
    // The error_code overload makes a failed check fall back to the storage folder instead of
    // throwing. A relative path is passed over too.
    if (runtime && runtime[0] == '/' && std::filesystem::is_directory(runtime, error))
        return std::filesystem::path(runtime) / SOCKET_NAME;
    return AppStorage::directory() / SOCKET_NAME;
}

InstanceChannel::InstanceChannel(std::filesystem::path socketPath)
    : socketPath_(std::move(socketPath)) {}

InstanceChannel::~InstanceChannel() {
    // The callback captures this, so it has to go before the members it uses.
    FrameLoop::instance().removeEnterFrame(pump_);
    for (auto& connection : connections_)
        ::close(connection.fd);
    if (listenFd_ < 0) return;
    ::close(listenFd_);
    // Remove the socket only while it is still ours, not one a later instance made.
    struct stat info {};
    if (::lstat(socketPath_.c_str(), &info) == 0 && info.st_dev == socketDevice_ &&
        info.st_ino == socketInode_)
        ::unlink(socketPath_.c_str());
}

std::string InstanceChannel::encode(const std::vector<std::string>& arguments) {
    JsonValue list = JsonValue::array();
    for (const auto& argument : arguments)
        list.push(argument);
    const std::string json = list.dump();
    const auto size = static_cast<std::uint32_t>(json.size());
    std::string message;
    // Most significant byte first: a JSON text of 258 bytes gets the prefix 0, 0, 1, 2.
    message += static_cast<char>((size >> 24) & 0xFF);
    message += static_cast<char>((size >> 16) & 0xFF);
    message += static_cast<char>((size >> 8) & 0xFF);
    message += static_cast<char>(size & 0xFF);
    return message + json;
}

InstanceChannel::Role InstanceChannel::claim(const std::vector<std::string>& arguments) {
    if (role_ != Role::Undecided) return role_;
    if (handOver(arguments)) {
        role_ = Role::Secondary;
    } else if (listen()) {
        role_ = Role::Primary;
    } else if (handOver(arguments)) {
        role_ = Role::Secondary;  // another instance started in the meantime
    } else {
        role_ = Role::Unavailable;
    }
    return role_;
}

bool InstanceChannel::handOver(const std::vector<std::string>& arguments) {
    auto address = addressOf(socketPath_);
    if (!address) return false;
    int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return false;
    // Two seconds for each blocking connect or send, so a running instance that has stopped
    // reading cannot hang this start.
    timeval timeout{2, 0};
    ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &timeout, sizeof timeout);
    bool sent = ::connect(fd, reinterpret_cast<const sockaddr*>(&*address), sizeof *address) == 0 &&
                // The link may be private: hand it only to an instance of this user.
                peerIsThisUser(fd) && writeAll(fd, encode(arguments));
    ::close(fd);
    return sent;
}

bool InstanceChannel::listen() {
    auto address = addressOf(socketPath_);
    if (!address) return false;
    struct stat existing {};
    // lstat() does not follow links, so a symbolic link at the path counts as something other than
    // a socket and stays.
    if (::lstat(socketPath_.c_str(), &existing) == 0) {
        // Nothing answered on it, so a socket there is left over from a crash. Anything else
        // is not ours to remove.
        if (!S_ISSOCK(existing.st_mode)) return false;
        ::unlink(socketPath_.c_str());
    }
    int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0) return false;
    // The socket file is created 0600 from the start, not widened and narrowed afterwards.
    const mode_t previous = ::umask(0177);
    const bool bound =
        ::bind(fd, reinterpret_cast<const sockaddr*>(&*address), sizeof *address) == 0;
    ::umask(previous);
    struct stat info {};
    if (!bound || ::lstat(socketPath_.c_str(), &info) != 0 ||
        ::chmod(socketPath_.c_str(), 0600) != 0 ||
        ::listen(fd, static_cast<int>(MAX_CONNECTIONS)) != 0) {
        // Unlink only what we bound. When bind failed, the file may belong to another instance,
        // which claim() tries to reach next.
        if (bound) ::unlink(socketPath_.c_str());
        ::close(fd);
        return false;
    }
    listenFd_ = fd;
    // Device and inode identify the file we made, so the destructor can tell it from a later one
    // at the same path.
    socketDevice_ = info.st_dev;
    socketInode_ = info.st_ino;
    pump_ = FrameLoop::instance().addEnterFrame([this] { poll(); }, FrameLoop::Phase::Pump);
    return true;
}

void InstanceChannel::poll() {
    if (listenFd_ < 0) return;
    acceptWaiting();
    std::vector<std::vector<std::string>> messages;
    for (auto it = connections_.begin(); it != connections_.end();) {
        if (readFrom(*it, messages)) {
            ::close(it->fd);
            it = connections_.erase(it);
        } else {
            ++it;
        }
    }
    // Delivered after the bookkeeping, so a receiver may do anything, also drop the channel.
    Receiver receiver = receiver_;
    // Messages already read are dropped when no receiver is set, so set it before the loop first
    // polls.
    if (!receiver) return;
    for (auto& arguments : messages)
        receiver(std::move(arguments));
}

void InstanceChannel::acceptWaiting() {
    while (true) {
        int fd = ::accept4(listenFd_, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (fd < 0) return;  // EAGAIN: nothing more waiting
        // A refused peer is closed and the loop goes on, so it does not block those queued behind
        // it. With eight connections open, a ninth is refused.
        if (!peerIsThisUser(fd) || connections_.size() >= MAX_CONNECTIONS) {
            ::close(fd);
            continue;
        }
        connections_.push_back({fd, {}});
    }
}

bool InstanceChannel::readFrom(Connection& connection,
                               std::vector<std::vector<std::string>>& messages) {
    char chunk[4096];
    while (true) {
        ssize_t got = ::recv(connection.fd, chunk, sizeof chunk, 0);
        if (got < 0) {
            if (errno == EINTR) continue;
            if (errno == EAGAIN || errno == EWOULDBLOCK) break;
            return true;
        }
        // The sender closes right after writing, so a complete message may already be in the
        // buffer at end of stream. It is examined below before the connection is given up.
        if (got == 0) break;
        connection.buffer.append(chunk, static_cast<std::size_t>(got));
        if (connection.buffer.size() > 4 + MAX_MESSAGE_BYTES) return true;  // refused: too big
    }
    if (connection.buffer.size() >= 4) {
        const auto* bytes = reinterpret_cast<const unsigned char*>(connection.buffer.data());
        const std::uint32_t size = (std::uint32_t(bytes[0]) << 24) |
                                   (std::uint32_t(bytes[1]) << 16) |
                                   (std::uint32_t(bytes[2]) << 8) | std::uint32_t(bytes[3]);
        if (size > MAX_MESSAGE_BYTES) return true;
        // A length of 5 needs 9 buffered bytes. A body that does not decode is dropped, but the
        // connection still ends.
        if (connection.buffer.size() >= 4 + std::size_t(size)) {
            if (auto arguments =
                    decodeArguments(std::string_view(connection.buffer).substr(4, size)))
                messages.push_back(std::move(*arguments));
            return true;
        }
    }
    // Still waiting for the rest, unless the peer has gone.
    char probe;
    // Peeking leaves the byte queued for the next poll. Zero means the peer closed with its
    // message incomplete; -1, as when nothing has arrived yet, keeps the connection.
    ssize_t peek = ::recv(connection.fd, &probe, 1, MSG_PEEK | MSG_DONTWAIT);
    return peek == 0;
}

}  // namespace platform
