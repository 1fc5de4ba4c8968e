#pragma once

#include <set>

#include "platform/base/strings.h"
#include "platform/content/content.h"

// Named entries in the files of one content folder: "props/pine" is the entry `pine` of props.yaml. A file is read
// when one of its entries is first asked for, and kept for the life of the process.
template <class Entry>
class Library {
public:
    explicit Library(std::string folder) : _folder(std::move(folder)) {}

    const Entry* Find(std::string_view path) {
        if (!_entries.contains(path)) Load(std::string(path.substr(0, path.rfind('/'))));
        const auto found = _entries.find(path);
        return found == _entries.end() ? nullptr : &found->second;
    }

    // Every path, sorted. This reads all the files.
    std::vector<std::string> Paths() {
        for (const std::string& file : content::List(_folder)) {
            Load(file.substr(_folder.size() + 1, file.size() - _folder.size() - 1 - kSuffix.size()));
        }
        std::set<std::string> paths;
        for (const auto& [path, entry] : _entries) paths.insert(path);
        return {paths.begin(), paths.end()};
    }

private:
    static constexpr std::string_view kSuffix = ".yaml";

    void Load(const std::string& stem) {
        const std::string file = _folder + "/" + stem + std::string(kSuffix);
        if (_loaded.contains(stem) || !content::Exists(file)) return;
        StringMap<Entry> read;
        content::Read(file, [&](const content::Node& root) {
            for (const auto& [name, node] : root.Fields()) read.emplace(stem + "/" + name, Entry::Read(node));
        });
        _entries.merge(read);
        _loaded.insert(stem);
    }

    std::string _folder;
    std::set<std::string> _loaded;
    StringMap<Entry> _entries;
};
