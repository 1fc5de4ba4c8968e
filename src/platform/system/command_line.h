#pragma once

#include <functional>
#include <string>

#include "platform/system/engine.h"

namespace CLI {
class App;
}

// Gives a program --language, --data-dir, --set, --size and --verbose.
void AddEngineOptions(CLI::App& program, EngineOptions& options);

// Parses the arguments and runs `body`, whose answer is the exit code. A bad option or a FatalError ends the program
// with one line on standard error.
int RunProgram(CLI::App& program, int argc, char** argv, const std::function<int()>& body);
