/*
 * Checks the game's content tables against the code that uses them: heroes, enemies, souls,
 * skills, effects, maps, states and curses. Most tests walk a whole table, look each entry up the
 * way the game does, and print the offending key when a lookup comes back empty. Two go further
 * and run the game: one fights battles to compare what skills deal, the other plays effects until
 * they should be gone. The text language is shared by the whole program, so a test that switches
 * it puts the old one back at its end.
 */
#include <map>
#include <set>

#include "battle_test.h"
#include "combat/effects/backdrop.h"
#include "combat/effects/effect_single_target.h"
#include "combat/effects/effect_templates.h"
#include "combat/skills/global_cast_skill.h"
#include "combat/states/jie_jie_manager.h"
#include "items/souls/mo_hun.h"
#include "items/souls/mo_hun_type.h"
#include "platform/render/renderer.h"
#include "platform/text/text.h"
#include "story/map_buff_data.h"
#include "units/skills/skill_define.h"
#include "units/skills/state_data.h"
#include "world/enemies/enemy_templates.h"
#include "world/map/map_setting.h"
#include "world/map/map_template.h"

using BattleContentTest = BattleTest;

// Skills come from three sources: the templates of heroes and enemies, the souls, and the balls
// that derive from attacks. They are pooled first, so one loop checks the effects of them all.
TEST_F(BattleContentTest, EveryUnitHasItsModelAndEverySkillItsEffects) {
    std::vector<const UnitTemplate*> units(data()._heros.begin(), data()._heros.end());
    // The list keeps the bare pointer, not the handle it came from, so the templates have to stay
    // loaded for as long as the loops below run.
    for (const std::string& path : EnemyTemplatePaths()) units.push_back(FindEnemyTemplate(path).get());
    std::vector<SkillData> skills;
    for (const UnitTemplate* unit : units) {
        EXPECT_TRUE(renderer::HasModel(unit->_map_obj)) << unit->_map_obj;
        skills.insert(skills.end(), unit->_skill_define->_skills.begin(), unit->_skill_define->_skills.end());
    }
    // A soul may have no skill, so the result is tested before use. The three derived balls below
    // are dereferenced without a test, which makes 0, 1 and 2 kinds that must exist.
    for (const eMoHunType soul : EnumValues<eMoHunType>()) {
        if (const auto skill = GlobalCastSkill::GetMoHunSkill(soul)) skills.push_back(*skill);
    }
    for (int ball = 0; ball < 3; ++ball) skills.push_back(*GlobalCastSkill::DeriveSkill(ball));

    for (const SkillData& skill : skills) {
        for (const SkillActionUnit& action : skill._actions) {
            if (action._effect.empty()) continue;
            const EffectSettings* effect = FindEffectSettings(action._effect);
            ASSERT_TRUE(effect) << action._effect;
            // Compares two booleans, so it fails both ways: a barrier whose effect ends by itself,
            // and any other action whose effect has the endless duration -1 and would stay on the
            // stage.
            EXPECT_EQ(effect->_duration == -1, action._type == eSkillType::AddJieJie) << action._effect;
        }
    }
}

// None is no soul, and the three YongHengMoNv kinds have no picture or name of their own to be met by.
TEST_F(BattleContentTest, EverySoulKindIsMetAsAnEnemy) {
    std::set<eMoHunType> met;
    for (const std::string& path : EnemyTemplatePaths()) met.insert(FindEnemyTemplate(path)->_enemy_mohun);
    for (const eMoHunType soul : EnumValues<eMoHunType>()) {
        // The range leans on the order of the enum. A kind inserted between YongHengMoNv and
        // YongHengMoNv3 would be excused here without notice.
        const bool phase = soul >= eMoHunType::YongHengMoNv && soul <= eMoHunType::YongHengMoNv3;
        if (soul == eMoHunType::None || phase) continue;
        EXPECT_TRUE(met.contains(soul)) << EnumName(soul);
    }
}

// The forgemaster carries the Lava Giant's soul, and the two meet in one map: each must be told by his own name.
TEST_F(BattleContentTest, AnEnemyOfABorrowedSoulGoesByItsOwnName) {
    // An empty name is allowed, but a name that is given must be a known text key.
    for (const std::string& path : EnemyTemplatePaths()) {
        const std::string& key = FindEnemyTemplate(path)->_name;
        EXPECT_TRUE(key.empty() || text::Has(key)) << path << ": " << key;
    }
    const auto forgemaster = FindEnemyTemplate("lava/forgemaster"), giant = FindEnemyTemplate("lava/lava_giant");
    ASSERT_TRUE(forgemaster && giant);
    const Language before = text::CurrentLanguage();
    EXPECT_EQ(forgemaster->_enemy_mohun, giant->_enemy_mohun);
    for (const Language language : {Language::Chinese, Language::English}) {
        text::SetLanguage(language);
        EXPECT_NE(forgemaster->EnemyName(), giant->EnemyName()) << EnumName(language);
        // The giant goes by the name of the soul. An enemy who shares that soul and had no name of
        // his own would therefore be called the same.
        EXPECT_EQ(giant->EnemyName(), MoHun::GetName(giant->_enemy_mohun, true));
    }
    text::SetLanguage(before);
}

// Over a name plate or a boss's bar, two enemies that look different and fight differently are two names: the
// sorcerer of the drowned catacombs is not the marsh's, nor the chief of the fire-priests one of his priests.
TEST_F(BattleContentTest, EnemiesOfDifferentModelsGoByDifferentNames) {
    const Language before = text::CurrentLanguage();
    for (const Language language : {Language::Chinese, Language::English}) {
        text::SetLanguage(language);
        // Built anew for each language, since two names may differ in one and coincide in the
        // other.
        std::map<std::string, std::string> model_of_name;
        for (const std::string& path : EnemyTemplatePaths()) {
            const auto enemy = FindEnemyTemplate(path);
            // emplace keeps the first model stored under a name. Later enemies of that name are
            // held against it, so variants that share one model may also share one name.
            const auto [seen, fresh] = model_of_name.emplace(enemy->EnemyName(), enemy->_map_obj);
            EXPECT_TRUE(fresh || seen->second == enemy->_map_obj)
                << path << " and " << seen->second << " are both " << seen->first << " in " << EnumName(language);
        }
    }
    text::SetLanguage(before);
}

// An anger skill fills once in many turns, so what it deals in all must at least match one cast of the hero's best
// mana skill, against a lone foe and against a full line-up; blows land whole, without crits, dodges or blocks.
TEST_F(BattleContentTest, AnAngerSkillDealsInAllAtLeastWhatTheBestManaSkillDoes) {
    for (int index = 0; index < std::ssize(data()._heros); ++index) {
        for (const size_t foes : {1, 6}) {
            SetTeam({index}, 10);
            _group = &StartBattle(MakeGroup(std::vector<std::string>(foes, "skeletons/footman")), 10);
            // Waits for a moment when the fight is under way and nobody is casting, so that no
            // other blow falls into the measurement.
            ASSERT_TRUE(
                RunUntil([] { return battle()._state == eBattleState::InBattle && !battle()._casting_action; }));
            CharControl& caster = hero(index);
            // A chance of 0 is not enough to rule a roll out, because a draw of exactly 0 still
            // succeeds against it. With -1 no draw from 0 to 100 can.
            caster._charAttribute._crit_rate = -1;
            for (CharControl* unit : battle().AllUnits()) gauge(*unit) = 0;
            for (CharControl* foe : battle()._enemy_list) {
                foe->_charAttribute.SetLife(1'000'000);
                foe->_charAttribute._dodge = 0;
                foe->_charAttribute._block_rate = -1;
            }
            // Casts one slot on equal terms and returns the life it took from the whole line-up.
            // Foes get full life and lose their states before each cast, and the caster gets mana
            // and anger to pay with. The million points of life also keep foes from falling, since
            // a fallen foe leaves the list that is summed.
            const auto dealt = [&](int slot) {
                for (CharControl* foe : battle()._enemy_list) {
                    foe->SetHp(1'000'000);
                    foe->RemoveAllState();
                }
                caster.SetMp(1'000);
                caster._charState._anger = 100;
                const RoutineHandle cast = caster.Start(caster.CastSkill(slot));
                EXPECT_TRUE(RunUntil([&] { return !cast.running(); }));
                // Hits may land with a delay, so the count waits half a second past the end of the
                // routine.
                RunFor(0.5f);
                int64_t lost = 0;
                for (const CharControl* foe : battle()._enemy_list) lost += 1'000'000 - foe->GetHP();
                return lost;
            };
            int64_t best_mana = 0, anger = 0;
            for (int slot = 0; slot < std::ssize(caster._skills); ++slot) {
                const eSkillMainType type = caster._skills[slot]->_type;
                if (type == eSkillMainType::Mana) best_mana = std::max(best_mana, dealt(slot));
                if (type == eSkillMainType::Anger) anger = dealt(slot);
            }
            // Heroes without an anger skill, or with one that takes no life, leave this at 0 and
            // have nothing to compare.
            if (anger > 0) {
                EXPECT_GE(anger, best_mana) << caster._skills[3]->_name << " against " << foes;
            }
            // Leaves the battle and gives it three seconds to wind down before the next one starts
            // with another team.
            battle().LeaveBattle(true, false, true);
            RunFor(3);
        }
    }
}

// A map fights on the battlefield it names, else on its ground kit's where it has one, on its area's elsewhere, and a
// mode on its own: the valley's village, orchard, pond, camp, groves, pass and graves each on their own, the desert's
// canyons and oasis, and a dungeon in its halls.
TEST_F(BattleContentTest, EachMapFightsOnTheBattlefieldOfItsLook) {
    // One expectation: the map, the mode it is entered in and the name of the battlefield. The
    // mode matters, as the Mine row shows.
    struct Case {
        eMapType type;
        const char* map;
        std::string field;
    } cases[] = {
        {eMapType::Normal, "0_0", "village"},   {eMapType::Normal, "0_1", "orchard"},
        {eMapType::Normal, "0_2", "pond"},      {eMapType::Normal, "0_3", "bamboo"},
        {eMapType::Normal, "0_4", "camp"},      {eMapType::Normal, "0_7", "pass"},
        {eMapType::Normal, "0_5", "autumn"},    {eMapType::Normal, "0_9", "dusk"},
        {eMapType::Normal, "0_10", "dungeon0"}, {eMapType::Normal, "5_6", "stormpeak"},
        {eMapType::Normal, "5_7", "stormpeak"}, {eMapType::Normal, "5_0", "area5"},
        {eMapType::Mine, "60_0", "mine"},       {eMapType::Normal, "1_8", "rootwood"},
        {eMapType::Normal, "5_5", "boneland"},  {eMapType::Normal, "5_8", "rime"},
        {eMapType::Normal, "1_4", "canyon"},    {eMapType::Normal, "1_6", "oasis"},
        {eMapType::Normal, "1_0", "area1"},     {eMapType::Normal, "2_2", "bog"},
        {eMapType::Normal, "2_3", "sepulchre"}, {eMapType::Normal, "3_9", "glacier"},
        {eMapType::Normal, "4_9", "caldera"},   {eMapType::Normal, "4_10", "dungeon4"},
        {eMapType::Normal, "5_4", "nest"},
    };
    for (const Case& one : cases) {
        const MapTemplate* map = MapTemplate::Find(one.map);
        ASSERT_TRUE(map) << one.map;
        EXPECT_EQ(BattlefieldFor(*map, one.type), one.field) << one.map;
    }
    // The table above samples the rules. This sweep covers each listed map and asks that the
    // battlefield chosen for it be one the backdrop can draw.
    const std::vector<std::string> fields = Backdrop::Names();
    for (const std::string& index : MapTemplate::Indexes()) {
        const MapTemplate& map = *MapTemplate::Find(index);
        const std::string field = BattlefieldFor(map, map._map_type);
        EXPECT_TRUE(std::ranges::find(fields, field) != fields.end()) << index << ": " << field;
    }
    // The overload without a map template goes by the number: -1 falls back to area0, and 5 gives
    // area5.
    EXPECT_EQ(BattlefieldFor(eMapType::Normal, -1, ""), "area0");
    EXPECT_EQ(BattlefieldFor(eMapType::Normal, 5, "title"), "area5");
}

TEST_F(BattleContentTest, EveryStateAndCurseCanBeShown) {
    for (const eStateType state : EnumValues<eStateType>()) {
        // A state without a base name needs no icon, and the same goes below for one without an
        // effect or a barrier name.
        if (const std::string base = StateData::GetBase(state); !base.empty()) {
            EXPECT_TRUE(Picture("StateIcons/" + base).Exists()) << base;
        }
        const std::string effect = StateData::Get3DEffect(state);
        EXPECT_TRUE(effect.empty() || scene::FindTemplate("Effects/" + effect)) << effect;
        EXPECT_TRUE(JieJieItem::GetBase(state).empty() || JieJieItem::GetJieJieIcon(state).Exists()) << EnumName(state);
    }
    for (const eMapBuffType type : EnumValues<eMapBuffType>()) {
        // These two kinds are excused from having a picture and a text.
        if (type == eMapBuffType::BuffCount || type == eMapBuffType::Debuff_None) continue;
        EXPECT_TRUE(Picture("MapBuff/" + EnumName(type)).Exists()) << EnumName(type);
        // A brace left in the text would be a placeholder that was never filled in, shown raw to
        // the player.
        EXPECT_THAT(MapBuffData::GetName(type) + MapBuffData::GetDesc(type, 3), testing::Not(testing::HasSubstr("{")));
    }
}

TEST_F(BattleContentTest, EverySkillEffectPlaysAndRemovesItself) {
    Object &stage = scene::Root().AddChild(), &target = scene::Root().AddChild();
    target.position = {2, 0, 0};
    // Counts the effects with the endless duration -1. They are the ones expected to remain on the
    // stage at the end.
    size_t lasting = 0;
    for (const std::string& path : EffectTemplatePaths()) {
        auto* effect = Instantiate(path, stage)->Get<EffectSingleTarget>();
        if (effect) effect->Setup(&stage, &target, 0.1f);
        // A template without the single-target component has nothing to run it down here. It is
        // removed at once, being the child added last, so that it does not spoil the final count.
        if (!effect) DestroyNow(*stage.children().back());
        lasting += effect && effect->_duration == -1;
    }
    // Backdrops hang under the target, not the stage, so they run through the same frames without
    // being counted.
    for (const std::string& name : Backdrop::Names()) target.AddChild().Add<Backdrop>(name);
    RunFor(3);
    // Three seconds outlast each effect of finite length. A larger number means that one failed to
    // remove itself, a smaller one that an endless effect vanished.
    EXPECT_EQ(stage.children().size(), lasting);
}
