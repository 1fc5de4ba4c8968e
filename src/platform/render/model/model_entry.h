#pragma once

#include <functional>
#include <map>

#include "platform/render/model/clip.h"
#include "platform/render/model/shapes.h"

// A model as its file states it, before its base and its pieces are brought in. See docs/models.md.
struct ModelEntry {
    // Each is "rrggbb", "rrggbbaa" or another colour's name, and may end in "*0.8".
    using Palette = std::map<std::string, std::string>;

    struct Placement {
        Vec3 at{0}, turn{0}, scale{1};
    };

    // What a part leaves unsaid it takes from the group around it.
    struct Style {
        std::optional<std::string> on, color, foot;
        std::optional<float> glow, sway;
        std::optional<bool> outline;
    };

    // A shape, a piece, a particle effect or a group.
    struct Part {
        static Part Read(const content::Node& node);

        std::string where, name;
        std::function<Solid(int seed)> shape;
        std::string use, particles;
        std::vector<Part> parts;
        Palette colors;
        Style style;
        Placement placement;
        bool mirror = false;
        int count = 1;
        Placement step;  // from each copy to the next
    };

    struct Bone {
        std::string where, name;
        std::optional<std::string> parent;
        std::optional<Vec3> at, turn, scale;
    };

    struct Point {
        std::string where, on;
        Vec3 at{0};
        float size = 0;
    };

    static ModelEntry Read(const content::Node& node);

    std::string base;
    Part body;  // the entry's own colours, style and parts
    std::vector<std::string> without;
    Vec3 scale{1};
    std::optional<float> shadow;
    std::vector<Bone> bones;
    std::map<std::string, Point> points;
    std::map<std::string, Clip> clips;
};
