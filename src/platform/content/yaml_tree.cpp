/*
 * Turns the events of the yaml-cpp parser into a Node::Data tree, with aliases and "<<" merges
 * settled before anyone reads it. _open is the stack of lists and maps still being filled: a start
 * event pushes, an end event pops, and Add puts each value into the innermost one. Errors leave
 * through FailAt, with the file and a line that counts from 1.
 */
#include "platform/content/yaml_tree.h"

#include <yaml-cpp/anchor.h>
#include <yaml-cpp/eventhandler.h>
#include <yaml-cpp/exceptions.h>
#include <yaml-cpp/parser.h>

#include <algorithm>
#include <map>
#include <set>
#include <sstream>

namespace content {
namespace {

using Data = Node::Data;

// Builds our tree straight from the parser's events, which is much quicker than going through the library's own.
class TreeBuilder final : public YAML::EventHandler {
public:
    explicit TreeBuilder(const std::string& file) : _file(std::make_shared<const std::string>(file)) {
        // A list outside the file's own tree that receives the document, so that Add has a
        // container from the first event on.
        _open.push_back(Make(Data::Kind::List, {}));
    }

    // An empty file is an empty map.
    std::shared_ptr<Data> Root() const {
        const auto& documents = _open.front()->items;
        return documents.empty() ? Make(Data::Kind::Map, {}) : documents.front();
    }

private:
    using Mark = const YAML::Mark&;
    using Text = const std::string&;

    void OnDocumentStart(Mark) override {}
    void OnDocumentEnd() override {}
    // A field without a value becomes an empty scalar, so it reads as an empty string.
    void OnNull(Mark mark, YAML::anchor_t anchor) override { OnScalar(mark, {}, anchor, {}); }

    void OnScalar(Mark mark, Text, YAML::anchor_t anchor, Text value) override {
        const auto data = Make(Data::Kind::Scalar, mark);
        data->scalar = value;
        Add(data, anchor);
    }

    void OnAlias(Mark mark, YAML::anchor_t anchor) override {
        const auto data = _anchors.at(anchor);
        // An anchor is known from its start event, so "&a [*a]" finds its own list still open.
        // Adding it would make a cycle that never frees itself and that a walk of the tree would
        // follow without end.
        if (std::ranges::count(_open, data)) FailAt(*_file, mark.line + 1, "an alias stands inside its own anchor");
        Add(data, YAML::NullAnchor);
    }

    void OnSequenceStart(Mark mark, Text, YAML::anchor_t anchor, YAML::EmitterStyle::value) override {
        _open.push_back(Add(Make(Data::Kind::List, mark), anchor));
    }

    void OnMapStart(Mark mark, Text, YAML::anchor_t anchor, YAML::EmitterStyle::value) override {
        _open.push_back(Add(Make(Data::Kind::Map, mark), anchor));
    }

    void OnSequenceEnd() override { _open.pop_back(); }

    // Until here the map has collected its names and values in turn as items.
    void OnMapEnd() override {
        // The parent's items keep the map alive after the pop. With the map off the stack, only
        // the file's top-level map sees a size of 1 below, which is where names beginning with "_"
        // are left out.
        Data& map = *_open.back();
        _open.pop_back();
        // Holds views into the keys' text, so the items must not be cleared before the merge is
        // done.
        std::set<std::string_view> names;
        std::vector<std::shared_ptr<Data>> merged;
        for (size_t i = 0; i + 1 < map.items.size(); i += 2) {
            const Data& key = *map.items[i];
            const auto& value = map.items[i + 1];
            if (key.kind != Data::Kind::Scalar) FailAt(*_file, key.line, "expected a name (does a text need quotes?)");
            if (!names.insert(key.scalar).second) FailAt(*_file, key.line, "'" + key.scalar + "' is given twice");
            if (key.scalar == "<<") {
                merged = value->kind == Data::Kind::List ? value->items : std::vector{value};
            } else if (_open.size() > 1 || !key.scalar.starts_with('_')) {
                map.fields.push_back({key.scalar, key.line, value});
            }
        }
        for (const auto& base : merged) {
            if (base->kind != Data::Kind::Map) FailAt(*_file, map.line, "only fields can be merged with <<");
            for (const auto& field : base->fields) {
                // The map's own names are all in the set by now, wherever "<<" stood, so they win,
                // and an earlier base wins over a later one. Merging {price: 3, type: ruby} into
                // {price: 5} gives price 5 and type ruby.
                if (names.insert(field.name).second) map.fields.push_back(field);
            }
        }
        map.items.clear();
    }

    std::shared_ptr<Data> Make(Data::Kind kind, Mark mark) const {
        return std::make_shared<Data>(kind, _file, mark.line + 1);
    }

    std::shared_ptr<Data> Add(std::shared_ptr<Data> data, YAML::anchor_t anchor) {
        // Registered before the contents arrive, which is what lets OnAlias notice an alias inside
        // its own anchor.
        if (anchor != YAML::NullAnchor) _anchors[anchor] = data;
        return _open.back()->items.emplace_back(std::move(data));
    }

    std::shared_ptr<const std::string> _file;
    std::vector<std::shared_ptr<Data>> _open;
    std::map<YAML::anchor_t, std::shared_ptr<Data>> _anchors;
};

}  // namespace

std::shared_ptr<Data> ParseYaml(const std::string& text, const std::string& file) {
    std::istringstream stream(text);
    TreeBuilder builder(file);
    try {
        YAML::Parser(stream).HandleNextDocument(builder);
    } catch (const YAML::Exception& error) {
        FailAt(file, error.mark.line + 1, error.msg);
    }
    return builder.Root();
}

void FailAt(const std::string& file, int line, std::string_view message) {
    throw Error(fmt::format("{}:{}: {}", file, line, message));
}

}  // namespace content
