#pragma once

#include "core/singleton.h"
#include "units/enemy_define.h"
#include "world/enemies/enemy_group_define.h"

class Label;
class MapThingDefine;
class ProgressBar;
class Sprite;

// The eternal night (YongYe): runs of random maps under a curse as strong as the difficulty chosen at home. Each won
// fight fills the run's progress; a full bar leads to the final boss, whose fall opens the next difficulty. A run
// allows a few retreats, and the day's blessings (ZhuFu) double what it brings. Above difficulty 100 the night
// turns (YiBian) and adds a second curse.
class EvenIceMapManager : public Singleton<EvenIceMapManager> {
public:
    static constexpr int kFullProgress = 1000, kRetreatsPerRun = 5, kYiBianAbove = 100;

    EvenIceMapManager() { inst = this; }

    // The entry dialog (Aband: the give-up dialog)
    void ShowGoToEvenIce();
    void OnClickReduceDiff();
    void OnClickReduceDiff10();
    void OnClickIncreaseDiff();
    void OnClickIncreaseDiff10();
    void OnClickGoToEvenIce();
    void OnClickCloseGoToEvenIce();
    void OnClickAbandYongYe();
    void OnClickCloseAbandYongYe();
    void OnClickConfirmAbandYongYe();
    void OnClickEvenIceProgress();

    // The run, for the map code
    bool IsInited() const { return _cur_diff >= 0 && _cur_progress >= 0; }
    // From the store; the run resumes where it was.
    void LoadMapInfo();
    bool IsProgressFull() const { return _cur_progress >= kFullProgress; }
    void SetupEvenIceProgress(bool is_valid, int progress, bool is_final_boss);
    // Curses, the blessing, the map's things, and a line-up of the right pool for every group.
    void InitEvenIceMap(MapThingDefine& map_define, int index);
    // After a won fight.
    void AddMapProgress(int progress);
    void SetMapProgress(int progress);

    // For the battle, the rewards and the units
    int GetCurrentDifficulty() const { return _cur_diff; }
    int GetFinalDifficulty() const { return _cur_diff; }
    // How far above 100 the run goes; 0 below.
    int GetYiBianDifficluty() const { return _cur_diff > kYiBianAbove ? _cur_diff - kYiBianAbove : 0; }
    int GetEnemyLevel() const;
    // The highest difficulty that can be chosen.
    int GetMaxDiff() const;
    // The blessings of a day.
    int GetZhuFuTotalCount() const;
    // LiYu: the eternal-night pack, bought once.
    static bool IsGotYongYeLiYu();
    int GetRetreatTime() const { return _retreat_time; }
    // False when none is left.
    bool Retreat();
    // YeShuiJing: night crystals. ZhiHan(BinJing): frost crystals.
    static int DropYeShuiJingCount(eEnemyGroupType type, int difficulty);
    static int DropZhiHanCount(eEnemyGroupType type, int difficulty);
    // Rounds down, or up with the chance of the fraction.
    static int FloatToInt(float value);

    int _cur_diff = -1;
    int _cur_progress = -1;
    int _retreat_time = 0;
    bool _is_final_boss = false;
    int _static_max_diff = 30;

    // Line-ups by difficulty: up to 40, and the harder pools that join from 41 and from 61.
    std::vector<EnemyDefineList> _enemy_in10, _enemy_in40, _enemy_in60;
    std::vector<EnemyDefineList> _boss_defs, _boss_defs40, _boss_defs60;
    std::vector<EnemyDefineList> _final_boss_defs, _final_boss_defs40, _final_boss_defs60;

    // Opens the reward ladder, which puts its badge on it.
    Ref<Object> _rewards_btn;

private:
    void OnCreate() override;
    void BuildProgressBar();
    void BuildGoToDialog();
    void BuildAbandDialog();
    void LoadPools();
    void RefreshDifficulty();
    void RefreshYiBian();
    void RefreshZhuFu();
    // A refused step up says why.
    bool CanIncrease() const;
    void RefuseIncrease() const;
    Routine RefreshProgressShow();

    Ref<Object> _evenice_progress, _goto_evenice_dlg, _aband_dlg;
    Ref<ProgressBar> _boss_progress;
    Ref<Label> _label_progress;
    Ref<Label> _cur_diff_lb, _max_diff_lb, _map_debuff_preview;
    Ref<Label> _zhufu_preview, _zhufu_left_count, _zhufu_recover_count;
    Ref<Object> _zhufu_valid, _zhufu_invalid, _buff_zhufu_part;
    Ref<Label> _yibian_label, _diff_yibian, _map_debuff_yb_preview;
    Ref<Sprite> _yibian_check;
    Ref<Object> _debuff_yibian_part;
};
