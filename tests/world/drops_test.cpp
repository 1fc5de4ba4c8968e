#include <gmock/gmock.h>

#include "core/global_things.h"
#include "core/sound_manager.h"
#include "items/equipment/equipment_generator.h"
#include "items/materials/consume_item.h"
#include "items/storage/equipment_bag.h"
#include "items/storage/material_bag.h"
#include "items/storage/soul_bag.h"
#include "platform/render/model.h"
#include "platform/scene/timing.h"
#include "platform/text/text.h"
#include "platform/ui/view.h"
#include "platform/ui/widgets/label.h"
#include "platform/ui/widgets/sprite.h"
#include "support/battle_setup.h"
#include "support/game_test.h"
#include "support/ground.h"
#include "ui/inventory/global_show_get_item_tip.h"
#include "ui/inventory/show_get_tip.h"
#include "world/avatar/player_control.h"
#include "world/drops/map_drop_item.h"
#include "world/drops/map_drops.h"
#include "world/drops/ui_drop_item.h"
#include "world/map/map_control.h"
#include "world/popups/map_popups.h"

namespace {

using testing::ElementsAre;

class DropsTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        SetTeam({0}, 1);
        Step(2);
    }

    static MapControl& map() { return *MapControl::Instance(); }
    static EquipmentBag& bag() { return *EquipmentBag::Instance(); }
    static Object& huds() { return *GlobalThings::Instance()->_hud_p; }
    static int bones() { return MaterialBag::Instance()->GetItemCount(eEquipMatItemType::ShouGu); }
    static Vec3 Far() { return map()._main_hero->object().WorldPosition() + Vec3(1, 0.5f, 0); }

    static auto Bones(int count) { return EquipMatItem::GenerateEquipMatByType(eEquipMatItemType::ShouGu, count); }
    static std::shared_ptr<Equipment> Piece(int quality = 1) {
        return EquipmentGenerator::GenerateEquipment(30, 0, 0, eEquipmentType::None, -1, quality, 0, 0, 0);
    }
};

TEST_F(DropsTest, ADropUnderfootIsTakenFirstAndAFarOneByItself) {
    map().DropItem(Bones(1), std::nullopt, 0, true);
    map().DropItem(Bones(3), Far(), 0, true);
    RunFor(1.4f);
    EXPECT_EQ(bones(), 0);
    EXPECT_EQ(GroundDrops().at(0)->_hud->_name->text(), Bones(1)->_descname);
    EXPECT_EQ(GroundDrops().at(1)->_hud->_name->text(), Bones(1)->_descname + " x3");
    RunFor(0.3f);
    EXPECT_EQ(bones(), 1);
    RunFor(2.2f);
    EXPECT_EQ(bones(), 1);
    RunFor(1.5f);
    EXPECT_EQ(bones(), 4);
    EXPECT_TRUE(GroundDrops().empty());
    EXPECT_FALSE(huds().GetBelow<UIDropItem>(true));
}

// Nearer than 0.35 a drop is taken as soon as it may be, 1.5 s after it fell; farther, 2.5 s after that.
TEST_F(DropsTest, ADropWithinAThirdOfAUnitIsTakenAtOnceAndOneBeyondItByItself) {
    for (const auto& [away, first] : {std::pair{0.33f, 1.6f}, {0.37f, 4.1f}}) {
        const int before = bones();
        const Vec3 hero = map()._main_hero->object().WorldPosition();
        map().DropItem(Bones(1), hero + Vec3(away, 0, 0), 0, true);
        RunFor(first - 0.2f);
        EXPECT_EQ(bones(), before) << away;
        RunFor(0.2f);
        EXPECT_EQ(bones(), before + 1) << away;
    }
}

// A piece of quality four or five lands with a sound of its own; a soul always sounds, and shows its short name in
// white with a dark red outline.
TEST_F(DropsTest, EachKindOfDropLandsWithItsSoundAndASoulIsNamedShort) {
    std::vector<std::string>& sounds = Sounds();
    map().DropItem(Piece(3), Far(), 0, true);
    map().DropItem(Piece(4), Far(), 0.1f, true);
    map().DropItem(Bones(2), Far(), 0.2f, true);
    map().DropItem(Piece(5), Far(), 0.3f, false);
    map().DropItem(MoHun::GenerateMoHunBuType(eMoHunType::KuLou), Far(), 0.4f);
    RunFor(0.5f);
    EXPECT_THAT(sounds, ElementsAre("DropItem", "DropEquipEpic", "DropItem", "MoHunLvUp"));
    const Label& soul = *GroundDrops().at(4)->_hud->_name;
    EXPECT_EQ(soul.text(), MoHun::GetName(eMoHunType::KuLou, true));
    EXPECT_EQ(soul.color(), kWhite);
    EXPECT_EQ(soul.outline(), (Color{0.5f, 0, 0}));
}

TEST_F(DropsTest, AFullBagComplainsOnceAndTakesTheDropWhenThereIsRoom) {
    const auto spare = Piece();
    bag().AddItem(spare, false);
    while (!bag().IsFull()) ASSERT_TRUE(bag().AddItem(Piece(), false));
    TakeTips();
    map().DropItem(Piece(), std::nullopt, 0, true);
    RunFor(6);
    EXPECT_THAT(TakeTips(), ElementsAre(text::Get("tip_max_equipbag")));
    EXPECT_FALSE(GroundDrops().at(0)->_looted);
    bag().RemoveItem(*spare);
    RunFor(0.6f);
    EXPECT_TRUE(bag().IsFull());
}

TEST_F(DropsTest, NothingIsTakenDuringABattle) {
    map().DropItem(Bones(1), std::nullopt, 0, true);
    map().Show(false);
    RunFor(5);
    EXPECT_EQ(bones(), 0);
    map().Show(true);
    RunFor(2);
    EXPECT_EQ(bones(), 1);
}

TEST_F(DropsTest, GatheringTakesWhatLiesAndWhatHasYetToFallOnceEach) {
    map().DropItem(Bones(1), std::nullopt, 0, true);
    map().DropItem(Bones(2), Far(), 0, true);
    map().DropItem(MoHun::GenerateMoHunBuType(eMoHunType::KuLou), Far(), 3);
    RunFor(1.7f);
    map().GatherDrops();
    EXPECT_TRUE(GroundDrops().empty());
    RunFor(6);
    EXPECT_EQ(bones(), 3);
    EXPECT_EQ(SoulBag::Instance()->GetBagItemCount(), 1);
    EXPECT_FALSE(huds().GetBelow<UIDropItem>(true));
}

TEST_F(DropsTest, QuittingKeepsTheLoot) {
    map().DropItem(Bones(2), Far(), 1, true);
    Restart();
    Step(5);
    EXPECT_EQ(bones(), 2);
}

TEST_F(DropsTest, OnlyLesserPiecesAreDismantledAndTheirYieldIsGatheredToo) {
    std::vector<int> dismantled;
    MapDrops::Instance()->_dismantling_due.Connect(*this, [&](const std::shared_ptr<Equipment>& piece) {
        dismantled.push_back(piece->_data._quality);
        map().DropItem(Bones(1), std::nullopt, 0, true);
    });
    for (const bool option : {false, true}) {
        DataControl::SetAutoFenJie(option);
        for (const int quality : {3, 4}) map().DropItem(Piece(quality), Far(), 0, true);
        map().GatherDrops();
    }
    EXPECT_THAT(dismantled, ElementsAre(3));
    EXPECT_EQ(bones(), 1);
}

TEST_F(DropsTest, PopUpsGoByThemselvesAndSurviveBeingDestroyedEarly) {
    for (const bool early : {false, true}) {
        auto& heap = huds().AddChild().Add<GetGoldTip>();
        heap.Setup(50, map()._main_hero->object(), 0.2f);
        auto& battle = huds().AddChild().Add<MapGetGoldTip>();
        battle.Setup(50, 0.2f);
        EXPECT_EQ(heap._count->text(), "+50");
        EXPECT_EQ(battle._text->text(), "50");
        const Ref<Object> popups[] = {&heap.object(), &battle.object(),
                                      &Stack().With<MoveUpAndDestroy>(0.2f).Build(huds())};
        RunFor(0.1f);
        for (Object* popup : popups) EXPECT_TRUE(popup->alpha == 0 || !popup->active());
        RunFor(0.4f);
        for (Object* popup : popups) {
            EXPECT_TRUE(popup->alpha == 1 && popup->active());
            if (early) DestroyNow(*popup);
        }
        RunFor(2.5f);  // the longest lives 2.6 s after its delay
        for (const auto& popup : popups) EXPECT_FALSE(popup);
    }
}

// The gold of a heap fades in after its delay of game time (none when not above 0) and rises to 100 easing out.
TEST_F(DropsTest, AHeapsGoldFadesInAfterItsDelayAndRisesTo100) {
    const struct { float delay, scale; } cases[] = {{0, 1}, {0.2f, 1}, {-1, 1}, {0.2f, 2}};
    for (const auto& [delay, scale] : cases) {
        SCOPED_TRACE(testing::Message() << "delay " << delay << ", time scale " << scale);
        timing::SetScale(scale);
        float at = 0;
        // Runs on to `t` seconds of game time after the call.
        const auto to = [&](float t) {
            RunFor((t - at) / scale);
            at = t;
        };
        const float wait = std::max(delay, 0.f);
        auto& tip = huds().AddChild().Add<GetGoldTip>();
        tip._allp->position.y = -20;
        tip.Setup(50000, map()._main_hero->object(), delay);
        const Ref<Object> popup = &tip.object();
        EXPECT_EQ(tip._count->text(), "+50000");
        if (wait > 0) {
            to(wait - 0.04f);
            EXPECT_EQ(popup->alpha, 0);
            EXPECT_EQ(tip._allp->position.y, -20);
        }
        to(wait + 0.14f);
        EXPECT_EQ(popup->alpha, 1);
        to(wait + 0.26f);
        EXPECT_GT(tip._allp->position.y, 55);  // past the halfway mark of 40: easing out
        to(wait + 0.54f);
        EXPECT_NEAR(tip._allp->position.y, 100, 0.01f);
        to(wait + 0.95f);
        EXPECT_TRUE(popup);
        to(wait + 1.56f);
        EXPECT_FALSE(popup);
    }
    timing::SetScale(1);
}

// The gold of a battle and any rising widget show at once after their delay, rise 40 from where they stand easing in
// and out, and are gone 2.6 s after.
TEST_F(DropsTest, ABattlesGoldAndARisingWidgetRise40FromWhereTheyStand) {
    const auto gold = [&](float delay) {
        auto& tip = huds().AddChild().Add<MapGetGoldTip>();
        tip.object().alpha = 1;
        tip.object().position.y = 25;
        tip.Setup(120960, delay);
        EXPECT_EQ(tip._text->text(), "120960");
        EXPECT_EQ(tip.object().alpha, 0);
        return &tip.object();
    };
    const auto widget = [&](float delay) {
        Object& made = Stack().With<MoveUpAndDestroy>(delay).Build(huds());
        made.position.y = 25;
        return &made;
    };
    const struct {
        bool battle;
        float delay;
    } cases[] = {{true, 0}, {true, 0.4f}, {false, 0}, {false, 0.5f}, {false, -0.3f}};
    for (const auto& [battle, delay] : cases) {
        SCOPED_TRACE(testing::Message() << (battle ? "battle gold" : "rising widget") << ", delay " << delay);
        float at = 0;
        const auto to = [&](float t) {
            RunFor(t - at);
            at = t;
        };
        const float wait = std::max(delay, 0.f);
        const Ref<Object> popup = battle ? gold(delay) : widget(delay);
        if (wait > 0) {
            to(wait - 0.04f);
            EXPECT_TRUE(battle ? popup->alpha == 0 : !popup->active());
            EXPECT_EQ(popup->position.y, 25);
        } else {
            to(0.02f);
            EXPECT_TRUE(popup->active());
        }
        to(wait + 0.06f);
        EXPECT_EQ(popup->alpha, 1);  // no fade-in
        EXPECT_TRUE(popup->active());
        to(wait + 0.26f);
        EXPECT_LT(popup->position.y, 33);  // short of the quarter mark of 35: easing in
        to(wait + 1.1f);
        EXPECT_NEAR(popup->position.y, 65, 0.01f);
        to(wait + 1.55f);
        EXPECT_TRUE(popup);
        to(wait + 2.66f);
        EXPECT_FALSE(popup);
    }
}

// A rising widget that someone else destroys, before its fade or during it, is left alone from then on.
TEST_F(DropsTest, ARisingWidgetDestroyedByAnotherIsLeftAlone) {
    for (const bool fading : {false, true}) {
        SCOPED_TRACE(fading ? "while it fades" : "while it rises");
        Object& widget = Stack().With<MoveUpAndDestroy>().Build(huds());
        if (fading) {
            ASSERT_TRUE(RunUntil([&] { return widget.alpha < 1; }, 3));
        } else {
            RunFor(0.3f);
        }
        DestroyNow(widget);
        RunFor(4);
    }
}

// Each pop-up's wait before its fade counts from the end of its rise: a heap's gold lives 1.5 s past its delay, a
// battle's gold and a rising widget 2.6 s.
TEST_F(DropsTest, APopUpFadesOnlyAfterItHasRisenAndWaited) {
    const struct {
        const char* name;
        std::function<Object*()> make;
        float delay, fade, gone;  // from the end of the delay
    } cases[] = {
        {"heap's gold",
         [&] {
             auto& tip = huds().AddChild().Add<GetGoldTip>();
             tip.Setup(50000, map()._main_hero->object(), 0.2f);
             return &tip.object();
         },
         0.2f, 0.9f, 1.5f},
        {"battle's gold",
         [&] {
             auto& tip = huds().AddChild().Add<MapGetGoldTip>();
             tip.Setup(300, 0.5f);
             return &tip.object();
         },
         0.5f, 2, 2.6f},
        {"rising widget", [&] { return &Stack().With<MoveUpAndDestroy>(0.5f).Build(huds()); }, 0.5f, 2, 2.6f},
    };
    for (const auto& [name, make, delay, fade, gone] : cases) {
        SCOPED_TRACE(name);
        const Ref<Object> popup = make();
        RunFor(delay + fade - 0.04f);
        EXPECT_TRUE(popup && popup->alpha == 1) << (popup ? "already fading" : "already gone");
        RunFor(gone - fade);
        EXPECT_TRUE(popup);
        RunFor(0.1f);
        EXPECT_FALSE(popup);
    }
}

// A piece is named in the colour of its quality and stands above the lesser; a stack and a soul stand higher still;
// each name sits on a band 30 wider than it.
TEST_F(DropsTest, ANameShowsTheQualityByColourAndStandsByRank) {
    map().DropItem(Piece(2), Far(), 0, false);
    map().DropItem(Piece(4), Far(), 0, false);
    map().DropItem(Piece(5), Far(), 0, false);
    map().DropItem(Bones(1), Far(), 0, false);
    map().DropItem(MoHun::GenerateMoHunBuType(eMoHunType::KuLou), Far(), 0);
    // Their names show once they lie.
    RunFor(0.6f);
    std::vector<Color> colours;
    std::vector<int> depths;
    for (const MapDropItem* drop : GroundDrops()) {
        const UIDropItem& label = *drop->_hud;
        colours.push_back(label._name->color());
        depths.push_back(Widget::Of(label.object()).depth());
        EXPECT_NEAR(label._bg->size().x, label._name->PrintedSize().x + 30, 0.01f);
    }
    ASSERT_EQ(colours.size(), 5u);
    const Color expected[] = {
        Color::Bytes(34, 130, 240), {0.9f, 0.5f, 0.12f}, {1, 0.1f, 0.1f}, {0.75f, 0.75f, 0.75f}, kWhite};
    for (size_t i = 0; i < colours.size(); ++i) {
        EXPECT_NEAR(colours[i].r, expected[i].r, 0.01f) << i;
        EXPECT_NEAR(colours[i].g, expected[i].g, 0.01f) << i;
        EXPECT_NEAR(colours[i].b, expected[i].b, 0.01f) << i;
    }
    EXPECT_THAT(
        std::vector<int>({depths[1] - depths[0], depths[2] - depths[0], depths[3] - depths[0], depths[4] - depths[0]}),
        ElementsAre(2, 3, 3, 8));
}

// How far apart two colours stand for the eye, from 1 for the same light to 21 for black on white.
float Contrast(Color a, Color b) {
    const auto luminance = [](Color c) {
        const auto linear = [](float v) { return v <= 0.04045f ? v / 12.92f : std::pow((v + 0.055f) / 1.055f, 2.4f); };
        return 0.2126f * linear(c.r) + 0.7152f * linear(c.g) + 0.0722f * linear(c.b);
    };
    const float la = luminance(a) + 0.05f, lb = luminance(b) + 0.05f;
    return std::max(la, lb) / std::min(la, lb);
}

// A plate of that colour and opacity, over a ground of another.
Color Over(Color plate, Color ground) {
    return Mix(ground, plate.WithAlpha(1), plate.a);
}

// The name of a piece of any quality, in the colour the rules give it, stands out from its plate on the ground and
// on its toast, over the brightest ground (snow) and the darkest: either the letters or their outline do.
TEST_F(DropsTest, EveryQualitysNameReadsOnItsPlateOverAnyGround) {
    const Color qualities[] = {Color::Bytes(190, 190, 190), Color::Bytes(180, 230, 0), Color::Bytes(34, 130, 240),
                               Color::Bytes(230, 90, 250),  {0.9f, 0.5f, 0.12f},       {1, 0.1f, 0.1f}};
    const Color toast_plate = Color::Hex(0x1d1719).WithAlpha(0.84f);
    constexpr float kReadable = 4.5f;
    const Object& toasts = *GlobalShowGetItemTip::Instance()->_show_getitem_tip_p;
    for (int quality = 0; quality < 6; ++quality) {
        const auto piece = Piece(quality);
        ASSERT_EQ(piece->_data._quality, quality);
        map().DropItem(piece, Far(), 0, false);
        Step();
        const UIDropItem& label = *GroundDrops().back()->_hud;
        GlobalShowGetItemTip::Instance()->ShowGetItemTip(*piece, true, false);
        const ShowGetTip& toast = *toasts.children().back()->Get<ShowGetTip>();
        const Color name = qualities[quality];
        EXPECT_NEAR(label._name->color().r, name.r, 0.01f) << quality;
        EXPECT_NEAR(label._name->color().b, name.b, 0.01f) << quality;
        for (const Color ground : {kWhite, kBlack}) {
            const Color on_ground = Over(label._bg->color(), ground), on_toast = Over(toast_plate, ground);
            EXPECT_GE(std::max(Contrast(name, on_ground), Contrast(label._name->outline(), on_ground)), kReadable)
                << "quality " << quality << " on the ground, over " << ground.ToHex();
            EXPECT_GE(std::max(Contrast(name, on_toast), Contrast(toast._name->outline(), on_toast)), kReadable)
                << "quality " << quality << " on a toast, over " << ground.ToHex();
        }
    }
}

// A drop taken hides at once, and is gone a second later.
TEST_F(DropsTest, ADropTakenHidesAtOnceAndIsGoneASecondLater) {
    map().DropItem(Bones(1), std::nullopt, 0, true);
    ASSERT_TRUE(RunUntil([] { return bones() == 1; }, 3));
    const Ref<Object> drop = &GroundDrops().at(0)->object();
    EXPECT_FALSE(drop->Find("model")->active());
    RunFor(0.95f);
    EXPECT_TRUE(drop);
    RunFor(0.1f);
    EXPECT_FALSE(drop);
}

// While there is no hero nothing is taken, but the wait runs on, so a drop is taken as soon as a hero is back.
TEST_F(DropsTest, ADropWaitsForAHeroAndIsTakenAsSoonAsOneIsBack) {
    map().DropItem(Bones(1), map()._main_hero->object().WorldPosition() + Vec3(3, 0, 0), 0, true);
    const Ref<PlayerControl> hero = map()._main_hero;
    map()._main_hero = nullptr;
    RunFor(5);
    EXPECT_EQ(bones(), 0);
    map()._main_hero = hero;
    Step();
    EXPECT_EQ(bones(), 1);
}

// A drop is placed where it was earned, or at the hero, and falls to the ground in half a second.
TEST_F(DropsTest, ADropFallsToTheGroundInHalfASecondAndThenShowsItsName) {
    const Vec3 at = Far() + Vec3(0.5f, 0, 0);
    map().DropItem(Bones(1), at, 0, false);
    map().DropItem(Bones(2), std::nullopt, 0, false);
    Step();
    const Object& placed = GroundDrops().at(0)->object();
    const Object& name = GroundDrops().at(0)->_hud->object();
    EXPECT_GT(placed.WorldPosition().y, 0.3f);
    EXPECT_FALSE(name.active()) << "its name shows once it lies";
    RunFor(0.55f);
    EXPECT_LT(glm::distance(placed.WorldPosition(), Vec3(at.x, 0, at.z)), 1e-3f);
    EXPECT_TRUE(name.active());
    const Vec3 hero = map()._main_hero->object().WorldPosition();
    EXPECT_LT(glm::distance(GroundDrops().at(1)->object().WorldPosition(), Vec3(hero.x, 0, hero.z)), 1e-3f);
}

// Each kind of drop has its own look: the lesser pieces a glow by their quality, the orange and red ones the second
// of theirs when they are of an ancient grade, a piece of no known quality none and a black name.
TEST_F(DropsTest, EachKindOfDropHasItsGlowNameAndRank) {
    GlobalThings& things = *GlobalThings::Instance();
    const auto named = [](std::string name) { return [name](Object& glow) { glow.name = name; }; };
    for (int i = 0; i < 4; ++i) things._drop_effects_normal[i] = named("glow_normal" + std::to_string(i));
    for (int i = 0; i < 2; ++i) {
        things._drop_effects_orange[i] = named("glow_orange" + std::to_string(i));
        things._drop_effects_red[i] = named("glow_red" + std::to_string(i));
    }
    things._drop_effects_mohun[0] = named("glow_soul0");
    const auto piece = [](int quality, int yuangu) {
        auto made = Piece(std::min(quality, 5));
        made->_data._quality = quality;
        made->_data._yuangu = yuangu;
        return made;
    };
    auto potion = std::make_shared<ConsumeItem>();
    potion->_descname = "Potion";
    const struct {
        std::shared_ptr<ItemBase> item;  // none for a soul
        std::string glow, model;
        Color colour;
        int rank;  // above a piece of quality 0
    } kCases[] = {
        {piece(0, 0), "glow_normal0", "drops/casket", Color::Bytes(190, 190, 190), 0},
        {piece(3, 0), "glow_normal3", "drops/casket", Color::Bytes(230, 90, 250), 3},
        {piece(4, 0), "glow_orange0", "drops/casket", {0.9f, 0.5f, 0.12f}, 4},
        {piece(4, 1), "glow_orange1", "drops/casket", {0.9f, 0.5f, 0.12f}, 4},
        {piece(5, 0), "glow_red0", "drops/casket", {1, 0.1f, 0.1f}, 5},
        {piece(5, 3), "glow_red1", "drops/casket", {1, 0.1f, 0.1f}, 5},
        {piece(6, 0), "", "drops/casket", kBlack, 6},
        {Bones(5), "", "drops/pouch", {0.75f, 0.75f, 0.75f}, 5},
        {potion, "", "drops/pouch", {0, 1, 1}, 5},
        {nullptr, "glow_soul0", "drops/casket", kWhite, 10},
    };
    int base_depth = 0;
    for (const auto& [item, glow, model, colour, rank] : kCases) {
        SCOPED_TRACE(item ? item->_descname : "soul");
        if (item) {
            map().DropItem(item, Far(), 0, false);
        } else {
            map().DropItem(MoHun::GenerateMoHunBuType(eMoHunType::KuLou), Far(), 0);
        }
        const MapDropItem& drop = *GroundDrops().back();
        std::vector<std::string> glows;
        for (const Object* child : drop.object().children()) {
            if (child->name.starts_with("glow_")) glows.push_back(child->name);
        }
        EXPECT_EQ(glows, glow.empty() ? std::vector<std::string>{} : std::vector<std::string>{glow});
        EXPECT_EQ(bool(drop._drop_effect), !glow.empty());
        EXPECT_EQ(drop._item_model->Get<Model>()->path(), model);
        const UIDropItem& label = *drop._hud;
        EXPECT_EQ(label._name->color(), colour);
        const int depth = Widget::Of(label.object()).depth();
        if (rank == 0) base_depth = depth;
        EXPECT_EQ(depth - base_depth, rank);
        if (item == potion) {
            EXPECT_EQ(label._name->text(), "Potion");
        }
        EXPECT_EQ(drop._item_or_mohun, item != nullptr);
    }
}

// The wait comes first: the drop shows, sounds and takes its place at the hero only once it is over.
TEST_F(DropsTest, ADelayedDropFallsWhereTheHeroIsWhenItsWaitIsOver) {
    std::vector<std::string>& sounds = Sounds();
    PlayerControl& hero = *map()._main_hero;
    const Vec3 first = hero.object().WorldPosition(), later = first + Vec3(3, 0, 0);
    map().DropItem(Bones(1), std::nullopt, 2, true);
    const Object& drop = GroundDrops().at(0)->object();
    RunFor(1);
    hero.Place(later);
    RunFor(0.95f);
    EXPECT_FALSE(drop.active());
    EXPECT_TRUE(sounds.empty());
    RunFor(0.1f);
    EXPECT_TRUE(drop.active());
    EXPECT_THAT(sounds, ElementsAre("DropItem"));
    EXPECT_LT(glm::distance(Vec2(drop.WorldPosition().x, drop.WorldPosition().z), Vec2(later.x, later.z)), 1e-3f);
}

// A drop that has lost its name goes sooner: it does not wait for a name to grow and fade.
TEST_F(DropsTest, ADropTakenWithoutItsNameIsGoneSooner) {
    map().DropItem(Bones(1), std::nullopt, 0, true);
    RunFor(0.6f);
    DestroyNow(GroundDrops().at(0)->_hud->object());
    ASSERT_TRUE(RunUntil([] { return bones() == 1; }, 3));
    const Ref<Object> drop = &GroundDrops().at(0)->object();
    RunFor(0.8f);
    EXPECT_TRUE(drop);
    RunFor(0.1f);
    EXPECT_FALSE(drop);
}

TEST_F(DropsTest, APickUpGlimmerGoesThreeAndAHalfSecondsAfterItStarts) {
    Object& glimmer = huds().AddChild("glimmer");
    glimmer.Add<FadeAndDestory>();
    const Ref<Object> left = &glimmer;
    RunFor(3.45f);
    EXPECT_TRUE(left);
    RunFor(0.1f);
    EXPECT_FALSE(left);
}

// A far drop that a full bag refused is offered again every half second, and a piece due for dismantling still is
// when a cell has come free.
TEST_F(DropsTest, AFarDropRefusedIsOfferedAgainAndDismantledOnceTaken) {
    int dismantled = 0;
    MapDrops::Instance()->_dismantling_due.Connect(*this, [&](const std::shared_ptr<Equipment>&) { ++dismantled; });
    DataControl::SetAutoFenJie(true);
    const auto spare = Piece();
    bag().AddItem(spare, false);
    while (!bag().IsFull()) ASSERT_TRUE(bag().AddItem(Piece(), false));
    map().DropItem(Piece(2), Far(), 0, true);
    RunFor(4.2f);
    const MapDropItem& drop = *GroundDrops().at(0);
    EXPECT_FALSE(drop._looted);
    EXPECT_FALSE(drop._show_tip);
    bag().RemoveItem(*spare);
    RunFor(0.55f);
    EXPECT_TRUE(drop._looted);
    EXPECT_EQ(dismantled, 1);
}

// However its template is made, a drop waits its second and a half when it starts.
TEST_F(DropsTest, EveryDropWaitsASecondAndAHalfFromItsStart) {
    GlobalThings& things = *GlobalThings::Instance();
    things._drop_item = [made = things._drop_item](Object& object) {
        made(object);
        object.Get<MapDropItem>()->_drop_time = 0.2f;
    };
    map().DropItem(Bones(1), std::nullopt, 0, true);
    RunFor(1.4f);
    EXPECT_EQ(bones(), 0);
    RunFor(0.2f);
    EXPECT_EQ(bones(), 1);
}

}  // namespace
