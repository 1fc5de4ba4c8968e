/*
 * Turns a unit's growth curves, read from a content node, into its stats at a level and a single
 * score, with both taking their levelled values from At so that they grow alike.
 */
#include "units/stats/char_basic_attribute.h"

#include "platform/content/content.h"
#include "units/char_attribute.h"

namespace {

void ReadCurve(const content::Node& node, float& base, float& per_level) {
    const Vec2 curve = node.As<Vec2>();
    base = curve.x;
    per_level = curve.y;
}

float At(int level, float base, float per_level) {
    return base + per_level * static_cast<float>(level);
}

}  // namespace

CharBasicAttribute CharBasicAttribute::Read(const content::Node& node) {
    CharBasicAttribute growth;
    ReadCurve(node["str"], growth._str_b, growth._str_a);
    ReadCurve(node["dex"], growth._dex_b, growth._dex_a);
    ReadCurve(node["int"], growth._int_b, growth._int_a);
    ReadCurve(node["vit"], growth._vit_b, growth._vit_a);
    // Without a mana node the defaults stay: 105, plus 2 per level.
    if (const auto mana = node.Find("mana")) ReadCurve(*mana, growth._mana_b, growth._mana_a);
    growth._spd_b = node.Get<float>("speed");
    return growth;
}

void CharBasicAttribute::CalculationAttribute(int level, CharAttribute& sheet) const {
    sheet.Str += At(level, _str_b, _str_a);
    sheet.Dex += At(level, _dex_b, _dex_a);
    sheet.Int += At(level, _int_b, _int_a);
    sheet.Vit += At(level, _vit_b, _vit_a);
    // Speed and mana are assigned, not added, so bonuses to them must come after this call.
    sheet._attack_Speed = _spd_b;
    sheet._mana = At(level, _mana_b, _mana_a);
}

float CharBasicAttribute::CalculationGs(int level) const {
    const float grown = 10 * At(level, _str_b, _str_a) + 10 * At(level, _dex_b, _dex_a) +
                        10 * At(level, _int_b, _int_a) + 10 * At(level, _vit_b, _vit_a) +
                        10 * At(level, _mana_b, _mana_a);
    // Speed 100 adds nothing. With the default curves at level 10, four primaries of 15 give 600
    // and mana 125 gives 1250, so the score is 1850.
    return (_spd_b - 100) * 40 + grown;
}
