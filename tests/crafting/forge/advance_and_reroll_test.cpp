/*
 * Drives the forge's advance and reroll dialogs against a running test game: a test gives units
 * and a piece, opens a dialog directly or through the pop-ups, clicks, then checks the piece's
 * data, the units left, the tips and the labels drawn. Both dialogs spend from the one material
 * bag, so tests that loop over cases empty it between them. Tips pile up until they are taken, and
 * ExpectTip wants exactly one, so stale tips are drained before a click whose tip matters. Widgets
 * are read after a Step(). Tests of saving call Restart() and look the piece up again, through
 * Stored() or the hero's data.
 */
#include <gmock/gmock.h>

#include <set>

#include "core/sound_manager.h"
#include "core/widgets/button_state.h"
#include "crafting/forge/jin_jie_dlg.h"
#include "crafting/forge/xi_lian_dlg.h"
#include "items/equipment/equipment_define.h"
#include "items/equipment/equipment_generator.h"
#include "items/storage/equipment_bag.h"
#include "items/storage/material_bag.h"
#include "platform/base/random.h"
#include "platform/text/text.h"
#include "platform/ui/probe.h"
#include "platform/ui/widget.h"
#include "platform/ui/widgets/label.h"
#include "platform/ui/widgets/sprite.h"
#include "support/game_test.h"
#include "support/taps.h"
#include "ui/heroes/screen/hero_info_control.h"
#include "ui/heroes/screen/hero_slots.h"
#include "ui/inventory/equipment/equipment_rows.h"
#include "ui/inventory/equipment/single_item_show_control.h"
#include "units/char_control.h"

namespace {

using enum eEquipMatItemType;
using testing::Contains;
using testing::ElementsAre;
using testing::Not;

// The accessors ask for the singleton at each call and keep no reference, so they can be used
// after Restart() as well as before it.
struct Crafts : GameTest {
    static MaterialBag& materials() { return *MaterialBag::Instance(); }
    static EquipmentBag& bag() { return *EquipmentBag::Instance(); }
    static JinJieDlg& advance() { return *JinJieDlg::Instance(); }
    static XiLianDlg& reroll() { return *XiLianDlg::Instance(); }
    static SingleItemShowControl& popup() { return *SingleItemShowControl::Instance(); }

    // ASSERT_TRUE returns from this helper only: a refused stack fails the test, but the caller's
    // body runs on without the units.
    static void Give(eEquipMatItemType type, int count, int star = 0) {
        ASSERT_TRUE(materials().AddItem(EquipMatItem::GenerateEquipMatByType(type, count, star), false));
    }
    // Only makes the piece. Own() puts it in the bag; tests that open a dialog on it directly can
    // often do without that.
    static std::shared_ptr<Equipment> Sword(int level, int quality = 4) {
        return EquipmentGenerator::GenerateEquipment(level, 0, 0, eEquipmentType::Weapon_Sword, -1, quality, 0, 0, 0);
    }
    // In the bag, and shown in the pop-up, from which the strengthen menu leads on.
    std::shared_ptr<Equipment> Own(std::shared_ptr<Equipment> piece) {
        bag().AddItem(piece, false);
        popup().Show(piece, EquipmentItemBottomBtnType::Sell, EquipmentItemType::Bag);
        Step();
        return piece;
    }
    // The Step() lets the click take effect, so that taps can follow each other and the next name
    // is already there to be found. A missing name fails here but does not stop the calling test.
    void Tap(std::string_view name) {
        ASSERT_TRUE(Click(name)) << name;
        Step();
    }
    // Takes the first piece the bag returns, so it suits tests that own just one; at() throws when
    // there is none.
    static std::shared_ptr<Equipment> Stored() { return bag().GetEquipmentOverQuality(0, false).at(0); }
    // Takes the tips as it compares them. ElementsAre asks for this one tip and no other, so a tip
    // left over from an earlier click fails the check too.
    void ExpectTip(const char* key) { EXPECT_THAT(TakeTips(), ElementsAre(text::Get(key))); }
    // One number in three roles: the key of the weapon among the hero's worn pieces, the index of
    // its slot on his page, and the slot handed to ShowJinJie.
    static constexpr int kWeaponSlot = 3;
    // Hero 0, shown on his page, wears a new weapon, and a unit waits to be spent on it.
    std::shared_ptr<Equipment> WearAWeapon(CharControl& hero) {
        // The weapon's type comes from the hero's own list of usable types, so it is one he can
        // wear.
        const auto piece =
            EquipmentGenerator::GenerateEquipment(30, 0, 0, hero._canuse_weapon_types.front(), -1, 4, 0, 0, 0);
        // Put on before the page is set up and shown, so that the slot clicked later already holds
        // the weapon.
        hero.SetEquipment(kWeaponSlot, piece);
        HeroInfoControl::Instance()->SetupHeroHead();
        HeroInfoControl::Instance()->ShowHero(&hero);
        Step();
        // One unit pays for either a level step or an ordinary roll, so both rebuild checks can
        // use this setup.
        Give(YiShiYunTie, 1);
        return piece;
    }
    // Needs WearAWeapon() first, because the click goes to the slot of the hero now on the page.
    // The argument is the name of the menu entry to tap, "advance" or "reroll".
    void OpenFromTheWeaponsPopUp(const char* dialog) {
        HeroInfoControl::Instance()->_hero_equip_slots.at(kWeaponSlot)->OnClickSlot();
        Step();
        Tap("strengthen");
        Tap(dialog);
    }
    // Hero 0 wears a weapon and advances it a level, from the weapon's pop-up or with the dialog opened on it
    // directly: his sheet counts the new level at once.
    void ExpectWearerRebuiltAfterAdvancing(bool from_popup) {
        CharControl& hero = *data()._heros.at(0);
        // The step takes the weapon from 30 to 31 and a wearer below 31 would be refused; 40 is
        // well clear of that limit.
        hero._charState._level = 40;
        const auto piece = WearAWeapon(hero);
        if (from_popup)
            OpenFromTheWeaponsPopUp("advance");
        else
            advance().ShowJinJie(piece, EquipmentItemType::Hero, 0, kWeaponSlot);
        const float before = hero._charAttribute._damage_max;
        advance().OnClickJinJie();
        ASSERT_EQ(piece->_data._level, 31);
        // Read before ResetAttribute() below, which works out the right value. If the dialog had
        // left the sheet alone, this would still equal `before` and the last comparison would
        // fail; the check against `before` proves that the level changes the figure at all.
        const float after = hero._charAttribute._damage_max;
        hero.ResetAttribute();
        EXPECT_GT(hero._charAttribute._damage_max, before);
        EXPECT_EQ(after, hero._charAttribute._damage_max);
    }
    // The sheet is spoilt before the pick is confirmed, so that only a rebuild mends it.
    void ExpectWearerRebuiltAfterRerolling(bool from_popup) {
        CharControl& hero = *data()._heros.at(0);
        const auto piece = WearAWeapon(hero);
        if (from_popup) {
            OpenFromTheWeaponsPopUp("reroll");
        } else {
            reroll().ShowXiLian(true, piece);
            Step();
        }
        Tap("reroll_attr_0");
        Tap("reroll_do");
        Tap("reroll_candidate_0");
        hero._charAttribute.SetLife(1);
        Tap("reroll_confirm");
        // The first row stands for attribute 1, since attribute 0 is the main one and has no row,
        // so the mark reads 1 and not 0.
        ASSERT_EQ(piece->_data._xl_index, 1);
        // Taken before the reset for the same reason as in the advancing check: without a rebuild
        // by the dialog it would still be the 1 set above.
        const int64_t after = hero._charAttribute.Life();
        hero.ResetAttribute();
        EXPECT_GT(hero._charAttribute.Life(), 1);
        EXPECT_EQ(after, hero._charAttribute.Life());
    }
};

// --- advancement ----------------------------------------------------------------------------------------------------

TEST_F(Crafts, AdvancingTakesALevelThenForgeLevelsAtRisingCost) {
    // The piece starts one level below the highest, so a single step uses up its levels and the
    // clicks after it raise the forge level: top - 1, top, then forge 1 and 2.
    const int top = data()._maxEquipLevel;
    const auto piece = Own(Sword(top - 1));
    Tap("strengthen");
    Tap("advance");
    ASSERT_TRUE(Shown("advance"));
    EXPECT_EQ(advance().preview()->_data._level, top);
    // Clicked with an empty bag. The same tip serves for both materials: here it is YiShiYunTie
    // that is short, at the end of the test YuanGuYuShi.
    advance().OnClickJinJie();
    ExpectTip("tip_no_yushi");
    EXPECT_EQ(piece->_data._level, top - 1);

    Give(YiShiYunTie, 1);
    Give(YuanGuYuShi, 3);
    advance().OnClickJinJie();
    ExpectTip("tip_jinjie_success");
    EXPECT_EQ(piece->_data._level, top);
    EXPECT_EQ(materials().GetItemCount(YiShiYunTie), 0);
    // One unit for forge level 1, then two for level 2: three is just enough.
    for (const int forge_level : {1, 2}) {
        advance().OnClickJinJie();
        EXPECT_EQ(piece->_data._forge_level, forge_level);
    }
    EXPECT_EQ(materials().GetItemCount(YuanGuYuShi), 0);
    // The two forge steps left a tip each, and ExpectTip below would fail on three.
    TakeTips();
    advance().OnClickJinJie();
    ExpectTip("tip_no_yushi");
    // From here the piece is fetched through Stored(), because `piece` is the object from before
    // the restart and would prove nothing about what was saved.
    Restart();
    EXPECT_EQ(Stored()->_data._level, top);
    EXPECT_EQ(Stored()->_data._forge_level, 2);
}

TEST_F(Crafts, AForgeStepCostsItsLevelPlusOneUpToThirty) {
    const auto piece = Own(Sword(data()._maxEquipLevel));
    for (const int forge_level : {0, 14, 29}) {
        // The cost grows with the level already reached: 0 costs 1, 14 costs 15 and 29 costs 30.
        EXPECT_EQ(JinJieDlg::GetJinJieCost(EquipmentData{._forge_level = forge_level}, false), forge_level + 1);
    }
    piece->_data.SetForgeLv(29);
    // Forty units in two stacks of twenty, neither enough alone for the thirty that the step from
    // 29 costs. Ten must be left.
    Give(YuanGuYuShi, 20, 0);
    Give(YuanGuYuShi, 20, 3);
    advance().ShowJinJie(piece, EquipmentItemType::Bag, -1, -1);
    advance().OnClickJinJie();
    EXPECT_EQ(piece->_data._forge_level, 30);
    // The thirty were taken from both stacks, whatever their star.
    EXPECT_EQ(materials().GetItemCount(YuanGuYuShi), 10);
    TakeTips();
    // Ten units would not pay for another step either, yet the tip speaks of the limit and not of
    // a shortage: at forge level 30 the limit is what the player is told.
    advance().OnClickJinJie();
    ExpectTip("tip_jinjie_max");
    EXPECT_EQ(materials().GetItemCount(YuanGuYuShi), 10);
}

// A step of a level costs one YiShiYunTie, a forge step its level plus one YuanGuYuShi, and the last says so.
TEST_F(Crafts, TheButtonNamesTheNextStepAndItsCost) {
    // Pins the highest level, so that the sword of level 49 has exactly one level step left
    // whatever the game's own limit is.
    data()._maxEquipLevel = 50;
    const auto piece = Own(Sword(49));
    Give(YiShiYunTie, 1, 2);
    // Looks for a text equal to the words among all that is visible, not just in the dialog. The
    // Step() comes first so that the labels have caught up with the last change.
    const auto reads = [this](const std::string& words) {
        Step();
        return std::ranges::count(probe::VisibleTexts(), words) > 0;
    };
    advance().ShowJinJie(piece, EquipmentItemType::Bag, -1, -1);
    EXPECT_TRUE(reads(text::Get("ui_upgradelv")));
    EXPECT_TRUE(reads("x1"));
    advance().OnClickJinJie();
    EXPECT_EQ(piece->_data._level, 50);
    // Sets the piece back to a state of which the dialog knows nothing, hence the Refresh() before
    // the labels are read. From forge level 4 the next step costs 5, and the button shows that
    // cost although only 4 units are owned.
    piece->_data.SetForgeLv(4);
    Give(YuanGuYuShi, 4);
    advance().Refresh();
    EXPECT_TRUE(reads(text::Get("ui_jinjie")));
    EXPECT_TRUE(reads("x5"));
    // Four and three make seven; the step takes five and leaves two.
    Give(YuanGuYuShi, 3);
    advance().OnClickJinJie();
    EXPECT_EQ(piece->_data._forge_level, 5);
    EXPECT_EQ(materials().GetItemCount(YuanGuYuShi), 2);
    piece->_data.SetForgeLv(EquipmentData::GetMaxForgeLevel());
    advance().Refresh();
    EXPECT_TRUE(reads(text::Get("ui_level_max")));
    // x31 is what the cost rule, level plus one, would give if it were carried past forge level
    // 30.
    EXPECT_FALSE(reads("x31"));
}

TEST_F(Crafts, AWornPieceRisesNoHigherThanItsWearer) {
    CharControl& hero = *data()._heros.at(0);
    HeroInfoControl::Instance()->SetupHeroHead();
    HeroInfoControl::Instance()->ShowHero(&hero);
    Step();
    ASSERT_EQ(HeroInfoControl::Instance()->GetCurrentHero(), &hero);
    Give(YiShiYunTie, 5);
    // A sword of level 20 would become 21: a wearer of level 20 is too low for it, one of level 21
    // is just enough.
    for (const auto& [hero_level, advanced] : {std::pair{20, false}, std::pair{21, true}}) {
        hero._charState._level = hero_level;
        // A new sword for each wearer, so that both cases start from level 20.
        const auto piece = Sword(20);
        // The sword is not put on the hero. Opening the dialog with the Hero type is what brings
        // the wearer's level into play.
        advance().ShowJinJie(piece, EquipmentItemType::Hero, 0, 3);
        TakeTips();
        advance().OnClickJinJie();
        EXPECT_EQ(piece->_data._level, advanced ? 21 : 20) << hero_level;
        if (!advanced) ExpectTip("tip_hero_lv_low");
    }
    // Five were given and one went on the step that succeeded; the refused one took nothing.
    EXPECT_EQ(materials().GetItemCount(YiShiYunTie), 4);
    // With no level requirement, level 1 will do.
    hero._charState._level = 1;
    const auto free = Sword(20);
    free->_data._attrs.push_back(EquipmentAttr{._type = eEquipmentAttrType::NotRequireLv});
    advance().ShowJinJie(free, EquipmentItemType::Hero, 0, 3);
    advance().OnClickJinJie();
    EXPECT_EQ(free->_data._level, 21);
    // A forge step asks nothing of the wearer.
    Give(YuanGuYuShi, 1);
    // The hero is still at level 1, far below this sword, so any check of his level would stop the
    // step.
    const auto top = Sword(data()._maxEquipLevel);
    advance().ShowJinJie(top, EquipmentItemType::Hero, 0, 3);
    advance().OnClickJinJie();
    EXPECT_EQ(top->_data._forge_level, 1);
}

// A label of the dialog that reads the text, or none.
const Label* Reading(const char* dialog, const std::string& words) {
    // The text has to match in full, so "x1" does not find "x10". The dialog must be open, as the
    // result of Shown() is used without a check. Among equal labels the first one found is
    // returned.
    for (const Label* label : Shown(dialog)->GetAllBelow<Label>()) {
        if (label->text() == words) return label;
    }
    return nullptr;
}

// Asks for full red with green and blue under one half, so white, which has full red as well, does
// not pass.
bool IsRed(Color color) {
    return color.r == 1 && color.g < 0.5f && color.b < 0.5f;
}

// The cost is red and the button spent while too few units are owned; at the last forge level no cost is shown.
TEST_F(Crafts, TheCostTurnsRedAndTheButtonIsSpentWhileUnitsAreShort) {
    // Kept alive by the connection, which outlasts this body.
    const auto heard = std::make_shared<std::vector<std::string>>();
    SoundManager::SoundAsked().Connect(*this, [heard](const std::string& sound) { heard->push_back(sound); });
    std::vector<std::string>& sounds = *heard;
    data()._maxEquipLevel = 50;
    const auto piece = Own(Sword(50));
    // At the highest level only forge steps remain, and from forge level 4 the next costs 5; the
    // four units given are one too few.
    piece->_data.SetForgeLv(4);
    Give(YuanGuYuShi, 4);
    advance().ShowJinJie(piece, EquipmentItemType::Bag, -1, -1);
    Step();
    // Finds the button afresh at each call, so the answer is its state at that moment.
    const auto can_advance = [] { return Shown("advance")->Find("advance_do")->Get<ButtonState>()->available(); };
    ASSERT_TRUE(Reading("advance", "x5"));
    EXPECT_TRUE(IsRed(Reading("advance", "x5")->color()));
    EXPECT_FALSE(can_advance());
    // Calls the handler directly, past the spent button: the handler must refuse on its own,
    // leaving units and piece as they were.
    advance().OnClickJinJie();
    ExpectTip("tip_no_yushi");
    EXPECT_EQ(materials().GetItemCount(YuanGuYuShi), 4);
    EXPECT_EQ(piece->_data._forge_level, 4);

    Give(YuanGuYuShi, 1);
    advance().Refresh();
    Step();
    // The fifth unit makes the count equal to the cost, which is already enough.
    EXPECT_EQ(Reading("advance", "x5")->color(), kWhite);
    EXPECT_TRUE(can_advance());
    advance().OnClickJinJie();
    EXPECT_THAT(sounds, Contains("Forge"));
    ExpectTip("tip_jinjie_success");
    EXPECT_EQ(piece->_data._forge_level, 5);

    // The step above used the last unit, so at the highest forge level the bag is empty, and still
    // the tip below names the limit and not a shortage.
    piece->_data.SetForgeLv(EquipmentData::GetMaxForgeLevel());
    advance().Refresh();
    Step();
    EXPECT_FALSE(can_advance());
    EXPECT_TRUE(Reading("advance", text::Get("ui_level_max")));
    for (const Label* label : Shown("advance")->GetAllBelow<Label>()) EXPECT_FALSE(label->text().starts_with("x"));
    advance().OnClickJinJie();
    ExpectTip("tip_jinjie_max");
    advance().OnClickClose();

    // A primordial piece's roll costs ten.
    Give(YiShiYunTie, 9);
    const auto primordial = Own(Sword(30));
    primordial->_data._yuangu = EquipmentData::kPrimordial;
    reroll().ShowXiLian(false, primordial);
    Step();
    // An attribute is picked first because the roll button is unavailable without a pick as well;
    // after it, only the nine units against a cost of ten can be the cause.
    Tap("reroll_attr_0");
    ASSERT_TRUE(Reading("reroll", "x10"));
    EXPECT_TRUE(IsRed(Reading("reroll", "x10")->color()));
    EXPECT_FALSE(Shown("reroll")->Find("reroll_do")->Get<ButtonState>()->available());
}

// What the dialog shows of a piece: the material of the next step, what is owned of it over every star, the cost and
// the preview, which is a copy one step on however often it is drawn.
TEST_F(Crafts, TheDialogShowsTheNextStepsMaterialWhatIsOwnedOfItAndThePreview) {
    data()._maxEquipLevel = 50;
    struct Stack {
        eEquipMatItemType type;
        int star, count;
    };
    // A row gives the piece and the stacks owned, then what the dialog must show. The second row
    // owns 2 and 3 units of different stars and expects "5". In the last one no step is left, so
    // the cost is null, the button is spent despite 99 units, and the preview stays at 50 and 30.
    const struct {
        int level, forge_level;
        std::vector<Stack> owned;
        eEquipMatItemType material;
        const char *button, *cost, *owned_shown;
        bool can;
        int preview_level, preview_forge_level;
    } cases[] = {
        {30, 0, {}, YiShiYunTie, "ui_upgradelv", "x1", "0", false, 31, 0},
        {30, 0, {{YiShiYunTie, 0, 2}, {YiShiYunTie, 1, 3}}, YiShiYunTie, "ui_upgradelv", "x1", "5", true, 31, 0},
        {50, 0, {{YuanGuYuShi, 0, 1}}, YuanGuYuShi, "ui_jinjie", "x1", "1", true, 50, 1},
        {50, 30, {{YuanGuYuShi, 0, 99}}, YuanGuYuShi, "ui_level_max", nullptr, "99", false, 50, 30},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.level << "/" << c.forge_level);
        for (const Stack& stack : c.owned) Give(stack.type, stack.count, stack.star);
        const auto piece = Sword(c.level);
        piece->_data.SetForgeLv(c.forge_level);
        advance().ShowJinJie(piece, EquipmentItemType::Bag, -1, -1);
        // Draws the dialog a second time at once. A preview that were advanced in place would now
        // be two steps ahead of the piece, 32 instead of 31 in the first case.
        advance().Refresh();
        Step();
        EXPECT_TRUE(Reading("advance", text::Get(c.button)));
        const Object& dialog = *Shown("advance");
        EXPECT_EQ(dialog.Find("advance_do")->Get<ButtonState>()->available(), c.can);
        if (c.cost) {
            ASSERT_TRUE(Reading("advance", c.cost));
            // Ties the colour to the button: the cost is red exactly when the step cannot be
            // taken.
            EXPECT_EQ(IsRed(Reading("advance", c.cost)->color()), !c.can);
        } else {
            for (const Label* label : dialog.GetAllBelow<Label>()) EXPECT_FALSE(label->text().starts_with("x"));
        }
        // The owned count stands after the first picture of the material.
        const Picture shows("EquipMat/" + EquipMatItem::GetIconName(c.material, 0));
        std::vector<const Sprite*> icons;
        for (const Sprite* sprite : dialog.GetAllBelow<Sprite>()) {
            if (sprite->picture().path().starts_with("EquipMat/")) icons.push_back(sprite);
        }
        ASSERT_FALSE(icons.empty());
        for (const Sprite* icon : icons) EXPECT_EQ(icon->picture(), shows);
        // The icon's neighbours are the children of its parent, and the label wanted is the one
        // right after it. If the icon came last, the iterator would be the end, which is ruled out
        // before it is dereferenced.
        const auto& row = icons.front()->object().parent()->children();
        const auto after = std::ranges::find(row, &icons.front()->object()) + 1;
        ASSERT_NE(after, row.end());
        ASSERT_TRUE((*after)->Get<Label>());
        EXPECT_EQ((*after)->Get<Label>()->text(), c.owned_shown);

        // The piece itself must not have moved: only the preview, a different object, is one step
        // on.
        EXPECT_EQ(piece->_data._level, c.level);
        EXPECT_EQ(piece->_data._forge_level, c.forge_level);
        EXPECT_NE(advance().preview(), piece);
        EXPECT_EQ(advance().preview()->_data._level, c.preview_level);
        EXPECT_EQ(advance().preview()->_data._forge_level, c.preview_forge_level);
        // No step is taken in this test, so what was given is still there. It is removed to keep
        // the next case's count its own.
        for (const Stack& stack : c.owned) materials().RemoveItem(stack.type, stack.count);
        advance().OnClickClose();
    }
}

// The wearer's level is asked only of a worn piece's level step, and only once the units are there.
TEST_F(Crafts, OnlyAWornPieceAsksItsWearersLevelAndTheUnitsComeFirst) {
    CharControl& hero = *data()._heros.at(0);
    HeroInfoControl::Instance()->SetupHeroHead();
    HeroInfoControl::Instance()->ShowHero(&hero);
    Step();
    // The first case fails on both counts, as a wearer of level 20 may not carry a 21 and there
    // are no units, so its tip tells which is checked first. In the other two a hero of level 5 is
    // on the page while a sword of level 40 rises to 41, because it is not worn.
    const struct {
        EquipmentItemType from;
        int hero_level, level, units;
        const char* tip;
        int level_after;
    } cases[] = {{EquipmentItemType::Hero, 20, 20, 0, "tip_no_yushi", 20},
                 {EquipmentItemType::Bag, 5, 40, 2, "tip_jinjie_success", 41},
                 {EquipmentItemType::Dock, 5, 40, 2, "tip_jinjie_success", 41}};
    for (const auto& [from, hero_level, level, units, tip, level_after] : cases) {
        SCOPED_TRACE(testing::Message() << static_cast<int>(from) << " " << hero_level);
        hero._charState._level = hero_level;
        if (units > 0) Give(YiShiYunTie, units);
        const auto piece = Sword(level);
        // Only a worn piece has a hero and a slot to name; for the others both are -1.
        advance().ShowJinJie(piece, from, from == EquipmentItemType::Hero ? 0 : -1,
                             from == EquipmentItemType::Hero ? 3 : -1);
        TakeTips();
        advance().OnClickJinJie();
        ExpectTip(tip);
        EXPECT_EQ(piece->_data._level, level_after);
        // Each level gained costs one unit: 2 - (41 - 40) leaves 1, and 0 - (20 - 20) leaves 0.
        EXPECT_EQ(materials().GetItemCount(YiShiYunTie), units - (level_after - level));
        if (units > 0) materials().RemoveItem(YiShiYunTie, materials().GetItemCount(YiShiYunTie));
    }
}

TEST_F(Crafts, AdvancingAWornPieceFromItsPopUpRebuildsItsWearer) {
    ExpectWearerRebuiltAfterAdvancing(true);
}

TEST_F(Crafts, AdvancingAWornPieceRebuildsItsWearerWhoeverOpenedTheDialog) {
    ExpectWearerRebuiltAfterAdvancing(false);
}

// After a step the dialog stays open; at 0.3 s of the shine it shows the next step, and the shine is gone at 1.2 s.
TEST_F(Crafts, TheShineShowsTheNextStepAfterAThirdOfASecond) {
    const auto piece = Own(Sword(30));
    Give(YiShiYunTie, 2);
    advance().ShowJinJie(piece, EquipmentItemType::Bag, -1, -1);
    Step();
    const auto shines = [] {
        std::vector<const Sprite*> glows;
        // With true the search takes in inactive sprites too. Otherwise the glows could not be
        // found once they had gone out, and the last loop would check nothing.
        for (const Sprite* sprite : Shown("advance")->GetAllBelow<Sprite>(true)) {
            if (sprite->picture().path() == "Theme/Glow") glows.push_back(sprite);
        }
        return glows;
    };
    advance().OnClickJinJie();
    ASSERT_EQ(piece->_data._level, 31);
    // The checks lie on both sides of the two marks: 10 steps after the click is early in the
    // shine, 18 is past 0.3 s, 55 still before 1.2 s and 63 after it.
    Step(10);
    ASSERT_TRUE(Shown("advance"));
    ASSERT_EQ(shines().size(), 2u);
    for (const Sprite* glow : shines()) {
        EXPECT_TRUE(glow->object().active());
        EXPECT_EQ(glow->object().alpha, 1);
    }
    Step(8);
    ASSERT_TRUE(Shown("advance"));
    // The piece is at 31 now, so the preview has moved on to 32; the "1" below is what is left of
    // the two units.
    EXPECT_EQ(advance().preview()->_data._level, 32);
    EXPECT_TRUE(Reading("advance", "1"));
    Step(37);
    for (const Sprite* glow : shines()) EXPECT_TRUE(glow->object().active());
    Step(8);
    ASSERT_TRUE(Shown("advance"));
    for (const Sprite* glow : shines()) EXPECT_FALSE(glow->object().active());
}

// A roll rings as an epic find, and each candidate is of quality 4 and the piece's grade, also on a legendary piece.
TEST_F(Crafts, ARollRingsAndItsCandidatesAreOfQualityFourAndThePiecesGrade) {
    // Kept alive by the connection, which outlasts this body.
    const auto heard = std::make_shared<std::vector<std::string>>();
    SoundManager::SoundAsked().Connect(*this, [heard](const std::string& sound) { heard->push_back(sound); });
    std::vector<std::string>& sounds = *heard;
    Give(YiShiYunTie, 1);
    // Quality 5 makes the piece legendary, so a candidate that copied the piece's quality would
    // show 5 instead of the 4 expected.
    const auto piece = Own(Sword(30, 5));
    piece->_data._yuangu = EquipmentData::kAncient;
    // The level of a candidate is the piece's level plus its forge level: 30 + 3 gives the 33
    // checked below.
    piece->_data._forge_level = 3;
    reroll().ShowXiLian(false, piece);
    Step();
    Tap("reroll_attr_0");
    // Dropped after the pick, so that what is heard from here on comes from the roll.
    sounds.clear();
    Tap("reroll_do");
    ASSERT_TRUE(Shown("reroll_result"));
    EXPECT_THAT(sounds, Contains("DropEquipEpic"));
    EXPECT_EQ(piece->_data._xl_index, 1);
    int shown = 0;
    for (const auto& candidate : reroll().candidates()) {
        // The list also holds rows that are not in use; they are inactive and carry no candidate
        // of this roll.
        if (!candidate->object().active()) continue;
        ++shown;
        const EquipmentAttr attr = candidate->GetAttr();
        EXPECT_EQ(attr._quality, 4);
        EXPECT_EQ(attr._yuangu, EquipmentData::kAncient);
        EXPECT_EQ(attr._level, 33);
        EXPECT_GE(attr._value1, 85);
        EXPECT_LE(attr._value1, 115);
    }
    // Without this the test would pass with no candidate shown, since the loop would have skipped
    // them all.
    EXPECT_GT(shown, 0);
}

// --- rerolling ------------------------------------------------------------------------------------------------------

std::vector<eEquipmentAttrType> Pool() {
    // Returned as a copy, so callers can erase from it without changing the shared define.
    return EquipmentDefineAll::Instance()->FindDefine(eEquipmentType::Weapon_Sword)->_random_attrs;
}

// A piece whose extra attributes are the first `count` kinds of the pool.
std::shared_ptr<Equipment> WithKinds(int count) {
    auto piece = Crafts::Sword(30);
    // Keeps the main attribute alone. WithKinds(3) thus has four attributes: the main one at 0 and
    // the extras at 1 to 3.
    piece->_data._attrs.resize(1);
    std::vector<eEquipmentAttrType> kinds = Pool();
    // Takes the main kind out of the copy, so that no extra repeats it. A count beyond the kinds
    // left makes at() throw.
    std::erase(kinds, piece->_data._attrs[0]._type);
    for (int i = 0; i < count; ++i) {
        piece->_data._attrs.push_back(EquipmentAttr{._type = kinds.at(i), ._value1 = 100, ._level = 30, ._quality = 4});
    }
    return piece;
}

int ShownRows(const std::vector<Ref<EquipmentAttrXiLianShow>>& rows) {
    // Rows stay in the list when they are not needed, so the size of the list says nothing; only
    // the active ones count.
    return static_cast<int>(std::ranges::count_if(rows, [](const auto& row) { return row->object().active(); }));
}

TEST_F(Crafts, ARerollIsPaidForAndTheFirstMarksTheAttributeForGood) {
    Give(YiShiYunTie, 2);
    const auto piece = Own(Sword(30));
    Tap("strengthen");
    Tap("reroll");
    ASSERT_TRUE(Shown("reroll"));
    // Asks for a roll with nothing picked. It costs nothing, as the count of 1 after the first
    // real roll shows.
    reroll().OnClickConfirmXiLian();
    ExpectTip("tip_choose_xilian_attr");
    // Before any roll the player may change his mind.
    Tap("reroll_attr_0");
    Tap("reroll_attr_1");
    EXPECT_TRUE(TakeTips().empty());
    // A copy, because the piece's own attribute is what the roll might change. The second row
    // stands for attribute 2.
    const EquipmentAttr before = piece->_data._attrs[2];
    Tap("reroll_do");
    ASSERT_TRUE(Shown("reroll_result"));
    EXPECT_EQ(materials().GetItemCount(YiShiYunTie), 1);
    // Tries to replace before a candidate is picked, which is refused and leaves the result open
    // for the tap on "reroll_keep".
    reroll().ConfirmReplace();
    ExpectTip("tip_replace_xilian_attr");
    Tap("reroll_keep");
    EXPECT_EQ(piece->_data._attrs[2], before);
    // The mark is set by the roll itself: the old attribute was kept, and still no other one can
    // be rerolled.
    EXPECT_EQ(piece->_data._xl_index, 2);
    Tap("reroll_attr_0");
    ExpectTip("tip_only_xl_one_attr");

    Restart();
    // Opened on the reloaded piece, so the lock can only come from the mark saved with it.
    reroll().ShowXiLian(false, Stored());
    Step();
    EXPECT_TRUE(reroll().locked());
    Tap("reroll_attr_0");
    ExpectTip("tip_only_xl_one_attr");
    // Needs no pick: the marked attribute is already the selected one, and the tap on another row
    // was refused.
    Tap("reroll_do");
    Tap("reroll_candidate_0");
    const EquipmentAttr chosen = reroll().candidates().at(0)->GetAttr();
    Tap("reroll_confirm");
    Restart();
    EXPECT_EQ(Stored()->_data._attrs[2], chosen);
    EXPECT_EQ(Stored()->_data._xl_index, 2);
    // Two units for two rolls; keeping the old attribute did not give the first one back.
    EXPECT_EQ(materials().GetItemCount(YiShiYunTie), 0);
}

// Before a pick the list of what a roll can give keeps its room and says what to do, so the dialog stays as it is.
TEST_F(Crafts, TheRerollDialogKeepsItsSizeFromOpeningToThePickAndBackAfterARoll) {
    Give(YiShiYunTie, 1);
    Own(Sword(30));
    Tap("strengthen");
    Tap("reroll");
    const auto size = [] { return Widget::Of(*Shown("reroll")).size(); };
    const Vec2 opened = size();
    EXPECT_THAT(probe::VisibleTexts(), Contains(text::Get("ui_xilian_pick_first")));
    Tap("reroll_attr_0");
    EXPECT_EQ(size(), opened);
    EXPECT_THAT(probe::VisibleTexts(), Not(Contains(text::Get("ui_xilian_pick_first"))));
    Tap("reroll_do");
    ASSERT_TRUE(Shown("reroll_result"));
    EXPECT_EQ(size(), opened);
    // The attribute stays picked after the old one is kept, so the list stays filled and the hint
    // does not return.
    Tap("reroll_keep");
    EXPECT_EQ(size(), opened);
    EXPECT_THAT(probe::VisibleTexts(), Not(Contains(text::Get("ui_xilian_pick_first"))));
}

TEST_F(Crafts, ARerollOfAWornPieceIsStoredWithItsWearer) {
    const auto piece = WearAWeapon(*data()._heros.at(0));
    // The first argument is true for a worn piece and false for the pieces in the bag.
    reroll().ShowXiLian(true, piece);
    Step();
    Tap("reroll_attr_0");
    Tap("reroll_do");
    // The second candidate is taken, so a confirmation that stored the first whatever was picked
    // would fail.
    Tap("reroll_candidate_1");
    const EquipmentAttr chosen = reroll().candidates().at(1)->GetAttr();
    Tap("reroll_confirm");
    Restart();
    // Read from the hero's data after the restart, by slot, since the piece held above belongs to
    // the time before it.
    const auto& worn = data()._heros.at(0)->_charState._equipments0;
    ASSERT_TRUE(worn.contains(kWeaponSlot));
    EXPECT_EQ(worn.at(kWeaponSlot)->_data._attrs.at(1), chosen);
    EXPECT_EQ(worn.at(kWeaponSlot)->_data._xl_index, 1);
}

TEST_F(Crafts, APrimordialPieceCostsTenUnitsARoll) {
    Give(YiShiYunTie, 9);
    const auto piece = Own(Sword(30));
    piece->_data._yuangu = EquipmentData::kPrimordial;
    reroll().ShowXiLian(false, piece);
    Step();
    Tap("reroll_attr_0");
    Tap("reroll_do");
    ExpectTip("tip_no_yuntie");
    EXPECT_FALSE(Shown("reroll_result"));
    EXPECT_EQ(materials().GetItemCount(YiShiYunTie), 9);
    // A refused roll must not mark the attribute, or the piece would be locked to it without
    // having been paid for.
    EXPECT_EQ(piece->_data._xl_index, 0);
    // The tenth unit has another star, so the cost is met only by counting both stacks: 9 + 1 =
    // 10, which leaves none.
    Give(YiShiYunTie, 1, 2);
    Tap("reroll_attr_0");
    Tap("reroll_do");
    EXPECT_TRUE(Shown("reroll_result"));
    EXPECT_EQ(materials().GetItemCount(YiShiYunTie), 0);
}

TEST_F(Crafts, CandidatesAreNewKindsOfQualityFourAtThePiecesLevel) {
    // A fixed seed makes the 2000 draws the same on each run, so the limits on the spread below
    // cannot fail by chance now and then.
    Random::Shared().Seed(5);
    const auto piece = WithKinds(3);
    piece->_data._level = 40;
    piece->_data._forge_level = 3;
    // The list of kinds that may not be drawn: the piece's attributes, the main one included,
    // without the selected attribute 2.
    std::vector<EquipmentAttr> exist(piece->_data._attrs.begin(), piece->_data._attrs.end());
    std::erase_if(exist, [&](const EquipmentAttr& attr) { return attr._type == piece->_data._attrs[2]._type; });
    std::map<eEquipmentAttrType, int> kinds;
    std::set<int> rolls;
    for (int i = 0; i < 2000; ++i) {
        const auto attr = XiLianDlg::GenerateRandomAttr(*piece, exist);
        ASSERT_TRUE(attr);
        EXPECT_FALSE(std::ranges::count(exist, attr->_type, &EquipmentAttr::_type));
        EXPECT_EQ(attr->_quality, 4);
        EXPECT_EQ(attr->_level, 43);
        ++kinds[attr->_type];
        rolls.insert(attr->_value1);
    }
    // The selected attribute's own kind may come back; the rest of the pool is drawn evenly.
    EXPECT_TRUE(kinds.contains(piece->_data._attrs[2]._type));
    const int left = static_cast<int>(kinds.size());
    // Each kind may stray by two fifths from an even share. With ten kinds left, for example, the
    // share is 200 and counts from 120 to 280 pass.
    for (const auto& [kind, count] : kinds) EXPECT_NEAR(count, 2000.0 / left, 2000.0 / left * 0.4) << EnumName(kind);
    EXPECT_EQ(*rolls.begin(), 85);
    EXPECT_EQ(*rolls.rbegin(), 115);
    // From 85 to 115 there are 115 - 85 + 1 = 31 whole numbers, so with both ends reached each of
    // them has come up.
    EXPECT_EQ(rolls.size(), 31u);
}

// The kinds of the pool, each once, without the piece's main kind.
std::vector<eEquipmentAttrType> OtherKinds(const Equipment& piece) {
    std::vector<eEquipmentAttrType> kinds;
    for (const auto kind : Pool()) {
        // Keeps the order of the pool and drops repeats, so the indices used by the tests name
        // different kinds.
        if (kind != piece._data._attrs[0]._type && !std::ranges::count(kinds, kind)) kinds.push_back(kind);
    }
    return kinds;
}

EquipmentAttr Extra(eEquipmentAttrType kind) {
    return EquipmentAttr{._type = kind, ._value1 = 100, ._level = 30, ._quality = 4};
}

TEST_F(Crafts, AnExhaustedPoolOffersFewerCandidates) {
    Give(YiShiYunTie, 5);
    const auto piece = Sword(30);
    piece->_data._attrs.resize(1);
    const auto kinds = OtherKinds(*piece);
    // The first attribute is to be rerolled; of the rest of the pool, all but one are on the piece.
    piece->_data._attrs.push_back(Extra(kinds[0]));
    // Starts at 2, which leaves kinds[1] off the piece. With five kinds the piece carries 0, 2, 3
    // and 4; rerolling 0 frees that kind, so exactly 0 and 1 can be offered.
    for (size_t i = 2; i < kinds.size(); ++i) piece->_data._attrs.push_back(Extra(kinds[i]));
    Own(piece);
    reroll().ShowXiLian(false, piece);
    Step();
    Tap("reroll_attr_0");
    Tap("reroll_do");
    ASSERT_TRUE(Shown("reroll_result"));
    ASSERT_EQ(ShownRows(reroll().candidates()), 2);
    std::set<eEquipmentAttrType> offered;
    for (int i = 0; i < 2; ++i) offered.insert(reroll().candidates()[i]->GetAttr()._type);
    EXPECT_EQ(offered, (std::set{kinds[0], kinds[1]}));
    // A roll with fewer candidates costs the same one unit.
    EXPECT_EQ(materials().GetItemCount(YiShiYunTie), 4);
}

TEST_F(Crafts, ARerollWithNoCandidateAtAllIsRefusedFree) {
    Give(YiShiYunTie, 5);
    const auto piece = Sword(30);
    piece->_data._attrs.resize(1);
    // A legendary's own kind, which no pool holds, and after it every kind of the pool.
    piece->_data._attrs.push_back(Extra(eEquipmentAttrType::IgnoreArmor40));
    for (const auto kind : OtherKinds(*piece)) piece->_data._attrs.push_back(Extra(kind));
    // Skips the main attribute and the one to be rerolled, then adds the main one back: all that
    // blocks a kind. The selected kind is in no pool, so freeing it gives nothing to draw and the
    // result is empty.
    std::vector<EquipmentAttr> exist(piece->_data._attrs.begin() + 2, piece->_data._attrs.end());
    exist.push_back(piece->_data._attrs[0]);
    EXPECT_FALSE(XiLianDlg::GenerateRandomAttr(*piece, exist));

    reroll().ShowXiLian(false, piece);
    Step();
    Tap("reroll_attr_0");
    TakeTips();
    Tap("reroll_do");
    ExpectTip("tip_xilian_no_candidate");
    EXPECT_FALSE(Shown("reroll_result"));
    // The roll is refused before it is paid for or marked: all five units are there and the index
    // is still 0.
    EXPECT_EQ(materials().GetItemCount(YiShiYunTie), 5);
    EXPECT_EQ(piece->_data._xl_index, 0);
}

TEST_F(Crafts, RowsOfAnEarlierPieceAreNotLeftBehind) {
    reroll().ShowXiLian(false, WithKinds(5));
    Step();
    EXPECT_EQ(ShownRows(reroll().rows()), 5);
    // Opened on the second piece without closing the first, so three of the five rows have to be
    // hidden again.
    reroll().ShowXiLian(false, WithKinds(2));
    Step();
    EXPECT_EQ(ShownRows(reroll().rows()), 2);
    EXPECT_FALSE(Shown("reroll_attr_2"));
}

// Row r shows the piece's attribute r + 1, never the main one, and opening forgets the lock of the piece before.
TEST_F(Crafts, TheRowsShowTheExtraAttributesAndOnlyARerolledOneLocksThem) {
    Give(YiShiYunTie, 5);
    const auto marked = WithKinds(4);
    // Marked by hand, as an earlier roll would have left it, so that the dialog opens locked and
    // the next opening has a lock to forget.
    marked->_data._xl_index = 3;
    reroll().ShowXiLian(false, marked);
    Step();
    ASSERT_TRUE(reroll().locked());
    const auto piece = WithKinds(3);
    reroll().ShowXiLian(false, piece);
    Step();
    EXPECT_FALSE(reroll().locked());
    for (int r = 0; r < 3; ++r) EXPECT_EQ(reroll().rows()[r]->GetAttr(), piece->_data._attrs[r + 1]) << r;
    // With units in plenty the button is still unavailable, because nothing has been picked yet.
    EXPECT_FALSE(Shown("reroll")->Find("reroll_do")->Get<ButtonState>()->available());
    TakeTips();
    Tap("reroll_attr_0");
    Tap("reroll_attr_1");
    EXPECT_TRUE(TakeTips().empty());
    // Changing the pick does not mark the piece; only a roll does.
    EXPECT_EQ(piece->_data._xl_index, 0);
}

// The cost is red and the button spent while fewer units than the cost are owned, counted over every star; a roll
// that leaves just the cost keeps the button.
TEST_F(Crafts, TheCostAndTheCountFollowEachRoll) {
    struct Case {
        int yuangu;
        std::vector<std::pair<int, int>> stacks;  // count, star
        const char* cost;
        int owned, left;
    };
    // `owned` is the sum over the stacks and `left` what remains after one roll, or the same
    // number if it cannot be paid. Twelve units at ten a roll leave 2, so the cost turns red
    // afterwards; 5 + 4 = 9 never reach ten.
    const Case cases[] = {
        {EquipmentData::kAncient, {{1, 0}, {2, 3}}, "x1", 3, 2},     {0, {}, "x1", 0, 0},
        {EquipmentData::kPrimordial, {{12, 0}}, "x10", 12, 2},       {0, {{2, 0}}, "x1", 2, 1},
        {EquipmentData::kPrimordial, {{5, 0}, {4, 2}}, "x10", 9, 9},
    };
    const auto can_roll = [] { return Shown("reroll")->Find("reroll_do")->Get<ButtonState>()->available(); };
    for (const Case& each : cases) {
        SCOPED_TRACE(&each - cases);
        // Clears what the case before left over, so that the owned count is the sum of this case's
        // stacks.
        materials().RemoveItem(YiShiYunTie, materials().GetItemCount(YiShiYunTie));
        for (const auto& [count, star] : each.stacks) Give(YiShiYunTie, count, star);
        // Made a std::string so that the texts are compared and not the two pointers.
        const int cost = each.cost == std::string("x10") ? 10 : 1;
        const auto piece = WithKinds(3);
        piece->_data._yuangu = each.yuangu;
        reroll().ShowXiLian(false, piece);
        Step();
        ASSERT_TRUE(Reading("reroll", each.cost));
        EXPECT_EQ(IsRed(Reading("reroll", each.cost)->color()), each.owned < cost);
        EXPECT_TRUE(Reading("reroll", std::to_string(each.owned)));
        Tap("reroll_attr_0");
        EXPECT_EQ(can_roll(), each.owned >= cost);
        if (each.owned >= cost) {
            Tap("reroll_do");
            ASSERT_TRUE(Shown("reroll_result"));
            Tap("reroll_keep");
        }
        // Checked whether or not a roll took place; the label, the colour and the button below
        // must then agree with the new count, without the dialog being opened again.
        EXPECT_EQ(materials().GetItemCount(YiShiYunTie), each.left);
        EXPECT_TRUE(Reading("reroll", std::to_string(each.left)));
        EXPECT_EQ(IsRed(Reading("reroll", each.cost)->color()), each.left < cost);
        EXPECT_EQ(can_roll(), each.left >= cost);
        reroll().OnClickClose();
    }
}

// A later roll of the rerolled attribute is paid again, keeps the mark where it is and forgets the candidate picked.
TEST_F(Crafts, ANewRollForgetsThePickedCandidate) {
    Give(YiShiYunTie, 3);
    const auto piece = Own(WithKinds(3));
    // Opens the dialog with attribute 1 already selected and locked, so the roll can be tapped
    // without a pick.
    piece->_data._xl_index = 1;
    reroll().ShowXiLian(false, piece);
    Step();
    const auto can_confirm = [] {
        return Shown("reroll_result")->Find("reroll_confirm")->Get<ButtonState>()->available();
    };
    Tap("reroll_do");
    ASSERT_TRUE(Shown("reroll_result"));
    Tap("reroll_candidate_0");
    EXPECT_TRUE(can_confirm());
    // Rolls again directly while the result is still open. It is paid like the first: 3 - 1 - 1
    // leaves the 1 checked below.
    reroll().ShowReplaceDlg();
    Step();
    EXPECT_FALSE(can_confirm());
    EXPECT_EQ(ShownRows(reroll().candidates()), 3);
    EXPECT_EQ(materials().GetItemCount(YiShiYunTie), 1);
    EXPECT_EQ(piece->_data._xl_index, 1);
    TakeTips();
    reroll().ConfirmReplace();
    ExpectTip("tip_replace_xilian_attr");
    // WithKinds() gives its extras fixed values, so a fresh piece serves as the reference for an
    // attribute nothing has replaced.
    EXPECT_EQ(piece->_data._attrs[1], WithKinds(3)->_data._attrs[1]);
}

// What a roll can give is listed normal kinds first, then rare, then epic, each by kind; the kinds of the piece's
// other attributes are struck through, the selected attribute's own kind is not.
TEST_F(Crafts, TheKindsARollCanGiveAreListedByQualityThenKind) {
    using enum eEquipmentAttrType;
    // The shared define is changed in place, since the dialog takes its kinds from there. The new
    // pool is deliberately out of order, so a list that merely followed it would fail.
    for (EquipmentDefine& define : EquipmentDefineAll::Instance()->_equips_defines) {
        if (define._type == eEquipmentType::Weapon_Sword)
            define._random_attrs = {AtkSpeed, PhysicToFireDamage, Attr_Vit, Damage_Percent, Attr_Str};
    }
    const auto piece = Sword(30);
    // The main kind is not in the new pool. Row 2 stands for attribute 3, so the selected kind is
    // Attr_Vit, which must be listed without being struck through, while Attr_Str and AtkSpeed
    // block themselves.
    piece->_data._attrs = {Extra(Attr_Dex), Extra(Attr_Str), Extra(AtkSpeed), Extra(Attr_Vit)};
    piece->_data._attrs[0]._is_main = true;
    reroll().ShowXiLian(false, piece);
    Step();
    Tap("reroll_attr_2");
    std::vector<std::string> lines;
    for (const auto* row : Shown("reroll")->GetAllBelow<EquipmentAttrCandidate>()) lines.push_back(row->_desc->text());
    const std::pair<eEquipmentAttrType, bool> expected[] = {
        {Attr_Str, true}, {Attr_Vit, false}, {Damage_Percent, false}, {AtkSpeed, true}, {PhysicToFireDamage, false}};
    ASSERT_EQ(lines.size(), std::size(expected));
    for (size_t i = 0; i < lines.size(); ++i) {
        const auto& [kind, struck] = expected[i];
        const std::string words = text::Get("equipattr_" + EquipmentAttr::GetStringBase(kind));
        // The text of a kind holds a place for its value, so only the part before the brace is
        // compared. Where there is no brace, find() gives npos and substr() takes the whole text.
        EXPECT_NE(lines[i].find(words.substr(0, words.find('{'))), std::string::npos) << i << ": " << lines[i];
        EXPECT_EQ(lines[i].find(text::Get("ui_already_exist")) != std::string::npos, struck) << i << ": " << lines[i];
    }
}

TEST_F(Crafts, ARerollOfAWornPieceFromItsPopUpRebuildsItsWearer) {
    ExpectWearerRebuiltAfterRerolling(true);
}

TEST_F(Crafts, ARerollOfAWornPieceRebuildsItsWearerWhoeverOpenedTheDialog) {
    ExpectWearerRebuiltAfterRerolling(false);
}

}  // namespace
