#include "ui/heroes/battle_screen.h"

#include "combat/auto_battle_control.h"
#include "combat/battle_control.h"
#include "core/widgets/button_state.h"
#include "platform/base/random.h"
#include "platform/tween/tween.h"
#include "ui/heroes/battle_skill_btn_control.h"
#include "ui/theme/theme.h"

void BattleScreen::OnCreate() {
    BattleControl& battle = *BattleControl::Instance();
    std::vector<View> skills;
    for (int slot = 0; slot < 4; ++slot)
        skills.push_back(View::Of<BattleSkillBtnControl>(slot).Bind(_battle_skill_btns));

    // The clock stands beside Retreat, in the corner that Auto's modes never reach, whatever their language.
    Stack(
        Row(theme::RoundButton(
                "retreat", Picture("Battle/Retreat"), [&battle] { battle.Retreat(); }, "ui_retreat")
                .With<ButtonState>()
                .Bind(battle._escape_btn)
                .Bind(battle._escape_lb)
                .Bind(battle._escape_state),
            // On a plate of its own, so that the digits read over any backdrop's lanterns and roofs.
            theme::Plate().Add(theme::WorldText().Bind(battle._battle_time_lb).Width(360)).Name("battle_time").Hidden())
            .Gap(2 * theme::kGap)
            .AlignItems(Align::Centre)
            .Anchor(kTopLeft)
            .Offset(60, -40),
        Stack().Bind(battle._battle_skill_damage_p).Anchor(kTop).Offset(0, -190),
        // The speed button goes as the last foe falls; its place stays, so that Auto and its modes do not slide
        // under a finger on its way to them.
        Row(View::Of<AutoBattleControl>().Bind(battle._auto_battle),
            Stack(theme::RoundButton(
                      "battle_speed", Picture("Battle/Speed"), [&battle] { battle.ChangeSpeed(); }, "ui_speed_normal")
                      .Bind(battle._change_spd_btn))
                .Name("battle_speed_place")
                .Size(140, 140))
            .Gap(2 * theme::kGap)
            .Anchor(kTopRight)
            .Offset(-60, -40),
        Row(skills)
            .Name("skill_bar")
            .Gap(theme::kSmallGap)
            .Padding(20, 16)
            .Background(Picture("Theme/Plate"))
            .Hidden()
            .Bind(battle._hero_action_dlg)
            .Anchor(kBottom)
            .Offset(0, 16),
        theme::QuietButton("give_up", "ui_give_up", [&battle] { battle.Lose(false); })
            .Hidden()
            .Bind(battle._lose_btn)
            .Anchor(kBottomLeft)
            .Offset(50, 40))
        .Name("battle_screen")
        .Cover()
        .Hidden()
        .Bind(battle._battle_ui)
        .Build(Canvas::Layer(CanvasLayer::Screen));

    battle._battle_skill_damage_obj = Stack(theme::WorldText().FontSize(54));
    battle._skills_offered.Connect(*this, [this](CharControl& hero) { OfferSkills(hero); });
    battle._speed_shown.Connect(*this, [&battle](bool fast) {
        battle._change_spd_btn->GetBelow<Label>()->SetKey(fast ? "ui_speed_fast" : "ui_speed_normal");
        battle._change_spd_btn->GetAllBelow<Sprite>().back()->SetPicture(
            Picture(fast ? "Battle/SpeedFast" : "Battle/Speed"));
    });
}

void BattleScreen::OfferSkills(CharControl& hero) {
    // The buttons grow together, after one delay, so that their names read at one size on every frame.
    const float delay = 0.25f + Random::Cosmetic().Range(-0.1f, 0.1f);
    for (int slot = 0; slot < std::ssize(_battle_skill_btns); ++slot) {
        BattleSkillBtnControl& button = *_battle_skill_btns[slot];
        if (const auto skill = hero.GetSkill(slot)) button.Setup(*skill, hero);
        tween::Stop(button.object());
        button.object().scale = {0.001f, 0.001f, 1};
        tween::ScaleTo(button.object(), Vec3(1), 0.5f, Ease::OutBack).Delay(delay);
    }
}
