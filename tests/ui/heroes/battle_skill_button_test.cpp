#include "combat/battle_test.h"
#include "platform/text/text.h"
#include "platform/ui/canvas.h"
#include "platform/ui/widgets/label.h"
#include "platform/ui/widgets/sprite.h"
#include "ui/heroes/battle_skill_btn_control.h"
#include "units/skills/skill_data.h"

namespace {

using BattleSkillButton = BattleTest;

// A button shows the skill's kind in its colour and the mana it costs; it dims when the skill cannot be cast, and
// the cost turns dark red when the mana is short, 30 mana paying for a cost of 30.
TEST_F(BattleSkillButton, ShowsTheKindTheCostAndWhetherItCanBeCast) {
    Begin({0}, 1);
    CharControl& caster = hero(0);
    auto& button = Canvas::Layer(CanvasLayer::Screen).AddChild().Add<BattleSkillBtnControl>(0);
    Step();
    struct Case {
        eSkillMainType type;
        int mp;
        std::string line;
        bool castable;
        Color frame;
    };
    const Color mana = Color::Bytes(0, 200, 255), anger = Color::Bytes(255, 128, 0);
    for (const auto& [type, mp, line, castable, frame] : {
             Case{eSkillMainType::Mana, 30, text::Format("ui_skilltype_mana", 30), true, mana},
             Case{eSkillMainType::Mana, 29, text::Format("ui_skilltype_mana", 30), false, mana},
             Case{eSkillMainType::Anger, 30, text::Get("ui_skilltype_anger"), false, anger},
             Case{eSkillMainType::Basic, 30, text::Get("ui_skilltype_basic"), true, kWhite},
             Case{eSkillMainType::Passive, 30, "", true, kWhite},
             Case{eSkillMainType::Leader, 30, "", true, kWhite},
             Case{eSkillMainType::Derive, 30, "", true, kWhite},
         }) {
        const auto skill = Skill(100);
        skill->_type = type;
        skill->_mana_cost = 30;
        caster._skills = {skill};
        caster.SetMp(mp);
        button.Setup(*skill, caster);
        const std::vector<Label*> labels = button.object().GetAllBelow<Label>(true);
        const Label& cost = *labels.back();
        EXPECT_EQ(cost.text(), type == eSkillMainType::Mana ? line : "") << line;
        if (type == eSkillMainType::Mana) {
            EXPECT_EQ(cost.color(), mp >= 30 ? (Color{0, 0.85f, 1}) : Color::Bytes(180, 0, 0));
        } else {
            EXPECT_TRUE(std::ranges::any_of(labels, [&](const Label* label) { return label->text() == line; }));
        }
        const Sprite& tile = *button.object().GetBelow<Sprite>();
        EXPECT_NEAR(tile.color().r, frame.r, 0.005f) << line;
        EXPECT_NEAR(tile.color().g, frame.g, 0.005f) << line;
        EXPECT_EQ(tile.object().alpha, castable ? 1 : 0.5f) << line;
        // The skill's picture dims with its frame.
        const auto sprites = button.object().GetAllBelow<Sprite>(true);
        const auto picture = std::ranges::find(sprites, skill->GetIcon(), &Sprite::picture);
        ASSERT_NE(picture, sprites.end()) << line;
        EXPECT_EQ((*picture)->object().alpha, castable ? 1 : 0.5f) << line;
    }
}

// The bar is filled without a word of refusal; a dimmed button still takes a tap, and asks the director for its own
// skill with the refusal said aloud, which leaves the hero waiting with his mana whole.
TEST_F(BattleSkillButton, ADimmedButtonStillAsksForItsOwnSkillAndHearsWhyNot) {
    Begin({0}, 1);
    hero()._skills = {Skill(100), Skill(100), Skill(100)};
    hero()._skills[1]->_type = eSkillMainType::Mana;
    hero()._skills[1]->_mana_cost = 30;
    hero()._skills[2]->_type = eSkillMainType::Anger;
    hero().SetMp(10);
    hero()._charState._anger = 99;
    _tips.clear();
    gauge(hero()) = 100;
    ASSERT_TRUE(RunUntil([] { return battle()._waiting_action && battle()._cur_action_hero.get() == &hero(); }));
    RunFor(1);
    EXPECT_THAT(_tips, testing::IsEmpty());
    const auto button = [](int index) {
        Object* found = battle()._battle_ui->Find(fmt::format("skill_{}", index));
        return found ? found->Get<BattleSkillBtnControl>() : nullptr;
    };
    for (const auto& [index, tip] : {std::pair{1, "tip_no_mp"}, std::pair{2, "tip_no_ep"}}) {
        ASSERT_TRUE(button(index));
        EXPECT_EQ(button(index)->object().GetBelow<Sprite>()->object().alpha, 0.5f) << index;
        button(index)->OnClicked();
        EXPECT_EQ(last_tip(), text::Get(tip)) << index;
        RunFor(1);
        EXPECT_EQ(hero()._charState._mp, 10) << index;
        EXPECT_EQ(Lost(enemy()), 0) << index;
    }
    button(0)->OnClicked();
    RunFor(2);
    EXPECT_EQ(Lost(enemy()), 100);
}

// A skill's frame wears its type's colour exactly: 200 parts of 255 of green for mana, 128 of red for anger.
TEST_F(BattleSkillButton, TheFrameWearsTheTypesColourExactly) {
    Begin({0}, 1);
    auto& button = Canvas::Layer(CanvasLayer::Screen).AddChild().Add<BattleSkillBtnControl>(0);
    Step();
    for (const auto& [type, colour] : {std::pair{eSkillMainType::Mana, Color::Bytes(0, 200, 255)},
                                       std::pair{eSkillMainType::Anger, Color::Bytes(255, 128, 0)}}) {
        const auto skill = Skill(100);
        skill->_type = type;
        hero()._skills = {skill};
        button.Setup(*skill, hero());
        const Color frame = button.object().GetBelow<Sprite>()->color();
        EXPECT_FLOAT_EQ(frame.r, colour.r) << EnumName(type);
        EXPECT_FLOAT_EQ(frame.g, colour.g) << EnumName(type);
        EXPECT_FLOAT_EQ(frame.b, colour.b) << EnumName(type);
        EXPECT_EQ(frame.a, 1) << EnumName(type);
    }
}

}  // namespace
