// The program's command line: machine facts, host options and run outputs.
#pragma once
#include <string>
#include <vector>

#include "hosts/run.h"
#include "shell/state_file.h"

struct CommandLine {
    PlatformOptions platform;
    std::string statePath;        // --state FILE.json
    std::string screenTextPath;   // --screen-text FILE
    bool noIntro = false;         // --no-intro
    bool viewGiven = false;       // --view FILE.json, read and checked
    SavedView view;
    bool catalogCsv = false;
    bool help = false;
    bool version = false;
    std::string error;            // non-empty: the command line is malformed (exit 2)
    std::string note;             // non-empty: a one-line remark for stderr; the run goes on
};

// Parses the arguments after the program name and sets `machine` from them.
CommandLine parseCommandLine(const std::vector<std::string>& args);

// Scripts longer than this are refused: the program would need far more
// memory for their steps than for itself, before the first frame.
constexpr size_t largestScriptBytes = size_t{16} << 20;

extern const char* const usageText;
extern const char* const versionText;
