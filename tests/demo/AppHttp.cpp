/*
 * Sends one request through the platform's HTTP client and gathers its callbacks into a Reply. It
 * blocks the calling thread and runs the shared frame loop itself until the request completes or
 * fails, or the frames run out.
 */
#include "tests/demo/AppHttp.h"

#include <chrono>
#include <thread>

#include "platform/net/HttpClient.h"
#include "platform/net/HttpLoader.h"
#include "platform/time/FrameLoop.h"

namespace demo::testing {

AppHttp::Reply AppHttp::send(const platform::HttpRequest& request) {
    platform::FrameLoop& loop = platform::FrameLoop::instance();
    platform::HttpClient client(loop);
    auto loader = platform::HttpLoader::create(client);
    Reply reply;
    bool ended = false;
    loader->onStatus([&](const platform::HttpStatusEvent&) {
        // Also stored here so that status and headers survive a transfer that breaks off later.
        reply.status = loader->status();
        reply.headers = loader->responseHeaders();
    });
    loader->onComplete([&](const platform::HttpCompleteEvent& event) {
        reply.completed = true;
        reply.status = event.status();
        reply.body = event.text();
        ended = true;
    });
    // Ends the wait but leaves completed false.
    loader->onError([&](const platform::HttpErrorEvent&) { ended = true; });
    loader->load(request);
    // Bounded by frames, not by time: a request that never ends fails the caller.
    for (int frame = 0; frame < 20000 && !ended; ++frame) {
        loop.frame();
        // With at least 1 ms per frame, the wait gives up after no less than 20 seconds.
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return reply;
}

}  // namespace demo::testing
