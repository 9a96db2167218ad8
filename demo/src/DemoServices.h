#pragma once

#include <atomic>
#include <memory>

#include "demo/src/Catalogue.h"
#include "demo/src/DemoOptions.h"
#include "demo/src/FaultTable.h"
#include "demo/src/HoldTable.h"
#include "demo/src/ImageMatcher.h"
#include "demo/src/PictureCache.h"
#include "demo/src/RecordWriter.h"
#include "demo/src/RequestLog.h"
#include "demo/src/Router.h"
#include "demo/src/SearchQueue.h"
#include "demo/src/UserStore.h"

namespace demo {

// Everything a route handler may reach, owned by the server.
struct DemoServices {
    std::shared_ptr<const Catalogue> catalogue;
    UserStore& users;
    FaultTable& faults;
    HoldTable& holds;
    RequestLog& log;
    ImageMatcher& matcher;
    SearchQueue& searchQueue;
    PictureCache& pictures;
    RecordWriter writer;
    const DemoOptions& options;
    const std::atomic<bool>& stopping;
};

using ServiceHandler = Answer (*)(DemoServices&, RequestContext&);

// A route handler that reaches the services, which outlive the router.
inline Router::Handler bind(DemoServices& services, ServiceHandler handler) {
    DemoServices* target = &services;
    return [target, handler](RequestContext& request) { return handler(*target, request); };
}

// Runs work on the signed-in user's account under the store's lock; 401 for a guest.
template <typename Work>
Answer withAccount(DemoServices& services, const RequestContext& request, Work&& work) {
    if (request.isGuest()) return Answer::loginNeeded();
    return services.users.edit([&](UserTable& table) -> Answer {
        auto found = table.accounts.find(request.user());
        if (found == table.accounts.end()) return Answer::loginNeeded();
        return work(found->second, table);
    });
}

}  // namespace demo
