// Runs the real program headless from a test, like its command line would,
// and leaves every global as the run left it for the test to inspect.
#pragma once
#include <string>
#include <vector>

struct RunResult {
    int exitCode = -1;
    std::string output;    // what the program wrote to standard output
};

// args as on the command line after the program name; "--headless" is added
// when missing. `setup` runs after the initial state is restored, before the
// program starts (for placing the camera and the like).
RunResult runHeadless(std::vector<std::string> args, void (*setup)() = nullptr);

// Shorthand: run with this input script and any further arguments.
RunResult runScript(const std::string& script, std::vector<std::string> args = {}, void (*setup)() = nullptr);
