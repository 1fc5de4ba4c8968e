/*
 * Turns action names from story content and finished talks into calls on the game. `Actions` maps
 * each name to a deed: a method of `TalkManager`, a signal for a dialog elsewhere, a tip or a
 * quest stage. `StoryAction::Read` checks names against that table at load, and `Send` looks them
 * up there at run time. Many methods only start a talk from `StoryTalk` and name the next action,
 * so a chain runs talk, action, talk, until one recruits a hero, opens a fight or travels. How far
 * a chain has got is kept in the quest, event and NPC states of `DataControl`.
 */
#include <map>

#include "combat/battle_control.h"
#include "core/data_control.h"
#include "core/sound_manager.h"
#include "core/utils.h"
#include "items/equipment/equipment_generator.h"
#include "items/materials/equip_mat_item.h"
#include "items/storage/equip_dock_type.h"
#include "items/storage/material_bag.h"
#include "platform/base/random.h"
#include "platform/content/content.h"
#include "platform/text/text.h"
#include "story/even_ice_map_manager.h"
#include "story/game_progress_manager.h"
#include "story/heaven_map_manager.h"
#include "story/lian_hun_jj.h"
#include "story/mode_reset_dlgs.h"
#include "story/mu_zhuang_dlg.h"
#include "story/story_names.h"
#include "story/talk_manager.h"
#include "story/training_ground.h"
#include "ui/theme/theme.h"
#include "world/avatar/player_control.h"
#include "world/map/map_control.h"
#include "world/map/map_thing_define.h"
#include "world/npcs/npc_action_control.h"
#include "world/things/map_fixtures.h"

namespace {

// Indices into `DataControl::_heros`, so they must keep to the order of that list.
constexpr int kLiuBei = 1, kXuShu = 2, kZhenJi = 10, kTianXin = 12, kZhouYu = 13, kPangTong = 15;
constexpr int kOwnLevel = 0, kNextFreeSlot = -1;
// The first is the level given to the foes in her fight; the other two are the highest levels at
// which late recruits join.
constexpr int kZhenJiLevel = 45, kZhenJiCap = 45, kLateRecruitCap = 55;

using Deed = std::function<void(TalkManager&)>;

// The lambda keeps the bare pointer, so `key` must outlive the table, as a string literal does.
// The text is looked up when the deed runs, not when the table is built.
Deed Tip(const char* key) {
    return [key](TalkManager&) { Utils::ShowTip(text::Get(key)); };
}

// Sets the stage whatever it was before. `quest` is kept as a pointer, so it too must be a
// literal.
Deed QuestStage(const char* quest, int stage) {
    return [=](TalkManager&) { DataControl::SetQuestState(quest, stage); };
}

Deed OpenDock(eEquipDockType section) {
    return [section](TalkManager& talk) { talk._dock_asked.Emit(section); };
}

// Opens a dialog that lives elsewhere; some open with a sound.
Deed Open(eFacility facility, bool pop_sound) {
    return [=](TalkManager& talk) {
        talk._facility_asked.Emit(facility);
        if (pop_sound) SoundManager::Instance()->PlaySound("PopWindow");
    };
}

// Built on the first call and kept for good. The keys are views, so they must be literals. An
// action named in a `Talk` call must have an entry here: `Send` passes over a name it does not
// find, and no load check covers names written in code.
const std::map<std::string_view, Deed>& Actions() {
    static const std::map<std::string_view, Deed> actions = {
        {"AddHeroLiuBei", &TalkManager::AddHeroLiuBei},
        {"AddHeroXuShu", &TalkManager::AddHeroXuShu},
        {"EnterLiuBeiBattle", &TalkManager::EnterLiuBeiBattle},
        {"RealAddZhenJi", &TalkManager::RealAddZhenJi},

        {"ShowZhaoHuanJiTan", &TalkManager::ShowZhaoHuanJiTan},
        {"OpenZhaoMuDlg", &TalkManager::OpenZhaoMuDlg},

        {"OpenEquipDock0", OpenDock(eEquipDockType::Weapon)},
        {"OpenEquipDock1", OpenDock(eEquipDockType::Offhand)},
        {"OpenEquipDock2", OpenDock(eEquipDockType::Armor)},
        {"OpenEquipDock3", OpenDock(eEquipDockType::MoHun)},

        {"SaveNvEr", &TalkManager::SaveNvEr},
        {"SaveNvErReward", &TalkManager::SaveNvErReward},
        {"ReadBookOver", QuestStage("Read_Book", 2)},
        {"TianXinFirstOver", QuestStage("TianXinFirst", 2)},
        {"ZhouYuFirstOver", QuestStage("ZhouYuQuest", 2)},
        {"KillFirstEnemy", [](TalkManager&) { GameProgressManager::Instance()->KillFirstEnemy(); }},
        {"ReadyRestartGame2", [](TalkManager&) { GameProgressManager::Instance()->ShowUpRestartGame2(); }},

        {"RecoverHPMPAll", &TalkManager::RecoverHPMPAll},
        {"GetShengMingYuanQuan", &TalkManager::RecoverHPMPAll},  // the spring of life
        {"DropFirstItem", &TalkManager::DropFirstItem},

        {"ShowMuZhuang1", &TalkManager::ShowMuZhuang1},
        {"ShowMuZhuang2", &TalkManager::ShowMuZhuang2},
        {"ShowMuZhuang3", &TalkManager::ShowMuZhuang3},
        {"OpenHuoYuanShiDlg", &TalkManager::OpenHuoYuanShiDlg},
        {"GoToMine", &TalkManager::GoToMine},
        {"GoToFireLand", &TalkManager::GoToFireLand},

        {"ShowTip_MieHuo", Tip("tip_gotomiehuo")},

        // The eternal night: the way in at home, and its trader.
        {"ShowGoToEvenIce", [](TalkManager&) { EvenIceMapManager::Instance()->ShowGoToEvenIce(); }},
        {"OpenMistShopEI",
         [](TalkManager& talk) {
             talk._evenice_shop_asked.Emit();
             SoundManager::Instance()->PlaySound("PopWindow");
         }},
        {"ShowTip_UnlockZhaoHuan", Tip("tip_unlock_zhaohuan")},

        // The crafts, the shops and the offerings.
        {"OpenForgeDlg", Open(eFacility::Forge, true)},
        {"OpenForgeAdvDlg", Open(eFacility::ForgeAdv, true)},
        {"OpenTiLianDlg", Open(eFacility::TiLian, true)},
        {"OpenGemForge", Open(eFacility::GemForge, false)},
        {"OpenLianJin", Open(eFacility::LianJin, false)},
        {"OpenLianHun", Open(eFacility::LianHun, false)},
        {"OpenTuLu", Open(eFacility::TuLu, true)},
        {"OpenShop", Open(eFacility::Shop, true)},
        {"OpenMistShop", Open(eFacility::MistShop, true)},
        {"OpenDiamondShop", Open(eFacility::DiamondShop, true)},
        {"OpenYeShuiJingDuiHuan", Open(eFacility::YeShuiJingShop, false)},
        {"OpenYangYanDing", Open(eFacility::YangYanDing, false)},
        {"ShowAddTianXinDlg", Open(eFacility::AddTianXin, false)},
        {"ShowAddZhouYuXinDlg", Open(eFacility::AddZhouYu, false)},
        {"ShowAddPangTongDlg", Open(eFacility::AddPangTong, false)},
        {"OpenDailyChest",
         [](TalkManager& talk) {
             talk._facility_asked.Emit(eFacility::DailyChest);
             Utils::ShowTip(text::Get("tip_unlock_dailychest"));
         }},
        {"ShowTuLu", &TalkManager::ShowTuLu},

        // The story's late recruits.
        {"ReadyAddHeroZhenJi", &TalkManager::ReadyAddHeroZhenJi},
        {"EnterBattleZhenJi", &TalkManager::EnterBattleZhenJi},
        {"AddZhenJi", &TalkManager::AddZhenJi},
        {"ReadyAddTianXin", &TalkManager::ReadyAddTianXin},
        {"ReadyAddZhouYu", &TalkManager::ReadyAddZhouYu},
        {"ReadyAddPangTong", &TalkManager::ReadyAddPangTong},
        {"RealAddTianXin", &TalkManager::RealAddTianXin},
        {"RealAddZhouYu", &TalkManager::RealAddZhouYu},
        {"RealAddPangTong", &TalkManager::RealAddPangTong},
        {"OpenHuoYuanShi", &TalkManager::OpenHuoYuanShi},
        {"CloseMieHuoDlg", &TalkManager::CloseMieHuoDlg},
        {"Clear50", &TalkManager::Clear50},

        // Heaven and the arena.
        {"GetTianJieZhiShi", &TalkManager::GetTianJieZhiShi},
        {"LootTianJieZhiShi", &TalkManager::LootTianJieZhiShi},
        {"ShowGoToHeaven", [](TalkManager&) { HeavenMapManager::Instance()->ShowUpHeavenDlg(); }},
        {"GoToLianHunJJ", &TalkManager::GoToLianHunJJ},
        {"OnClickGoToLianHunJJ", &TalkManager::OnClickGoToLianHunJJ},
        {"PreEnterLianHunBattle", &TalkManager::PreEnterLianHunBattle},
        {"EnterLianHunBattle", [](TalkManager&) { LianHunJJ::Instance()->EnterLianHunBattle(); }},
        {"ShowLianHunWinMax", &TalkManager::ShowLianHunWinMax},

        {"ShowRestartGame2Talk", &TalkManager::ShowRestartGame2Talk},
        {"ShowRestartGame2Tip", &TalkManager::ShowRestartGame2Tip},
    };
    return actions;
}

// Reads the whole file of talks on first use and hands out references into the kept map, which
// stay valid because nothing changes it afterwards.
const ChatList& StoryTalk(std::string_view name) {
    static const auto talks = [] {
        std::map<std::string, ChatList> read;
        content::Read("story/talks.yaml", [&](const content::Node& root) {
            for (const auto& [key, node] : root.Fields()) read[key] = node.As<ChatList>();
        });
        return read;
    }();
    // `at` throws for a name that the file lacks, so a talk named in code must exist there. The
    // map is keyed by `std::string`, hence the conversion.
    return talks.at(std::string(name));
}

// The index is not checked: it must be one that `_heros` holds.
CharControl& Hero(int index) {
    return *DataControl::Instance()->_heros[index];
}

// Unlocks first, then joins the team, and sets up the map's figures last, when the team already
// counts the new hero. Unlike `Recruit`, it does not ask whether there is room, and takes no level
// from the team.
void Enlist(int index) {
    DataControl::Instance()->UnlockHero(index, kOwnLevel);
    Hero(index).AddToTeam(kNextFreeSlot);
    MapControl::Instance()->SetupMapHero();
}

// The tip comes after the hero has been enlisted; `EnterLiuBeiBattle` calls `Enlist` itself and so
// goes without it.
void Welcome(int index) {
    Enlist(index);
    Utils::ShowTip(text::Format("tip_unlockhero", Hero(index).GetName()));
}

// A late recruit comes at about the team's level, and joins it only if there is room.
void Recruit(int index, int highest_level) {
    DataControl& data = *DataControl::Instance();
    MapControl& map = *MapControl::Instance();
    // With a cap of 45, a team averaging 30 gets a recruit of level 30, and one averaging 52 gets
    // one of level 45.
    data.UnlockHero(index, std::min(highest_level, data.GetHeroAvgLevel()));
    // With a full team the hero is unlocked all the same and merely stays out of it.
    if (std::ssize(map._map_heros) < data._max_battle_hero) {
        Hero(index).AddToTeam(kNextFreeSlot);
        map.SetupMapHero();
    }
    // Done whether or not the hero joined the team, since the unlocking alone has changed the
    // state.
    map.RefreshNPC();
}

// The training ground opens once the first fight is won.
bool TrainingOpen() {
    // Besides answering, this shows the refusal tip, so it should be asked only when the player
    // really tries to enter.
    if (DataControl::Instance()->_game_progress > eGameProgress::FirstRun) return true;
    Utils::ShowTip(text::Get("tip_muzhuang_invalid"));
    return false;
}

bool Unlocked(int index) {
    return Hero(index)._charState._unlocked;
}

void TravelTo(int main) {
    MapControl::Instance()->GoToMap(MapIndex{main, 0}.Text(), true, nullptr, false, 0, false);
}

// The flag is set as soon as the tip is asked for, not when its delay has run out, so a second
// call in between adds no second tip.
void TipOnce(const char* flag, const char* tip, float delay) {
    if (DataControl::GetEventState(flag)) return;
    DataControl::SetEventState(flag, 1);
    Utils::ShowTip(text::Get(tip), delay);
}

// Liu Bei fights with the team and walks with it after: the figure of him that waited steps away once the fight has
// the screen (or, for a fight won on the map, as it ends), so that the map never comes back with him twice. A fight
// called off as it opened leaves him waiting.
Routine StepAwayOnceTheFightShows(Ref<NPCActionControl> npc, Ref<EnemyGroupDefine> foes) {
    // The parameters are `Ref`s taken by value because this routine outlives its caller, and the
    // figure or the group may be gone when it resumes. That is why both are tested after the wait.
    const BattleControl& battle = *BattleControl::Instance();
    while (battle._state == eBattleState::Prepare) co_await NextFrame();
    if (npc && (battle.InBattle() || (foes && foes->_is_dead))) npc->StepAway();
}

}  // namespace

// Uses the same table as `Send`, so a misspelt name fails while content is read instead of
// silently doing nothing in play.
StoryAction StoryAction::Read(const content::Node& node) {
    StoryAction action{node.As<std::string>()};
    if (!Actions().contains(action.name)) node.Fail("unknown story action '" + action.name + "'");
    return action;
}

void TalkManager::Send(std::string_view action) {
    if (const auto found = Actions().find(action); found != Actions().end()) found->second(*this);
}

// The lines are found before this returns, so `list` need not outlive the call; the routine owns
// its copies of them and of `do_func`. The handle finishes once the talk has closed, while
// `do_func` is sent half a second after that. A routine that awaits the handle therefore goes on
// before the action runs.
RoutineHandle TalkManager::Talk(std::string_view list, float delay, std::string do_func) {
    return Start(ShowTalkListAndDo(StoryTalk(list), delay, std::move(do_func)));
}

void TalkManager::AddHeroLiuBei() {
    Welcome(kLiuBei);
}

void TalkManager::AddHeroXuShu() {
    Welcome(kXuShu);
}

// He is enlisted before the fight is entered, so that he takes part in it, and he joins even when
// there turns out to be no one to fight.
void TalkManager::EnterLiuBeiBattle() {
    Enlist(kLiuBei);
    if (!_npc) return;
    // The foes are the first object tied to the NPC. An empty list or a null entry counts as no
    // group.
    EnemyGroupDefine* group = _npc->_relative_obj.empty() || !_npc->_relative_obj[0]
                                  ? nullptr
                                  : _npc->_relative_obj[0]->Get<EnemyGroupDefine>();
    // A team that beat his foes before speaking to him (their group dead, or already gone from the map) hears his
    // thanks at once, and he goes as after the fight: he has joined, and must not stand there as well.
    if (!group || group->_is_dead) return OnChatBattleEnd();
    // Both are copied before the fight opens, because `_npc` can be changed or cleared by another
    // talk while the routine waits.
    const Ref<NPCActionControl> npc = _npc;
    const Ref<EnemyGroupDefine> foes = group;
    MapControl::Instance()->SetCurrentEnemy(*group);
    BattleControl::Instance()->EnterBattle(*group);
    // These are the conditions under which `OnChatBattleEnd` has him step away: without lines for
    // afterwards it returns early, and without `_after_destroy_npc` he stays.
    if (npc && npc->_after_destroy_npc && !npc->_chat_after_infos.empty()) Start(StepAwayOnceTheFightShows(npc, foes));
}

void TalkManager::AddZhenJi() {
    // Set before the talk begins, so that from here on `ReadyAddHeroZhenJi` returns at once and
    // cannot offer the fight again while the recruiting is under way.
    _ready_add_zhenji = true;
    Talk("zhenji_chat3", 0, "RealAddZhenJi");
}

void TalkManager::RealAddZhenJi() {
    Recruit(kZhenJi, kZhenJiCap);
}

void TalkManager::ShowZhaoHuanJiTan() {
    // The recruiting dialog follows only in the first case; before that map is reached, the talk
    // leads nowhere further.
    if (DataControl::IsMapReached(0, 8)) {
        Talk("zhaohuan1_chat", 0, "OpenZhaoMuDlg");
    } else {
        Talk("zhaohuan0_chat");
    }
}

void TalkManager::OpenZhaoMuDlg() {
    _tavern_asked.Emit();
    SoundManager::Instance()->PlaySound("PopWindow");
}

void TalkManager::SaveNvEr() {
    DataControl::SetNPCState("NPC_NvEr", 1);
    // Stage 1 is the one in which `ChooseLines` picks a quest's done lines and `FollowUp` sends
    // the quest's action. `SaveNvErReward` moves the quest on to 2, past that stage.
    DataControl::SetQuestState("Save_NvEr", 1);
}

void TalkManager::SaveNvErReward() {
    DataControl::SetQuestState("Save_NvEr", 2);
    const auto pike =
        EquipmentGenerator::GenerateFixedEquipment(20, eEquipmentType::Weapon_Pike, 1, 0, 0, eSuitType::None, 0);
    Random& random = Random::Shared();
    // The pike starts half a unit up and a little off the hero: x lies within 0.1 either way,
    // while z, shifted by -0.1, runs from -0.2 to 0.
    const Vec3 offset{random.Range(-0.1f, 0.1f), 0.5f, random.Range(-0.1f, 0.1f) - 0.1f};
    MapControl& map = *MapControl::Instance();
    map.DropItem(pike, map._main_hero->object().WorldPosition() + offset, random.Range(0.3f, 0.5f), true);
}

void TalkManager::RecoverHPMPAll() {
    // Goes through the whole roster, not just the team, and passes over heroes still locked.
    for (CharControl* hero : DataControl::Instance()->_heros) {
        if (!hero->_charState._unlocked) continue;
        hero->AddHPByPercent(1, true, true, 0);
        hero->AddMPByPercent(1, true, true);
    }
    SoundManager::Instance()->PlaySound("DrinkPotion");
    // The bars may have been full already: say that the healing was done.
    Utils::ShowTip(text::Get("tip_team_healed"));
}

void TalkManager::DropFirstItem() {
    MapControl& map = *MapControl::Instance();
    // The different delays, 0.3 and 0.5, let the two stacks drop one after the other.
    map.DropItem(EquipMatItem::GenerateEquipMatByType(eEquipMatItemType::Other_ShengMingYaoShui, 3), {}, 0.3f, true);
    map.DropItem(EquipMatItem::GenerateEquipMatByType(eEquipMatItemType::Other_FaLiYaoShui, 3), {}, 0.5f, true);
}

void TalkManager::ShowClearMap5Talk() {
    Start(ShowClearMap5TalkAsyc());
}

Routine TalkManager::ShowClearMap5TalkAsyc() {
    // The talk begins after three seconds. Awaiting its handle keeps the tip back until the player
    // has read to the end, however long that takes.
    const RoutineHandle talk = Talk("clear5_chat", 3);
    co_await talk;
    Utils::ShowTip(text::Get("tip_dayenemy_open"), 1);
}

void TalkManager::ShowKillMap60Dragon() {
    Talk("kill_60_dragon_chat", 3);
}

void TalkManager::ShowKillMap60LongMu() {
    Start(ShowKillMap60LongMuAsyc());
}

Routine TalkManager::ShowKillMap60LongMuAsyc() {
    const RoutineHandle talk = Talk("kill_60_longmu_chat", 3);
    co_await talk;
    // Read after the wait, because the map may have changed during the talk. The first NPC on the
    // map's list is the one shown, so the order of that list matters; a map without one is left
    // alone.
    const MapThingDefine* things = MapControl::Instance()->_map_define;
    if (things && !things->_npcs.empty() && things->_npcs[0]) things->_npcs[0]->object().SetActive(true);
}

void TalkManager::Clear50() {
    Talk("clear50_chat", 3);
}

void TalkManager::ShowMieHuoTip() {
    // The last argument is the name of an entry in `Actions`, not of a text: the tip is shown by
    // that entry after the talk has closed.
    Talk("hanbingjinghua_chat", 2, "ShowTip_MieHuo");
}

void TalkManager::OnKillHuoShen() {
    // Makes the kill count once. The first kill lifts the quest to 3 from any lower stage, even 0,
    // and a later one finds 3 and returns. `ReadyAddZhouYu` offers his dialog from stage 3 on.
    if (DataControl::GetQuestState("ZhouYuQuest") > 2) return;
    DataControl::SetQuestState("ZhouYuQuest", 3);
    Talk("killhuoshen_chat00");
}

void TalkManager::ShowTip_UnlockYYBG() {
    TipOnce("Notify_YYBG", "tip_unlock_yybg", 2);
}

void TalkManager::ShowTip_UnlockLianJin() {
    TipOnce("Notify_LianJin", "tip_unlock_lianjin", 2);
}

void TalkManager::ShowTip_UnlockTianXin() {
    // Once he is unlocked the tip is skipped without setting its flag.
    if (!Hero(kTianXin)._charState._unlocked) TipOnce("Notify_TianXin", "tip_unlock_tianxin", 4);
}

void TalkManager::ShowTip_UnlockYuanHuo() {
    TipOnce("Notify_YuanHuo", "tip_unlock_yuanhuo", 6);
}

void TalkManager::ShowTip_UnlockLianHun() {
    TipOnce("Notify_LianHun", "tip_unlock_lianhun", 3);
}

void TalkManager::ShowMuZhuang1() {
    if (TrainingOpen()) MuZhuangDlg::Instance()->ShowUp(0);
}

void TalkManager::ShowMuZhuang2() {
    if (TrainingOpen()) MuZhuangDlg::Instance()->ShowUp(1);
}

void TalkManager::ShowMuZhuang3() {
    if (TrainingOpen()) MuZhuangTZDlg::Instance()->ShowUp();
}

void TalkManager::OpenHuoYuanShiDlg() {
    FireLandResetDlg::Instance()->ShowUp();
}

void TalkManager::GoToMine() {
    TravelTo(MapIndex::kMine);
}

void TalkManager::GoToFireLand() {
    TravelTo(MapIndex::kFireLand);
}

// Fights the training dummies with the map's normal battle flow. One group per index is built once
// and refilled for each fight, so whatever a fight depends on has to be set again here.
void TalkManager::EnterBattleMuZhuang(int index, int enemy_count, bool is_boss) {
    // The places are filled in this order: three dummies stand at 4, 3 and 5, and 1, 0 and 2 are
    // used only from the fourth on.
    constexpr std::array kSlots = {4, 3, 5, 1, 0, 2};
    // Runs on the first fight only. The groups are components on child objects of this one, and
    // the list merely points to them.
    if (_muzhuang_battle_define.empty()) {
        const TrainingGround& ground = TrainingGround::Get();
        _muzhuang_enemy_define = ground.dummies;
        for (const EnemyGroupRecord& record : ground.dummy_groups)
            _muzhuang_battle_define.push_back(&object().AddChild("dummies").Add<EnemyGroupDefine>(record));
    }
    // The same index picks the group and the dummy, so it has to fit both lists, which come from
    // separate records and may differ in length.
    if (index < 0 || index >= std::ssize(_muzhuang_battle_define) || index >= std::ssize(_muzhuang_enemy_define))
        return;
    EnemyGroupDefine* group = _muzhuang_battle_define[index];
    if (!group) return;

    const int level = DataControl::Instance()->GetHeroAvgLevel();
    // The group still holds the dummies of the last fight, which would otherwise stand among the
    // new ones.
    group->_enemys.clear();
    // The count is held between 1 and 6, the number of places: 0 gives one dummy and 9 gives six,
    // so `kSlots[i]` stays in range.
    for (int i = 0; i < std::clamp(enemy_count, 1, static_cast<int>(kSlots.size())); ++i) {
        // Place and level are written to a clone, which leaves the template unchanged for the next
        // fight.
        EnemyDefine copy = _muzhuang_enemy_define[index].Clone();
        copy._pos = kSlots[i];
        copy._lv = level;
        group->_enemys.push_back(copy);
    }
    // Written in both cases, since the group may have been a boss in its last fight.
    group->_type = is_boss ? eEnemyGroupType::Boss : eEnemyGroupType::Normal;
    MapControl& map = *MapControl::Instance();
    if (map._main_hero) group->object().SetWorldPosition(map._main_hero->object().WorldPosition() + Vec3(0, 0, 0.3f));
    map.SetCurrentEnemy(*group);
    BattleControl& battle = *BattleControl::Instance();
    battle.EnterBattle(*group);
    battle.SetMuZhuang();
}

// ZhenJi

void TalkManager::ReadyAddHeroZhenJi() {
    if (_ready_add_zhenji) return;
    const std::string reached = DataControl::GetReachMapIndex();
    // `Parse` may yield nothing, and then she speaks as she does to a team that has not got past
    // the second map.
    const std::optional<MapIndex> index = MapIndex::Parse(reached);
    // The casts to `void` drop the talk's handle, so that a method returning nothing can start a
    // talk and leave in one statement. Map 2 gives the first talk, map 3 the second, and 4 or
    // later the one that leads to her fight.
    if (!index || index->main <= 2) return void(Talk("zhenji_chat0"));
    if (index->main == 3) return void(Talk("zhenji_chat1"));
    Talk("zhenji_chat2", 0, "EnterBattleZhenJi");
}

void TalkManager::EnterBattleZhenJi() {
    // The group is read and built on the first attempt and used again for later ones.
    if (!_zhenji_battle_define) {
        content::Read("story/battles.yaml", [this](const content::Node& root) {
            _zhenji_battle_define =
                &object().AddChild("zhenji").Add<EnemyGroupDefine>(EnemyGroupRecord::Read(root["zhenji"]));
        });
    }
    // Set on each entry, so the level in the record does not count. Her fight does not follow the
    // team's average as the training dummies do.
    for (EnemyDefine& enemy : _zhenji_battle_define->_enemys) enemy._lv = kZhenJiLevel;
    MapControl& map = *MapControl::Instance();
    if (map._main_hero)
        _zhenji_battle_define->object().SetWorldPosition(map._main_hero->object().WorldPosition() + Vec3(0, 0, 0.3f));
    map.SetCurrentEnemy(*_zhenji_battle_define);
    BattleControl::Instance()->EnterBattle(*_zhenji_battle_define);
}

// The barrier of fire

void TalkManager::BuildMieHuoDlg() {
    // Built once, from `OnCreate`. The close mark and the refusal share one handler, and the count
    // is a bound text that `OpenMieHuo` fills before each showing.
    theme::Dialog(
        "miehuo", "ui_miehuo_title", [this] { CloseMieHuoDlg(); }, theme::Message("ui_miehuo_msg"),
        theme::StatRow(Picture("EquipMat/HanBingJingHua"), "ui_miehuo_have", theme::Value().Bind(_miehuo_count)),
        theme::Buttons(theme::QuietButton("miehuo_no", "ui_miehuo_no", [this] { CloseMieHuoDlg(); }),
                       theme::Button("miehuo_yes", "ui_miehuo_yes", [this] { OnClickMieHuo(); })))
        .Bind(_miehuo_dlg)
        .Build(Canvas::Layer(CanvasLayer::Dialogs));
}

void TalkManager::OpenMieHuo(HuoYanJieJie& fire) {
    // Remembered for `OnClickMieHuo`, which is called without arguments: the barrier touched last
    // is the one that is put out.
    _fire = &fire;
    if (DataControl::GetMieHuo()) return;
    const int essence = MaterialBag::Instance()->GetItemCount(eEquipMatItemType::HanBingJingHua);
    // Without any essence there is nothing to confirm, so a talk takes the place of the dialog.
    if (essence <= 0) return void(Talk("miehuo_chat"));
    _miehuo_count->SetText(std::to_string(essence));
    // Paired with the `false` in `CloseMieHuoDlg`. Each way out of the dialog has to go through
    // that method, or the game would go on believing that a dialog is up.
    SetShowingUI(true);
    Utils::PopupDialog(*_miehuo_dlg);
    SoundManager::Instance()->PlaySound("PopWindow");
}

void TalkManager::CloseMieHuoDlg() {
    _miehuo_dlg->SetActive(false);
    SetShowingUI(false);
}

void TalkManager::OnClickMieHuo() {
    // Closed before the checks, so that the dialog goes away even when nothing can be put out.
    CloseMieHuoDlg();
    if (!_fire) return;
    MaterialBag& bag = *MaterialBag::Instance();
    // Counted again, because the number on the dialog dates from when it was opened. One essence
    // is spent for each barrier.
    if (bag.GetItemCount(eEquipMatItemType::HanBingJingHua) <= 0) return;
    bag.RemoveItem(eEquipMatItemType::HanBingJingHua, 1);
    _fire->MieHuo();
    SoundManager::Instance()->PlaySound("EventClear");
}

// The late recruits

void TalkManager::RealAddTianXin() {
    Recruit(kTianXin, kLateRecruitCap);
}

void TalkManager::RealAddZhouYu() {
    Recruit(kZhouYu, kLateRecruitCap);
}

void TalkManager::RealAddPangTong() {
    Recruit(kPangTong, kLateRecruitCap);
}

void TalkManager::ReadyAddTianXin() {
    // Only leads to the dialog: the unlocking is left to `RealAddTianXin`, an action of its own.
    // The other two late recruits are split in the same way.
    Talk("tianxin_chat00", 0, "ShowAddTianXinDlg");
}

void TalkManager::ReadyAddZhouYu() {
    if (DataControl::GetQuestState("ZhouYuQuest") > 2) {
        Talk("zhouyu_chat01", 0, "ShowAddZhouYuXinDlg");
    } else {
        Talk("zhouyu_chat00");
    }
}

void TalkManager::ReadyAddPangTong() {
    Talk("pangtong_chat0", 0, "ShowAddPangTongDlg");
}

void TalkManager::OpenHuoYuanShi() {
    // Stages matter only while Zhou Yu is locked: below 2 the first talk is given, at 2 the
    // second. From 3 on, or at any stage once he is unlocked, the third talk leads to the reset
    // dialog.
    const int quest = DataControl::GetQuestState("ZhouYuQuest");
    if (!Unlocked(kZhouYu) && quest < 2) return void(Talk("huoyuanshi_chat00"));
    if (!Unlocked(kZhouYu) && quest == 2) return void(Talk("huoyuanshi_chat01"));
    Talk("huoyuanshi_chat02", 0, "OpenHuoYuanShiDlg");
}

void TalkManager::ShowTuLu() {
    Talk("tulu0_chat", 0, "OpenTuLu");
}

// Heaven and the arena

void TalkManager::GetTianJieZhiShi() {
    // Talks only while the quest stands at 0. `LootTianJieZhiShi` sets it to 1 along with the
    // drop, and after that this does nothing.
    if (DataControl::GetQuestState("Open_Heaven") == 0) Talk("tianjiezhishi_chat", 0, "LootTianJieZhiShi");
}

void TalkManager::LootTianJieZhiShi() {
    MapControl::Instance()->DropItem(EquipMatItem::GenerateEquipMatByType(eEquipMatItemType::YuanGuYuShi, 1), {}, 0,
                                     true);
    DataControl::SetQuestState("Open_Heaven", 1);
}

void TalkManager::GoToLianHunJJ() {
    TravelTo(MapIndex::kLianHun);
}

void TalkManager::OnClickGoToLianHunJJ() {
    // Asks for the arena's dialog to close before the talk begins. The journey itself waits for
    // the talk: its closing action `GoToLianHunJJ` calls `TravelTo`.
    _lianhun_close_asked.Emit();
    Talk("goto_lianhun", 0, "GoToLianHunJJ");
}

void TalkManager::PreEnterLianHunBattle() {
    // The comparison is strict: at exactly the highest difficulty the fight can still be entered,
    // and only beyond it does the closing talk take its place.
    if (DataControl::GetLianHunDiff() > LianHunJJ::GetMaxLianHunDiff()) return void(Talk("lianhun_win_max"));
    Talk("lianhun_prebattle", 0, "EnterLianHunBattle");
}

void TalkManager::ShowLianHunWin(bool first) {
    Talk(first ? "lianhun1_win" : "lianhun2_win");
    // Does not wait for the talk, whose handle is dropped, so the tip is asked for while the talk
    // is still to be read.
    Utils::ShowTip(text::Get("tip_lianhun_diff_up"));
}

void TalkManager::ShowLianHunWinMax() {
    Talk("lianhun_win_max");
    Utils::ShowTip(text::Get("tip_lianhun_diff_max"));
}

void TalkManager::ShowRestartGame2Talk() {
    Talk("restart_game2_chat", 3, "ShowRestartGame2Tip");
}

void TalkManager::ShowRestartGame2Tip() {
    Utils::ShowTip(text::Get("tip_restart_game2_0"));
    // The delay of 3 lets the second tip follow the first instead of coming up together with it.
    Utils::ShowTip(text::Get("tip_restart_game2_1"), 3);
}
