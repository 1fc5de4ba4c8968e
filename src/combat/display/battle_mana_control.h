#pragma once

#include "core/singleton.h"
#include "platform/base/ref.h"
#include "platform/routine/routine.h"

class Label;
class Sprite;

// The team's mana gauge: whole units of mana, and a bar that fills toward the next. No skill of the game spends or
// fills it, and no screen shows it.
class BattleManaControl : public Singleton<BattleManaControl> {
public:
    Ref<Sprite> _tex_mana_fill;
    Ref<Label> _lb_mana_count;
    int _mana_count = 0;
    float _mana_percent = 0;  // toward the next unit, 0..1

    void InitMana();
    int GetMana() const { return _mana_count; }
    // There is no floor: the count may go below zero.
    void UseMana(int mana);
    // Whole bars become units at once; the gauge catches up after `delay`, half a second a bar.
    void AddManaPercent(float add_percent, float delay);
    void RefreshManaShow();
    void OnManaValueChange(int value);
    // A unit has filled. Nothing in a battle answers to it yet.
    void OnManaAdded() {}

private:
    Routine AddManaAsyc(int from_count, float from_percent, int to_count, float to_percent, float delay);
    void ShowCount(int count);
};
