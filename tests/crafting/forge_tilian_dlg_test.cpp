/*
 * Checks the refining dialog, which makes a new piece from a target and a material, and the daily
 * use of the book as a source of material. Refine drives the dialog through its slots and the
 * picker with generated pieces, while RefineRules builds pieces by hand and passes them straight
 * to the dialog, so that each attribute is known. Choosing both pieces only prepares a result and
 * its price; gold, pieces and the day's use of the book are spent by OnClickTiLian. The book
 * depends on the clock of OfflineManager, which a test sets with Trust and then steps before it
 * looks.
 */
#include <gmock/gmock.h>

#include <cmath>

#include "core/offline_manager.h"
#include "core/widgets/button_state.h"
#include "crafting/book/tulu_dlg.h"
#include "crafting/refine/forge_tilian_dlg.h"
#include "items/equipment/equipment_define.h"
#include "items/equipment/equipment_generator.h"
#include "items/equipment/gem.h"
#include "items/materials/equip_mat_item.h"
#include "items/storage/equipment_bag.h"
#include "platform/audio/audio.h"
#include "platform/text/text.h"
#include "platform/ui/probe.h"
#include "platform/ui/widgets/label.h"
#include "support/game_test.h"
#include "support/ground.h"
#include "ui/inventory/chooser/choose_equipment_tilian_dlg.h"
#include "world/drops/map_drop_item.h"

namespace {

using enum eEquipmentType;
using testing::ElementsAre;
using testing::IsEmpty;

// The hammer is the Weapon_Pike of this design. As a material it raises the level without moving a
// power.
constexpr int kSocketWithGem = 104, kHammer = 23;

// Looks at the kind of the attribute alone, which is why callers may pass one built from nothing
// but its type.
bool IsEpic(const EquipmentAttr& attr) {
    return EquipmentAttr::GetQuality(attr._type) == eEquipmentAttrQuality::Epic;
}

// Keeps the order of the attributes, so comparing two lists also checks where a power was put.
std::vector<eEquipmentAttrType> Kinds(const Equipment& piece) {
    std::vector<eEquipmentAttrType> kinds;
    for (const EquipmentAttr& attr : piece._data._attrs) kinds.push_back(attr._type);
    return kinds;
}

// Gives the tests short ways to the dialog, the bag and the picker, and reads the dialog's own
// fields to see what it shows.
struct Refine : GameTest {
    static ForgeTiLianDlg& refine() { return *ForgeTiLianDlg::Instance(); }
    static EquipmentBag& bag() { return *EquipmentBag::Instance(); }
    static ChooseEquipmentTiLianDlg& picker() { return *ChooseEquipmentTiLianDlg::Instance(); }

    static std::shared_ptr<Equipment> Legendary(eEquipmentType type, int design, int level, int socket = 0) {
        return EquipmentGenerator::GenerateFixedEquipment(level, type, design, 0, socket, eSuitType::None, 0);
    }
    // Gives a piece of quality 4 for tests that need a target without an Epic power.
    static std::shared_ptr<Equipment> Orange(eEquipmentType type, int level) {
        return EquipmentGenerator::GenerateEquipment(level, 0, 0, type, -1, 4, 0, 0, 0);
    }
    // Uses EXPECT_TRUE because ASSERT_TRUE cannot be used in a function that returns a value. The
    // same pointer comes back, so a test can go on following the piece after it is in the bag.
    static std::shared_ptr<Equipment> Own(std::shared_ptr<Equipment> piece) {
        EXPECT_TRUE(bag().AddItem(piece, false));
        return piece;
    }
    static bool InBag(const std::shared_ptr<Equipment>& piece) { return bag().PosOf(*piece) >= 0; }
    // Searches from the back. The piece must have an Epic power, because the end of the search is
    // dereferenced without a check. The reference points into the piece and lives no longer than
    // it does.
    static const EquipmentAttr& LastEpic(const Equipment& piece) {
        const auto& attrs = piece._data._attrs;
        return *std::ranges::find_if(attrs.rbegin(), attrs.rend(), IsEpic);
    }
    // Null while the dialog has no result to offer. The slot is emptied by refining, so a test
    // that needs the result afterwards has to take it before.
    static std::shared_ptr<Equipment> Result() { return refine()._result_equip->GetEquipment(); }

    // Opens the dialog and chooses through the picker, as the slots' taps would.
    void Choose(const std::shared_ptr<Equipment>& target, const std::shared_ptr<Equipment>& material,
                bool from_bag = true) {
        refine().OpenTiLian();
        Step();
        refine()._target_equip->OnClickSlot();
        // Goes by way of the weapon family whatever the target is, so this helper suits weapons
        // only; RefineRules uses Set for other types.
        refine().OnClickSelectWeapon();
        Step();
        ASSERT_TRUE(picker().IsShown());
        picker().NotifySelect(target);
        if (!material) return;
        refine()._mat_equip->OnClickSlot();
        // The source button only opens the picker; the material is settled when NotifySelect hands
        // a piece over.
        from_bag ? refine().OnClickSelectMatFromBag() : refine().OnClickSelectMatFromBook();
        Step();
        ASSERT_TRUE(picker().IsShown());
        picker().NotifySelect(material);
        Step();
    }
    // Before a time is given here, OfflineManager has no valid clock and the book stays shut.
    static void Trust(const std::string& time) { OfflineManager::Instance()->SetCurTime(time); }
};

TEST_F(Refine, TheCostIsTheFormulaOfTheResultsLevelUnrounded) {
    for (const int level : {1, 2, 31, 50}) {
        // The power and the product are computed in float and only the sum in double, as the
        // margin of 1e-9 demands. With double throughout, the results from level 2 up would differ
        // by more than that.
        const double expected = static_cast<double>(std::pow(1.13f, static_cast<float>(level - 1)) * 30.f) + 600;
        EXPECT_NEAR(ForgeTiLianDlg::GetCost(level), expected, 1e-9) << level;
    }
    EXPECT_EQ(ForgeTiLianDlg::GetCost(1), 630);

    // A level 30 target with a level 40 material gives level 31, so the price is that of level 31
    // and not of either piece. The label shows it formatted, while the purse loses the exact
    // fraction.
    const auto target = Own(Legendary(Weapon_Sword, 1, 30)), material = Own(Legendary(Weapon_Sword, 0, 40));
    data().SetGold(5000);
    Choose(target, material);
    EXPECT_EQ(Result()->_data._level, 31);
    EXPECT_EQ(refine()._cost_gold->text(), Utils::GetNumberStr(ForgeTiLianDlg::GetCost(31), 2));
    refine().OnClickTiLian();
    EXPECT_DOUBLE_EQ(data().GetGold(), 5000 - ForgeTiLianDlg::GetCost(31));
}

TEST_F(Refine, TheMaterialsLastEpicPowerReplacesTheTargetsOrIsAddedToAPieceWithout) {
    const auto legendary = Own(Legendary(Weapon_Sword, 1, 30));
    const auto orange = Own(Orange(Weapon_Bow, 30));
    const auto material = Own(Legendary(Weapon_Sword, 0, 40));
    // Makes sure the second half tests the adding of a power: an Epic one on this piece would be
    // replaced instead.
    ASSERT_FALSE(std::ranges::any_of(orange->_data._attrs, IsEpic));
    const eEquipmentAttrType moved = LastEpic(*material)._type;

    Choose(legendary, material);
    // A replaced power keeps its position in the list, while an added one goes to the end, as the
    // push_back further down expects.
    std::vector<eEquipmentAttrType> expected = Kinds(*legendary);
    std::ranges::replace_if(
        expected, [](eEquipmentAttrType kind) { return IsEpic({kind}); }, moved);
    EXPECT_EQ(Kinds(*Result()), expected);
    EXPECT_EQ(refine()._attr_change_tip->text(), text::Get("ui_tilian_replace_attr"));
    EXPECT_TRUE(refine()._result_remove_attr->active());
    EXPECT_THAT(refine()._lb_remove_attr->text(), testing::StartsWith("[s]"));
    EXPECT_THAT(refine()._lb_remove_attr->text(), testing::EndsWith("[/s]"));

    Choose(orange, material);
    expected = Kinds(*orange);
    expected.push_back(moved);
    EXPECT_EQ(Kinds(*Result()), expected);
    EXPECT_EQ(refine()._attr_change_tip->text(), text::Get("ui_tilian_add_attr"));
    EXPECT_FALSE(refine()._result_remove_attr->active());
    // The target itself is untouched until the refining is done.
    EXPECT_EQ(Kinds(*orange).size() + 1, Kinds(*Result()).size());
}

// Every Epic power of the target gives way to the material's, and the row of the lost one names the last.
TEST_F(Refine, TwoEpicPowersOfTheTargetAreBothReplaced) {
    const auto target = Own(Legendary(Weapon_Sword, 1, 30)), material = Own(Legendary(Weapon_Sword, 0, 40));
    // Copied, not kept as a reference, because the piece it comes from is a temporary that is gone
    // after this statement.
    const EquipmentAttr second = LastEpic(*Legendary(Weapon_Sword, 2, 30));
    target->_data._attrs.push_back(second);
    ASSERT_EQ(std::ranges::count_if(target->_data._attrs, IsEpic), 2);
    Choose(target, material);
    ASSERT_TRUE(Result());
    std::vector<eEquipmentAttrType> epics;
    for (const EquipmentAttr& attr : Result()->_data._attrs) {
        if (IsEpic(attr)) epics.push_back(attr._type);
    }
    // The material's one power appears twice, because each of the two Epic places takes it.
    EXPECT_THAT(epics, ElementsAre(LastEpic(*material)._type, LastEpic(*material)._type));
    EXPECT_EQ(refine()._lb_remove_attr->text(),
              "[s]" + EquipmentAttr::GetAttrDesc(second, eEquipmentAttrQuality::Epic) + "[/s]");
}

TEST_F(Refine, ATargetBelowTheMaterialGainsOneLevelAndTheHammerRaisesItToItsOwn) {
    data().SetGold(1e7);
    // The highest level a result may reach in these cases.
    data()._maxEquipLevel = 50;
    // A usual material lifts a lower target by one level and leaves an equal or higher one as it
    // is. The hammer gives the greater of the target's level plus one and its own level, up to the
    // maximum: 30 with 45 gives 45, 44 with 40 gives 45, and 50 with 40 stays at 50 but still
    // counts as raised.
    const struct {
        int target_level, material_level;
        bool hammer;
        int result_level;
        bool raised;
    } cases[] = {{30, 40, false, 31, true}, {40, 40, false, 40, false}, {45, 40, false, 45, false},
                 {30, 45, true, 45, true},  {44, 40, true, 45, true},   {50, 40, true, 50, true}};
    for (const auto& [target_level, material_level, hammer, result_level, raised] : cases) {
        const auto target = Own(Legendary(Weapon_Sword, 1, target_level));
        const auto material =
            Own(hammer ? Legendary(Weapon_Pike, kHammer, material_level) : Legendary(Weapon_Sword, 0, material_level));
        Choose(target, material);
        ASSERT_TRUE(Result());
        EXPECT_EQ(Result()->_data._level, result_level) << target_level << " " << material_level;
        EXPECT_EQ(refine()._result_equip->_lv->color() == Color(0, 1, 0), raised);
        if (hammer) {
            EXPECT_EQ(Kinds(*Result()), Kinds(*target));
            EXPECT_FALSE(refine()._result_add_attr->active());
            EXPECT_FALSE(refine()._result_remove_attr->active());
            EXPECT_EQ(refine()._attr_change_tip->text(), "") << "the hammer changes no power, and says nothing of one";
        }
        // Refining in every round shows that both pieces are used up even when the level does not
        // change, as with 45 and 40.
        refine().OnClickTiLian();
        EXPECT_FALSE(InBag(target));
        EXPECT_FALSE(InBag(material));
    }
}

TEST_F(Refine, RefiningSpendsTheGoldAndBothPiecesAndLocksTheResultInTheBag) {
    std::vector<std::string> heard;
    audio::Played().Connect(*this, [&heard](int, std::string_view path) { heard.emplace_back(path); });
    RunFor(3);  // effects are quiet while the game starts
    // The two sockets differ by one, so the checks can tell whose gem stayed in the result and
    // whose fell to the ground.
    const auto target = Own(Legendary(Weapon_Sword, 1, 30, kSocketWithGem + 1));
    const auto material = Own(Legendary(Weapon_Sword, 0, 40, kSocketWithGem));
    data().SetGold(2000);
    Choose(target, material);
    // Taken before the click, which empties the slot; the pointer is then used to find that very
    // piece in the bag.
    const auto result = Result();
    refine().OnClickTiLian();
    RunFor(0.2f);
    EXPECT_THAT(TakeTips(), testing::Contains(text::Get("tip_tilian_success")));
    EXPECT_THAT(heard, testing::Contains("sounds/Forge"));
    EXPECT_FALSE(InBag(target));
    EXPECT_FALSE(InBag(material));
    ASSERT_TRUE(InBag(result));
    EXPECT_TRUE(result->_locked);
    EXPECT_EQ(result->_data._gem_info, kSocketWithGem + 1);  // the target's own gem stays
    EXPECT_EQ(LastEpic(*result)._type, LastEpic(*material)._type);
    const auto drops = GroundDrops();
    ASSERT_EQ(drops.size(), 1u);
    // Null if the thing on the ground is not a material, so the assertion below guards the reads
    // of its type and star.
    const auto* gem = dynamic_cast<const EquipMatItem*>(drops[0]->_item.get());
    ASSERT_TRUE(gem);
    EXPECT_EQ(gem->_type, Gem::GetGemMatType(kSocketWithGem));
    EXPECT_EQ(gem->_star, Gem::GetGemLv(kSocketWithGem));
    // The slots are empty for the next.
    EXPECT_FALSE(refine().GetTargetEquipment());
    EXPECT_FALSE(Result());
    // One piece is left after the restart: the result is still there, and neither the target nor
    // the material has come back.
    Restart();
    EXPECT_EQ(bag().GetBagItemCount(), 1);
}

TEST_F(Refine, ARefusalSpendsNothing) {
    const auto target = Own(Legendary(Weapon_Sword, 1, 30)), material = Own(Legendary(Weapon_Sword, 0, 40));
    const double cost = ForgeTiLianDlg::GetCost(31);
    // What every refusal must leave alone: the gold, both pieces, and the ground, where a gem of
    // the material would otherwise lie.
    const auto untouched = [&](double gold) {
        EXPECT_DOUBLE_EQ(data().GetGold(), gold);
        EXPECT_TRUE(InBag(target));
        EXPECT_TRUE(InBag(material));
        EXPECT_THAT(GroundDrops(), IsEmpty());
    };

    // Short of gold by a fraction.
    data().SetGold(cost - 0.01);
    Choose(target, material);
    refine().OnClickTiLian();
    EXPECT_THAT(TakeTips(), ElementsAre(text::Get("tip_no_gold")));
    untouched(cost - 0.01);

    // Closed half-way: the next opening starts empty.
    data().SetGold(cost);
    Choose(target, material);
    refine().OnClickClose();
    refine().OpenTiLian();
    EXPECT_FALSE(refine().GetTargetEquipment());
    // With the slots empty the click must do nothing, although the gold would be enough.
    refine().OnClickTiLian();
    untouched(cost);

    // The material slot without a target.
    refine()._mat_equip->OnClickSlot();
    EXPECT_THAT(TakeTips(), ElementsAre(text::Get("tip_tilian_no_target")));

    // A chosen piece has left the bag since.
    for (const bool target_gone : {true, false}) {
        Choose(target, material);
        const auto& gone = target_gone ? target : material;
        ASSERT_TRUE(bag().RemoveItem(*gone));
        refine().OnClickTiLian();
        EXPECT_THAT(TakeTips(), testing::Contains(text::Get("tip_tilian_piece_gone")));
        EXPECT_DOUBLE_EQ(data().GetGold(), cost);
        EXPECT_TRUE(InBag(target_gone ? material : target));
        // Put back so that the next round and the last check find both pieces in the bag again.
        Own(gone);
    }
    untouched(cost);
}

// The result takes the target's place, so a full bag still holds it.
TEST_F(Refine, AFullBagStillTakesTheResult) {
    const auto target = Own(Legendary(Weapon_Sword, 1, 30)), material = Own(Legendary(Weapon_Sword, 0, 40));
    while (!bag().IsFull()) Own(Orange(Weapon_Bow, 10));
    data().SetGold(1e6);
    // Two pieces leave and one arrives, so no free cell is needed beforehand.
    Choose(target, material);
    const auto result = Result();
    refine().OnClickTiLian();
    EXPECT_TRUE(InBag(result));
    EXPECT_FALSE(InBag(target));
    EXPECT_FALSE(InBag(material));
    EXPECT_THAT(GroundDrops(), IsEmpty());
}

TEST_F(Refine, AMaterialWithoutAnEpicPowerGivesNoResultButTheHammerNeedsNone) {
    const auto target = Own(Legendary(Weapon_Sword, 1, 30));
    const auto plain = Own(Legendary(Weapon_Sword, 0, 40));
    // Takes away the power that a usual material is there to pass on, which leaves nothing to make
    // a result from.
    std::erase_if(plain->_data._attrs, IsEpic);
    data().SetGold(1e6);
    Choose(target, plain);
    EXPECT_FALSE(Result());
    EXPECT_FALSE(refine()._tilian_btn->available());
    EXPECT_FALSE(refine()._cost_group->active());
    // The button is already unavailable; calling its handler anyway shows that the handler refuses
    // by itself.
    refine().OnClickTiLian();
    EXPECT_EQ(data().GetGold(), 1e6);
    EXPECT_TRUE(InBag(plain));
    EXPECT_TRUE(InBag(target));

    // Stripped in the same way, the hammer still gives a result, because it lends its level and no
    // power.
    const auto hammer = Own(Legendary(Weapon_Pike, kHammer, 40));
    std::erase_if(hammer->_data._attrs, IsEpic);
    Choose(target, hammer);
    ASSERT_TRUE(Result());
    EXPECT_TRUE(refine()._tilian_btn->available());
}

TEST_F(Refine, TheSourceIsTheOneThePickerHandedTheMaterialFrom) {
    // The book needs a valid clock, so the time is set before anything is asked of it.
    Trust("2024-03-05 10:00:00");
    Step(3);
    EquipmentDefineAll& catalogue = *EquipmentDefineAll::Instance();
    // One mark in a row of fifty makes the book lend exactly one sword, as the size check on lent
    // confirms. The catalogue has to load the states after the string is stored.
    DataControl::SetEquipTuLuStateStr(ToInt(Weapon_Sword), "01" + std::string(48, '0'));
    catalogue.LoadFixedEquipTuLuState();
    const auto target = Own(Legendary(Weapon_Sword, 2, 30)), material = Own(Legendary(Weapon_Sword, 0, 40));
    data().SetGold(1e6);

    // From the bag; then the book's picker opened, and closed unchosen: the bag's piece is still the one spent.
    Choose(target, material);
    refine()._mat_equip->OnClickSlot();
    refine().OnClickSelectMatFromBook();
    Step();
    ASSERT_TRUE(picker().IsShown());
    picker().OnClickCloseDlg();
    // True stands for the bag. The flag follows the source of the piece in the slot, so a picker
    // that was opened and cancelled must not change it.
    EXPECT_TRUE(refine()._mat_from_bag_or_book);
    refine().OnClickTiLian();
    EXPECT_FALSE(InBag(material));
    // The material came from the bag, so the day's use of the book is not spent.
    EXPECT_EQ(DataControl::GetLastUseBookMatTime(), 0);

    // From the book; then the bag's picker cancelled: nothing leaves the bag but the target, and the day is used.
    const auto second = Own(Legendary(Weapon_Sword, 3, 30)), kept = Own(Legendary(Weapon_Sword, 4, 50));
    // This piece belongs to the book and is never put in the bag; only the target is there to be
    // taken.
    const auto lent = TuLuDlg::GetEquipmentByType({Weapon_Sword}, true, true);
    ASSERT_EQ(lent.size(), 1u);
    Choose(second, lent[0], false);
    EXPECT_EQ(Result()->_data._level, 31);
    refine()._mat_equip->OnClickSlot();
    refine().OnClickSelectMatFromBag();
    Step();
    picker().OnClickCloseDlg();
    // The reverse of the first half: the bag's picker was cancelled, so the lent piece is still
    // the material and the book's day is the price.
    EXPECT_FALSE(refine()._mat_from_bag_or_book);
    refine().OnClickTiLian();
    EXPECT_TRUE(InBag(kept));
    EXPECT_FALSE(InBag(second));
    EXPECT_EQ(bag().GetBagItemCount(), 3);  // the first result, the second and the kept one
    // March 5 is day 31 + 29 + 5 = 65 of a leap year.
    EXPECT_EQ(ForgeTiLianDlg::DayKey(DataControl::GetLastUseBookMatTime()), 2024'065);
    EXPECT_FALSE(refine()._can_use_book);
}

TEST_F(Refine, TheBookIsFreeOnceATrustedDay) {
    const auto target = Own(Legendary(Weapon_Sword, 2, 30));
    DataControl::SetEquipTuLuStateStr(ToInt(Weapon_Sword), "01" + std::string(48, '0'));
    EquipmentDefineAll::Instance()->LoadFixedEquipTuLuState();
    data().SetGold(1e6);
    // Tells whether the book's picker opened. It reopens the dialog on each call, so every answer
    // comes from a fresh look at the clock and the stored time.
    const auto ask_book = [&] {
        refine().OpenTiLian();
        refine()._target_equip->Setup(target);
        refine().ShowSelectMatSource();
        refine().OnClickSelectMatFromBook();
        Step();
        const bool opened = picker().IsShown();
        picker().OnClickCloseDlg();
        return opened;
    };

    // Without a trusted clock it is never free.
    EXPECT_FALSE(ask_book());
    EXPECT_THAT(TakeTips(), testing::Contains(text::Get("ui_cannot_use_yet")));
    // Without a clock the wait is shown as one full day.
    EXPECT_EQ(refine()._refresh_time, ForgeTiLianDlg::kDaySeconds);

    Trust("2024-03-05 23:59:30");
    Step(3);
    EXPECT_TRUE(ask_book());
    // The time left is 86,399 less the second of the day: 23:59:30 is second 86,370, which leaves
    // 29. The margin allows for the steps taken since.
    EXPECT_NEAR(refine()._refresh_time, 29, 1);
    EXPECT_TRUE(refine()._can_use_book_tip->active());
    // Stores the present moment as the last use, so the book is spent for this day.
    DataControl::SetLastUseBookMatTime(OfflineManager::Instance()->GetTime());
    EXPECT_FALSE(ask_book());
    EXPECT_TRUE(refine()._waiting_book_tip->active());

    // The countdown, while the source panel is shown, finds the new day.
    refine().ShowSelectMatSource();
    // Two seconds more than the thirty left before midnight, so the panel sees the date turn while
    // it is open.
    RunFor(32);
    EXPECT_TRUE(refine()._can_use_book);
    EXPECT_GT(refine()._refresh_time, 80'000);

    // A stored time in the future is taken for now: not today, but tomorrow.
    DataControl::SetLastUseBookMatTime(ForgeTiLianDlg::FarFuture());
    EXPECT_FALSE(ask_book());
    // The clock has passed into March 6 by now, so the replaced time has the key of day 66, and
    // March 7 is free again.
    EXPECT_EQ(ForgeTiLianDlg::DayKey(DataControl::GetLastUseBookMatTime()), 2024'066);
    Trust("2024-03-07 08:00:00");
    Step(3);
    EXPECT_TRUE(ask_book());
}

TEST_F(Refine, TheCountdownKeepsTimeEarlyInTheDay) {
    Trust("2024-03-05 00:00:30");
    Step(3);
    refine().OpenTiLian();
    refine().ShowSelectMatSource();
    // At 00:00:30 the wait is 86,369 seconds. A float of that size moves in steps of 1/128, so
    // taking off 0.02 at a time would really take 3/128, and ten seconds would count as about
    // 11.7. The margin of 0.05 needs a finer type.
    const double before = refine()._refresh_time;
    EXPECT_GT(before, 86'000);
    RunFor(10);
    EXPECT_NEAR(before - refine()._refresh_time, 10, 0.05);
    EXPECT_EQ(refine()._label_refresh_time->text(), Utils::SecondToTime(static_cast<int>(refine()._refresh_time)));
}

TEST_F(Refine, ADayKeyIsTheYearAndTheDayOfTheYear) {
    // The key is the year times 1000 plus the day of the year, so it grows across New Year as
    // well: 2024366 is followed by 2025001. The time of day plays no part.
    const struct {
        DateTime time;
        int key;
    } cases[] = {{{2024, 1, 1, 0, 0, 0}, 2024'001},
                 {{2024, 3, 5, 23, 59, 59}, 2024'065},
                 {{2024, 12, 31, 12, 0, 0}, 2024'366},
                 {{2025, 1, 1, 0, 0, 0}, 2025'001}};
    for (const auto& [time, key] : cases) EXPECT_EQ(ForgeTiLianDlg::DayKey(time.ToSeconds()), key);
    // Zero is what is stored before the book has been used, and it has to come out earlier than
    // the days tested here.
    EXPECT_LT(ForgeTiLianDlg::DayKey(0), 2024'001);
}

// Pieces made by hand, so that every attribute and its class are known.
struct RefineRules : Refine {
    static constexpr auto E1 = eEquipmentAttrType::CritRate2, E2 = eEquipmentAttrType::CritValue2,
                          E3 = eEquipmentAttrType::Mana2, E4 = eEquipmentAttrType::DrawLife2;
    using enum eEquipmentAttrType;

    // Checks what the tables below rest on: E1 to E4 are Epic and AtkSpeed is not. A failed
    // assertion in SetUp keeps the test body from running, so a change in the qualities shows up
    // here first.
    void SetUp() override {
        Refine::SetUp();
        data()._maxEquipLevel = 50;
        for (const auto kind : {E1, E2, E3, E4}) ASSERT_TRUE(IsEpic({kind})) << EnumName(kind);
        ASSERT_FALSE(IsEpic({AtkSpeed}));
    }
    static std::shared_ptr<Equipment> Piece(eEquipmentType type, int quality, int level, int id,
                                            std::vector<eEquipmentAttrType> kinds) {
        std::vector<EquipmentAttr> attrs;
        // The last value is true for the first attribute only, because attrs is still empty when
        // it is evaluated.
        for (const auto kind : kinds) attrs.push_back({kind, 100, 0, level, quality, 0, attrs.empty()});
        return std::make_shared<Equipment>(type, level, 0, quality, 0, id, false, attrs, 0, 0, eSuitType::None);
    }
    // Two Epic powers with an ordinary one between them, so a result shows whether both are
    // replaced and the others keep their places.
    static std::shared_ptr<Equipment> T(int level = 30) {
        return Piece(Chest, 4, level, 3, {Armor, Attr_Vit, E1, AtkSpeed, E2});
    }
    static std::shared_ptr<Equipment> T0() { return Piece(Chest, 4, 30, 3, {Armor, Attr_Vit, AtkSpeed}); }
    // Its Epic power is neither first nor last, so taking the attribute at either end would be
    // noticed.
    static std::shared_ptr<Equipment> M1(int level = 40) {
        return Piece(Head, 5, level, 101, {Attr_Vit, E3, AtkSpeed, Attr_Vit});
    }
    // Two Epic powers with an ordinary one behind them: E4 is the one to move.
    static std::shared_ptr<Equipment> M2() { return Piece(Head, 5, 40, 102, {Attr_Vit, E3, E4, Armor}); }
    // The hammer made by hand. It has an Epic power of its own so that the tests can show it is
    // not passed on.
    static std::shared_ptr<Equipment> H(int level) { return Piece(Weapon_Pike, 5, level, 123, {Damage, E3}); }

    // What the picker hands over: the target, and then the material.
    void Set(const std::shared_ptr<Equipment>& target, const std::shared_ptr<Equipment>& material) {
        refine().OpenTiLian();
        refine()._selecting_target_or_mat = true;
        refine().ConfirmChooseEquipment(target);
        if (!material) return;
        refine()._selecting_target_or_mat = false;
        refine().ConfirmChooseEquipment(material);
    }
    // Describes the first attribute of that kind. A piece without one gives a word that should
    // match no label, so the comparison fails instead of passing by chance.
    static std::string Desc(eEquipmentAttrType kind, const Equipment& from) {
        for (const EquipmentAttr& attr : from._data._attrs) {
            if (attr._type == kind) return EquipmentAttr::GetAttrDesc(attr, EquipmentAttr::GetQuality(kind));
        }
        return "none";
    }
    // Nothing of a result may remain: neither the piece, nor the rows of the gained and the lost
    // power, nor the price, nor the button.
    static bool Cleared() {
        return !Result() && !refine()._result_add_attr->active() && !refine()._result_remove_attr->active() &&
               !refine()._cost_group->active() && !refine()._tilian_btn->available();
    }
};

TEST_F(RefineRules, EachEpicPowerOfTheTargetTakesTheMaterialsLastOneOrGainsIt) {
    const struct {
        std::shared_ptr<Equipment> target, material;
        std::vector<eEquipmentAttrType> kinds;
        eEquipmentAttrType gained;
        // Empty when the target has no Epic power, in which case the row of the lost power must
        // stay hidden.
        std::optional<eEquipmentAttrType> lost;
    } cases[] = {
        {T(), M1(), {Armor, Attr_Vit, E3, AtkSpeed, E3}, E3, E2},
        {T(), M2(), {Armor, Attr_Vit, E4, AtkSpeed, E4}, E4, E2},  // the last Epic one, not the last one
        {T0(), M1(), {Armor, Attr_Vit, AtkSpeed, E3}, E3, std::nullopt},
    };
    for (const auto& [target, material, kinds, gained, lost] : cases) {
        SCOPED_TRACE(Kinds(*target).size());
        // Kept to prove that the preview changes a copy and not the target.
        const auto before = Kinds(*target);
        Set(target, material);
        ASSERT_TRUE(Result());
        EXPECT_EQ(Kinds(*Result()), kinds);
        EXPECT_EQ(Kinds(*target), before);
        EXPECT_TRUE(refine()._result_add_attr->active());
        EXPECT_EQ(refine()._lb_add_attr->text(), Desc(gained, *material));
        EXPECT_EQ(refine()._attr_change_tip->text(), text::Get(lost ? "ui_tilian_replace_attr" : "ui_tilian_add_attr"));
        EXPECT_EQ(refine()._result_remove_attr->active(), lost.has_value());
        if (lost) {
            EXPECT_EQ(refine()._lb_remove_attr->text(), "[s]" + Desc(*lost, *target) + "[/s]");
        }
        EXPECT_TRUE(refine()._tilian_btn->available());
    }
}

TEST_F(RefineRules, TheResultsLevelAndItsColour) {
    // Adds edges to the rule of levels: 49 with 50 reaches the maximum by the usual single step, a
    // hammer of level 20 still gives 30 + 1 = 31, and at 50 with 50 the hammer can add nothing but
    // the level is shown as raised.
    const struct {
        int target, material;
        bool hammer;
        int level;
        bool raised;
    } cases[] = {{30, 40, false, 31, true}, {40, 40, false, 40, false}, {45, 30, false, 45, false},
                 {49, 50, false, 50, true}, {30, 45, true, 45, true},   {30, 20, true, 31, true},
                 {50, 50, true, 50, true}};
    for (const auto& [target_level, material_level, hammer, level, raised] : cases) {
        SCOPED_TRACE(testing::Message() << target_level << " " << material_level << " " << hammer);
        const auto target = T(target_level);
        Set(target, hammer ? H(material_level) : M1(material_level));
        ASSERT_TRUE(Result());
        EXPECT_EQ(Result()->_data._level, level);
        if (raised) {
            // A raised piece raises its attributes with it; none may stay at the old level.
            for (const EquipmentAttr& attr : Result()->_data._attrs) EXPECT_EQ(attr._level, level);
        }
        EXPECT_EQ(refine()._result_equip->_lv->color(), raised ? Color(0, 1, 0) : Color(1, 1, 1));
        EXPECT_EQ(refine()._cost_gold->text(), Utils::GetNumberStr(ForgeTiLianDlg::GetCost(level), 2));
        EXPECT_TRUE(refine()._cost_group->active());
        if (!hammer) continue;
        EXPECT_EQ(Kinds(*Result()), Kinds(*target)) << "the hammer moves no power";
        EXPECT_EQ(refine()._attr_change_tip->text(), "");
        EXPECT_FALSE(refine()._result_add_attr->active());
        EXPECT_FALSE(refine()._result_remove_attr->active());
    }
    // Fixed sums, worked out apart from the formula, so that a change in the formula is noticed
    // even if a test copies it.
    EXPECT_NEAR(ForgeTiLianDlg::GetCost(50), 12566.44, 0.01);
    EXPECT_NEAR(ForgeTiLianDlg::GetCost(31), 1773.477, 0.01);
    EXPECT_NEAR(ForgeTiLianDlg::GetCost(30), 1638.475, 0.01);
}

TEST_F(RefineRules, TheResultIsACopyOfTheTargetThatKeepsItsOtherMarks) {
    // Each mark gets a value unlike the one Piece gives it, so a field left out of the copy would
    // show up.
    const auto target = T();
    target->_data._forge_level = 3;
    target->_data._suit_id = static_cast<eSuitType>(5);
    target->_data._yuangu = 1;
    target->_data._gem_info = 201;
    target->_data._xl_index = 2;
    Set(target, M1());
    const auto result = Result();
    ASSERT_TRUE(result);
    EXPECT_NE(result, target);
    const EquipmentData& made = result->_data;
    EXPECT_EQ(std::tuple(made._type, made._quality, made._unique_id, made._forge_level, ToInt(made._suit_id),
                         made._yuangu, made._gem_info, made._xl_index, made._level),
              std::tuple(Chest, 4, 3, 3, 5, 1, 201, 2, 31));
    // The target keeps its level, its powers and the levels of its attributes, so the copy must
    // have a list of attributes of its own.
    EXPECT_EQ(target->_data._level, 30);
    EXPECT_THAT(Kinds(*target), ElementsAre(Armor, Attr_Vit, E1, AtkSpeed, E2));
    for (const EquipmentAttr& attr : target->_data._attrs) EXPECT_EQ(attr._level, 30);
}

TEST_F(RefineRules, TheCostShowsWhetherTheGoldIsEnoughButTheButtonIsOfferedEither) {
    // Two pieces of level 1 give a result of level 1 for 630. One coin less turns the price red,
    // but the button stays, and the refusal comes only at the click.
    for (const auto& [gold, affordable] : {std::pair{630.0, true}, {629.0, false}}) {
        data().SetGold(gold);
        Set(T(1), M1(1));
        EXPECT_EQ(ForgeTiLianDlg::GetCost(1), 630);
        EXPECT_EQ(refine()._cost_gold->color(), affordable ? Color::Bytes(255, 186, 52) : Color(1, 0, 0)) << gold;
        EXPECT_TRUE(refine()._cost_group->active());
        EXPECT_TRUE(refine()._tilian_btn->available());
    }
}

TEST_F(RefineRules, ANewTargetOrARemovedSlotClearsTheResult) {
    const auto target = T(), material = M1();
    Set(target, material);
    ASSERT_TRUE(Result());
    // Taking out the material leaves the target in its slot; the two parts below show that a new
    // or removed target takes the material with it.
    refine()._mat_equip->OnClickRemove();
    EXPECT_EQ(refine().GetTargetEquipment(), target);
    EXPECT_FALSE(refine()._mat_equip->GetEquipment());
    EXPECT_TRUE(Cleared());

    Set(target, material);
    const auto other = T0();
    refine()._selecting_target_or_mat = true;
    refine().ConfirmChooseEquipment(other);
    EXPECT_EQ(refine().GetTargetEquipment(), other);
    EXPECT_FALSE(refine()._mat_equip->GetEquipment());
    EXPECT_TRUE(Cleared());

    Set(target, material);
    refine()._target_equip->OnClickRemove();
    EXPECT_FALSE(refine().GetTargetEquipment());
    EXPECT_FALSE(refine()._mat_equip->GetEquipment());
    EXPECT_TRUE(Cleared());
}

TEST_F(RefineRules, ThePickersAskForTheFamilyTheQualityAndTheHammer) {
    EXPECT_THAT(ForgeTiLianDlg::FamilyOf(Weapon_Pike),
                ElementsAre(Weapon_Sword, Weapon_2Sword, Weapon_Bow, Weapon_Pike, Weapon_Staff));
    EXPECT_THAT(ForgeTiLianDlg::FamilyOf(Offhand), ElementsAre(Shield, Offhand, Book));
    EXPECT_THAT(ForgeTiLianDlg::FamilyOf(Head_Dex),
                ElementsAre(Head, Head_Dex, Head_Int, Chest, Chest_Dex, Chest_Int, Foot, Foot_Dex, Foot_Int));

    // A target of a family: quality 4 from the bag, the hammer left out; the family panel goes half a second later.
    Own(Orange(Offhand, 30));
    refine().OpenTiLian();
    // Set to false first, so that the later check proves the choice of a family turned it to true.
    refine()._selecting_target_or_mat = false;
    refine().ShowSelectType();
    Step();
    refine().OnClickSelectOffset();
    ASSERT_TRUE(picker().IsShown());
    // The four requests to the picker in order: quality 4, no piece left out, not from the book,
    // and no hammer.
    EXPECT_EQ(
        std::tuple(picker()._quality_require, picker()._except_equip, picker()._from_tulu, picker()._include_hammer),
        std::tuple(4, nullptr, false, false));
    EXPECT_TRUE(refine()._selecting_target_or_mat);
    EXPECT_TRUE(refine()._choose_type_panel->active());
    // Runs past the half second after which the panel goes.
    RunFor(0.6f);
    EXPECT_FALSE(refine()._choose_type_panel->active());
    picker().OnClickCloseDlg();

    // Nothing to offer: the tip, and the panel and the flag stay.
    refine()._selecting_target_or_mat = false;
    refine().ShowSelectType();
    Step();
    TakeTips();
    // The bag holds an Offhand piece and no weapon, so this family has nothing to offer.
    refine().OnClickSelectWeapon();
    EXPECT_THAT(TakeTips(), ElementsAre(text::Get("tip_no_equip_clear")));
    // Waits as long as before, so a panel that closes late would be caught as well.
    RunFor(0.6f);
    EXPECT_TRUE(refine()._choose_type_panel->active());
    EXPECT_FALSE(refine()._selecting_target_or_mat);

    // The material from the bag: quality 5, not the target itself, the hammer offered.
    const auto target = Own(T());
    Own(M1());
    refine()._selecting_target_or_mat = true;
    refine().ConfirmChooseEquipment(target);
    refine().ShowSelectMatSource();
    Step();
    ASSERT_TRUE(refine()._select_mat_source_panel->active());
    refine().OnClickSelectMatFromBag();
    Step();
    ASSERT_TRUE(picker().IsShown());
    // The target itself is left out, or a piece could be used as material for its own refining.
    EXPECT_EQ(
        std::tuple(picker()._quality_require, picker()._except_equip, picker()._from_tulu, picker()._include_hammer),
        std::tuple(5, target, false, true));
    EXPECT_FALSE(refine()._select_mat_source_panel->active());
    EXPECT_TRUE(refine()._mat_from_bag_or_book);
    EXPECT_FALSE(refine()._selecting_target_or_mat);
}

TEST_F(RefineRules, GoldEqualToTheCostIsEnough) {
    // Both pieces are in the bag this time, because refining takes them from there.
    const auto target = Own(T(1)), material = Own(M1(1));
    data().SetGold(630);
    Set(target, material);
    const auto result = Result();
    TakeTips();
    refine().OnClickTiLian();
    EXPECT_EQ(data().GetGold(), 0);
    EXPECT_FALSE(InBag(target));
    EXPECT_FALSE(InBag(material));
    EXPECT_TRUE(InBag(result));
    EXPECT_TRUE(result->_locked);
    EXPECT_THAT(TakeTips(), testing::Contains(text::Get("tip_tilian_success")));
    EXPECT_TRUE(Cleared());
}

TEST_F(RefineRules, TheBookIsFreeWhenItsLastUseLiesOnAnEarlierDay) {
    // Read as seconds from the start of year 1, the stored uses are: none, 08:00 on March 10, the
    // last second of March 9, and 22:00 on December 31, 2023. The third is one second old and yet
    // free, as the day counts and not the hours passed; the fourth crosses a year.
    const struct {
        int64_t last;
        const char* now;
        bool free;
        double left;
    } cases[] = {{0, "2024-03-10 12:00:00", true, 43199},
                 {63845654400, "2024-03-10 12:00:00", false, 43199},
                 {63845625599, "2024-03-10 00:00:00", true, 86399},
                 {63839656800, "2024-01-01 00:00:10", true, 86389}};
    refine().OpenTiLian();
    for (const auto& [last, now, free, left] : cases) {
        SCOPED_TRACE(now);
        Trust(now);
        Step();
        DataControl::SetLastUseBookMatTime(last);
        refine().RefreshUseBook();
        EXPECT_EQ(refine()._can_use_book, free);
        EXPECT_NEAR(refine()._refresh_time, left, 1);
        EXPECT_EQ(refine()._can_use_book_tip->active(), free);
        EXPECT_EQ(refine()._waiting_book_tip->active(), !free);
        EXPECT_EQ(refine()._mat_from_book_btn->available(), free);
        // Looking at the book must not change a stored time that lies in the past.
        EXPECT_EQ(DataControl::GetLastUseBookMatTime(), last);
    }
}

TEST_F(RefineRules, WithoutATrustedClockTheBookStaysShutAndTheCountdownStill) {
    ASSERT_FALSE(OfflineManager::Instance()->ServerValid());
    refine().OpenTiLian();
    refine().ShowSelectMatSource();
    // Several steps with the panel open: the wait has to stay at a full day, since without a clock
    // there is nothing to count down to.
    RunFor(0.2f);
    EXPECT_FALSE(refine()._can_use_book);
    EXPECT_EQ(refine()._refresh_time, 86400);
    EXPECT_EQ(DataControl::GetLastUseBookMatTime(), 0);
    EXPECT_TRUE(refine()._waiting_book_tip->active());
    EXPECT_FALSE(refine()._mat_from_book_btn->available());
}

// The countdown runs only while the source panel is shown over the dialog.
TEST_F(RefineRules, TheCountdownRunsWhileTheSourcePanelIsShown) {
    Trust("2024-03-10 23:59:30");
    Step();
    // Stored as used at 23:59:30 of the same day, so the book is not free and the countdown has a
    // reason to run.
    DataControl::SetLastUseBookMatTime(63845711970);
    refine().OpenTiLian();
    Step();
    refine()._refresh_time = 3661.04;
    Step();
    // The dialog is open but the source panel is not, so a step must take nothing off.
    EXPECT_DOUBLE_EQ(refine()._refresh_time, 3661.04);
    refine().ShowSelectMatSource();
    Step();
    // Set once more, because the step that showed the panel has already counted. The next one
    // takes off 0.02 seconds, and the label drops the fraction: 3661 seconds are 01:01:01.
    refine()._refresh_time = 3661.04;
    Step();
    EXPECT_NEAR(refine()._refresh_time, 3661.02, 1e-4);
    EXPECT_EQ(refine()._label_refresh_time->text(), "01:01:01");
}

// In the last second of a day the countdown finds nothing left, and looks again at every step until the date turns.
TEST_F(RefineRules, TheCountdownAtZeroWaitsForTheNewDay) {
    Trust("2024-03-10 23:59:59");
    Step();
    DataControl::SetLastUseBookMatTime(63845711970);
    refine().OpenTiLian();
    refine().ShowSelectMatSource();
    // Less than one step of 0.02 seconds, so the next step reaches the end of the countdown while
    // the clock still says March 10.
    refine()._refresh_time = 0.01;
    Step();
    EXPECT_FALSE(refine()._can_use_book);
    // The wait is worked out anew as 86,399 - 86,399 = 0, not as a new full day, so the dialog
    // keeps looking.
    EXPECT_LT(refine()._refresh_time, 1);
    EXPECT_EQ(refine()._label_refresh_time->text(), "00:00:00");
    // The trusted clock counts whole seconds: two are enough to cross midnight.
    RunFor(2);
    // March 11 is day 31 + 29 + 11 = 71. This is asserted first, since the checks below mean
    // nothing unless midnight has passed.
    ASSERT_EQ(ForgeTiLianDlg::DayKey(OfflineManager::Instance()->GetTime()), 2024'071);
    EXPECT_TRUE(refine()._can_use_book);
    // A new day starts at 86,399, and at most about two seconds of it have run.
    EXPECT_GT(refine()._refresh_time, 86397);
    EXPECT_TRUE(refine()._can_use_book_tip->active());
    EXPECT_TRUE(refine()._mat_from_book_btn->available());
}

}  // namespace
