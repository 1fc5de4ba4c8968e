/*
 * Looks settings up in two layers: the defaults read from the content file, and the current
 * values, filled from them as keys are used. Get, the typed readers and Set go through Value,
 * which refuses unknown keys.
 */
#include "platform/system/settings.h"

#include "platform/base/numbers.h"
#include "platform/base/strings.h"
#include "platform/content/content.h"

namespace settings {
namespace {

StringMap<std::string> current;

const StringMap<std::string>& Defaults() {
    // Read on first use and kept. If reading throws, the next call tries again.
    static const auto defaults = [] {
        StringMap<std::string> read;
        content::Read("settings.yaml", [&](const content::Node& root) {
            for (const auto& [key, value] : root.Fields()) read[key] = value.As<std::string>();
        });
        return read;
    }();
    return defaults;
}

std::string& Value(std::string_view key) {
    const auto known = Defaults().find(key);
    if (known == Defaults().end()) {
        throw FatalError(fmt::format("there is no setting '{}'; content/settings.yaml lists them", key));
    }
    // An insert leaves an existing entry alone, so a value from Set survives and a default is
    // copied just once.
    return current.insert(*known).first->second;
}

}  // namespace

std::string Get(std::string_view key) {
    return Value(key);
}

void Refuse(std::string_view key, std::string_view expected) {
    throw FatalError(fmt::format("the setting '{}' must be {}", key, expected));
}

int GetInt(std::string_view key) {
    const auto number = ParseNumber<int>(Value(key));
    if (!number) Refuse(key, "a whole number");
    return *number;
}

bool GetBool(std::string_view key) {
    if (Value(key) != "true" && Value(key) != "false") Refuse(key, "true or false");
    return Value(key) == "true";
}

std::vector<std::string> GetList(std::string_view key) {
    std::vector<std::string> list;
    for (const std::string& item : Split(Value(key), ',')) {
        // Empty items are dropped: "a, b,," gives "a" and "b".
        if (!Trim(item).empty()) list.emplace_back(Trim(item));
    }
    return list;
}

void Set(std::string_view key, std::string value) {
    // The key is checked here, but the value's form not until a typed reader wants it.
    Value(key) = std::move(value);
}

void Reset() {
    current.clear();
}

}  // namespace settings
