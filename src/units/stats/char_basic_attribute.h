#pragma once

class CharAttribute;
namespace content {
class Node;
}

// How a unit grows: each `_b` is the value at level 0, each `_a` the gain per level.
struct CharBasicAttribute {
    float _str_b = 5, _str_a = 1;
    float _dex_b = 5, _dex_a = 1;
    float _int_b = 5, _int_a = 1;
    float _vit_b = 5, _vit_a = 1;
    float _spd_b = 100;
    float _mana_b = 105, _mana_a = 2;

    // {str: [8, 2.5], dex: [5, 1], int: [5, 1], vit: [9, 2], mana: [105, 2], speed: 1}; mana may be left out.
    static CharBasicAttribute Read(const content::Node& node);

    // Adds the primary attributes to the sheet, and sets its action speed and mana.
    void CalculationAttribute(int level, CharAttribute& sheet) const;
    float CalculationGs(int level) const;
};
