/*
 * Replaces or clears the held action, keeping type and arguments in step.
 */
#include "main/lx/AppPending.h"

void AppPending::setPending(std::string type, std::vector<std::string> args) {
    type_ = std::move(type);
    args_ = std::move(args);
}

void AppPending::resetPending() {
    type_.reset();
    args_.clear();
}
