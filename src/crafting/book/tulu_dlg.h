#pragma once

#include <memory>
#include <vector>

#include "core/singleton.h"
#include "items/equipment/equipment.h"
#include "platform/base/signal.h"
#include "platform/ui/view.h"

class EvenIceRewardItem;
class Label;
class ProgressBar;
class ScrollView;
class Sprite;
class Widget;

// One tab of the collection book (TuLu): a kind of equipment with its share collected. The head, chest and foot
// tabs stand for their three variants each.
class TuLuEquipTab : public Component {
public:
    void Setup(eEquipmentType equip_type);
    // Chooses this tab and lets go of the others under the same parent.
    void OnClicked();
    void SetSelected(bool is_sel);
    // `percent` from 0 to 1; `tip_new` marks a missing design of this kind that lies in the bag.
    void SetPercent(float percent, bool tip_new);

    // The types that the tab covers: its own, and the two variants of a head, chest or foot.
    static std::vector<eEquipmentType> TypesOf(eEquipmentType equip_type);

    eEquipmentType _equip_type = eEquipmentType::None;
    bool _is_selected = false;
    Ref<Widget> _bg;
    Ref<Object> _select_sign, _tip_new;
    Ref<ProgressBar> _percent_fill;
    Ref<Label> _percent, _title;

private:
    void OnCreate() override;
};

// One design in the book's grid, collected or still a silhouette.
class TuLuEquipItem : public Component {
public:
    void Setup(std::shared_ptr<Equipment> equipment, int tulu_state);
    void Refresh();
    // A collected design shows its piece; a missing one offers the bag's piece of it for the book.
    void OnClickItem();

    std::shared_ptr<Equipment> _equipment;
    int _tulu_state = 0;
    Ref<Label> _name;
    Ref<Sprite> _draw;
    Ref<Widget> _bg;
    Ref<Object> _bg_cover, _yuangu_sign, _taigu_sign, _add_tip, _shine;

private:
    void OnCreate() override;
};

// The collection book: the legendary designs of the catalogue that the player has handed in. A piece handed in
// leaves the bag, and its dismantle materials and gem fall at the hero's feet.
class TuLuDlg : public Singleton<TuLuDlg> {
public:
    using Equipments = std::vector<std::shared_ptr<Equipment>>;
    static constexpr int kCellsPerRow = 11;
    static constexpr int kMaxDesigns = 50;   // the store keeps a digit for each of these, a type
    static constexpr int kHammerIndex = 23;  // the legendary pike that refines any piece
    static constexpr float kCellWidth = 196, kCellHeight = 262;

    TuLuDlg() { inst = this; }

    void Show();
    void RefreshTabs();
    void ShowEquipType(eEquipmentType type);
    // The designs of one type, from cell `offset` on.
    void AddEquipType(eEquipmentType type, int offset);

    // Designs of those types; only the collected ones when `got_or_all`.
    static int GetEquipmentCountByType(const std::vector<eEquipmentType>& type_list, bool got_or_all);
    // A new piece at the highest equipment level for each design of those types that is collected (`got_or_ungot`)
    // or missing. `include_hammer` adds the collected hammer when pikes are not listed.
    static Equipments GetEquipmentByType(const std::vector<eEquipmentType>& type_list, bool got_or_ungot,
                                         bool include_hammer);
    // Whether the book has that legendary design and still misses it.
    static bool CheckEquipmentCanAdd(eEquipmentType type, int unique_id);

    // Asks first, unless the player chose to be asked no more.
    void AddEquipment(std::shared_ptr<Equipment> equip);
    void DoAddTuLu();
    void OnClickConfirmAddTuLu();
    void OnClickCancelAddTuLu();
    void OnClickSkipAddTuLu();
    void OnClickClose();
    // The milestone list.
    void OnClickRewards();
    // The badge of milestones that wait.
    void RefreshBadge();

    // After a design has been recorded.
    Signal<> _added;

    eEquipmentType _type = eEquipmentType::None;
    std::vector<Ref<TuLuEquipTab>> _tabs;
    std::vector<Ref<TuLuEquipItem>> _items;  // the cells of the shown kind, in design order
    std::shared_ptr<Equipment> _ready_add_equip;

private:
    void OnCreate() override;
    void Build();

    Ref<Object> _dlg, _item_p, _confirm_add_dlg, _skip_addtulu_check, _tab_p, _tip_badge;
    Ref<Label> _confirm_text, _got_count, _tip_count;
    Ref<ScrollView> _grid_scroll;
    Template _item_obj;
    int _rows = 0;
};

// The book's milestones: a reward for every ten designs collected, with a badge for those that wait.
class TuLuRewardManager : public Singleton<TuLuRewardManager> {
public:
    static constexpr int kMilestones = 27, kStep = 10;
    static constexpr int kYunTieCount = 5, kDiamondCount = 100;

    TuLuRewardManager() { inst = this; }

    // Builds the list again from the store.
    void Init();
    void ShowUp();
    void OnClickClose();
    // Reached and not yet claimed.
    int ClaimableCount() const { return _claimable; }

    std::vector<Ref<EvenIceRewardItem>> _reward_list;  // in milestone order
    // After the list has been built again.
    Signal<> _changed;

private:
    void OnCreate() override;

    Ref<Object> _dlg, _reward_p, _tip_reward_count;
    Ref<Label> _tulu_got_count, _tip_count_label;
    Template _reward_obj;
    int _claimable = 0;
};
