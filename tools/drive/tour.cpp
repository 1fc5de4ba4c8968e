/*
 * Reads a tour script and runs it line by line. The first word of a line picks a step from a table
 * that the static `TourSteps` objects fill before `main`, and the step takes the remaining words
 * from `Arguments`. Failures travel as exceptions up to `RunTour`, which adds the place in the
 * script.
 */
#include "tour.h"

#include "platform/base/log.h"
#include "platform/base/strings.h"
#include "platform/store/files.h"
#include "platform/text/text.h"

namespace {

std::map<std::string_view, TourStep>& AllSteps() {
    // Local to the function, so it is built at first use, whichever file's static table registers
    // first.
    static std::map<std::string_view, TourStep> steps;
    return steps;
}

template <class T>
T ToNumber(const std::string& word) {
    if (const auto number = ParseNumber<T>(word)) return *number;
    throw DriveFailure("'{}' is not the number that this step needs", word);
}

void RunLine(std::string_view line, Driver& driver) {
    Arguments arguments(line);
    const auto found = AllSteps().find(arguments.Word());
    if (found == AllSteps().end()) throw DriveFailure("there is no such step");
    const TourStep& step = found->second;
    // Set-up steps run without starting the game; the first step of kind Play starts it.
    if (step.kind == TourStep::Kind::Play && !driver.started()) driver.Restart();
    step.run(driver, arguments);
    // Checked after the step has run, since only the step knows how many words it takes.
    if (!arguments.empty()) throw DriveFailure("'{}' is too much for this step", arguments.Text());
    if (driver.started()) driver.Audit();
}

}  // namespace

std::string Arguments::Word() {
    if (empty()) throw DriveFailure("this step needs more");
    const std::string word(_rest.substr(0, _rest.find(' ')));
    _rest = Trim(_rest.substr(word.size()));
    return word;
}

int Arguments::Int() {
    return ToNumber<int>(Word());
}

float Arguments::Number() {
    return ToNumber<float>(Word());
}

std::string Arguments::Text() {
    // Empties the rest, so that `RunLine` finds nothing left over.
    const std::string_view rest = std::exchange(_rest, {});
    if (!rest.starts_with('@')) return std::string(rest);
    const std::string shown = text::Get(rest.substr(1));
    // Cuts a looked-up text at its first placeholder: "Level {0}" gives "Level " with the space.
    return shown.substr(0, shown.find('{'));
}

TourSteps::TourSteps(std::initializer_list<TourStep> steps) {
    // `emplace` keeps the first entry if a name comes twice.
    for (const TourStep& step : steps) AllSteps().emplace(step.name, step);
}

void RunTour(const std::string& path, Driver& driver) {
    const auto script = files::Read(path);
    if (!script) throw FatalError("cannot read the tour " + path);
    std::string where = path;
    try {
        int number = 0;
        for (const std::string& raw : Split(*script, '\n')) {
            const std::string_view line = Trim(raw);
            // Counted before blank lines and comments are skipped, so the number matches the
            // script.
            ++number;
            if (line.empty() || line.starts_with('#')) continue;
            where = fmt::format("{}:{}: {}", path, number, line);
            RunLine(line, driver);
        }
        where = path + ": at the end";
        driver.Finish();
    } catch (const FatalError& failure) {
        throw FatalError(fmt::format("{}: {}", where, failure.what()));
    } catch (const std::exception& failure) {
        // A picture needs a started game; a failure during set-up has none.
        if (driver.started()) driver.Shot("failure");
        throw FatalError(fmt::format("{}: {}", where, failure.what()));
    }
}
