/*
 * Lets a test set up and inspect the running demo server over HTTP: it resets the shared state,
 * adds faults, lets held requests go, edits accounts and queues image-search answers.
 * ControlRoutes::add ties the handlers to the same DemoServices that the service's own routes work
 * on, so a change made here shows in later requests. Bodies go through jsonBody first, and one of
 * the wrong shape is refused with 400 or 422. An exception that leaves a handler, such as a Json
 * type error, is turned into a 422 by DemoServer::serveControl.
 */
#include "demo/src/ControlRoutes.h"

#include <set>

#include "demo/src/JsonBody.h"
#include "demo/src/Numbers.h"

namespace demo {

namespace {

// Gives nothing when the body cannot be parsed and leaves the reason in problem. The callers here
// all pass problem, because the empty result alone does not tell too deep a nesting from other
// failures.
std::optional<Json> jsonBody(const RequestContext& request, JsonBody::Problem* problem = nullptr) {
    return JsonBody::parse(request.body(), problem);
}

// Shared by the handlers that single out this parse failure; they treat any other unparsed body in
// their own way, so the check has to come before they look at body.
Answer tooDeep() {
    return Answer::error(400, JsonBody::describe(JsonBody::Problem::TooDeep));
}

// The users are reset and the faults cleared before the held requests are let go, so a request
// that resumes runs its handler on the fresh accounts. The empty route stands for every hold.
Answer reset(DemoServices& services, RequestContext&) {
    services.users.reset();
    services.faults.clear();
    services.holds.release("");
    services.log.clear();
    services.searchQueue.clear();
    return Answer::ok();
}

// A body that is not readable JSON gets 400; JSON that does not describe a fault gets 422 with the
// text that Fault::parse left in invalid. The id in the answer is the one the fault table gave.
Answer inject(DemoServices& services, RequestContext& request) {
    JsonBody::Problem problem = JsonBody::Problem::None;
    auto body = jsonBody(request, &problem);
    if (!body) return Answer::error(400, JsonBody::describe(problem));
    std::string invalid;
    auto fault = Fault::parse(*body, invalid);
    if (!fault) return Answer::error(422, invalid);
    int id = services.faults.add(std::move(*fault));
    return Answer::record(Json{{"id", id}});
}

// Requests that have already taken a hold fault keep waiting, since they sit in holds and no
// longer depend on the fault table; release or reset lets them go.
Answer clearInjections(DemoServices& services, RequestContext&) {
    services.faults.clear();
    return Answer::ok();
}

// Requests under a hang fault are listed as well, because the server enters both kinds in the same
// table.
Answer held(DemoServices& services, RequestContext&) {
    return Answer::json(Json{{"data", services.holds.list()}});
}

// {"route":"home/tabs/tab[0]"} answers the requests held for that route; {} every held one.
Answer release(DemoServices& services, RequestContext& request) {
    // A body that gives no Json, unless it was nested too deep, is treated like {}: route stays
    // empty and the call applies to all holds.
    JsonBody::Problem problem = JsonBody::Problem::None;
    auto body = jsonBody(request, &problem);
    if (problem == JsonBody::Problem::TooDeep) return tooDeep();
    if (body && !body->is_object()) return Answer::error(422, "Send {\"route\":...} or {}.");
    std::string route;
    if (body && body->contains("route")) {
        if (!(*body)["route"].is_string()) return Answer::error(422, "route is a text.");
        route = (*body)["route"].get<std::string>();
    }
    // Zero is answered with 404 rather than success, so a test that releases before its request
    // has arrived notices and can try again.
    int released = services.holds.release(route);
    if (released == 0)
        return Answer::notFound(route.empty() ? std::string("No request is held.")
                                              : "No request of " + route + " is held.");
    return Answer::record(Json{{"released", released}});
}

Answer log(DemoServices& services, RequestContext&) {
    return Answer::json(Json{{"data", services.log.entries()}});
}

// A user that is no number and a number without an account both end as null here, and so share one
// 404.
Answer state(DemoServices& services, RequestContext& request) {
    auto user = Numbers::parseInt(request.variableOr("user", ""));
    Json state = user ? ControlRoutes::stateOf(services, *user) : Json(nullptr);
    if (state.is_null()) return Answer::notFound("No such user.");
    return Answer::record(state);
}

// {"user":42,"inquiry":9,"status":"contacted"} sets an inquiry's status; "did_answer" and
// "buyer_questions_answered" (0 or 1) set the account's flags.
Answer editState(DemoServices& services, RequestContext& request) {
    JsonBody::Problem problem = JsonBody::Problem::None;
    auto body = jsonBody(request, &problem);
    if (problem == JsonBody::Problem::TooDeep) return tooDeep();
    // Indexing a missing key gives a null value, which is not an integer, so an absent user fails
    // this test too. The is_object test must come first, as indexing an array or a text by key
    // throws.
    if (!body || !body->is_object() || !(*body)["user"].is_number_integer())
        return Answer::error(422, "Name the user: {\"user\":42, ...}.");
    static const std::set<std::string> kStatuses{"contacted", "waiting", "closed_yes", "closed_no",
                                                 "not_contacted"};
    int user = (*body)["user"].get<int>();
    // Lookup and change happen within one edit call; found, account and inquiry point into the
    // table and must not be kept beyond the callback.
    return services.users.edit([&](UserTable& table) -> Answer {
        auto found = table.accounts.find(user);
        if (found == table.accounts.end()) return Answer::notFound("No such user.");
        Account& account = found->second;
        if (body->contains("inquiry")) {
            if (!(*body)["inquiry"].is_number_integer())
                return Answer::error(422, "Bad inquiry id.");
            int id = (*body)["inquiry"].get<int>();
            // A missing status becomes the empty text, which is not in kStatuses, so naming an
            // inquiry without a status is a 422. A status without an inquiry is ignored.
            std::string status = body->value("status", "");
            if (!kStatuses.count(status)) return Answer::error(422, "Unknown inquiry status.");
            Inquiry* inquiry = nullptr;
            for (Inquiry& candidate : account.inquiries)
                if (candidate.id == id) inquiry = &candidate;
            if (!inquiry) return Answer::notFound("No such inquiry.");
            inquiry->status = status;
        }
        for (const char* flag : {"did_answer", "buyer_questions_answered"}) {
            if (!body->contains(flag)) continue;
            // JSON true and false are not integers and are refused. Any integer other than 0
            // counts as on, so 2 sets the flag just as 1 does.
            if (!(*body)[flag].is_number_integer()) return Answer::error(422, "Flags are 0 or 1.");
            bool on = (*body)[flag].get<int>() != 0;
            (std::string(flag) == "did_answer" ? account.didAnswer
                                               : account.buyerQuestionsAnswered) = on;
            // The buyer record has its own finished mark, which must follow the account's flag or
            // the two would disagree. did_answer has no such second field.
            if (std::string(flag) == "buyer_questions_answered") account.buyer.finished = on;
        }
        return Answer::ok();
    });
}

Answer queueSearches(DemoServices& services, RequestContext& request) {
    JsonBody::Problem problem = JsonBody::Problem::None;
    auto body = jsonBody(request, &problem);
    if (problem == JsonBody::Problem::TooDeep) return tooDeep();
    // The array is required but may be empty, which adds nothing and still succeeds. Its elements
    // are pushed in the order sent, behind those already queued, and their content is not checked
    // here.
    if (!body || !body->is_object() || !(*body)["answers"].is_array())
        return Answer::error(422, "Send {\"answers\":[...]}.");
    for (const Json& answer : (*body)["answers"])
        services.searchQueue.push(answer);
    return Answer::ok();
}

}  // namespace

// Shows the stored account rather than the form the app receives, so a test can compare what a
// request really changed.
Json ControlRoutes::stateOf(DemoServices& services, int user) {
    auto account = services.users.account(user);
    // nullptr becomes a Json null, which the state handler tests for to answer 404.
    if (!account) return nullptr;
    // The explicit array and object types make an account without entries show [] and {}; a
    // default Json would show null.
    Json maps = Json::array(), notes = Json::array(), inquiries = Json::array(),
         tours = Json::array(), taste = Json::object(), buyerAnswers = Json::object();
    for (const UserMap& map : account->maps)
        maps.push_back(Json{{"id", map.id}, {"title", map.title}, {"exhibits", map.exhibits}});
    for (const Note& note : account->notes)
        notes.push_back(Json{{"id", note.id},
                             {"artwork", note.artwork},
                             {"note", note.text},
                             {"updated_at", note.updatedAt}});
    // An artwork id of 0 means that the inquiry concerns no artwork, and is shown as null.
    for (const Inquiry& inquiry : account->inquiries)
        inquiries.push_back(
            Json{{"id", inquiry.id},
                 {"artwork", inquiry.artwork ? Json(inquiry.artwork) : Json(nullptr)},
                 {"message", inquiry.message},
                 {"status", inquiry.status},
                 {"updated_at", inquiry.updatedAt}});
    for (const TourRequest& tour : account->tourRequests)
        tours.push_back(Json{{"tour", tour.tour},
                             {"name", tour.name},
                             {"phone", tour.phone},
                             {"date", tour.date},
                             {"party", tour.party},
                             {"note", tour.note}});
    // JSON keys are texts, so the answer to question 7 appears under "7".
    for (const auto& [question, answer] : account->tasteAnswers)
        taste[std::to_string(question)] = answer;
    for (const auto& [question, answer] : account->buyer.answers)
        buyerAnswers[std::to_string(question)] = answer;
    // The two flags are written as 1 and 0, the form that editState takes, so a value read here
    // can be sent back.
    return Json{
        {"id", account->id},
        {"name", account->name},
        {"email", account->email},
        {"avatar", account->avatar.empty() ? "" : services.writer.pictureUrl(account->avatar)},
        {"did_answer", account->didAnswer ? 1 : 0},
        {"buyer_questions_answered", account->buyerQuestionsAnswered ? 1 : 0},
        {"liked_exhibits", account->likedExhibits},
        {"liked_artworks", account->likedArtworks},
        {"visited_galleries", account->visitedGalleries},
        {"hunted_artworks", account->huntedArtworks},
        {"guestbooks", account->guestbooks},
        {"maps", maps},
        {"notes", notes},
        {"inquiries", inquiries},
        {"tour_requests", tours},
        {"taste_answers", taste},
        {"buyer_answers", buyerAnswers}};
}

// The paths keep their /__demo prefix because serveControl matches the full request path. Two
// methods on one path, as for inject and state, are separate routes that share a key.
void ControlRoutes::add(Router& router, DemoServices& services) {
    router.add(Method::Post, "/__demo/reset", "control/reset", bind(services, reset));
    router.add(Method::Post, "/__demo/inject", "control/inject", bind(services, inject));
    router.add(Method::Delete, "/__demo/inject", "control/inject", bind(services, clearInjections));
    router.add(Method::Get, "/__demo/log", "control/log", bind(services, log));
    router.add(Method::Get, "/__demo/held", "control/held", bind(services, held));
    router.add(Method::Post, "/__demo/release", "control/release", bind(services, release));
    router.add(Method::Get, "/__demo/state", "control/state", bind(services, state));
    router.add(Method::Post, "/__demo/state", "control/state", bind(services, editState));
    router.add(Method::Post, "/__demo/search-queue", "control/search-queue",
               bind(services, queueSearches));
}

}  // namespace demo
