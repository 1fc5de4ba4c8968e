#pragma once

#include <memory>
#include <vector>

#include "core/singleton.h"
#include "platform/ui/view.h"

class ButtonState;
class EquipMatItem;
class Equipment;
class ItemBase;
class Label;
class ProgressBar;
class RewardItemControl;
class Sprite;

// A soul slot of the cauldron: a soul box goes in, and once its time is out a tap opens it.
class TimeMaterialControl : public Component {
public:
    explicit TimeMaterialControl(int index = 0) : _index(index) {}

    void Setup(std::shared_ptr<EquipMatItem> mat, int64_t in_time, bool locked);
    void CheckReady();
    void OnClickItem();
    bool IsEmpty() const { return _mat == nullptr; }
    bool IsLocked() const { return false; }
    bool IsReady() const { return _mat && _left_time <= 0; }

    int _index = 0;
    std::shared_ptr<EquipMatItem> _mat;
    int64_t _in_time = 0;
    float _need_all_time = 10000;
    float _left_time = 0;
    Ref<Sprite> _icon, _frame;
    Ref<Label> _time;
    Ref<ProgressBar> _progress;
    // What an empty slot shows: the place to put a box in.
    Picture _add_tex = Picture("Theme/Plus");

private:
    void OnCreate() override;
    void OnFixedStep() override;
};

// YangYanDing: the cauldron of the sun's flame. Trusted time turns into goods, a segment each 300 s up to a day's
// worth, collected whenever it is opened; and soul boxes open in its slots.
class TimeRewardDlg : public Singleton<TimeRewardDlg> {
public:
    static constexpr int kSlots = 3;
    static constexpr int64_t kSegment = 300;
    static constexpr int64_t kMaxSeconds = 86'400;
    static constexpr double kMaxShown = 172'800;
    static constexpr int kSegmentKinds = 12;

    // What one collection of `duration` seconds pays, starting at segment kind `seg`, at level `lv`.
    struct Collection {
        int segments = 0;
        int next_seg = 0;
        std::vector<std::shared_ptr<EquipMatItem>> stacks;  // highest value first; the gold among them
        std::vector<std::shared_ptr<Equipment>> equipments;
    };
    static Collection Collect(int64_t duration, int seg, int lv);

    void Setup();
    int GetTimeRewardLv() const { return _reward_lv; }
    void RefreshDuration();
    void ShowSelectSoul(TimeMaterialControl& slot);
    void SetCurrentSoul(std::shared_ptr<EquipMatItem> soul);
    void OnClickConfirmSoul();
    void OnClickCloseSoulDlg();
    void OnClickClose();

    Ref<Object> _dlg, _reward_item_p, _empty_tip, _select_soul_dlg, _soul_p, _goods_list;
    Ref<Label> _label_duration;
    std::vector<Ref<TimeMaterialControl>> _materials;
    Ref<ButtonState> _soul_sel_btn;
    Ref<TimeMaterialControl> _cur_soul_mat;
    std::shared_ptr<EquipMatItem> _cur_sel_soul;
    double _duration = 0;
    double _duration_show = 0;
    int _reward_lv = 1;

private:
    void OnCreate() override;
    void OnStart() override;
    void OnFixedStep() override;
    void ShowEmpty(bool empty);
    void ShowGoods(const std::vector<std::shared_ptr<ItemBase>>& goods);
};
