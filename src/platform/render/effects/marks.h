#pragma once

#include <deque>
#include <vector>

#include "platform/base/color.h"
#include "platform/base/math.h"
#include "platform/render/drawable.h"
#include "platform/render/effects/sprite_shape.h"

// Something unlit and of one colour.
class Mark : public Drawable, public Tintable {
public:
    float glow = 0;  // from 0, which covers what is behind, to 1, which only adds light

    Color color() const override { return _color; }
    void SetColor(Color color) override { _color = color; }

protected:
    explicit Mark(Color color) : _color(color) {}
    Color Faded(float alpha) const { return _color.WithAlpha(_color.a * alpha); }

private:
    Color _color;
};

// A shape lying in its object's x/z plane, its top towards +z: a footprint, a range marker.
class Decal : public Mark {
public:
    Decal(SpriteShape shape, Vec2 size, Color color) : Mark(color), shape(shape), size(size) {}

    SpriteShape shape;
    Vec2 size;

    void Draw(DrawList& list, const glm::mat4& matrix, float alpha) const override;
};

// A beam through some points.
class Line : public Mark {
public:
    Line(float width, Color color) : Mark(color), width(width) {}

    float width;
    std::vector<Vec3> points;
    bool in_world = false;  // the points are the world's, not its object's

    void Draw(DrawList& list, const glm::mat4& matrix, float alpha) const override;
};

// A tapering band through where its object has been in the last `seconds`.
class Trail : public Mark {
public:
    Trail(float width, float seconds, Color color) : Mark(color), width(width), seconds(seconds) {}

    float width;
    float seconds;

    // Call it after a jump that should leave no trace.
    void Clear() { _samples.clear(); }
    void Draw(DrawList& list, const glm::mat4& matrix, float alpha) const override;

private:
    struct Sample {
        Vec3 at;
        double time;
    };

    void OnDisable() override { Clear(); }
    void OnLateFrame() override;

    std::deque<Sample> _samples;
};
