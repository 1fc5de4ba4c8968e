/*
 * Plays random actions on the hero, dock, bag and gem screens and, after each one, compares a
 * fresh count of the items held with the count the test expects. The actions are methods of one
 * fixture: they draw from a seeded generator, drive the real controls, and book in _delta only
 * what should have been made or destroyed. Mere moves between bag, hero, dock and socket book
 * nothing, so an item that vanishes or is copied on the way shows up as a difference. The loop
 * adds _delta to the running census, demands equality, and at intervals restarts the game to check
 * that the saved state holds the same items.
 */
#include <gmock/gmock.h>

#include <map>
#include <unordered_map>
#include <unordered_set>

#include "core/data/dock_records.h"
#include "core/global_things.h"
#include "items/equipment/equipment_generator.h"
#include "items/equipment/gem.h"
#include "items/souls/hun_zhu.h"
#include "items/storage/material_bag.h"
#include "items/storage/soul_bag.h"
#include "platform/base/random.h"
#include "support/full_save.h"
#include "support/game_test.h"
#include "support/item_census.h"
#include "support/taps.h"
#include "ui/heroes/screen/hero_info_control.h"
#include "ui/heroes/screen/hero_slots.h"
#include "ui/heroes/team/ui_hero_head.h"
#include "ui/inventory/bags/bag_control.h"
#include "ui/inventory/bags/equip_mat_bag_control.h"
#include "ui/inventory/bags/mo_hun_bag_control.h"
#include "ui/inventory/chooser/choice_chips.h"
#include "ui/inventory/chooser/choose_equipment_dlg.h"
#include "ui/inventory/docks/equip_dock_dlg.h"
#include "ui/inventory/equipment/single_item_show_control.h"
#include "ui/inventory/materials/single_mat_show.h"
#include "ui/inventory/souls/choose_mo_hun_dlg.h"
#include "ui/inventory/souls/single_mo_hun_show.h"
#include "ui/inventory/tiles/bag_item_control.h"
#include "ui/inventory/tiles/mo_hun_item_control.h"
#include "ui/theme/theme.h"
#include "units/char_control.h"
#include "world/drops/map_drop_item.h"
#include "world/enemy_special_type.h"
#include "world/map/map_control.h"

namespace {

using Role = EquipmentItemBottomBtnType;
using SoulRole = eMoHunDetailShowType;

constexpr int kSteps = 2000;
// With 2000 steps this gives ten restarts, after steps 199, 399 and so on to 1999, so the run ends
// on a reload check.
constexpr int kStepsBetweenRestarts = 200;

// An action may give up early at any point where its control or item isn't there. That is harmless
// as long as _delta then holds nothing for the part that didn't happen, so losses are booked after
// the outcome is seen, not when the button is tapped.
struct Soak : GameTest {
    static DataControl& data() { return *DataControl::Instance(); }
    static EquipmentBag& bag() { return *EquipmentBag::Instance(); }
    static SoulBag& souls() { return *SoulBag::Instance(); }
    static MaterialBag& materials() { return *MaterialBag::Instance(); }
    static HeroInfoControl& screen() { return *HeroInfoControl::Instance(); }
    static EquipDockDlg& dock() { return *EquipDockDlg::Instance(); }

    // Taps it if it is there to be tapped.
    bool Tap(std::string_view name, Object& parent = WholeCanvas()) {
        // A failed click runs no frame, so the result tells callers whether the screen had a
        // chance to change.
        if (!Click(name, parent)) return false;
        Step();
        return true;
    }
    template <class T>
    T& Pick(const std::vector<T>& items) {
        // The list must not be empty, since Range would then be asked for 0 to -1. Both bounds are
        // meant to be reachable, hence the minus one. The result refers into the list itself, so
        // the list has to outlive its use.
        return const_cast<T&>(items[_random.Range(0, static_cast<int>(items.size()) - 1)]);
    }
    bool Chance(float p) { return _random.Value() < p; }

    // Now and then the player stays on the hero that is shown, as the screen last drew him.
    CharControl& ShowSomeHero() {
        if (screen().GetCurrentHero() && Chance(0.3f)) return *screen().GetCurrentHero();
        CharControl& hero = *Pick(screen()._hero_head_list)->GetHero();
        screen().ShowHero(&hero);
        return hero;
    }

    // The hero screen's slot, then a card of the chooser, or the worn card's own button.
    void WearByHand() {
        ShowSomeHero();
        HeroEquipmentSlot& slot = *Pick(screen()._hero_equip_slots);
        slot.OnClickSlot();
        Step();
        // A slot may open the piece's own pop-up first, and its button leads on to the chooser.
        // Otherwise the chooser is looked for directly.
        if (Shown("equipment_popup")) Tap("card_button", *Shown("equipment_popup"));
        Step(30);  // the pop-up closes a moment after the chooser opens
        Object* chooser = Shown("choose_equipment");
        if (!chooser) return;
        // Names are gathered rather than indexes, because the numbers of the places that hold a
        // card can have gaps.
        std::vector<std::string> cards;
        // Cards are made only near the view.
        for (int i = 0; Object* place = Shown(fmt::format("candidate_{}", i), *chooser); ++i) {
            if (Shown("card_button", *place)) cards.push_back(place->name);
        }
        // One time in five, or when no candidate has a card, the worn card's button is used
        // instead.
        if (!cards.empty() && Chance(0.8f)) {
            Tap("card_button", *Shown(Pick(cards), *chooser));
        } else {
            Tap("card_button", *Shown("worn", *chooser));
        }
    }

    void WearRecommended() {
        ShowSomeHero();
        screen().OnClickTuiJianEquipment();
        // One to three clicks, and the same entry can be picked twice.
        for (int i = _random.Range(1, 3); i > 0; --i) Pick(screen()._tuijian_equip_sps)->OnClicked();
        screen().OnClickConfirmTuiJian();
    }

    void TakeAllOff() {
        ShowSomeHero();
        screen().OnClickDropAllEquipment();
    }

    void WearSoul() {
        ShowSomeHero();
        screen()._hero_mohun_slot->OnClickSlot();
        Step();
        if (Shown("soul_popup")) Tap("soul_change");
        Object* chooser = Shown("soul_chooser");
        if (!chooser) return;
        const auto& rows = ChooseMoHunDlg::Instance()->_choose_items;
        // As in WearByHand, the current item's button takes the remaining fifth and the case of an
        // empty list.
        if (!rows.empty() && Chance(0.8f)) {
            Pick(rows)->OnClickBottomBtn();
        } else {
            ChooseMoHunDlg::Instance()->_cur_item->OnClickBottomBtn();
        }
        Step();
    }

    void SwitchSet() {
        ShowSomeHero();
        Chance(0.5f) ? screen().SetHeroEquipSet0() : screen().SetHeroEquipSet1();
    }

    // As the team screen does when a preset is chosen.
    void SwitchPreset() {
        const int preset = _random.Range(0, 2);
        DataControl::SetCurTeamSetIndex(preset);
        DataControl::SetTeamSetTongBu(Chance(0.7f));
        // Without the sync flag the preset changes alone and the heroes keep the equipment sets
        // they had.
        if (!DataControl::GetTeamSetTongBu()) return;
        for (const int index : data().GetTeamPositions()) {
            // A negative index is a position with no hero in it.
            if (index >= 0) data()._heros.at(index)->SetEquipmentSetIndex(preset);
        }
    }

    void MoveThroughDock() {
        const auto section = static_cast<eEquipDockType>(_random.Range(0, 3));
        dock().ShowUp(section);
        Step();
        for (int move = _random.Range(1, 6); move > 0; --move) {
            if (section == eEquipDockType::MoHun) {
                // The tiles are collected again on each move, since the tap before may have taken
                // one away or added one. Running out of tiles ends the action.
                const auto tiles = dock()._dlg->GetAllBelow<MoHunItemControl>(true);
                if (tiles.empty()) return;
                Pick(tiles)->OnClicked();
                Step();
                if (Object* popup = Shown("soul_popup")) Tap("soul_role", *popup);
            } else {
                const auto tiles = dock()._dlg->GetAllBelow<BagItemControl>(true);
                if (tiles.empty()) return;
                Pick(tiles)->OnClickItem();
                Step();
                if (Object* popup = Shown("equipment_popup")) Tap("card_button", *popup);
            }
        }
    }

    void Sort() {
        switch (_random.Range(0, 3)) {
            case 0:
                return BagControl::Instance()->OnClickSortByQuality();
            case 1:
                return BagControl::Instance()->OnClickSortByType();
            case 2:
                return MoHunBagControl::OnClickSortBag();
            default:
                return EquipMatBagControl::OnClickSortBag();
        }
    }

    // Shows a piece of the bag, of a hero or of the dock, as its tile or slot would.
    bool ShowSomePiece() {
        // The result comes from whether the pop-up is really up, not from which branch ran,
        // because clicking a hero's slot need not bring it up.
        const int where = _random.Range(0, 2);
        if (where == 0) {
            const auto items = bag().GetEquipmentOverQuality(0, false);
            if (items.empty()) return false;
            SingleItemShowControl::Instance()->Show(Pick(items), Role::Sell, EquipmentItemType::Bag);
        } else if (where == 1) {
            ShowSomeHero();
            Pick(screen()._hero_equip_slots)->OnClickSlot();
        } else {
            dock().ShowUp(static_cast<eEquipDockType>(_random.Range(0, 2)));
            Step();
            const auto tiles = dock()._dlg->GetAllBelow<BagItemControl>(true);
            if (tiles.empty()) return false;
            Pick(tiles)->OnClickItem();
        }
        Step();
        return Shown("equipment_popup") != nullptr;
    }

    // Putting a gem in, taking it out or swapping it books nothing. This works only if the census
    // counts socketed gems like loose ones and the identity of a piece does not depend on its gem.
    void ChangeGem() {
        if (!ShowSomePiece()) return;
        Object& popup = *Shown("equipment_popup");
        if (!Tap("socket", popup)) {
            // Docked pieces are shown as they are.
            SingleItemShowControl::Instance()->ShowPlugGem();
            Step();
        }
        if (!Shown("gem_panel")) return;
        const auto stacks = materials().GetAllGem();
        // When there is no socketed gem to tap, the action goes on to put one in.
        if (Chance(0.3f) && Tap("socketed_gem")) {
            Tap("gem_drop_confirm");
        } else if (!stacks.empty()) {
            const EquipMatItem& stack = *Pick(stacks);
            const int code = Gem::GetGemInfo(stack._type, stack._star);
            if (!Tap(fmt::format("gem_{}", code))) return;
            // Crushing the gem that was in the socket is the only way to lose one here.
            const int held = SingleItemShowControl::Instance()->_equip_control->GetCurEquipment()->_data._gem_info;
            const int count = materials().GetItemCount(stack._type, stack._star);
            if (Chance(0.7f)) return void(Tap("gem_keep"));
            Tap("gem_crush");
            // A smaller stack shows that the new gem really went in. With 5 in the stack before
            // and 4 after, the old gem was crushed and is booked; if the count is still 5, nothing
            // happened and nothing is booked.
            if (Gem::IsSocketed(held) && materials().GetItemCount(stack._type, stack._star) < count) Lose(GemOf(held));
        }
    }

    void ChangeSoulGem() {
        const bool worn = Chance(0.4f);
        std::shared_ptr<MoHun> soul;
        if (worn) {
            ShowSomeHero();
            screen()._hero_mohun_slot->OnClickSlot();
        } else {
            const auto items = souls().GetItems();
            if (items.empty()) return;
            souls_tile_tap(Pick(items));
        }
        Step();
        Object* popup = Shown("soul_popup");
        if (!popup || !Tap("soul_socket", *popup)) return;
        if (Chance(0.3f)) {
            if (Object* held = Shown("socketed_gem")) Tap("gem_do", *held);
            Tap("soul_gem_drop_yes");
        } else {
            std::vector<std::string> rows;
            for (int i = 0; Shown(fmt::format("gem_{}", i)); ++i) rows.push_back(fmt::format("gem_{}", i));
            if (rows.empty()) return;
            const int held = SingleMoHunShow::Instance()->_mohun->GetItem()->_hunzhu_info;
            // The rows are known here only by position, not by type and star, so all soul gems are
            // counted together instead of one stack as in ChangeGem.
            const int count = SoulGemCount();
            Tap("gem_do", *Shown(Pick(rows)));
            if (Chance(0.7f)) return void(Tap("soul_gem_keep"));
            Tap("soul_gem_destroy");
            if (HunZhu::HoldsGem(held) && SoulGemCount() < count) Lose(SoulGemOf(held));
        }
    }

    // Opens the soul's pop-up without looking for its tile. Callers run a step afterwards, before
    // they tap its buttons.
    static void souls_tile_tap(const std::shared_ptr<MoHun>& soul) {
        SingleMoHunShow::Instance()->Show(soul, SoulRole::Show, false, false);
        SingleMoHunShow::Instance()->SetAsFeed(true);
    }

    // Its gem drops to the ground beside its materials.
    void Dismantle() {
        const auto items = bag().GetEquipmentOverQuality(0, false);
        if (items.empty()) return;
        const auto piece = Pick(items);
        // Half of the picks have their lock cleared and the others go in as they are.
        if (Chance(0.5f)) piece->_locked = false;
        SingleItemShowControl::Instance()->Show(piece, Role::Sell, EquipmentItemType::Bag);
        Step();
        Tap("dismantle");
        Tap("primordial_confirm");
        // The bag decides whether the piece is gone, so a dismantling that didn't go through books
        // nothing. The local pointer keeps the piece readable after it has left the bag.
        if (bag().PosOf(*piece) < 0) Lose(ItemIdentity(*piece));
    }

    void SellSoul() {
        const auto items = souls().GetItems();
        if (items.empty()) return;
        const auto soul = Pick(items);
        souls_tile_tap(soul);
        Step();
        if (Tap("soul_sell")) Tap("soul_sell_yes");
        // Its gem goes back to the bag.
        if (souls().PosOf(*soul) < 0) Lose(ItemIdentity(*soul));
    }

    void Feed() {
        const auto items = souls().GetItems();
        if (items.empty()) return;
        const auto soul = Pick(items);
        // Feeding changes the soul's identity, so the old one has to be taken before anything is
        // tapped.
        const uint64_t before = ItemIdentity(*soul);
        souls_tile_tap(soul);
        Step();
        SingleMoHunShow::Instance()->OnClickChooseMaterial();
        Step();
        const auto& rows = ChooseMoHunDlg::Instance()->_choose_items;
        std::shared_ptr<MoHun> food;
        if (Shown("soul_chooser") && !rows.empty()) {
            MoHunItemControl& row = *Pick(rows);
            food = row.GetItem();
            row.OnClickBottomBtn();
        }
        Step();
        // The food counts only if the pop-up still shows the soul that was to be fed.
        food = SingleMoHunShow::Instance()->_mohun->GetItem() == soul ? food : nullptr;
        Tap("soul_feed");
        // The soul grows, and the one that it ate is gone, but for its gem.
        Lose(before);
        // If the feeding didn't happen the identity is unchanged, and this cancels the loss booked
        // just above, leaving an entry of zero.
        ++_delta[ItemIdentity(*soul)];
        if (food && souls().PosOf(*food) < 0) Lose(ItemIdentity(*food));
    }

    void SellGems() {
        const auto stacks = materials().GetAllGem();
        if (stacks.empty()) return;
        const auto stack = Pick(stacks);
        // Copied now, because the sale shrinks the stack.
        const int held = stack->_count;
        const double gold = data().GetGold();
        SingleMatShow::Instance()->Show(stack, Role::Sell);
        Step();
        if (!Tap("material_sell")) return;
        // The count starts at half the stack.
        const int half = std::max(1, held / 2);
        // A stack of 5 starts at 2 and one tap makes it 3. A stack of 1 starts at 1 and stays
        // there, as the count can't pass what is held.
        const int sold = Chance(0.5f) && Tap("sell_more") ? std::min(half + 1, held) : half;
        Tap("sell_confirm");
        // Only a rise in gold proves the sale.
        if (data().GetGold() > gold) _delta[ItemIdentity(*stack)] -= sold;
    }

    // What a battle would bring, to keep the bags near full.
    void Arrive() {
        const int kind = _random.Range(0, 2);
        if (kind == 0) {
            const auto piece = EquipmentGenerator::GenerateEquipment(60, 0, 0, eEquipmentType::None, -1,
                                                                     _random.Range(0, 5), 0.5f, 0, 50);
            // A piece that the bag refuses never entered the game, so it isn't booked.
            if (bag().AddItem(piece, false)) ++_delta[ItemIdentity(*piece)];
        } else if (kind == 1) {
            auto soul = MoHun::GenerateMoHun(Chance(0.5f), eEnemySpecialType::Normal, false);
            soul->_star = _random.Range(0, 6);
            // Star 0 gives level 5 and star 6 gives level 65.
            soul->_level = 10 * soul->_star + 5;
            soul->FillSubType();
            // Souls of five or six stars arrive with an open socket, which gives ChangeSoulGem
            // something to fill.
            if (soul->_star >= 5) soul->_hunzhu_info = HunZhu::kEmptySocket;
            if (souls().AddItem(soul, false)) ++_delta[ItemIdentity(*soul)];
        } else {
            // Drawing a type from a range needs every value between the two ends to be a valid
            // type of that family.
            const auto type = Chance(0.5f)
                                  ? static_cast<eEquipMatItemType>(_random.Range(ToInt(eEquipMatItemType::Gem_Red),
                                                                                 ToInt(eEquipMatItemType::Gem_Orange)))
                                  : static_cast<eEquipMatItemType>(_random.Range(ToInt(eEquipMatItemType::HunZhu0),
                                                                                 ToInt(eEquipMatItemType::HunZhu20)));
            const auto stack = EquipMatItem::GenerateEquipMatByType(type, _random.Range(1, 3), _random.Range(1, 3));
            // Identity and count are read before the bag takes the stack, so whatever AddItem does
            // to it cannot alter what is booked.
            const uint64_t identity = ItemIdentity(*stack);
            const int count = stack->_count;
            if (materials().AddItem(stack, false)) _delta[identity] += count;
        }
    }

    void Lose(uint64_t identity) { --_delta[identity]; }
    static int SoulGemCount() {
        int count = 0;
        for (const auto& stack : materials().GetAllHunZhu(0)) count += stack->_count;
        return count;
    }
    // Builds a stack of one just to get its identity. This matches larger stacks because identity
    // must not depend on the count, which the census keeps apart.
    static uint64_t GemOf(int code) {
        return ItemIdentity(*EquipMatItem::GenerateEquipMatByType(Gem::GetGemMatType(code), 1, Gem::GetGemLv(code)));
    }
    static uint64_t SoulGemOf(int code) {
        return ItemIdentity(
            *EquipMatItem::GenerateEquipMatByType(HunZhu::GetHunZhuMatType(code), 1, HunZhu::GetHunZhuStar(code)));
    }

    // Makes the test's own choices, apart from the shared generator that is seeded beside it.
    Random _random;
    // What the last action should have made or destroyed.
    Census _delta;
};

TEST_F(Soak, ItemsAreNeverLostNorDoubledWhateverThePlayerDoes) {
    // The same every time, unless --gtest_random_seed picks another.
    const int seed = GTEST_FLAG_GET(random_seed) != 0 ? GTEST_FLAG_GET(random_seed) : 1;
    // Both generators are seeded before the save is made, so that anything drawn while making it
    // repeats too.
    _random.Seed(seed);
    Random::Shared().Seed(seed);
    MakeFullSave();
    data().AddGold(1e9);
    // ShowSomeHero picks from the list of heads without testing for an empty one, so they must be
    // set up before the first action.
    screen().SetupHeroHead();
    Step();

    struct Action {
        const char* name;
        void (Soak::*act)();
        int weight;
    };
    // The weights add up to 49, so wearing by hand comes up in about 8 of 49 steps. Changing the
    // order or a weight changes which actions a given seed plays.
    const Action actions[] = {
        {"wear by hand", &Soak::WearByHand, 8},
        {"wear recommended", &Soak::WearRecommended, 2},
        {"take all off", &Soak::TakeAllOff, 1},
        {"wear a soul", &Soak::WearSoul, 5},
        {"switch set", &Soak::SwitchSet, 3},
        {"switch preset", &Soak::SwitchPreset, 2},
        {"dock", &Soak::MoveThroughDock, 4},
        {"sort", &Soak::Sort, 2},
        {"gem", &Soak::ChangeGem, 6},
        {"soul gem", &Soak::ChangeSoulGem, 5},
        {"dismantle", &Soak::Dismantle, 2},
        {"sell a soul", &Soak::SellSoul, 2},
        {"feed", &Soak::Feed, 2},
        {"sell gems", &Soak::SellGems, 1},
        {"arrive", &Soak::Arrive, 4},
    };
    int total_weight = 0;
    for (const Action& action : actions) total_weight += action.weight;

    std::vector<std::string> doubles;
    Census census = TakeCensus(doubles);
    ASSERT_THAT(doubles, testing::IsEmpty());
    for (int step = 0; step < kSteps; ++step) {
        int roll = _random.Range(0, total_weight - 1);
        // Walks the table, taking off each weight passed. A roll of 9 loses 8 to the first entry,
        // and the 1 left is below 2, so the second is played. The highest roll, 48, reaches the
        // last entry with 3 left, so the walk cannot run off the end.
        const Action* action = actions;
        while (roll >= action->weight) roll -= (action++)->weight;
        SCOPED_TRACE(fmt::format("seed {} step {}: {}", seed, step, action->name));

        (this->*action->act)();
        CloseEverything();
        Step();
        const Census now = TakeCensus(doubles);
        ASSERT_THAT(doubles, testing::IsEmpty());
        // The exchange empties _delta as it is read, so nothing booked in this step is counted
        // again in the next.
        for (const auto& [item, count] : std::exchange(_delta, {})) census[item] += count;
        // A fresh census has no entry for an item that is gone, so an entry that fell to zero
        // would make equal holdings compare as different.
        std::erase_if(census, [](const auto& entry) { return entry.second == 0; });
        ASSERT_TRUE(census == now) << Describe(census, now);

        if (step % kStepsBetweenRestarts == kStepsBetweenRestarts - 1) {
            // What a full bag leaves on the ground is gone once the game quits.
            MapControl::Instance()->GatherDrops();
            // The order matters: drops are gathered first, then the items are counted, and only
            // then does the game restart. The new count replaces the running one, so the following
            // steps build on what should survive the reload.
            census = TakeCensus(doubles, false);
            Restart();
            const Census reloaded = TakeCensus(doubles);
            ASSERT_TRUE(census == reloaded) << "after a restart\n" << Describe(census, reloaded);
        }
    }
    TakeTips();
}

}  // namespace
