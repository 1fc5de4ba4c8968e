/*
 * Shows one hero as a card and turns a tap into the action it was set up with. The same card
 * serves for adding to the team, removing, choosing a leader or showing the hero's details.
 * CheckTeamInfo can be called alone to update the signs after a team change, without setting up
 * the card again.
 */
#include "ui/heroes/team/ui_hero_head.h"

#include <fmt/core.h>

#include <algorithm>

#include "core/data_control.h"
#include "core/global_things.h"
#include "platform/text/text.h"
#include "ui/heroes/screen/hero_info_control.h"
#include "ui/theme/theme.h"
#include "units/char_control.h"

void UIHeroHead::OnCreate() {
    const View leads = theme::Caption("ui_hero_leads").OneLine().Tint(theme::kGold).Bind(_leader_sign);
    const View portrait =
        theme::Portrait({}, 96)
            .Bind(_head_icon)
            .Add(Icon(Picture("Team/InTeam"), 40).Anchor(kBottomRight).Offset(6, -6).Bind(_in_team_sign));
    theme::Card({}, [this] { OnClicked(); })
        .Padding(12, 8)
        .Gap(theme::kSmallGap)
        .Add(portrait, Column(theme::Body().OneLine().FontSize(36).Bind(_lb_name), leads).Justify(Align::Centre).Grow())
        .BuildInto(object());
}

// A null hero is allowed and gives the empty portrait and text, with the signs off and taps
// ignored. The object's name carries the hero's index, as in hero_3.
void UIHeroHead::Setup(CharControl* hero, eUIHeadClickAction click_action) {
    _hero = hero;
    _click_action = click_action;
    object().name = hero ? fmt::format("hero_{}", hero->_char_index) : "no_hero";
    _head_icon->SetPicture(hero ? hero->_head_icon : GlobalThings::Instance()->_hero_empty);
    _lb_name->SetText(hero ? hero->GetName() : text::Get("ui_empty"));
    CheckTeamInfo();
}

void UIHeroHead::CheckTeamInfo() {
    if (!_hero) {
        _in_team_sign->SetActive(false);
        _leader_sign->SetActive(false);
        return;
    }
    const bool leads = _hero->_char_index == DataControl::GetTeamLeaderHeroIndex();
    _leader_sign->SetActive(leads);
    // OnCreate binds no such sign, so it may be missing, unlike the other two.
    if (_battle_sign) _battle_sign->SetActive(!leads);
    _in_team_sign->SetActive(std::ranges::count(DataControl::Instance()->GetTeamPositions(), _hero->_char_index) > 0);
}

void UIHeroHead::OnClicked() {
    if (!_hero) return;
    switch (_click_action) {
        case eUIHeadClickAction::ShowInfo:
            // Showing the details also marks the card as selected.
            return OnSelected(true);
        case eUIHeadClickAction::AddToTeam:
            return OnClickAddToTeam();
        case eUIHeadClickAction::RemoveFromTeam:
            return OnClickRemoveFromTeam();
        case eUIHeadClickAction::SetToLeader:
            return OnClickSetToLeader();
    }
}

void UIHeroHead::OnSelected(bool is_sel) {
    // The mark follows the flag both ways, but the details open only on selecting.
    object().Get<theme::Selectable>()->SetSelected(is_sel);
    if (is_sel && _hero) HeroInfoControl::Instance()->ShowHero(_hero);
}

void UIHeroHead::OnClickAddToTeam() {
    // A drop on a place passes that place's index; a tap on a head has no place to name and passes
    // -1.
    if (_hero) _hero->AddToTeam(-1);
}

void UIHeroHead::OnClickRemoveFromTeam() {
    if (_hero) _hero->RemoveFromTeam();
}

void UIHeroHead::OnClickSetToLeader() {
    if (_hero) _hero->SetToLeader();
}

// Replaces the portrait only until the next Setup, which puts the hero's own picture back.
void UIHeroHead::Set3DHero(Picture texture) {
    if (_head_icon) _head_icon->SetPicture(std::move(texture));
}
