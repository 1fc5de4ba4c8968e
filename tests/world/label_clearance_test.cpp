#include "world/label_clearance.h"

#include <gmock/gmock.h>

#include "combat/battle_control.h"
#include "combat/display/unit_hud_info_control.h"
#include "core/global_things.h"
#include "core/widgets/panel_effects.h"
#include "items/materials/equip_mat_item.h"
#include "items/souls/mo_hun.h"
#include "platform/input/input.h"
#include "platform/render/camera.h"
#include "platform/text/text.h"
#include "platform/ui/canvas.h"
#include "platform/ui/probe.h"
#include "platform/ui/view.h"
#include "platform/ui/widgets/label.h"
#include "platform/ui/widgets/sprite.h"
#include "story/talk_manager.h"
#include "support/battle_setup.h"
#include "support/game_test.h"
#include "support/screen_shapes.h"
#include "support/taps.h"
#include "ui/theme/theme.h"
#include "units/char_control.h"
#include "world/avatar/joy_stick_control.h"
#include "world/avatar/player_control.h"
#include "world/drops/ui_drop_item.h"
#include "world/map/hud_fade.h"
#include "world/map/map_control.h"
#include "world/map/map_thing_define.h"
#include "world/npcs/npc_action_control.h"
#include "world/things/map_objects.h"
#include "world/ui_follow_target.h"

namespace {

class LabelClearanceTest : public GameTest {
protected:
    static Object& Options() { return *Ref(Canvas::Get().object().Find("open_options")); }

    // The visible texts of the labels over the world, with where they stand on the screen.
    static std::vector<std::pair<std::string, Rect>> VisiblePlates() {
        std::vector<std::pair<std::string, Rect>> plates;
        for (Label* label : GlobalThings::Instance()->_hud_p->GetAllBelow<Label>()) {
            if (!label->text().empty() && probe::IsVisible(label->object()))
                plates.emplace_back(label->text(), probe::ScreenRect(label->object()));
        }
        return plates;
    }

    // Reads the talk that opens the game, and waits until what it gives has been taken.
    void ReadTheOpening() {
        TalkManager& talk = *TalkManager::Instance();
        ASSERT_TRUE(RunUntil([&] { return talk.IsTalking(); }, 5));
        for (int lines = 0; talk.IsTalking() && lines < 20; ++lines) {
            talk.OnClickNext();
            RunFor(0.6f);
        }
        ASSERT_FALSE(talk.IsTalking());
        RunFor(8);
    }

    // Moves `mover` until the middle of `figure` (his own, or that of one he carries) as drawn stands at `middle` of
    // the canvas.
    void StandAt(Object& mover, const Object& figure, Vec2 middle, const std::string& what = {}) {
        Vec2 aim = middle;
        for (int tries = 0; tries < 3; ++tries) {
            const auto ground = Camera::Main()->ScreenToGround(Canvas::ToScreen(aim));
            ASSERT_TRUE(ground) << what;
            mover.SetWorldPosition(*ground + (mover.WorldPosition() - figure.WorldPosition()));
            Step();
            aim += middle - LabelClearance::FigureBox(figure).centre();
        }
    }

    // Starts the game and finds the first plate that shows; null when none does.
    Object* StartWithAPlate() {
        Play();
        Step();
        const auto plates = VisiblePlates();
        if (plates.empty()) return nullptr;
        for (Label* label : GlobalThings::Instance()->_hud_p->GetAllBelow<Label>())
            if (label->text() == plates.front().first) return &label->object();
        return nullptr;
    }
};

// At the start of the game the elder stands high on the screen, his plate right under the options button.
TEST_F(LabelClearanceTest, TheOpeningsPlatesStayOffTheOptionsButton) {
    Play();
    Step();
    const Rect options = probe::ScreenRect(Options());
    ASSERT_TRUE(probe::IsVisible(Options()));
    const auto plates = VisiblePlates();
    EXPECT_FALSE(plates.empty());
    for (const auto& [text, rect] : plates) EXPECT_TRUE(rect.Intersection(options).empty()) << text;
}

// A plate under a panel is hidden at once, and comes back once the panel has gone.
TEST_F(LabelClearanceTest, APlateUnderAPanelHidesAndComesBack) {
    Play();
    Step();
    auto plates = VisiblePlates();
    ASSERT_FALSE(plates.empty());
    const std::string text = plates.front().first;
    Object* plate = nullptr;
    for (Label* label : GlobalThings::Instance()->_hud_p->GetAllBelow<Label>())
        if (label->text() == text) plate = &label->object();
    ASSERT_NE(plate, nullptr);
    const Rect spot = LabelClearance::Extent(*plate);
    ASSERT_FALSE(spot.empty());

    Object& panel = Stack()
                        .Size(spot.size().x + 40, spot.size().y + 40)
                        .Background(Picture::Solid(), kBlack)
                        .Build(*MapControl::Instance()->_map_ui);
    panel.position = Vec3(spot.centre(), 0) - MapControl::Instance()->_map_ui->WorldPosition();
    Step();
    EXPECT_FALSE(probe::IsVisible(*plate)) << text;
    const auto shown = LabelClearance::Obstacles(*MapControl::Instance()->_map_ui);
    EXPECT_TRUE(
        std::any_of(shown.begin(), shown.end(), [&](const Rect& box) { return !box.Intersection(spot).empty(); }));

    Destroy(panel);
    RunFor(1);
    EXPECT_TRUE(probe::IsVisible(*plate)) << text;
}

// The cache of the screen's boxes follows a panel that is moved, hidden, faded and shown again after the first frame,
// and stays equal to a fresh walk of the screen all the while.
TEST_F(LabelClearanceTest, TheKeptBoxesFollowAPanelMovedHiddenAndShown) {
    Object* plate = StartWithAPlate();
    ASSERT_NE(plate, nullptr);
    const Rect spot = LabelClearance::Extent(*plate);
    Object& screen = *MapControl::Instance()->_map_ui;
    auto& clearance = *GlobalThings::Instance()->_hud_p->Get<LabelClearance>();

    // Too large for the plate to step aside from.
    const Vec2 cover = spot.size() * 6.f;
    Object& panel = Stack().Size(cover.x, cover.y).Background(Picture::Solid(), kBlack).Build(screen);
    const Vec3 over = Vec3(spot.centre(), 0) - screen.WorldPosition(), aside = over + Vec3(0, cover.y + 600, 0);
    panel.position = aside;
    RunFor(1);
    ASSERT_TRUE(probe::IsVisible(*plate));

    // Each change is a field or a switch, which leaves the tree's shape as it was.
    const std::function<void()> changes[] = {
        [&] { panel.position = over; },  [&] { panel.position = aside; }, [&] { panel.position = over; },
        [&] { panel.SetActive(false); }, [&] { panel.SetActive(true); },  [&] { panel.alpha = 0; },
        [&] { panel.alpha = 1; },        [&] { panel.scale = Vec3(0); },  [&] { panel.scale = Vec3(1); },
    };
    const bool covers[] = {true, false, true, false, true, false, true, false, true};
    for (size_t i = 0; i < std::size(changes); ++i) {
        changes[i]();
        RunFor(1);
        std::vector<Rect> fresh = LabelClearance::Obstacles(screen);
        for (const Rect& box : LabelClearance::Obstacles(Canvas::Layer(CanvasLayer::Tips))) fresh.push_back(box);
        // The opening talk's panel, while it stands.
        for (const Rect& box : LabelClearance::Obstacles(*Ref(Canvas::Get().object().Find("talk_panel"))->parent()))
            fresh.push_back(box);
        EXPECT_EQ(clearance.obstacles(), fresh) << "change " << i;
        EXPECT_EQ(probe::IsVisible(*plate), !covers[i]) << "change " << i;
    }
}

// The minimap shows a part of a larger chart, cut off at its frame: what is cut off hides no plate.
TEST_F(LabelClearanceTest, WhatAClippingPanelCutsOffHidesNoPlate) {
    Object* plate = StartWithAPlate();
    ASSERT_NE(plate, nullptr);
    const Rect spot = LabelClearance::Extent(*plate);
    Object& screen = *MapControl::Instance()->_map_ui;

    // A small frame off to the side, holding a chart large enough to reach over the plate.
    Object& frame = Stack().Size(60, 60).Build(screen);
    frame.position = Vec3(spot.centre() + Vec2(spot.size().x + 200, 0), 0) - screen.WorldPosition();
    Widget::Of(frame).SetClips(true);
    Stack().Size(2000, 2000).Background(Picture::Solid(), kBlack).Build(frame);
    RunFor(1);
    EXPECT_TRUE(probe::IsVisible(*plate));

    Widget::Of(frame).SetClips(false);
    RunFor(1);
    EXPECT_FALSE(probe::IsVisible(*plate));
}

// On the home map at 4:3, 16:9 and 21:9, in both languages: a figure's plate put against any box of the interface,
// or cut by the screen's edge, stands wholly on the screen and clear of every box, or is hidden. Where the room just
// past that edge is free, it stands there, shown. The way on's label is never hidden: in any corner, among the
// buttons, it stands wholly on the screen and clear of every box.
TEST_F(LabelClearanceTest, PlatesStepAsideFromEveryBoxOfTheInterfaceAndStayOnTheScreen) {
    struct Names {
        Language language;
        std::vector<std::string> names;
    };
    const Names languages[] = {
        {Language::English, {"Forge Master", "Gem Cutter", "Summoning Altar", "Ember of First Fire"}},
        {Language::Chinese, {"锻造大师", "宝石匠", "召唤祭坛", "源火余烬"}},
    };
    // The opening talk is read, so that the buttons of the lower corners stand as a player finds them; its toasts
    // are gone, and the map's own plates are put aside: the plate of each case meets only the interface.
    Play();
    ReadTheOpening();
    Object& screen = *MapControl::Instance()->_map_ui;
    Object& layer = *GlobalThings::Instance()->_hud_p;
    for (Object* plate : layer.children()) plate->SetActive(false);
    // The label of the way on, and the point that it follows.
    const auto exits = MapControl::Instance()->_map_define->_goto_maps;
    const auto leads_on = std::ranges::find_if(exits, [](const GoToMapDefine* exit) { return exit && exit->GetHud(); });
    ASSERT_NE(leads_on, exits.end());
    Object& way_on = (*leads_on)->GetHud()->object();
    Object& way_on_name = (*leads_on)->GetHud()->_name->object();
    Object& point = *(*leads_on)->GetHud()->_follow->target;
    const Vec3 point_home = point.position;
    // The room that a plate of that size would take just past an edge: none of the interface there, all on screen.
    // The interface is kept as far off on a small screen as on a large one, in pixels.
    const auto apart = [] { return LabelClearance::kInterfaceGapPixels / Canvas::PixelsPerUnit(); };
    // Whether a label there reads as one line with a text of the interface: level with it, less than a full gap
    // above or below, and nearer to its side than the wider gap; `slack` is given for rounding.
    const auto on_a_captions_line = [&](const Rect& at, const std::vector<Rect>& captions, float slack) {
        const float level = apart() - slack, beside = apart() * LabelClearance::kCaptionLineGapTimes - slack;
        return std::ranges::any_of(captions, [&](const Rect& text) {
            return at.min.y < text.max.y + level && text.min.y < at.max.y + level && at.min.x < text.max.x + beside &&
                   text.min.x < at.max.x + beside;
        });
    };
    const auto free = [&](const Rect& room, const std::vector<Rect>& boxes, const std::vector<Rect>& captions,
                          const Rect& canvas) {
        const Rect inside{canvas.min + LabelClearance::kGap, canvas.max - LabelClearance::kGap};
        if (room.Intersection(inside) != room || on_a_captions_line(room, captions, 0)) return false;
        const Rect padded{room.min - apart(), room.max + apart()};
        return std::ranges::none_of(boxes, [&](const Rect& box) { return !box.Intersection(padded).empty(); });
    };
    int cases = 0;
    for (const Vec2 size : {Vec2(1280, 960), Vec2(1280, 720), Vec2(1680, 720)}) {
        for (const auto& [language, names] : languages) {
            input::SetScreenSize(size);
            text::SetLanguage(language);
            RunFor(0.2f);
            const Rect canvas = Canvas::Bounds();
            std::vector<Rect> boxes = LabelClearance::Obstacles(screen);
            for (const Rect& box : LabelClearance::Obstacles(Canvas::Layer(CanvasLayer::Tips))) boxes.push_back(box);
            ASSERT_GE(boxes.size(), 8u) << size.x << "x" << size.y;
            const std::vector<Rect> captions = LabelClearance::Captions(screen);
            ASSERT_FALSE(captions.empty()) << size.x << "x" << size.y;
            for (const std::string& name : names) {
                Object& plate = Stack(theme::WorldText(Verbatim(name)).FontSize(36)).Build(layer);
                Step();
                const Vec2 extent = LabelClearance::Extent(plate).size();
                ASSERT_GT(extent.x, 0);
                // Where the plate's middle is put, and the room it would take once clear, if that is the nearest.
                struct Put {
                    std::string what;
                    Vec2 at;
                    Rect clear;
                };
                std::vector<Put> puts;
                const auto room = [&](Vec2 centre) { return Rect::Around(centre, extent); };
                const float gap = LabelClearance::kGap, off = apart();
                for (size_t b = 0; b < boxes.size(); ++b) {
                    const Rect& box = boxes[b];
                    const float x = box.centre().x, y = box.centre().y;
                    const float third = extent.y / 3;
                    puts.push_back({fmt::format("over the lower edge of box {}", b),
                                    {x, box.min.y + third},
                                    room({x, box.min.y - off - extent.y / 2})});
                    puts.push_back({fmt::format("over the upper edge of box {}", b),
                                    {x, box.max.y - third},
                                    room({x, box.max.y + off + extent.y / 2})});
                    puts.push_back({fmt::format("in the middle of box {}", b), {x, y}, Rect()});
                }
                for (const float y : {-0.25f, 0.f, 0.25f}) {
                    const float at = canvas.centre().y + y * canvas.size().y;
                    puts.push_back(
                        {"cut by the right edge", {canvas.max.x, at}, room({canvas.max.x - gap - extent.x / 2, at})});
                    puts.push_back(
                        {"cut by the left edge", {canvas.min.x, at}, room({canvas.min.x + gap + extent.x / 2, at})});
                }
                for (const float x : {-0.3f, 0.3f}) {
                    const float at = canvas.centre().x + x * canvas.size().x;
                    puts.push_back(
                        {"cut by the top edge", {at, canvas.max.y}, room({at, canvas.max.y - gap - extent.y / 2})});
                }
                for (const Put& put : puts) {
                    plate.position = Vec3(put.at, 0) - layer.WorldPosition();
                    // Long enough for a plate that glides the length of a button to have come to rest.
                    RunFor(1);
                    const std::string what =
                        fmt::format("{} at {}x{}: \"{}\" {}", cases, size.x, size.y, name, put.what);
                    ++cases;
                    const bool seen = probe::IsVisible(*plate.children().front());
                    const Rect at = LabelClearance::Extent(plate);
                    if (seen) {
                        EXPECT_EQ(at.Intersection(canvas), at) << what;
                        // Clear of every box by the margin, less a pixel for rounding.
                        const Rect margin{at.min - (off - 2), at.max + (off - 2)};
                        for (const Rect& box : boxes) EXPECT_TRUE(box.Intersection(margin).empty()) << what;
                        EXPECT_FALSE(on_a_captions_line(at, captions, 2)) << what;
                    }
                    if (!put.clear.empty() && free(put.clear, boxes, captions, canvas)) {
                        EXPECT_TRUE(seen) << what;
                    }
                }
                Destroy(plate);
                Step();
            }
            // The way on's label, in each corner of the screen among its boxes, and beside it with the exit's point
            // just past the screen's edge: it shows whatever it must cross, wholly on the screen and clear of every
            // box.
            way_on.SetActive(true);
            const auto point_at = [&](Vec2 at) {
                point.SetWorldPosition(Camera::Main()->ScreenToRay(Canvas::ToScreen(at)).At(5));
                RunFor(1);
            };
            point_at(canvas.centre());
            const Vec2 extent = LabelClearance::Extent(way_on).size();
            ASSERT_GT(extent.x, 0) << size.x << "x" << size.y;
            for (const Vec2 corner : {Vec2(1, -1), Vec2(-1, -1), Vec2(1, 1), Vec2(-1, 1)}) {
                const Vec2 at = canvas.centre() + corner * canvas.size() * 0.5f;
                // The label stands over its point: so high that it is just inside the screen's top or bottom.
                const float inside = corner.y < 0 ? at.y + 10 : at.y - extent.y - 10;
                const std::pair<const char*, Vec2> puts[] = {
                    {"in", {at.x - corner.x * (extent.x / 2 + 10), inside}},
                    {"just past", {at.x + corner.x * extent.x / 4, corner.y < 0 ? at.y - extent.y / 3 : inside}},
                };
                for (const auto& [where, put] : puts) {
                    point_at(put);
                    const std::string what =
                        fmt::format("{} at {}x{}: the way on's label {} the {} {} corner", cases, size.x, size.y, where,
                                    corner.y < 0 ? "bottom" : "top", corner.x < 0 ? "left" : "right");
                    ++cases;
                    const bool seen = probe::IsVisible(way_on_name);
                    EXPECT_TRUE(seen) << what;
                    if (!seen) continue;
                    const Rect shown = LabelClearance::Extent(way_on);
                    EXPECT_EQ(shown.Intersection(canvas), shown) << what;
                    const Rect margin{shown.min - (apart() - 2), shown.max + (apart() - 2)};
                    for (const Rect& box : boxes) EXPECT_TRUE(box.Intersection(margin).empty()) << what;
                    EXPECT_FALSE(on_a_captions_line(shown, captions, 2)) << what;
                }
            }
            // Along the bottom row of buttons, with the exit's point just past the bottom edge: over each button of
            // the lower quarter and just beside it, where the label would press against the button's caption.
            for (size_t b = 0; b < boxes.size(); ++b) {
                const Rect& box = boxes[b];
                if (box.centre().y > canvas.min.y + canvas.size().y / 4) continue;
                const float below = canvas.min.y - extent.y / 3;
                const std::pair<const char*, float> puts[] = {
                    {"over", box.centre().x},
                    {"left of", box.min.x - extent.x / 2},
                    {"right of", box.max.x + extent.x / 2},
                };
                for (const auto& [where, x] : puts) {
                    point_at({x, below});
                    const std::string what = fmt::format("{} at {}x{}: the way on's label at the bottom, {} box {}",
                                                         cases, size.x, size.y, where, b);
                    ++cases;
                    EXPECT_TRUE(probe::IsVisible(way_on_name)) << what;
                    if (!probe::IsVisible(way_on_name)) continue;
                    const Rect shown = LabelClearance::Extent(way_on);
                    EXPECT_EQ(shown.Intersection(canvas), shown) << what;
                    const Rect margin{shown.min - (apart() - 2), shown.max + (apart() - 2)};
                    for (const Rect& other : boxes) EXPECT_TRUE(other.Intersection(margin).empty()) << what;
                    EXPECT_FALSE(on_a_captions_line(shown, captions, 2)) << what;
                }
            }
            point.position = point_home;
            way_on.SetActive(false);
        }
    }
}

// A talk's panel stands over the map from a layer of its own: a plate put over its upper edge, at its middle or by its
// side steps clear of it or hides while it stands; once the panel has gone, the plates forget it.
TEST_F(LabelClearanceTest, PlatesKeepOffAStandingTalksPanel) {
    Play();
    ReadTheOpening();
    TalkManager& talk = *TalkManager::Instance();
    Object& layer = *GlobalThings::Instance()->_hud_p;
    for (Object* plate : layer.children()) plate->SetActive(false);
    const ChatList lines = {{{}, {"村长", "Village Elder"}, {"一", "One"}}};
    for (const ScreenShape& shape : kScreenShapes) {
        shape.Take();
        RunFor(0.2f);
        Object& plate = Stack(theme::WorldText(Verbatim("Weapon Keeper")).FontSize(36)).Build(layer);
        Step();
        talk.Start(talk.ShowTalkList(lines, 0));
        RunFor(0.8f);
        Object& panel = *Canvas::Get().object().Find("talk_panel");
        const std::vector<Rect> boxes = LabelClearance::Obstacles(*panel.parent());
        ASSERT_FALSE(boxes.empty()) << shape.Name();
        const Rect frame = LabelClearance::Extent(*panel.parent());
        const float third = LabelClearance::Extent(plate).size().y / 3;
        struct Put {
            const char* what;
            Vec2 at;
            bool shows;  // there is room for it near by
        };
        const Put puts[] = {
            {"over the upper edge", {frame.centre().x, frame.max.y - third}, true},
            {"over the upper left corner", {frame.min.x + 100, frame.max.y - third}, true},
            {"in the middle", frame.centre(), false},
        };
        for (const Put& put : puts) {
            plate.position = Vec3(put.at, 0) - layer.WorldPosition();
            RunFor(0.4f);
            const bool seen = probe::IsVisible(*plate.children().front());
            const Rect at = LabelClearance::Extent(plate);
            if (put.shows) {
                EXPECT_TRUE(seen) << shape.Name() << " " << put.what;
            }
            if (!seen) continue;
            for (const Rect& box : boxes) EXPECT_TRUE(box.Intersection(at).empty()) << shape.Name() << " " << put.what;
        }
        for (int line = 0; talk.IsTalking() && line < 5; ++line) {
            talk.OnClickNext();
            RunFor(0.6f);
        }
        RunFor(1);
        for (const Rect& kept : layer.Get<LabelClearance>()->obstacles()) {
            EXPECT_NE(kept, boxes.front()) << shape.Name() << " once the panel has gone";
        }
        Destroy(plate);
        Step();
    }
}

// The alpha that an object is drawn with, with all that holds it.
float ChainAlpha(const Object& object) {
    float alpha = 1;
    for (const Object* at = &object; at; at = at->parent()) alpha *= at->alpha;
    return alpha;
}

// How a box is seen: of a round button, its plate.
float SeenAlpha(const Object& object) {
    return ChainAlpha(object) * (HudFade::IsFace(object) ? object.Get<Sprite>()->color().a : 1);
}

// Where a box of the map screen shows, all its parts together.
Rect BoxOf(const Object& object) {
    return LabelClearance::Extent(object);
}

// The elder's gift falls at the hero's feet at the start: the names of the two stacks stand clear of the hero's figure
// and of his plate, on every shape of screen and in both languages, or fade.
TEST_F(LabelClearanceTest, DropsNamesAtTheHerosFeetStandClearOfHisFigureAndPlate) {
    Play();
    ReadTheOpening();
    MapControl& map = *MapControl::Instance();
    Object& layer = *GlobalThings::Instance()->_hud_p;
    const CharControl& leader = *map._map_heros.front();
    for (const ScreenShape& screen_shape : kScreenShapes) {
        screen_shape.Take();
        RunFor(0.2f);
        const std::string shape = screen_shape.Name();
        const Vec3 feet = map._main_hero->object().WorldPosition();
        for (const auto type : {eEquipMatItemType::Other_FaLiYaoShui, eEquipMatItemType::Other_ShengMingYaoShui})
            map.DropItem(EquipMatItem::GenerateEquipMatByType(type, 3), feet, 0, true);
        // Fallen, and not yet taken.
        RunFor(1);
        const Rect figure = LabelClearance::FigureBox(map._main_hero->object());
        const Rect plate = LabelClearance::Extent(leader.GetMapHud()->object());
        ASSERT_FALSE(figure.empty()) << shape;
        ASSERT_FALSE(plate.empty()) << shape;
        int names = 0, shown = 0;
        for (const UIDropItem* drop : layer.GetAllBelow<UIDropItem>()) {
            ++names;
            if (!probe::IsVisible(drop->_name->object())) continue;
            ++shown;
            const Rect name = LabelClearance::Extent(drop->object());
            EXPECT_TRUE(name.Intersection(figure).empty()) << shape << ": " << drop->_name->text();
            EXPECT_TRUE(name.Intersection(plate).empty()) << shape << ": " << drop->_name->text();
        }
        EXPECT_EQ(names, 2) << shape;
        // There is room beside him: they step aside rather than fade.
        EXPECT_EQ(shown, 2) << shape;
        RunFor(3);
        EXPECT_FALSE(layer.GetBelow<UIDropItem>()) << shape;
    }
}

// A fight's loot falls in a heap where the foe stood, a little off the team, a few at a time: on every shape of screen
// and in both languages, from the moment each lands until they are taken, no two of their names that show lie over
// one another.
TEST_F(LabelClearanceTest, TheNamesOfAHeapOfLootNeverLieOverOneAnother) {
    Play();
    ReadTheOpening();
    MapControl& map = *MapControl::Instance();
    Object& layer = *GlobalThings::Instance()->_hud_p;
    const auto kinds = {eEquipMatItemType::SkillRune_YeHuo,
                        eEquipMatItemType::SkillRune_JingLei,
                        eEquipMatItemType::Other_FaLiYaoShui,
                        eEquipMatItemType::Other_ShengMingYaoShui,
                        eEquipMatItemType::ShouGu,
                        eEquipMatItemType::YuanMu};
    for (const ScreenShape& screen_shape : kScreenShapes) {
        screen_shape.Take();
        RunFor(0.2f);
        const std::string shape = screen_shape.Name();
        const Vec3 foe = map._main_hero->object().WorldPosition() + Vec3(0.9f, 0.5f, 0.4f);
        float delay = 0;
        for (const auto kind : kinds) {
            const float x = 0.1f * static_cast<float>(static_cast<int>(kind) % 3 - 1);
            map.DropItem(EquipMatItem::GenerateEquipMatByType(kind, 2), foe + Vec3(x, 0, -0.1f), delay, true);
            delay += 0.05f;
        }
        int most_shown = 0;
        for (int frame = 0; frame < 150; ++frame) {
            Step();
            std::vector<std::pair<std::string, Rect>> shown;
            for (const UIDropItem* drop : layer.GetAllBelow<UIDropItem>()) {
                if (probe::IsVisible(drop->_name->object()))
                    shown.emplace_back(drop->_name->text(), LabelClearance::Extent(drop->object()));
            }
            most_shown = std::max(most_shown, static_cast<int>(shown.size()));
            for (size_t i = 0; i < shown.size(); ++i) {
                for (size_t j = i + 1; j < shown.size(); ++j)
                    EXPECT_TRUE(shown[i].second.Intersection(shown[j].second).empty())
                        << shape << ", frame " << frame << ": " << shown[i].first << " over " << shown[j].first;
            }
        }
        EXPECT_GE(most_shown, 4) << shape;
        map.GatherDrops();
        RunFor(1);
    }
}

// Back on the map from a won fight beside the team, the fallen group's plate waits over it while it falls and fades,
// and its loot falls where it stood, a soul named after the foe among it: wherever it stood about the team, on every
// shape of screen and in both languages, neither the plate nor a name of the loot, while they show, lies over a
// hero's plate.
// A heal, a potion or a spring sends numbers leaping from every hero's plate. They fly their own way: the plates of the
// team at rest stay over their figures while the numbers rise, rather than being carried off with them.
TEST_F(LabelClearanceTest, NumbersLeapingFromTheTeamsPlatesLeaveThePlatesWhereTheyStand) {
    Play();
    ReadTheOpening();
    MapControl& map = *MapControl::Instance();
    SetTeam({0, 1, 2}, 10);
    map.SetupMapHero();
    RunFor(3);
    std::vector<std::pair<CharControl*, Vec3>> rest;
    for (int index = 0; CharControl* member = map.GetMapHeroByIndex(index); ++index) {
        const Object& display = member->GetMapHud()->object();
        ASSERT_FALSE(display.children().empty());
        rest.emplace_back(member, display.children().front()->position);
    }
    ASSERT_EQ(rest.size(), 3u);
    for (int index = 0; const auto& [member, at] : rest) {
        member->SetHp(1);
        member->AddHP(100, false, true, 0.1f * index);
        member->AddMP(10, false, true, 0.1f * index++ + 0.05f);
    }
    for (int frame = 0; frame < 100; ++frame) {
        Step();
        for (int index = 0; const auto& [member, at] : rest) {
            const Vec3 now = member->GetMapHud()->object().children().front()->position;
            ASSERT_LT(glm::distance(now, at), 1) << "hero " << index << " at frame " << frame;
            ++index;
        }
    }
}

// A team that walks east goes in a line, its plates side by side: the experience that a won fight gives each rises
// as three bare texts, which never stand so near one another at one height that they read as one line, however wide
// the numbers and the screen.
TEST_F(LabelClearanceTest, TipsOverATeamInALineKeepAWordsGapApart) {
    Play();
    ReadTheOpening();
    MapControl& map = *MapControl::Instance();
    Object& layer = *GlobalThings::Instance()->_hud_p;
    SetTeam({0, 1, 2}, 10);
    map.SetupMapHero();
    RunFor(1);
    const Vec3 start = map._main_hero->object().position;
    for (const ScreenShape& screen_shape : kScreenShapes) {
        screen_shape.Take();
        for (const char* gained : {"EXP +5", "EXP +15", "EXP +105", "EXP +1050"}) {
            const std::string what = fmt::format("{}, {}", screen_shape.Name(), gained);
            map._main_hero->DirectMoveTo(start);
            RunFor(1);
            JoyStickControl::Instance()->SetMoveTarget(start + Vec3(4, 0, 0));
            RunFor(1.2f);
            std::vector<float> depths;
            for (const CharControl* hero : map._map_heros) depths.push_back(hero->GetMapHero()->object().position.z);
            ASSERT_EQ(depths.size(), 3u);
            ASSERT_LT(std::ranges::max(depths) - std::ranges::min(depths), 0.3f)
                << what << ": the team walks in a line";
            for (const CharControl* hero : map._map_heros) hero->GetMapHud()->ShowTip(gained);
            const float gap = LabelClearance::kTipGap * Canvas::PixelsPerUnit();
            int seen = 0;
            for (int frame = 0; frame < 40; ++frame) {
                Step();
                std::vector<Rect> tips;
                for (Label* label : layer.GetAllBelow<Label>()) {
                    if (label->text() == gained && probe::IsVisible(label->object()))
                        tips.push_back(probe::ScreenRect(label->object()));
                }
                seen += tips.size() == 3;
                for (size_t i = 0; i < tips.size(); ++i) {
                    for (size_t j = i + 1; j < tips.size(); ++j) {
                        const Rect &a = tips[i], &b = tips[j];
                        const bool level = a.min.y < b.max.y && b.min.y < a.max.y;
                        const float apart = std::max(a.min.x - b.max.x, b.min.x - a.max.x);
                        EXPECT_TRUE(!level || apart >= gap - 1)
                            << what << ", frame " << frame << ": two stand " << apart << " apart at one height";
                    }
                }
            }
            EXPECT_GT(seen, 0) << what;
            RunFor(3);
        }
    }
}

TEST_F(LabelClearanceTest, AFallenFoesNamesNeverLieOverAHerosPlate) {
    Play();
    ReadTheOpening();
    MapControl& map = *MapControl::Instance();
    BattleControl& battle = *BattleControl::Instance();
    Object& layer = *GlobalThings::Instance()->_hud_p;
    const Vec3 places[] = {{0, 0, 0.5f}, {0, 0, -0.5f}, {0.5f, 0, 0}, {-0.5f, 0, 0}, {0.2f, 0, 0.3f}};
    for (const ScreenShape& screen_shape : kScreenShapes) {
        screen_shape.Take();
        for (const Vec3& offset : places) {
            const std::string what = fmt::format("{}, the foe at {} {}", screen_shape.Name(), offset.x, offset.z);
            SetTeam({0, 1, 2}, 26);
            map.SetupMapHero();
            RunFor(1);
            Object& place = map._map_thing_p->AddChild("opponent");
            place.position = map._cur_pos->position + offset;
            place.rotation.y = 180;
            EnemyGroupDefine& foe = place.Add<EnemyGroupDefine>(
                MakeGroup({"skeletons/mad_king", "skeletons/warrior"}, eEnemyGroupType::Boss));
            foe.SetLevel(4);
            map.SetCurrentEnemy(foe);
            battle.EnterBattle(foe);
            ASSERT_TRUE(RunUntil([&] { return battle._state == eBattleState::InBattle && !battle._casting_action; }))
                << what;
            const Ref<UnitHudInfoControl> plate = foe.GetHud();
            ASSERT_TRUE(plate) << what;
            const Vec3 fell = foe.GetSubModel()->object().WorldPosition() + Vec3(0, 0.5f, -0.1f);
            const std::vector<Ref<CharControl>> foes(battle._enemy_list.begin(), battle._enemy_list.end());
            for (const Ref<CharControl>& enemy : foes) {
                if (enemy && battle.InBattle()) enemy->TakeDamage({.damage = 1'000'000});
            }
            ASSERT_TRUE(RunUntil([&] { return !battle.InBattle(); }, 20)) << what;
            map.DropItem(MoHun::GenerateMoHunBuType(eMoHunType::KuLouZhangLao), fell, 0.05f);
            map.DropItem(EquipMatItem::GenerateEquipMatByType(eEquipMatItemType::SkillRune_JingLei, 1),
                         fell + Vec3(0.1f, 0, 0), 0.1f, true);
            // Where each shows, on the screen: the foe's name and bar, the names of the loot, and each hero's level
            // and bars, without the tips that rise over them.
            const auto on_screen = [](Object& part) {
                Rect box = probe::ScreenRect(part);
                if (box.min.y > box.max.y) std::swap(box.min.y, box.max.y);
                return box;
            };
            int plates_seen = 0, heroes_seen = 0;
            for (int frame = 0; frame < 200; ++frame) {
                Step();
                std::vector<std::pair<std::string, Rect>> names;
                if (plate && probe::IsVisible(plate->_name->object())) {
                    names.emplace_back(plate->_name->text(), on_screen(plate->_name->object()));
                    names.emplace_back(plate->_name->text() + "'s bar", on_screen(plate->_hp_progress->object()));
                    ++plates_seen;
                }
                for (UIDropItem* drop : layer.GetAllBelow<UIDropItem>()) {
                    if (probe::IsVisible(drop->_name->object()))
                        names.emplace_back(drop->_name->text(), on_screen(drop->_bg->object()));
                }
                for (const CharControl* hero : map._map_heros) {
                    UnitHudInfoControl* bar = hero->GetMapHud();
                    if (!bar || !probe::IsVisible(bar->_lv->object())) continue;
                    ++heroes_seen;
                    for (Object* part : {&bar->_lv->object(), &bar->_hp_progress->object()}) {
                        const Rect box = on_screen(*part);
                        for (const auto& [name, at] : names)
                            EXPECT_TRUE(at.Intersection(box).empty())
                                << what << ", frame " << frame << ": " << name << " over " << hero->GetName();
                    }
                }
            }
            EXPECT_GT(plates_seen, 0) << what;
            EXPECT_GT(heroes_seen, 0) << what;
            map.GatherDrops();
            RunFor(3);
        }
    }
}

// A person who stands under the stick, the potion button or the minimap fades that box, and that one alone, while his
// plate stands clear of every box or fades. The stick keeps the alpha that its control set gives it, stays whole while
// a finger steers with it, and the button still opens its bar. Of the button only the plate fades: its picture and
// its caption stay whole. Once he has gone, the box is whole again. An alpha that a box's owner gives it is multiplied,
// not lost.
TEST_F(LabelClearanceTest, AFigureUnderABoxOfTheInterfaceFadesItAndItStillAnswers) {
    Play();
    ReadTheOpening();
    MapControl& map = *MapControl::Instance();
    Object& canvas = Canvas::Get().object();
    // Someone of the village, put where the camera shows his middle at a point of the canvas.
    std::vector<NPCActionControl*> folk = map._map_thing_p->GetAllBelow<NPCActionControl>();
    const auto someone = std::ranges::find_if(folk, [](const NPCActionControl* npc) { return npc->_is_figure; });
    ASSERT_NE(someone, folk.end());
    Object& person = (*someone)->object();
    const Vec3 home = person.WorldPosition();
    // The others of the village go indoors, so that he alone stands where the boxes are.
    for (NPCActionControl* other : folk)
        if (&other->object() != &person) other->object().SetActive(false);
    const auto stand_at = [&](Vec2 middle) { StandAt(person, person, middle); };
    const JoyStickControl& stick = *JoyStickControl::Instance();
    for (const ScreenShape& screen_shape : kScreenShapes) {
        screen_shape.Take();
        RunFor(0.2f);
        const std::string shape = screen_shape.Name();
        const char* const names[] = {"joystick", "open_potions", "minimap"};
        for (const char* name : names) {
            Object& box = *Ref(canvas.Find(name));
            stand_at(BoxOf(box).centre());
            RunFor(HudFade::kFadeTime + 0.1f);
            const std::string what = shape + ", under " + name;
            EXPECT_TRUE(LabelClearance::FigureBox(person).Intersection(BoxOf(box)) != Rect()) << what;
            EXPECT_NEAR(SeenAlpha(box), HudFade::kFaded, 0.01f) << what;
            // His own plate, which a faded box does not let through: it stands whole on the screen and clear of
            // every box, or it fades.
            if (probe::IsVisible((*someone)->_hud->_name->object())) {
                const Rect plate = LabelClearance::Extent((*someone)->_hud->object());
                EXPECT_EQ(plate.Intersection(Canvas::Bounds()), plate) << what;
                for (const Rect& other : LabelClearance::Obstacles(*map._map_ui))
                    EXPECT_TRUE(other.Intersection(plate).empty()) << what << ", his plate";
            }
            EXPECT_EQ(HudFade::IsFace(box), std::string(name) == "open_potions") << what;
            if (HudFade::IsFace(box)) {
                EXPECT_EQ(ChainAlpha(box), 1) << what;
                for (const Object* part : box.children()) {
                    const Widget* shown =
                        part->Get<Label>() ? static_cast<const Widget*>(part->Get<Label>()) : part->Get<Sprite>();
                    if (shown && part->active()) {
                        EXPECT_EQ(ChainAlpha(*part) * shown->color().a, 1) << what;
                    }
                }
            }
            for (const char* other : names) {
                if (other == name) continue;
                EXPECT_EQ(SeenAlpha(*Ref(canvas.Find(other))), 1) << what << ", " << other;
            }
            EXPECT_EQ(stick._joystick_p->_target_alpha, 1) << what;
            EXPECT_EQ(stick._joystick_p->object().alpha, 1) << what;
            if (std::string(name) == "joystick") {
                // A finger on the stick, steering, keeps it whole; once lifted, it fades again.
                const Vec2 at = Canvas::ToScreen(BoxOf(box).centre());
                input::Post({input::Event::Kind::Down, at});
                RunFor(HudFade::kFadeTime + HudFade::kLookEvery + 0.1f);
                EXPECT_EQ(SeenAlpha(box), 1) << what << ", held";
                input::Post({input::Event::Kind::Up, at});
                RunFor(HudFade::kFadeTime + HudFade::kLookEvery + 0.1f);
                EXPECT_NEAR(SeenAlpha(box), HudFade::kFaded, 0.01f) << what << ", let go";
                stand_at(BoxOf(box).centre());
            }
            if (std::string(name) == "open_potions") {
                // A touch that goes through the hit test, as a finger's would, with no dialog in the way.
                CloseEverything();
                const Vec2 at = Canvas::ToScreen(BoxOf(box).centre());
                for (const auto kind : {input::Event::Kind::Down, input::Event::Kind::Up}) {
                    input::Post({kind, at});
                    Step();
                }
                Object& bar = *Ref(canvas.Find("potion_bar"));
                EXPECT_TRUE(probe::IsVisible(bar)) << what;
                bar.SetActive(false);
            }
            person.SetWorldPosition(home);
            RunFor(HudFade::kFadeTime + 0.1f);
            EXPECT_EQ(SeenAlpha(box), 1) << what;
        }
        // The map's name and the purse are read at a glance: they stay whole over him.
        for (const char* glance : {"map_title", "counters"}) {
            Object& box = *Ref(canvas.Find(glance));
            stand_at(BoxOf(box).centre());
            RunFor(HudFade::kFadeTime + 0.1f);
            EXPECT_EQ(SeenAlpha(box), 1) << shape << ", under " << glance;
            person.SetWorldPosition(home);
        }
    }
    // An alpha that the button's owner gives it, before and while he stands there, is kept under the fade.
    Object& button = *Ref(canvas.Find("open_potions"));
    button.alpha = 0.6f;
    stand_at(BoxOf(button).centre());
    RunFor(HudFade::kFadeTime + 0.1f);
    EXPECT_NEAR(SeenAlpha(button), 0.6f * HudFade::kFaded, 0.01f);
    button.alpha = 0.8f;
    RunFor(0.1f);
    EXPECT_NEAR(SeenAlpha(button), 0.8f * HudFade::kFaded, 0.01f);
    person.SetWorldPosition(home);
    RunFor(HudFade::kFadeTime + 0.1f);
    EXPECT_FLOAT_EQ(SeenAlpha(button), 0.8f);
}

// A waystone that stands under a button, as the home stone does under the right-hand buttons at 4:3, fades the
// button as a person would, and the button is whole again once the stone is clear of it.
TEST_F(LabelClearanceTest, AWaystoneUnderAButtonFadesIt) {
    Play();
    ReadTheOpening();
    MapControl& map = *MapControl::Instance();
    Object& stone = *Ref(map._map_define->object().Find("p000"));
    const Vec3 home = stone.WorldPosition();
    Object& button = *Ref(Canvas::Get().object().Find("open_potions"));
    for (const ScreenShape& screen_shape : kScreenShapes) {
        screen_shape.Take();
        RunFor(0.2f);
        const std::string shape = screen_shape.Name();
        StandAt(stone, stone, BoxOf(button).centre(), shape);
        RunFor(HudFade::kFadeTime + 0.1f);
        EXPECT_NEAR(SeenAlpha(button), HudFade::kFaded, 0.01f) << shape;
        stone.SetWorldPosition(home);
        RunFor(HudFade::kFadeTime + 0.1f);
        EXPECT_EQ(SeenAlpha(button), 1) << shape;
    }
}

// A foe under the buttons fades them as a person would; once he is beaten, though he still lies there until the smoke
// takes him, they are whole again.
TEST_F(LabelClearanceTest, AFoeUnderTheButtonsFadesThemUntilHeIsBeaten) {
    Play();
    ReadTheOpening();
    MapControl& map = *MapControl::Instance();
    Object& button = *Ref(Canvas::Get().object().Find("open_potions"));
    Object& place = map._map_thing_p->AddChild("opponent");
    place.position = map._cur_pos->position + Vec3(0, 0, 0.5f);
    EnemyGroupDefine& foe = place.Add<EnemyGroupDefine>(MakeGroup({"skeletons/warrior"}, eEnemyGroupType::Normal));
    foe.SetLevel(1);
    RunFor(0.5f);
    ASSERT_NE(foe.GetSubModel(), nullptr);
    Object& figure = foe.GetSubModel()->object();
    StandAt(place, figure, BoxOf(button).centre());
    RunFor(HudFade::kFadeTime + 0.1f);
    EXPECT_NEAR(SeenAlpha(button), HudFade::kFaded, 0.01f);
    foe.ShowMapDead(2);
    RunFor(HudFade::kFadeTime + HudFade::kLookEvery + 0.1f);
    ASSERT_TRUE(figure.active_in_scene());
    EXPECT_EQ(SeenAlpha(button), 1);
}

// Labels are placed nearest first; a later one that would cross one placed rises just clear of it, and one that
// would have to rise too far is hidden.
TEST(LabelArrangement, RisesClearOfNearerLabelsOrHides) {
    using Spot = LabelClearance::Spot;
    const auto box = [](float x, float y, float width = 100, float height = 40) {
        return Rect::Around({x, y}, {width, height});
    };
    constexpr float gap = LabelClearance::kGap;
    struct Case {
        const char* what;
        std::vector<Spot> spots;
        std::vector<float> rises;  // a negative one: hidden
    };
    const Case cases[] = {
        {"apart", {{box(0, 0), 5}, {box(300, 0), 6}}, {0, 0}},
        {"side by side, just touching the gap", {{box(0, 0), 5}, {box(100 + gap, 0), 6}}, {0, 0}},
        {"the farther rises over the nearer", {{box(0, 0), 5}, {box(20, 10), 6}}, {0, 40 - 10 + gap}},
        {"the order given does not matter", {{box(20, 10), 6}, {box(0, 0), 5}}, {40 - 10 + gap, 0}},
        {"a third stacks on both", {{box(0, 0), 5}, {box(0, 0), 6}, {box(0, 0), 7}}, {0, 40 + gap, -1}},
        {"a tall third still fits",
         {{box(0, 0), 5}, {box(0, 0), 6}, {box(0, 20, 100, 80), 7}},
         {0, 40 + gap, 2 * (40 + gap)}},
        {"nothing shown takes no room", {{Rect(), 1}, {box(0, 0), 5}}, {0, 0}},
        {"a rise past the limit hides it", {{box(0, 60, 100, 200), 1}, {box(0, 0, 100, 20), 5}}, {0, -1}},
        {"a tall one may rise by its own height",
         {{box(0, 0, 100, 20), 1}, {box(0, 0, 100, 200), 5}},
         {0, 10 + gap + 100}},
        {"one that keeps to a shorter reach hides past it",
         {{box(0, 0, 100, 20), 1}, {.box = box(0, 0, 100, 200), .distance = 5, .step = 20}},
         {0, -1}},
        {"and rises within it",
         {{box(0, 0, 100, 20), 1}, {.box = box(0, 100 + 2, 100, 200), .distance = 5, .step = 20}},
         {0, 10 + gap - 2}},
    };
    for (const Case& test : cases) {
        const auto placements = LabelClearance::Arrange(test.spots);
        ASSERT_EQ(placements.size(), test.rises.size()) << test.what;
        for (size_t i = 0; i < placements.size(); ++i) {
            if (test.rises[i] < 0) {
                EXPECT_FALSE(placements[i].shown) << test.what << ", label " << i;
                continue;
            }
            EXPECT_TRUE(placements[i].shown) << test.what << ", label " << i;
            EXPECT_FLOAT_EQ(placements[i].shift.y, test.rises[i]) << test.what << ", label " << i;
            EXPECT_EQ(placements[i].shift.x, 0) << test.what << ", label " << i;
        }
        // What is shown never crosses.
        for (size_t i = 0; i < placements.size(); ++i) {
            for (size_t j = i + 1; j < placements.size(); ++j) {
                if (!placements[i].shown || !placements[j].shown) continue;
                Rect a = test.spots[i].box, b = test.spots[j].box;
                a.min.y += placements[i].shift.y, a.max.y += placements[i].shift.y;
                b.min.y += placements[j].shift.y, b.max.y += placements[j].shift.y;
                EXPECT_TRUE(a.Intersection(b).empty()) << test.what << ", labels " << i << " and " << j;
            }
        }
    }
    // Far off, where the gap is lost in rounding, the layout still comes to an end, and shows no two crossing.
    const auto far = LabelClearance::Arrange({{box(0, 1e9f, 100, 1000), 5}, {box(0, 1e9f, 100, 1000), 6}});
    EXPECT_TRUE(far[0].shown);
    EXPECT_TRUE(!far[1].shown || far[1].shift.y >= 1000);
}

// A label steps the least way out of the interface and back onto the screen, and those of a row that crowd one
// another, or stand less than a row's gap apart, stand side by side a row's gap apart, level with the highest of them.
// A drop's name gives way: to every other label, nearer or not, and to the team's figures, on whichever side is
// nearest. An exit's label goes first, and as far as it must. A battle's plate that the screen's top leaves no room to
// rise steps beside the one it would rise over.
TEST(LabelArrangement, StepsAsideFromTheInterfaceAndStandsInARow) {
    using Spot = LabelClearance::Spot;
    const auto box = [](float x, float y, float width = 100, float height = 40) {
        return Rect::Around({x, y}, {width, height});
    };
    constexpr float gap = LabelClearance::kGap, row = LabelClearance::kRowGap, apart = LabelClearance::kInterfaceGap;
    const Rect everywhere{Vec2(-1e30f), Vec2(1e30f)}, screen{Vec2(-500), Vec2(500)};
    struct Case {
        const char* what;
        std::vector<Spot> spots;
        std::vector<Rect> interface;
        Rect bounds;
        std::vector<Vec2> shifts;  // a negative y past -1000: hidden
        std::vector<Rect> figures = {};
        std::vector<Rect> captions = {};  // texts among the interface's boxes
    };
    // A caption a common gap to the right of a label at the middle, level with it.
    const Rect caption{{50 + apart, -20}, {110 + apart, 20}};
    const Rect caption_left{{-110 - apart, -20}, {-50 - apart, 20}};
    constexpr float line = LabelClearance::kCaptionLineGapTimes * apart;
    // A hero half a label wide and five labels tall, standing over the middle.
    const Rect hero{{-30, -100}, {30, 100}};
    const Case cases[] = {
        {"a team at rest stands in a row, a row's gap between plates",
         {{box(0, 0), 5, 0}, {box(10, 5), 6, 0}, {box(-10, 10), 7, 0}},
         {},
         everywhere,
         {{-50 - -50, -10 - -20}, {-50 + 100 + row - -40, -10 - -15}, {-150 - row - -60, 0}}},
        {"one of a row just over another, not touching it, stands in the row all the same",
         {{box(0, 0), 5, 0}, {box(0, 70), 6, 0}},
         {},
         everywhere,
         {{-50 - row / 2, 70}, {50 + row / 2, 0}}},
        {"one of a row more than its height over another stands alone",
         {{box(0, 0), 5, 0}, {box(0, 100), 6, 0}},
         {},
         everywhere,
         {{0, 0}, {0, 0}}},
        {"two of a row side by side, touching, stand a row's gap apart",
         {{box(0, 0), 5, 0}, {box(100, 0), 6, 0}},
         {},
         everywhere,
         {{-row / 2, 0}, {row / 2, 0}}},
        {"and so do two a label's gap apart, one a little higher",
         {{box(0, 0), 5, 0}, {box(100 + gap, 6), 6, 0}},
         {},
         everywhere,
         {{(gap - row) / 2, 6}, {(row - gap) / 2, 0}}},
        {"two of a row a row's gap apart stand where they are",
         {{box(0, 0), 5, 0}, {box(100 + row, 0), 6, 0}},
         {},
         everywhere,
         {{0, 0}, {0, 0}}},
        {"one of a row that stands apart stands alone",
         {{box(0, 0), 5, 0}, {box(300, 0), 6, 0}},
         {},
         everywhere,
         {{0, 0}, {0, 0}}},
        {"those of no row only rise", {{box(0, 0), 5}, {box(10, 5), 6}}, {}, everywhere, {{0, 0}, {0, 40 - 5 + gap}}},
        {"under a bar at the top it drops below it",
         {{box(0, 110), 5}},
         {{{-200, 100}, {200, 200}}},
         everywhere,
         {{0, 100 - apart - 130}}},
        {"cut by the right edge it stands inside", {{box(480, 0), 5}}, {}, screen, {{500 - apart - 530, 0}}},
        {"cut by the top edge it stands inside", {{box(0, 490), 5}}, {}, screen, {{0, 500 - apart - 510}}},
        {"beside a tall button it steps aside",
         {{box(60, 0), 5}},
         {{{-20, -100}, {30, 100}}},
         everywhere,
         {{30 + apart - 10, 0}}},
        {"boxed in it is hidden", {{box(0, 0), 5}}, {{{-300, -300}, {300, 300}}}, everywhere, {{0, -2000}}},
        {"a later one with no room between the bar and a nearer one hides",
         {{box(0, 110), 5}, {box(0, 60), 6}},
         {{{-200, 100}, {200, 200}}},
         everywhere,
         {{0, 100 - apart - 130}, {0, -2000}}},
        {"a drop's name over a hero steps off his figure, to the side: too far to rise or drop",
         {{box(0, 0), 5, -1, false, true}},
         {},
         everywhere,
         {{30 + gap - -50, 0}},
         {hero}},
        {"a drop's name gives way to a plate even when it is nearer",
         {{box(0, 0), 6}, {box(0, 10), 5, -1, false, true}},
         {},
         everywhere,
         {{0, 0}, {0, 20 + gap - (10 - 20)}},
         {}},
        {"a drop's name below a plate that crowds it drops rather than go far aside",
         {{box(0, 30), 6}, {box(0, 0), 5, -1, false, true}},
         {},
         everywhere,
         {{0, 0}, {0, 30 - 20 - gap - 20}},
         {}},
        {"a drop's name with no room around the team fades",
         {{box(0, 0), 5, -1, false, true}},
         {},
         everywhere,
         {{0, -2000}},
         {{{-300, -300}, {300, 300}}}},
        {"a plate stands over its figure", {{box(0, 0), 5}}, {}, everywhere, {{0, 0}}, {hero}},
        {"an exit's label inside a large box goes as far as it must, the shortest way out",
         {{.box = box(0, 0), .distance = 5, .leads = true}},
         {{{-300, -300}, {300, 300}}},
         everywhere,
         {{0, 300 + apart - -20}}},
        {"an exit's label cut by the screen's corner under a box there comes onto the screen and over the box",
         {{.box = box(520, -480), .distance = 5, .leads = true}},
         {{{200, -500}, {500, -100}}},
         screen,
         {{500 - apart - 570, -100 + apart - -500}}},
        {"an exit's label with no room left on the screen fades",
         {{.box = box(0, 0), .distance = 5, .leads = true}},
         {{{-600, -600}, {600, 600}}},
         screen,
         {{0, -2000}}},
        // A battle's plate that must move goes a quarter of its width or half its height past what it must.
        {"a battle's plate with no room to rise under the screen's top steps beside the nearer one",
         {{box(0, 440), 5}, {.box = box(0, 450), .distance = 6, .steps_aside = true}},
         {},
         screen,
         {{0, 0}, {50 + gap - -50 + 100 / 4, 0}}},
        {"one that may not step aside hides there",
         {{box(0, 440), 5}, {box(0, 450), 6}},
         {},
         screen,
         {{0, 0}, {0, -2000}}},
        {"and one with room over the nearer still rises",
         {{box(0, 0), 5}, {.box = box(0, 10), .distance = 6, .steps_aside = true}},
         {},
         screen,
         {{0, 0}, {0, 40 - 10 + gap + 40 / 2}}},
        {"an exit's label level with a caption a common gap away moves along, off the caption's line",
         {{.box = box(0, 0), .distance = 5, .leads = true}},
         {caption},
         everywhere,
         {{apart - line - gap, 0}},
         {},
         {caption}},
        {"a plate between two captions on their line goes over it",
         {{box(0, 0), 5}},
         {caption, caption_left},
         everywhere,
         {{0, 20 + apart - -20}},
         {},
         {caption, caption_left}},
        {"a plate a gap over a caption's line stays, the common gap aside of it",
         {{box(0, 40 + apart), 5}},
         {caption},
         everywhere,
         {{0, 0}},
         {},
         {caption}},
        {"a box that is no text keeps only the common gap level with it",
         {{box(0, 0), 5}},
         {caption},
         everywhere,
         {{0, 0}}},
        {"an exit's label keeps its place before a nearer plate, which rises over it",
         {{box(0, 0), 5}, {.box = box(0, 0), .distance = 6, .leads = true}},
         {},
         everywhere,
         {{0, 40 + gap}, {0, 0}}},
    };
    for (const Case& test : cases) {
        const auto placements = LabelClearance::Arrange(test.spots, test.interface, test.bounds, ~size_t(0),
                                                        test.figures, LabelClearance::kInterfaceGap, test.captions);
        ASSERT_EQ(placements.size(), test.shifts.size()) << test.what;
        for (size_t i = 0; i < placements.size(); ++i) {
            if (test.shifts[i].y < -1000) {
                EXPECT_FALSE(placements[i].shown) << test.what << ", label " << i;
                continue;
            }
            EXPECT_TRUE(placements[i].shown) << test.what << ", label " << i;
            EXPECT_FLOAT_EQ(placements[i].shift.x, test.shifts[i].x) << test.what << ", label " << i;
            EXPECT_FLOAT_EQ(placements[i].shift.y, test.shifts[i].y) << test.what << ", label " << i;
        }
    }
}

}  // namespace
