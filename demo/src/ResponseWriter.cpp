/*
 * Decides what a client receives when a fault is in force. One step can supply an answer in place
 * of the handler's; the other copies an answer into the library's response and applies the faults
 * that act on headers or on delivery. Its returned text has the same wording as the outcomes in
 * the request log.
 */
#include "demo/src/ResponseWriter.h"

#include <algorithm>

namespace demo {

namespace {

// A JSON value goes out as JSON; a text as it stands, so tests can send anything at all.
Answer customBody(const Json& body, int status) {
    // A string is sent without JSON quoting but still labelled as JSON, so malformed JSON can be
    // delivered.
    if (body.is_string())
        return Answer{status, body.get<std::string>(), "application/json; charset=utf-8", {}};
    return Answer::json(body, status);
}

}  // namespace

std::optional<Answer> ResponseWriter::replacement(const Fault& fault) {
    // A status of 0 means none was given, and 200 is used.
    int status = fault.status ? fault.status : 200;
    switch (fault.kind) {
        case FaultKind::Status:
            // A Status fault may come without a body and then gets the default message; a Body
            // fault must carry one.
            if (fault.body) return customBody(*fault.body, fault.status);
            return Answer::error(fault.status, Answer::defaultMessage(fault.status));
        case FaultKind::Body:
            return customBody(*fault.body, status);
        case FaultKind::NotJson:
            return Answer{status, "<html><body>Bad Gateway</body></html>", "text/html", {}};
        case FaultKind::Empty:
            return Answer{status, "", "application/json; charset=utf-8", {}};
        case FaultKind::BareArray:
            return Answer{status, "[]", "application/json; charset=utf-8", {}};
        // Kinds such as Version and the two drops need a real answer to act on, so the handler
        // runs.
        default:
            return std::nullopt;
    }
}

std::string ResponseWriter::write(httplib::Response& response, const Answer& answer,
                                  const Fault* fault) {
    response.status = answer.status;
    for (const auto& [name, value] : answer.headers)
        response.set_header(name, value);
    // A given name replaces the usual header name, with the normal version unless a value is given
    // too. A value alone keeps the usual name. With neither, no version header is set here.
    if (fault && fault->kind == FaultKind::Version) {
        if (fault->versionName)
            response.set_header(*fault->versionName, fault->versionValue.value_or(kVersion));
        else if (fault->versionValue)
            response.set_header(kVersionHeader, *fault->versionValue);
    } else {
        response.set_header(kVersionHeader, kVersion);
    }

    FaultKind kind = fault ? fault->kind : FaultKind::Status;
    if (fault && (kind == FaultKind::DropAfterHeaders || kind == FaultKind::DropInBody)) {
        // The headers promise the whole body; the provider then gives up part way, which makes
        // the library close the connection.
        std::string body = answer.body.empty() ? std::string("{}") : answer.body;
        // For a 9-byte body, DropInBody sends 4 bytes and DropAfterHeaders none. An empty body
        // becomes "{}" so that there is a length to promise.
        std::size_t sent = kind == FaultKind::DropInBody ? body.size() / 2 : 0;
        response.set_content_provider(
            body.size(), answer.contentType,
            [body, sent](std::size_t offset, std::size_t, httplib::DataSink& sink) {
                if (offset < sent) sink.write(body.data() + offset, sent - offset);
                return false;
            });
        return kind == FaultKind::DropInBody ? "dropped-in-body" : "dropped-after-headers";
    }
    response.set_content(answer.body, answer.contentType);
    return "answered";
}

}  // namespace demo
