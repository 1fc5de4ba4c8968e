#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "core/singleton.h"
#include "items/equipment/equipment.h"

class ButtonState;
class EquipmentAttrXiLianShow;
class Label;

// Rerolling (XiLian): one extra attribute of a piece is rolled again for YiShiYunTie, and the player picks one of the
// candidates or keeps what it had. A piece has one rerolled attribute at most, and every later roll is on it.
class XiLianDlg : public Singleton<XiLianDlg> {
public:
    static constexpr int kAttrRows = 6;
    static constexpr int kCandidateRows = 3;

    // `hero_or_bag` is true for a piece worn by the hero on the hero screen.
    void ShowXiLian(bool hero_or_bag, std::shared_ptr<Equipment> equipment);
    void OnSelectCurAttr(EquipmentAttrXiLianShow& attr);
    void RefreshCandidate();
    void OnClickConfirmXiLian();
    void ShowReplaceDlg();
    // A candidate of a kind that `exist_attr` lacks; none when the pool has no other kind.
    static std::optional<EquipmentAttr> GenerateRandomAttr(const Equipment& equipment,
                                                           const std::vector<EquipmentAttr>& exist_attr);
    void OnSelectReplaceAttr(EquipmentAttrXiLianShow& target_replace);
    void ConfirmReplace();
    void CancelReplace();
    void OnClickClose();
    void ShowShine();

    static int GetCost(const EquipmentData& data) { return data._yuangu == EquipmentData::kPrimordial ? 10 : 1; }
    const std::vector<Ref<EquipmentAttrXiLianShow>>& rows() const { return _attrs; }
    const std::vector<Ref<EquipmentAttrXiLianShow>>& candidates() const { return _replace_target_attrs; }
    bool locked() const { return _locked_xl; }

private:
    void OnCreate() override;
    int RowIndex(const EquipmentAttrXiLianShow& row) const;
    // The entry of the piece that a row shows.
    EquipmentAttr& AttrOf(const EquipmentAttrXiLianShow& row) const;
    void RefreshCost();
    // Stores the piece where it is kept, and redraws the pop-up and the hero screen.
    void AfterChange();
    std::vector<EquipmentAttr> OthersThan(const EquipmentAttr& selected) const;

    Ref<Object> _dlg, _candidate_p, _replace_attr_dlg, _shine;
    std::vector<Ref<EquipmentAttrXiLianShow>> _attrs, _replace_target_attrs;
    Ref<EquipmentAttrXiLianShow> _cur_attr, _replace_orig_attr, _cur_replace_attr;
    Ref<ButtonState> _xilian_btn, _confirm_xilian_btn;
    Ref<Label> _lb_mat_count, _lb_mat_cost;
    std::shared_ptr<Equipment> _equipment;
    bool _hero_or_bag = false, _locked_xl = false;
};
