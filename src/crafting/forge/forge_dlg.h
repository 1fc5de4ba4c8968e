#pragma once

#include <array>
#include <memory>
#include <vector>

#include "core/singleton.h"
#include "items/equipment/equipment_type.h"
#include "items/materials/equip_mat_item.h"
#include "platform/ui/view.h"

class BagItemControl;
class Equipment;
class ButtonState;
class Label;
class ProgressBar;
class Sprite;

// One tab of the forge: what it can make, and which materials it takes.
class ForgeSelectType : public Component {
public:
    static constexpr int kBaseMaterials = 0;  // every material type below 100
    static constexpr int kAncientShards = 1;  // only YuanGuSuiPian

    void Setup(Words name, Picture icon, std::vector<eEquipmentType> types, int need_mat_type);
    void SetSelected(bool selected);
    void OnClicked();

    std::vector<eEquipmentType> _types;
    int _need_mat_type = kBaseMaterials;
    Ref<Object> _sel_sign;
    Ref<Label> _name;
    Ref<Sprite> _icon;

private:
    void OnCreate() override;
};

// A slot of the forge, which holds one unit of the stack that a material tile shows.
class ForgeMatAdded : public Component {
public:
    void Setup(std::shared_ptr<EquipMatItem> mat);
    bool IsEmpty() const { return !_mat; }
    const std::shared_ptr<EquipMatItem>& GetMat() const { return _mat; }
    void OnRemoveMat();

    Ref<Object> _plus;
    Ref<Sprite> _icon, _icon_frame, _icon_bg;

protected:
    void OnCreate() override;
    // The background and the frame of a filled slot.
    virtual void Paint(const EquipMatItem& mat);

    std::shared_ptr<EquipMatItem> _mat;
};

// The odds of the five qualities, in whole percent, for a sum of quality values.
struct ForgeOdds {
    std::array<int, 5> q{100, 0, 0, 0, 0};  // by quality, 0 to 4
    static ForgeOdds Of(int quality_sum);
};

// The smithy: units of the material bag become one random piece of equipment.
class ForgeDlg : public Singleton<ForgeDlg> {
public:
    static constexpr int _mat_count_max = 8;
    int _max_forge_lv = 11;

    void OpenForgeDlg();
    void OnClickClose();
    void SetForgeTypeSelected(ForgeSelectType& sel_type);
    void SetupMat();
    // One unit of the tile's stack into the first empty slot; false, with a tip, when every slot is taken.
    bool AddMat(const std::shared_ptr<EquipMatItem>& mat);
    // For the tiles' taps, which know only the stack.
    bool AddMatOfTile(const EquipMatItem& mat);
    void RemoveMatAdded(const EquipMatItem& mat);
    static int GetForgeLevelUpExp(int cur_lv);
    int GetForgeMax() const;
    int GetForgeLvMin() const { return _forge_lv * 5 + 1; }
    int GetForgeLvMax() const { return _forge_lv * 5 + 5; }
    void RefreshForgeProgress();
    void RefreshForgeLvInfo();
    void OnProgressChanged(float v);
    void OnClickForge();
    void OnClickAutoAddMat();
    void OnChangeAutoAdd();

    int forge_lv() const { return _forge_lv; }
    int forge_exp() const { return _forge_exp; }
    float progress() const { return _forge_progress; }
    const ForgeOdds& odds() const { return _odds; }
    const std::vector<Ref<ForgeSelectType>>& tabs() const { return _sel_types; }
    const std::vector<Ref<ForgeMatAdded>>& slots() const { return _added_mats; }
    const std::vector<Ref<BagItemControl>>& tiles() const { return _bag_mats; }
    bool auto_add_low() const { return _auto_add_low; }

private:
    void OnCreate() override;
    void OnStart() override;
    void RefreshTitle();
    std::shared_ptr<Equipment> MakePiece();
    void GainExperience(int quality);

    Ref<Object> _dlg, _mat_p, _auto_low_inside, _tabs_p;
    Ref<Label> _title, _progress_text, _quality_text, _forge_lv_text;
    std::vector<Ref<Label>> _hammer_percents;  // only the first hammer that is not full shows its share
    Ref<ProgressBar> _progress;
    Ref<ButtonState> _forge_btn;
    std::vector<Ref<ForgeSelectType>> _sel_types;
    Ref<ForgeSelectType> _cur_type;
    std::vector<Ref<ForgeMatAdded>> _added_mats;
    std::vector<Ref<BagItemControl>> _bag_mats;
    std::vector<Ref<Sprite>> _hammers;
    ForgeOdds _odds;
    float _forge_progress = 0;
    int _forge_lv = 0, _forge_exp = 0;
    bool _auto_add_low = true;
    int _mat_type = -1;
};

// A slot of the advanced forge, framed in its material's star colour. Nothing is laid in one, and an empty one says
// so with a lock where the smith's have their plus.
class ForgeAdvMatAdded : public ForgeMatAdded {
protected:
    void OnCreate() override;
    void Paint(const EquipMatItem& mat) override;
};

// The advanced forge's hall. Its master has nothing to make yet: no material moves through it.
class ForgeAdvDlg : public Singleton<ForgeAdvDlg> {
public:
    void OpenForgeAdvDlg();
    void OnClickClose();
    void SetupMat() {}

private:
    void OnCreate() override;

    Ref<Object> _dlg;
    std::vector<Ref<ForgeAdvMatAdded>> _added_mats;
};
