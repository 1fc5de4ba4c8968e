#pragma once

#include "platform/render/picture.h"
#include "platform/scene/object.h"

class CharControl;
class Label;
class Sprite;

// What a tap on a hero's head or team slot does.
enum class eUIHeadClickAction : int { ShowInfo = 0, AddToTeam = 1, RemoveFromTeam = 2, SetToLeader = 3 };

// A hero's head, in a list: on the hero screen it shows the hero, on the team page it adds the hero to the team, and
// in the leader chooser it makes the hero leader. Its marks say whether the hero leads and is in the team.
class UIHeroHead : public Component {
public:
    void Setup(CharControl* hero, eUIHeadClickAction click_action);
    void CheckTeamInfo();
    void OnClicked();
    void OnSelected(bool is_sel);
    void OnClickAddToTeam();
    void OnClickRemoveFromTeam();
    void OnClickSetToLeader();
    void Set3DHero(Picture texture);

    bool IsHero(const CharControl* hero) const { return _hero && _hero == hero; }
    bool IsEmpty() const { return !_hero; }
    CharControl* GetHero() const { return _hero; }

    eUIHeadClickAction _click_action = eUIHeadClickAction::ShowInfo;
    Ref<Sprite> _head_icon;
    Ref<Label> _lb_name;
    Ref<CharControl> _hero;
    Ref<Object> _leader_sign;
    Ref<Object> _battle_sign;  // none here: the in-team mark says it
    Ref<Object> _in_team_sign;

private:
    void OnCreate() override;
};
