/*
 * Draws the rows that describe skills, with one shared layout and two ways to colour it. Each
 * subclass has Build make the row around its own tag members; its Setup then colours the frame and
 * tag and calls Show for the parts that both have in common. A tap opens the skill's pop-up with
 * the hero last passed to Show.
 */
#include "ui/heroes/skills/skill_item_control.h"

#include "ui/heroes/skills/single_skill_show_dlg.h"
#include "ui/heroes/skills/skill_look.h"
#include "ui/theme/theme.h"
#include "units/char_control.h"
#include "units/skills/skill_data.h"
#include "units/skills/skill_passive.h"

void SkillRow::Build(Ref<Sprite>& tag_frame, Ref<Label>& tag) {
    const View title = Row(theme::Heading().FontSize(40).OneLine().Grow().Bind(_name),
                           Icon(Picture("Skills/Raise"), 40).Bind(_tip_lvup));
    const View kind = Row(skill_look::Tag().Bind(tag_frame).Bind(tag), Spacer(),
                          theme::Value().FontSize(theme::kCaptionSize).Bind(_lv));
    theme::Card("skill_row", [this] { OnClicked(); })
        .Flowing(Flow::Column)
        .Gap(theme::kSmallGap)
        .Add(theme::Line(skill_look::Tile(_icon, _icon_frame).Size(116), Column(title, kind).Gap(6).Grow()),
             theme::Caption().Bind(_desc))
        .BuildInto(object());
}

void SkillRow::Show(std::shared_ptr<SkillBase> skill, CharControl* hero, bool is_simple) {
    _skill = std::move(skill);
    _hero = hero;
    const bool learned = _skill->GetLevel() > 0;
    object().name = fmt::format("skill_row_{}", _skill->_index);
    _name->SetText(_skill->GetName());
    // A skill not yet learned has no present effect, so its row describes the level above, at half
    // strength.
    _desc->SetText(_skill->GetDesc(learned ? 0 : 1, is_simple));
    _name->object().alpha = _desc->object().alpha = learned ? 1 : 0.5f;
    skill_look::ShowIcon(*_skill, *_icon);
    _lv->object().SetActive(learned);
    _lv->SetText(skill_look::LevelText(_skill->GetLevel()));
    // Without a hero there is no one to raise the skill, so the sign stays off.
    _tip_lvup->SetActive(hero && hero->CanUpgradeSkill(*_skill, false));
}

void SkillRow::OnClicked() {
    if (_skill) SingleSkillShowDlg::Instance()->Show(_skill, _hero, _only_show);
}

void SkillItemControl::Setup(std::shared_ptr<SkillData> skill, CharControl* hero) {
    // The type has to be read before the next line moves the pointer away.
    skill_look::ShowType(*skill, *_icon_frame, *_inframe, *_inframe_desc);
    Show(std::move(skill), hero, true);
}

void SkillPassiveItemControl::Setup(std::shared_ptr<SkillPassive> skill, CharControl* hero) {
    const Color learned = _leader_skill ? Color::Bytes(100, 80, 255) : kPassiveColor;
    // An unlearned skill gets the same dark colour whether it is passive or leader; the tag's
    // words still tell them apart.
    const Color color = skill->GetLevel() > 0 ? learned : Color::Bytes(80, 70, 40);
    _icon_frame->SetColor(color);
    _passive_frame->SetColor(color);
    _passive_text->SetColor(color);
    _passive_text->SetKey(_leader_skill ? "ui_skilltype_leader" : "ui_skilltype_passive");
    Show(std::move(skill), hero, false);
}
