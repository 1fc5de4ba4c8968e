#pragma once

#include <fmt/core.h>

#include <stdexcept>
#include <string>

#include "platform/base/signal.h"

namespace logging {

enum class Level { Debug, Warning, Error };

// Warnings and errors always reach standard error; debug lines only when verbose.
void Write(Level level, const std::string& line);
void SetVerbose(bool verbose);

// Every line written. Tests and tours fail on an error that they did not expect.
Signal<Level, const std::string&>& Written();

}  // namespace logging

template <class... Args>
void LogDebug(fmt::format_string<Args...> format, Args&&... args) {
    logging::Write(logging::Level::Debug, fmt::format(format, std::forward<Args>(args)...));
}

// Trouble from outside that the game gets over: a damaged value, a silent server.
template <class... Args>
void LogWarning(fmt::format_string<Args...> format, Args&&... args) {
    logging::Write(logging::Level::Warning, fmt::format(format, std::forward<Args>(args)...));
}

// Something that should never happen.
template <class... Args>
void LogError(fmt::format_string<Args...> format, Args&&... args) {
    logging::Write(logging::Level::Error, fmt::format(format, std::forward<Args>(args)...));
}

// The game cannot go on. The message is one clear line for whoever started it.
struct FatalError : std::runtime_error {
    using runtime_error::runtime_error;
};
