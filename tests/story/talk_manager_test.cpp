#include <algorithm>

#include "combat/battle_control.h"
#include "combat/display/unit_hud_info_control.h"
#include "core/components/pins.h"
#include "core/sound_manager.h"
#include "core/test_bed.h"
#include "items/equipment/equipment.h"
#include "items/equipment/equipment_generator.h"
#include "platform/input/input.h"
#include "platform/physics/collider.h"
#include "platform/render/camera.h"
#include "platform/render/effects/particles.h"
#include "platform/render/model.h"
#include "platform/ui/probe.h"
#include "story/story_test.h"
#include "support/battle_setup.h"
#include "support/ground.h"
#include "support/screen_shapes.h"
#include "support/taps.h"
#include "world/avatar/player_control.h"
#include "world/drops/map_drop_item.h"
#include "world/enemies/enemy_group_define.h"
#include "world/label_clearance.h"
#include "world/map/map_thing_define.h"

namespace {

using testing::ElementsAre;
using testing::HasSubstr;

class TalkTest : public StoryTest {
protected:
    // A finger down at that point of the screen and up again a frame later.
    void TapAt(Vec2 at) {
        input::Post({input::Event::Kind::Down, at});
        Step();
        input::Post({input::Event::Kind::Up, at});
        Step();
    }
    // Along the screen's width, and towards the camera, on the ground.
    static Vec3 ScreenRight() { return Normalised(Vec3(Camera::Main()->object().WorldMatrix()[0]) * Vec3(1, 0, 1)); }
    static Vec3 TowardsCamera() { return -Normalised(Vec3(Camera::Main()->object().WorldMatrix()[2]) * Vec3(1, 0, 1)); }
    // How much two figures on the screen overlap, side by side: a share of the narrower one's width.
    static float SideOverlap(const Rect& one, const Rect& other) {
        const float shared = std::min(one.max.x, other.max.x) - std::max(one.min.x, other.min.x);
        return std::max(0.f, shared) / std::min(one.size().x, other.size().x);
    }
    // Someone standing there on the map who speaks the fixture's lines.
    NPCActionControl& PlaceSpeaker(Vec3 at) {
        NpcRecord record{._model = "folk/archer", ._npc_name = {"小桃", "Little Tao"}};
        record._chat_infos = _lines;
        for (ChatInfo& line : record._chat_infos) line._name = record._npc_name;
        Object& place = map()._map_thing_p->AddChild("speaker");
        place.position = map()._map_thing_p->ToLocal(at);
        return place.Add<NPCActionControl>(record);
    }
    // Plays the village from its start and reads its opening talk to the end; false if no talk came.
    bool ReadTheOpeningTalk() {
        Play();
        if (!RunUntil([] { return talk().IsTalking(); }, 5)) return false;
        ReadTalk();
        RunFor(1.5f);
        return true;
    }
};

TEST_F(TalkTest, ATalkPausesTheMapIgnoresHastyTapsAndSlidesTheBlocksAway) {
    DataControl::SetRightJoyStick(true);
    const auto blocks = [] { return Vec2(talk()._bottom_left_p->position.x, talk()._bottom_right_p->position.x); };

    const RoutineHandle list = talk().Start(talk().ShowTalkList(_lines, 0));
    RunFor(0.44f);
    talk().OnClickNext();
    EXPECT_TRUE(map().IsAbortMapProcess());
    EXPECT_EQ(blocks(), Vec2(600, -1500));
    EXPECT_THAT(ReadTalk(), ElementsAre("Village Elder: One", "Zhao Yun: Two"));
    EXPECT_FALSE(list.running());
    EXPECT_FALSE(map().IsAbortMapProcess());
    EXPECT_EQ(blocks(), Vec2(0, -1170));
}

// A tap meant for the map or a button, as one after a fight often is, leaves the line to be read: only the panel
// reads on, and nothing under the talk takes the tap.
TEST_F(TalkTest, ATapOnThePanelReadsOnAndOneBesideItTurnsNoLine) {
    talk().Start(talk().ShowTalkList(_lines, 0));
    RunFor(0.6f);
    const auto said = [] { return scene::Root().Find("talk_panel")->GetAllBelow<Label>()[1]->text(); };
    const Vec2 panel = probe::ScreenRect(*scene::Root().Find("talk_panel")).centre();
    const Rect screen = probe::ScreenRect(*scene::Root().Find("talk"));
    EXPECT_EQ(said(), "One");
    for (const Vec2 beside : {screen.centre(), screen.min + Vec2(40), screen.max - Vec2(40)}) {
        EXPECT_EQ(probe::HitTest(beside), scene::Root().Find("talk")) << "nothing under the talk takes the tap";
        TapAt(beside);
        RunFor(0.1f);
        EXPECT_EQ(said(), "One");
    }
    TapAt(panel);
    EXPECT_EQ(said(), "Two");
    RunFor(0.6f);
    TapAt(panel);
    RunFor(0.6f);
    EXPECT_FALSE(talk().IsTalking());
}

// Once a talk has gone and its buttons answer again, the ground where its panel stood takes a tap like any other: the
// hero is sent there from the panel's top down to the strip at the foot of the screen, across its width (but for its
// end by the stick, where a press steers).
TEST_F(TalkTest, WhereThePanelStoodTheGroundTakesATapOnceTheTalkHasGone) {
    ASSERT_TRUE(ReadTheOpeningTalk());
    CloseEverything();
    talk().Start(talk().ShowTalkList(_lines, 0));
    RunFor(0.6f);
    const Rect panel = probe::ScreenRect(*scene::Root().Find("talk_panel"));
    ReadTalk();
    ASSERT_FALSE(talk().IsTalking());
    RunFor(1.5f);
    Object& sign = *scene::Root().Find("move_sign");
    const float foot = 101;  // the lowest pixel row that tap-to-move takes
    for (const float across : {0.3f, 0.5f, 0.9f}) {
        for (const float up : {0.f, 0.5f, 0.95f}) {
            const Vec2 at(glm::mix(panel.min.x, panel.max.x, across),
                          glm::mix(std::max(panel.min.y, foot), panel.max.y, up));
            MapControl::Instance()->_main_hero->StopWalk(true);
            sign.SetActive(false);
            RunFor(0.2f);
            ASSERT_EQ(probe::HitTest(at), nullptr) << at.x << " " << at.y;
            TapAt(at);
            EXPECT_TRUE(sign.active()) << at.x << " " << at.y;
        }
    }
}

// The panel's arrow stands over the team presets button on some screens. The tap that ends a talk, and a hasty one
// up to a second after it, open nothing beneath: the buttons take no touch while they come back into sight, and one
// answers as soon as it stands whole. The stick is free.
TEST_F(TalkTest, TheTapsThatEndATalkReachNoButtonThatItHid) {
    ASSERT_TRUE(ReadTheOpeningTalk());
    Object& button = *scene::Root().Find("open_team_presets");
    Object& presets = *scene::Root().Find("team_quickset");
    ASSERT_TRUE(probe::IsVisible(button));
    const Vec2 at = probe::ScreenRect(button).centre();
    for (const float hasty : {0.f, 0.1f, 0.3f, 0.6f, 1.f}) {
        CloseEverything();
        talk().Start(talk().ShowTalkList(_lines, 0));
        RunFor(0.6f);
        TapAt(at);
        RunFor(0.6f);
        TapAt(at);
        ASSERT_FALSE(talk().IsTalking()) << hasty;
        RunFor(hasty);
        // The stick, on the other side, is not held back.
        const Object* stick = probe::HitTest(probe::ScreenRect(*scene::Root().Find("joystick")).centre());
        EXPECT_TRUE(!stick || stick->name != "touch_calm") << hasty;
        // What takes no touch does not look whole.
        EXPECT_LT(button.WorldAlpha(), 1) << hasty;
        TapAt(at);
        RunFor(0.3f);
        EXPECT_FALSE(presets.active()) << "a tap " << hasty << " s after the last line";
        ASSERT_TRUE(RunUntil([&] { return button.WorldAlpha() >= 1; }, 3)) << hasty;
        TapAt(at);
        RunFor(0.3f);
        EXPECT_TRUE(presets.active()) << "a tap once the button stands whole, " << hasty << " s after the last line";
        presets.SetActive(false);
        RunFor(0.6f);
    }
}

// At 1280x720 the arrow of a scene's talk stands over the team presets button. From the scene's first moment to its
// last line, taps there, as a player taps to get on with the story, open nothing under it; once the scene is over and
// the button stands whole, it answers again.
TEST_F(TalkTest, NoTapWhileASceneShowsReachesTheButtonsUnderIt) {
    input::SetScreenSize({1280, 720});
    ASSERT_TRUE(ReadTheOpeningTalk());
    CloseEverything();
    Object& button = *scene::Root().Find("open_team_presets");
    Object& presets = *scene::Root().Find("team_quickset");
    ASSERT_TRUE(probe::IsVisible(button));
    const Vec2 at = probe::ScreenRect(button).centre();
    UnitAction wait, words;
    wait._seconds = 2;
    words._type = eUnitActionType::Talk;
    words._chat_infos = _lines;
    const RoutineHandle scene = map().Start(map().TriggerEventAsyc({{wait, words}}));
    bool arrow_over_button = false;
    for (int taps = 0; scene.running() && taps < 60; ++taps) {
        if (talk().IsTalking()) {
            arrow_over_button =
                arrow_over_button ||
                probe::ScreenRect(*scene::Root().Find("talk_next")).Intersection(probe::ScreenRect(button)) != Rect();
        }
        TapAt(at);
        ASSERT_FALSE(presets.active()) << "a tap " << taps << " while the scene plays, talking " << talk().IsTalking();
        RunFor(0.2f);
    }
    EXPECT_TRUE(arrow_over_button);
    EXPECT_FALSE(scene.running());
    ASSERT_TRUE(RunUntil([&] { return button.WorldAlpha() >= 1; }, 3));
    TapAt(at);
    RunFor(0.3f);
    EXPECT_TRUE(presets.active());
}

// A dialog under a talk, whether it was open as the talk came or opened while it lasts, shows no close mark that a
// tap could not reach; the tap there reads the talk on. Once the talk is over its mark shows again and closes it.
TEST_F(TalkTest, ADialogUnderATalkShowsItsCloseMarkOnlyOnceItCloses) {
    input::SetScreenSize({1280, 720});
    ASSERT_TRUE(ReadTheOpeningTalk());
    CloseEverything();
    Object& presets = *scene::Root().Find("team_quickset");
    Object& close = *scene::Root().Find("team_quickset_close");
    for (const bool open_first : {true, false}) {
        if (open_first) Utils::PopupDialog(presets);
        talk().Start(talk().ShowTalkList(_lines, 0));
        RunFor(0.6f);
        if (!open_first) Utils::PopupDialog(presets);
        RunFor(0.6f);
        ASSERT_TRUE(presets.active()) << open_first;
        EXPECT_LT(close.WorldAlpha(), 0.01f) << open_first;
        ReadTalk();
        RunFor(1.5f);
        ASSERT_TRUE(presets.active()) << open_first;
        EXPECT_GE(close.WorldAlpha(), 1) << open_first;
        TapAt(probe::ScreenRect(close).centre());
        RunFor(0.6f);
        EXPECT_FALSE(presets.active()) << open_first;
    }
}

// A talk that opens under a finger already on its way down, as the one after a fight does while the player taps on,
// reads nothing on for that finger, however long it stays down; the next tap reads on.
TEST_F(TalkTest, AFingerDownBeforeTheFirstLineCouldBeReadTurnsNoLine) {
    const auto said = [] { return scene::Root().Find("talk_panel")->GetAllBelow<Label>()[1]->text(); };
    // Where the panel stands once it has come up: the finger is there before it.
    talk().Start(talk().ShowTalkList(_lines, 0));
    RunFor(0.6f);
    const Vec2 at = probe::ScreenRect(*scene::Root().Find("talk_panel")).centre();
    ReadTalk();
    for (const float held : {0.1f, 0.4f, 1.f}) {
        talk().Start(talk().ShowTalkList(_lines, 0));
        RunFor(0.3f);
        input::Post({input::Event::Kind::Down, at});
        Step();
        RunFor(held);
        input::Post({input::Event::Kind::Up, at});
        Step();
        RunFor(0.3f);
        EXPECT_EQ(said(), "One") << "held " << held << " s";
        input::Post({input::Event::Kind::Down, at});
        Step();
        input::Post({input::Event::Kind::Up, at});
        Step();
        EXPECT_EQ(said(), "Two") << "held " << held << " s";
        ReadTalk();
    }
}

// The mark that asks for a tap rests in the panel's corner: a line long enough to reach it, in either language and on
// every shape of screen, keeps a gap of a few spaces from it while the mark rests and while it nods.
TEST_F(TalkTest, TheWordsKeepAGapFromTheMarkThatAsksForATap) {
    const ChatList lines = {
        {{},
         {"elder", "elder"},
         {"",
          "The old folk say it wakes only when the dead are abroad. Fight your way down "
          "Bone Valley to the graveyard where they are raised, and it will light of itself."}},
        {{},
         {"elder", "elder"},
         {"老辈人说，亡者作乱时它才会醒。顺着白骨谷一路杀到那片起尸的乱坟岗，它自己就亮了。"
          "顺着白骨谷一路杀到那片起尸的乱坟岗，它自己就亮了。",
          ""}},
    };
    constexpr float kGap = 24;
    for (const ScreenShape& shape : kScreenShapes) {
        shape.Take();
        talk().Start(talk().ShowTalkList({lines[shape.language == Language::English ? 0 : 1]}, 0));
        RunFor(0.6f);
        Object& panel = *scene::Root().Find("talk_panel");
        Label& words = *panel.GetAllBelow<Label>()[1];
        ASSERT_FALSE(words.text().empty()) << shape.Name();
        const float units = Canvas::PixelsPerUnit();
        for (const float nod : {0.f, 0.25f, 0.25f}) {
            RunFor(nod);
            const Rect mark = probe::ScreenRect(*panel.Find("talk_next"));
            EXPECT_LE(probe::ScreenRect(words.object()).max.x + kGap * units, mark.min.x) << shape.Name() << " " << nod;
        }
        ReadTalk();
    }
}

TEST_F(TalkTest, TheBlocksKeepToTheEdgesOfAWideScreen) {
    const auto blocks = [] { return Vec2(talk()._bottom_left_p->position.x, talk()._bottom_right_p->position.x); };
    const std::tuple<int, int, Vec2, Vec2> cases[] = {{1680, 720, Vec2(-400, 1570), Vec2(-1000, 1900)},
                                                      {1280, 960, Vec2(0, 1170), Vec2(-600, 1500)}};
    for (const auto& [width, height, rest, away] : cases) {
        _options.width = width;
        _options.height = height;
        Restart();
        EXPECT_EQ(blocks(), rest) << width;
        talk().Start(talk().ShowTalkList(_lines, 0));
        RunFor(0.44f);
        EXPECT_EQ(blocks(), away) << width;
        ReadTalk();
        EXPECT_EQ(blocks(), rest) << width;
    }
}

TEST_F(TalkTest, OnlyWhatExtendsAPrefixIsATextKey) {
    const auto line = [](const char* name, const char* words) { return ChatInfo{{}, {name, name}, {words, words}}; };
    EXPECT_EQ(line("mohun", "talk").ShownName(), "mohun");
    EXPECT_EQ(line("mohun", "talk").ShownTalk(), "talk");
    EXPECT_EQ(line("mohun_KuLou_name", "").ShownName(), "Skeleton");
    EXPECT_EQ(line("xmohun_KuLou_name", "").ShownName(), "xmohun_KuLou_name");
    EXPECT_EQ(line("", "my talk01").ShownTalk(), "my talk01");
    // The team's leader speaks under his own name.
    EXPECT_EQ(line(ChatInfo::kMainHero, "").ShownName(), data().GetLeader()->GetName());
}

// Only the first half second of a talk ignores taps, in real time however fast the game runs; after it each tap reads
// a line at once. The map stays paused until the panel has slid away, and a tap while it slides does nothing more.
TEST_F(TalkTest, OnlyTheFirstHalfSecondOfATalkIgnoresTaps) {
    const auto said = [] { return scene::Root().Find("talk_panel")->GetAllBelow<Label>()[1]->text(); };
    NpcRecord record{._model = "folk/archer"};
    record._chat_infos = _lines;
    record._chat_infos.push_back(_lines[0]);
    record._chat_infos.back()._talk = {"三", "Three"};
    record._send_msg = "ShowTip_MieHuo";
    Object& place = map()._map_thing_p->AddChild("speaker");
    NPCActionControl& npc = place.Add<NPCActionControl>(record);
    Step(2);
    int opened = 0;
    SoundManager::SoundAsked().Connect(*this, [&opened](const std::string& sound) { opened += sound == "tip"; });
    for (const float scale : {1.f, 2.5f}) {
        SCOPED_TRACE(scale);
        timing::SetScale(scale);
        TakeTips();
        opened = 0;
        const double began = timing::Now();
        talk().ShowNpcTalk(npc, false);
        EXPECT_EQ(opened, 1);
        EXPECT_TRUE(map().IsAbortMapProcess());
        RunFor(0.3f);
        EXPECT_NEAR(timing::Now() - began, 0.3 * scale, 1e-3);
        talk().OnClickNext();
        EXPECT_EQ(said(), "One");
        RunFor(0.3f);
        talk().OnClickNext();
        EXPECT_EQ(said(), "Two");
        talk().OnClickNext();
        EXPECT_EQ(said(), "Three");
        talk().OnClickNext();
        EXPECT_FALSE(talk().IsTalking());
        EXPECT_TRUE(map().IsAbortMapProcess()) << "the panel is still sliding away";
        talk().OnClickNext();
        if (scale == 1) {
            RunFor(0.1f);
            EXPECT_TRUE(map().IsAbortMapProcess());
        }
        RunFor(0.3f);
        EXPECT_FALSE(map().IsAbortMapProcess());
        EXPECT_FALSE(talk().IsTalking());
        RunFor(1);
        EXPECT_THAT(TakeTips(), ElementsAre(text::Get("tip_gotomiehuo")));
    }
    timing::SetScale(1);
}

// An NPC's words for after a battle wait for a battle's end: then they are read, he goes if he is to, and nothing
// more follows. A talk list in between forgets him.
TEST_F(TalkTest, AnNpcsWordsForAfterABattleWaitForItsEnd) {
    for (const bool list_between : {false, true}) {
        SCOPED_TRACE(list_between);
        NpcRecord record{._model = "folk/archer"};
        record._chat_infos = {_lines[0]};
        record._chat_after_infos = {_lines[1]};
        record._send_msg = "ShowTip_MieHuo";
        record._after_destroy_npc = true;
        Object& place = map()._map_thing_p->AddChild("challenger");
        const Ref<NPCActionControl> npc = &place.Add<NPCActionControl>(record);
        Step(2);
        TakeTips();
        EXPECT_THAT(Touch(*npc), ElementsAre("Village Elder: One"));
        RunFor(1);
        EXPECT_THAT(TakeTips(), ElementsAre(text::Get("tip_gotomiehuo")));
        ASSERT_TRUE(npc);
        if (list_between) {
            talk().Start(talk().ShowTalkList({_lines[0]}, 0));
            ReadTalk();
            RunFor(1);
        }
        talk().OnChatBattleEnd();
        EXPECT_EQ(talk().IsTalking(), !list_between);
        EXPECT_EQ(ReadTalk(), list_between ? std::vector<std::string>() : std::vector<std::string>{"Zhao Yun: Two"});
        RunFor(1);
        EXPECT_EQ(!npc, !list_between);
        EXPECT_THAT(TakeTips(), testing::IsEmpty());
        talk().OnChatBattleEnd();
        EXPECT_FALSE(talk().IsTalking());
        if (npc) DestroyNow(place);
        RunFor(1);
    }
}

// A talk that waits opens after its delay, and what follows it comes half a second after it has closed.
TEST_F(TalkTest, ADelayedTalkIsFollowedHalfASecondAfterItCloses) {
    talk().Start(talk().ShowTalkListAndDo({_lines[0]}, 3, "SaveNvEr"));
    RunFor(2.9f);
    EXPECT_FALSE(talk().IsTalking());
    RunFor(0.12f);
    EXPECT_TRUE(talk().IsTalking());
    RunFor(1);
    talk().OnClickNext();
    EXPECT_FALSE(talk().IsTalking());
    RunFor(0.4f);
    EXPECT_FALSE(data().GetNPCState("NPC_NvEr"));
    RunFor(0.3f);
    EXPECT_TRUE(data().GetNPCState("NPC_NvEr"));
}

TEST_F(TalkTest, WithNoLinesNothingOpensAndTheFollowUpStillRuns) {
    talk().Start(talk().ShowTalkListAndDo({}, 30, "SaveNvEr"));
    EXPECT_FALSE(talk().IsTalking());
    RunFor(0.4f);
    EXPECT_FALSE(data().GetNPCState("NPC_NvEr")) << "half a second after";
    RunFor(0.2f);
    EXPECT_TRUE(data().GetNPCState("NPC_NvEr"));

    const auto xu_shu = Stand("mute");
    EXPECT_THAT(Touch(*xu_shu), ElementsAre());
    EXPECT_FALSE(xu_shu);
    EXPECT_EQ(map()._map_heros.size(), 2u);
    EXPECT_FALSE(map().IsAbortMapProcess());
}

TEST_F(TalkTest, TheGirlsRescueRunsThroughItsThreeStages) {
    SetTeam({0}, 1);
    const auto farmer = Stand("farmer");
    EXPECT_THAT(Touch(*farmer), ElementsAre("Farmer Tian: Plea"));
    const auto girl = Stand("girl");
    Touch(*girl);
    EXPECT_FALSE(girl);
    EXPECT_FALSE(Stand("girl"));
    EXPECT_THAT(Touch(*farmer), ElementsAre("Farmer Tian: Thanks"));
    EXPECT_EQ(data().GetQuestState("Save_NvEr"), 2);
    EXPECT_THAT(Touch(*farmer), ElementsAre("Farmer Tian: Idle"));
}

TEST_F(TalkTest, ABookCompletesItselfAndASpringHealsOnceWithoutAWord) {
    EXPECT_EQ(Touch(*Stand("book")).size(), 2u);
    EXPECT_EQ(data().GetQuestState("Read_Book"), 2);

    CharControl& hero = *data()._heros[0];
    hero.SetHp(1);
    hero.SetMp(0);
    CharControl& stranger = *data()._heros[5];
    ASSERT_FALSE(stranger._charState._unlocked);
    const int64_t strangers_hp = stranger.GetHP();
    std::vector<std::string>& sounds = Sounds();
    const auto spring = Stand("spring");
    Particles& mist = spring->object().AddChild("mist").Add<Particles>("ambient/glitter");
    mist.Play();
    talk().ShowNpcTalk(*spring, false);
    EXPECT_FALSE(talk().IsTalking());
    EXPECT_FALSE(map().IsAbortMapProcess());
    EXPECT_FALSE(mist.playing());
    EXPECT_TRUE(spring->object().active());
    EXPECT_EQ(hero.GetHP(), hero._charAttribute.Life());
    EXPECT_EQ(hero._charState._mp, hero._charAttribute.Mana());
    EXPECT_EQ(stranger.GetHP(), strangers_hp) << "only those hired drink";
    EXPECT_EQ(std::ranges::count(sounds, "DrinkPotion"), 1);
    EXPECT_FALSE(spring->object().Get<Collider>()->enabled());
}

// The farmer's thanks: a legendary pike of level 20, falling a moment later just before the leader's feet.
TEST_F(TalkTest, TheGirlsRewardIsAPikeThatFallsBeforeTheLeader) {
    SetTeam({0}, 5);
    data().InitGotoMap();
    RunFor(3);
    const Vec3 leader = map()._main_hero->object().WorldPosition();
    talk().Send("SaveNvEr");
    EXPECT_TRUE(data().GetNPCState("NPC_NvEr"));
    EXPECT_EQ(data().GetQuestState("Save_NvEr"), 1);
    const size_t before = GroundDrops().size();
    talk().Send("SaveNvErReward");
    EXPECT_EQ(data().GetQuestState("Save_NvEr"), 2);
    ASSERT_EQ(GroundDrops().size(), before + 1);
    MapDropItem& drop = *GroundDrops().back();
    const auto* pike = dynamic_cast<const Equipment*>(drop._item.get());
    ASSERT_TRUE(pike);
    const auto fixed =
        EquipmentGenerator::GenerateFixedEquipment(20, eEquipmentType::Weapon_Pike, 1, 0, 0, eSuitType::None, 0);
    EXPECT_EQ(pike->_data._type, eEquipmentType::Weapon_Pike);
    EXPECT_EQ(pike->_data._level, 20);
    EXPECT_EQ(pike->_data._unique_id, fixed->_data._unique_id);
    RunFor(0.28f);
    EXPECT_FALSE(drop.object().active());
    RunFor(0.24f);
    ASSERT_TRUE(drop.object().active());
    const Vec3 at = drop.object().WorldPosition();
    EXPECT_NEAR(at.x, leader.x, 0.1f + 1e-4f);
    EXPECT_GE(at.z, leader.z - 0.2f - 1e-4f);
    EXPECT_LE(at.z, leader.z + 1e-4f);
}

TEST_F(TalkTest, AnActionMayStartATalkOrDestroyItsOwnNpc) {
    NpcRecord& record = _npcs.at("spring");
    record._chat_infos = _lines;
    record._send_msg = "ShowTip_MieHuo";
    record._destroy_npc = record._always_look_player = record._is_figure = true;
    std::function<void()> on_action;
    Utils::TipShown().Connect(*this, [&](const std::string&) {
        if (on_action) std::exchange(on_action, {})();
    });
    // It watches a hero who is not there yet.
    ASSERT_FALSE(map()._main_hero);

    Ref<NPCActionControl> npc = Stand("spring");
    on_action = [this] { talk().Start(talk().ShowTalkList(_lines, 0)); };
    EXPECT_GE(Touch(*npc).size(), 4u);  // a hasty tap reads a line twice
    EXPECT_FALSE(npc);

    npc = Stand("spring");
    on_action = [&] { DestroyNow(npc->object()); };
    EXPECT_EQ(Touch(*npc).size(), 2u);
    EXPECT_FALSE(npc);
    EXPECT_FALSE(map().IsAbortMapProcess());
}

TEST_F(TalkTest, LiuBeiFightsBesideTheTeamAndThenJoinsItOnTheMap) {
    SetTeam({0}, 5);
    TestBed::Instance()->_debug_directwin = true;
    Object& foes = map()._map_thing_p->AddChild("foes");
    foes.position = {3, 0, 3};
    foes.Add<EnemyGroupDefine>(MakeGroup({"skeletons/footman"}, eEnemyGroupType::Normal)).SetLevel(1);
    const auto liu_bei = Stand("liu_bei");
    liu_bei->_relative_obj = {&foes};

    Touch(*liu_bei);
    EXPECT_TRUE(data()._heros[1]->_charState._unlocked);
    // Those on the map share the battle's rewards.
    EXPECT_EQ(map()._map_heros.size(), 2u);
    // He fights with the team and walks with it: no figure of him waits on the map to be seen beside him as the
    // map comes back.
    ASSERT_TRUE(RunUntil([] { return !BattleControl::Instance()->InBattle(); }));
    ASSERT_TRUE(liu_bei);
    EXPECT_FALSE(liu_bei->object().active_in_scene());
    ASSERT_TRUE(RunUntil([] { return talk().IsTalking(); }));
    // He speaks as one of the team: the figure that waited for it is gone, not standing beside him.
    ASSERT_TRUE(liu_bei);
    EXPECT_FALSE(liu_bei->object().active_in_scene());
    EXPECT_FALSE(liu_bei->_hud && liu_bei->_hud->object().active_in_scene()) << "his name stays";
    EXPECT_THAT(ReadTalk(), ElementsAre("Liu Bei: Won"));
    EXPECT_FALSE(liu_bei);
    EXPECT_EQ(map()._map_heros.size(), 2u);
}

// Liu Bei is hired even when the team is full: the team turns him away, and his welcome follows.
TEST_F(TalkTest, LiuBeiJoinsAFullTeamsHeroesWithoutAPlaceInIt) {
    SetTeam({0, 2, 3, 4, 5}, 5);
    TakeTips();
    talk().Send("AddHeroLiuBei");
    const CharControl& liu_bei = *data()._heros[1];
    EXPECT_TRUE(liu_bei._charState._unlocked);
    EXPECT_EQ(liu_bei._charState._level, liu_bei._hero_unlock_lv);
    EXPECT_LT(liu_bei.GetTeamPos(), 0);
    RunFor(0.1f);
    EXPECT_THAT(TakeTips(),
                ElementsAre(text::Format("tip_hire_hero", liu_bei.GetName()), text::Get("tip_failed_shangzhen"),
                            text::Format("tip_unlockhero", liu_bei.GetName())));
}

TEST_F(TalkTest, LiuBeiWhoseFoesAreBeatenAlreadyThanksTheTeamAndLeavesIt) {
    SetTeam({0}, 5);
    Object& foes = map()._map_thing_p->AddChild("foes");
    foes.position = {3, 0, 3};
    EnemyGroupDefine& group = foes.Add<EnemyGroupDefine>(MakeGroup({"skeletons/footman"}, eEnemyGroupType::Normal));
    group.SetLevel(1);
    group._is_dead = true;
    const auto liu_bei = Stand("liu_bei");
    liu_bei->_relative_obj = {&foes};

    // His thanks open while the last tap's pause runs, so the reader may see them twice.
    std::vector<std::string> read = Touch(*liu_bei);
    read.erase(std::unique(read.begin(), read.end()), read.end());
    EXPECT_THAT(read, ElementsAre("Village Elder: One", "Zhao Yun: Two", "Liu Bei: Won"));
    EXPECT_FALSE(BattleControl::Instance()->InBattle());
    EXPECT_TRUE(data()._heros[1]->_charState._unlocked);
    EXPECT_FALSE(liu_bei);
    EXPECT_EQ(map()._map_heros.size(), 2u);
}

TEST_F(TalkTest, AnNpcIsThereOnlyWhileTheStoryHasAPlaceForIt) {
    EXPECT_FALSE(Stand("avenger"));
    data().SaveEnemyState("b040");
    EXPECT_TRUE(Stand("avenger"));
    data().UnlockHero(2, 0);
    EXPECT_FALSE(Stand("mute"));

    EXPECT_FALSE(Stand("girl_at_home")->object().active());
    data().SetNPCState("NPC_NvEr", 1);
    const auto girl = Stand("girl_at_home");
    EXPECT_FALSE(girl->CheckDestroy());
    data().SetNPCState("Gone", 1);
    EXPECT_TRUE(girl->CheckDestroy());
    Step();
    EXPECT_FALSE(girl->object().active());
    EXPECT_FALSE(girl->_hud);
}

TEST_F(TalkTest, TheSummoningAltarWakesWithTheEighthMap) {
    for (const bool awake : {false, true}) {
        data().SetReachMapIndex(awake ? "0_8" : "0_7");
        EXPECT_EQ(Stand("altar")->object().GetBelow<Particles>()->playing(), awake);
    }
}

TEST_F(TalkTest, TheAltarOpensTheTavernOnlyOnceTheEighthMapIsReached) {
    int opened = 0;
    talk()._tavern_asked.Connect(*this, [&opened] { ++opened; });
    for (const bool awake : {false, true}) {
        data().SetReachMapIndex(awake ? "0_8" : "0_7");
        talk().Send("ShowZhaoHuanJiTan");
        const auto lines = ReadTalk();
        ASSERT_EQ(lines.size(), 2u);
        EXPECT_THAT(lines[0], testing::StartsWith(awake ? "Village Elder:" : "Zhao Yun:"));
        RunFor(0.6f);
        EXPECT_EQ(opened, awake ? 1 : 0);
    }
}

TEST_F(TalkTest, ATalkThatFollowsAtOnceStaysOpen) {
    talk().Start(talk().ShowTalkList({_lines[0]}, 0));
    RunFor(0.6f);
    talk().OnClickNext();
    RunFor(0.1f);
    talk().Start(talk().ShowTalkList({_lines[1]}, 0));
    RunFor(1);
    EXPECT_TRUE(map().IsAbortMapProcess());
    EXPECT_THAT(ReadTalk(), ElementsAre("Zhao Yun: Two"));
}

TEST_F(TalkTest, EveryStoryTalkFitsThePanelInBothLanguages) {
    content::Read("story/talks.yaml", [&](const content::Node& root) {
        for (const auto& [name, node] : root.Fields()) {
            for (const Language language : {Language::Chinese, Language::English}) {
                text::SetLanguage(language);
                talk().Start(talk().ShowTalkList(node.As<ChatList>(), 0));
                EXPECT_FALSE(ReadTalk().empty()) << name;
            }
        }
    });
}

TEST_F(TalkTest, AMisspeltNameIsALoadError) {
    const auto check = [](const content::Node& root) {
        for (const auto& [error, node] : root.Fields()) {
            const content::Node npc = node;
            EXPECT_THAT([&] { npc.As<NpcRecord>(); }, testing::ThrowsMessage<content::Error>(HasSubstr(error)));
        }
    };
    // What follows each error is left unread.
    EXPECT_THROW(content::Read("samples/faulty_npcs.yaml", check), content::Error);
}

// Before a quest is taken the NPC says what comes before it, and then does its own deed; a quest that takes itself
// says what comes after and does the quest's deed. Once under way, with nothing else to say, it only does its deed.
TEST_F(TalkTest, AQuestsStageChoosesTheLinesAndTheDeed) {
    const struct {
        bool auto_complete;
        int stage;
        bool lines, other_lines;
        size_t read;
        int stage_after;
        bool own_deed, quest_deed;
    } kCases[] = {{false, 0, true, false, 1, 0, true, false},
                  {true, 0, true, false, 2, 1, false, true},
                  {false, 2, true, true, 2, 2, true, false},
                  {false, 1, false, false, 0, 1, true, false}};
    for (const auto& [auto_complete, stage, lines, other_lines, read, stage_after, own_deed, quest_deed] : kCases) {
        SCOPED_TRACE(testing::Message() << auto_complete << " " << stage);
        NpcRecord record{._model = "folk/archer"};
        record._quest = {"q1", auto_complete, {_lines[0]}, {_lines[0], _lines[1]}, "ShowTip_MieHuo"};
        record._send_msg = "SaveNvEr";
        if (other_lines) record._chat_infos = _lines;
        Object& place = map()._map_thing_p->AddChild("quest_giver");
        NPCActionControl& npc = place.Add<NPCActionControl>(record);
        Step(2);
        DataControl::SetQuestState("q1", stage);
        DataControl::SetNPCState("NPC_NvEr", 0);
        TakeTips();
        const std::vector<std::string> said = Touch(npc);
        RunFor(1);
        EXPECT_EQ(said.size(), other_lines && stage == 2 ? _lines.size() : read);
        EXPECT_EQ(DataControl::GetNPCState("NPC_NvEr"), own_deed);
        EXPECT_EQ(!TakeTips().empty(), quest_deed);
        EXPECT_EQ(DataControl::GetQuestState("q1"), stage_after);
        DestroyNow(place);
    }
}

// A quest not yet done says what comes before it, or, when it completes itself, what comes once it is done; a quest
// done says that; otherwise, and when the quest has no key, the NPC says his own lines, or after a battle his later
// ones. Every talk opens with its sound, and pauses the map.
TEST_F(TalkTest, WhatATouchSaysFollowsTheQuestAndWhetherABattleCameBefore) {
    const auto line = [&](const char* said) {
        ChatInfo chat = _lines[0];
        chat._talk = {said, said};
        return chat;
    };
    const QuestInfo quest{"q1", false, {line("P")}, {line("D")}, ""};
    QuestInfo keyless = quest, completing = quest;
    keyless._quest_condition.clear();
    completing._auto_complete = true;
    const struct {
        QuestInfo quest;
        int stage;
        bool is_after;
        const char* said;
        int stage_after;
    } kCases[] = {
        {{}, 0, false, "L1", 0},    {{}, 0, true, "A1", 0},         {keyless, 0, false, "L1", 0},
        {quest, 0, false, "P", 0},  {completing, 0, false, "D", 1}, {quest, 1, false, "D", 1},
        {quest, 2, false, "L1", 2}, {quest, 2, true, "A1", 2},      {quest, 1, true, "D", 1},
    };
    std::vector<std::string>& sounds = Sounds();
    for (const auto& [rules, stage, is_after, said, stage_after] : kCases) {
        SCOPED_TRACE(testing::Message() << rules._quest_condition << " " << rules._auto_complete << " " << stage << " "
                                        << is_after);
        NpcRecord record{._model = "folk/archer"};
        record._quest = rules;
        record._chat_infos = {line("L1")};
        record._chat_after_infos = {line("A1")};
        Object& place = map()._map_thing_p->AddChild("speaker");
        NPCActionControl& npc = place.Add<NPCActionControl>(record);
        Step(2);
        DataControl::SetQuestState("q1", stage);
        sounds.clear();
        talk().ShowNpcTalk(npc, is_after);
        EXPECT_TRUE(map().IsAbortMapProcess());
        EXPECT_EQ(std::ranges::count(sounds, "tip"), 1);
        EXPECT_THAT(ReadTalk(), ElementsAre(std::string("Village Elder: ") + said));
        EXPECT_EQ(DataControl::GetQuestState("q1"), stage_after);
        RunFor(1);
        DestroyNow(place);
    }
}

// One who keeps his eyes on the hero faces him at once, wherever he goes.
TEST_F(TalkTest, OneWhoWatchesTheHeroFacesHimAtOnce) {
    SetTeam({0}, 1);
    RunFor(1);
    NpcRecord record{._model = "folk/archer"};
    record._always_look_player = true;
    Object& place = map()._map_thing_p->AddChild("watcher");
    place.Add<NPCActionControl>(record);
    Step(2);
    Object& hero = map()._main_hero->object();
    for (const Vec3 way : {Vec3(5, 0, 0), Vec3(0, 0, -4)}) {
        hero.SetWorldPosition(place.WorldPosition() + way);
        Step();
        const Vec3 facing = place.GetBelow<Model>()->object().Forward();
        EXPECT_GT(glm::dot(facing, glm::normalize(way)), 0.999f) << way.x << " " << way.z;
    }
}

// Someone who can turn faces the one who speaks to them, and turns back to where they looked once the talk has
// closed; a thing does not turn, and still talks.
TEST_F(TalkTest, SomeoneTurnsToTheSpeakerAndBackOnceTheTalkCloses) {
    for (const bool figure : {true, false}) {
        NpcRecord record{._model = figure ? "folk/archer" : "village/altar", ._is_figure = figure};
        record._chat_infos = _lines;
        Object& place = map()._map_thing_p->AddChild("listener");
        place.position = {2, 0, 2};
        NPCActionControl& npc = place.Add<NPCActionControl>(record);
        Step(2);
        const Vec3 looked = place.GetBelow<Model>() ? place.GetBelow<Model>()->object().Forward() : Vec3(0);
        std::vector<bool> busy;
        npc._busy_talking.Connect(*this, [&](bool talking) { busy.push_back(talking); });
        talk().ShowNpcTalk(npc, false);
        npc.ShowTalking(place.WorldPosition() - 3.f * looked + Vec3(0.01f, 0, 0));
        RunFor(1);
        const Vec3 facing = place.GetBelow<Model>()->object().Forward();
        EXPECT_TRUE(!figure || glm::dot(facing, looked) < -0.9f);
        EXPECT_TRUE(talk().IsTalking());
        EXPECT_GE(ReadTalk().size(), _lines.size());
        RunFor(1);
        EXPECT_GT(glm::dot(place.GetBelow<Model>()->object().Forward(), looked), 0.9f) << figure;
        const std::vector<bool> told = figure ? std::vector<bool>{true, false} : std::vector<bool>();
        EXPECT_EQ(busy, told) << figure;
        DestroyNow(place);
    }
}

// A talk that a scene begins, not a touch, turns whoever on the map bears the speaker's name to the hero while he
// speaks, and back once it is over; someone else, and a thing of that name, stay as they stand.
TEST_F(TalkTest, TheSpeakerOfATalkThatASceneBeginsFacesTheHero) {
    data().InitGotoMap();
    RunFor(3);
    ASSERT_TRUE(map()._main_hero);
    const Vec3 hero = map()._main_hero->object().WorldPosition();
    const auto bearing = [&](Object& place) { return glm::normalize((hero - place.WorldPosition()) * Vec3(1, 0, 1)); };
    const auto facing = [](Object& place) { return place.GetBelow<Model>()->object().Forward() * Vec3(1, 0, 1); };
    struct Case {
        const char* name;
        Phrase called;
        bool turns;
    };
    const Case cases[] = {{"elder", {"村长", "Village Elder"}, true}, {"farmer", {"田老伯", "Farmer Tian"}, false}};
    std::vector<Object*> places;
    for (const Case& person : cases) {
        NpcRecord record{._model = "folk/archer", ._npc_name = person.called};
        Object& place = map()._map_thing_p->AddChild(person.name);
        // Each stands with his back to the hero.
        const Vec3 away{2.f * float(places.size() + 1), 0, 2};
        place.position = map()._map_thing_p->ToLocal(hero + away);
        place.LookAt(place.WorldPosition() + away);
        place.Add<NPCActionControl>(record);
        places.push_back(&place);
    }
    Step(2);
    std::vector<Vec3> looked;
    for (Object* place : places) looked.push_back(facing(*place));
    ASSERT_LT(glm::dot(glm::normalize(looked[0]), bearing(*places[0])), -0.9f);
    talk().Start(talk().ShowTalkList(_lines, 0));
    RunFor(1);
    for (size_t i = 0; i < places.size(); ++i) {
        const float toward = glm::dot(glm::normalize(facing(*places[i])), bearing(*places[i]));
        if (cases[i].turns) {
            EXPECT_GT(toward, 0.9f) << cases[i].name;
        } else {
            EXPECT_LT(toward, -0.9f) << cases[i].name;
        }
    }
    ReadTalk();
    RunFor(1);
    for (size_t i = 0; i < places.size(); ++i) {
        EXPECT_GT(glm::dot(glm::normalize(facing(*places[i])), glm::normalize(looked[i])), 0.9f) << cases[i].name;
    }
}

// The one who speaks is seen. A leader who walks up to the one he talks to steps round him to his side, where neither
// hides the other: to the right, to the left when the right is walled, or nearer the camera when he stands in a gap.
// With no room anywhere about him the leader stays, and fades while he covers him; so does a hero before a speaker in
// a talk that he did not begin by walking up. One he stands before stays whole, the rest of the team is left alone,
// and all are whole again once the talk is over.
TEST_F(TalkTest, ALeaderBeforeTheSpeakerStepsToHisSideOrFades) {
    SetTeam({0, 1, 2}, 5);
    data().InitGotoMap();
    RunFor(3);
    ASSERT_EQ(map()._map_heros.size(), 3u);
    PlayerControl& leader = *map()._main_hero;
    const Vec3 start = leader.object().WorldPosition();
    const Vec3 right = ScreenRight(), towards_camera = TowardsCamera();
    const auto alpha = [&](int index) { return map().GetMapHeroByIndex(index)->GetMapHero()->_model->object().alpha; };
    enum class Then { Right, Left, Nearer, Fades, Stays };
    struct Case {
        const char* where;
        float beyond;  // how far from the leader, away from the camera, the speaker stands
        // Posts, across the screen from the speaker and towards the camera, that fill the room at his side.
        std::vector<Vec2> posts;
        bool walked_up;  // or the speaker only speaks in a talk that a scene began
        Then then;
    };
    std::vector<Vec2> pen;
    for (const float nearer : {0.f, 0.2f, 0.4f, 0.6f}) pen.insert(pen.end(), {{0.45f, nearer}, {-0.45f, nearer}});
    for (const Case& c :
         {Case{"beyond the leader", 0.3f, {}, true, Then::Right},
          Case{"walled to the right", 0.3f, {{0.45f, 0}}, true, Then::Left},
          Case{"in a gap", 0.3f, {{0.45f, 0}, {-0.45f, 0}}, true, Then::Nearer},
          Case{"hemmed in", 0.3f, pen, true, Then::Fades}, Case{"in a scene's talk", 0.6f, {}, false, Then::Fades},
          Case{"before the team", -3.f, {}, true, Then::Stays}}) {
        leader.Place(start);
        map().GetMapHeroByIndex(1)->GetMapHero()->Place(start + Vec3(3, 0, 0));
        map().GetMapHeroByIndex(2)->GetMapHero()->Place(start - Vec3(0, 0, 1.5f));
        const Vec3 centre = start + Vec3(0, 0, c.beyond);
        NPCActionControl& npc = PlaceSpeaker(centre);
        Object& place = npc.object();
        std::vector<Object*> posts;
        for (const Vec2 at : c.posts) {
            Object& post = map()._map_thing_p->AddChild("post");
            post.position = map()._map_thing_p->ToLocal(centre + right * at.x + towards_camera * at.y);
            post.Add<Collider>(Collider::Kind::Solid, Collider::Circle(0.2f));
            posts.push_back(&post);
        }
        Step(2);
        if (c.walked_up) {
            talk().ShowNpcTalk(npc, false);
        } else {
            talk().Start(talk().ShowTalkList(npc._chat_infos, 0));
        }
        RunFor(0.8f);
        const Vec3 now = leader.object().WorldPosition();
        const float across = glm::dot(now - centre, right);
        switch (c.then) {
            case Then::Right:
            case Then::Left:
            case Then::Nearer:
                if (c.then == Then::Nearer) {
                    EXPECT_GT(std::abs(across), 0.25f) << c.where;
                    EXPECT_GT(glm::dot(now - centre, towards_camera), 0.05f) << c.where;
                } else {
                    EXPECT_GT(c.then == Then::Right ? across : -across, 0.25f) << c.where;
                }
                EXPECT_LE(std::abs(across), 0.8f) << c.where;
                EXPECT_LE(SideOverlap(LabelClearance::FigureBox(leader.object()), LabelClearance::FigureBox(place)),
                          0.1f)
                    << c.where;
                EXPECT_FLOAT_EQ(alpha(0), 1) << c.where;
                break;
            case Then::Fades:
                EXPECT_LT(glm::distance(now, start), 0.01f) << c.where;
                EXPECT_LT(alpha(0), 0.5f) << c.where;
                break;
            case Then::Stays:
                EXPECT_LT(glm::distance(now, start), 0.01f) << c.where;
                EXPECT_FLOAT_EQ(alpha(0), 1) << c.where;
                break;
        }
        EXPECT_FLOAT_EQ(alpha(1), 1) << c.where;
        ReadTalk();
        RunFor(1);
        for (int index = 0; index < 3; ++index) EXPECT_FLOAT_EQ(alpha(index), 1) << c.where << ", hero " << index;
        for (Object* post : posts) DestroyNow(*post);
        DestroyNow(place);
    }
}

// The rest of the team, that walked up behind the leader, stands on beyond him in a row for the talk, away from the
// one he talks to, none of them before him; once the talk is over they follow the leader again.
TEST_F(TalkTest, TheTeamStandsBesideTheLeaderForATalkAndFollowsHimAfter) {
    SetTeam({0, 1, 2}, 5);
    data().InitGotoMap();
    RunFor(3);
    ASSERT_EQ(map()._map_heros.size(), 3u);
    PlayerControl& leader = *map()._main_hero;
    const Vec3 start = leader.object().WorldPosition();
    const Vec3 right = ScreenRight();
    const auto hero = [&](int index) -> PlayerControl& { return *map().GetMapHeroByIndex(index)->GetMapHero(); };
    for (int index = 1; index < 3; ++index) hero(index).Place(start - Vec3(0, 0, 0.25f * index));
    const Vec3 centre = start + Vec3(0, 0, 0.3f);
    NPCActionControl& npc = PlaceSpeaker(centre);
    Object& place = npc.object();
    Step(2);
    talk().ShowNpcTalk(npc, false);
    RunFor(2);
    const Rect spoken = LabelClearance::FigureBox(place);
    float beyond = glm::dot(leader.object().WorldPosition() - centre, right);
    ASSERT_GT(beyond, 0.25f);
    for (int index = 1; index < 3; ++index) {
        EXPECT_LE(SideOverlap(LabelClearance::FigureBox(hero(index).object()), spoken), 0.1f) << "hero " << index;
        const float across = glm::dot(hero(index).object().WorldPosition() - centre, right);
        EXPECT_GT(across, beyond + 0.2f) << "hero " << index;
        beyond = across;
        EXPECT_FLOAT_EQ(hero(index)._model->object().alpha, 1) << "hero " << index;
    }
    ReadTalk();
    RunFor(1);
    leader.MoveToTarget(leader.object().WorldPosition() - right * 1.5f);
    RunFor(3);
    for (int index = 1; index < 3; ++index) {
        EXPECT_LT(FlatDistance(hero(index).object().WorldPosition(), hero(index - 1).object().WorldPosition()), 0.6f)
            << "hero " << index << " no longer follows";
    }
    DestroyNow(place);
}

// The lowest edge, in pixels, of the boxes along the top of the map screen (those whose top is near the screen's)
// that stand over the columns of `box`.
float UnderTheTopBoxes(const Rect& box, Vec2 size) {
    float under = size.y;
    for (Object* child : scene::Root().Find("map_screen")->children()) {
        if (!probe::IsVisible(*child)) continue;
        const Rect hud = probe::ScreenRect(*child);
        if (hud.max.y < size.y * 0.88f || hud.size().y > size.y / 2) continue;
        if (hud.max.x > box.min.x && hud.min.x < box.max.x) under = std::min(under, hud.min.y);
    }
    return under;
}

// The camera leans in along a half-second curve as a talk opens; the map's own pause is apart from talks.
// However far behind the leader the team stands, and whatever the screen's shape, the camera that leans in for a talk
// shows every hero's feet above the panel, and every hero's head under the boxes along the top of the screen.
TEST_F(TalkTest, TheCameraOfATalkShowsTheWholeTeamAboveThePanel) {
    SetTeam({0, 1, 2}, 5);
    data().InitGotoMap();
    RunFor(3);
    ASSERT_EQ(map()._map_heros.size(), 3u);
    for (const Vec2 size : {Vec2(1280, 960), Vec2(1280, 720), Vec2(1680, 720)}) {
        // The first talk of the game, before its panel has ever been laid out, has the team furthest behind.
        for (const float behind : {1.2f, 0.8f, 0.4f, 0.f}) {
            const std::string what = fmt::format("{}x{}, {} behind", size.x, size.y, behind);
            input::SetScreenSize(size);
            const Vec3 leader = map()._main_hero->object().WorldPosition();
            for (int index = 1; index < 3; ++index)
                map().GetMapHeroByIndex(index)->GetMapHero()->Place(leader -
                                                                    Vec3(0.15f * index, 0, behind * index / 2));
            Step(2);
            talk().Start(talk().ShowTalkList(_lines, 0));
            RunFor(0.8f);
            const Rect panel = probe::ScreenRect(*scene::Root().Find("talk_panel"));
            for (int index = 0; index < 3; ++index) {
                const PlayerControl& hero = *map().GetMapHeroByIndex(index)->GetMapHero();
                const Vec3 feet = Camera::Main()->ToViewport()(hero.object().WorldPosition());
                EXPECT_GT(feet.y * size.y, panel.max.y) << what << ", hero " << index;
                const Rect box = LabelClearance::FigureBox(hero.object());
                const Rect seen{Canvas::ToScreen(box.min), Canvas::ToScreen(box.max)};
                EXPECT_LE(seen.max.y, UnderTheTopBoxes(seen, size)) << what << ", hero " << index;
            }
            const Rect leader_box = LabelClearance::FigureBox(map()._main_hero->object());
            EXPECT_LT(Canvas::ToScreen(leader_box.max).y, size.y) << what;
            ReadTalk();
            RunFor(1);
        }
    }
}

TEST_F(TalkTest, TheCameraLeansInAsATalkOpensAndTheMapsPauseOutlastsIt) {
    data().InitGotoMap();
    RunFor(3);
    ASSERT_TRUE(talk()._main_cam_follow);
    talk().SetShowingUI(true);
    // Spoken by a hero alone, and not by the elder who stands by the top of the screen, the talk leaves room for the
    // whole lean.
    ChatList lines = _lines;
    for (ChatInfo& line : lines) line._name = _lines.back()._name;
    talk().Start(talk().ShowTalkList(lines, 0));
    RunFor(0.25f);
    const Vec3 half = talk()._main_cam_follow->_offset_add;
    EXPECT_NEAR(half.y, -0.5f, 0.05f);
    EXPECT_NEAR(half.z, 0.5f, 0.05f);
    RunFor(0.3f);
    EXPECT_EQ(talk()._main_cam_follow->_offset_add, Vec3(0, -1, 1));
    ReadTalk();
    EXPECT_TRUE(talk().IsShowingUI());
}

}  // namespace

namespace {

// As the team walks up to the Giant Skeleton of Bone Valley Stage 5, its talk opens; while it stands, every hero and
// the skeleton are seen whole between the boxes along the top of the screen and the talk's panel, on every shape.
class BossTalkTest : public TalkTest, public testing::WithParamInterface<Vec2> {};

TEST_P(BossTalkTest, ShowsTheTeamAndTheBossBetweenTheTopBarAndThePanel) {
    SetTeam({0, 1, 2}, 5);
    Play();
    const Vec2 size = GetParam();
    const std::string what = fmt::format("{}x{}", size.x, size.y);
    {
        input::SetScreenSize(size);
        ReadTalk();
        map().MoveToMap("0_4", false);
        // The stage's own words on arriving come first.
        ASSERT_TRUE(RunUntil([] { return talk().IsTalking(); }, 5)) << what;
        ReadTalk();
        CloseEverything();
        EnemyGroupDefine* boss = nullptr;
        for (const Ref<EnemyGroupDefine>& group : map()._map_define->_enemys)
            if (group && group->_type == eEnemyGroupType::Boss) boss = group.get();
        ASSERT_TRUE(boss && boss->GetSubModel()) << what;
        const Vec3 at = boss->object().WorldPosition();
        map().SetMapPosition(at - Vec3(0.4f, 0, 3.2f), at);
        RunFor(1.5f);
        const Vec2 finger = map()._camera->WorldToScreen(at);
        input::Post({input::Event::Kind::Down, finger});
        Step(2);
        input::Post({input::Event::Kind::Up, finger});
        ASSERT_TRUE(RunUntil([] { return talk().IsTalking(); }, 10)) << what;
        ASSERT_EQ(BattleControl::Instance()->_cur_enemy_group.get(), boss) << what;
        RunFor(0.9f);
        const float panel = probe::ScreenRect(*scene::Root().Find("talk_panel")).max.y;
        std::vector<std::pair<std::string, const Object*>> seen{{"the boss", &boss->GetSubModel()->object()}};
        for (int index = 0; index < 3; ++index)
            seen.emplace_back(fmt::format("hero {}", index), &map().GetMapHeroByIndex(index)->GetMapHero()->object());
        for (const auto& [who, figure] : seen) {
            const Rect canvas = LabelClearance::FigureBox(*figure);
            ASSERT_FALSE(canvas.empty()) << what << ", " << who;
            const Rect box{Canvas::ToScreen(canvas.min), Canvas::ToScreen(canvas.max)};
            EXPECT_GE(box.min.y, panel) << what << ", " << who;
            EXPECT_LE(box.max.y, UnderTheTopBoxes(box, size)) << what << ", " << who;
            EXPECT_GE(box.min.x, 0) << what << ", " << who;
            EXPECT_LE(box.max.x, size.x) << what << ", " << who;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Shapes, BossTalkTest, testing::Values(Vec2(1280, 720), Vec2(1024, 768), Vec2(2560, 1080)),
                         [](const testing::TestParamInfo<Vec2>& shape) {
                             return fmt::format("{}x{}", shape.param.x, shape.param.y);
                         });

}  // namespace
