/*
 * Shows one soul in a pop-up, where it can be fed, exchanged, bought or sold. `Show` puts the soul
 * on the card and hides the optional parts, so it has to come before `SetAsFeed` or
 * `ShowAsShopItem`, which switch theirs on. Feeding asks `NextGrowth` for the step, pays for it,
 * changes the soul through the card, stores it and refreshes the panel. A step that needs another
 * soul takes it from `ChooseMoHunDlg`, which hands it back through `SetMaterial`.
 */
#include "ui/inventory/souls/single_mo_hun_show.h"

#include "core/data_control.h"
#include "core/sound_manager.h"
#include "core/utils.h"
#include "core/widgets/button_state.h"
#include "items/storage/material_bag.h"
#include "platform/text/text.h"
#include "ui/inventory/bags/mo_hun_bag_control.h"
#include "ui/inventory/shine.h"
#include "ui/inventory/shop_purse.h"
#include "ui/inventory/souls/choose_mo_hun_dlg.h"
#include "ui/inventory/souls/socket_gems.h"
#include "ui/inventory/tiles/mo_hun_item_control.h"
#include "ui/theme/theme.h"
#include "units/char_control.h"

namespace {

constexpr Color kShort{1, 0, 0};
constexpr float kFeedButtonWidth = 320;

// What the next feeding does.
enum class Growth { Level, Star, Socket, Finished };

// Levels come first, then a star once the level has reached the cap of the current one. If star 2
// were capped at 30, level 29 would give `Level` and level 30 `Star`. At the top star and its cap
// the only step left is the socket, which a `_hunzhu_info` of 0 marks as not opened yet.
Growth NextGrowth(const MoHun& soul) {
    const int top_star = DataControl::Instance()->_maxMoHunStar;
    if (soul._star >= top_star && soul._level >= MoHunItemControl::LevelCap(top_star)) {
        return soul._hunzhu_info == 0 ? Growth::Socket : Growth::Finished;
    }
    return soul._level < MoHunItemControl::LevelCap(soul._star) ? Growth::Level : Growth::Star;
}

bool AtSocketLevel(const MoHun& soul) {
    return soul._star == MoHunItemControl::kSocketStar &&
           soul._level == MoHunItemControl::LevelCap(DataControl::Instance()->_maxMoHunStar);
}

// Odd stars ask for a soul of the same kind: star 1 does, star 2 does not. Opening the socket is
// exempt, whatever the star.
bool NeedsOwnKind(const MoHun& soul) {
    return soul._star % 2 == 1 && !AtSocketLevel(soul);
}

bool HasMoCaoFor(const MoHun& soul) {
    return MaterialBag::Instance()->GetItemCount(eEquipMatItemType::Other_MoCao) >=
           MoHun::GetLevelUpNeedCount(soul._star);
}

// Always false, so that a failed check can show its tip and return in one step.
bool Refuse(const char* tip_key) {
    Utils::ShowTip(text::Get(tip_key));
    return false;
}

}  // namespace

void SingleMoHunShow::OnCreate() {
    Object& layer = Canvas::Layer(CanvasLayer::Popups);
    const View offer = theme::Buttons(
        Row(Icon({}, 52).Bind(_sell_icon), theme::Value().Bind(_sell_value)).Gap(theme::kSmallGap),
        theme::Button("soul_buy", "ui_soul_buy", [this] { OnClickBuy(); }).With<ButtonState>().Bind(_buy_btn));
    const View details = theme::Lines(View::Of<MoHunItemControl>(MoHunItemControl::Form::Card).Grow().Bind(_mohun),
                                      FeedPart().Bind(_feed_part), offer.Bind(_sell_part));
    theme::Dialog(
        "soul_popup", "ui_soul_title", [this] { OnClickClose(); },
        Row(details.Width(960).MinSize(0, 760).MaxHeight(theme::kPageSize.y), GemPanel())
            .Gap(2 * theme::kGap)
            .AlignItems(Align::Stretch))
        .Add(Icon(Picture("Theme/Glow"), 1800).Tint(theme::kPaper).Hidden().Bind(_shine))
        .Bind(_dlg)
        .Build(layer);

    theme::Dialog(
        "soul_sell_confirm", "ui_soul_sell", [this] { OnClickCancelSellMoHun(); }, theme::Message("ui_soul_sell_ask"),
        theme::Button("soul_sell_yes", "ui_soul_sell", [this] { OnClickConfirmSellMoHun(); }))
        .Bind(_confirm_sell_mohun_dlg)
        .Build(layer);
    BuildGemConfirmations();
}

View SingleMoHunShow::FeedPart() {
    // Food and material are both built here; `RefreshFeedInfo` shows at most one of them, as the
    // next step needs.
    const View food = Row(Icon(Picture("EquipMat/Other_MoCao"), 72), theme::Body("equipmat_Other_MoCao_name"),
                          theme::Value().Bind(_lb_mocao_count));
    const View material =
        theme::Card("soul_material", [this] { OnClickChooseMaterial(); })
            .Add(Icon({}, 72).Bind(_mat_mohun_icon), theme::Body().FontSize(38).Grow().Bind(_lb_starup_need),
                 Icon(Picture("Souls/Add"), 52).Tint(theme::kGold));
    const View change = theme::QuietButton("soul_change", "ui_soul_change", [this] { OnClickChoose(); });
    const View feed = theme::Button("soul_feed", {}, [this] { OnClickFeed(); }).With<ButtonState>();
    return theme::Lines(food.Gap(theme::kSmallGap).Justify(Align::Centre), material,
                        theme::Buttons(change.Width(kFeedButtonWidth).Bind(_change_btn),
                                       feed.Width(kFeedButtonWidth).Bind(_feed_btn).Bind(_lb_feed_btn))
                            .Gap(40));
}

// Borrowed from the card, and null while it holds nothing.
MoHun* SingleMoHunShow::soul() const {
    return _mohun->GetItem().get();
}

void SingleMoHunShow::Show(std::shared_ptr<MoHun> item, eMoHunDetailShowType show_type, bool from_hero_or_bag,
                           bool shine) {
    // Refused before anything changes, so a pop-up already open keeps its soul.
    if (!item || item->_level <= 0) return;
    // Drops the close that `OnClickChoose` puts off by 0.5 s, which would otherwise shut a pop-up
    // shown again within that time.
    CancelCalls();
    _from_hero_or_bag = from_hero_or_bag;
    _mohun->Setup(std::move(item));
    _mohun->SetAsType(show_type);
    // Parts left on by the last use must not show for this soul.
    for (const auto& part : {_sell_part, _feed_part, _plug_hunzhu_panel, _confirm_drop_dlg, _confirm_replace_dlg,
                             _confirm_sell_mohun_dlg}) {
        part->SetActive(false);
    }
    // It may be open already, behind the chooser.
    Widget::Of(*_dlg).BringToFront();
    Utils::PopupDialog(*_dlg, shine);
    if (shine) ShowShine();
}

void SingleMoHunShow::OnClickClose() {
    _dlg->SetActive(false);
}

void SingleMoHunShow::ShowShine() {
    Start(ShowShineAsyc(_shine));
}

void SingleMoHunShow::StoreSoul() {
    if (!_from_hero_or_bag) return MoHunBagControl::RefreshMoHunState(*soul());
    const std::shared_ptr<MoHun> worn = _mohun->GetItem();
    const CharControl* shown = ChooseMoHunDlg::Instance()->_current_hero();
    // Compared by pointer: two souls with equal values are still different ones.
    if (shown && shown->_charState.GetCurrentMohun() == worn) return ChooseMoHunDlg::Instance()->_soul_worn.Emit(worn);
    // The hero's set has been switched since his slot was drawn: the soul is stored with the set that holds it.
    for (const CharControl* hero : DataControl::Instance()->_heros) {
        for (const int set : {0, 1}) {
            // Set 0 is `_mohun` and set 1 is `_mohun1`; both are searched for each hero, as the
            // set that holds the soul is not known here.
            if ((set == 1 ? hero->_charState._mohun1 : hero->_charState._mohun) == worn)
                DataControl::Instance()->SaveHeroMoHun(hero->_char_index, worn.get(), set);
        }
    }
}

void SingleMoHunShow::SetAsFeed(bool in_center) {
    _sell_part->SetActive(false);
    _feed_part->SetActive(true);
    _feed_in_center = in_center;
    RefreshFeedInfo();
}

void SingleMoHunShow::RefreshFeedInfo() {
    if (!soul()) return;
    // In the order of `Growth`, whose value is the index; a new step needs a key at the same
    // place.
    static constexpr const char* kButtonKeys[] = {"ui_levelup", "ui_next_runelv", "ui_get_mohun_slot", "ui_level_max"};
    const Growth growth = NextGrowth(*soul());
    const bool needs_soul = growth == Growth::Star || growth == Growth::Socket;
    const bool has_food = HasMoCaoFor(*soul());
    _change_btn->SetActive(!_feed_in_center);
    _lb_feed_btn->SetKey(kButtonKeys[static_cast<int>(growth)]);
    // Settles only the step that costs food. For a star or the socket the button stays off until a
    // material has been chosen, which `RefreshStarUpPreview` checks below.
    _feed_btn->SetAvailable(growth == Growth::Level && has_food);

    _lb_mocao_count->object().parent()->SetActive(growth == Growth::Level);
    _lb_mocao_count->SetText("x" + std::to_string(MoHun::GetLevelUpNeedCount(soul()->_star)));
    _lb_mocao_count->SetColor(has_food ? kWhite : kShort);

    _lb_starup_need->object().parent()->SetActive(needs_soul);
    if (!needs_soul) return;
    const bool own_kind = growth == Growth::Star && soul()->_star % 2 == 1;
    _lb_starup_need->SetText(
        text::Format(own_kind ? "ui_starup_need_same" : "ui_starup_need_other", MoHun::GetName(soul()->_type, true)));
    _lb_starup_need->SetColor(Color{0.6f, 0.6f, 0.6f});
    _mat_mohun_icon->SetPicture({});
    // The former choice is forgotten, as it may just have been consumed by the feeding that led
    // here.
    _material_mohun = nullptr;
    RefreshStarUpPreview();
}

void SingleMoHunShow::OnClickChooseMaterial() {
    if (!soul() || NextGrowth(*soul()) == Growth::Level) return;
    // `None` stands for any kind, for steps that do not insist on the soul's own.
    const eMoHunType kind = NeedsOwnKind(*soul()) ? soul()->_type : eMoHunType::None;
    const auto candidates = SoulBag::Instance()->GetMoHunByTypeAndStar(kind, soul()->_star, soul(), false);
    if (candidates.empty()) return Utils::ShowTip(text::Get("tip_no_valid_material"));
    ChooseMoHunDlg::Instance()->ShowSelectMoHunDlg(_mohun->GetItem(), ChooseMoHunDlg::Group(candidates), false);
}

void SingleMoHunShow::SetMaterial(std::shared_ptr<MoHun> material) {
    // A soul cannot be fed to itself, so the choice of the one shown is ignored.
    if (!soul() || !material || material.get() == soul()) return;
    _material_mohun = std::move(material);
    const int star = _material_mohun->_star;
    _lb_starup_need->SetText((star > 0 ? std::to_string(star) + text::Get("ui_star") + " " : "") +
                             MoHun::GetName(_material_mohun->_type, true));
    _lb_starup_need->SetColor(kWhite);
    _mat_mohun_icon->SetPicture(MoHun::GetIcon(_material_mohun->_type));
    RefreshStarUpPreview();
}

void SingleMoHunShow::RefreshStarUpPreview() {
    _feed_btn->SetAvailable(_material_mohun != nullptr);
    // At the socket level the material opens the socket and adds no star, so there is no star to
    // preview.
    _mohun->ShowStarUpPreview(_material_mohun && !AtSocketLevel(*soul()) ? _material_mohun->_type : eMoHunType::None);
}

bool SingleMoHunShow::ConsumeMoCao() {
    if (!HasMoCaoFor(*soul())) return Refuse("tip_no_material_mocao");
    return MaterialBag::Instance()->RemoveItem(eEquipMatItemType::Other_MoCao,
                                               MoHun::GetLevelUpNeedCount(soul()->_star));
}

bool SingleMoHunShow::ConsumeMaterial() {
    return _material_mohun ? socket_gems::TakeSoulFromBag(*_material_mohun) : Refuse("tip_no_material_mohun");
}

void SingleMoHunShow::OnClickFeed() {
    if (!soul()) return;
    // Each step pays first and leaves on a refusal, so the soul changes only once its price has
    // been taken.
    switch (NextGrowth(*soul())) {
        case Growth::Level:
            if (!ConsumeMoCao()) return;
            _mohun->LevelUp();
            break;
        case Growth::Star:
            if (!ConsumeMaterial()) return;
            // The material has left the bag, but the pointer kept here still gives its type.
            _mohun->StarUp(_material_mohun->_type);
            break;
        case Growth::Socket:
            if (!ConsumeMaterial()) return;
            _mohun->OpenHunZhuCao();
            break;
        case Growth::Finished:
            return Utils::ShowTip(text::Get("ui_level_max"));
    }
    // Stored after the change, and the panel is refreshed next because the new level or star may
    // call for a different step.
    StoreSoul();
    RefreshFeedInfo();
    SoundManager::Instance()->PlaySound("MoHunLvUp");
}

void SingleMoHunShow::OnClickChoose() {
    ChooseMoHunDlg& chooser = *ChooseMoHunDlg::Instance();
    const CharControl* hero = chooser._current_hero();
    if (hero && chooser.ShowSelectMoHunDlg(_mohun->GetItem(), hero->GetCharType(), true)) {
        // Only when the chooser has opened; with nothing to choose, the pop-up stays.
        CallLater(0.5f, [this] { OnClickClose(); });
    }
}

void SingleMoHunShow::ShowAsShopItem(eShopCoinType coin_type, Component* item_source) {
    if (!soul()) return;
    _coin_type = coin_type;
    // May be null; a purchase is then not announced through `_offer_bought`.
    _item_source = item_source;
    _sell_part->SetActive(true);
    shop_purse::ShowPrice(coin_type, MoHun::GetYeShuiJingPrice(soul()->_type), *_sell_icon, *_sell_value, *_buy_btn);
}

void SingleMoHunShow::OnClickBuy() {
    // Checked before paying, so that no price is taken for a soul without a place.
    if (SoulBag::Instance()->IsFull()) return Utils::ShowTip(text::Get("tip_max_bag"));
    if (soul()) {
        // A refused payment leaves the pop-up open.
        if (!shop_purse::Pay(_coin_type, MoHun::GetYeShuiJingPrice(soul()->_type))) return;
        // The shop keeps its own soul, and locks it as sold out.
        const auto bought = std::make_shared<MoHun>(*soul());
        bought->_locked = false;
        SoulBag::Instance()->AddItem(bought);
        if (_item_source) _offer_bought.Emit(*_item_source, _coin_type);
    }
    OnClickClose();
}

void SingleMoHunShow::ShowConfirmSellMoHun() {
    Utils::PopupDialog(*_confirm_sell_mohun_dlg);
}

void SingleMoHunShow::OnClickConfirmSellMoHun() {
    // The question closes first, then the card carries out the sale.
    OnClickCancelSellMoHun();
    _mohun->ConfirmSell();
}

void SingleMoHunShow::OnClickCancelSellMoHun() {
    _confirm_sell_mohun_dlg->SetActive(false);
}
