#include <gmock/gmock.h>

#include "combat/auto_battle_control.h"
#include "combat/battle_test.h"
#include "platform/input/input.h"
#include "platform/text/text.h"
#include "platform/ui/probe.h"
#include "platform/ui/widgets/label.h"

namespace {

using BattleScreenLayout = BattleTest;

// A control's box with the captions that hang below it.
Rect Bounds(Object& control) {
    Rect box = probe::ScreenRect(control);
    for (Label* label : control.GetAllBelow<Label>()) {
        if (label->text().empty() || !probe::IsVisible(label->object())) continue;
        const Rect caption = probe::ScreenRect(label->object());
        box.min = {std::min(box.min.x, caption.min.x), std::min(box.min.y, caption.min.y)};
        box.max = {std::max(box.max.x, caption.max.x), std::max(box.max.y, caption.max.y)};
    }
    return box;
}

// With every control of the battle shown at once, Auto's three modes among them and the clock at its widest, on each
// shape of screen, in both languages and with the speed button or without: no two of them lie over each other, and
// each is whole on the screen.
TEST_F(BattleScreenLayout, NoControlOrTheClockLiesOverAnother) {
    const Language before = text::CurrentLanguage();
    const char* const controls[] = {"retreat",     "battle_time",  "auto_basic", "auto_full", "auto_no_anger",
                                    "auto_battle", "battle_speed", "skill_bar",  "give_up"};
    for (const Vec2 screen : {Vec2(1280, 960), Vec2(1280, 720), Vec2(1680, 720)}) {
        for (const Language language : {Language::English, Language::Chinese}) {
            for (const bool card : {false, true}) {
                input::SetScreenSize(screen);
                text::SetLanguage(language);
                data()._yueka_valid = [card](bool) { return card; };
                const std::string where =
                    fmt::format("{}x{} {}{}", screen.x, screen.y, language == Language::English ? "en" : "zh",
                                card ? ", with the speed button" : "");
                Begin({0, 1, 2}, 3);
                if (!battle()._auto_battle->IsAutoBattle()) battle()._auto_battle->OnClickSwithAutoBattle();
                battle()._hero_action_dlg->SetActive(true);
                battle()._lose_btn->SetActive(true);
                battle()._battle_time = 888.88f;
                RunFor(1);

                Object& ui = *battle()._battle_ui;
                std::vector<std::pair<std::string, Rect>> shown;
                for (const char* name : controls) {
                    Object* control = ui.Find(name);
                    ASSERT_TRUE(control) << name;
                    if (!probe::IsVisible(*control)) {
                        EXPECT_TRUE(std::string_view(name) == "battle_speed" && !card) << where << ": " << name;
                        continue;
                    }
                    const Rect box = Bounds(*control);
                    EXPECT_TRUE(box.min.x >= 0 && box.min.y >= 0 && box.max.x <= screen.x && box.max.y <= screen.y)
                        << where << ": " << name << " runs off the screen";
                    shown.emplace_back(name, box);
                }
                for (size_t i = 0; i < shown.size(); ++i) {
                    for (size_t j = i + 1; j < shown.size(); ++j) {
                        EXPECT_TRUE(shown[i].second.Intersection(shown[j].second).empty())
                            << where << ": " << shown[i].first << " over " << shown[j].first;
                    }
                }
                battle()._auto_battle->OnClickSwithAutoBattle();
                battle().Retreat();
                ASSERT_TRUE(RunUntil([] { return !battle().InBattle(); }, 5));
            }
        }
    }
    text::SetLanguage(before);
}

}  // namespace
