#pragma once

#include <string>

#include "platform/content/content.h"
#include "platform/render/gl.h"
#include "platform/render/picture.h"
#include "platform/render/renderer.h"

// What a picture made from an image holds.
struct PicturePixels {
    Image image;
    gl::Texture texture;
    bool stale = true;

    gl::Texture& Texture();
};

// An entry of content/pictures/.
struct PictureRecipe {
    enum class Kind { Icon, Svg, Model };

    Kind kind = Kind::Icon;
    std::string source;  // the icon's name, SVG elements, or the model's path
    Framing framing = Framing::Full;
    Vec2 size{1};         // of the drawing, in canvas units
    Vec2 border{0};       // keeps its size when stretched; with none above and below, it scales with the height
    bool opaque = false;  // inside the border
    Color top, bottom;

    static PictureRecipe Read(const content::Node& node);
    Image Paint(int width, int height) const;
};

// Finds what a picture shows.
class PictureLibrary {
public:
    // At most one of these answers.
    static const PictureRecipe* RecipeOf(const Picture& picture);
    static PicturePixels* PixelsOf(const Picture& picture);

    static const StringMap<PictureRecipe>& Recipes();
};

Image Premultiplied(Image image);
