#pragma once

#include "main/entry/CommandLine.h"
#include "platform/device/DeviceSettings.h"
#include "platform/host/Script.h"

// The app on the headless host: a snapshot of Home, or a scripted run. Each answers the exit
// status.
struct HeadlessRun {
    static int snapshot(const CommandLine& options, const platform::DeviceSettings& device);
    // argv is the program's own, to start it again for a later launch.
    static int script(const CommandLine& options, const platform::DeviceSettings& device,
                      const platform::Script& script, int argc, char** argv);
};
