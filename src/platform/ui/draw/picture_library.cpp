/*
 * Turns a picture into something that can be drawn. Its path leads either to a recipe, whose
 * drawing `Paint` makes at whatever size is asked for, or to pixels, which come from an image
 * given directly or from a painter registered for the start of the path. The image stays in memory
 * as it was given and is premultiplied and uploaded only when the texture is next asked for.
 * Recipes, the icon index and painted images are kept in statics and made on first use.
 */
#include "platform/ui/draw/picture_library.h"

#include <fmt/core.h>

#include <algorithm>
#include <map>

#include "platform/store/files.h"

namespace {

constexpr float kIconSide = 512;

// The icons' SVG elements by name, still escaped as JSON. Parsing all six megabytes would delay the start, so this
// only looks for each `"name": {"body": "`.
const StringMap<std::string_view>& Icons() {
    // The index below holds views into this string, so it has to live as long and must not change.
    static const std::string file = files::Read(files::AssetsFolder() + "/icons.json").value_or("");
    static const auto icons = [] {
        constexpr std::string_view kField = "\"body\"";
        const std::string_view json = file;
        StringMap<std::string_view> index;
        for (size_t at = json.find(kField); at != json.npos; at = json.find(kField, at)) {
            // `at` stands on the quote before body, so the nearest quotes to its left enclose the
            // name: `"home": {"body": "abc"` gives `home` and `abc`.
            const size_t name_end = json.rfind('"', at - 1), name_begin = json.rfind('"', name_end - 1) + 1;
            const size_t begin = json.find('"', at + kField.size()) + 1;
            at = json.find('"', begin);
            while (at != json.npos && json[at - 1] == '\\') at = json.find('"', at + 1);
            index.emplace(json.substr(name_begin, name_end - name_begin), json.substr(begin, at - begin));
        }
        if (index.empty()) throw FatalError("the icon set is missing from " + files::AssetsFolder());
        return index;
    }();
    return icons;
}

// What is inside a file's <svg> element.
std::string ReadSvgElements(const content::Node& node, const std::string& path) {
    const std::string file = content::Exists(path) ? files::Read(content::Locate(path)).value_or("") : "";
    // A missing file reads as empty, and one without the opening tag leaves `begin` at npos, so
    // both end in the failure below.
    const size_t begin = file.find('>', file.find("<svg")), end = file.rfind("</svg>");
    if (end == file.npos || begin >= end) node.Fail("no SVG file '" + path + "'");
    return file.substr(begin + 1, end - begin - 1);
}

std::map<std::string, Picture::Painter>& Painters() {
    static std::map<std::string, Picture::Painter> painters;
    return painters;
}

std::shared_ptr<PicturePixels> MakePixels(Image image) {
    auto pixels = std::make_shared<PicturePixels>();
    pixels->image = std::move(image);
    return pixels;
}

}  // namespace

Image Premultiplied(Image image) {
    for (size_t at = 0; at < image.bytes.size(); at += 4) {
        uint8_t* pixel = &image.bytes[at];
        // Adding 127 rounds to the nearest: 200 at alpha 128 gives 25727 / 255 = 100. Opaque
        // pixels keep their colour, and fully transparent ones become zero.
        for (int channel = 0; channel < 3; ++channel) pixel[channel] = (pixel[channel] * pixel[3] + 127) / 255;
    }
    return image;
}

gl::Texture& PicturePixels::Texture() {
    if (std::exchange(stale, false)) texture.Replace(Premultiplied(image));
    return texture;
}

PictureRecipe PictureRecipe::Read(const content::Node& node) {
    PictureRecipe recipe;
    recipe.top = node.Get("color", kWhite);
    recipe.bottom = node.Get("color2", recipe.top);
    if (const auto model = node.Find("model")) {
        const auto frame = node.Get<std::string>("frame", "full");
        if (frame != "full" && frame != "head") node.Fail("'frame' is either head or full");
        recipe.kind = Kind::Model;
        recipe.source = model->As<std::string>();
        recipe.framing = frame == "head" ? Framing::Head : Framing::Full;
    } else if (const auto svg = node.Find("svg")) {
        recipe.kind = Kind::Svg;
        recipe.source = svg->As<std::string>();
        if (!recipe.source.starts_with('<')) recipe.source = ReadSvgElements(*svg, "pictures/" + recipe.source);
        recipe.size = node.Get<Vec2>("size");
        node.Optional("border", recipe.border);
        node.Optional("opaque", recipe.opaque);
    } else {
        recipe.source = node.Get<std::string>("icon");
        recipe.size = Vec2(kIconSide);
        // Checked here so that `Paint` can look the name up with `at`, which throws on an unknown
        // one.
        if (!Icons().contains(recipe.source)) node.Fail("unknown icon '" + recipe.source + "'");
    }
    return recipe;
}

Image PictureRecipe::Paint(int width, int height) const {
    if (kind == Kind::Model) return renderer::RenderPortrait(source, framing, width, height);
    const std::string elements =
        kind == Kind::Svg ? source : ReplaceAll(ReplaceAll(Icons().at(source), "\\\"", "\""), "currentColor", "#fff");
    // The aspect ratio is not kept: a drawing of 100 by 50 painted at 200 by 200 is scaled 2 times
    // across and 4 times down.
    const std::string svg =
        fmt::format(R"(<svg width="{}" height="{}" viewBox="0 0 {} {}" preserveAspectRatio="none">{}</svg>)", width,
                    height, size.x, size.y, elements);
    return Image::FromSvg(svg, width, height).value_or(Image(width, height));
}

const StringMap<PictureRecipe>& PictureLibrary::Recipes() {
    static const auto recipes = [] {
        StringMap<PictureRecipe> all;
        content::ReadAll("pictures", [&](const content::Node& root) {
            for (const auto& [path, node] : root.Fields()) {
                if (!all.emplace(path, node.As<PictureRecipe>()).second) node.Fail("a second picture '" + path + "'");
            }
        });
        return all;
    }();
    return recipes;
}

const PictureRecipe* PictureLibrary::RecipeOf(const Picture& picture) {
    const auto found = Recipes().find(picture._path);
    return found == Recipes().end() ? nullptr : &found->second;
}

// The picture's own pixels come first, then what was painted for its path before, then the
// painters in alphabetical order of prefix. A painter gets the rest of the path: `fr` for
// `flag/fr` under `flag/`. One that returns nothing passes the path on, and as a miss is not
// remembered, the next call asks again.
PicturePixels* PictureLibrary::PixelsOf(const Picture& picture) {
    static StringMap<std::shared_ptr<PicturePixels>> painted;
    if (picture._pixels) return picture._pixels.get();
    if (const auto found = painted.find(picture._path); found != painted.end()) return found->second.get();
    for (const auto& [prefix, painter] : Painters()) {
        if (!picture._path.starts_with(prefix)) continue;
        if (auto image = painter(std::string_view(picture._path).substr(prefix.size()))) {
            return (painted[picture._path] = MakePixels(std::move(*image))).get();
        }
    }
    return nullptr;
}

Picture::Picture(Image image) : _pixels(MakePixels(std::move(image))) {}

Picture Picture::Solid() {
    static const Picture solid(Image(1, 1, kWhite));
    return solid;
}

// A path without a recipe is painted to find out, and the result is kept for drawing. `Read` does
// not check a model's path, so the renderer is asked.
bool Picture::Exists() const {
    const PictureRecipe* recipe = PictureLibrary::RecipeOf(*this);
    if (!recipe) return PictureLibrary::PixelsOf(*this) != nullptr;
    return recipe->kind != PictureRecipe::Kind::Model || renderer::HasModel(recipe->source);
}

// Paths that only a painter answers are not listed, as just their prefix is known.
std::vector<std::string> Picture::Paths() {
    std::vector<std::string> paths;
    for (const auto& [path, recipe] : PictureLibrary::Recipes()) paths.push_back(path);
    std::ranges::sort(paths);
    return paths;
}

void Picture::AddPainter(std::string prefix, Painter painter) {
    Painters()[std::move(prefix)] = std::move(painter);
}

const Image* Picture::image() const {
    return _pixels ? &_pixels->image : nullptr;
}

// Only the shared pixels change, so this can be const. A picture known by its path has none of its
// own, and is left as it was.
void Picture::Repaint(Image image) const {
    if (!_pixels) return LogError("the picture \"{}\" was not made from an image", _path);
    _pixels->image = std::move(image);
    _pixels->stale = true;
}
