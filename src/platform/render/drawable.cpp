/*
 * Keeps a list of the living drawables, which each joins when constructed and leaves when
 * destroyed.
 */
#include "platform/render/drawable.h"

#include "platform/render/renderer.h"
#include "platform/scene/object.h"

namespace {

std::vector<Drawable*> drawables;

}  // namespace

const std::vector<Drawable*>& Drawable::All() {
    return drawables;
}

Drawable::Drawable() {
    drawables.push_back(this);
}

Drawable::~Drawable() {
    // The others keep their order, which `All` promises.
    std::erase(drawables, this);
}

bool Drawable::OnStage() const {
    for (const Object* above = &object(); above; above = above->parent()) {
        if (above->layer == renderer::kStageLayer) return true;
    }
    return false;
}
