/*
 * Reads JSON text into a tree of Json values, writes such a tree back as text, and gives lenient
 * access to it. Parser goes down the text by recursion, eating it from the front of one view; a
 * failure at any depth comes back as an empty optional and ends the whole parse. Readers that find
 * another type give a fallback or an empty container, while Set and Push turn the value into the
 * container they need.
 */
#include "platform/text/json.h"

#include <fmt/core.h>

#include <algorithm>
#include <charconv>
#include <cmath>

#include "platform/base/numbers.h"
#include "platform/base/strings.h"

namespace {

// The two run in parallel: the character at one index is written as a backslash and the letter at
// the same index. Unescape looks up the letter and WriteString the character, so a new pair must
// go into both at the same place.
constexpr std::string_view kEscaped = "\"\\\b\f\n\r\t/", kEscapeLetters = "\"\\bfnrt/";

// Our own, because the game needs strings with their escapes left in, which no library gives.
class Parser {
public:
    Parser(std::string_view text, JsonOptions options) : _rest(text), _options(options) {}

    std::optional<Json> Document() {
        auto value = Value(0);
        // Blanks may follow the value, but other text makes the document invalid.
        return Trim(_rest).empty() ? value : std::nullopt;
    }

private:
    static constexpr int kMaxDepth = 64;

    bool Take(std::string_view token) {
        // Blanks go even when the token does not match, so Number starts at its first character.
        // For text that is all blanks the search gives npos, which min cuts to the length.
        _rest.remove_prefix(std::min(_rest.find_first_not_of(" \t\r\n"), _rest.size()));
        if (!_rest.starts_with(token)) return false;
        _rest.remove_prefix(token.size());
        return true;
    }

    std::optional<Json> Value(int depth) {
        // Limits the recursion, so that deeply nested text cannot exhaust the stack. The outermost
        // value has depth 0, and one inside 64 arrays is still read.
        if (depth > kMaxDepth) return std::nullopt;
        if (Take("\"")) return String();
        if (Take("{")) return ObjectBody(depth);
        if (Take("[")) return ArrayBody(depth);
        if (Take("true")) return true;
        if (Take("false")) return false;
        if (Take("null")) return Json();
        return Number();
    }

    std::optional<Json> ObjectBody(int depth) {
        Json object = Json::MakeObject();
        if (Take("}")) return object;
        do {
            // A comma must be followed by another quoted key, so {"a":1,} is refused.
            const auto key = Take("\"") ? String() : std::nullopt;
            auto value = key && Take(":") ? Value(depth + 1) : std::nullopt;
            if (!value) return std::nullopt;
            // A repeated key keeps its first place and takes the last value: {"a":1,"b":2,"a":3}
            // becomes {"a":3,"b":2}.
            object.Set(*key, std::move(*value));
        } while (Take(","));
        return Take("}") ? std::optional(std::move(object)) : std::nullopt;
    }

    std::optional<Json> ArrayBody(int depth) {
        Json array = Json::MakeArray();
        if (Take("]")) return array;
        do {
            auto value = Value(depth + 1);
            if (!value) return std::nullopt;
            array.Push(std::move(*value));
        } while (Take(","));
        return Take("]") ? std::optional(std::move(array)) : std::nullopt;
    }

    std::optional<Json> Number() {
        // Takes the longest run of characters that can occur in a number and leaves it to
        // ParseNumber whether they form one.
        const std::string_view digits = _rest.substr(0, _rest.find_first_not_of("+-.0123456789eE"));
        _rest.remove_prefix(digits.size());
        if (_options.float_numbers) return ParseNumber<float>(digits);
        // Whole numbers are tried first, because a double cannot hold every int64_t beyond 2^53
        // exactly.
        if (const auto whole = ParseNumber<int64_t>(digits)) return whole;
        return ParseNumber<double>(digits);
    }

    std::optional<std::string> String() {
        // A backslash takes the next character with it, so an escaped quote does not end the
        // string: in a\"b" the scan goes 0, 1, 3, 4 and stops at the last quote. A backslash at
        // the very end carries it past the size, hence the >= below.
        size_t end = 0;
        while (end < _rest.size() && _rest[end] != '"') end += _rest[end] == '\\' ? 2 : 1;
        if (end >= _rest.size()) return std::nullopt;
        const std::string_view raw = _rest.substr(0, end);
        _rest.remove_prefix(end + 1);
        return _options.raw_strings ? std::string(raw) : Unescape(raw);
    }

    static std::optional<char32_t> TakeCodeUnit(std::string_view& raw) {
        if (raw.size() < 6 || !raw.starts_with("\\u")) return std::nullopt;
        uint32_t unit = 0;
        if (std::from_chars(raw.data() + 2, raw.data() + 6, unit, 16).ptr != raw.data() + 6) return std::nullopt;
        raw.remove_prefix(6);
        return unit;
    }

    static std::optional<std::string> Unescape(std::string_view raw) {
        std::string text;
        for (size_t at; (at = raw.find('\\')) != raw.npos;) {
            text += raw.substr(0, at);
            raw.remove_prefix(at);
            // String has paired each backslash with a following character, so raw[1] exists. The
            // letter u is not in the table and goes on to TakeCodeUnit, which also refuses unknown
            // escapes.
            if (const size_t letter = kEscapeLetters.find(raw[1]); letter != raw.npos) {
                text += kEscaped[letter];
                raw.remove_prefix(2);
                continue;
            }
            auto code = TakeCodeUnit(raw);
            if (!code) return std::nullopt;
            if (*code >= 0xd800 && *code < 0xe000) {
                // Characters above 0xffff are written as two units, high then low. A missing
                // second unit becomes 0 and fails the range check, as does a low unit that comes
                // first.
                const char32_t low = TakeCodeUnit(raw).value_or(0);
                if (*code >= 0xdc00 || low < 0xdc00 || low >= 0xe000) return std::nullopt;
                code = 0x10000 + ((*code - 0xd800) << 10) + (low - 0xdc00);
            }
            text += EncodeUtf8({&*code, 1});
        }
        return text.append(raw);
    }

    std::string_view _rest;
    JsonOptions _options;
};

void WriteString(std::string& out, std::string_view text) {
    out += '"';
    for (const char c : text) {
        // As a signed char a UTF-8 byte would be negative and look like a control character.
        // Compared as unsigned it passes through unchanged, and so does the slash, which needs no
        // escape.
        if (static_cast<unsigned char>(c) >= 0x20 && c != '"' && c != '\\') {
            out += c;
        } else if (const size_t letter = kEscaped.find(c); letter != kEscaped.npos) {
            out += {'\\', kEscapeLetters[letter]};
        } else {
            out += fmt::format("\\u{:04x}", static_cast<int>(c));
        }
    }
    out += '"';
}

template <class To, class Variant>
To NumberOr(const Variant& value, To fallback) {
    auto convert = [fallback]<class From>(const From& held) -> To {
        // A bool is arithmetic in C++ and would read as 0 or 1, so it is named here to give the
        // fallback, as null, strings and containers do.
        if constexpr (!std::is_arithmetic_v<From> || std::is_same_v<From, bool>) {
            return fallback;
        } else if constexpr (std::is_floating_point_v<To>) {
            return static_cast<To>(held);
        } else if constexpr (std::is_floating_point_v<From>) {
            return Truncate<To>(held);
        } else {
            return Saturate<To>(held);
        }
    };
    return std::visit(convert, value);
}

template <class T, class Variant>
const T& HeldOrEmpty(const Variant& value) {
    // One shared empty object per type, so the reference stays good after the call and callers can
    // loop without checking the type.
    static const T empty;
    const T* held = std::get_if<T>(&value);
    return held ? *held : empty;
}

}  // namespace

Json Json::MakeArray(Array items) {
    Json array;
    array._value = std::move(items);
    return array;
}

Json Json::MakeObject(Fields fields) {
    Json object;
    object._value = std::move(fields);
    return object;
}

std::optional<Json> Json::Parse(std::string_view text, JsonOptions options) {
    return Parser(text, options).Document();
}

std::string Json::Dump() const {
    std::string out;
    WriteTo(out);
    return out;
}

void Json::WriteTo(std::string& out) const {
    auto write = [&out]<class T>(const T& held) {
        if constexpr (std::is_same_v<T, std::monostate>) {
            out += "null";
        } else if constexpr (std::is_same_v<T, bool>) {
            out += held ? "true" : "false";
        } else if constexpr (std::is_same_v<T, int64_t>) {
            out += std::to_string(held);
        } else if constexpr (std::is_floating_point_v<T>) {
            // JSON has no way to write infinity or NaN, so these come back as null when the text
            // is read again.
            out += std::isfinite(held) ? ShortestText(held) : "null";
        } else if constexpr (std::is_same_v<T, std::string>) {
            WriteString(out, held);
        } else if constexpr (std::is_same_v<T, Array>) {
            out += '[';
            // The comma is appended while the argument is worked out, ahead of the item; the first
            // item is known by its address and gets none.
            for (const Json& item : held) item.WriteTo(&item == held.data() ? out : out += ',');
            out += ']';
        } else {
            out += '{';
            for (const auto& field : held) {
                WriteString(&field == held.data() ? out : out += ',', field.first);
                field.second.WriteTo(out += ':');
            }
            out += '}';
        }
    };
    std::visit(write, _value);
}

bool Json::is_null() const {
    return std::holds_alternative<std::monostate>(_value);
}

bool Json::is_bool() const {
    return std::holds_alternative<bool>(_value);
}

bool Json::is_number() const {
    // Defined by what it is not, so it covers whole numbers and floating ones alike.
    return !is_null() && !is_bool() && !is_string() && !is_array() && !is_object();
}

bool Json::is_string() const {
    return std::holds_alternative<std::string>(_value);
}

bool Json::is_array() const {
    return std::holds_alternative<Array>(_value);
}

bool Json::is_object() const {
    return std::holds_alternative<Fields>(_value);
}

bool Json::AsBool(bool fallback) const {
    return is_bool() ? std::get<bool>(_value) : fallback;
}

int Json::AsInt(int fallback) const {
    return NumberOr(_value, fallback);
}

int64_t Json::AsLong(int64_t fallback) const {
    return NumberOr(_value, fallback);
}

float Json::AsFloat(float fallback) const {
    return NumberOr(_value, fallback);
}

double Json::AsDouble(double fallback) const {
    return NumberOr(_value, fallback);
}

std::string Json::AsString(std::string fallback) const {
    return is_string() ? std::get<std::string>(_value) : fallback;
}

bool Json::Has(std::string_view key) const {
    // Two calls to fields() may be compared because both refer to the same container, even the
    // shared empty one. The search is linear.
    return std::ranges::find(fields(), key, &Fields::value_type::first) != fields().end();
}

const Json& Json::operator[](std::string_view key) const {
    static const Json null;
    const auto found = std::ranges::find(fields(), key, &Fields::value_type::first);
    // An absent key, or a value that is not an object, gives a shared null, so look-ups can be
    // chained without checks between them.
    return found == fields().end() ? null : found->second;
}

const Json::Array& Json::items() const {
    return HeldOrEmpty<Array>(_value);
}

const Json::Fields& Json::fields() const {
    return HeldOrEmpty<Fields>(_value);
}

Json& Json::Set(std::string_view key, Json value) {
    // Whatever else was held is discarded: a null or a number becomes an empty object first.
    Fields& all = is_object() ? std::get<Fields>(_value) : _value.emplace<Fields>();
    const auto found = std::ranges::find(all, key, &Fields::value_type::first);
    if (found == all.end()) {
        // New keys go to the end, which is also the order in which WriteTo puts them out.
        all.emplace_back(key, std::move(value));
    } else {
        found->second = std::move(value);
    }
    return *this;
}

Json& Json::Push(Json value) {
    (is_array() ? std::get<Array>(_value) : _value.emplace<Array>()).push_back(std::move(value));
    // Returning the value itself lets calls be chained. As with Set, a value of another type has
    // by now been replaced by a new container.
    return *this;
}
