#pragma once

#include <memory>
#include <string>

struct Image;

// A picture by its resource path ("EquipMat/Gems/red1"), or one made at run time. It is only a name until it is drawn,
// so the rules can hand pictures around freely. content/pictures/ says what each path shows.
class Picture {
public:
    Picture() = default;
    explicit Picture(std::string path) : _path(std::move(path)) {}

    bool empty() const { return _path.empty(); }
    const std::string& path() const { return _path; }
    bool operator==(const Picture&) const = default;

    // Whether the content has it. Showing one that it lacks logs an error.
    bool Exists() const;

private:
    std::string _path;
};
