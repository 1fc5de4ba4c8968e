#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct Image;
struct PicturePixels;

// A picture by its resource path ("EquipMat/Gems/red1"), or one made at run time. It is only a name until it is drawn,
// so the rules can hand pictures around freely. content/pictures/ says what each path shows.
class Picture {
public:
    Picture() = default;
    explicit Picture(std::string path) : _path(std::move(path)) {}
    explicit Picture(Image image);

    // Plain white, for tinting.
    static Picture Solid();

    bool empty() const { return _path.empty() && !_pixels; }
    const std::string& path() const { return _path; }
    bool operator==(const Picture&) const = default;

    // Whether the content has it. Showing one that it lacks logs an error.
    bool Exists() const;
    // Every path in content/pictures/.
    static std::vector<std::string> Paths();

    // Paths that begin with `prefix` are painted by `painter`, once each. It is given the rest of the path, and
    // returns nothing when there is no such picture.
    using Painter = std::function<std::optional<Image>(std::string_view rest)>;
    static void AddPainter(std::string prefix, Painter painter);

    // Only for a picture made from an image: its pixels, and a way to change them wherever it is shown.
    const Image* image() const;
    void Repaint(Image image) const;

private:
    friend class PictureLibrary;

    std::string _path;
    std::shared_ptr<PicturePixels> _pixels;
};
