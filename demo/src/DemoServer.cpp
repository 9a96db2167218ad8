#include "demo/src/DemoServer.h"

#include <chrono>
#include <ctime>

#include "demo/src/AccountRoutes.h"
#include "demo/src/ActionRoutes.h"
#include "demo/src/BodyReader.h"
#include "demo/src/ConnectionSocket.h"
#include "demo/src/ControlRoutes.h"
#include "demo/src/HomeRoutes.h"
#include "demo/src/ImageSearchRoutes.h"
#include "demo/src/ListRoutes.h"
#include "demo/src/MapRoutes.h"
#include "demo/src/Paging.h"
#include "demo/src/PictureRoutes.h"
#include "demo/src/ProfileRoutes.h"
#include "demo/src/PurchaseRoutes.h"
#include "demo/src/RecordRoutes.h"
#include "demo/src/RequestChecks.h"
#include "demo/src/ResponseWriter.h"
#include "demo/src/SearchRoutes.h"
#include "demo/src/TileRoutes.h"
#include "demo/src/TourRoutes.h"

namespace demo {

namespace {

constexpr std::size_t kMaximumRequestBytes = 8 * 1024 * 1024;
constexpr std::size_t kWorkers = 128;
constexpr time_t kReadTimeoutSeconds = 3;

std::string wallClock() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &local);
    return text;
}

// The library's default adds SO_REUSEPORT, with which a second server on a taken port listens
// too and the kernel splits the requests between the two.
void exclusiveAddress(socket_t socket) {
    int yes = 1;
    setsockopt(socket, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
}

bool isLoopback(const std::string& address) {
    return address == "127.0.0.1" || address == "::1" || address == "::ffff:127.0.0.1";
}

}  // namespace

DemoServer::DemoServer(DemoOptions options) : options_(std::move(options)) {}

DemoServer::~DemoServer() {
    stop();
}

bool DemoServer::start() {
    CalendarDate startDay = options_.startDay.value_or(CalendarDate::today());
    catalogue_ = Catalogue::load(options_.dataDirectory, startDay, error_);
    if (!catalogue_) return false;
    users_ = std::make_unique<UserStore>(catalogue_, options_.clock ? options_.clock : wallClock);
    matcher_ = std::make_unique<ImageMatcher>(*catalogue_);

    // The library writes an answer's head and body apart: without this, a second answer on a
    // kept-alive connection waits for the client's delayed acknowledgement (40 ms here).
    // Accepted sockets take it from the listening one.
    http_.set_tcp_nodelay(true);
    http_.set_socket_options([this](socket_t socket) {
        exclusiveAddress(socket);
        listenSocket_ = socket;
    });
    if (options_.port == 0) {
        port_ = http_.bind_to_any_port("127.0.0.1");
    } else {
        port_ = http_.bind_to_port("127.0.0.1", options_.port) ? options_.port : -1;
    }
    // The library listens with a backlog of 5, so a burst of clients finds the queue full and
    // gets reset; listening again on the bound socket only makes the queue longer.
    if (port_ > 0 && listenSocket_ >= 0) ::listen(listenSocket_, SOMAXCONN);
    if (port_ <= 0) {
        error_ = "cannot listen on 127.0.0.1:" + std::to_string(options_.port) +
                 (options_.port ? " (is another server using the port?)" : "");
        port_ = 0;
        return false;
    }

    services_ = std::make_unique<DemoServices>(
        DemoServices{catalogue_, *users_, faults_, holds_, log_, *matcher_, searchQueue_, pictures_,
                     RecordWriter(*catalogue_, baseUrl()), options_, stopping_});
    HomeRoutes::add(router_, *services_);
    ListRoutes::add(router_, *services_);
    RecordRoutes::add(router_, *services_);
    ActionRoutes::add(router_, *services_);
    SearchRoutes::add(router_, *services_);
    MapRoutes::add(router_, *services_);
    TileRoutes::add(router_, *services_);
    AccountRoutes::add(router_, *services_);
    ProfileRoutes::add(router_, *services_);
    TourRoutes::add(router_, *services_);
    PurchaseRoutes::add(router_, *services_);
    PictureRoutes::add(router_, *services_);
    ImageSearchRoutes::add(router_, *services_);
    ControlRoutes::add(control_, *services_);

    for (const Json& injection : options_.injections) {
        std::string problem;
        auto fault = Fault::parse(injection, problem);
        if (!fault) {
            error_ = "bad injection " + injection.dump() + ": " + problem;
            return false;
        }
        faults_.add(std::move(*fault));
    }

    http_.set_payload_max_length(kMaximumRequestBytes);
    // Every connection has a worker of its own, well above the clients of the load test, and a
    // read that stalls ends the connection after a few seconds: a few slow or hanging sockets
    // cannot take every worker from the other clients and the control routes.
    http_.new_task_queue = [] { return new httplib::ThreadPool(kWorkers); };
    http_.set_read_timeout(kReadTimeoutSeconds, 0);
    // Idle keep-alive connections hold a worker; a short wait keeps stop() quick.
    http_.set_keep_alive_timeout(1);
    // The library refuses a POST that announces no length with 400; one without a body is an
    // empty one, so it is answered here before the library looks for content.
    http_.set_pre_routing_handler(
        [this](const httplib::Request& request, httplib::Response& response) {
            if (request.method != "POST" || request.has_header("Content-Length") ||
                request.has_header("Transfer-Encoding"))
                return httplib::Server::HandlerResponse::Unhandled;
            dispatch(request, response, Method::Post);
            return httplib::Server::HandlerResponse::Handled;
        });
    // The library answers a body over its caps (8 MB, and 8 KB for an urlencoded form) with 413
    // and nothing else; say what happened the way the service's other refusals do.
    http_.set_error_handler(httplib::Server::HandlerWithResponse([](const httplib::Request&,
                                                                    httplib::Response& response) {
        if (response.status != 413 || !response.body.empty())
            return httplib::Server::HandlerResponse::Unhandled;
        ResponseWriter::write(response, Answer::error(413, "The request is too large."), nullptr);
        return httplib::Server::HandlerResponse::Handled;
    }));
    http_.Get(".*", [this](const httplib::Request& request, httplib::Response& response) {
        dispatch(request, response, Method::Get);
    });
    // The server reads POST bodies itself, so the cap holds for chunked ones too.
    http_.Post(".*", [this](const httplib::Request& request, httplib::Response& response,
                            const httplib::ContentReader& reader) {
        httplib::Request filled = request;
        BodyReader::Outcome outcome = BodyReader::read(reader, filled, kMaximumRequestBytes);
        // A length over the cap the library refuses unread.
        if (outcome == BodyReader::Outcome::Broken && response.status == 413)
            outcome = BodyReader::Outcome::TooLarge;
        if (outcome == BodyReader::Outcome::TooLarge) {
            ResponseWriter::write(response, Answer::error(413, "The request is too large."),
                                  nullptr);
            return;
        }
        if (outcome == BodyReader::Outcome::Broken) {
            ResponseWriter::write(
                response, Answer::error(400, "The request body could not be read."), nullptr);
            return;
        }
        dispatch(filled, response, Method::Post);
    });
    http_.Delete(".*", [this](const httplib::Request& request, httplib::Response& response) {
        dispatch(request, response, Method::Delete);
    });
    thread_ = std::thread([this] { http_.listen_after_bind(); });
    // stop() only ends a loop that has begun; wait for it (the socket already takes
    // connections, which queue until then).
    for (int i = 0; i < 5000 && !http_.is_running(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return true;
}

void DemoServer::stop() {
    stopping_ = true;
    if (thread_.joinable()) {
        http_.stop();
        thread_.join();
    }
}

void DemoServer::pause(int milliseconds) const {
    auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
    while (!stopping_ && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
}

void DemoServer::dispatch(const httplib::Request& request, httplib::Response& response,
                          Method method) {
    const std::string& path = request.path;
    if (path == "/__demo" || path.rfind("/__demo/", 0) == 0) {
        serveControl(request, response, method);
        return;
    }
    if (path == "/api") {
        serveService(request, response, method, "/");
    } else if (path.rfind("/api/", 0) == 0) {
        serveService(request, response, method, path.substr(4));
    } else {
        serveService(request, response, method, path);
    }
}

void DemoServer::serveControl(const httplib::Request& request, httplib::Response& response,
                              Method method) {
    if (!isLoopback(request.remote_addr)) {
        ResponseWriter::write(response, Answer::error(403, "The control interface is local only."),
                              nullptr);
        return;
    }
    Router::Match match = control_.find(method, request.path);
    RequestContext context(method, request.path, request);
    Answer answer = match.pathKnown ? Answer::error(405, Answer::defaultMessage(405))
                                    : Answer::notFound("No such control.");
    if (match.route) {
        try {
            answer = match.route->handler(context);
        } catch (const std::exception& failure) {
            answer =
                Answer::error(422, std::string("The request could not be read: ") + failure.what());
        }
    }
    ResponseWriter::write(response, answer, nullptr);
}

void DemoServer::serveService(const httplib::Request& request, httplib::Response& response,
                              Method method, const std::string& path) {
    Router::Match match = router_.find(method, path);
    RequestContext context(method, path, request);
    context.setUser(users_->userForToken(context.token()));
    int seq = log_.append(context, match.route ? match.route->key : "");
    // Refused before any fault is spent or any state is touched.
    if (std::optional<Answer> refused = RequestChecks::refusal(context)) {
        ResponseWriter::write(response, *refused, nullptr);
        log_.finish(seq, "answered", refused->status);
        return;
    }
    if (!match.route) {
        Answer answer = match.pathKnown ? Answer::error(405, Answer::defaultMessage(405))
                                        : Answer::notFound("Not found.");
        ResponseWriter::write(response, answer, nullptr);
        log_.finish(seq, "answered", answer.status);
        return;
    }
    context.setCaptures(match.captures);

    std::optional<Fault> fault =
        faults_.take(Router::keysOf(*match.route), context.token(), Paging::isFirstPage(context));
    if (fault) log_.setFault(seq, Fault::nameOf(fault->kind));

    if (fault && fault->kind == FaultKind::Drop) {
        // Logged before the socket closes: the client may read the log as soon as it sees the end.
        log_.finish(seq, "dropped");
        ConnectionSocket::shutDown(ConnectionSocket::find(request));
        return;
    }
    if (fault && (fault->kind == FaultKind::Hang || fault->kind == FaultKind::Hold)) {
        // Listed, so a test host does not wait for an answer that is kept back on purpose.
        const bool hang = fault->kind == FaultKind::Hang;
        int socket = ConnectionSocket::find(request);
        HoldTable::Entry entry;
        entry.kind = Fault::nameOf(fault->kind);
        entry.route = fault->route;
        entry.routeKeys = Router::keysOf(*match.route);
        entry.method = request.method;
        // The path only: a query may carry a token or a password.
        entry.target = RequestLog::redactPath(request.path);
        entry.clientPort = request.remote_port;
        int held = holds_.add(std::move(entry));
        log_.finish(seq, hang ? "hanging" : "held");
        bool released = false;
        if (hang) {
            bool closed = ConnectionSocket::waitForPeerClose(socket, stopping_);
            holds_.drop(held);
            ConnectionSocket::shutDown(socket);
            log_.finish(seq, closed ? "closed-by-client" : "stopped");
            return;
        }
        released = holds_.wait(held, socket, stopping_);
        if (!released) {
            ConnectionSocket::shutDown(socket);
            log_.finish(seq, stopping_ ? "stopped" : "closed-by-client");
            return;
        }
    }
    if (fault && fault->kind == FaultKind::Delay) pause(fault->milliseconds);

    std::optional<Answer> replaced = fault ? ResponseWriter::replacement(*fault) : std::nullopt;
    Answer answer;
    if (replaced) {
        answer = *replaced;
    } else {
        try {
            answer = match.route->handler(context);
        } catch (const std::exception&) {
            answer = Answer::error(500, "Server error");
        }
    }
    if (fault && fault->kind == FaultKind::Truncated) answer.body.resize(answer.body.size() / 2);
    if (fault && fault->kind == FaultKind::Identical) {
        if (fault->rememberedBody)
            answer.body = *fault->rememberedBody;
        else
            faults_.remember(fault->id, answer.body);
    }
    std::string outcome = ResponseWriter::write(response, answer, fault ? &*fault : nullptr);
    log_.finish(seq, outcome, answer.status);
}

}  // namespace demo
