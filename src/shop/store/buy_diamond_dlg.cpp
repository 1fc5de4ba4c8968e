/*
 * Builds the diamond store page and its two popups, starts purchases and hands out the goods. A
 * tap runs OnClickBuy, which tests the limits, then ReadyBuy, which may ask for a payment method,
 * then RealBuy, which passes the product to PayFlow. Grant is the other half: it gives a product's
 * goods, stores the purchase where it is limited, and redraws the button. OnCreate has to run
 * before OnStart, because the refresh methods use buttons and labels bound while the page is
 * built. The counts live in DataControl, and the buttons only mirror them.
 */
#include "shop/store/buy_diamond_dlg.h"

#include "core/data_control.h"
#include "core/dlg_all.h"
#include "core/offline_manager.h"
#include "core/sound_manager.h"
#include "core/test_bed.h"
#include "core/utils.h"
#include "core/widgets/button_state.h"
#include "items/equipment/equipment_generator.h"
#include "items/equipment/equipment_type.h"
#include "items/equipment/suit.h"
#include "items/materials/equip_mat_item.h"
#include "items/storage/equipment_bag.h"
#include "items/storage/material_bag.h"
#include "online/frame/cloud_save.h"
#include "platform/content/content.h"
#include "platform/system/application.h"
#include "platform/text/text.h"
#include "shop/pay/pay_flow.h"
#include "shop/store/buy_diamond_button.h"
#include "shop/store/store_goods.h"
#include "shop/store/total_pay_reward_item.h"
#include "shop/yue_ka_manager.h"
#include "story/talk_manager.h"
#include "ui/inventory/tiles/bag_item_control.h"
#include "ui/inventory/ui_dlg_main_tab.h"
#include "ui/theme/theme.h"
#include "world/map/map_control.h"

namespace {

using catalogue::eGrant;

// Passed both when the dot is tested and when the click is stored, so the two uses must keep the
// same text.
constexpr char kRedDotVersion[] = "v3";
// Purchases allowed of First328 and of each HD68 product. The tap tests, the refresh and the
// grants all reckon from these two.
constexpr int kFirst328Times = 3, kLimitedTimes = 10;

// Key of a limited product's stored count, where k is its distance from HD68_0: 2 gives "HD68_2".
// Reading and writing share it, so with another format the counts stored earlier would not be
// found.
std::string HDKey(int k) {
    return "HD68_" + std::to_string(k);
}

// Relies on HD68_0 to HD68_5 being consecutive enum values, as do the casts that turn a grant into
// an index and back.
bool IsLimited(eGrant grant) {
    return grant >= eGrant::HD68_0 && grant <= eGrant::HD68_5;
}

// Cuts the shared prefix off the product id. The rest names the card, its button and its text
// keys, and BuildPage puts the prefix back to find the product again. An id shorter than the
// prefix would make substr throw.
std::string ProductKey(eGrant grant) {
    return std::string(catalogue::ProductOf(grant).ready_id.substr(catalogue::kPrefix.size()));
}

// A stack goes into the material bag; one that a full bag refuses waits at the main hero's feet.
void GiveStack(eEquipMatItemType type, int count, int star) {
    const auto stack = EquipMatItem::GenerateEquipMatByType(type, count, star);
    if (!MaterialBag::Instance()->AddItem(stack, true)) MapControl::Instance()->DropItem(stack, std::nullopt, 0, true);
}

// Three tiles a row.
View GoodsRow(std::vector<std::shared_ptr<ItemBase>> goods) {
    // The goods are moved into the callback because the tiles need the row's object, which is
    // there only once the view is built.
    return Grid(3).Gap(theme::kSmallGap).Then([goods = std::move(goods)](Object& row) {
        for (const auto& item : goods) BagItemControl::Make(row, item, EquipmentItemBottomBtnType::None);
    });
}

// A product: its name and goods, and at the side its price, its buy button and what is left of it.
View ProductCard(eGrant grant, View extra, int diamonds, Action buy) {
    const std::string key = ProductKey(grant);
    const std::string price = text::Format("ui_price", catalogue::ProductOf(grant).price);
    // What stands under a product that cannot be bought again: a card that runs is owned, a pack is sold out.
    const bool card = grant == eGrant::YueKa;
    // The names "buy_" + key, "left_time" and "soldout" are looked up again in the Then step
    // below, so both places have to change together.
    const View side =
        Column(theme::Heading(Verbatim(price)).Name("price"),
               theme::Button("buy_" + key, "ui_buy", std::move(buy)).With<ButtonState>().Name("buy_" + key),
               theme::Caption().Name("left_time"),
               theme::Body(card ? "ui_store_card_owned" : "ui_soldout")
                   .Tint(card ? theme::kGood : theme::kBad)
                   .Name("soldout"))
            .Gap(theme::kSmallGap)
            .AlignItems(Align::Centre)
            .Width(280);
    const View about = Column(theme::Heading("ui_store_title_" + key).OneLine(),
                              theme::Caption("ui_store_about_" + key), GoodsRow(ShownGoods(grant, diamonds)))
                           .Add(extra)
                           .Gap(theme::kSmallGap)
                           .Grow();
    // First328 lies outside the HD68 range but has a count too, as it can be bought three times.
    const bool counted = IsLimited(grant) || grant == eGrant::First328;
    return theme::Well()
        .Name("product_" + key)
        .Add(Row(about, side).Gap(theme::kGap).AlignItems(Align::Centre))
        .With<BuyDiamondButton>()
        .Then([counted, key](Object& card) {
            BuyDiamondButton& button = *card.Get<BuyDiamondButton>();
            Object& buy = *card.Find("buy_" + key);
            button._btn = buy.Get<ButtonState>();
            button._btn_text = buy.GetBelow<Label>(true);
            button._soldout = card.Find("soldout");
            Object& left = *card.Find("left_time");
            if (counted) {
                button._lb_lefttime = left.Get<Label>();
            } else {
                // Hidden and also left unbound, so SetValid cannot switch the empty caption on
                // again.
                left.SetActive(false);
            }
        });
}

// Two products a row.
View Cards(std::vector<View> cards) {
    return Grid(2).Add(cards).Gap(theme::kGap);
}

View Section(std::string name, Words heading, std::vector<View> cards) {
    return Column(theme::Heading(std::move(heading)).Tint(theme::kGold), Cards(std::move(cards)))
        .Gap(theme::kGap)
        .Name(std::move(name));
}

// One cumulative-pay reward: the total it requires, and the gold and the item stack it gives. Its
// position in the list is also the index under which its claim is stored, so new rewards belong at
// the end of the yaml list; one put in between would shift the claims of those after it.
struct RewardRow {
    int require_pay, gold;
    eEquipMatItemType item;
    int count;
};
std::vector<RewardRow> reward_rows;

}  // namespace

// ---- the page

void BuyDiamondDlg::OnCreate() {
    // The list lives outside the dialog, so without this a second creation would add all rows
    // again.
    reward_rows.clear();
    content::Read("diamond_store.yaml", [this](const content::Node& root) {
        const auto diamonds = root.Get<std::vector<int>>("diamonds");
        if (diamonds.size() != _get_diamond_generals.size())
            root["diamonds"].Fail("the store sells five diamond products");
        // Stops at the shorter of the two lengths, so a list of the wrong size cannot write past
        // the array.
        for (size_t i = 0; i < diamonds.size() && i < _get_diamond_generals.size(); ++i) {
            if (diamonds[i] <= 0) root["diamonds"].Fail("each diamond product gives some diamonds");
            _get_diamond_generals[i] = diamonds[i];
        }
        for (const content::Node& node : root.Items("total_pay_rewards")) {
            const RewardRow row{node.Get<int>("require_pay"), node.Get<int>("gold"),
                                node.Get<eEquipMatItemType>("item"), node.Get<int>("count")};
            // Gold may be 0, for a reward that is the item alone; a required total or a count of 0
            // is refused.
            if (row.require_pay <= 0 || row.count <= 0 || row.gold < 0) node.Fail("a reward needs a total and a count");
            reward_rows.push_back(row);
        }
    });
    // The yaml has to be read by now: the page shows the diamond amounts, and BuildPopups makes
    // one row for each reward.
    BuildPage(DlgAll::Instance()->AddPage(DlgAll::kDiamondTab, "diamond_store", "ui_store_tab", Picture("Store/Tab")));
    BuildPopups();
}

void BuyDiamondDlg::BuildPage(Object& page) {
    // The handler that buy returns holds its own copy of the grant, since it runs long after this
    // method has ended. The card lambda below borrows locals by reference and is used only inside
    // this method.
    const auto buy = [this](eGrant grant) { return [this, grant] { OnClickBuy(grant); }; };
    const auto card = [&](eGrant grant, View extra = {}) { return ProductCard(grant, extra, 0, buy(grant)); };

    // Wired straight to OnClickBuyYueKa, which is also where OnClickBuy sends this product.
    const View yueka = ProductCard(eGrant::YueKa, theme::Caption().Bind(_yueka_tip), 0, [this] { OnClickBuyYueKa(); });
    const View yongye = card(eGrant::Buy328YY, theme::Caption().Bind(_yongye_tip)).Bind(_buy_yongye);
    std::vector<View> limited;
    for (int k = 0; k < 6; ++k) limited.push_back(card(static_cast<eGrant>(static_cast<int>(eGrant::HD68_0) + k)));
    std::vector<View> diamonds;
    for (int i = 0; i < 5; ++i) {
        // The first amount in the yaml belongs to Buy12 and each later one to the next enum value,
        // so the order of the list has to follow the enum.
        const auto grant = static_cast<eGrant>(static_cast<int>(eGrant::Buy12) + i);
        diamonds.push_back(ProductCard(grant, {}, _get_diamond_generals[i], buy(grant)));
    }

    const View head =
        Row(theme::Paragraph("ui_store_help").Grow(),
            theme::QuietButton("store_redeem", "ui_store_redeem", [this] { _redeem_asked.Emit(); }),
            theme::QuietButton("store_total_pay", "ui_store_total_pay", [this] { OnClickOpenTotalPayReward(); })
                .Add(theme::Badge()
                         .Add(theme::Caption().Tint(theme::kPaper).Bind(_total_pay_valid_count))
                         .Anchor(kTopRight)
                         .Offset(14, 14)
                         .Bind(_total_pay_valid_part)))
            .Gap(theme::kGap)
            .AlignItems(Align::Centre);
    const View sections =
        Column(Section("store_yueka", "ui_store_section_yueka", {yueka, yongye}).Bind(_buy_yueka),
               Section("store_normal", "ui_store_section_first",
                       {card(eGrant::First6), card(eGrant::First68), card(eGrant::First328)})
                   .Add(theme::Heading("ui_store_section_diamonds").Tint(theme::kGold), Cards(diamonds))
                   .Bind(_buy_normal),
               Section("store_hd", "ui_store_section_hd", limited).Bind(_buy_hd))
            .Gap(2 * theme::kGap)
            .Name("store_products");
    Column(head, theme::List(sections)).Gap(theme::kGap).Grow().Build(page);

    // Sorts the built buttons into their slots by name: "product_" is cut off, the catalogue
    // prefix is put in front, and the grant of the product found that way picks the slot. Every
    // slot has to be filled here, because the refresh methods and the grants use them without a
    // test.
    for (BuyDiamondButton* found : page.Find("store_products")->GetAllBelow<BuyDiamondButton>(true)) {
        BuyDiamondButton& button = *found;
        const std::string key = found->object().name.substr(std::string("product_").size());
        const eGrant grant = catalogue::FindStoreProduct(std::string(catalogue::kPrefix) + key)->grant;
        switch (grant) {
            case eGrant::YueKa:
                _yueka_buy = &button;
                break;
            case eGrant::Buy328YY:
                _yongye_buy = &button;
                break;
            case eGrant::First6:
                _first_buys[0] = &button;
                break;
            case eGrant::First68:
                _first_buys[1] = &button;
                break;
            case eGrant::First328:
                _first_buys[2] = &button;
                break;
            default:
                // What is neither named above nor limited is taken for a plain diamond product and
                // indexed from Buy12. A new kind of product needs its own case, or it would get an
                // index that is not meant for it.
                if (IsLimited(grant)) {
                    _buy_hds[static_cast<int>(grant) - static_cast<int>(eGrant::HD68_0)] = &button;
                } else {
                    _diamond_buys[static_cast<int>(grant) - static_cast<int>(eGrant::Buy12)] = &button;
                }
        }
    }
    theme::RoundButton(
        "open_store", Picture("Store/Tab"), [] { DlgAll::Instance()->OnClickOpenDlg(DlgAll::kDiamondTab); },
        "ui_store_open")
        .Anchor(kBottom)
        .Offset(-200, 264)
        .Build(*TalkManager::Instance()->_bottom_right_p);
    // The red dot of the diamond tab, until it is first opened.
    if (DlgAll& dialog = *DlgAll::Instance(); dialog._tabs.size() > DlgAll::kDiamondTab) {
        // Starts hidden; SetShenHe decides whether it shows. Without a diamond tab the pointer
        // stays null, which is why its other uses test it first.
        _tip_point = &theme::Badge().Anchor(kTopRight).Hidden().Build(dialog._tabs[DlgAll::kDiamondTab]->object());
        dialog._diamond_tab_selected.Connect(*this, [this] { ClickedDiamondTab(); });
    }
}

void BuyDiamondDlg::BuildPopups() {
    Object& dialogs = Canvas::Layer(CanvasLayer::Dialogs);
    _choose_pay_dlg =
        &theme::Dialog(
             "choose_pay", "ui_choose_pay_title", [this] { OnClickCloseChoosePayDlg(); },
             theme::Message().Bind(_choose_pay_tip_price),
             theme::Buttons(theme::Button("choose_alipay", "ui_choose_alipay", [this] { OnClickChooseAliPay(); }),
                            theme::Button("choose_wxpay", "ui_choose_wxpay", [this] { OnClickChooseWXPay(); })))
             .Build(dialogs);

    // Bound when the dialog below is built, so the reward rows can only be added after that.
    Ref<Object> list;
    _total_pay_reward_dlg =
        &theme::Dialog(
             "total_pay", "ui_total_pay_title", [this] { OnClickCloseTotalPayReward(); },
             theme::StatRow({}, "ui_total_pay_already",
                            theme::Value().Name("total_pay_already").Bind(_total_pay_already_pay)),
             theme::Caption("ui_total_pay_help"),
             theme::List(Column().Gap(theme::kGap).Name("total_pay_rows").Bind(list), "ui_total_pay_none")
                 .Size(1500, 760))
             .Build(dialogs);
    for (size_t i = 0; i < reward_rows.size(); ++i) {
        const RewardRow& define = reward_rows[i];
        TotalPayRewardItem& row = list->AddChild("total_pay_row_" + std::to_string(i)).Add<TotalPayRewardItem>();
        // The row's values are filled in before RefreshTotalPayRewards, first run from OnStart,
        // calls Setup on it.
        row._require_pay = define.require_pay;
        row._reward_gold = define.gold;
        row._reward_item_type = define.item;
        row._reward_item_count = define.count;
        _total_pay_reward_items.push_back(&row);
    }
}

void BuyDiamondDlg::OnStart() {
    RefreshButtons();
    RefreshYueKaBuyState();
    RefreshYongYeBuyState();
    RefreshTotalPayRewards();
    // Starts with the full layout; this call also gives the red dot its first state.
    SetShenHe(false);
    // A card paid for before the game was closed, whose end waited for a trusted time: the wait goes on, without a
    // second payment.
    if (DataControl::IsYueKaPending()) Start(GetYueKaAsyc(false));
}

void BuyDiamondDlg::RefreshButtons() {
    // Stored purchases are turned into what is left: First328 bought once shows 3 - 1 = 2, and an
    // HD68 product bought ten times comes to 0 and shows as sold out.
    _first_buys[0]->SetValid(!DataControl::GetBuyFirst("6"));
    _first_buys[1]->SetValid(!DataControl::GetBuyFirst("68"));
    _first_buys[2]->SetBuyTime(kFirst328Times - DataControl::GetBuyFirstTime("328_4"));
    for (int k = 0; k < 6; ++k) _buy_hds[k]->SetBuyTime(kLimitedTimes - DataControl::GetBuyHD(HDKey(k)));
    // Plain diamond products have no limit and stay buyable.
    for (const auto& button : _diamond_buys) button->SetValid(true);
}

// ---- starting a purchase

void BuyDiamondDlg::OnClickBuy(eGrant product) {
    // Each case either returns, so that no payment starts, or falls out of the switch to ReadyBuy.
    // The tests read the stored counts, not the state of the button.
    switch (product) {
        case eGrant::YueKa:
            return OnClickBuyYueKa();
        case eGrant::First6:
            if (DataControl::GetBuyFirst("6")) return;
            // This product contains a weapon, so a full bag stops the purchase before any payment.
            // The bag may still fill up before the grant, and SuccessBuyFirst6 handles that.
            if (EquipmentBag::Instance()->IsFull(0)) return Utils::ShowTip(text::Get("tip_max_bag"));
            break;
        case eGrant::First68:
            if (DataControl::GetBuyFirst("68")) return;
            break;
        case eGrant::First328:
            // With 2 purchases stored the third still goes through; with 3 stored the tap does
            // nothing.
            if (DataControl::GetBuyFirstTime("328_4") > kFirst328Times - 1) return;
            break;
        case eGrant::Buy328YY:
            if (DataControl::GetBuyFirst("328_yy")) return;
            break;
        default:
            if (IsLimited(product) &&
                DataControl::GetBuyHD(HDKey(static_cast<int>(product) - static_cast<int>(eGrant::HD68_0))) >
                    kLimitedTimes - 1) {
                return;
            }
    }
    ReadyBuy(std::string(catalogue::ProductOf(product).ready_id));
}

void BuyDiamondDlg::OnClickBuyYueKa() {
    // The end of the card is reckoned from the server time, so no purchase starts while that time
    // is not valid.
    if (!OfflineManager::Instance()->ServerValid()) return Utils::ShowTip(text::Get("tip_network_invalid"));
    // The grant counts the month from the current time, not from the end of a running card, so a
    // card has to run out before the next is bought.
    if (YueKaManager::YueKaValid(true)) return;
    ReadyBuy("Vellmoor_Order");
}

void BuyDiamondDlg::ReadyBuy(const std::string& buy_id) {
    if (Utils::CheckBuyForbid(catalogue::GetPayPrice(buy_id))) return;
    // Kept in a member because this call may end with the popup open; the popup's buttons then go
    // on through RealBuy, which reads the id from here.
    _ready_buy_id = buy_id;
    const RunningPlatform platform = application::Platform();
    const TestBed& build = *TestBed::Instance();
    // The editor counts as Android when _android_editor is set, which brings up the payment choice
    // there too.
    const bool android =
        platform == RunningPlatform::Android || (platform == RunningPlatform::Editor && build._android_editor);
    // Only the Tap build on Android asks for a payment method; all others go straight to PayFlow.
    if (!android || build._android_platform != eAndroidPlatform::Tap) return RealBuy();
    _choose_pay_tip_price->SetText(text::Format("ui_choose_pay_tip_price", catalogue::GetPayPrice(_ready_buy_id)));
    Utils::PopupDialog(*_choose_pay_dlg);
}

// An empty id, or one the catalogue does not know, ends here without a payment.
void BuyDiamondDlg::RealBuy() {
    if (_ready_buy_id.empty()) return;
    if (const catalogue::StoreProduct* product = catalogue::FindStoreProduct(_ready_buy_id)) {
        PayFlow::Instance()->OnBuyDiamond(*product);
    }
}

void BuyDiamondDlg::OnClickChooseAliPay() {
    _choose_pay_dlg->SetActive(false);
    // The payment type has to be set before RealBuy, which hands over to PayFlow at once.
    PayFlow::Instance()->SetAndroidPayType(0);
    RealBuy();
}

void BuyDiamondDlg::OnClickChooseWXPay() {
    _choose_pay_dlg->SetActive(false);
    PayFlow::Instance()->SetAndroidPayType(1);
    RealBuy();
}

// Closing starts no payment. The chosen id stays stored until the next ReadyBuy replaces it.
void BuyDiamondDlg::OnClickCloseChoosePayDlg() {
    _choose_pay_dlg->SetActive(false);
}

// ---- grants

void BuyDiamondDlg::Grant(eGrant product) {
    // Tests no limit: OnClickBuy does that before the payment, and here the goods are simply
    // given.
    switch (product) {
        case eGrant::YueKa:
            return SuccessBuyYueKa();
        case eGrant::First6:
            return SuccessBuyFirst6();
        case eGrant::First68:
            return SuccessBuyFirst68();
        case eGrant::First328:
            return SuccessBuyFirst328();
        case eGrant::Buy328YY:
            return SuccessBuy328_YY();
        default:
            // The distance from HD68_0 is the index of the limited product, so HD68_3 becomes 3.
            // The line below does the same from Buy12 for the plain products.
            if (IsLimited(product)) return SuccessBuyHD68(static_cast<int>(product) - static_cast<int>(eGrant::HD68_0));
            SuccessBuyDiamonds(static_cast<int>(product) - static_cast<int>(eGrant::Buy12));
    }
}

std::shared_ptr<ItemBase> BuyDiamondDlg::MakeFirst6Weapon() {
    return EquipmentGenerator::GenerateFixedEquipment(32, eEquipmentType::Weapon_Pike, 14, 0, 0, eSuitType::None, 0);
}

// Redraws the field at once when the player stands on map "0_0"; on other maps it does nothing.
void BuyDiamondDlg::HomeFieldRefresh() {
    MapControl& map = *MapControl::Instance();
    if (map._cur_map_index == "0_0") map.RefreshField();
}

// Returns without waiting for the card to be complete: the rest runs as a routine that may last
// many frames.
void BuyDiamondDlg::SuccessBuyYueKa() {
    Start(GetYueKaAsyc(true));
}

// Grants the card in two steps: the diamonds at once, the month when the server time is valid.
// OnStart passes false to resume a pending card, which skips the first step so that the diamonds
// are not given twice.
Routine BuyDiamondDlg::GetYueKaAsyc(bool paid_now) {
    if (paid_now) {
        DataControl::Instance()->AddDiamond(GoodsOf(eGrant::YueKa).diamonds);
        // Stored with the diamonds, in the same frame: a game quit while the time is awaited resumes here.
        DataControl::SetYueKaPending(true);
    }
    OfflineManager& clock = *OfflineManager::Instance();
    // Asks for the time again until it is valid, with a pause of 0.2 seconds after each request
    // and no limit on the tries. The pending mark stays set meanwhile.
    while (!clock.ServerValid()) {
        co_await CloudSave::Instance()->RefreshCurTimeAsyc();
        co_await Seconds(0.2f);
    }
    // The end of the card is stored before the pending mark is cleared, so at no point are both
    // absent for a card that was paid for.
    DataControl::SetYueKa(YueKaManager::AddOneMonth(clock.GetTime()));
    DataControl::SetYueKaPending(false);
    // Comes before the refresh, because the tip drawn there also tells whether today's reward has
    // been taken.
    YueKaManager::Instance()->GetYueKaReward();
    RefreshYueKaBuyState();
    HomeFieldRefresh();
    _yueka_bought.Emit();
}

void BuyDiamondDlg::SuccessBuyFirst6() {
    DataControl::Instance()->AddDiamond(GoodsOf(eGrant::First6).diamonds);
    const auto weapon = MakeFirst6Weapon();
    // A full bag refuses the weapon: it waits at the main hero's feet, as it was paid for.
    if (!EquipmentBag::Instance()->AddItem(weapon, true, false, false)) {
        MapControl::Instance()->DropItem(weapon, std::nullopt, 0, true);
    }
    DataControl::SetBuyFirst("6", true);
    _first_buys[0]->SetValid(false);
}

void BuyDiamondDlg::SuccessBuyFirst68() {
    DataControl::Instance()->AddDiamond(GoodsOf(eGrant::First68).diamonds);
    // The new count has to be set before HomeFieldRefresh, so that a redraw on the home map comes
    // after it.
    DataControl::SetFieldCount(2);
    Utils::ShowTip(text::Get("tip_get_field"), 2);
    HomeFieldRefresh();
    DataControl::SetBuyFirst("68", true);
    _first_buys[1]->SetValid(false);
}

void BuyDiamondDlg::SuccessBuyFirst328() {
    const StoreGoods& goods = GoodsOf(eGrant::First328);
    DataControl::Instance()->AddDiamond(goods.diamonds);
    for (const StoreGoods::Stack& stack : goods.materials) GiveStack(stack.type, stack.count, stack.star);
    // The count before this purchase: with k = 1, 2 is stored and 3 - 1 - 1 = 1 is shown as left.
    const int k = DataControl::GetBuyFirstTime("328_4");
    DataControl::SetBuyFirstTime("328_4", k + 1);
    _first_buys[2]->SetBuyTime(kFirst328Times - 1 - k);
}

void BuyDiamondDlg::SuccessBuy328_YY() {
    const StoreGoods& goods = GoodsOf(eGrant::Buy328YY);
    DataControl::Instance()->AddDiamond(goods.diamonds);
    for (const StoreGoods::Stack& stack : goods.materials) GiveStack(stack.type, stack.count, stack.star);
    // Set before the refresh below, which reads this flag back to choose the button state and the
    // tip.
    DataControl::SetBuyFirst("328_yy", true);
    RefreshYongYeBuyState();
    HomeFieldRefresh();
}

void BuyDiamondDlg::SuccessBuyHD68(int k) {
    const StoreGoods& goods = GoodsOf(static_cast<eGrant>(static_cast<int>(eGrant::HD68_0) + k));
    DataControl::Instance()->AddDiamond(goods.diamonds);
    for (const StoreGoods::Stack& stack : goods.materials) GiveStack(stack.type, stack.count, stack.star);
    // Again the count before this purchase: the tenth one finds 9, stores 10 and shows 10 - 1 - 9
    // = 0, which turns the button to sold out.
    const int count = DataControl::GetBuyHD(HDKey(k));
    DataControl::SetBuyHD(HDKey(k), count + 1);
    _buy_hds[k]->SetBuyTime(kLimitedTimes - 1 - count);
}

void BuyDiamondDlg::SuccessBuyDiamonds(int index) {
    // The amount comes from diamond_store.yaml, not from GoodsOf. An index outside the array makes
    // at() throw instead of granting a wrong amount. Nothing is stored about the purchase, as
    // these products have no limit.
    DataControl::Instance()->AddDiamond(_get_diamond_generals.at(index));
}

// ---- blocks

void BuyDiamondDlg::RefreshYueKaBuyState() {
    // Both branches set the button, the colour and the text, so this can be called in any state,
    // also when a card has run out since the last call.
    if (YueKaManager::YueKaValid(true)) {
        _yueka_buy->SetValid(false);
        _yueka_tip->SetColor({0, 1, 0});
        // The end is stored in seconds and is split into a date only for the tip.
        const DateTime end = DateTime::FromSeconds(DataControl::GetYueKa());
        std::string tip = text::Format("ui_tip_yueka_got", end.year, end.month, end.day);
        if (YueKaManager::TodayRewardGot()) tip += text::Get("ui_tip_yueka_gottoday");
        _yueka_tip->SetText(tip);
    } else {
        _yueka_buy->SetValid(true);
        _yueka_tip->SetColor(Color::Bytes(210, 210, 210));
        _yueka_tip->SetText(text::Get("ui_tip_yueka"));
    }
}

void BuyDiamondDlg::RefreshYongYeBuyState() {
    // The same stored flag that OnClickBuy tests, so the look and the refusal of a second purchase
    // agree.
    const bool bought = DataControl::GetBuyFirst("328_yy");
    _yongye_buy->SetValid(!bought);
    _yongye_tip->SetColor(bought ? Color{0, 1, 0} : Color::Bytes(210, 210, 210));
    _yongye_tip->SetText(text::Get(bought ? "ui_tip_yongyeliyu_got" : "ui_tip_buy_yongye"));
}

// Passing true hides the HD68 section and the yongye card. The red dot is set only on false, by
// whether this version's click is stored; true leaves it as it was.
void BuyDiamondDlg::SetShenHe(bool is_shenhe) {
    _buy_hd->SetActive(!is_shenhe);
    // Hidden by itself, because this card shares its section with the yueka card, which stays.
    _buy_yongye->SetActive(!is_shenhe);
    // The card and the plain products lead in either layout.
    if (!is_shenhe && _tip_point) _tip_point->SetActive(!DataControl::IsClickedBuyDiamond(kRedDotVersion));
}

void BuyDiamondDlg::ClickedDiamondTab() {
    // The click is stored only if the dot was showing, so later openings of the tab write nothing.
    if (_tip_point && _tip_point->active()) {
        _tip_point->SetActive(false);
        DataControl::SetClickedBuyDiamond(kRedDotVersion);
    }
    // Runs at each selection of the tab, with or without the dot, so the total and the badge are
    // current when the page is seen.
    RefreshTotalPayRewards();
}

// ---- cumulative-pay rewards

void BuyDiamondDlg::RefreshTotalPayRewards() {
    _cur_totalpay = DataControl::GetTotalPay();
    _total_pay_already_pay->SetText(std::to_string(_cur_totalpay));
    // Counts the rows whose Setup answers true. Two such rows put "2" on the badge of the
    // total-pay button; with none the badge is hidden.
    int claimable = 0;
    for (size_t i = 0; i < _total_pay_reward_items.size(); ++i) {
        if (_total_pay_reward_items[i]->Setup(DataControl::IsTotalPayRewardGot(static_cast<int>(i)))) ++claimable;
    }
    _total_pay_valid_part->SetActive(claimable > 0);
    _total_pay_valid_count->SetText(std::to_string(claimable));
}

void BuyDiamondDlg::NotifyGetTotalPayReward(TotalPayRewardItem& sender) {
    // The row is found by its address, and its distance from the start of the list is the index of
    // the claim: the third row gives 2. A row that is not in the list is ignored.
    const auto found = std::ranges::find_if(_total_pay_reward_items,
                                            [&sender](const Ref<TotalPayRewardItem>& row) { return row == &sender; });
    if (found != _total_pay_reward_items.end()) {
        DataControl::GetTotalPayReward(static_cast<int>(found - _total_pay_reward_items.begin()));
    }
}

void BuyDiamondDlg::OnClickOpenTotalPayReward() {
    // Refreshed before the popup shows, as the total may have grown since the last refresh.
    RefreshTotalPayRewards();
    Utils::PopupDialog(*_total_pay_reward_dlg);
    SoundManager::Instance()->PlaySound("PopWindow");
}

void BuyDiamondDlg::OnClickCloseTotalPayReward() {
    _total_pay_reward_dlg->SetActive(false);
}
