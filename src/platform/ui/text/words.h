#pragma once

#include <string>

// What a label says: a text key, which follows the language, or `Verbatim(name)`. Empty says nothing.
struct Words {
    Words() = default;
    Words(const char* key) : value(key) {}
    Words(std::string key) : value(std::move(key)) {}

    std::string value;
    bool is_key = true;
};

inline Words Verbatim(std::string text) {
    Words words(std::move(text));
    words.is_key = false;
    return words;
}
