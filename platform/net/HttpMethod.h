/*
 * Pairs the request methods with their upper-case names, GET also covering a value outside the
 * enumerators.
 */
#pragma once

namespace platform {

enum class HttpMethod { Get, Post, Delete };

inline const char* httpMethodName(HttpMethod method) {
    switch (method) {
        case HttpMethod::Post:
            return "POST";
        case HttpMethod::Delete:
            return "DELETE";
        default:
            return "GET";
    }
}

}  // namespace platform
