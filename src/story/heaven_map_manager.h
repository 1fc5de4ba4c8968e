#pragma once

#include "core/singleton.h"
#include "units/enemy_define.h"

class Label;
class MapThingDefine;

// Heaven (TianJie): every group fights at level 60 with the line-up of the Heaven difficulty, and each win raises the
// difficulty and opens the way out. Aband: the give-up dialog.
class HeavenMapManager : public Singleton<HeavenMapManager> {
public:
    static constexpr int kEnemyLevel = 60;

    HeavenMapManager() { inst = this; }

    void ShowUpHeavenDlg();
    void OnClickCloseGoToHeaven();
    void OnClickGoToHeaven();
    void OnClickAband();
    void OnClickCloseAband();
    void OnClickConfirmAband();

    // For the map code.
    void InitHeavenMap(MapThingDefine& map_define, int diff);
    void SetupHeavenDebuff(bool valid, int diff);
    // Ten difficulties share the line-ups in turn.
    int LineUpIndex(int diff) const;

    std::vector<EnemyDefineList> _enemys;

private:
    void OnCreate() override;

    Ref<Object> _dlg, _heaven_debuff_show, _aband_dlg;
    Ref<Label> _diff_label, _heaven_debuff_title;
};
