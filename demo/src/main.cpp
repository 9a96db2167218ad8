// The demo server on its own: scripts/demo-server builds and starts it.
//
//   demo_server [--port N] [--data DIR] [--today YYYY-MM-DD] [--search-token HEX]
//               [--inject JSON]... [--make-photos DIR]
//
// --port 0 picks a free port. Once the server accepts connections it prints
// "listening on 127.0.0.1:PORT" and serves until SIGINT or SIGTERM.

#include <signal.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <iostream>
#include <string>

#include "demo/src/DemoPhotos.h"
#include "demo/src/DemoServer.h"
#include "demo/src/JsonBody.h"
#include "demo/src/Numbers.h"

namespace {

// The usage text repeats this number, so change both together.
constexpr int kDefaultPort = 8765;

// demo/data of the checkout this program was built from, found from where it runs.
std::string findDataDirectory() {
    // The overloads that take an error code do not throw. A lookup that fails gives an empty path,
    // which is skipped.
    std::error_code ignored;
    std::vector<std::filesystem::path> starts{std::filesystem::current_path(ignored)};
    auto program = std::filesystem::read_symlink("/proc/self/exe", ignored);
    if (!program.empty()) starts.push_back(program.parent_path());
    // Climbs from each start to the root: from /work/app/build it tries /work/app/build/demo/data,
    // then /work/app/demo/data, and so on. The current directory comes first, so its checkout wins
    // over the one that holds the program.
    for (std::filesystem::path directory : starts) {
        for (; !directory.empty(); directory = directory.parent_path()) {
            auto candidate = directory / "demo" / "data";
            if (std::filesystem::exists(candidate / "galleries.json", ignored))
                return candidate.string();
            // The parent of the root is the root itself, so the loop would never end without this.
            if (directory == directory.root_path()) break;
        }
    }
    return "demo/data";
}

constexpr const char* kUsage =
    "usage: demo_server [--port N] [--data DIR] [--today YYYY-MM-DD] [--search-token HEX]\n"
    "                   [--inject JSON]... [--make-photos DIR]\n"
    "  --port N            port on 127.0.0.1 (default 8765; 0 picks a free one)\n"
    "  --data DIR          the catalogue and seed users (default: demo/data of the checkout)\n"
    "  --today YYYY-MM-DD  the day the season is dated from (default: today)\n"
    "  --search-token HEX  the image search's service token (empty accepts any)\n"
    "  --inject JSON       a fault, as POST /__demo/inject takes it (repeatable)\n"
    "  --make-photos DIR   write the sample photos and exit\n";

// Status 2 marks a bad command line, while 1 is left for failures of the work itself. The text
// goes to stderr, which keeps stdout for the line that announces the port.
int usage(const std::string& problem) {
    std::cerr << "demo_server: " << problem << "\n" << kUsage;
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    demo::DemoOptions options;
    options.port = kDefaultPort;
    std::string photoDirectory;
    for (int i = 1; i < argc; ++i) {
        std::string flag = argv[i];
        // Tested before the check for a value, since help is the one option without any.
        if (flag == "--help" || flag == "-h") {
            std::cout << "demo_server: the app's demo service\n" << kUsage;
            return 0;
        }
        if (i + 1 >= argc) return usage(flag + " needs a value");
        std::string value = argv[++i];
        if (flag == "--port") {
            auto port = demo::Numbers::parseInt(value);
            if (!port || *port < 0 || *port > 65535) return usage("bad port " + value);
            options.port = *port;
        } else if (flag == "--data") {
            options.dataDirectory = value;
        } else if (flag == "--today") {
            options.startDay = demo::CalendarDate::parse(value);
            // The length test refuses a date followed by a time, a form that the tour bookings
            // pass to the same parse.
            if (!options.startDay || value.size() != 10) return usage("bad date " + value);
        } else if (flag == "--search-token") {
            options.searchToken = value;
        } else if (flag == "--inject") {
            auto injection = demo::JsonBody::parse(value);
            if (!injection) return usage("--inject takes JSON: " + value);
            // Repeated faults add up in the order given; for the other options the last value
            // wins.
            options.injections.push_back(*injection);
        } else if (flag == "--make-photos") {
            photoDirectory = value;
        } else {
            return usage("unknown option " + flag);
        }
    }
    if (options.dataDirectory.empty()) options.dataDirectory = findDataDirectory();

    if (!photoDirectory.empty()) {
        std::string error;
        auto catalogue = demo::Catalogue::load(
            options.dataDirectory, options.startDay.value_or(demo::CalendarDate::today()), error);
        // The catalogue is dereferenced only if it loaded. Either step leaves its reason in the
        // same error text.
        if (!catalogue || !demo::DemoPhotos::write(*catalogue, photoDirectory, error)) {
            std::cerr << "demo_server: " << error << "\n";
            return 1;
        }
        return 0;
    }

    // The server's threads inherit this mask, so the signals reach sigwait below only.
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGINT);
    sigaddset(&signals, SIGTERM);
    // Has to come before the server starts its threads: one created earlier would keep the old
    // mask, and a signal delivered to it could end the process without stop().
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);
    // A write to a connection the client has closed then fails with an error instead of ending the
    // process.
    signal(SIGPIPE, SIG_IGN);

    demo::DemoServer server(options);
    if (!server.start()) {
        std::cerr << "demo_server: " << server.error() << "\n";
        return 1;
    }
    // Asks the server for the port, because the option may have been 0.
    std::printf("listening on 127.0.0.1:%d\n", server.port());
    // Output to a pipe is buffered, so a script waiting for this line would otherwise not see it
    // while the server runs.
    std::fflush(stdout);

    int received = 0;
    // A signal that arrived during the start is still pending and is taken here at once.
    sigwait(&signals, &received);
    server.stop();
    return 0;
}
