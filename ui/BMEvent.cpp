/*
 * Builds the report, copies it for relaying with the same map, and writes a trace line whose
 * eventPhase is 0 without a current target, 2 at the target, otherwise 3.
 */
#include "ui/BMEvent.h"

#include <sstream>

BMEvent::BMEvent(std::string type, BMParams params)
    : platform::Event(std::move(type), false), params(std::move(params)) {}

std::unique_ptr<BMEvent> BMEvent::clone() const {
    return std::make_unique<BMEvent>(type(), params);
}

std::string BMEvent::toString() const {
    std::ostringstream line;
    const char* phase = currentTarget() ? (currentTarget() == target() ? "2" : "3") : "0";
    line << "[BMEvent type=\"" << type() << "\" bubbles=false cancelable=false eventPhase=" << phase
         << " params=" << params.describe() << "]";
    return line.str();
}
