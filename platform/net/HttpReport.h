#pragma once

#include <cstdint>
#include <string>

#include "platform/net/HttpErrorKind.h"
#include "platform/net/HttpHeaders.h"

namespace platform {

// One thing a transport learnt about an exchange. Per exchange they come in this order: Status
// once, Progress any number of times, then Complete or Failure, which ends it. A Failure may come
// at any point, also before the Status.
struct HttpReport {
    enum class Kind { Status, Progress, Complete, Failure };

    Kind kind = Kind::Status;
    int status = 0;
    HttpHeaders headers;
    std::uint64_t loaded = 0;
    // 0 when the answer did not announce its length.
    std::uint64_t total = 0;
    std::string body;
    HttpErrorKind error = HttpErrorKind::Io;
    std::string message;
};

}  // namespace platform
