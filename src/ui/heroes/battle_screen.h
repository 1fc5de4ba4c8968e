#pragma once

#include "platform/scene/object.h"

class BattleSkillBtnControl;
class CharControl;

// The interface of a battle. It hands its parts to `BattleControl`.
class BattleScreen : public Component {
private:
    void OnCreate() override;
    void OfferSkills(CharControl& hero);

    std::vector<Ref<BattleSkillBtnControl>> _battle_skill_btns;
};
