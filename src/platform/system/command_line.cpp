/*
 * Turns command line arguments into engine options and settings, and errors into exit codes. The
 * option callbacks run inside RunProgram's parse, before the body, so the settings are in place
 * when the game starts.
 */
#include "platform/system/command_line.h"

#include <CLI/CLI.hpp>

#include "platform/base/log.h"
#include "platform/base/numbers.h"
#include "platform/base/strings.h"
#include "platform/system/settings.h"

namespace {

void SetAll(const std::vector<std::string>& assignments) {
    for (const std::string& assignment : assignments) {
        const size_t equals = assignment.find('=');
        if (equals == assignment.npos) throw CLI::ValidationError("--set", "expected KEY=VALUE");
        // The split is at the first equals sign, so "a=b=c" sets "a" to "b=c". An unknown key
        // throws a FatalError here, which RunProgram turns into exit code 1 rather than 2.
        settings::Set(assignment.substr(0, equals), assignment.substr(equals + 1));
    }
}

void SetSize(EngineOptions& options, const std::string& size) {
    const auto sides = Split(size, 'x');
    options.width = ParseNumber<int>(sides.front()).value_or(0);
    options.height = ParseNumber<int>(sides.back()).value_or(0);
    // A side that is not a number has become 0 and fails the lower bound. The count is checked
    // too, because "720" alone is both front and back and would pass as a square.
    if (sides.size() != 2 || std::min(options.width, options.height) < 64 ||
        std::max(options.width, options.height) > 8192) {
        throw CLI::ValidationError("--size", "expected WIDTHxHEIGHT, such as 1280x720");
    }
}

}  // namespace

void AddEngineOptions(CLI::App& program, EngineOptions& options) {
    program
        .add_option_function<std::string>(
            "--language", [](const std::string& language) { settings::Set("language", language); },
            "The game's language (default: the system's)")
        ->check(CLI::IsMember({"en", "zh"}))
        ->option_text("en|zh");
    program.add_option("--data-dir", options.data_folder, "Where the save is kept")->option_text("DIR");
    // Without extra arguments one --set takes one assignment, and the option is repeated for more.
    program
        .add_option_function<std::vector<std::string>>("--set", SetAll,
                                                       "Change one of content/settings.yaml for this run")
        ->allow_extra_args(false)
        ->option_text("KEY=VALUE");
    program
        .add_option_function<std::string>(
            "--size", [&options](const std::string& size) { SetSize(options, size); }, "The picture's size in pixels")
        ->option_text("WxH");
    program.add_flag_callback(
        "--verbose", [] { logging::SetVerbose(true); }, "Print the debug log");
}

int RunProgram(CLI::App& program, int argc, char** argv, const std::function<int()>& body) {
    try {
        program.parse(argc, argv);
        return body();
    } catch (const CLI::Success& help) {
        // CLI::Success is itself a ParseError, so this handler must stand before the next one, or
        // --help would be reported as a mistake.
        return program.exit(help);
    } catch (const CLI::ParseError& error) {
        fmt::print(stderr, "{}: {} (see --help)\n", program.get_name(), error.what());
        return 2;
    } catch (const FatalError& error) {
        fmt::print(stderr, "{}: {}\n", program.get_name(), error.what());
        return 1;
    }
}
