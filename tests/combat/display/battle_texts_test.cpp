#include "combat/battle_test.h"
#include "combat/display/damage_show.h"
#include "combat/display/unit_hud_info_control.h"
#include "core/global_things.h"
#include "platform/ui/probe.h"
#include "platform/ui/widgets/label.h"
#include "platform/ui/widgets/progress_bar.h"

namespace {

using BattleTexts = BattleTest;

// What a text over the battle belongs to: a display's parts, a floating number or a tip.
const Object* OwnerOf(const Object& text) {
    for (const Object* at = &text; at; at = at->parent()) {
        if (at->name == "unit_tip" || at->Get<DamageShow>()) return at;
        if (const Object* display = at->parent(); display && display->Get<UnitHudInfoControl>()) return at;
    }
    return nullptr;
}

// Every pair of texts shown over the battle, of two owners, that lie over each other.
std::vector<std::string> Overlaps() {
    struct Text {
        std::string what;
        const Object* owner;
        Rect box;
    };
    std::vector<Text> texts;
    Object& layer = *GlobalThings::Instance()->_battle_hud_p;
    for (const Label* label : layer.GetAllBelow<Label>()) {
        if (!label->text().empty() && probe::IsVisible(label->object()))
            texts.push_back({label->text(), OwnerOf(label->object()), probe::ScreenRect(label->object())});
    }
    for (const ProgressBar* bar : layer.GetAllBelow<ProgressBar>()) {
        if (probe::IsVisible(bar->object()))
            texts.push_back({"a bar", OwnerOf(bar->object()), probe::ScreenRect(bar->object())});
    }
    std::vector<std::string> overlaps;
    for (size_t i = 0; i < texts.size(); ++i) {
        for (size_t j = i + 1; j < texts.size(); ++j) {
            if (texts[i].owner == texts[j].owner || texts[i].box.Intersection(texts[j].box).empty()) continue;
            overlaps.push_back(texts[i].what + " over " + texts[j].what);
        }
    }
    return overlaps;
}

// Every unit takes a state, and with it a tip, while numbers fly from it, some of them large, some late, some crits:
// at no frame does a text of the battle (a level, a name, a bar, a number or a tip) lie over another.
TEST_F(BattleTexts, NoTextOfABattleLiesOverAnother) {
    Begin({0, 1, 2}, 4);
    const eStateType states[] = {eStateType::HuDun, eStateType::RuoHuo, eStateType::JiLi};
    for (int round = 0; round < 3; ++round) {
        for (CharControl* unit : battle().AllUnits()) {
            const bool mirrored = !unit->isPlayer();
            unit->HeroShowDamage(0)->Setup(-1234, "", "", 0, mirrored, round == 1, "");
            unit->HeroShowDamage(0)->Setup(-88, "", "", 0.1f, mirrored, false, "");
            unit->HeroShowDamage(0)->Setup(-1'250'000, "", "", 0.3f, mirrored, round == 2, "");
            unit->AddState(states[round], 800, 2, 0.05f);
        }
        for (int frame = 0; frame < 75; ++frame) {
            Step();
            ASSERT_THAT(Overlaps(), testing::IsEmpty()) << "round " << round << ", frame " << frame;
        }
    }
}

// Three tips come to every unit on one frame, so that the battle's texts first meet many tips at once: each stands
// clear of the others, and of one unit's tips the newest stands lowest, the older ones above it in the order they came.
TEST_F(BattleTexts, TipsThatComeTogetherStandNewestLowest) {
    Begin({0, 1, 2}, 4);
    const Units units = battle().AllUnits();
    for (CharControl* unit : units) {
        for (const char* tip : {"first", "second", "third"}) unit->GetBattleUnitHud()->ShowTip(tip);
    }
    for (int frame = 0; frame < 20; ++frame) {
        Step();
        ASSERT_THAT(Overlaps(), testing::IsEmpty()) << "frame " << frame;
    }
    for (CharControl* unit : units) {
        std::vector<float> heights;
        for (Object* child : unit->GetBattleUnitHud()->object().children()) {
            if (child->name == "unit_tip") heights.push_back(child->GetBelow<Label>()->object().WorldPosition().y);
        }
        ASSERT_EQ(heights.size(), 3u);
        EXPECT_GT(heights[0], heights[1]);
        EXPECT_GT(heights[1], heights[2]);
    }
}

}  // namespace
