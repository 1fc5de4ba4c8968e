#include "world/notice_clearance.h"

#include <gmock/gmock.h>

#include "combat/display/unit_hud_info_control.h"
#include "core/dlg_all.h"
#include "core/offline_manager.h"
#include "core/utils.h"
#include "items/materials/equip_mat_item.h"
#include "items/storage/material_bag.h"
#include "online/account/account_manager.h"
#include "platform/input/input.h"
#include "platform/text/text.h"
#include "platform/ui/canvas.h"
#include "platform/ui/widgets/label.h"
#include "shop/daily/daily_qian_dao.h"
#include "shop/store/buy_diamond_dlg.h"
#include "shop/yue_ka_manager.h"
#include "story/talk_manager.h"
#include "story/title_control.h"
#include "support/battle_setup.h"
#include "support/game_test.h"
#include "support/screen_shapes.h"
#include "support/taps.h"
#include "support/title_setup.h"
#include "ui/inventory/global_show_get_item_tip.h"
#include "ui/inventory/ui_dlg_main_tab.h"
#include "units/char_control.h"
#include "world/avatar/player_control.h"
#include "world/label_clearance.h"
#include "world/map/map_control.h"

namespace {

Rect At(float x, float y, float width, float height) {
    return Rect::Around({x, y}, {width, height});
}

// A box, what stands in its way and the room it has: the least move, or none.
TEST(NoticePlacement, MovesTheLeastThatClearsEverythingAndStaysInside) {
    const Rect room = At(0, 0, 1000, 600);
    struct Case {
        const char* what;
        Rect box;
        std::vector<Rect> obstacles;
        float rise_cost;
        std::optional<Vec2> shift;
        std::vector<Rect> rather_not = {};
    };
    const Case cases[] = {
        {"nothing in the way", At(0, 0, 200, 100), {At(300, 0, 100, 100)}, 1, Vec2(0)},
        {"a figure under its right edge: aside, just clear", At(0, 0, 200, 100), {At(90, 0, 40, 40)}, 1, Vec2(-40, 0)},
        {"a tall figure: round it, not over it", At(0, 0, 200, 40), {At(10, 0, 40, 300)}, 1, Vec2(-120, 0)},
        {"a wide figure: over it", At(0, 0, 100, 40), {At(0, -10, 600, 40)}, 1, Vec2(0, 40)},
        {"the same, where rising costs more", At(0, 0, 100, 40), {At(20, -10, 600, 40)}, 20, Vec2(-340, 0)},
        {"not past the edge of the room, though that is nearer",
         At(400, 0, 200, 100),
         {At(300, 0, 20, 20)},
         5,
         Vec2(-220, 0)},
        {"between two, where it just fits",
         At(0, 0, 100, 40),
         {At(-60, 0, 40, 40), At(100, 0, 40, 40)},
         30,
         Vec2(20, 0)},
        {"no room at all", At(0, 0, 900, 500), {At(0, 0, 10, 10)}, 1, std::nullopt},
        {"of the two nearest, the side that covers nothing it would rather not",
         At(0, 0, 100, 40),
         {At(0, 0, 40, 40)},
         1,
         Vec2(80, 0),
         {At(-150, 0, 200, 200)}},
    };
    for (const auto& [what, box, obstacles, rise_cost, shift, rather_not] : cases) {
        const auto found = NoticeClearance::ClearShift(box, obstacles, room, 10, rise_cost, rather_not);
        ASSERT_EQ(found.has_value(), shift.has_value()) << what;
        if (shift) {
            EXPECT_NEAR(found->x, shift->x, 0.01f) << what;
            EXPECT_NEAR(found->y, shift->y, 0.01f) << what;
        }
    }
}

class NoticeClearanceTest : public GameTest {
protected:
    void ReadTheOpening() {
        TalkManager& talk = *TalkManager::Instance();
        ASSERT_TRUE(RunUntil([&] { return talk.IsTalking(); }, 5));
        for (int lines = 0; talk.IsTalking() && lines < 20; ++lines) {
            talk.OnClickNext();
            RunFor(0.6f);
        }
        RunFor(8);
        CloseEverything();
    }

    // The figure and the plate of each of the team, as the camera shows them.
    static std::vector<std::pair<std::string, Rect>> TeamParts() {
        std::vector<std::pair<std::string, Rect>> parts;
        for (const CharControl* hero : MapControl::Instance()->_map_heros) {
            parts.emplace_back(hero->GetName(), LabelClearance::FigureBox(hero->GetMapHero()->object()));
            parts.emplace_back(hero->GetName() + "'s plate", LabelClearance::Extent(hero->GetMapHud()->object()));
        }
        return parts;
    }

    // The toasts and the tips that show, with where they stand.
    static std::vector<std::pair<std::string, Rect>> Notices() {
        std::vector<std::pair<std::string, Rect>> notices;
        for (Object* toast : GlobalShowGetItemTip::Instance()->_show_getitem_tip_p->children())
            notices.emplace_back("a toast", LabelClearance::Extent(*toast));
        for (Object* tip : Utils::Instance()->_tip_dlg->children())
            notices.emplace_back("a tip", LabelClearance::Extent(*tip));
        return notices;
    }
};

// Five things obtained at once and three tips, while the team of five stands at rest, in a file up or down the
// screen or across it: on every shape of screen and in both languages, no toast nor tip stands over one of the team
// or his plate, nor over a box of the map screen, nor over another, and all stay on the screen.
TEST_F(NoticeClearanceTest, ToastsAndTipsStandClearOfTheTeamAndTheMapScreen) {
    Play();
    ReadTheOpening();
    SetTeam({0, 1, 2, 3, 4}, 5);
    MapControl& map = *MapControl::Instance();
    map.SetupMapHero();
    RunFor(1);
    const Vec3 leader = map._main_hero->object().WorldPosition();
    struct Formation {
        const char* name;
        Vec3 step;  // from one of the team to the next, in the world
    };
    const Formation formations[] = {{"at rest", Vec3(0)},
                                    {"in a file up the screen", {0, 0, 0.5f}},
                                    {"in a file down the screen", {0, 0, -0.5f}},
                                    {"in a file across", {0.45f, 0, 0}}};
    for (const ScreenShape& screen_shape : kScreenShapes) {
        screen_shape.Take();
        for (const auto& [formation, step] : formations) {
            const std::string what = fmt::format("{}, the team {}", screen_shape.Name(), formation);
            for (int place = 1; place < std::ssize(map._map_heros); ++place) {
                PlayerControl& figure = *map._map_heros[place]->GetMapHero();
                if (glm::length(step) == 0) continue;
                figure.ResetFollowRelation();
                figure.StopWalk(false);
                figure.object().SetWorldPosition(leader + step * static_cast<float>(place));
            }
            RunFor(0.3f);
            // A few at a time have room beside the team, clear of the map screen too; many at once stay off the
            // team at least, wherever else they must stand.
            for (const size_t many : {0, 1}) {
                ASSERT_TRUE(RunUntil([] { return Notices().empty(); }, 5)) << what;
                const auto kinds = {eEquipMatItemType::ShouGu, eEquipMatItemType::YuanMu,
                                    eEquipMatItemType::TieKuangShi, eEquipMatItemType::Other_FaLiYaoShui,
                                    eEquipMatItemType::Other_ShengMingYaoShui};
                const auto tips = {"Liu Bei has joined you", "Diamonds +800", "Material obtained"};
                for (const auto type : std::span(kinds.begin(), many ? 5 : 2))
                    MaterialBag::Instance()->AddItem(EquipMatItem::GenerateEquipMatByType(type, 2));
                for (const char* tip : std::span(tips.begin(), many ? 3 : 1)) Utils::ShowTip(tip, 0.f);
                // Fully shown, and still there.
                RunFor(0.8f);
                const auto notices = Notices();
                const std::string shown = what + (many ? ", many at once" : ", a few");
                ASSERT_EQ(notices.size(), many ? 8u : 3u) << shown;
                const auto hud = LabelClearance::Obstacles(*map._map_ui);
                const Rect screen = Canvas::Bounds();
                for (size_t i = 0; i < notices.size(); ++i) {
                    const auto& [kind, box] = notices[i];
                    ASSERT_FALSE(box.empty()) << shown << ": " << kind;
                    EXPECT_TRUE(box.Intersection(screen) == box) << shown << ": " << kind << " off the screen";
                    for (const auto& [name, part] : TeamParts())
                        EXPECT_TRUE(box.Intersection(part).empty()) << shown << ": " << kind << " over " << name;
                    for (const Rect& other : many ? std::vector<Rect>() : hud) {
                        EXPECT_TRUE(box.Intersection(other).empty()) << shown << ": " << kind << " over the map screen";
                    }
                    for (size_t j = i + 1; j < notices.size(); ++j)
                        EXPECT_TRUE(box.Intersection(notices[j].second).empty())
                            << shown << ": " << kind << " over " << notices[j].first;
                }
            }
        }
    }
}

// The sign-in calendar stands over the map while things are obtained and tips come, on every shape of screen and in
// both languages: no toast nor tip stands over the dialog's title, words, pictures or buttons (over its panel they
// may, where there is no room beside it); toasts that find no room wait unseen, and all that show stay on the screen.
TEST_F(NoticeClearanceTest, ToastsAndTipsStandClearOfADialog) {
    Play();
    ReadTheOpening();
    DailyQianDao::Instance()->OnClickOpenDlg();
    RunFor(0.6f);
    const auto dialog = [] {
        Object* front = nullptr;
        for (const CanvasLayer layer : {CanvasLayer::Dialogs, CanvasLayer::Popups}) {
            for (Object* shown : Canvas::Layer(layer).children()) {
                if (shown->active_in_scene()) front = shown;
            }
        }
        return front;
    };
    ASSERT_NE(dialog(), nullptr);
    for (const ScreenShape& screen_shape : kScreenShapes) {
        screen_shape.Take();
        for (const int many : {1, 3}) {
            const std::string what = fmt::format("{}, {} at once", screen_shape.Name(), many);
            ASSERT_TRUE(RunUntil([] { return Notices().empty(); }, 5)) << what;
            const auto kinds = {eEquipMatItemType::ShouGu, eEquipMatItemType::YuanMu, eEquipMatItemType::TieKuangShi};
            for (const auto type : std::span(kinds.begin(), many))
                MaterialBag::Instance()->AddItem(EquipMatItem::GenerateEquipMatByType(type, 2));
            const auto tips = {"Diamonds +300", "Diamonds +50"};
            for (const char* tip : std::span(tips.begin(), many > 1 ? 2 : 1)) Utils::ShowTip(tip, 0.f);
            RunFor(0.8f);
            ASSERT_EQ(dialog()->name, DailyQianDao::Instance()->_dlg->name) << what;
            // What the dialog shows, without the panels that hold it.
            const auto boxes = LabelClearance::Obstacles(*dialog());
            std::vector<Rect> parts;
            for (const Rect& box : boxes) {
                if (std::ranges::none_of(boxes,
                                         [&](const Rect& in) { return in != box && box.Intersection(in) == in; }))
                    parts.push_back(box);
            }
            ASSERT_GT(parts.size(), 20u) << what;
            const bool toasts_seen = GlobalShowGetItemTip::Instance()->_show_getitem_tip_p->alpha > 0.5f;
            const Rect screen = Canvas::Bounds();
            int seen = 0;
            for (const auto& [kind, box] : Notices()) {
                if (kind == "a toast" && !toasts_seen) continue;
                ++seen;
                ASSERT_FALSE(box.empty()) << what << ": " << kind;
                EXPECT_TRUE(box.Intersection(screen) == box) << what << ": " << kind << " off the screen";
                for (const Rect& part : parts)
                    EXPECT_TRUE(box.Intersection(part).empty()) << what << ": " << kind << " over the dialog";
            }
            // One toast and one tip always find room above or below the calendar.
            if (many == 1) {
                EXPECT_EQ(seen, 2) << what;
            }
        }
    }
}

// A new tip comes straight to the place that keeps it clear of the dialog, which is found only after the tip's first
// frame: it does not slide there from the middle of the screen across what the dialog shows.
TEST_F(NoticeClearanceTest, ANewTipComesStraightToItsPlaceBesideADialog) {
    Play();
    ReadTheOpening();
    DailyQianDao::Instance()->OnClickOpenDlg();
    RunFor(0.6f);
    Utils::ShowTip("Diamonds +300", 0.f);
    Step(2);
    const Object& tip = *Utils::Instance()->_tip_dlg->children().back();
    const Vec2 middle(Utils::Instance()->_tip_dlg->WorldPosition()), first(tip.WorldPosition());
    EXPECT_GT(glm::distance(first, middle), 100) << "the calendar stands in the middle";
    RunFor(0.5f);
    EXPECT_LT(glm::distance(Vec2(tip.WorldPosition()), first), 1);
}

// The War Camp's store, alone and under the spending rewards, while things are obtained and tips come: on every shape
// of screen and in both languages, no toast nor tip that shows stands on the row of a dialog's title, across its
// dialog, nor on one of the War Camp's tabs, which tell the player where he is.
TEST_F(NoticeClearanceTest, ToastsAndTipsNeverCoverADialogsTitleRowOrTabs) {
    Play();
    ReadTheOpening();
    // The row of the title that a dialog shows, across the dialog.
    const auto title_row = [](const Object& dialog, const char* title_key) {
        const std::vector<Rect> boxes = LabelClearance::Obstacles(dialog);
        Rect whole;
        for (const Rect& box : boxes)
            whole = whole.empty() ? box : Rect{glm::min(whole.min, box.min), glm::max(whole.max, box.max)};
        for (Label* label : dialog.GetAllBelow<Label>()) {
            if (label->text() != text::Get(title_key)) continue;
            const Rect title = LabelClearance::Extent(label->object());
            return Rect{{whole.min.x, title.min.y}, {whole.max.x, title.max.y}};
        }
        return Rect();
    };
    struct Setting {
        const char* name;
        bool rewards_on_top;
    };
    // The usual shapes, and the phone's 16:9 and wider at a small height.
    std::vector<ScreenShape> shapes(std::begin(kScreenShapes), std::end(kScreenShapes));
    for (const Vec2 size : {Vec2(1280, 720), Vec2(1680, 720)}) {
        for (const Language language : {Language::English, Language::Chinese}) shapes.push_back({size, language});
    }
    for (const auto& [setting, rewards_on_top] :
         {Setting{"the store", false}, Setting{"the spending rewards over the store", true}}) {
        for (const ScreenShape& screen_shape : shapes) {
            screen_shape.Take();
            CloseEverything();
            DlgAll::Instance()->OnClickOpenDlg(DlgAll::kDiamondTab);
            if (rewards_on_top) BuyDiamondDlg::Instance()->OnClickOpenTotalPayReward();
            RunFor(0.6f);
            const std::string what = fmt::format("{}, {}", screen_shape.Name(), setting);
            ASSERT_TRUE(RunUntil([] { return Notices().empty(); }, 5)) << what;
            const auto kinds = {eEquipMatItemType::ShouGu, eEquipMatItemType::YuanMu, eEquipMatItemType::TieKuangShi};
            for (const auto type : kinds)
                MaterialBag::Instance()->AddItem(EquipMatItem::GenerateEquipMatByType(type, 2));
            Utils::ShowTip("The account is bound", 0.f);
            RunFor(0.8f);
            std::vector<std::pair<std::string, Rect>> heads = {
                {"the War Camp's title", title_row(*DlgAll::Instance()->_dlg, "ui_main_title")}};
            if (rewards_on_top)
                heads.emplace_back("the rewards' title",
                                   title_row(*BuyDiamondDlg::Instance()->_total_pay_reward_dlg, "ui_total_pay_title"));
            for (const UIDlgMainTab* tab : DlgAll::Instance()->_tabs) {
                if (tab && tab->object().active_in_scene())
                    heads.emplace_back(tab->object().name, LabelClearance::Extent(tab->object()));
            }
            ASSERT_GE(heads.size(), 5u) << what;
            for (const auto& [name, head] : heads) ASSERT_FALSE(head.empty()) << what << ": " << name;
            const bool toasts_seen = GlobalShowGetItemTip::Instance()->_show_getitem_tip_p->alpha > 0.5f;
            for (const auto& [kind, box] : Notices()) {
                if (kind == "a toast" && !toasts_seen) continue;
                for (const auto& [name, head] : heads)
                    EXPECT_TRUE(box.Intersection(head).empty()) << what << ": " << kind << " over " << name;
            }
        }
    }
}

// The monthly card's reward pops up over the War Camp's store with the three things it puts into the bags and the
// diamonds' tips, on every shape of screen and in both languages: no toast that shows goes further into the reward's
// dialog than its rim, where it would hide what the dialog lists, and no tip stands over what the dialog shows.
TEST_F(NoticeClearanceTest, ToastsKeepOutOfTheBodyOfTheDialogInFront) {
    Play();
    ReadTheOpening();
    std::vector<ScreenShape> shapes(std::begin(kScreenShapes), std::end(kScreenShapes));
    for (const Vec2 size : {Vec2(1280, 720), Vec2(1680, 720)}) {
        for (const Language language : {Language::English, Language::Chinese}) shapes.push_back({size, language});
    }
    YueKaManager& card = *YueKaManager::Instance();
    OfflineManager::Instance()->SetCurTime("2024-03-01 10:00:00");
    BuyDiamondDlg::Instance()->Grant(catalogue::eGrant::YueKa);
    RunFor(0.5f);
    ASSERT_TRUE(YueKaManager::YueKaValid(true));
    int day = 1;
    for (const ScreenShape& screen_shape : shapes) {
        const std::string what = screen_shape.Name();
        screen_shape.Take();
        CloseEverything();
        ASSERT_TRUE(RunUntil([] { return Notices().empty(); }, 5)) << what;
        DlgAll::Instance()->OnClickOpenDlg(DlgAll::kDiamondTab);
        RunFor(0.6f);
        // The next day's reward, as the store pays it on opening.
        OfflineManager::Instance()->SetCurTime(fmt::format("2024-03-{:02} 10:00:00", ++day).c_str());
        card.GetYueKaReward();
        Utils::ShowTip("Diamonds +300", 0.f);
        Utils::ShowTip("Diamonds +50", 0.f);
        RunFor(0.8f);
        ASSERT_TRUE(card._dlg->active_in_scene()) << what;
        const std::vector<Rect> boxes = LabelClearance::Obstacles(*card._dlg);
        Rect whole;
        for (const Rect& box : boxes)
            whole = whole.empty() ? box : Rect{glm::min(whole.min, box.min), glm::max(whole.max, box.max)};
        // The rim, as wide as the dialog's frame and a little more: 40 pixels on a screen 720 high.
        constexpr float kRim = 80;
        const Rect body = {whole.min + Vec2(kRim), whole.max - Vec2(kRim)};
        ASSERT_FALSE(body.empty()) << what;
        const std::vector<Rect> parts = NoticeClearance::DialogParts(*card._dlg);
        ASSERT_GT(parts.size(), 5u) << what;
        const bool toasts_seen = GlobalShowGetItemTip::Instance()->_show_getitem_tip_p->alpha > 0.5f;
        int toasts = 0;
        for (const auto& [kind, box] : Notices()) {
            if (kind == "a toast") {
                ++toasts;
                if (toasts_seen) {
                    EXPECT_TRUE(box.Intersection(body).empty()) << what << ": a toast over the reward";
                }
            } else {
                for (const Rect& part : parts)
                    EXPECT_TRUE(box.Intersection(part).empty()) << what << ": a tip over what the reward shows";
            }
        }
        EXPECT_EQ(toasts, 3) << what;
    }
}

// The bind dialog stands over the title, which the shade dims, and the form's refusal comes as a tip: on every shape
// of screen and in both languages it stands over none of the title's words that show (its age line, its version,
// its call to tap, which stands down while a dialog stands) and over nothing that the dialog shows.
TEST_F(NoticeClearanceTest, ATipOverTheTitlesFormKeepsOffTheTitlesWords) {
    BringBackTitle();
    RunFor(6);
    AccountManager::Instance()->ShowBind(true);
    RunFor(0.6f);
    const Object& title = *TitleControl::Instance()->_title_dlg;
    for (const ScreenShape& screen_shape : kScreenShapes) {
        screen_shape.Take();
        ASSERT_TRUE(RunUntil([] { return Notices().empty(); }, 5)) << screen_shape.Name();
        Utils::ShowTip(text::Get("tip_email_password_not_empty"), 0.f);
        RunFor(0.8f);
        const auto notices = Notices();
        ASSERT_EQ(notices.size(), 1u) << screen_shape.Name();
        const Rect tip = notices[0].second;
        int words = 0;
        for (const Label* label : title.GetAllBelow<Label>()) {
            float alpha = 1;
            for (const Object* at = &label->object(); at; at = at->parent()) alpha *= at->alpha;
            if (!label->object().active_in_scene() || label->text().empty() || alpha < 0.05f) continue;
            ++words;
            const Rect box = Rect::Around(Vec2(label->object().WorldPosition()), label->size());
            EXPECT_TRUE(tip.Intersection(box).empty()) << screen_shape.Name() << ": the tip over " << label->text();
        }
        EXPECT_GE(words, 3) << screen_shape.Name();
        for (const Rect& part : NoticeClearance::DialogParts(*AccountManager::Instance()->_regist_bind_dlg))
            EXPECT_TRUE(tip.Intersection(part).empty()) << screen_shape.Name() << ": the tip over the form";
    }
    // The call to tap comes back with the title's own tap once the form is gone.
    AccountManager::Instance()->_regist_bind_dlg->SetActive(false);
    Step();
    EXPECT_EQ(title.Find("title_tap")->alpha, 1.f);
}

}  // namespace
