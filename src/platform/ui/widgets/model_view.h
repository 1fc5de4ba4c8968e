#pragma once

#include <string>

#include "platform/render/renderer.h"
#include "platform/ui/widget.h"

// Shows what stands on its stage, live, framed to fit the first model there. Its colour tints the view.
class ModelView : public Widget {
public:
    Framing framing = Framing::Full;
    // Whether the plinth is drawn. Its room is kept either way, so the model does not jump.
    bool show_plinth = true;

    // Put models here, with their feet at the origin; turn it to turn them. The world's camera does not see it.
    Object& stage() const { return *_stage; }

    // Replaces what is on the stage by that model, facing the player.
    Object& Show(std::string model_path);
    void Clear();

    // Drawn under the model's feet.
    void SetPlinth(Picture plinth) { _plinth = std::move(plinth); }

private:
    void OnCreate() override;
    void Draw(Brush& brush) override;

    Ref<Object> _stage;
    Picture _plinth;
    gl::RenderTarget _target;
};
