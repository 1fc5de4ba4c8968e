/*
 * Runs the tavern page, where the player leafs through the heroes for sale and hires them. ShowUp
 * collects and sorts the heroes, builds the page on its first use and opens it at the first hero.
 * ShowHero sets the current index and fills the page from that hero, with ShowPrice, ShowSkills
 * and ShowModel for the larger parts. OnClickHire works on the same index: it takes the price,
 * unlocks the hero, adds him to the team if there is room, and has ShowHero draw him as hired.
 */
#include "ui/heroes/tavern/hire_hero_dlg.h"

#include <fmt/core.h>

#include <algorithm>
#include <ranges>

#include "core/data_control.h"
#include "core/utils.h"
#include "core/widgets/button_state.h"
#include "items/storage/material_bag.h"
#include "platform/render/animator.h"
#include "platform/text/text.h"
#include "platform/ui/widgets/model_view.h"
#include "ui/heroes/skills/skill_item_control.h"
#include "ui/theme/theme.h"
#include "units/char_control.h"
#include "units/skills/skill_data.h"
#include "units/skills/skill_rune.h"
#include "world/map/map_control.h"

namespace {

constexpr float kPoseYaw = 18;
constexpr int kHiredLast = 100;
constexpr Color kAffordable{0.8f, 0.8f, 0.8f}, kTooDear{1, 0, 0};

bool IsHired(const CharControl& hero) {
    return hero._charState._unlocked;
}

bool CanPay(const CharState& state) {
    const DataControl& data = *DataControl::Instance();
    if (state._buy_type == HireHeroDlg::kDiamonds) return data.GetDiamond() >= state._buy_price;
    // A buy type that is neither diamonds nor gold can't be paid, whatever the player owns.
    return state._buy_type == HireHeroDlg::kGold && data.GetGold() >= state._buy_price;
}

View Arrow(const char* name, const char* picture, Action click, Ref<Object>& button) {
    // The binding is to the button and not to the stack around it, so a hidden arrow still takes
    // up its 88 units and the name between the arrows does not shift.
    return Stack(theme::IconButton(name, Picture(picture), std::move(click)).Bind(button)).Size(88);
}

}  // namespace

void HireHeroDlg::Build() {
    const auto& roster = DataControl::Instance()->_heros;
    const auto skills = [](const CharControl* hero) { return hero->GetStaticSkill().size(); };
    // There are as many rows as the hero with the most skills needs: heroes with 4, 6 and 5 give 6
    // rows, and ShowSkills hides the spare ones. An empty roster is tested first because
    // std::ranges::max must not be given an empty range.
    const size_t rows = roster.empty() ? 0 : std::ranges::max(roster | std::views::transform(skills));
    const std::vector<View> skill_rows(rows, View::Of<SkillItemControl>(true).Bind(_skill_objs));
    const View details = Column(theme::Well().Add(theme::Paragraph().FontSize(38).MaxWidth(1300).Bind(_lb_hero_desc)),
                                theme::List(Grid(2).Gap(theme::kSmallGap).Add(skill_rows)), Offer())
                             .Gap(theme::kGap)
                             .Grow();
    theme::Page(
        "tavern", "ui_tavern_title", [this] { OnClickClose(); },
        theme::Line(Figure(), details).Gap(2 * theme::kGap).AlignItems(Align::Stretch).Grow())
        .Bind(_dlg)
        .Build(Canvas::Layer(CanvasLayer::Dialogs));
    _hero_3d_p = &_showcase->stage();
    _buy_state = _buy_btn->Get<ButtonState>();
    _buy_state->_text = _lb_hire;  // the price keeps its own colour
}

View HireHeroDlg::Figure() {
    const View name = Column(theme::Title().OneLine().Tint(theme::kGold).Bind(_lb_hero_name),
                             theme::Caption().TextAlign(Align::Centre).OneLine().Bind(_lb_hero_class));
    const View previous = Arrow(
        "tavern_previous", "Theme/Left", [this] { OnClickShowHeroLeft(); }, _left_btn);
    const View next = Arrow(
        "tavern_next", "Theme/Right", [this] { OnClickShowHeroRight(); }, _right_btn);
    const View model = theme::Showcase()
                           .Name("tavern_model")
                           .Bind(_showcase)
                           .OnClick([this] { OnClickHero3D(); })
                           .Configure<TouchTarget>([](TouchTarget& touch) { touch.shows_press = false; });
    return Column(theme::Line(previous, name.Grow(), next), model,
                  theme::Caption().TextAlign(Align::Centre).OneLine().Bind(_lb_page))
        .Gap(theme::kSmallGap)
        .Width(860);
}

// Both prices are on the hire button, which is all that a hired hero hides.
View HireHeroDlg::Offer() {
    const View price =
        Row(theme::Price(theme::GoldIcon(), theme::Value().Bind(_lb_price_gold)).Bind(_price_part_gold),
            theme::Price(theme::DiamondIcon(), theme::Value().Bind(_lb_price_diamond)).Bind(_price_part_diamond),
            Icon(Picture::Solid()).Size(2, 56).Tint(theme::kPaper.WithAlpha(0.4f)),
            theme::Body("ui_tavern_hire").OneLine().Bind(_lb_hire))
            .Gap(theme::kGap);
    const View hire = theme::ButtonAround("tavern_hire", price, [this] { OnClickHire(); }).With<ButtonState>();
    const View hired = theme::Line(Icon(Picture("Theme/Tick"), 56).Tint(theme::kGood),
                                   theme::Heading("ui_tavern_hired").OneLine().Tint(theme::kGood))
                           .Name("tavern_hired")
                           .MinSize(0, theme::kTouchSize);
    const View books = theme::Line(Icon(Picture("EquipMat/Other_ExpBook"), 72),
                                   theme::Body().OneLine().Tint(theme::kGold).Bind(_exp_book_count));
    return theme::Line(books.Bind(_exp_book), Spacer(), hired.Bind(_already_hired), hire.Bind(_buy_btn));
}

void HireHeroDlg::ShowUp() {
    _hero_list.clear();
    for (CharControl* hero : DataControl::Instance()->_heros) {
        if (hero->_charState._buy_price > 0) _hero_list.emplace_back(hero);
    }
    // Heroes still for hire come first, and each group is ordered by index: an unhired hero 7
    // keeps the key 7, while a hired hero 2 gets 102. This holds as long as the indexes stay below
    // kHiredLast.
    std::ranges::stable_sort(
        _hero_list, {}, [](const CharControl* hero) { return hero->_char_index + (IsHired(*hero) ? kHiredLast : 0); });
    // This can return before the page was ever built, which is why OnClickClose tests _dlg.
    if (_hero_list.empty()) return Utils::ShowTip(text::Get("tip_no_hero_to_hire"));
    if (!_dlg) Build();
    ShowHero(0);
    Utils::PopupDialog(*_dlg);
}

void HireHeroDlg::ShowHero(int index) {
    // An index off either end changes nothing, so the hero on show and the current index stay in
    // step.
    if (!_dlg || index < 0 || index >= std::ssize(_hero_list) || !_hero_list[index]) return;
    _cur_hero_index = index;
    _left_btn->SetActive(index > 0);
    _right_btn->SetActive(index + 1 < std::ssize(_hero_list));
    _lb_page->SetText(text::Format("ui_tavern_of", index + 1, _hero_list.size()));

    const CharControl& hero = *_hero_list[index];
    _lb_hero_name->SetText(hero.GetName());
    _lb_hero_class->SetText(text::Get(hero._class));
    _lb_hero_desc->SetText(text::Get("hero_desc" + std::to_string(hero._char_index)));
    ShowPrice(hero);
    ShowSkills(hero);
    ShowModel(hero);
}

void HireHeroDlg::ShowPrice(const CharControl& hero) {
    const CharState& state = hero._charState;
    const bool hired = IsHired(hero), diamonds = state._buy_type == kDiamonds;
    _already_hired->SetActive(hired);
    _buy_btn->SetActive(!hired);
    // The books come with a diamond purchase only, so a hero sold for gold does not mention them.
    _exp_book->SetActive(!hired && diamonds);
    // The price widgets sit on the button that was just hidden, so they can keep the last hero's
    // values.
    if (hired) return;
    _price_part_gold->SetActive(!diamonds);
    _price_part_diamond->SetActive(diamonds);
    Label& price = diamonds ? *_lb_price_diamond : *_lb_price_gold;
    price.SetText(Utils::GetNumberStr(state._buy_price));
    price.SetColor(CanPay(state) ? kAffordable : kTooDear);
    _buy_state->SetAvailable(CanPay(state));
    _exp_book_count->SetText(text::Get("ui_expbook") + fmt::format("x{}", ExpBookCount(state._buy_price)));
}

void HireHeroDlg::ShowSkills(const CharControl& hero) {
    const std::vector<SkillData>& table = hero.GetStaticSkill();
    for (size_t i = 0; i < _skill_objs.size(); ++i) {
        _skill_objs[i]->object().SetActive(i < table.size());
        if (i >= table.size()) continue;
        // The level is set on a clone, since the hero's table is shared and must stay as it is.
        // Level 1 makes the row count as learned, so it shows in full strength with its first
        // effect.
        auto skill = std::make_shared<SkillData>(table[i].Clone());
        skill->SetLevel(1, SkillRune::kLocked, SkillRune::kLocked, SkillRune::kLocked, nullptr);
        _skill_objs[i]->Setup(std::move(skill), nullptr);
    }
}

void HireHeroDlg::ShowModel(const CharControl& hero) {
    // The stage is turned back to zero, so a turn given to it under the last hero does not add to
    // the pose of this one.
    _hero_3d_p->rotation = Vec3(0);
    _showcase->Show(hero._map_obj).rotation.y = kPoseYaw;
}

void HireHeroDlg::OnClickHero3D() {
    if (auto* animator = _hero_3d_p->GetBelow<Animator>()) animator->SetTrigger("Passive");
}

void HireHeroDlg::OnClickHire() {
    if (_cur_hero_index < 0 || _cur_hero_index >= std::ssize(_hero_list) || !_hero_list[_cur_hero_index]) return;
    CharControl& hero = *_hero_list[_cur_hero_index];
    const CharState& state = hero._charState;
    if (IsHired(hero)) return;
    DataControl& data = *DataControl::Instance();
    MaterialBag& bag = *MaterialBag::Instance();
    const bool diamonds = state._buy_type == kDiamonds;
    if (diamonds) {
        // The books are part of the price: without room for them nothing is bought.
        if (bag.IsFull()) return Utils::ShowTip(text::Get("tip_max_itembag"));
        // The negative amount is the payment itself. If it is refused, the hire ends before
        // anything has been given.
        if (!data.AddDiamond(-state._buy_price)) return;
    } else if (state._buy_type != kGold || !data.AddGold(-state._buy_price)) {
        return;
    }

    // The new hero joins at the team's average level up to a cap: were the cap 20, an average of
    // 12 would give 12 and one of 35 would give 20.
    data.UnlockHero(hero._char_index, std::min(kHighestHireLevel, data.GetHeroAvgLevel()));
    MapControl& map = *MapControl::Instance();
    // With a full team the hero is still unlocked, but he is not put on the map.
    if (std::ssize(map._map_heros) < data._max_battle_hero) {
        hero.AddToTeam(-1);
        map.SetupMapHero();
    }
    // The list is not sorted again here, so the index still means the same hero; he moves behind
    // the unhired ones at the next ShowUp. ShowHero also puts up the model, so it must run before
    // the animation is triggered.
    ShowHero(_cur_hero_index);
    OnClickHero3D();  // the new man cheers
    if (!diamonds) return;
    const auto books =
        EquipMatItem::GenerateEquipMatByType(eEquipMatItemType::Other_ExpBook, ExpBookCount(state._buy_price));
    // The books are already paid for, so if the bag does not take them they are dropped on the
    // map.
    if (!bag.AddItem(books)) map.DropItem(books, std::nullopt, 0, true);
}

void HireHeroDlg::OnClickClose() {
    if (_dlg) _dlg->SetActive(false);
}
