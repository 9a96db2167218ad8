#include "tests/demo/RawExchange.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <sstream>
#include <stdexcept>

namespace demo::testing {

RawExchange::RawExchange(int port) {
    socket_ = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(port));
    inet_pton(AF_INET, "127.0.0.1", &address.sin_addr);
    if (socket_ < 0 || connect(socket_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0)
        throw std::runtime_error("cannot connect to the demo server");
}

RawExchange::~RawExchange() {
    close();
}

void RawExchange::send(const std::string& method, const std::string& target,
                       const std::string& body, const std::string& contentType) {
    std::ostringstream request;
    request << method << " " << target << " HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n";
    // An empty body sends neither header, whatever the method, and contentType is then ignored.
    if (!body.empty())
        request << "Content-Type: " << contentType << "\r\nContent-Length: " << body.size()
                << "\r\n";
    request << "\r\n" << body;
    sendRaw(request.str());
}

void RawExchange::sendRaw(const std::string& text) {
    for (std::size_t sent = 0; sent < text.size();) {
        // One call may take only part of the text, so the loop goes on from what was sent.
        // MSG_NOSIGNAL turns a connection closed by the server into an error here instead of a
        // signal that would end the test process.
        ssize_t written = ::send(socket_, text.data() + sent, text.size() - sent, MSG_NOSIGNAL);
        if (written <= 0) throw std::runtime_error("cannot send the request");
        sent += static_cast<std::size_t>(written);
    }
}

std::string RawExchange::readAll() {
    std::string out;
    char buffer[4096];
    for (;;) {
        ssize_t got = ::recv(socket_, buffer, sizeof buffer, 0);
        // 0 means the server closed, a negative value an error. Both end the loop, and what came
        // before is still returned.
        if (got <= 0) break;
        // The length is passed because picture bytes may contain zeros.
        out.append(buffer, static_cast<std::size_t>(got));
    }
    return out;
}

std::string RawExchange::readSome() {
    char buffer[4096];
    ssize_t got = ::recv(socket_, buffer, sizeof buffer, 0);
    return got > 0 ? std::string(buffer, static_cast<std::size_t>(got)) : std::string();
}

bool RawExchange::hasBytesWaiting() const {
    pollfd watch{socket_, POLLIN, 0};
    return poll(&watch, 1, 0) > 0 && (watch.revents & POLLIN);
}

// The port the system picked when connecting; 0 when it cannot be read, as after close().
int RawExchange::localPort() const {
    sockaddr_in address{};
    socklen_t size = sizeof address;
    if (getsockname(socket_, reinterpret_cast<sockaddr*>(&address), &size) != 0) return 0;
    return ntohs(address.sin_port);
}

void RawExchange::close() {
    if (socket_ >= 0) ::close(socket_);
    // Makes a second call harmless, such as the destructor's after an explicit close(): the old
    // number may by then belong to another open file.
    socket_ = -1;
}

RawExchange::Reply RawExchange::parse(const std::string& raw) {
    Reply reply;
    auto lineEnd = raw.find("\r\n");
    // Without a full status line the reply keeps its defaults: no status line, status 0, length
    // -1.
    if (raw.rfind("HTTP/1.", 0) != 0 || lineEnd == std::string::npos) return reply;
    reply.hasStatusLine = true;
    // "HTTP/1.1 " takes 9 characters, so "HTTP/1.1 404 Not Found" has its code at 9 to 11.
    reply.status = std::stoi(raw.substr(9, 3));
    auto headersEnd = raw.find("\r\n\r\n");
    reply.headersComplete = headersEnd != std::string::npos;
    // When the answer broke off before the blank line, the headers that did arrive are still
    // parsed.
    std::string headers =
        raw.substr(lineEnd + 2, (reply.headersComplete ? headersEnd : raw.size()) - lineEnd - 2);
    std::istringstream lines(headers);
    std::string line;
    while (std::getline(lines, line)) {
        // getline() splits at the line feed and leaves the carriage return on the line.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        auto colon = line.find(':');
        if (colon == std::string::npos) continue;
        std::string value = line.substr(colon + 1);
        if (!value.empty() && value.front() == ' ') value.erase(0, 1);
        reply.headers.emplace(line.substr(0, colon), value);
        if (line.substr(0, colon) == "Content-Length") reply.contentLength = std::stoll(value);
    }
    // The body is whatever followed the blank line, not cut or checked against contentLength, so a
    // caller can compare the two to notice a short answer.
    if (reply.headersComplete) reply.body = raw.substr(headersEnd + 4);
    return reply;
}

}  // namespace demo::testing
