// The view state written at the end of a run (--state FILE.json).
#pragma once
#include <string>

std::string viewStateJson();
bool writeStateFile(const std::string& path);
