/*
 * Looks up what the player reads by key, in the current language, and fills in numbered arguments.
 * The table is read from the content once, on the first lookup, and holds both languages, so a
 * switch only changes an index and tells the listeners.
 */
#include "platform/text/text.h"

#include <algorithm>
#include <array>

#include "platform/base/strings.h"
#include "platform/content/content.h"

namespace text {
namespace {

using Table = StringMap<std::array<std::string, 2>>;

Language current = Language::English;

const Table& Texts() {
    static const Table table = [] {
        Table read;
        content::ReadAll("text", [&](const content::Node& root) {
            for (const auto& [key, entry] : root.Fields()) {
                // The order must match that of Language, whose number Get uses as the index.
                const std::array both = {entry.Get<std::string>("zh"), entry.Get<std::string>("en")};
                if (!read.emplace(key, both).second) entry.Fail("the text '" + key + "' is also in another file");
            }
        });
        return read;
    }();
    return table;
}

}  // namespace

Language CurrentLanguage() {
    return current;
}

void SetLanguage(Language language) {
    // The new language is in place before the signal goes out, so listeners that call Get already
    // read it; setting the same one again is silent.
    if (std::exchange(current, language) != language) LanguageChanged().Emit();
}

Signal<>& LanguageChanged() {
    static Signal<> changed;
    return changed;
}

bool Has(std::string_view key) {
    return Texts().contains(key);
}

std::string Get(std::string_view key) {
    return Get(key, current);
}

std::string Get(std::string_view key, Language language) {
    if (const auto found = Texts().find(key); found != Texts().end()) return found->second[ToInt(language)];
    LogError("there is no text '{}'", key);
    return std::string(key);
}

std::vector<std::string> Keys() {
    std::vector<std::string> keys;
    for (const auto& [key, both] : Texts()) keys.push_back(key);
    std::ranges::sort(keys);
    return keys;
}

std::string Fill(std::string_view pattern, const std::vector<std::string>& arguments) {
    std::string filled;
    for (size_t open; (open = pattern.find('{')) != pattern.npos;) {
        filled += pattern.substr(0, open);
        pattern.remove_prefix(open + 1);
        const size_t close = pattern.find('}');
        // Anything but a number becomes -1, which as a size_t exceeds any count and so leaves the
        // brace literal. The search goes on right after that brace: "{{0}" with the argument 5
        // gives "{5".
        const size_t index = close == pattern.npos ? -1 : ParseNumber<int>(pattern.substr(0, close)).value_or(-1);
        if (index < arguments.size()) {
            filled += arguments[index];
            pattern.remove_prefix(close + 1);
        } else {
            filled += '{';
        }
    }
    return filled.append(pattern);
}

}  // namespace text
