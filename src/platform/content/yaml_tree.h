#pragma once

#include "platform/content/content.h"

namespace content {

// A parsed value. An alias shares its anchor's.
struct Node::Data {
    enum class Kind { Scalar, List, Map };

    struct Field {
        std::string name;
        int line;
        std::shared_ptr<Data> value;
        bool asked = false;
    };

    Kind kind;
    std::shared_ptr<const std::string> file;
    int line;
    std::string scalar;
    std::vector<std::shared_ptr<Data>> items;
    std::vector<Field> fields;
    bool looked_into = false;
};

// `file` is the name that messages give.
std::shared_ptr<Node::Data> ParseYaml(const std::string& text, const std::string& file);

[[noreturn]] void FailAt(const std::string& file, int line, std::string_view message);

}  // namespace content
