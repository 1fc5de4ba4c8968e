#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

struct JsonOptions {
    bool float_numbers = false;  // every number passes through a float32
    bool raw_strings = false;    // the characters between the quotes, with escapes left as they are
};

// A JSON value. Objects keep their keys in order, and nothing here throws: what is absent reads as null, and a value
// of the wrong kind as the fallback.
class Json {
public:
    using Array = std::vector<Json>;
    using Fields = std::vector<std::pair<std::string, Json>>;

    Json() = default;
    Json(bool value) : _value(value) {}
    Json(int value) : _value(int64_t{value}) {}
    Json(int64_t value) : _value(value) {}
    Json(float value) : _value(value) {}
    Json(double value) : _value(value) {}
    Json(std::string value) : _value(std::move(value)) {}
    Json(const char* value) : _value(std::string(value)) {}
    static Json MakeArray(Array items = {});
    static Json MakeObject(Fields fields = {});

    static std::optional<Json> Parse(std::string_view text, JsonOptions options = {});
    // Without white space, and with UTF-8 and "/" unescaped.
    std::string Dump() const;

    bool is_null() const;
    bool is_bool() const;
    bool is_number() const;
    bool is_string() const;
    bool is_array() const;
    bool is_object() const;

    bool AsBool(bool fallback = false) const;
    // Whole numbers are truncated toward zero, and saturate.
    int AsInt(int fallback = 0) const;
    int64_t AsLong(int64_t fallback = 0) const;
    float AsFloat(float fallback = 0) const;
    double AsDouble(double fallback = 0) const;
    std::string AsString(std::string fallback = {}) const;

    bool Has(std::string_view key) const;
    const Json& operator[](std::string_view key) const;
    const Array& items() const;    // empty unless an array
    const Fields& fields() const;  // empty unless an object

    // These turn any other kind of value into an empty object or array first.
    Json& Set(std::string_view key, Json value);
    Json& Push(Json value);

private:
    void WriteTo(std::string& out) const;

    std::variant<std::monostate, bool, int64_t, float, double, std::string, Array, Fields> _value;
};
