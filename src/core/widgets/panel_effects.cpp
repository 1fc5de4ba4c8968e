/*
 * Three self-running display effects: a fill that trails another sprite's, an alpha fade driven
 * each frame, and a scale set once from the screen's aspect ratio.
 */
#include "core/widgets/panel_effects.h"

#include <algorithm>
#include <cmath>

#include "platform/input/input.h"
#include "platform/scene/timing.h"
#include "platform/ui/widgets/sprite.h"

void TextureFollowFill::OnStart() {
    _own = object().Get<Sprite>();
    _own->SetFill(_follow->fill());
}

void TextureFollowFill::OnFixedStep() {
    _own->SetFill(std::max(_own->fill() - 0.5f * timing::Delta(), _follow->fill()));
}

void PanelAlphaTo::OnFrame() {
    const float gap = _target_alpha - object().alpha;
    const float step = _fade_speed * timing::Delta();
    if (std::abs(gap) <= 0.01f) return;
    object().alpha = std::abs(gap) <= step ? _target_alpha : object().alpha + std::copysign(step, gap);
}

void AutoFitScreen::OnStart() {
    const Vec2 screen = input::ScreenSize();
    // A 4:3 screen gives 1.33, which `ScaleLarge` applies; an 18:9 screen gives 0.89, for
    // `ScaleSmall`.
    const float ratio = (16.f / 9) / (screen.x / screen.y);
    if (_type == eAutoFitType::ScaleSmall ? ratio < 1 : ratio > 1) object().scale = {ratio, ratio, 1};
}
