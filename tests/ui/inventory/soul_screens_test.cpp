/*
 * Drives the soul pop-up, the soul chooser, the soul card and the gem rows mostly by calling their
 * handlers directly, then checks bags, purse, labels and tips. A typical test puts souls in the
 * bag with Own, shows one with Open, picks a material through SetMaterial or the chooser, and
 * calls OnClickFeed. Pop-up and chooser are shared instances, so what they show or have picked
 * carries over between the steps of a test. Taking out or replacing a gem and selling a soul can
 * need a second, confirming call. Where storage matters, a test calls Restart and reads the data
 * again.
 */
#include <gmock/gmock.h>

#include "core/data_control.h"
#include "core/global_things.h"
#include "core/sound_manager.h"
#include "core/widgets/button_state.h"
#include "items/char_type.h"
#include "items/souls/hun_zhu.h"
#include "items/storage/material_bag.h"
#include "items/storage/soul_bag.h"
#include "platform/text/text.h"
#include "platform/ui/probe.h"
#include "platform/ui/widgets/label.h"
#include "platform/ui/widgets/scroll_view.h"
#include "platform/ui/widgets/sprite.h"
#include "support/game_test.h"
#include "support/taps.h"
#include "ui/inventory/souls/choose_hun_zhu_control.h"
#include "ui/inventory/souls/choose_mo_hun_dlg.h"
#include "ui/inventory/souls/mo_hun_attr.h"
#include "ui/inventory/souls/mo_hun_self_choose.h"
#include "ui/inventory/souls/single_mo_hun_show.h"
#include "ui/inventory/souls/socket_gems.h"
#include "ui/inventory/tiles/mo_hun_item_control.h"
#include "ui/theme/theme.h"
#include "units/char_control.h"
#include "world/drops/map_drop_item.h"

namespace {

using enum eMoHunType;
using Role = eMoHunDetailShowType;
using testing::ElementsAre;

// Gem codes read as 5000 + 10 * kind + star: below, 5033 shows as HunZhu3 with 3 stars, and a
// HunZhu20 of star 5 plugs in as 5205. So kGem is kind 0 with 1 star and kOtherGem is kind 1 with
// 2 stars. The star sets the price of taking a gem out.
constexpr int kGem = 5001, kOtherGem = 5012;

struct SoulScreens : GameTest {
    static SingleMoHunShow& popup() { return *SingleMoHunShow::Instance(); }
    static ChooseMoHunDlg& chooser() { return *ChooseMoHunDlg::Instance(); }
    // Asks the bag anew at each call, so it can be used after Restart, when pointers taken earlier
    // no longer tell what was stored.
    static SoulBag::Items Souls() { return SoulBag::Instance()->GetMoHunList(eCharType::All); }
    // Counts by the material type that belongs to the code and names no star, so two codes of one
    // kind would not be told apart here.
    static int Gems(int code) { return MaterialBag::Instance()->GetItemCount(HunZhu::GetHunZhuMatType(code)); }

    // The soul returned is the same object the bag and the chooser's cards refer to, so a test can
    // change its fields afterwards and compare pointers. Star and level are set without any check;
    // a star's top level is 10 * (star + 1), so star 0 with level 10 or star 5 with level 60 is a
    // soul that can't level further. A socket of 0 means that no socket has been opened, which
    // differs from HunZhu::kEmptySocket.
    static std::shared_ptr<MoHun> Own(eMoHunType kind, int star = 0, int level = 1, int socket = 0) {
        const auto soul = MoHun::GenerateMoHunBuType(kind);
        soul->_star = star;
        soul->_level = level;
        soul->_hunzhu_info = socket;
        SoulBag::Instance()->AddItem(soul, false);
        return soul;
    }
    // Returns void because ASSERT_TRUE needs that. A failed assertion leaves this helper but not
    // the test that called it.
    static void FillMaterialBag() {
        // The star rises with each stack so that no stack equals an earlier one and can join it;
        // stacks that merged would never fill the bag and the loop would not end.
        for (int star = 0; !MaterialBag::Instance()->IsFull(); ++star) {
            const auto stack = EquipMatItem::GenerateEquipMatByType(eEquipMatItemType::ShouGu, 1);
            stack->_star = star;
            ASSERT_TRUE(MaterialBag::Instance()->AddItem(stack, false));
        }
    }
    // Shows the soul as the bag does: Show comes first, then SetAsFeed(true) sets up the feed part
    // without the change button, and Step lets the screen catch up before labels are read.
    void Open(const std::shared_ptr<MoHun>& soul) {
        popup().Show(soul, Role::Show, false, false);
        popup().SetAsFeed(true);
        Step();
    }
    // ElementsAre with one entry demands exactly one tip, so a second or unexpected tip fails too.
    // Taking the tips also clears them, which lets a test expect the same key several times in a
    // row.
    void ExpectTip(const char* key) { EXPECT_THAT(TakeTips(), ElementsAre(text::Get(key))); }

    // Builds a card of its own on the pop-up layer, so card behaviour can be tested without the
    // pop-up or the chooser around it.
    static MoHunItemControl& Card() {
        return *View::Of<MoHunItemControl>(MoHunItemControl::Form::Card)
                    .Build(Canvas::Layer(CanvasLayer::Popups))
                    .Get<MoHunItemControl>();
    }
    // Each bonus row of a card: its text, and the entry of the shared colours that marks it (-1 for another colour).
    static std::vector<std::pair<std::string, int>> Bonuses(const MoHunItemControl& card) {
        const auto& colors = GlobalThings::Instance()->_mohun_attr_colors;
        std::vector<std::pair<std::string, int>> rows;
        for (const Object* child : card._attr_p->children()) {
            // The parent can hold children that are no bonus row, and rows that are switched off;
            // both are passed over, so the result lists what a player would see, in order.
            const auto* row = child->Get<MoHunAttr>();
            if (!row || !child->active()) continue;
            // The colour is turned into its index because the index carries the meaning the tests
            // check, such as 2 for a star-2 main row and 3 once a third star is previewed.
            const auto found = std::ranges::find(colors, row->_icon->color());
            rows.emplace_back(row->_desc->text(),
                              found == colors.end() ? -1 : static_cast<int>(found - colors.begin()));
        }
        return rows;
    }
    // The figure is passed with its colour tags, since the row's text contains them: [ffff00]
    // around a present value, [00ff00] around one that a preview raises.
    static std::string Bonus(eMoHunType kind, const std::string& figure) {
        return text::Fill(MoHun::GetDesc(kind), {figure});
    }
};

TEST_F(SoulScreens, TheCardsLevelStandsApartFromItsWord) {
    const Language before = text::CurrentLanguage();
    // The expected strings have a space between word and number in both languages.
    for (const auto& [language, level] :
         {std::pair{Language::Chinese, "等级 7"}, std::pair{Language::English, "Lv. 7"}}) {
        text::SetLanguage(language);
        Open(Own(KuLou, 1, 7));
        EXPECT_THAT(probe::VisibleTexts(), testing::Contains(level));
        popup().OnClickClose();
        Step();
    }
    // The loop uses EXPECT and not ASSERT, so a wrong label doesn't leave the test early and the
    // language is put back for the tests that follow.
    text::SetLanguage(before);
}

TEST_F(SoulScreens, AStarTakesAnotherSoulAndIsStored) {
    // Level 10 is the top of star 0, so the feed button now asks for a star and a material instead
    // of food.
    const auto soul = Own(KuLou, 0, 10), food = Own(BianFu);
    Open(soul);
    // A soul offered as its own material is not accepted: feeding then answers as if nothing had
    // been picked.
    popup().SetMaterial(soul);
    popup().OnClickFeed();
    ExpectTip("tip_no_material_mohun");

    popup().SetMaterial(food);
    popup().OnClickFeed();
    Restart();
    // One soul left means that the material was used up. Its kind lives on in _type_subs of the
    // soul that ate it, and both facts must survive Restart.
    ASSERT_EQ(Souls().size(), 1u);
    EXPECT_EQ(Souls()[0]->_star, 1);
    EXPECT_THAT(Souls()[0]->_type_subs, ElementsAre(BianFu));
}

TEST_F(SoulScreens, OddStarsNeedTheSameKindButTheSocketTakesAny) {
    // At star 1 the material must be of the same kind, so a BianFu of the right star is still no
    // candidate for a KuLou and the chooser finds nothing.
    Own(BianFu, 1);
    Open(Own(KuLou, 1, 20));
    popup().OnClickChooseMaterial();
    ExpectTip("tip_no_valid_material");

    // At star 5 and level 60 the step is opening the socket, for which the kind no longer matters.
    // The star does: the star-1 souls from above stay out of the list, which leaves one card.
    Own(BianFu, 5, 60, kGem);
    const auto soul = Own(KuLou, 5, 60);
    Open(soul);
    popup().OnClickChooseMaterial();
    ASSERT_EQ(chooser()._choose_items.size(), 1u);
    chooser()._choose_items[0]->OnClickBottomBtn();
    popup().OnClickFeed();
    EXPECT_EQ(soul->_hunzhu_info, HunZhu::kEmptySocket);
    // The eaten soul held a gem, and that gem must land in the material bag instead of vanishing
    // with its holder.
    EXPECT_EQ(Gems(kGem), 1);
    // With the socket open there is nothing left to raise, so a further feed is answered by a tip.
    popup().OnClickFeed();
    ExpectTip("ui_level_max");
}

TEST_F(SoulScreens, AFullMaterialBagKeepsASoulThatHoldsAGem) {
    // The bag is filled before anything is tried, because each of the three ways to part the gem
    // from its soul needs a place for the gem: taking it out, selling the holder and feeding the
    // holder to another soul.
    FillMaterialBag();
    const auto holder = Own(BianFu, 5, 60, kGem);
    Open(holder);
    popup().DropHunZhu(socket_gems::GemOf(kGem));
    ExpectTip("tip_max_itembag");
    // The refusal comes before the question, so the player is not asked to confirm something that
    // can't be done.
    EXPECT_FALSE(popup()._confirm_drop_dlg->active());
    popup().OnClickConfirmSellMoHun();
    ExpectTip("tip_max_itembag");
    Open(Own(KuLou, 5, 60));
    popup().SetMaterial(holder);
    popup().OnClickFeed();
    ExpectTip("tip_max_itembag");
    // Both souls remain, so neither the refused sale nor the refused feed removed the holder.
    EXPECT_EQ(Souls().size(), 2u);
}

TEST_F(SoulScreens, ASoulIsSoldOnceAndThenCannotBeWorn) {
    Play();
    const auto soul = Own(KuLou, 5, 60, kGem);
    // The expected extra food is worked out from the soul before it is sold, cut down to a whole
    // number.
    const int bonus = Truncate<int>(soul->GetTypeValue(ShuJing));
    int worn = 0;
    chooser()._soul_worn.Connect([&](const auto&) { ++worn; });
    // The chooser is opened while the soul is still in the bag. Choosing it after the sale
    // therefore acts on a pick that is out of date, which must not put the soul on a hero.
    ASSERT_TRUE(chooser().ShowSelectMoHunDlg(nullptr, eCharType::All, true));
    Open(soul);
    popup().OnClickConfirmSellMoHun();
    // The second confirmation stands for a double click; it must not pay out the gem or the food
    // again.
    popup().OnClickConfirmSellMoHun();
    EXPECT_EQ(Gems(kGem), 1);
    chooser().OnSelectMoHun(soul);
    EXPECT_EQ(worn, 0);
    Restart();
    // 142 fits the counts in the sale test further down: 2 * level + 4 * star + 2, here 120 + 20 +
    // 2.
    EXPECT_EQ(MaterialBag::Instance()->GetItemCount(eEquipMatItemType::Other_MoCao), 142 + bonus);
}

TEST_F(SoulScreens, KeepingAReplacedGemCostsGold) {
    const auto soul = Own(KuLou, 5, 60, kGem);
    const auto stack = socket_gems::GemOf(kOtherGem);
    MaterialBag::Instance()->AddItem(stack, false);
    Open(soul);
    popup().ShowPlugHunZhu();
    // The socket is occupied, so this call doesn't plug the new gem yet; the swap waits for one of
    // the confirming calls.
    popup().PlugHunZhu(stack);
    // The old gem has 1 star and costs 10,000 to keep. One gold less leaves the socket as it was,
    // and the exact price is enough.
    data().SetGold(9'999);
    popup().OnClickConfirmDropAndReplace();
    EXPECT_EQ(soul->_hunzhu_info, kGem);
    data().SetGold(10'000);
    popup().OnClickConfirmDropAndReplace();
    EXPECT_EQ(soul->_hunzhu_info, kOtherGem);
    // The two gems have changed places: the old one is in the bag and the new one has left it.
    EXPECT_EQ(Gems(kGem), 1);
    EXPECT_EQ(Gems(kOtherGem), 0);
    EXPECT_EQ(data().GetGold(), 0);

    popup().ShowPlugHunZhu();
    // Showing another soul must close the plug panel, which was opened for the soul shown before.
    Open(Own(BianFu, 5, 60, kGem));
    EXPECT_FALSE(popup()._plug_hunzhu_panel->active());
}

TEST_F(SoulScreens, AnOfferIsPaidInItsOwnCurrencyAndCopied) {
    const auto offer = MoHun::GenerateMoHunBuType(KuLou);
    // The price in diamonds is the same number as the price in YeShuiJing.
    const int price = MoHun::GetYeShuiJingPrice(KuLou);
    popup().Show(offer, Role::OnlyShow, false, true);
    popup().ShowAsShopItem(eShopCoinType::Diamond, nullptr);
    data().SetDiamond(price - 1);
    popup().OnClickBuy();
    EXPECT_TRUE(Souls().empty());
    data().SetDiamond(price);
    popup().OnClickBuy();
    ASSERT_EQ(Souls().size(), 1u);
    // The bag must receive a new object. If it held the offer itself, raising the bought soul
    // would change the offer as well.
    EXPECT_NE(Souls()[0], offer);
    EXPECT_EQ(data().GetDiamond(), 0);
}

TEST_F(SoulScreens, TheChooserMergesOnlySoulsWithoutStars) {
    // With an empty bag and nothing worn the chooser refuses to open and says why.
    EXPECT_FALSE(chooser().ShowSelectMoHunDlg(nullptr, eCharType::Str, true));
    ExpectTip("tip_no_mohun");
    // Five souls make three cards: the two with a star stand alone although they are alike, and
    // the three without stars share one card with a count of 3. The shared card has the lower
    // level and so comes last.
    for (const int star : {0, 0, 0, 1, 1}) Own(KuLou, star, 1 + star);
    ASSERT_TRUE(chooser().ShowSelectMoHunDlg(nullptr, eCharType::Str, true));
    ASSERT_EQ(chooser()._choose_items.size(), 3u);
    EXPECT_EQ(chooser()._choose_items[2]->_same_count->text(), text::Format("ui_same_count", 3));
}

TEST_F(SoulScreens, EachLevelTakesTheMoCaoOfItsStarAndAShortBagRefuses) {
    // Pairs of star and food for one level. Star 6 has no entry in the rising row and yields 1.
    const std::pair<int, int> per_level[] = {{0, 2}, {1, 4}, {2, 6}, {3, 8}, {4, 10}, {5, 20}, {6, 1}};
    for (const auto& [star, mocao] : per_level) EXPECT_EQ(MoHun::GetLevelUpNeedCount(star), mocao) << star;

    const auto unborn = Own(KuLou);
    // A soul of level 0 can't be shown: Show leaves the dialog closed.
    unborn->_level = 0;
    popup().Show(unborn, Role::Show, true, false);
    Step();
    EXPECT_FALSE(popup()._dlg->active());

    MaterialBag& bag = *MaterialBag::Instance();
    // One MoCao is half of what a level at star 0 costs, so the price shows in red and the button
    // is not available.
    bag.AddItem(EquipMatItem::GenerateEquipMatByType(eEquipMatItemType::Other_MoCao, 1), false);
    const auto young = Own(KuLou, 0, 5);
    Open(young);
    EXPECT_EQ(popup()._lb_feed_btn->text(), text::Get("ui_levelup"));
    EXPECT_EQ(popup()._lb_mocao_count->text(), "x2");
    EXPECT_EQ(popup()._lb_mocao_count->color(), Color(1, 0, 0));
    EXPECT_FALSE(popup()._lb_starup_need->object().parent()->active());
    EXPECT_FALSE(popup()._feed_btn->available());
    EXPECT_FALSE(popup()._change_btn->active());
    // Below its top level a soul needs no material. The click does nothing at all: it gives no tip
    // and fills no list.
    popup().OnClickChooseMaterial();
    EXPECT_THAT(TakeTips(), testing::IsEmpty());
    EXPECT_TRUE(chooser()._choose_items.empty());
    // The handler checks the food itself and does not rely on the button being unavailable; a
    // refused feed takes neither food nor level.
    popup().OnClickFeed();
    ExpectTip("tip_no_material_mocao");
    EXPECT_EQ(young->_level, 5);
    EXPECT_EQ(bag.GetItemCount(eEquipMatItemType::Other_MoCao), 1);

    // Brings the bag to 10. A level at star 2 costs 6, which leaves 4.
    bag.AddItem(EquipMatItem::GenerateEquipMatByType(eEquipMatItemType::Other_MoCao, 9), false);
    const auto grown = Own(KuLou, 2, 25);
    Open(grown);
    EXPECT_EQ(popup()._lb_mocao_count->text(), "x6");
    EXPECT_EQ(popup()._lb_mocao_count->color(), kWhite);
    EXPECT_TRUE(popup()._feed_btn->available());
    popup().OnClickFeed();
    EXPECT_EQ(grown->_level, 26);
    EXPECT_EQ(bag.GetItemCount(eEquipMatItemType::Other_MoCao), 4);
    Restart();
    // The bag is read again and searched by level, because it also holds the souls put in earlier.
    EXPECT_THAT(Souls(), testing::Contains(testing::Pointee(testing::Field(&MoHun::_level, 26))));
}

TEST_F(SoulScreens, TheMaterialRowAsksForWhatTheStarNeedsAndNamesThePick) {
    // The material has 2 stars while the soul has none: at star 0 the pick's star is no bar, but
    // it is named in the row.
    const auto soul = Own(KuLou, 0, 10), food = Own(BianFu, 2);
    Open(soul);
    EXPECT_EQ(popup()._lb_feed_btn->text(), text::Get("ui_next_runelv"));
    // Food and material are alternatives. At the top level of a star the food row is hidden and
    // the material row takes over.
    EXPECT_FALSE(popup()._lb_mocao_count->object().parent()->active());
    EXPECT_EQ(popup()._lb_starup_need->text(), text::Get("ui_starup_need_other"));
    EXPECT_FALSE(popup()._feed_btn->available());
    popup().SetMaterial(food);
    EXPECT_EQ(popup()._lb_starup_need->text(), "2" + text::Get("ui_star") + " " + MoHun::GetName(BianFu, true));
    EXPECT_TRUE(popup()._feed_btn->available());
    // The star is changed behind the pop-up's back, so the material is set again to have the row
    // written anew. Without stars the name stands alone, with no "0" in front.
    food->_star = 0;
    popup().SetMaterial(food);
    EXPECT_EQ(popup()._lb_starup_need->text(), MoHun::GetName(BianFu, true));

    // At star 1 the request names the soul's own kind, since nothing else will do.
    Open(Own(KuLou, 1, 20));
    EXPECT_EQ(popup()._lb_starup_need->text(), text::Format("ui_starup_need_same", MoHun::GetName(KuLou, true)));
}

TEST_F(SoulScreens, AMaterialsGemGoesBackToTheBagBeforeItIsEaten) {
    const auto soul = Own(KuLou, 0, 10), food = Own(BianFu, 0, 1, 5053);
    Open(soul);
    popup().SetMaterial(food);
    popup().OnClickFeed();
    EXPECT_EQ(soul->_star, 1);
    EXPECT_EQ(Gems(5053), 1);
    // The last digit of the code comes back as the star of the stack, 3 for 5053.
    EXPECT_EQ(MaterialBag::Instance()->GetItemByType(HunZhu::GetHunZhuMatType(5053))->_star, 3);
    EXPECT_EQ(Souls().size(), 1u);
    // The soul now has star 1 and level 10, which is below that star's top of 20, so no material
    // is asked for.
    EXPECT_FALSE(popup()._lb_starup_need->object().parent()->active());
}

TEST_F(SoulScreens, AGemPlugsIntoAnOpenSocketAtOnceAndComesOutForGold) {
    const auto soul = Own(KuLou, 5, 60, HunZhu::kEmptySocket);
    MaterialBag& bag = *MaterialBag::Instance();
    // Three kinds with different stars and one stack of 3, added out of order, so that the order
    // and the counts in the panel can both be checked.
    for (const int code : {5094, 5011, 5122}) {
        const auto stack = socket_gems::GemOf(code);
        stack->_count = code == 5094 ? 3 : 1;
        bag.AddItem(stack, false);
    }
    Open(soul);
    popup().ShowPlugHunZhu();
    // The most valuable kind first.
    std::vector<std::pair<std::string, std::string>> cells;
    for (const auto* cell : popup()._choose_hunzhu_p->GetAllBelow<ChooseHunZhuControl>(true)) {
        cells.emplace_back(cell->_name->text(), cell->_count_lb->text());
    }
    const auto name = [](int code) { return socket_gems::GemOf(code)->_descname; };
    // The kind decides, not the star: 5122 has 2 stars and still stands before 5094 with 4.
    EXPECT_THAT(cells, ElementsAre(std::pair{name(5122), "1"}, std::pair{name(5094), "3"}, std::pair{name(5011), "1"}));
    // An empty socket leaves the row for the current gem without a button, as there is nothing to
    // take out.
    EXPECT_FALSE(popup()._plug_cur_hunzhu->_right_btn_lb->object().parent()->active());

    const double gold = data().GetGold();
    // Into an empty socket the gem goes without a question and without a price; one gem leaves the
    // stack and the panel closes.
    popup().PlugHunZhu(bag.GetItemByType(HunZhu::GetHunZhuMatType(5094)));
    EXPECT_EQ(soul->_hunzhu_info, 5094);
    EXPECT_EQ(Gems(5094), 2);
    EXPECT_FALSE(popup()._confirm_replace_dlg->active());
    EXPECT_FALSE(popup()._plug_hunzhu_panel->active());
    EXPECT_EQ(data().GetGold(), gold);

    // Crushing the old gem is free.
    popup().PlugHunZhu(bag.GetItemByType(HunZhu::GetHunZhuMatType(5122)));
    // The crushed gem does not return: the count of 5094 stays at 2 instead of going back to 3.
    popup().OnClickConfirmReplaceDirect();
    EXPECT_EQ(soul->_hunzhu_info, 5122);
    EXPECT_EQ(Gems(5094), 2);
    EXPECT_EQ(data().GetGold(), gold);

    // A star-2 gem costs 20,000 to take out, and the gold must cover it.
    const std::pair<double, Color> purses[] = {{19'999, Color(1, 0, 0)}, {20'000, Color::Bytes(255, 186, 52)}};
    // The order of the purses matters. The first is one gold short, so its confirmation must
    // change nothing and leave the gem for the second pass, which pays the exact price and takes
    // it out.
    for (const auto& [held, color] : purses) {
        data().SetGold(held);
        popup().DropHunZhu(socket_gems::GemOf(soul->_hunzhu_info));
        Step();
        EXPECT_TRUE(popup()._confirm_drop_dlg->active());
        EXPECT_EQ(popup()._lb_drop_cost->color(), color);
        popup().OnClickConfirmDrop();
    }
    EXPECT_EQ(soul->_hunzhu_info, HunZhu::kEmptySocket);
    EXPECT_EQ(Gems(5122), 1);
    EXPECT_EQ(data().GetGold(), 0);
    EXPECT_FALSE(popup()._confirm_drop_dlg->active());
    // The price doubles with each star, starting from 5,000.
    const std::pair<int, int> costs[] = {{0, 5'000}, {1, 10'000}, {2, 20'000}, {3, 40'000}};
    for (const auto& [star, cost] : costs) EXPECT_EQ(HunZhu::GetDropHunZhuCost(star), cost);
}

TEST_F(SoulScreens, AFullSoulBagBuysNothingAndKeepsThePopUp) {
    // Levels run from 1 to 9 and star 0 stays below its top level. The loop depends on souls
    // without stars still taking a place each in the bag.
    for (int i = 0; !SoulBag::Instance()->IsFull(); ++i) Own(KuLou, 0, 1 + i % 9);
    data().SetDiamond(1'000'000);
    popup().Show(MoHun::GenerateMoHunBuType(BianFu), Role::OnlyShow, false, false);
    popup().ShowAsShopItem(eShopCoinType::Diamond, nullptr);
    Step();
    popup().OnClickBuy();
    ExpectTip("tip_max_bag");
    EXPECT_EQ(data().GetDiamond(), 1'000'000);
    EXPECT_TRUE(popup()._dlg->active());
}

TEST_F(SoulScreens, AtTheTopStarAnySoulOfThatStarOpensTheSocketAndThenAllIsDone) {
    // Lowering the highest star to 4 makes star 4 with level 50 the end of the climb, so the next
    // step is the socket and not a fifth star.
    data()._maxMoHunStar = 4;
    // The material's level plays no part; a soul of level 1 will do as long as its star matches.
    const auto soul = Own(KuLou, 4, 50), food = Own(BianFu, 4, 1);
    Open(soul);
    EXPECT_EQ(popup()._lb_feed_btn->text(), text::Get("ui_get_mohun_slot"));
    EXPECT_FALSE(popup()._lb_mocao_count->object().parent()->active());
    EXPECT_EQ(popup()._lb_starup_need->text(), text::Format("ui_starup_need_other", MoHun::GetName(KuLou, true)));
    EXPECT_FALSE(popup()._feed_btn->available());
    popup().OnClickChooseMaterial();
    ASSERT_EQ(chooser()._choose_items.size(), 1u);
    chooser()._choose_items[0]->OnClickBottomBtn();
    EXPECT_TRUE(popup()._feed_btn->available());
    popup().OnClickFeed();
    EXPECT_EQ(soul->_hunzhu_info, HunZhu::kEmptySocket);
    EXPECT_EQ(Souls().size(), 1u);
    // Once the socket is open both cost rows disappear and the button stays unavailable, yet
    // calling the handler still gives the tip.
    EXPECT_EQ(popup()._lb_feed_btn->text(), text::Get("ui_level_max"));
    EXPECT_FALSE(popup()._lb_mocao_count->object().parent()->active());
    EXPECT_FALSE(popup()._lb_starup_need->object().parent()->active());
    EXPECT_FALSE(popup()._feed_btn->available());
    popup().OnClickFeed();
    ExpectTip("ui_level_max");
}

TEST_F(SoulScreens, TheFeedButtonIsCentredInTheBagAndStandsBesideTheChangeButtonOnTheHeroScreen) {
    // Measures from the position of the feed part, so the check doesn't depend on where the pop-up
    // stands on the screen: 0 is the centre, negative is left.
    const auto x = [](const Object& part) { return part.WorldPosition().x - popup()._feed_part->WorldPosition().x; };
    const auto soul = Own(KuLou, 0, 3);
    popup().Show(soul, Role::ShowFromHero, true, false);
    popup().SetAsFeed(false);
    Step(2);
    EXPECT_TRUE(popup()._change_btn->active());
    EXPECT_GT(x(popup()._feed_btn->object()), 0);
    EXPECT_LT(x(*popup()._change_btn), 0);
    // With the change button gone, the feed button must move back to the centre, within one unit.
    popup().SetAsFeed(true);
    Step(2);
    EXPECT_FALSE(popup()._change_btn->active());
    EXPECT_NEAR(x(popup()._feed_btn->object()), 0, 1);
}

TEST_F(SoulScreens, AWornSoulsLastLevelIsStoredWithItsHeroAndAsksForAStar) {
    // Six MoCao pay for exactly one level at star 2, from 29 to 30, which is that star's last.
    MaterialBag::Instance()->AddItem(EquipMatItem::GenerateEquipMatByType(eEquipMatItemType::Other_MoCao, 6), false);
    const auto soul = MoHun::GenerateMoHunBuType(KuLou);
    soul->_star = 2;
    soul->_level = 29;
    // The soul is never put in the bag. It belongs to the hero, so its new level has to be stored
    // with the hero's state.
    data()._heros[0]->_charState._mohun = soul;
    popup().Show(soul, Role::ShowFromHero, true, false);
    popup().SetAsFeed(false);
    Step();
    popup().OnClickFeed();
    EXPECT_EQ(soul->_level, 30);
    EXPECT_EQ(MaterialBag::Instance()->GetItemCount(eEquipMatItemType::Other_MoCao), 0);
    EXPECT_EQ(popup()._lb_feed_btn->text(), text::Get("ui_next_runelv"));
    EXPECT_EQ(popup()._lb_starup_need->text(), text::Format("ui_starup_need_other", MoHun::GetName(KuLou, true)));
    EXPECT_FALSE(popup()._feed_btn->available());
    Restart();
    // The soul must be there before its level is read through the pointer, hence ASSERT.
    ASSERT_NE(data()._heros[0]->_charState._mohun, nullptr);
    EXPECT_EQ(data()._heros[0]->_charState._mohun->_level, 30);
}

TEST_F(SoulScreens, TheMaterialListLeavesOutTheShownSoulAndKeepsStarredTwinsApart) {
    // The soul on show is the one soul in the bag, and it must not be offered as food for itself.
    Open(Own(KuLou, 0, 10));
    popup().OnClickChooseMaterial();
    ExpectTip("tip_no_valid_material");

    Own(BianFu, 2, 1);
    Own(BianFu, 2, 1);
    // At star 2 the star-0 soul from above is no match, so the two BianFu are the whole list. They
    // are alike in star and level but get a card each, because souls with stars are not merged.
    Open(Own(KuLou, 2, 30));
    popup().OnClickChooseMaterial();
    ASSERT_EQ(chooser()._choose_items.size(), 2u);
}

TEST_F(SoulScreens, AtStarFiveTheSocketLevelOfTheTopStarTakesAnySoulWithoutAPreview) {
    data()._maxMoHunStar = 5;
    Own(BianFu, 5, 1);
    const auto soul = Own(KuLou, 5, 60);
    Open(soul);
    // The rows are kept for comparison. Opening a socket adds no star, so picking a material must
    // not make the card preview a star-up.
    const auto before = Bonuses(*popup()._mohun);
    popup().OnClickChooseMaterial();
    EXPECT_THAT(TakeTips(), testing::IsEmpty());
    ASSERT_EQ(chooser()._choose_items.size(), 1u);
    chooser()._choose_items[0]->OnClickBottomBtn();
    EXPECT_TRUE(popup()._feed_btn->available());
    EXPECT_EQ(popup()._lb_starup_need->text(), "5" + text::Get("ui_star") + " " + MoHun::GetName(BianFu, true));
    EXPECT_EQ(Bonuses(*popup()._mohun), before);
}

TEST_F(SoulScreens, ANightCrystalOfferIsRefusedWhenShortAndBoughtWithTheExactPrice) {
    MaterialBag& bag = *MaterialBag::Instance();
    const int price = MoHun::GetYeShuiJingPrice(KuLou);
    // The short purse comes first, so that no soul has been bought yet when the refusal is
    // checked.
    for (const int held : {price - 1, price}) {
        // Empties and refills the bag in each pass, so it holds exactly the amount under test.
        bag.RemoveItem(eEquipMatItemType::YeShuiJing, bag.GetItemCount(eEquipMatItemType::YeShuiJing));
        bag.AddItem(EquipMatItem::GenerateEquipMatByType(eEquipMatItemType::YeShuiJing, held), false);
        popup().Show(MoHun::GenerateMoHunBuType(KuLou), Role::OnlyShow, false, false);
        popup().ShowAsShopItem(eShopCoinType::YeShuiJing, nullptr);
        Step();
        // Throws away tips raised while setting up, since ExpectTip accepts no others beside the
        // one it waits for.
        TakeTips();
        popup().OnClickBuy();
        const bool bought = held == price;
        if (!bought) ExpectTip("tip_no_yeshuijing");
        EXPECT_EQ(bag.GetItemCount(eEquipMatItemType::YeShuiJing), bought ? 0 : held);
        EXPECT_EQ(Souls().size(), bought ? 1u : 0u);
        // A purchase closes the pop-up, while a refusal leaves it open.
        EXPECT_EQ(popup()._dlg->active(), !bought);
    }
}

TEST_F(SoulScreens, ReplacingAGemShowsTheCostOfTheOldOneAndAFullBagKeepsIt) {
    // The old gem 5041 has 1 star and costs 10,000, the new gem 5020 has none and would cost
    // 5,000. The label "10K" therefore shows that the price follows the old gem.
    const auto soul = Own(KuLou, 5, 60, 5041);
    const auto stack = socket_gems::GemOf(5020);
    MaterialBag::Instance()->AddItem(stack, false);
    Open(soul);
    const std::pair<double, Color> purses[] = {{10'000, Color::Bytes(255, 186, 52)}, {9'999, Color(1, 0, 0)}};
    // The question appears even when the gold falls short; the colour alone tells so, and the
    // socket keeps its gem until a choice is confirmed.
    for (const auto& [held, color] : purses) {
        data().SetGold(held);
        popup().PlugHunZhu(stack);
        Step();
        EXPECT_TRUE(popup()._confirm_replace_dlg->active());
        EXPECT_EQ(popup()._lb_drop_replace_cost->text(), "10K");
        EXPECT_EQ(popup()._lb_drop_replace_cost->color(), color);
        EXPECT_EQ(soul->_hunzhu_info, 5041);
    }
    data().SetGold(50'000);
    // There is gold enough now, but no place for the old gem. The swap must be refused before
    // anything is paid, and the dialog stays open.
    FillMaterialBag();
    popup().OnClickConfirmDropAndReplace();
    ExpectTip("tip_max_itembag");
    EXPECT_EQ(data().GetGold(), 50'000);
    EXPECT_EQ(soul->_hunzhu_info, 5041);
    EXPECT_TRUE(popup()._confirm_replace_dlg->active());
}

TEST_F(SoulScreens, AnOpenSocketHasNoGemToTakeOut) {
    const auto soul = Own(KuLou, 5, 60, HunZhu::kEmptySocket);
    Open(soul);
    std::vector<std::string>& sounds = Sounds();
    data().SetGold(100'000);
    // Goes through both the asking and the confirming call with a gem the socket doesn't hold.
    // Neither may create that gem or take gold for it.
    popup().DropHunZhu(socket_gems::GemOf(5030));
    popup().OnClickConfirmDrop();
    EXPECT_EQ(soul->_hunzhu_info, HunZhu::kEmptySocket);
    EXPECT_EQ(Gems(5030), 0);
    EXPECT_EQ(data().GetGold(), 100'000) << "nothing is paid for a gem that is not there";
    // The sounds would betray a step that went ahead even if the counts came out right.
    EXPECT_THAT(sounds, testing::Not(testing::Contains("Forge")));
    EXPECT_THAT(sounds, testing::Not(testing::Contains("EquipFenJie")));
}

TEST_F(SoulScreens, TheSocketRowNamesItsGemAndShowsItsStars) {
    MoHunAttrGemSlot& row =
        *View::Of<MoHunAttrGemSlot>().Build(Canvas::Layer(CanvasLayer::Popups)).Get<MoHunAttrGemSlot>();
    const auto soul = MoHun::GenerateMoHunBuType(KuLou);
    // Counts the star marks that are switched on, since the row hides the surplus marks rather
    // than removing them.
    const auto shown_stars = [&] {
        int shown = 0;
        for (const auto& star : row._stars->_stars) shown += star->active() ? 1 : 0;
        return shown;
    };
    // The last argument decides whether the edit sign is shown, independently of whether there is
    // a gem.
    row.Setup(HunZhu::kEmptySocket, soul, true);
    EXPECT_EQ(row._desc->text(), text::Get("ui_empty_hunzhu_slot"));
    EXPECT_FALSE(row._icon->object().active());
    EXPECT_EQ(shown_stars(), 0);
    EXPECT_TRUE(row._edit_sign->active());

    row.Setup(5033, soul, false);
    // 5033 splits into kind 3 and star 3: the kind gives the name, and the star gives the colour
    // and the number of marks.
    EXPECT_TRUE(row._icon->object().active());
    EXPECT_EQ(row._icon->color(), HunZhu::GetColor(3));
    EXPECT_EQ(row._desc->text(), EquipMatItem::GetName(eEquipMatItemType::HunZhu3, 3));
    EXPECT_EQ(shown_stars(), 3);
    EXPECT_FALSE(row._edit_sign->active());
    EXPECT_EQ(row._bg->color(), Color::Bytes(20, 20, 20));
}
}  // namespace

namespace {

TEST_F(SoulScreens, TheChooserMakesCardsAsItsListScrolls) {
    // Each soul has a star and so gets an entry of its own; without stars they could be merged and
    // the list would be too short to scroll.
    for (int level = 1; level <= 40; ++level) Own(KuLou, 1, level);
    ASSERT_TRUE(chooser().ShowSelectMoHunDlg(nullptr, eCharType::Str, true));
    Step(2);
    // Cards are made for the part in view, so far fewer than 40 exist before the list is scrolled.
    EXPECT_LT(chooser()._choose_items.size(), 10u);
    ScrollView& list = *chooser()._select_parent->parent()->Get<ScrollView>();
    list.ScrollTo(list.range());
    Step(2);
    // Entries are numbered from 0, so the last of 40 is soul_39.
    Object* last = Shown("soul_39");
    ASSERT_TRUE(last);
    // The highest level comes first.
    const auto* card = last->GetBelow<MoHunItemControl>(true);
    ASSERT_TRUE(card);
    EXPECT_EQ(card->GetItem()->_level, 1);
    ASSERT_TRUE(Click("soul_role", *last));
    // The chosen soul leaves the bag when it is put on.
    EXPECT_EQ(Souls().size(), 39u);
}

TEST_F(SoulScreens, ASelfChosenSoulIsOnlyShownAndItsKindTold) {
    std::vector<eMoHunType> told;
    std::vector<eMoHunType> selected;
    // The connections are tied to the fixture and gather what the pop-up reports, in order, for
    // the checks below.
    popup()._kind_chosen.Connect(*this, [&](eMoHunType kind) { told.push_back(kind); });
    popup()._cell_selected.Connect(*this, [&](MoHunSelfChoose& cell) { selected.push_back(cell._type); });
    Object& row = Canvas::Layer(CanvasLayer::Popups).AddChild("calendar");
    std::vector<MoHunSelfChoose*> cells;
    for (const eMoHunType kind : {KuLou, BianFu, ShuJing}) {
        cells.push_back(&row.AddChild().Add<MoHunSelfChoose>());
        cells.back()->Setup(kind);
    }
    cells[1]->OnClickSelect();
    Step();
    ASSERT_TRUE(popup()._dlg->active());
    // The pop-up shows a fresh soul of the cell's kind, without stars, made for display.
    EXPECT_EQ(popup()._mohun->GetItem()->_type, BianFu);
    EXPECT_EQ(popup()._mohun->GetItem()->_star, 0);
    // Pressing the card's button reports the kind and closes the pop-up. Handing out the soul is
    // left to the listener, so the bag stays empty.
    ASSERT_TRUE(Click("soul_role", *popup()._dlg));
    EXPECT_THAT(told, ElementsAre(BianFu));
    EXPECT_FALSE(popup()._dlg->active());
    EXPECT_TRUE(Souls().empty());

    cells[0]->SetSelected(true);
    // Selecting one cell takes the selection from the other: the first loses _is_sel and gets its
    // mask. The earlier click on the middle cell is not reported as a selection.
    cells[2]->SetSelected(true);
    EXPECT_THAT(selected, ElementsAre(KuLou, ShuJing));
    EXPECT_FALSE(cells[0]->_is_sel);
    EXPECT_TRUE(cells[0]->_mask->active());
    EXPECT_TRUE(cells[2]->_selected->active());
}

}  // namespace

namespace {

TEST_F(SoulScreens, TheBonusRowsShowWhatAStarUpWouldAdd) {
    MoHunItemControl& card = Card();
    const auto soul = MoHun::GenerateMoHunBuType(WangHun);
    soul->_star = 2;
    soul->_level = 25;
    soul->_type_subs = {WangHun, ShaChong, ShaMoZhu};
    card.Setup(soul);
    // The main value fits 25 at level 1 plus 5 for each further level: 25 + 24 * 5 = 145. Its
    // colour index 2 is the soul's star.
    const std::pair<std::string, int> main_row{text::Format("equipattr_Attr_Int", 145), 2};
    EXPECT_THAT(Bonuses(card), ElementsAre(main_row, std::pair(Bonus(WangHun, "[ffff00]600[ffffff]"), 2),
                                           std::pair(Bonus(ShaChong, "[ffff00]2.5[ffffff]"), 0),
                                           std::pair(Bonus(ShaMoZhu, "[ffff00]0.5[ffffff]"), 0)));

    // ShaChong is already among the subs, so the preview adds no row. It raises the existing one
    // from 2.5 to 5 in green and its colour from 0 to 1, and the main row takes the colour of star
    // 3.
    card.ShowStarUpPreview(ShaChong);
    const auto rows = Bonuses(card);
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(rows[0].second, 3);
    EXPECT_EQ(rows[2], std::pair(Bonus(ShaChong, "[00ff00]5[ffffff]"), 1));

    // A kind the soul doesn't have yet gets a fifth row at the end, after the main row and the
    // three subs.
    card.ShowStarUpPreview(KuLouNuBing);
    ASSERT_EQ(Bonuses(card).size(), 5u);
    EXPECT_EQ(Bonuses(card)[4], std::pair(text::Fill(MoHun::GetDesc(KuLouNuBing) + "[ffffff]", {"50"}), 0));

    // The card is set up again because the subs changed. The main row keeps its text in the
    // preview, as a star changes its colour but not its value.
    soul->_type_subs.clear();
    card.Setup(soul);
    card.ShowStarUpPreview(WangHun);
    EXPECT_THAT(Bonuses(card),
                ElementsAre(std::pair(main_row.first, 3), std::pair(Bonus(WangHun, "[00ff00]600[ffffff]"), 2)));

    for (const auto& [kind, key] :
         {std::pair{KuLou, "equipattr_Attr_Str"}, std::pair{KuLouNuBing, "equipattr_Attr_Dex"},
          std::pair{HuangManGuLong, "equipattr_Attr_Main"}}) {
        card.Setup(MoHun::GenerateMoHunBuType(kind));
        EXPECT_EQ(Bonuses(card)[0].first, text::Format(key, 25));
    }
}

TEST_F(SoulScreens, EachRoleHasItsButtonAndOnlyAStarFiveSoulItsSocket) {
    MoHunItemControl& card = Card();
    card.Setup(MoHun::GenerateMoHunBuType(KuLou));
    // One row per role: the text key of the bottom button, or null where the role has none, and
    // whether the sell button is offered.
    struct Case {
        Role role;
        const char* button;
        bool sell;
    };
    for (const Case& c :
         {Case{Role::Show, nullptr, true}, Case{Role::Select, "ui_equipment_choose", false},
          Case{Role::SelfChoose, "ui_equipment_choose", false}, Case{Role::Drop, "ui_equipment_drop", false},
          Case{Role::AddToDock, "ui_equipment_addtodock", false},
          Case{Role::GetFromDock, "ui_equipment_getfromdock", false}, Case{Role::Sell, nullptr, false},
          Case{Role::ShowFromHero, nullptr, false}, Case{Role::OnlyShow, nullptr, false}}) {
        card.SetAsType(c.role);
        EXPECT_EQ(card._bottom_btn->active(), c.button != nullptr) << ToInt(c.role);
        if (c.button) {
            EXPECT_EQ(card._lb_bottom_btn->text(), text::Get(c.button));
        }
        EXPECT_EQ(card._sell_btn->active(), c.sell) << ToInt(c.role);
    }
    card.Setup(nullptr);
    // A card without a soul shows no button, even in a role that otherwise has one.
    card.SetAsType(Role::Drop);
    EXPECT_FALSE(card._bottom_btn->active());

    // A sign without a value means that neither the sign nor the socket row may appear.
    struct Socket {
        int star, code;
        std::optional<uint32_t> sign;
    };
    // A star-4 soul shows no socket even with a gem code set. At star 5 a gem, the code 1 and the
    // code 0 give a coloured sign, a grey one and none.
    for (const Socket& c : {Socket{4, 5033, {}}, Socket{5, 5033, 0xe65afa}, Socket{5, 1, 0xc8c8c8}, Socket{5, 0, {}}}) {
        const auto soul = MoHun::GenerateMoHunBuType(KuLou);
        soul->_star = c.star;
        soul->_hunzhu_info = c.code;
        card.Setup(soul);
        EXPECT_EQ(card._hunzhu_sign->object().active(), c.sign.has_value());
        EXPECT_EQ(card._hunzhu_attr != nullptr, c.sign.has_value());
        if (c.sign) {
            EXPECT_EQ(card._hunzhu_sign->color(), Color::Hex(*c.sign));
        }
    }
}

TEST_F(SoulScreens, ASaleReturnsSoulFoodForLevelStarAndShuJing) {
    Play();
    // Adds up the food lying on the map, where a sale drops it. Children that are no drop, or
    // whose item is no material, count as nothing.
    const auto dropped_food = [] {
        int count = 0;
        for (const Object* child : GlobalThings::Instance()->_map_drop_things_p->children()) {
            const auto* drop = child->Get<MapDropItem>();
            if (const auto* food = drop ? dynamic_cast<const EquipMatItem*>(drop->_item.get()) : nullptr) {
                count += food->_type == eEquipMatItemType::Other_MoCao ? food->_count : 0;
            }
        }
        return count;
    };
    std::vector<std::string>& sounds = Sounds();
    MoHunItemControl& card = Card();
    // The field at_once tells whether OnClickSell sells without asking; the other cases need
    // ConfirmSell.
    struct Case {
        eMoHunType kind;
        int star, level;
        std::vector<eMoHunType> subs;
        bool at_once;
        int food;
    };
    // Without ShuJing the food is 2 * level + 4 * star + 2, so star 1 with level 5 gives 10 + 4 +
    // 2 = 16. Star 1 with level 3 would give 12, and its ShuJing sub adds 2. The second case has
    // the star and level of the first but another kind, and is asked about.
    for (const Case& c :
         {Case{KuLou, 0, 1, {}, true, 4}, Case{KuLouZhangLao, 0, 1, {}, false, 4}, Case{KuLou, 1, 5, {}, false, 16},
          Case{ShuJing, 2, 10, {ShuJing}, false, 36}, Case{KuLou, 1, 3, {ShuJing}, false, 14}}) {
        const auto soul = Own(c.kind, c.star, c.level);
        soul->_type_subs = c.subs;
        card.Setup(soul);
        // Drops of earlier cases are still on the map, so each sale is measured as a difference.
        const int before = dropped_food();
        card.OnClickSell();
        EXPECT_EQ(SoulBag::Instance()->PosOf(*soul) < 0, c.at_once) << EnumName(c.kind);
        if (!c.at_once) card.ConfirmSell();
        EXPECT_EQ(dropped_food() - before, c.food) << EnumName(c.kind);
        EXPECT_EQ(SoulBag::Instance()->PosOf(*soul), -1);
    }
    // One sound for each of the five sales, so the cases that ask first don't play it twice.
    EXPECT_EQ(std::ranges::count(sounds, "EquipFenJie"), 5);
}

TEST_F(SoulScreens, TheChooserPutsTheLevelBeforeTheHerosAttribute) {
    const auto a = Own(KuLou), b = Own(KuLouNuBing), c = Own(ShaChong, 0, 2), d = Own(HuangManGuLong);
    const auto rows = [&](eCharType attr) {
        // EXPECT is used because ASSERT can't stand in a function that returns a value.
        EXPECT_TRUE(chooser().ShowSelectMoHunDlg(nullptr, attr, true));
        std::vector<std::shared_ptr<MoHun>> souls;
        for (const auto& row : chooser()._choose_items) souls.push_back(row->GetItem());
        return souls;
    };
    // Level 2 puts ShaChong first. Among the rest, all of level 1, the kinds with the main or the
    // strength attribute come before KuLouNuBing, whose attribute is dexterity. With All, the
    // souls keep the order in which they were added.
    EXPECT_THAT(rows(eCharType::Str), ElementsAre(c, d, a, b));
    EXPECT_THAT(rows(eCharType::All), ElementsAre(a, b, c, d));
}

TEST_F(SoulScreens, TakingASoulOffNeedsRoomInTheBag) {
    const auto worn = MoHun::GenerateMoHunBuType(WangHun);
    // The bag is empty, yet the chooser opens because there is a worn soul that can be taken off.
    ASSERT_TRUE(chooser().ShowSelectMoHunDlg(worn, eCharType::Int, true));
    Step();
    EXPECT_TRUE(chooser()._empty_show->active());
    EXPECT_EQ(chooser()._cur_item->GetItem(), worn);
    EXPECT_EQ(chooser()._cur_item->_lb_bottom_btn->text(), text::Get("ui_equipment_drop"));
    while (!SoulBag::Instance()->IsFull()) Own(KuLou);
    // A refusal must leave the soul on the hero's side of the dialog, or it would be lost between
    // hero and bag.
    chooser().DropCurrent();
    ExpectTip("tip_mohun_bag_full");
    EXPECT_TRUE(chooser()._dlg->active());
    EXPECT_EQ(chooser()._cur_item->GetItem(), worn);

    // One free place is enough, and the same call then succeeds.
    SoulBag::Instance()->RemoveItem(*Souls().back());
    chooser().DropCurrent();
    EXPECT_FALSE(chooser()._dlg->active());
    EXPECT_EQ(chooser()._cur_item->GetItem(), nullptr);
}

TEST_F(SoulScreens, AGemIsPluggedFreeAndTakenOutForTheCostOfItsStar) {
    using enum eEquipMatItemType;
    MaterialBag& bag = *MaterialBag::Instance();
    data().SetGold(200'000);
    const auto soul = Own(KuLou, 5, 60, HunZhu::kEmptySocket);
    // Three gems of kind 20 with star 5, which is the code 5205.
    bag.AddItem(EquipMatItem::GenerateEquipMatByType(HunZhu20, 3, 5), false);
    Open(soul);
    popup().ShowPlugHunZhu();
    EXPECT_FALSE(popup()._plug_cur_hunzhu->_right_btn_lb->object().parent()->active());
    EXPECT_EQ(popup()._plug_cur_hunzhu->_name->text(), text::Get("ui_empty_hunzhu_slot"));
    popup().PlugHunZhu(bag.GetAllHunZhu(0).at(0));
    EXPECT_EQ(soul->_hunzhu_info, 5205);
    EXPECT_EQ(bag.GetItemCount(HunZhu20, 5), 2);
    EXPECT_EQ(data().GetGold(), 200'000);

    popup().ShowPlugHunZhu();
    ChooseHunZhuControl& held = *popup()._plug_cur_hunzhu;
    EXPECT_EQ(held._right_btn_lb->text(), text::Get("ui_equipment_drop"));
    EXPECT_FALSE(held._count_lb->object().active());
    // The row of the plugged gem carries the button for taking it out; selecting it leads to the
    // same question as DropHunZhu, which the next call confirms.
    held.OnClickSelected();
    popup().OnClickConfirmDrop();
    EXPECT_EQ(soul->_hunzhu_info, HunZhu::kEmptySocket);
    EXPECT_EQ(bag.GetItemCount(HunZhu20, 5), 3);
    // Star 5 costs 5,000 doubled five times, 160,000, which leaves 40,000 of the 200,000.
    EXPECT_EQ(data().GetGold(), 40'000);
}

TEST_F(SoulScreens, AnEmptiedCardShowsNothingOfTheSoulItHeld) {
    MoHunItemControl& card = Card();
    // Sets everything a card can show, so that each part has something to lose when the card is
    // emptied.
    const auto soul = MoHun::GenerateMoHunBuType(KuLou);
    soul->_star = 5;
    soul->_level = 60;
    soul->_hunzhu_info = 5033;
    soul->_type_subs = {ShaChong};
    card.Setup(soul);
    card.SetAsType(Role::Show);
    ASSERT_FALSE(Bonuses(card).empty());
    ASSERT_TRUE(card._hunzhu_sign->object().active());

    // Cards are set up again for other souls, so a null soul has to clear each part and not just
    // the name.
    card.Setup(nullptr);
    EXPECT_EQ(card.GetItem(), nullptr);
    EXPECT_EQ(card._icon->picture().path(), "Bags/Souls");
    EXPECT_TRUE(std::ranges::none_of(card._stars->_stars, [](const auto& mark) { return mark->active(); }));
    EXPECT_EQ(card._lb_name->text(), "");
    EXPECT_EQ(card._lb_lv->text(), "");
    EXPECT_TRUE(Bonuses(card).empty());
    EXPECT_EQ(card._hunzhu_attr, nullptr);
    EXPECT_FALSE(card._bottom_btn->active());
    EXPECT_FALSE(card._sell_btn->active());
    EXPECT_FALSE(card._hunzhu_sign->object().active());
}

TEST_F(SoulScreens, ACardsLevelStopsAtTheTopOfItsStarAndItsStarAtTheHighest) {
    MoHunItemControl& card = Card();
    struct Case {
        int star, level, after;
    };
    // Pairs just below and at the top level, which is 10 * (star + 1): at the top, LevelUp leaves
    // the level alone.
    for (const Case& c : {Case{1, 19, 20}, Case{1, 20, 20}, Case{0, 10, 10}, Case{3, 39, 40}}) {
        const auto soul = MoHun::GenerateMoHunBuType(KuLou);
        soul->_star = c.star;
        soul->_level = c.level;
        card.Setup(soul);
        card.LevelUp();
        EXPECT_EQ(soul->_level, c.after) << c.star << " " << c.level;
        EXPECT_EQ(card._type_name->text(), std::to_string(c.after));
    }

    data()._maxMoHunStar = 4;
    const auto below = MoHun::GenerateMoHunBuType(KuLou), top = MoHun::GenerateMoHunBuType(KuLou);
    below->_star = 3;
    below->_level = 40;
    below->_type_subs = {ShaChong};
    top->_star = 4;
    top->_level = 50;
    top->_type_subs = {ShaChong, KuLouWuShi, BianFu};
    card.Setup(below);
    card.StarUp(WangHun);
    // A star leaves the level as it is, 40, and raises its top to 50. The eaten kind is added
    // behind the earlier subs.
    EXPECT_EQ(std::pair(below->_star, below->_level), std::pair(4, 40));
    EXPECT_THAT(below->_type_subs, ElementsAre(ShaChong, WangHun));
    card.Setup(top);
    // At the highest star nothing may change, the list of subs included; otherwise it would
    // outgrow the stars.
    card.StarUp(WangHun);
    EXPECT_EQ(top->_star, 4);
    EXPECT_THAT(top->_type_subs, ElementsAre(ShaChong, KuLouWuShi, BianFu));
}

TEST_F(SoulScreens, InMaterialModeTheChoiceGoesToThePopUpAndStaysInTheBag) {
    const auto soul = Own(KuLou, 1, 20), food = Own(KuLou, 1, 11);
    Open(soul);
    std::vector<std::string>& sounds = Sounds();
    // This form takes the list of candidates with their counts, and false at the end selects
    // material mode, which also changes the title.
    ASSERT_TRUE(chooser().ShowSelectMoHunDlg(soul, {{food, 1}}, false));
    Step();
    EXPECT_THAT(probe::VisibleTexts(), testing::Contains(text::Get("ui_soul_choose_material")));
    EXPECT_THAT(probe::VisibleTexts(), testing::Not(testing::Contains(text::Get("ui_soul_choose"))));
    EXPECT_EQ(chooser()._cur_item->GetItem(), soul);
    EXPECT_FALSE(chooser()._cur_item->_bottom_btn->active());
    EXPECT_FALSE(chooser()._cur_item->_sell_btn->active());

    chooser().OnSelectMoHun(food);
    EXPECT_FALSE(chooser()._dlg->active());
    EXPECT_EQ(popup()._lb_starup_need->text(), "1" + text::Get("ui_star") + " " + MoHun::GetName(KuLou, true));
    // Picking a material is no more than a choice: it stays in the bag until the feed is carried
    // out.
    EXPECT_GE(SoulBag::Instance()->PosOf(*food), 0);
    EXPECT_THAT(sounds, ElementsAre("EquipMoHun"));
}

TEST_F(SoulScreens, AGemRowWithAStackOffersItsCountAndOneWithoutShowsTheEmptySlot) {
    Object& panel = Canvas::Layer(CanvasLayer::Popups).AddChild("panel");
    ChooseHunZhuControl& row = *View::Of<ChooseHunZhuControl>().Build(panel).Get<ChooseHunZhuControl>();
    const auto stack = socket_gems::GemOf(5033);
    // The last argument tells whether the gem sits in the socket. A gem from the bag offers
    // plugging and shows its count; a plugged one offers removal and hides it.
    row.Setup(stack, 7, false);
    EXPECT_TRUE(row._right_btn_lb->object().parent()->active());
    EXPECT_EQ(row._right_btn_lb->text(), text::Get("ui_equipment_plug"));
    EXPECT_TRUE(row._count_lb->object().active());
    EXPECT_EQ(row._count_lb->text(), "7");
    EXPECT_EQ(std::pair(row._icon->object().scale, row._icon->color()), std::pair(Vec3(1), kWhite));
    EXPECT_EQ(std::ranges::count_if(row._stars->_stars, [](const auto& mark) { return mark->active(); }), 3);
    row.Setup(stack, 1, true);
    EXPECT_EQ(row._right_btn_lb->text(), text::Get("ui_equipment_drop"));
    EXPECT_FALSE(row._count_lb->object().active());

    // Without a stack the row shows the empty slot. The button stays hidden although the row is
    // marked as plugged, and the icon is shrunk to half and blackened, which the first Setup shows
    // it must be able to undo.
    row.Setup(nullptr, 0, true);
    EXPECT_FALSE(row._right_btn_lb->object().parent()->active());
    EXPECT_FALSE(row._count_lb->object().active());
    EXPECT_EQ(row._icon->picture(), GlobalThings::Instance()->_gem_empty);
    EXPECT_EQ(std::pair(row._icon->object().scale, row._icon->color()), std::pair(Vec3(0.5f, 0.5f, 1), kBlack));
    EXPECT_EQ(row._name->text(), text::Get("ui_empty_hunzhu_slot"));
    EXPECT_EQ(row._desc->text(), "");
    EXPECT_TRUE(std::ranges::none_of(row._stars->_stars, [](const auto& mark) { return mark->active(); }));
}

}  // namespace
