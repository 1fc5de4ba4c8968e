#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/base/color.h"
#include "platform/base/log.h"
#include "platform/base/math.h"
#include "platform/base/named_enum.h"

// Strict reading of the YAML files under content/.
//
//     content::Read("items/gems.yaml", [&](const content::Node& root) {
//         for (const auto& gem : root.Items()) gems.push_back({gem.Get<eGemType>("type"), gem.Get("price", 0)});
//     });
namespace content {

// "content/items/gems.yaml:12: unknown field 'prise'"
struct Error : FatalError {
    using FatalError::FatalError;
};

// A value in a file. It keeps the file's tree alive, and is cheap to copy.
class Node {
public:
    struct Data;
    explicit Node(std::shared_ptr<Data> data) : _data(std::move(data)) {}

    bool is_map() const;
    bool is_list() const;
    bool is_scalar() const;

    Node operator[](std::string_view field) const;  // it must be there
    std::optional<Node> Find(std::string_view field) const;
    std::vector<Node> Items() const;
    // The items of a list that may be left out.
    std::vector<Node> Items(std::string_view field) const;
    // In the file's order. This counts as reading every field, though not what is inside them.
    std::vector<std::pair<std::string, Node>> Fields() const;

    // `T` is bool, int, int64_t, float, double, std::string, Color (rrggbb), Vec2, Vec3, a NAMED_ENUM (by member name),
    // a type with `static T Read(const content::Node&)`, or a std::vector of any of those.
    template <class T>
    T As() const {
        if constexpr (NamedEnum<T>) {
            return static_cast<T>(ReadMember(TableOf(T{})));
        } else if constexpr (requires { T::Read(*this); }) {
            return T::Read(*this);
        } else if constexpr (requires(T list) { list.emplace_back(); }) {
            T list;
            for (const Node& item : Items()) list.push_back(item.As<typename T::value_type>());
            return list;
        } else {
            T value{};
            ReadInto(value);
            return value;
        }
    }

    template <class T>
    T Get(std::string_view field) const {
        return (*this)[field].template As<T>();
    }

    template <class T>
    T Get(std::string_view field, T fallback) const {
        const auto node = Find(field);
        return node ? node->template As<T>() : fallback;
    }

    // Leaves `value` as it is when the field is left out.
    template <class T>
    void Optional(std::string_view field, T& value) const {
        if (const auto node = Find(field)) value = node->template As<T>();
    }

    std::string Where() const;  // "content/items/gems.yaml:12"
    [[noreturn]] void Fail(std::string_view message) const;

private:
    int ReadMember(const EnumTable& table) const;
    void ReadInto(bool& value) const;
    void ReadInto(int& value) const;
    void ReadInto(int64_t& value) const;
    void ReadInto(float& value) const;
    void ReadInto(double& value) const;
    void ReadInto(std::string& value) const;
    void ReadInto(Color& value) const;
    void ReadInto(Vec2& value) const;
    void ReadInto(Vec3& value) const;

    std::shared_ptr<Data> _data;
};

using Reader = std::function<void(const Node& root)>;

// Hands the file to `reader`, and then refuses any field that it did not ask for. Anchors, aliases and "<<" merges
// work; a top-level field whose name begins with "_" only holds anchors, and is hidden from the reader.
void Read(std::string_view path, const Reader& reader);
// The same for every .yaml file in a folder and below it, in order of their paths.
void ReadAll(std::string_view folder, const Reader& reader);

bool Exists(std::string_view path);
// The paths, from the content root and sorted, of the files in a folder and below it that end in `suffix`.
std::vector<std::string> List(std::string_view folder, std::string_view suffix = ".yaml");
// Where a content file lies on disk.
std::string Locate(std::string_view path);

// Parses these files, and every file in these folders, on a few threads of its own, so that the `Read` or `ReadAll`
// that later asks for one finds it parsed or under way. For what a start needs while its window opens. Each is parsed
// once: a file read again is parsed again, and one that is never read is kept for nothing. At its end, what no thread
// has begun is dropped, and it waits for the rest.
class Prefetch {
public:
    explicit Prefetch(const std::vector<std::string>& paths);
    Prefetch(const Prefetch&) = delete;
    ~Prefetch();
};

// Lays another folder over content/, as the tests do with theirs. Call it before anything has been read.
void AddRoot(std::string folder);

}  // namespace content
