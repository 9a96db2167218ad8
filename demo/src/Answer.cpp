/*
 * Builds the replies that handlers return. ok, record and error each shape an object with a "code"
 * member and hand it to json, which turns it into text, while bytes takes a finished body and
 * keeps the default status of 200. In an error, the status and the "code" in the body come from
 * the same number.
 */
#include "demo/src/Answer.h"

namespace demo {

Answer Answer::json(const Json& value, int status) {
    Answer answer;
    answer.status = status;
    answer.body = value.dump();
    return answer;
}

Answer Answer::ok() {
    return json(Json{{"code", 200}, {"data", "OK"}});
}

Answer Answer::record(Json data) {
    return json(Json{{"code", 200}, {"data", std::move(data)}});
}

Answer Answer::error(int status, const std::string& message, Json errors) {
    Json body{{"code", status}, {"message", message}};
    // Only null, the default argument, leaves the member out; an empty object is still sent.
    if (!errors.is_null()) body["errors"] = std::move(errors);
    return json(body, status);
}

Answer Answer::bytes(std::string body, std::string contentType) {
    Answer answer;
    answer.body = std::move(body);
    answer.contentType = std::move(contentType);
    return answer;
}

// A status outside the list gets the general wording, so the result is not empty.
std::string Answer::defaultMessage(int status) {
    switch (status) {
        case 400:
            return "Bad request.";
        case 401:
            return "Please log in.";
        case 403:
            return "Not allowed.";
        case 404:
            return "Not found.";
        case 405:
            return "Method not allowed.";
        case 422:
            return "The given data was invalid.";
        case 500:
            return "Server error";
        case 502:
            return "Bad Gateway";
        case 503:
            return "Service unavailable";
        default:
            return "Request failed.";
    }
}

}  // namespace demo
