#pragma once

#include <string>
#include <vector>

// The program's options. Device options (--open, --position, --photo, ...) are kept as written
// for the device settings to read.
struct CommandLine {
    std::string server;
    bool headless = false;
    bool help = false;
    std::string snapshot;
    std::string script;
    // Set by a scripted run that starts itself again: the step to go on at.
    int resumeStep = 0;
    std::vector<std::string> deviceArguments;
    // Why the options cannot be used; empty when they can.
    std::string problem;

    static CommandLine parse(int argc, const char* const* argv);
    // The arguments of the same run started again at a step, without the link it opened with.
    static std::vector<std::string> relaunchArguments(int argc, const char* const* argv, int step);
    static const char* usageLine();
    static const char* helpText();
};
