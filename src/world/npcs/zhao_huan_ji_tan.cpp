/*
 * Tints the altar's model and plays or stops its effects together.
 */
#include "world/npcs/zhao_huan_ji_tan.h"

#include "platform/render/effects/particles.h"
#include "platform/render/model.h"
#include "platform/tween/tween.h"

void ZhaoHuanJiTan::OnCreate() {
    _main_jitan = &object().GetBelow<Model>(true)->object();
    // Added before the search below, so that it is gathered with the other effects. The model must
    // already be on the object.
    object().AddChild("glitter").Add<Particles>("ambient/glitter");
    for (Particles* effect : object().GetAllBelow<Particles>(true)) _effects.push_back(effect);
}

void ZhaoHuanJiTan::SetValid(bool is_valid) {
    tween::ColorTo(*_main_jitan, is_valid ? kWhite : Color{0.8f, 0.8f, 0.8f}, 0.1f);
    for (Particles* effect : _effects) is_valid ? effect->Play() : effect->Stop();
}
