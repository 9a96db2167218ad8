#pragma once

#include <string>
#include <vector>

#include "platform/host/Script.h"

// Puts the demo server given by --server into the state a journey starts from, through its
// control routes (/__demo/reset, /__demo/inject), before the app starts. Answers a problem, or
// empty when every call was taken.
std::string sendDemoControls(const std::string& server,
                             const std::vector<platform::Script::Control>& controls);
