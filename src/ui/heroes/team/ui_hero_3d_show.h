#pragma once

#include "platform/ui/touch/drag_item.h"
#include "ui/heroes/team/ui_hero_head.h"

class ModelView;

// One place of the team: a live picture of its hero's model on a base, and its name. A tap takes the hero out of the
// team; dragging the picture onto another place moves the hero there, or swaps the two.
class UIHero3DShow : public Component {
public:
    explicit UIHero3DShow(int slot_index) : _slot_index(slot_index) {}

    void Setup(CharControl* hero);
    // Shows the picture of model place `index`.
    void Set3DHero(ModelView& texture, int index);
    void CheckTeamInfo();
    void OnClicked();
    void OnClickRemoveFromTeam();
    void OnClickSetToLeader();
    void OnSelected(bool is_sel);
    void ShowBase(bool is_show, float delay);

    bool IsHero(const CharControl* hero) const { return _hero && _hero == hero; }
    bool IsEmpty() const { return !_hero; }
    CharControl* GetHero() const { return _hero; }
    int GetHeroIndex() const;

    eUIHeadClickAction _click_action = eUIHeadClickAction::RemoveFromTeam;
    Ref<Object> _head_icon;  // holds the picture; its parent is the drag item
    Ref<Label> _lb_name;
    Ref<CharControl> _hero;
    Ref<Object> _leader_sign;
    int _slot_index = -1;
    int _3d_hero_index = -1;

private:
    void OnCreate() override;
    void Tint();

    Ref<ModelView> _texture;
    Ref<Object> _empty_base;  // stands in for the model's base while the place is empty
};

// The picture of a team place, carried to another place.
class HeroSelectDragDropItem : public DragItem {
public:
    explicit HeroSelectDragDropItem(UIHero3DShow& slot) : cur_slot(&slot) {}

    Vec3 _last_pos{0};
    Ref<UIHero3DShow> cur_slot;

protected:
    void OnCreate() override;
    void OnDragStart() override;
    void OnDragRelease(Object* surface) override;
};
