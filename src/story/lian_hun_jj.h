#pragma once

#include <array>

#include "core/singleton.h"
#include "platform/base/color.h"
#include "units/enemy_define.h"

class EnemyGroupDefine;
class MapThingDefine;
class Sprite;

// The soul-refining arena (LianHunJJ): one boss fight a level, from 0 to 15 a day. Each win raises the level and draws
// the arena's two champions again; the day's reset starts it at 0.
class LianHunJJ : public Singleton<LianHunJJ> {
public:
    static constexpr int kMaxDiff = 15;

    LianHunJJ() { inst = this; }

    static int GetMaxLianHunDiff() { return kMaxDiff; }
    int GetLianHunDiff() const { return _lianhun_diff; }
    // With true the stored champions stand; with false new ones are drawn and stored.
    void RefreshLianHunDiff(bool load_or_random);
    void Init(MapThingDefine& map_define);
    // A new day forgets the champions; new ones are drawn when the arena is next set up.
    void OnDayReset();
    void SetupStar(int star);
    void EnterLianHunBattle();
    void WinLianHun();

    int _max_diff = kMaxDiff;
    std::vector<EnemyDefineList> _enemys_normal, _enemys_boss;
    Ref<EnemyGroupDefine> _enemy_define;
    std::array<Ref<Sprite>, 5> _stars;
    MapThingDefine* _map_define = nullptr;
    Color _disactive_color = Color::Bytes(44, 44, 44);
    int _lianhun_diff = 0;

private:
    void OnCreate() override;

    Ref<Object> _stars_p;
};
