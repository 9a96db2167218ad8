#pragma once

#include "demo/src/DemoServer.h"

// One demo server for the whole test program, in this process on a free port of 127.0.0.1,
// dated 2025-05-01 at noon.
demo::DemoServer& inProcessDemoServer();
