#pragma once

#include <glm/fwd.hpp>
#include <optional>

#include "platform/scene/component.h"

class DrawList;

// A component that shows in 3D.
class Drawable : public Component {
public:
    // Every one that exists, running or not, the oldest first.
    static const std::vector<Drawable*>& All();

    Drawable();
    ~Drawable() override;

    // Whether it is on the stage layer, or below an object that is.
    bool OnStage() const;
    // `matrix` and `alpha` are its object's, in the space being drawn.
    virtual void Draw(DrawList& list, const glm::mat4& matrix, float alpha) const = 0;
    // For what does not move: a number that changes whenever what it shows does, short of its object's place and
    // alpha. Nothing for what moves of itself.
    virtual std::optional<int> StillVersion() const { return std::nullopt; }
};
