#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Declares an enumeration whose member names are known at run time. Values are decimal literals, or count on from
// the member before:   NAMED_ENUM(eCharType, Str = 0, Dex = 1, Int = 2, All = 3);
#define NAMED_ENUM(Name, ...)                              \
    enum class Name : int { __VA_ARGS__ };                 \
    inline const EnumTable& TableOf(Name) {                \
        static const EnumTable table(#Name, #__VA_ARGS__); \
        return table;                                      \
    }                                                      \
    static_assert(true)

struct EnumTable {
    struct Member {
        std::string name;
        int value;
    };

    EnumTable(std::string_view type_name, std::string_view declaration);
    const Member* Find(int value) const;
    const Member* Find(std::string_view name) const;

    std::string_view type_name;
    std::vector<Member> members;
};

template <class E>
concept NamedEnum = requires(E value) {
    TableOf(value);
};

template <class E>
requires std::is_enum_v<E>
constexpr int ToInt(E value) {
    return static_cast<int>(value);
}

template <NamedEnum E>
bool IsMember(E value) {
    return TableOf(value).Find(ToInt(value)) != nullptr;
}

// The member's name, or the number of a value that has none.
template <NamedEnum E>
std::string EnumName(E value) {
    const auto* member = TableOf(value).Find(ToInt(value));
    return member ? member->name : std::to_string(ToInt(value));
}

template <NamedEnum E>
std::optional<E> ParseEnum(std::string_view name) {
    const auto* member = TableOf(E{}).Find(name);
    return member ? std::optional(static_cast<E>(member->value)) : std::nullopt;
}

template <NamedEnum E>
std::vector<E> EnumValues() {
    std::vector<E> values;
    for (const auto& member : TableOf(E{}).members) values.push_back(static_cast<E>(member.value));
    return values;
}
