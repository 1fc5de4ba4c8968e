/*
 * Shows one team place and lets its picture be carried to another. Setup sets the hero and resets
 * the figure, and Set3DHero then hangs a model view under it, so the calls must come in that
 * order. The drag item sits on the figure around the picture and calls back into the place for
 * taps and for hiding the plinth. A drop on another place changes the team through the heroes
 * themselves and ends with a full refresh by TeamSettingControl.
 */
#include "ui/heroes/team/ui_hero_3d_show.h"

#include <fmt/core.h>

#include "core/data_control.h"
#include "platform/base/log.h"
#include "platform/tween/tween.h"
#include "platform/ui/widgets/model_view.h"
#include "ui/heroes/screen/hero_info_control.h"
#include "ui/heroes/team/team_setting_control.h"
#include "ui/theme/theme.h"
#include "units/char_control.h"

namespace {

constexpr int kShownDepth = 3, kCarriedDepth = 10;
constexpr float kCarriedScale = 1.2f;
constexpr float kSlideSeconds = 0.2f;
// As long as the slide home, so the plinth returns when the picture arrives.
constexpr float kBaseBackSeconds = 0.2f;
constexpr float kNameRoom = 56;

}  // namespace

void UIHero3DShow::OnCreate() {
    object().name = fmt::format("team_slot_{}", _slot_index);
    const View empty = Icon(Picture("Theme/Plinth"), 0)
                           .Size(240, 82)
                           .Anchor(kBottom)
                           .Offset(0, kNameRoom + 40)
                           .Alpha(0.35f)
                           .Bind(_empty_base);
    // The figure is the part that moves. The leader sign, the name and the empty base are its
    // siblings and stay in the place during a drag. Setup reaches the figure as the parent of
    // _head_icon, so nothing may be put between the two.
    const View figure = Stack(Stack().Cover().Depth(kShownDepth).Bind(_head_icon))
                            .Name("figure")
                            .Cover()
                            .Padding(Insets{.top = 8, .bottom = kNameRoom})
                            .Then([this](Object& item) { item.Add<HeroSelectDragDropItem>(*this); });
    const View leads = theme::Caption("ui_hero_leads")
                           .OneLine()
                           .Tint(theme::kGold)
                           .Background(Picture("Theme/Capsule"))
                           .Padding(20, 4)
                           .Anchor(kTopLeft)
                           .Offset(12, -12)
                           .Bind(_leader_sign);
    Stack(empty, figure, leads,
          theme::Body().OneLine().FontSize(34).TextAlign(Align::Centre).Anchor(kBottom).Offset(0, 8).Bind(_lb_name))
        .Background(Picture("Theme/Well"))
        .BuildInto(object());
}

void UIHero3DShow::Setup(CharControl* hero) {
    _hero = hero;
    Object& item = *_head_icon->parent();
    // A slide home may still be running and would go on moving the figure after the reset below.
    tween::Stop(item);
    item.position = Vec3(0);
    item.scale = Vec3(1);
    _empty_base->SetActive(!hero);
    if (!hero) {
        _head_icon->SetActive(false);
        // The view now belongs to the pool or to another place, so the index is dropped to keep
        // ShowBase from switching that view's plinth.
        _3d_hero_index = -1;
        _texture = nullptr;
        _lb_name->SetText("");
    } else {
        _head_icon->SetActive(true);
        _lb_name->SetText(hero->GetName());
        Tint();
    }
    CheckTeamInfo();
}

// Puts the view under the picture holder, so that it travels with the figure. The tint is set
// again because Setup ran before this view was known.
void UIHero3DShow::Set3DHero(ModelView& texture, int index) {
    if (!_head_icon) return;
    _texture = &texture;
    _3d_hero_index = index;
    texture.object().SetParent(*_head_icon);
    texture.object().SetActive(true);
    Tint();
}

void UIHero3DShow::Tint() {
    if (_texture && _hero) _texture->SetColor(_hero->IsDead() ? kBlack : kWhite);
}

void UIHero3DShow::CheckTeamInfo() {
    _leader_sign->SetActive(_hero && _hero->_char_index == DataControl::GetTeamLeaderHeroIndex());
}

int UIHero3DShow::GetHeroIndex() const {
    return _hero ? _hero->_char_index : -1;
}

// Only these two actions do anything here; a place set to another action ignores the tap.
void UIHero3DShow::OnClicked() {
    if (!_hero) return;
    if (_click_action == eUIHeadClickAction::SetToLeader) OnClickSetToLeader();
    if (_click_action == eUIHeadClickAction::RemoveFromTeam) OnClickRemoveFromTeam();
}

void UIHero3DShow::OnClickRemoveFromTeam() {
    if (_hero) _hero->RemoveFromTeam();
}

void UIHero3DShow::OnClickSetToLeader() {
    if (_hero) _hero->SetToLeader();
}

void UIHero3DShow::OnSelected(bool is_sel) {
    if (is_sel && _hero) HeroInfoControl::Instance()->ShowHero(_hero);
}

// Hiding the base also lifts the picture from depth 3 to 10, above the other places, while it is
// carried. The delay holds back only the plinth; the depth changes at once.
void UIHero3DShow::ShowBase(bool is_show, float delay) {
    if (_3d_hero_index >= 0) TeamSettingControl::Instance()->Show3DBase(_3d_hero_index, is_show, delay);
    Widget::Of(*_head_icon).SetDepth(is_show ? kShownDepth : kCarriedDepth);
}

void HeroSelectDragDropItem::OnCreate() {
    DragItem::OnCreate();
    // OnDragRelease below brings the figure home itself, by a slide or through Setup.
    returns = false;
    TouchTarget::Of(object()).clicked.Connect(*this, [this] { cur_slot->OnClicked(); });
}

void HeroSelectDragDropItem::OnDragStart() {
    // Saved before the base class starts the drag, as the place to slide back to.
    _last_pos = object().position;
    DragItem::OnDragStart();
    cur_slot->ShowBase(false, 0);
    object().scale = Vec3(kCarriedScale, kCarriedScale, 1);
}

void HeroSelectDragDropItem::OnDragRelease(Object* surface) {
    LogDebug("drop to: {}", surface ? surface->name : "");
    // The touch may end on any part of a place, so the place is looked for upwards from there. A
    // drop outside every place, or on the hero's own, changes nothing and slides the figure back.
    UIHero3DShow* target = surface ? surface->GetAbove<UIHero3DShow>() : nullptr;
    DragItem::OnDragRelease(surface);
    cur_slot->ShowBase(true, kBaseBackSeconds);
    object().scale = Vec3(1);
    if (!target || target == cur_slot.get()) {
        tween::MoveTo(object(), _last_pos, kSlideSeconds);
        return;
    }

    // Each move refreshes the team and may choose another leader while a hero is between places.
    UIHero3DShow& dragged = *cur_slot;
    // Both heroes, the leader and the two indices are read before the first move, because the
    // refresh it brings may already give the places other heroes. Dragging from place 1 to a
    // filled place 4 sends the carried hero to 4 and the other to 1.
    CharControl* moved = dragged.GetHero();
    CharControl* displaced = target->GetHero();
    const int leader = DataControl::GetTeamLeaderHeroIndex();
    const int from = dragged._slot_index, to = target->_slot_index;
    if (moved) {
        moved->AddToTeam(to);
        target->Setup(moved);
    }
    if (displaced) {
        displaced->AddToTeam(from);
        dragged.Setup(displaced);
    } else {
        dragged.Setup(nullptr);
    }
    // Puts back the leader from before the swap, ahead of the last refresh, so that the signs are
    // drawn for the right hero.
    DataControl::SetTeamLeaderHeroIndex(leader);
    TeamSettingControl::Instance()->RefreshTeamPos(true);
}
