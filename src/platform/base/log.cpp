/*
 * Sends each line to a spdlog logger on standard error, then to the listeners of Written. The
 * logger is made on first use.
 */
#include "platform/base/log.h"

#include <spdlog/logger.h>
#include <spdlog/sinks/stdout_sinks.h>

namespace logging {
namespace {

spdlog::logger& Logger() {
    static spdlog::logger logger = [] {
        spdlog::logger made("vellmoor", std::make_shared<spdlog::sinks::stderr_sink_mt>());
        made.set_pattern("%n: %l: %v");
        return made;
    }();
    return logger;
}

}  // namespace

void Write(Level level, const std::string& line) {
    // Indexed by Level, so the order must match that enumeration.
    constexpr spdlog::level::level_enum kLevels[] = {spdlog::level::debug, spdlog::level::warn, spdlog::level::err};
    Logger().log(kLevels[static_cast<int>(level)], spdlog::string_view_t(line));
    // Not subject to SetVerbose: listeners get debug lines even when standard error does not.
    Written().Emit(level, line);
}

void SetVerbose(bool verbose) {
    Logger().set_level(verbose ? spdlog::level::debug : spdlog::level::info);
}

Signal<Level, const std::string&>& Written() {
    static Signal<Level, const std::string&> written;
    return written;
}

}  // namespace logging
