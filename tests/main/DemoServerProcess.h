#pragma once

#include <signal.h>
#include <sys/prctl.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "platform/host/HeadlessHost.h"
#include "platform/host/TestServerControl.h"

namespace shelltest {

// The demo server as its own process on a free port of 127.0.0.1.
class DemoServerProcess {
public:
    DemoServerProcess() {
        int out[2];
        if (pipe(out) != 0) return;
        pid_ = fork();
        if (pid_ == 0) {
            // The server goes with the test program, also when that one is killed.
            prctl(PR_SET_PDEATHSIG, SIGTERM);
            dup2(out[1], STDOUT_FILENO);
            close(out[0]);
            close(out[1]);
            execl(EASELRY_DEMO_SERVER, EASELRY_DEMO_SERVER, "--port", "0", "--data",
                  EASELRY_SOURCE_DIR "/demo/data", "--today", "2025-05-01",
                  static_cast<char*>(nullptr));
            _exit(127);
        }
        close(out[1]);
        FILE* stream = fdopen(out[0], "r");
        char line[256];
        const std::string marker = "listening on 127.0.0.1:";
        while (stream && std::fgets(line, sizeof line, stream)) {
            const std::string text = line;
            const auto at = text.find(marker);
            if (at == std::string::npos) continue;
            port_ = std::stoi(text.substr(at + marker.size()));
            break;
        }
        stream_ = stream;
        // Frames wait for its answers, but not for those it holds.
        if (port_) watching_ = platform::HeadlessHost::watchTestServer(url(""));
    }
    ~DemoServerProcess() {
        if (watching_) platform::HeadlessHost::removeHeldConnections(watching_);
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            waitpid(pid_, nullptr, 0);
        }
        if (stream_) std::fclose(stream_);
    }
    int port() const { return port_; }
    std::string url(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(port_) + path;
    }
    // Lets the server answer what it holds for the route: empty, or why it could not (nothing
    // of the route is held).
    std::string release(const std::string& route) const {
        return platform::TestServerControl::release(url(""), route);
    }

private:
    pid_t pid_ = -1;
    int port_ = 0;
    int watching_ = 0;
    FILE* stream_ = nullptr;
};

}  // namespace shelltest
