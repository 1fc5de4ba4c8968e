/*
 * Builds the heroes from their content files and answers questions about them as a group: levels,
 * team bonuses and a short summary. MakeRoster fills _heros in the order of the heroes' indices,
 * and ReadHeroes accepts only indices that run from 0 without a gap, so that a hero's number is
 * also its place in _heros. Loading and saving by number rely on that. BackupHeroExtra can freeze
 * the extra artifact and pet food values until ClearBackupHeroExtra.
 */
#include <fmt/format.h>

#include <algorithm>
#include <map>
#include <numeric>

#include "core/data_control.h"
#include "core/test_bed.h"
#include "platform/base/log.h"
#include "platform/content/content.h"
#include "platform/scene/object.h"
#include "platform/text/json.h"
#include "units/char_control.h"
#include "units/skills/skill_define.h"

namespace {

constexpr size_t kHeroesInAverage = 5;

// The hero screens and the automatic battle rely on this shape.
void CheckHeroSkills(const SkillDefine& define, const content::Node& node) {
    using enum eSkillMainType;
    if (!std::ranges::equal(define._skills, std::array{Basic, Mana, Mana, Anger}, {}, &SkillData::_type)) {
        node.Fail("a hero has a Basic skill, two Mana skills and an Anger skill, in that order");
    }
    for (const SkillData& skill : define._skills) {
        if (skill._name.empty() || std::ssize(skill._skill_runes) != SkillRune::kPerSkill) {
            node.Fail("each skill of a hero has a name and three runes");
        }
    }
}

std::map<int, UnitTemplate> ReadHeroes() {
    std::map<int, UnitTemplate> heroes;
    const int count = static_cast<int>(content::List("heroes").size());
    content::ReadAll("heroes", [&](const content::Node& root) {
        UnitTemplate hero = UnitTemplate::Read(root);
        CheckHeroSkills(*hero._skill_define, root["skills"]);
        const int index = hero._char_index;
        // When each index is below the count and none comes twice, no gap is possible: of three
        // heroes numbered 0, 1 and 3, the last fails because 3 is not below 3.
        if (index < 0 || index >= count || !heroes.emplace(index, std::move(hero)).second) {
            root.Fail("heroes are numbered from 0, with no index left out or used twice");
        }
    });
    return heroes;
}

// `bonus` is a plain function pointer, so a lambda fits only when it captures nothing. A team
// position of -1 means that the hero is outside the team.
float SumOverTeam(const std::vector<Ref<CharControl>>& heroes, float (*bonus)(const CharControl&)) {
    float sum = 0;
    for (const auto& hero : heroes) {
        if (hero->GetTeamPos() != -1) sum += bonus(*hero);
    }
    return sum;
}

}  // namespace

void DataControl::MakeRoster() {
    // The templates are read once, but each call appends a full set of units, so _heros must be
    // empty before it.
    static const auto kHeroes = ReadHeroes();
    Object& roster = object().AddChild("Heroes");
    for (const auto& [index, hero] : kHeroes) _heros.emplace_back(&hero.MakeUnit(roster));
}

int DataControl::GetHeroAvgLevel() const {
    if (const int forced = TestBed::Instance()->_force_avg_lv; forced > 0) return forced;
    std::vector<int> levels;
    for (const auto& hero : _heros) {
        if (hero->_charState._unlocked) levels.push_back(hero->_charState._level);
    }
    if (levels.empty()) return 1;  // only before the save is loaded
    std::ranges::sort(levels, std::greater());
    // The five highest levels count, or all when there are fewer. Levels 30, 28, 25, 20, 18 and 3
    // lose the 3 and give 121 / 5 = 24, rounded down.
    levels.resize(std::min(levels.size(), kHeroesInAverage));
    const int average = std::reduce(levels.begin(), levels.end()) / static_cast<int>(levels.size());
    LogDebug("AVG LV:{}", average);
    return average;
}

int DataControl::GetHeroMaxLevel(bool only_team) const {
    int level = 0;
    for (const auto& hero : _heros) {
        // Without `only_team`, heroes not hired count too, at the level 1 that LoadHeroState gives
        // them.
        if (!only_team || hero->GetTeamPos() != -1) level = std::max(level, hero->_charState._level);
    }
    return level;
}

int DataControl::GetUnlockedHeroCount() const {
    return static_cast<int>(std::ranges::count_if(_heros, [](const auto& hero) { return hero->_charState._unlocked; }));
}

float DataControl::GetTeamExtraGold() const {
    return SumOverTeam(_heros, [](const CharControl& hero) {
        // The floor of 0 applies to each hero, so that a negative ExtraGold of one doesn't eat
        // into the bonus of another.
        return std::max(0.f, hero._charAttribute.ExtraGold()) + hero.GetSuitValue(eSuitType::ZhongXiaoDaYi);
    });
}

float DataControl::GetTeamExtraExp() const {
    return SumOverTeam(_heros, [](const CharControl& hero) { return hero.GetSuitValue(eSuitType::RenDeZhiZhu); });
}

std::string DataControl::GetBriefHeroInfo() const {
    std::vector<int> levels;
    std::string runes;
    for (const auto& hero : _heros) {
        levels.push_back(hero->_charState._level);
        runes += fmt::format("hero{}:", hero->_char_index);
        for (const SkillState& skill : hero->_charState._skill_states)
            runes += fmt::format("{}|", fmt::join(skill.rune_lvs(), "-"));
    }
    // Each skill closes with '|', which leaves one too many at the end.
    if (runes.ends_with('|')) runes.pop_back();
    return Json::MakeObject({{"lv", fmt::to_string(fmt::join(levels, "|"))}, {"rl", runes}}).Dump();
}

float DataControl::GetHeroExtraArtifact() const {
    // A backup of 0 stands for no backup, and the live value answers instead.
    return _heroExtraArtifact > 0 ? _heroExtraArtifact : GetHeroExtraArtifactImpl();
}

float DataControl::GetHeroExtraPetFood() const {
    return _heroExtraPetFood > 0 ? _heroExtraPetFood : GetHeroExtraPetFoodImpl();
}

void DataControl::BackupHeroExtra() {
    // Taken from the Impl functions, because the getters would return an earlier backup.
    _heroExtraArtifact = GetHeroExtraArtifactImpl();
    _heroExtraPetFood = GetHeroExtraPetFoodImpl();
}

void DataControl::ClearBackupHeroExtra() {
    _heroExtraArtifact = _heroExtraPetFood = 0;
}

void DataControl::GetRuneCount() const {
    std::map<std::string, int> counts;
    for (const auto& hero : _heros) {
        // Counts the runes in the skill definitions, so levels and hires play no part.
        for (const SkillData& skill : hero->_skill_define->_skills) {
            for (const SkillRune& rune : skill._skill_runes)
                ++counts[SkillRuneUnit::GetNameBase(rune._units.front()._type)];
        }
    }
    LogDebug("YeHuo:{}", counts["skillb_chihuo"]);
    LogDebug("MianBing:{}", counts["skillb_mianbing"]);
    LogDebug("JingLei:{}", counts["skillb_jinglei"]);
    LogDebug("HaoBo:{}", counts["skillb_minbo"]);
    LogDebug("QingFeng:{}", counts["skillb_qingfeng"]);
}
