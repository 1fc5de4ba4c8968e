#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "core/singleton.h"
#include "items/materials/equip_mat_item.h"
#include "platform/ui/view.h"

class ButtonState;
class Label;
class OfferSlot;

// What an offering asks for and whom it brings.
struct OfferingKind {
    std::string name;  // of the dialog's object, and the start of its parts' names
    std::string title, help, empty;
    int slots = 3;
    std::string missing_tip;  // for a hire with a slot empty
    int hero = 0;             // the roster index of the hero who joins
};

// A recruit by offering: the bag's stacks that qualify as tiles, and a row of slots. A tap on a tile puts one unit
// into the first empty slot; once every slot is filled the hire removes exactly the units placed and the hero joins.
// Nothing leaves the bag before that, and closing the dialog drops every placement.
class OfferingDlg : public Component {
public:
    // Empties every slot and lists the bag anew.
    void ShowUp();
    // Into the first empty slot, whatever it is; false when every slot is taken.
    bool AddMat(std::shared_ptr<EquipMatItem> item);
    // Whether every slot is filled, which the hire button shows.
    bool CheckSlotState();
    // Refused with the missing-slot tip, and nothing removed, while a slot is empty or the bag no longer holds every
    // unit placed.
    void OnClickZhaoLan();
    void OnClickClose();

    // For the tours and tests: how many of each listed stack are placed.
    std::vector<int> UsedCounts() const;
    const OfferingKind& kind() const { return _kind; }

    Ref<Object> _dlg, _mat_p, _joined;
    std::vector<Ref<OfferSlot>> _mat_slots;
    Ref<ButtonState> _hire_btn;

protected:
    explicit OfferingDlg(OfferingKind kind) : _kind(std::move(kind)) {}
    void OnCreate() override;

    // The bag's stacks that may be offered, in the bag's order.
    virtual std::vector<std::shared_ptr<EquipMatItem>> Stacks() const = 0;
    virtual View Slot() const = 0;
    // Makes a tile of the stack's copy under `parent`, and says how to ask it for its placed count.
    virtual std::function<int()> MakeTile(Object& parent, std::shared_ptr<EquipMatItem> copy) = 0;
    // Unlocks the hero.
    virtual void Recruit() = 0;

private:
    struct Listed {
        std::shared_ptr<EquipMatItem> stack;
        std::function<int()> used;
    };
    void Build();
    View Reward() const;
    Routine ShowJoinedAsyc();

    OfferingKind _kind;
    std::vector<Listed> _mats;
    Ref<Label> _joined_name;
};

// The one dialog of its kind in the scene, as `Singleton` gives it.
template <class T>
class OfferingSingleton : public Singleton<T, OfferingDlg> {
protected:
    using Singleton<T, OfferingDlg>::Singleton;
};
