#pragma once

#include <vector>

#include "driver.h"
#include "platform/base/named_enum.h"

// What follows a step's name on its line.
class Arguments {
public:
    explicit Arguments(std::string_view text) : _rest(text) {}

    bool empty() const { return _rest.empty(); }
    std::string Word();
    int Int();
    float Number();
    float Number(float fallback) { return empty() ? fallback : Number(); }
    template <NamedEnum E>
    E Enum() {
        const std::string name = Word();
        if (const auto value = ParseEnum<E>(name)) return *value;
        throw DriveFailure("'{}' is not a member of {}", name, TableOf(E{}).type_name);
    }
    // All that is left. "@key" stands for that text in the current language, up to its first placeholder.
    std::string Text();

private:
    std::string_view _rest;
};

struct TourStep {
    enum class Kind { Play, SetUp };  // the first that plays starts the game

    std::string_view name;
    void (*run)(Driver& driver, Arguments& arguments);
    Kind kind = Kind::Play;
};

// One of these at the top level of a file teaches the tours its steps. docs/tours.md describes them all.
struct TourSteps {
    TourSteps(std::initializer_list<TourStep> steps);
};

// Throws a FatalError that names the line at which it failed.
void RunTour(const std::string& path, Driver& driver);
