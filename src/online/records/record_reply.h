#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/text/json.h"

// A download's reply as the records read it: strings as they came, escapes and all, and numbers through a 32-bit float
// unless a field is read exactly. The checks come first, so that a record can refuse a reply before it writes.
class RecordReply {
public:
    // `strip_breaks` first drops every two-character "\n" and "\t", as the replies of the day, hero, bag and dock
    // records need. Null when the text is no JSON object.
    static std::optional<RecordReply> Read(std::string_view body, bool strip_breaks);

    // "code" is there and is 0.
    bool Succeeded() const;
    bool Has(std::string_view name) const { return _json.Has(name); }

    // Each is true when the field is absent or of its kind. A number may come as a text that holds one; it must fit
    // a 32-bit float, as the game's reader would have it.
    bool IsNumber(std::string_view name) const;
    bool IsText(std::string_view name) const;

    // Through a float, then toward zero: big numbers lose their low bits.
    int Number(std::string_view name) const;
    // Exactly, for balances.
    int64_t Exact(std::string_view name) const;
    std::string Text(std::string_view name) const { return _json[name].AsString(); }
    // With every backslash removed, for the texts that hold JSON of their own.
    std::string Unescaped(std::string_view name) const;

private:
    explicit RecordReply(Json json) : _json(std::move(json)) {}
    std::optional<double> Value(std::string_view name) const;

    Json _json;
};

std::string RemoveBackslashes(std::string_view text);
// A stored item's text: empty for a free slot, else a JSON object.
bool IsItemText(std::string_view text);
