#pragma once

#include <map>
#include <string>

namespace demo::testing {

// A plain socket to the demo server, for what an HTTP client library hides: a connection
// dropped before the status line, a body cut short, the exact spelling of a header.
class RawExchange {
public:
    explicit RawExchange(int port);
    ~RawExchange();
    RawExchange(const RawExchange&) = delete;
    RawExchange& operator=(const RawExchange&) = delete;

    // Sends a request that asks the server to close the connection after its answer.
    void send(const std::string& method, const std::string& target, const std::string& body = "",
              const std::string& contentType = "application/x-www-form-urlencoded");
    // Sends bytes as they stand (a request written by hand).
    void sendRaw(const std::string& bytes);
    // Everything until the server closes the connection.
    std::string readAll();
    // What one read brings (waits for at least a byte; empty once the server has closed).
    std::string readSome();
    // True when bytes are waiting right now (never blocks).
    bool hasBytesWaiting() const;
    // Our end of the connection.
    int localPort() const;
    void close();

    // The parts of what readAll() returned.
    struct Reply {
        bool hasStatusLine = false;
        int status = 0;
        bool headersComplete = false;
        std::multimap<std::string, std::string> headers;  // names as spelled on the wire
        std::string body;
        long long contentLength = -1;
    };
    static Reply parse(const std::string& raw);

private:
    int socket_ = -1;
};

}  // namespace demo::testing
