/*
 * Fills one reusable pop-up with a skill. Show stores the skill and the hero and calls Refresh,
 * which reads the skill's present state and hands over to ShowUpgrade, and to ShowActive or
 * ShowPassive by the skill's real class. OnClickUpgrade raises the skill through the hero and runs
 * Refresh again. The widgets are bound once in OnCreate, and the order in which the tags and rune
 * chips are bound is the order by which the later code indexes them.
 */
#include "ui/heroes/skills/single_skill_show_dlg.h"

#include "core/data_control.h"
#include "core/utils.h"
#include "core/widgets/button_state.h"
#include "platform/text/text.h"
#include "ui/heroes/screen/hero_info_control.h"
#include "ui/heroes/skills/single_skill_bonus_dlg.h"
#include "ui/heroes/skills/skill_item_control.h"
#include "ui/heroes/skills/skill_look.h"
#include "ui/theme/theme.h"
#include "units/char_control.h"
#include "units/skills/skill_data.h"
#include "units/skills/skill_passive.h"

namespace {

// The values from kBasic on are indexes into _skill_type, so they must follow the order in which
// Header lists its tags. kNoMarker matches no index.
enum Marker { kNoMarker = -1, kBasic, kAnger, kPassive, kLeader };

constexpr Color kLeaderColor = Color::Bytes(80, 100, 255);
constexpr float kWidth = 1560;
constexpr float kLeastEffectHeight = 390, kMostEffectHeight = 720;

}  // namespace

void SingleSkillShowDlg::OnCreate() {
    std::vector<View> chips;
    for (int i = 0; i < SkillRune::kPerSkill; ++i)
        chips.push_back(View::Of<SkillBonusControl>().Name(fmt::format("rune_chip_{}", i)).Grow().Bind(_skill_bonus));
    const auto close = [this] { OnClickClose(); };
    // Every row takes the dialog's one width, and the words wrap within it: the frame does not change its width from
    // one skill to the next. The effect and its runes show whole where the screen has the room, and scroll only where
    // it has not; a short one keeps the box at its least height.
    theme::Dialog("skill", "ui_skill_title", close, Header().Width(kWidth),
                  theme::List(Column(theme::Body().FontSize(38).Bind(_cur_desc)))
                      .Width(kWidth)
                      .MinSize(0, kLeastEffectHeight)
                      .MaxHeight(kMostEffectHeight),
                  theme::Line(chips).Width(kWidth), UpgradeArea().Width(kWidth).Bind(_bottom_btn),
                  theme::QuietButton("skill_done", "ui_skill_done", close).Bind(_close_btn))
        .Bind(_dlg)
        .Build(Canvas::Layer(CanvasLayer::Popups));
}

View SingleSkillShowDlg::Header() {
    const auto marker = [this](const char* key, Color color) {
        return skill_look::Tag(key).Tint(color).TextColor(color).Bind(_skill_type);
    };
    const View kinds = Row(marker("ui_skilltype_basic", SkillData::GetSkillColor(eSkillMainType::Basic)),
                           marker("ui_skilltype_anger", SkillData::GetSkillColor(eSkillMainType::Anger)),
                           marker("ui_skilltype_passive", SkillPassiveItemControl::kPassiveColor),
                           marker("ui_skilltype_leader", kLeaderColor),
                           theme::Caption().Tint(SkillData::GetSkillColor(eSkillMainType::Mana)).Bind(_cur_mp_cost));
    return theme::Line(skill_look::Tile(_icon, _icon_frame),
                       Column(theme::Heading().Bind(_name), kinds).Gap(theme::kSmallGap).Grow(),
                       theme::Value().Bind(_cur_lv));
}

View SingleSkillShowDlg::UpgradeArea() {
    const View next = Column(theme::Caption("ui_skill_next").Tint(theme::kGold), theme::Caption().Bind(_next_desc));
    const View cost =
        theme::Line(theme::Body("ui_skill_point_cost"), theme::Value().Bind(_upgrade_need_skillpoint_count));
    const View upgrade = theme::Button("skill_upgrade", "ui_skill_upgrade", [this] { OnClickUpgrade(); });
    return theme::Lines(next.MaxWidth(kWidth),
                        theme::Message("tip_max_level").Tint(theme::kGold).AlignSelf(Align::Centre).Bind(_max_lv_tip),
                        theme::Buttons(cost.Bind(_upgrade_need_skillpoint), Row().Hidden().Bind(_upgrade_need_rune),
                                       upgrade.With<ButtonState>().Bind(_upgrade_btn)));
}

void SingleSkillShowDlg::Show(std::shared_ptr<SkillBase> skill, CharControl* hero, bool only_show) {
    Utils::PopupDialog(*_dlg);
    _skill = std::move(skill);
    _cur_hero = hero;
    Refresh();
    // The rows in the tavern pass no hero, and then the plain close button takes the place of the
    // upgrade area. With a hero but only_show set, Refresh may still fill the upgrade widgets, but
    // their area stays hidden.
    const bool can_upgrade = hero && !only_show;
    _bottom_btn->SetActive(can_upgrade);
    _close_btn->SetActive(!can_upgrade);
}

void SingleSkillShowDlg::Refresh() {
    if (!_skill) return;
    _name->SetText(_skill->GetName());
    _icon->object().SetActive(true);
    _icon->SetPicture(_skill->GetIcon());
    if (_cur_hero && _cur_hero->ShowUpgradeLvOrRune(*_skill)) ShowUpgrade();

    // One dialog serves all skills, so chips left from the last one are hidden first. ShowActive
    // turns on just those that this skill has, and a passive skill leaves them off.
    for (SkillBonusControl* chip : _skill_bonus) chip->object().SetActive(false);
    if (const auto active = std::dynamic_pointer_cast<SkillData>(_skill)) ShowActive(active);
    if (const auto passive = std::dynamic_pointer_cast<SkillPassive>(_skill)) ShowPassive(*passive);

    // Level 0 means not learned, so there is no present effect to describe. ShowUpgrade gives the
    // text of the level above.
    const bool learned = _skill->GetLevel() > 0;
    _cur_lv->SetText(learned ? skill_look::LevelText(_skill->GetLevel()) : text::Get("ui_not_learn"));
    _cur_desc->SetText(learned ? _skill->GetDesc(0, false) : "");
}

void SingleSkillShowDlg::ShowUpgrade() {
    // At the maximum level the button, the cost and the next effect give way to the tip: with a
    // maximum of 10, level 9 still shows them and level 10 does not. Below it, a skill that can't
    // be raised now keeps its button, but unavailable and with the cost in red.
    const bool below_max = _skill->GetLevel() < DataControl::Instance()->_max_Skill_Level;
    const bool possible = _cur_hero->CanUpgradeSkill(*_skill, false);
    _upgrade_btn->object().SetActive(below_max);
    _upgrade_btn->SetAvailable(possible);
    _upgrade_need_skillpoint->SetActive(below_max);
    _upgrade_need_skillpoint_count->SetText(std::to_string(_skill->LevelUpNeedSkillPoint()));
    _upgrade_need_skillpoint_count->SetColor(possible ? Color{0.125f, 1, 0} : Color{1, 0.125f, 0});
    _max_lv_tip->SetActive(!below_max);
    _next_desc->SetText(below_max ? _skill->GetDesc(1, true) : "");
    // The label's parent is the column that also holds the heading, so hiding it removes both.
    // Another container around the label in UpgradeArea would leave the heading on show.
    _next_desc->object().parent()->SetActive(below_max);
}

void SingleSkillShowDlg::ShowActive(const std::shared_ptr<SkillData>& skill) {
    _icon_frame->SetColor(SkillData::GetSkillColor(skill->_type));
    if (skill->_type == eSkillMainType::Basic) ShowMarker(kBasic);
    if (skill->_type == eSkillMainType::Anger) ShowMarker(kAnger);
    if (skill->_type == eSkillMainType::Mana) {
        ShowMarker(kNoMarker);
        _cur_mp_cost->SetText(text::Get("ui_cost_mp") + std::to_string(skill->GetManaCost()));
    }
    // The smaller count bounds the loop, so a skill with fewer or more runes than there are chips
    // reads past neither list. A rune counts as gained from its unlock level on: if that is 5,
    // level 4 passes false and level 5 true.
    for (int i = 0; i < std::min(std::ssize(skill->_skill_runes), std::ssize(_skill_bonus)); ++i) {
        const int gain_lv = SkillRune::GetUnlockLv(i);
        _skill_bonus[i]->object().SetActive(true);
        _skill_bonus[i]->Setup(_cur_hero, skill, i, skill->GetLevel() >= gain_lv, gain_lv);
    }
}

void SingleSkillShowDlg::ShowPassive(const SkillPassive& skill) {
    ShowMarker(skill._leader_skill ? kLeader : kPassive);
    _icon_frame->SetColor(skill._leader_skill ? kLeaderColor : SkillPassiveItemControl::kPassiveColor);
}

// The mana cost stands in for a marker.
void SingleSkillShowDlg::ShowMarker(int index) {
    // At most one tag is on: kAnger, which is 1, shows the second tag and hides the others and the
    // mana cost.
    for (int i = 0; i < std::ssize(_skill_type); ++i) _skill_type[i]->SetActive(i == index);
    _cur_mp_cost->object().SetActive(index == kNoMarker);
}

void SingleSkillShowDlg::OnClickUpgrade() {
    if (!_cur_hero || !_skill) return;
    _cur_hero->UpgradeSkill(*_skill);
    // The pop-up and the hero screen are both drawn again from the skill, whether or not its level
    // went up.
    Refresh();
    HeroInfoControl::Instance()->RefreshShow();
}
