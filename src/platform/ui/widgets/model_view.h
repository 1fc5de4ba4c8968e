#pragma once

#include <string_view>

#include "platform/ui/widget.h"

// Shows the live models that stand on its stage, framed to fit. Its colour tints them.
class ModelView : public Widget {
public:
    // Put models here, with their feet at the origin. The world's cameras do not see it.
    Object& stage() const { return *_stage; }

    // Replaces what is on the stage by that model, facing the player.
    Object* Show(std::string_view model_path);
    void Clear();

private:
    void OnCreate() override;
    void Draw(Brush& brush) override;

    Ref<Object> _stage;
};
