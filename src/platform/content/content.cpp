/*
 * Turns YAML files into Node trees, hands each tree to a reader, and afterwards refuses fields
 * that the reader never asked for. Read and ReadAll take a tree from the Prefetcher when it has
 * one and parse for themselves otherwise; both end in Deliver. Looking up a field through a Node
 * leaves a mark in the shared tree, and RefuseUnasked reads those marks once the reader has
 * returned. The roots and the Prefetcher are shared by the whole process. Only the Prefetcher has
 * a lock, so roots must be added before any parsing starts.
 */
#include "platform/content/content.h"

#include <algorithm>
#include <deque>
#include <filesystem>
#include <future>
#include <map>
#include <mutex>
#include <set>

#include "platform/base/numbers.h"
#include "platform/content/yaml_tree.h"
#include "platform/store/files.h"

namespace fs = std::filesystem;

namespace content {
namespace {

using Kind = Node::Data::Kind;

// In order of precedence: Locate takes the first root that has the file, and the assets folder
// stays last because AddRoot inserts at the front.
std::vector<std::string>& Roots() {
    static std::vector<std::string> roots = {files::AssetsFolder() + "/content"};
    return roots;
}

// Messages say "content/" whichever root the file came from. A path that no root has still gets a
// location from Locate, and the failed read then raises the error here.
std::shared_ptr<Node::Data> Parse(const std::string& path) {
    const auto text = files::Read(Locate(path));
    if (!text) throw Error(fmt::format("content/{}: the file is missing or cannot be read", path));
    return ParseYaml(*text, "content/" + path);
}

using Parsed = std::shared_future<std::shared_ptr<Node::Data>>;

// Files being parsed ahead, by a few workers that take them in turn.
class Prefetcher {
public:
    void Stop() {
        std::vector<std::future<void>> workers;
        {
            const std::scoped_lock lock(_mutex);
            // Clearing the queue destroys its promises, and a future left in _parsed would then
            // give its taker a broken promise instead of a tree.
            for (const auto& [path, promise] : _queue) _parsed.erase(path);
            _queue.clear();
            workers.swap(_workers);
        }
        // Waits without the lock, because a worker needs it once more to see that the queue is
        // empty and end.
        for (auto& worker : workers) worker.wait();
    }

    void Add(const std::vector<std::string>& paths) {
        constexpr size_t kWorkers = 3;
        const std::scoped_lock lock(_mutex);
        for (const std::string& path : paths) {
            // Skips a path that is still held. Once Take has removed it, the same path can be
            // queued again.
            if (_parsed.contains(path)) continue;
            std::promise<std::shared_ptr<Node::Data>> promise;
            _parsed.emplace(path, promise.get_future().share());
            _queue.emplace_back(path, std::move(promise));
        }
        // Workers end when the queue runs dry, so finished ones make room for new ones. New
        // workers block on the lock until this call returns, and so find the whole batch queued.
        std::erase_if(_workers, [](const std::future<void>& worker) {
            return worker.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
        });
        while (_workers.size() < kWorkers) _workers.push_back(std::async(std::launch::async, [this] { Work(); }));
    }

    // What is parsed, or being parsed, ahead for this path, once. One that no worker has begun is left to the caller.
    std::optional<Parsed> Take(std::string_view path) {
        const std::scoped_lock lock(_mutex);
        const auto found = _parsed.find(path);
        if (found == _parsed.end()) return std::nullopt;
        Parsed parsed = std::move(found->second);
        _parsed.erase(found);
        // Still in the queue means that no worker has begun it. Its promise is dropped and the
        // caller parses at once, which beats waiting behind the files queued before it.
        const auto waiting = std::ranges::find(_queue, path, [](const auto& entry) { return entry.first; });
        if (waiting == _queue.end()) return parsed;
        _queue.erase(waiting);
        return std::nullopt;
    }

private:
    void Work() {
        // The lock is held for each look at the queue and released while parsing; the loop's last
        // clause takes it again before the next check.
        for (std::unique_lock lock(_mutex); !_queue.empty(); lock.lock()) {
            auto [path, promise] = std::move(_queue.front());
            _queue.pop_front();
            lock.unlock();
            try {
                promise.set_value(Parse(path));
            } catch (...) {
                // The error travels in the future and is thrown to whoever reads this file, not on
                // the worker.
                promise.set_exception(std::current_exception());
            }
        }
    }

    std::mutex _mutex;
    // Every path in _queue has its future here, but not the reverse: a path that a worker has
    // begun stays here alone until it is taken.
    std::map<std::string, Parsed, std::less<>> _parsed;
    std::deque<std::pair<std::string, std::promise<std::shared_ptr<Node::Data>>>> _queue;
    std::vector<std::future<void>> _workers;
};

Prefetcher& Ahead() {
    static Prefetcher ahead;
    return ahead;
}

// A map that the reader kept for later, without looking into it, is not judged.
void RefuseUnasked(const Node::Data& data) {
    // Lists are always walked, but a map is entered only if someone looked into it. With "type"
    // and "price" asked for, a further "prise" in the same map fails at its own line.
    for (const auto& item : data.items) RefuseUnasked(*item);
    if (!data.looked_into) return;
    for (const auto& field : data.fields) {
        if (!field.asked) FailAt(*data.file, field.line, "unknown field '" + field.name + "'");
        RefuseUnasked(*field.value);
    }
}

// The check comes after the reader, since the marks are complete only then. If the reader throws,
// its error stands and no check is made.
void Deliver(const std::shared_ptr<Node::Data>& root, const Reader& reader) {
    reader(Node(root));
    RefuseUnasked(*root);
}

// Turns a failed parse into an error that quotes the text. A list or map never gets this far, as
// reading it as a string has already failed.
template <class T>
T Expect(const Node& node, std::optional<T> value, std::string_view what) {
    if (!value) node.Fail(fmt::format("'{}' is not {}", node.As<std::string>(), what));
    return *value;
}

// Takes a list of exactly as many numbers as the vector has: [1, 2] for a Vec3 fails with
// "expected 3 numbers".
template <class V>
V ReadVector(const Node& node) {
    const auto numbers = node.As<std::vector<float>>();
    if (std::ssize(numbers) != V::length()) node.Fail(fmt::format("expected {} numbers", V::length()));
    V vector;
    for (int i = 0; i < V::length(); ++i) vector[i] = numbers[i];
    return vector;
}

}  // namespace

bool Node::is_map() const {
    return _data->kind == Kind::Map;
}

bool Node::is_list() const {
    return _data->kind == Kind::List;
}

bool Node::is_scalar() const {
    return _data->kind == Kind::Scalar;
}

Node Node::operator[](std::string_view field) const {
    const auto found = Find(field);
    if (!found) Fail(fmt::format("the field '{}' is missing", field));
    return *found;
}

std::optional<Node> Node::Find(std::string_view field) const {
    if (!is_map()) Fail("expected fields");
    // Set even when the field turns out to be absent, so a map asked only for optional fields is
    // still checked for unknown ones.
    _data->looked_into = true;
    const auto found = std::ranges::find(_data->fields, field, &Data::Field::name);
    if (found == _data->fields.end()) return std::nullopt;
    // The mark lies in the shared tree, so aliases of this map see it too. A field copied by a
    // "<<" merge has a mark of its own.
    found->asked = true;
    return Node(found->value);
}

std::vector<Node> Node::Items() const {
    if (!is_list()) Fail("expected a list");
    return std::vector<Node>(_data->items.begin(), _data->items.end());
}

// Only a missing field gives an empty list. A field that is there with no value is a scalar, and
// fails as "expected a list".
std::vector<Node> Node::Items(std::string_view field) const {
    const auto list = Find(field);
    return list ? list->Items() : std::vector<Node>();
}

std::vector<std::pair<std::string, Node>> Node::Fields() const {
    if (!is_map()) Fail("expected fields");
    _data->looked_into = true;
    std::vector<std::pair<std::string, Node>> fields;
    for (auto& field : _data->fields) {
        field.asked = true;
        fields.emplace_back(field.name, Node(field.value));
    }
    return fields;
}

std::string Node::Where() const {
    return fmt::format("{}:{}", *_data->file, _data->line);
}

void Node::Fail(std::string_view message) const {
    FailAt(*_data->file, _data->line, message);
}

int Node::ReadMember(const EnumTable& table) const {
    const auto* member = table.Find(As<std::string>());
    if (!member) Fail(fmt::format("'{}' is not a member of {}", _data->scalar, table.type_name));
    return member->value;
}

// Accepts exactly "true" and "false"; "True", "yes" and an empty value all fail.
void Node::ReadInto(bool& value) const {
    value = As<std::string>() == "true";
    if (!value && _data->scalar != "false") Fail("expected true or false");
}

void Node::ReadInto(int& value) const {
    value = Expect(*this, ParseNumber<int>(As<std::string>()), "a whole number");
}

void Node::ReadInto(int64_t& value) const {
    value = Expect(*this, ParseNumber<int64_t>(As<std::string>()), "a whole number");
}

void Node::ReadInto(float& value) const {
    value = Expect(*this, ParseNumber<float>(As<std::string>()), "a number");
}

void Node::ReadInto(double& value) const {
    value = Expect(*this, ParseNumber<double>(As<std::string>()), "a number");
}

void Node::ReadInto(std::string& value) const {
    if (!is_scalar()) Fail("expected a single value");
    value = _data->scalar;
}

void Node::ReadInto(Color& value) const {
    value = Expect(*this, Color::Parse(As<std::string>()), "a colour (rrggbb)");
}

void Node::ReadInto(Vec2& value) const {
    value = ReadVector<Vec2>(*this);
}

void Node::ReadInto(Vec3& value) const {
    value = ReadVector<Vec3>(*this);
}

// If a worker is still parsing the file, get() waits for it, and it rethrows whatever error the
// parse met.
void Read(std::string_view path, const Reader& reader) {
    const auto ahead = Ahead().Take(path);
    Deliver(ahead ? ahead->get() : Parse(std::string(path)), reader);
}

void ReadAll(std::string_view folder, const Reader& reader) {
    // Parsing is most of the cost, and each file's stands alone.
    std::vector<Parsed> parsed;
    // Starts the parses side by side, then delivers on the calling thread in path order, so the
    // reader handles one file at a time. If a file fails, those before it have already been
    // delivered.
    for (const std::string& path : List(folder)) {
        auto ahead = Ahead().Take(path);
        parsed.push_back(ahead ? std::move(*ahead) : std::async(std::launch::async, Parse, path).share());
    }
    for (auto& root : parsed) Deliver(root.get(), reader);
}

// Every Prefetch shares one queue, so this also drops what another one still has waiting; those
// files are parsed when they are read.
Prefetch::~Prefetch() {
    Ahead().Stop();
}

Prefetch::Prefetch(const std::vector<std::string>& paths) {
    std::vector<std::string> files;
    for (const std::string& path : paths) {
        // The ending alone tells a file from a folder. Folders are listed here, on the calling
        // thread.
        if (path.ends_with(".yaml")) {
            files.push_back(path);
        } else {
            std::ranges::copy(List(path), std::back_inserter(files));
        }
    }
    Ahead().Add(files);
}

bool Exists(std::string_view path) {
    return files::Exists(Locate(path));
}

std::vector<std::string> List(std::string_view folder, std::string_view suffix) {
    std::set<std::string> paths;
    for (const std::string& root : Roots()) {
        std::error_code no_such_folder;
        // With the error code, a root that lacks this folder gives an empty walk instead of
        // throwing.
        for (const auto& entry : fs::recursive_directory_iterator(fs::path(root) / folder, no_such_folder)) {
            const std::string& path = entry.path().native();
            // Cuts the root and its slash: under "/a/content", "/a/content/items/gems.yaml"
            // becomes "items/gems.yaml". A root must therefore be given without a trailing slash.
            // The set sorts the paths and keeps one entry for a file that several roots have.
            if (entry.is_regular_file() && path.ends_with(suffix)) paths.insert(path.substr(root.size() + 1));
        }
    }
    return {paths.begin(), paths.end()};
}

// When no root has the file, the result is its place in the last root, never an empty path, so
// callers must still check that it exists.
std::string Locate(std::string_view path) {
    std::string located;
    for (const std::string& root : Roots()) {
        located = fmt::format("{}/{}", root, path);
        if (files::Exists(located)) break;
    }
    return located;
}

void AddRoot(std::string folder) {
    // The newest root goes first and so hides files of the same path in older ones. A root that is
    // already there keeps its place.
    if (!std::ranges::count(Roots(), folder)) Roots().insert(Roots().begin(), std::move(folder));
}

}  // namespace content
