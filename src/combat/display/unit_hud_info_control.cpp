/*
 * Fills in the display over a unit: name, level, gauges, arrow, gems, morale and passing tips. One
 * class serves several templates that bind different parts, so most methods skip a part that is
 * null. Setup comes first, as it gives the display its target and name and clears old states.
 * Delayed or gradual changes, such as the experience bar's climb, run as routines that write to
 * the same parts as the direct setters.
 */
#include "combat/display/unit_hud_info_control.h"

#include "combat/display/tian_xin_gem.h"
#include "core/data_control.h"
#include "core/global_things.h"
#include "core/sound_manager.h"
#include "core/utils.h"
#include "platform/text/text.h"
#include "platform/tween/tween.h"
#include "ui/theme/theme.h"
#include "units/unit_types.h"
#include "world/enemies/enemy_group_define.h"
#include "world/ui_follow_target.h"

namespace {

constexpr float kLevelUpSize = 56;
constexpr Color kLevelUpColor = Color::Hex(0xffd24a);

// Lets callers fill a gauge without asking whether this display has one.
void Fill(ProgressBar* bar, float value) {
    if (bar) bar->SetValue(value);
}

void Show(Object* part, bool shown) {
    if (part) part->SetActive(shown);
}

}  // namespace

void UnitHudInfoControl::Setup(Object& follow_obj, std::string name, int lv, bool map_or_battle, float exp_progress) {
    _follow->target = &follow_obj;
    _name->SetText(std::move(name));
    // A life gauge marks a display that has a level; plain name plates have neither.
    if (_hp_progress) SetLv(lv, exp_progress);
    if (_hp_progress && _map_part && _battle_part) {
        if (_exp_progress) _exp_progress->object().SetActive(map_or_battle);
        _battle_part->SetActive(!map_or_battle);
    }
    if (_anger_progress) _anger_progress->object().SetActive(!map_or_battle);
    if (!_state_p) return;
    // The states leave their list before the row is emptied, as an entry must be unlisted before
    // it is destroyed.
    RemoveAllState();
    Utils::ClearChildren(*_state_p);
}

void UnitHudInfoControl::SetLv(int lv, float exp_progress) {
    if (_lv) _lv->SetText(std::to_string(lv));
    // At the highest level there is nothing left to gain, so the bar stays empty.
    Fill(_exp_progress, lv < DataControl::Instance()->_maxLevel ? exp_progress : 0);
}

void UnitHudInfoControl::SetBoss() {
    // The inner part is scaled, not the display itself, whose scale is reset on entering battle.
    // BattleDisplayPlace counts this scale too when it keeps the display below the top of the
    // screen.
    if (_sub_all) _sub_all->scale = {1.3f, 1.3f, 1};
    Show(_boss_sign, true);
}

void UnitHudInfoControl::SetEnemyType(eEnemyGroupType type) {
    using enum eEnemyGroupType;
    constexpr std::pair<eEnemyGroupType, Color> kColors[] = {{Normal, Color::Bytes(220, 220, 220)},
                                                             {Rare, Color::Bytes(200, 120, 255)},
                                                             {Gold, Color::Bytes(255, 255, 0)},
                                                             {Boss, Color::Bytes(255, 100, 0)}};
    // A type that is not in the table leaves the name's colour as it was.
    for (const auto& [kind, color] : kColors) {
        if (kind == type) SetNameColor(color);
    }
}

void UnitHudInfoControl::SetNameColor(Color color) {
    _name->SetColor(color);
}

void UnitHudInfoControl::SetHPMPProgress(int64_t hp, int64_t hp_max, int mp, int mp_max, int anger) {
    // The casts keep the fractions: 30 of 120 gives 0.25, where whole numbers would give 0. A unit
    // with no mana at all gets an empty bar instead of a division by zero.
    Fill(_hp_progress, static_cast<float>(hp) / static_cast<float>(hp_max));
    Fill(_mp_progress, mp_max > 0 ? static_cast<float>(mp) / static_cast<float>(mp_max) : 0);
    Fill(_anger_progress, static_cast<float>(anger) / kMaxAnger);
    Show(_anger_full, anger == kMaxAnger);
    if (_hp_detail) _hp_detail->SetText(Utils::ToString1(static_cast<float>(hp)));
    if (_mp_detail) _mp_detail->SetText(Utils::ToString1(static_cast<float>(mp)));
}

void UnitHudInfoControl::SetActionProgress(float percent) {
    Fill(_act_progress, percent);
}

void UnitHudInfoControl::ChangeExp(int got_exp, int pre_lv, float pre_exp_percent, int cur_lv, float cur_exp_percent,
                                   float delay) {
    Utils::Instance()->Start(ChangeExpAsyc(got_exp, pre_lv, pre_exp_percent, cur_lv, cur_exp_percent, delay), *this);
}

Routine UnitHudInfoControl::ChangeExpAsyc(int got_exp, int pre_lv, float pre_exp_percent, int cur_lv,
                                          float cur_exp_percent, float delay) {
    if (delay > 0) co_await Seconds(delay);
    ShowTip("[64DCDC]" + text::Get("ui_add_exp") + Utils::GetNumberStr(got_exp, 2));
    // One pass for each level, at one full bar a second. From level 3 at 0.6 to level 5 at 0.25,
    // the bar fills for 0.4 seconds, then for 1, then for 0.25, and levels 4 and 5 are each
    // announced as they are reached.
    while (pre_lv <= cur_lv) {
        const float to = pre_lv == cur_lv ? cur_exp_percent : 1;
        // The tween runs in hundredths and is cut to whole ones, so 60.7 shows as 0.6.
        tween::Value(object(), pre_exp_percent * 100, to * 100, to - pre_exp_percent,
                     [this](float value) { OnExpValueChange(Truncate(value)); });
        co_await Seconds(to - pre_exp_percent);
        // Compares the level just filled, then steps on, so that the lines below already speak of
        // the new level.
        if (pre_lv++ == cur_lv) break;

        pre_exp_percent = 0;
        if (_lv) _lv->SetText(std::to_string(pre_lv));
        // The effect appears on the followed object, which may be gone by now.
        if (_follow->target) Utils::QuickInstantiate(GlobalThings::Instance()->_levelup_effect, *_follow->target);
        ShowTip(text::Get("tip_level_to") + std::to_string(pre_lv), true);
        SoundManager::Instance()->PlaySound("HeroLvUp");
    }
}

void UnitHudInfoControl::OnExpValueChange(int value) {
    Fill(_exp_progress, static_cast<float>(value) / 100);
}

void UnitHudInfoControl::RefreshArrow(float percent, float delay) {
    // The routine uses the arrow without a test, so it is not started on a display that has none.
    if (_arrow) Utils::Instance()->Start(RefreshArrowAsyc(percent, delay), *this);
}

Routine UnitHudInfoControl::RefreshArrowAsyc(float percent, float delay) {
    if (delay > 0) co_await Seconds(delay);
    _arrow->object().SetActive(true);
    _arrow->SetFill(percent);
    // Red marks a full arrow; below 1 it stays grey.
    _arrow->SetColor(percent >= 1 ? Color{1, 0, 0} : Color{0.85f, 0.85f, 0.85f});
}

void UnitHudInfoControl::ShowTip(const std::string& tip, bool level_up) {
    // Those still showing make room, and no more than three stay.
    std::erase(_tips, nullptr);
    // The oldest is at the front. Once destroyed it reads null, which the loop below skips, and it
    // leaves the list at the next call.
    if (_tips.size() >= 3) DestroyNow(*_tips.front());
    for (Object* older : _tips) {
        if (older) older->position.y += 42;
    }
    Object& made = Utils::QuickInstantiate(_hud_tip, object());
    // New tips start at 60, so with three showing the older two stand at 102 and 144.
    made.position = {0, 60, 0};
    Label& words = *made.GetBelow<Label>();
    words.SetText(tip);
    // A level gained is to be seen on any ground: larger, and in bright gold.
    if (level_up) {
        words.SetFontSize(kLevelUpSize);
        words.SetColor(kLevelUpColor);
    }
    _tips.push_back(&made);
}

void UnitHudInfoControl::SetTianXinGem(const std::vector<int>& gems) {
    // The row is made at the first call, inside `_battle_part`, which the display must have.
    if (!_tianxin_gem)
        _tianxin_gem =
            Utils::QuickInstantiate(GlobalThings::Instance()->_tianxin_gem_obj, *_battle_part).Get<TianXinGem>();
    _tianxin_gem->SetGemList(gems);
}

void UnitHudInfoControl::SetEnemyShiQi(int shiqi, int shiqi_max) {
    if (!_enemy_shiqi_p) return;
    // Icons are rebuilt only when the maximum changes; otherwise they are just recoloured. With 2
    // of 3, they stand at 0, 30 and 60 and the first two are lit.
    if (shiqi_max != std::ssize(_enemy_shiqi_icons)) {
        Utils::ClearChildren(*_enemy_shiqi_p);
        _enemy_shiqi_icons.clear();
        for (int n = 0; n < shiqi_max; ++n) {
            Object& icon = Utils::QuickInstantiate(_enemy_shiqi_obj, *_enemy_shiqi_p);
            icon.position.x = 30.f * n;
            _enemy_shiqi_icons.push_back(icon.Get<Sprite>());
        }
    }
    for (int n = 0; n < shiqi_max; ++n)
        _enemy_shiqi_icons[n]->SetColor(n < shiqi ? Color::Bytes(0, 200, 200) : Color{0.25f, 0.25f, 0.25f});
}
