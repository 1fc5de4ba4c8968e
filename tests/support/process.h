#pragma once

#include <string>
#include <vector>

struct ProcessResult {
    int exit_code;       // -1 when it did not start, or a signal ended it
    std::string output;  // standard output and standard error together
};

// Runs a program to its end, without a shell. The first argument is looked up on the PATH.
ProcessResult RunProcess(std::vector<std::string> arguments);

// Where the build put one of our programs.
std::string BuiltProgram(const std::string& name);
