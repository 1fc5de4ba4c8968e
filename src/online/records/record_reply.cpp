/*
 * Wraps a parsed reply and gives its fields as texts or numbers. Value does the work for numbers:
 * IsNumber asks whether it yields one, Number cuts its result to an int, and Exact falls back on
 * it when no whole number can be read directly.
 */
#include "online/records/record_reply.h"

#include <cmath>
#include <limits>

#include "platform/base/numbers.h"
#include "platform/base/strings.h"

std::optional<RecordReply> RecordReply::Read(std::string_view body, bool strip_breaks) {
    std::string text(body);
    if (strip_breaks) text = ReplaceAll(ReplaceAll(text, "\\n", ""), "\\t", "");
    // Raw strings keep their escapes, so a nested item still has its backslashes until Unescaped
    // removes them.
    auto json = Json::Parse(text, {.raw_strings = true});
    if (!json || !json->is_object()) return std::nullopt;
    return RecordReply(std::move(*json));
}

bool RecordReply::Succeeded() const {
    return Has("code") && IsNumber("code") && Number("code") == 0;
}

std::optional<double> RecordReply::Value(std::string_view name) const {
    const Json& field = _json[name];
    std::optional<double> value;
    if (field.is_number()) value = field.AsDouble();
    if (field.is_string()) value = ParseNumber<double>(field.AsString());
    // Written as a negated comparison so that NaN, which compares false, is refused along with
    // infinities and numbers too big.
    if (value && !(std::abs(*value) <= std::numeric_limits<float>::max())) return std::nullopt;
    return value;
}

bool RecordReply::IsNumber(std::string_view name) const {
    return !Has(name) || Value(name).has_value();
}

bool RecordReply::IsText(std::string_view name) const {
    return !Has(name) || _json[name].is_string();
}

int RecordReply::Number(std::string_view name) const {
    // 1.9 gives 1, and 16777217 gives 16777216. An absent or unreadable field gives 0.
    return Truncate<int>(static_cast<float>(Value(name).value_or(0)));
}

int64_t RecordReply::Exact(std::string_view name) const {
    const Json& field = _json[name];
    if (field.is_string()) {
        // Parsed as an integer directly, since a double would round above 2^53.
        if (const auto whole = ParseNumber<int64_t>(field.AsString())) return *whole;
    } else if (field.is_number() && field.AsDouble() == static_cast<double>(field.AsLong())) {
        return field.AsLong();
    }
    return Truncate<int64_t>(Value(name).value_or(0));
}

std::string RecordReply::Unescaped(std::string_view name) const {
    return RemoveBackslashes(Text(name));
}

std::string RemoveBackslashes(std::string_view text) {
    return ReplaceAll(text, "\\", "");
}

bool IsItemText(std::string_view text) {
    if (text.empty()) return true;
    const auto json = Json::Parse(text);
    return json && json->is_object();
}
