#pragma once
// Runs another program from a test, without a shell.
#include <string>
#include <vector>

namespace mv::test {

// Runs argv[0] (looked up in PATH) with argv, waits for it and returns its exit status; -1 when it
// could not be started or did not exit normally. Its standard output and error go to *output.
int RunProgram(const std::vector<std::string>& argv, std::string* output = nullptr);

// True when a program of that name is found in PATH.
bool ProgramInPath(const std::string& name);

}  // namespace mv::test
