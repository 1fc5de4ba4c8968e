#pragma once

#include <glm/mat4x4.hpp>
#include <vector>

#include "platform/render/bounds.h"
#include "platform/render/camera.h"
#include "platform/render/effects/sprite_batch.h"

class Mesh;

// All that one view shows, gathered from the drawables and then drawn in a few calls.
class DrawList {
public:
    struct Item {
        const Mesh* mesh;
        glm::mat4 matrix{1};
        Color tint = kWhite;
        Color flash = kClear;
        std::vector<glm::mat4> skin;  // empty for a mesh that does not bend
    };

    // `eye` stands at the viewer and looks along its +z.
    DrawList(const glm::mat4& eye, float field_of_view, Vec2 pixels, const Lighting& lighting);

    const glm::mat4& eye() const { return _eye; }
    bool Sees(const Bounds& bounds, const glm::mat4& matrix) const;

    void Add(Item item) { _items.push_back(std::move(item)); }
    void AddShadow(Vec3 foot, float width, float alpha = 1);
    // Sprites that lie on the ground are drawn under those in the air.
    SpriteBatch& ground() { return _ground; }
    SpriteBatch& air() { return _air; }

    // Into the bound target, with outlines of this many pixels.
    void Draw(float outline_pixels);

private:
    void Prepare(const Item& item, float outline_pixels) const;

    glm::mat4 _eye, _to_clip;
    float _pixel_size;  // one unit ahead
    Lighting _lighting;
    Vec3 _sun;
    std::vector<Item> _items;
    SpriteBatch _ground, _air;
};
