/*
 * Pins down how a piece of equipment is stored, read, scored, dismantled, advanced and named,
 * mostly by comparing exact texts and numbers. Pieces enter a test either as JSON through Load,
 * which truncates and clamps what it reads, or field by field through Made, and leave as text
 * through Stored. The saving tests go further: they edit a piece that lies in the bag or is worn
 * by a hero, then read the store back or restart the game data to see what survived. Some tests
 * change shared state, such as the language, the level limit and the shown hero, so the order of
 * steps inside a test matters.
 */
#include "items/equipment/equipment.h"

#include <cmath>
#include <utility>

#include "core/data_control.h"
#include "items/equipment/equipment_generator.h"
#include "items/equipment/gem.h"
#include "items/materials/equip_mat_item_type.h"
#include "items/storage/equipment_bag.h"
#include "platform/base/random.h"
#include "platform/store/store.h"
#include "platform/text/json.h"
#include "platform/text/text.h"
#include "support/game_test.h"
#include "units/char_control.h"

namespace {

using enum eEquipmentAttrType;

class EquipmentTest : public GameTest {};

constexpr std::string_view kFullText =
    R"({"t":4,"lv":60,"flv":7,"q":5,"yg":1,"bp":13,"xl":2,"gi":204,"st":101,"u":123,"lk":1,)"
    R"("a":[{"t":1,"v1":81,"v2":100},{"t":2,"v1":104},{"t":30,"v1":115}]})";

// The parse result is dereferenced without a check, so the text has to be valid JSON; texts that
// may not parse go through Json::Parse directly. The 0 becomes the piece's save id.
Equipment Load(std::string_view text) {
    return Equipment(0, *Json::Parse(text));
}

// Comparing the dumped text rather than fields makes the key order and the left-out fields part of
// what is checked.
std::string Stored(const Equipment& piece) {
    return Equipment::GetEquipmentJson(piece).Dump();
}

TEST_F(EquipmentTest, IsStoredInItsExactForm) {
    Equipment full(eEquipmentType::Weapon_Pike, 60, 7, 5, 1, 123, true,
                   {{Damage, 81, 100}, {Attr_Str, 104}, {CritRate, 115}}, 2, 204, eSuitType::YiShenShiDan);
    // The constructor takes no bag position, so it is set by hand to match "bp":13.
    full._bag_pos = 13;
    EXPECT_EQ(Stored(full), kFullText);
    EXPECT_EQ(Stored(Load(kFullText)), kFullText);
    // Type 4, quality 5 and design 123 together make this piece the hammer; changing one of them
    // in kFullText would break this check.
    EXPECT_TRUE(Equipment::IsHammer(Load(kFullText)._data));
    EXPECT_EQ(full.Clone()->_data, full._data);
    // A clone carries the same data but not the place in the bag: 13 here becomes 0.
    EXPECT_EQ(full.Clone()->_bag_pos, 0);

    // An empty object still gives a piece, with level 1 rather than 0. The type, level, quality,
    // bag position and attribute list are written even at their defaults, while the other fields
    // are left out.
    EXPECT_EQ(Stored(Load("{}")), R"({"t":0,"lv":1,"q":0,"bp":0,"a":[]})");
    // Fractions are cut, not rounded, so 20.9 gives type 20. A lock value of 2 does not lock, and
    // so "lk" is gone from the output.
    EXPECT_EQ(Stored(Load(R"({"lk":2,"t":20.9,"lv":7.5,"u":0})")), R"({"t":20,"lv":7,"q":0,"bp":0,"a":[]})");
}

TEST_F(EquipmentTest, ThousandsOfPiecesGoThereAndBack) {
    for (int i = 0; i < 5000; ++i) {
        // Levels run from 1 to 61 and qualities from 0 to 5. As 61 and 6 share no factor, every
        // pair of them comes up within 366 rounds, well inside the 5000.
        const auto made = EquipmentGenerator::GenerateEquipment(1 + i % 61, 0, 0, {}, -1, i % 6, 0.5f, 0, 40);
        made->_bag_pos = i % 256;
        made->_locked = i % 7 == 0;
        made->_data.SetForgeLv(i % 31);
        const Equipment loaded = Load(Stored(*made));
        // This compares the data including what is derived on loading, such as each attribute's
        // level and quality, which the stored text does not hold. The text comparison after it
        // also covers the lock and bag position.
        ASSERT_EQ(loaded._data, made->_data) << Stored(*made);
        ASSERT_EQ(Stored(loaded), Stored(*made));
        ASSERT_EQ(loaded._descname, made->_descname);
    }
}

// Asks a piece everything that a screen or a stat sheet would. A missing text would log an error.
void ExpectUsable(const Json& json) {
    // The JSON need not be an object: callers also pass bare numbers, strings, null and arrays,
    // and each must still yield a piece.
    const Equipment piece(0, json);
    // Adds the input to every failure message below, without which a failure among thousands of
    // damaged texts could not be traced.
    SCOPED_TRACE(json.Dump());
    for (const EquipmentAttr& attr : piece._data._attrs) {
        EquipmentAttr::GetAttrDesc(attr, EquipmentAttr::GetQuality(attr._type));
        EXPECT_TRUE(std::isfinite(piece.GetAttr(attr._type)));
    }
    // The calls without an expectation are made for their side effects alone: they must return,
    // and not ask for a text that does not exist.
    piece.Gs();
    piece.GetAttr2(Damage);
    Equipment::GetPartDesc(piece._data._type);
    Suit::GetName(piece._data._suit_id, 2, false);
    Suit::GetDesc(piece._data._suit_id, 2);
    EXPECT_TRUE(IsGem(Gem::GetGemMatType(piece._data._gem_info)));
    EXPECT_TRUE(IsBaseMaterial(piece.GetSellMatType()));
    EXPECT_TRUE(piece.GetIconTexture().empty() || piece.GetIconTexture().Exists());
    EXPECT_GE(ItemBase::GetItemScore(&piece, 1), 0);
    EXPECT_GT(ItemBase::GetSellValue(&piece, eShopCoinType::Gold), 0);
    // Whatever loading made of the damaged input must be stable: storing the piece and loading it
    // again may not change it a second time.
    EXPECT_EQ(Load(Stored(piece))._data, piece._data);
}

TEST_F(EquipmentTest, DamagedTextsGiveUsablePieces) {
    // The values cover a wrong sign, numbers past the ends of the tables, wrong JSON kinds and
    // nested junk. 1e30 matters because converting a floating-point number to an int that cannot
    // hold it is undefined in C++, so the range has to be dealt with before the conversion.
    const Json hostile = *Json::Parse(R"([-1, 0, 6, 57, 191, 1e30, -1e30, "x", null, [], [1, {}], {"t": 1}])");
    const Json whole = *Json::Parse(kFullText);
    for (const Json& value : hostile.items()) {
        ExpectUsable(value);
        // Replaces one field at a time in a fresh copy of the full piece, so the other eleven
        // fields stay valid and a failure points at one field.
        for (const auto& field : whole.fields()) ExpectUsable(Json(whole).Set(field.first, value));
        // The same value goes into the type and both rolls of a single attribute, which the loop
        // over the top-level fields does not reach.
        const Json attr = Json::MakeObject({{"t", value}, {"v1", value}, {"v2", value}});
        ExpectUsable(Json(whole).Set("a", Json::MakeArray({attr})));
    }

    Random random(4);
    constexpr std::string_view kNoise = "0123456789-e.,:\"{}[]";
    for (int i = 0; i < 3000; ++i) {
        std::string text(kFullText);
        const int place = random.Range(0, text.size());
        // Removes a few characters and puts in a few copies of one noise character. The noise
        // consists of JSON's own punctuation and digits, so that a fair share of the results still
        // parses and reaches the piece.
        text.replace(place, random.Range(0, 6), random.Range(0, 4), kNoise[random.Range(0, kNoise.size())]);
        if (const auto json = Json::Parse(text)) ExpectUsable(*json);
        // Cuts the text off and closes it again: cut after 6 characters it becomes {"t":4}. The
        // cut stays in range because the replacement above removes characters only from that place
        // on. Texts that do not parse are skipped.
        if (const auto json = Json::Parse(text.substr(0, place) + "}")) ExpectUsable(*json);
    }

    // Loading pulls a quality of 9 down to 5 and a design of -4 up to 0, which shows in the icon
    // name.
    const Equipment clamped = Load(R"({"t":1,"q":9,"u":-4})");
    EXPECT_EQ(clamped._data._quality, 5);
    EXPECT_EQ(clamped._iconName, "Weapon_Sword0");
    // 104900 is made up of 100000 for quality 1, 4000 for two levels and 900 for type 1.
    EXPECT_EQ(Load(R"({"t":1,"lv":2,"q":1})").Gs(), 104900);
}

TEST_F(EquipmentTest, SumsItsAttributesAndItsGem) {
    // Quality 3 at level 10 + 10: strength is 3.2 a level, and 3.4 where it has been rerolled.
    const Equipment helm = Load(R"({"t":20,"lv":10,"flv":10,"q":3,"xl":2,"gi":102,"a":[)"
                                R"({"t":5,"v1":100},{"t":2,"v1":40},{"t":2,"v1":120}]})");
    // The first line of a piece counts double: 3.2 a level over 20 levels is 64, shown here as
    // 128.
    EXPECT_EQ(helm.GetAttr(Attr_Vit), 128);
    // The three terms are the roll of 40, raised to 50 percent of 64, then the rerolled line, then
    // the gem.
    EXPECT_EQ(helm.GetAttr(Attr_Str), 32 + 78 + 90);
    // With true, only the first line of that attribute counts, plus the gem; the rerolled 78 drops
    // out.
    EXPECT_EQ(helm.GetAttr(Attr_Str, true), 32 + 90);
    EXPECT_TRUE(helm.GetAttr2(Damage).empty());
    // The terms fit 2000 for each of the 20 levels, 100000 for each step of quality, 1000 less 100
    // times the type 20, the gem, and a tenth of the first roll.
    EXPECT_EQ(helm.Gs(), 40000 + 300000 - 1000 + 3000000 + 10);
    // For a hero's main attribute the score is a hundred times GetAttr(..., true) plus the full
    // level: 122 * 100 + 20.
    EXPECT_EQ(helm.Gs(eCharType::Str), 12220);

    using SP = eEquipmentChooseSP;
    // Earlier preferences weigh more: 9 for the first, 3 for the second and 1 for the third. The
    // defense score equals the vitality of 128, and the suit adds 0 as the helm has none.
    EXPECT_EQ(helm.GetSpListValue({SP::MainAttr, SP::Vit, SP::Defense, SP::Suit}, Attr_Str), 9 * 200 + 3 * 128 + 128);

    const Equipment sword = Load(R"({"t":1,"lv":50,"q":4,"a":[{"t":1,"v1":85,"v2":100},{"t":115,"v1":100}]})");
    // The two numbers are the ends of the damage range: the full roll gives 696, and 85 percent of
    // it, cut to a whole number, gives 591.
    EXPECT_EQ(sword.GetAttr2(Damage), (std::vector<float>{591, 696}));

    text::SetLanguage(Language::English);
    // The text shows 81 for the rerolled line, 3.4 * 20 * 1.2 cut down, although the sum above
    // counts 78 for it. The two come from different calculations and must not be unified without
    // changing one expectation.
    EXPECT_EQ(EquipmentAttr::GetAttrDesc(helm._data._attrs[2], eEquipmentAttrQuality::Normal), "Strength +81");
    EXPECT_EQ(EquipmentAttr::GetAttrDesc(sword._data._attrs[0], eEquipmentAttrQuality::Normal), "Damage 591-696");
    EXPECT_EQ(EquipmentAttr::GetAttrDesc(sword._data._attrs[1], eEquipmentAttrQuality::Epic),
              "[ff8800]Critical damage +140%[ffffff]");
}

TEST_F(EquipmentTest, DismantlesByLevelTypeAndQuality) {
    struct Case {
        const char* json;
        int kind, count, star;
    };
    for (const Case& c : {Case{R"({"t":1,"lv":10,"q":1})", 0, 1, 0}, Case{R"({"t":10,"lv":11,"q":2})", 2, 2, 1},
                          Case{R"({"t":23,"lv":60,"q":4,"a":[{"t":88,"v1":90},{"t":89,"v1":90}]})", 9, 18, 2}}) {
        const Equipment piece = Load(c.json);
        EXPECT_EQ(std::tuple(ToInt(piece.GetSellMatType()), piece.GetSellMatCount(), piece.GetSellMatStar()),
                  std::tuple(c.kind, c.count, c.star));
    }
}

TEST_F(EquipmentTest, AdvancesToTheHighestLevelAndThenThirtyMore) {
    const int highest = DataControl::Instance()->_maxEquipLevel;
    Equipment piece = Load(R"({"t":20,"q":4,"a":[{"t":5,"v1":100}]})");
    // Two levels below the limit leaves 2 steps in level and then 30 in forge level, hence the 32
    // steps counted.
    piece.SetLevel(highest - 2);
    int steps = 0;
    while (piece._data.Forge()) ++steps;
    EXPECT_EQ(steps, 32);
    EXPECT_EQ(piece._data._attrs[0]._level, highest + 30);
    EXPECT_EQ(piece._data.RequireLv(), highest);

    // One line of this attribute anywhere in the list is enough to drop the required level to 0.
    piece._data._attrs.push_back({NotRequireLv});
    EXPECT_EQ(piece._data.RequireLv(), 0);
}

TEST_F(EquipmentTest, EditsInTheBagAreSavedAtOnce) {
    const auto piece = EquipmentGenerator::GenerateEquipment(30, 0, 0, eEquipmentType::Chest, -1, 4, 0, 0, 0);
    ASSERT_TRUE(EquipmentBag::Instance()->AddItem(piece, false));
    // A reference into the piece's own list, not a copy, because the calls below recognise a line
    // by its identity.
    const auto& attrs = piece->_data._attrs;
    const EquipmentAttr rerolled{DrawLife, 111, 0, 30, 4};

    // Neither of these two calls may do anything: the first line cannot be rerolled, and a copy of
    // a line is not one of the piece's lines even though its values are equal.
    piece->SetXiLianAttr(false, attrs[0], rerolled);
    piece->SetXiLianAttr(false, attrs[2].Clone(), rerolled);
    EXPECT_EQ(piece->_data._xl_index, 0);

    // Reads the store directly instead of asking the bag, so that an edit which only reached
    // memory fails the check.
    const auto expect_saved = [&] {
        const auto stored = store::Get<std::string>("bag_item" + std::to_string(piece->_save_id));
        EXPECT_EQ(Load(stored)._data, piece->_data);
    };
    piece->SetXiLianAttr(false, attrs[2], rerolled);
    EXPECT_EQ(attrs[2], rerolled);
    EXPECT_TRUE(piece->IsXiLianAttr(attrs[2]));
    // After the reroll attrs[2] equals rerolled in value, yet only the line inside the piece
    // counts as the rerolled one.
    EXPECT_FALSE(piece->IsXiLianAttr(rerolled));
    expect_saved();
    piece->SetSuitAttr(false, eSuitType::ExVit);
    expect_saved();
    EXPECT_TRUE(piece->JinJie(false));
    expect_saved();
}

TEST_F(EquipmentTest, EditsOfAWornPieceAreSavedWithTheShownHero) {
    // Both lookups run anew at every call, so after Restart they see the heroes that DataControl
    // holds then rather than pointers taken earlier.
    const auto hero = [] { return DataControl::Instance()->_heros[0].get(); };
    const auto weapon = [&] { return hero()->_charState.GetCurrentEquipments().at(3); };
    // A clone of the worn weapon that no hero wears. Its later edit must not end up in the
    // weapon's place.
    const auto stranger = weapon()->Clone();

    // With no hero shown, an edit to a worn piece stays in memory only, so the restart below
    // brings back a weapon without the suit.
    const auto before = std::exchange(Equipment::_shown_hero, [] { return nullptr; });
    weapon()->SetSuitAttr(true, eSuitType::ExStr);
    Restart();
    EXPECT_EQ(weapon()->_data._suit_id, eSuitType::None);

    Equipment::_shown_hero = hero;
    weapon()->SetSuitAttr(true, eSuitType::ExStr);
    // Comes after the weapon's own edit on purpose: had the stranger been saved too, ExDex would
    // have replaced ExStr.
    stranger->SetSuitAttr(true, eSuitType::ExDex);
    Equipment::_shown_hero = before;
    Restart();
    EXPECT_EQ(weapon()->_data._suit_id, eSuitType::ExStr);
}

// Each of a hero's two sets keeps its pieces under keys of its own.
TEST_F(EquipmentTest, AWornPieceIsSavedUnderItsHerosCurrentSet) {
    CharControl* hero = data()._heros.at(2).get();
    const auto piece = std::make_shared<Equipment>(eEquipmentType::Acce, 20, 0, 1, 0, 0, false,
                                                   std::vector<EquipmentAttr>{{Attr_Str, 100}}, 0, 0, eSuitType::None);
    const auto before = std::exchange(Equipment::_shown_hero, [hero] { return hero; });
    // Set 0 has no number in its key, while set 1 puts a 1 after "equip". The last part is the
    // slot, 4.
    for (const auto& [set, key, other] :
         {std::tuple{1, "hero2_equip1_4", "hero2_equip_4"}, {0, "hero2_equip_4", "hero2_equip1_4"}}) {
        // Both keys are emptied first, so that what is found afterwards can only come from this
        // round's edit. In the second round the piece already has the suit, and setting it again
        // must still write.
        store::Delete(key);
        store::Delete(other);
        hero->_charState._currentEquipmentsIndex = set;
        hero->_charState.GetCurrentEquipments()[4] = piece;
        const int version = data().GetSaveVersion();
        piece->SetSuitAttr(true, eSuitType::ExVit);
        EXPECT_EQ(Load(store::Get<std::string>(key))._data._suit_id, eSuitType::ExVit) << key;
        EXPECT_FALSE(store::Has(other)) << other;
        // Editing a worn piece leaves the save version alone, unlike a successful advance of a
        // piece in the bag, which raises it by one.
        EXPECT_EQ(data().GetSaveVersion(), version);
    }
    Equipment::_shown_hero = before;
}

// Builds a piece without the clamping of Load, so that qualities such as -1 or 7 reach the code
// under test. The design moves to the end of the parameters because few tests need it.
Equipment Made(eEquipmentType type, int level, int forge, int quality, int yuangu, std::vector<EquipmentAttr> attrs,
               int xl = 0, int gem = 0, eSuitType suit = eSuitType::None, int design = 0) {
    return Equipment(type, level, forge, quality, yuangu, design, false, std::move(attrs), xl, gem, suit);
}

TEST_F(EquipmentTest, LoadsEveryFieldAndTheAttributeCopies) {
    const Equipment pike(7, *Json::Parse(R"({"t":4,"q":5,"u":123,"a":[{"t":1,"v1":82,"v2":100}]})"));
    // In the expected attribute, the 1 and the 5 are the piece's level and quality copied into the
    // line, and the final true marks the first line.
    EXPECT_EQ(pike._data, Made(eEquipmentType::Weapon_Pike, 1, 0, 5, 0, {{Damage, 82, 100, 1, 5, 0, true}}, 0, 0,
                               eSuitType::None, 123)
                              ._data);
    EXPECT_EQ(std::tuple(pike._save_id, pike._bag_pos, pike._locked, pike._iconName),
              std::tuple(7, 0, false, std::string("Weapon_PikeF23")));

    // Each line copies the full level, 20 + 2, and the piece's quality 3. The line that "xl"
    // points at gets 4 instead, which is what sets the two otherwise equal critical chances apart.
    const Equipment ring = Load(R"({"t":30,"lv":20,"flv":2,"q":3,"xl":2,"a":[{"t":2,"v1":100},)"
                                R"({"t":30,"v1":100},{"t":30,"v1":100}]})");
    const std::vector<EquipmentAttr> copies{
        {Attr_Str, 100, 0, 22, 3, 0, true}, {CritRate, 100, 0, 22, 3}, {CritRate, 100, 0, 22, 4}};
    EXPECT_EQ(ring._data._attrs, copies);
    EXPECT_EQ(Load(R"({"t":30,"q":3,"a":[{"t":2,"v1":100},{"t":30,"v1":100}]})")._data._attrs[1]._quality, 3);

    const Equipment truncated = Load(R"({"t":1,"lv":12.9,"flv":3.7,"q":4})");
    EXPECT_EQ(std::pair(truncated._data._level, truncated._data._forge_level), std::pair(12, 3));
    const Equipment rounded = Load(R"({"t":1.9,"lv":12.7,"bp":3.99,"a":[{"t":30.6,"v1":99.9,"v2":-0.5}]})");
    EXPECT_EQ(std::tuple(rounded._data._type, rounded._bag_pos), std::tuple(eEquipmentType::Weapon_Sword, 3));
    // Attribute numbers are cut toward zero as well: 30.6 becomes 30, 99.9 becomes 99 and -0.5
    // becomes 0.
    EXPECT_EQ(rounded._data._attrs, (std::vector<EquipmentAttr>{{CritRate, 99, 0, 12, 0, 0, true}}));
    // The lock is read as a whole number, so 1.7 locks and -1 does not.
    for (const auto& [text, locked] : {std::pair{R"({"lk":1})", true},
                                       {R"({"lk":2})", false},
                                       {R"({"lk":0})", false},
                                       {R"({"lk":-1})", false},
                                       {R"({"lk":1.7})", true},
                                       {"{}", false}}) {
        EXPECT_EQ(Load(text)._locked, locked) << text;
    }
}

TEST_F(EquipmentTest, WritesOnlyWhatItHas) {
    Equipment chest =
        Made(eEquipmentType::Chest, 30, 0, 3, 0, {{Armor, 100}, {Attr_Str, 90}}, 0, 0, eSuitType::None, 5);
    chest._bag_pos = 7;
    // With no forge level, gem, suit or lock, none of those keys appears, and an attribute without
    // a second roll has no "v2".
    EXPECT_EQ(Stored(chest), R"({"t":23,"lv":30,"q":3,"bp":7,"u":5,"a":[{"t":27,"v1":100},{"t":2,"v1":90}]})");
    Equipment sword = Made(eEquipmentType::Weapon_Sword, 50, 3, 4, 1, {{Damage, 77, 96}, {CritRate, 100}}, 2, 305,
                           eSuitType::WuJinYuanQuan);
    sword._bag_pos = 2;
    sword._locked = true;
    EXPECT_EQ(Stored(sword), R"({"t":1,"lv":50,"flv":3,"q":4,"yg":1,"bp":2,"xl":2,"gi":305,"st":18,"lk":1,"a":[)"
                             R"({"t":1,"v1":77,"v2":96},{"t":30,"v1":100}]})");
}

TEST_F(EquipmentTest, ValuesFollowThePiecesOwnFields) {
    using Type = eEquipmentType;
    // An accessory at level 20 of quality 3, whose second critical chance has been rerolled.
    const Equipment ring = Made(Type::Acce, 20, 0, 3, 0, {{Attr_Str, 100}, {CritRate, 100}, {CritRate, 100}}, 2);
    EXPECT_FLOAT_EQ(ring.GetAttr(CritRate), 6.4f + 6.8f);
    EXPECT_FLOAT_EQ(ring.GetAttr(CritRate, true), 6.4f);

    const Equipment twice = Made(Type::Acce, 20, 0, 2, 0, {{Attr_Str, 100}, {Attr_Str, 100}});
    // At quality 2 and level 20 a line is worth 58. The first one counts double as 116, so
    // together they make 174.
    EXPECT_EQ(twice.GetAttr(Attr_Str), 174);
    EXPECT_EQ(twice.GetAttr(Attr_Str, true), 116);
    // Only the doubled first line enters the hero's score, 116 * 100 + 20; for dexterity, which
    // the piece lacks, just the level of 20 is left.
    EXPECT_EQ(twice.Gs(eCharType::Str), 11620);
    EXPECT_EQ(twice.Gs(eCharType::Dex), 20);
    EXPECT_EQ(twice.GetSPValue(eEquipmentChooseSP::MainAttr, Attr_Str), 174);

    const Equipment sword = Made(Type::Weapon_Sword, 50, 0, 4, 0, {{Damage, 120, 40}});
    // The sum gives 807 for a roll of 120, whereas the range below it gives 835. A second roll of
    // 40 is raised to 50, half of 696, which is 348.
    EXPECT_EQ(sword.GetAttr(Damage, true), 807);
    EXPECT_EQ(sword.GetAttr2(Damage), (std::vector<float>{835, 348}));
    EXPECT_TRUE(sword.GetAttr2(Armor).empty());

    // The same gem code gives different attributes by slot: a damage percentage on a weapon and
    // critical chance on a shield. A code of 1 gives the shield nothing.
    EXPECT_EQ(Made(Type::Weapon_Sword, 50, 0, 4, 0, {}, 0, 109).GetAttr(Damage_Percent, true), 30);
    EXPECT_EQ(Made(Type::Shield, 50, 0, 4, 0, {}, 0, 109).GetAttr(CritRate), 20);
    EXPECT_EQ(Made(Type::Shield, 50, 0, 4, 0, {}, 0, 1).GetAttr(CritRate), 0);

    // Quality 1 at level 20, with copies in the lines that say otherwise. Only the sums count the reroll.
    const std::vector<EquipmentAttr> stale{
        {Attr_Str, 100, 0, 1, 5, 2, true}, {CritRate, 100, 0, 1, 5, 2, true}, {CritRate, 100, 0, 1, 5, 2, true}};
    const Equipment amulet = Made(Type::Acce, 20, 0, 1, 0, stale, 2);
    // The rerolled line counts 6.8, just as on the quality 3 ring above, so its worth does not
    // depend on the piece's own quality of 1.
    EXPECT_FLOAT_EQ(amulet.GetAttr(CritRate), 5.f + 6.8f);
    EXPECT_EQ(amulet.GetAttr(Attr_Str), 100);
    // Both rolls are summed over the two lines: 5 + 5 for the first rolls, and 2.5 + 2.5 for the
    // second rolls of 0, which are raised to 50. The reroll is not counted.
    EXPECT_EQ(amulet.GetAttr2(CritRate), (std::vector<float>{10, 5}));
    EXPECT_FLOAT_EQ(Made(Type::Acce, 20, 0, 1, 0, stale).GetAttr(CritRate), 10);

    // A red gem of two stars: strength on a helm, critical chance elsewhere. A code of 100 holds no gem.
    const Equipment helm = Made(Type::Head, 20, 0, 1, 0, {{Attr_Str, 100}}, 0, 103);
    EXPECT_EQ(std::pair(helm.GetAttr(Attr_Str), helm.GetAttr(Attr_Str, true)), std::pair(220.f, 220.f));
    EXPECT_EQ(helm.GetAttr(Attr_Dex), 0);
    // The range leaves the gem out: 100 and 50 come from the line alone, while GetAttr adds the
    // gem's 120 to reach 220.
    EXPECT_EQ(helm.GetAttr2(Attr_Str), (std::vector<float>{100, 50}));
    EXPECT_EQ(helm.Gs(eCharType::Str), 22020);
    EXPECT_EQ(Made(Type::Head, 20, 0, 1, 0, {{Attr_Str, 100}}, 0, 100).GetAttr(Attr_Str), 100);
    EXPECT_FLOAT_EQ(Made(Type::Shield, 20, 0, 1, 0, {{Attr_Str, 100}}, 0, 103).GetAttr(CritRate), 8);

    // Any main attribute but strength and agility reads intelligence, from its first line.
    const Equipment mixed = Made(Type::Weapon_Sword, 20, 0, 1, 0, {{Attr_Str, 100}, {Attr_Int, 100}, {Attr_Str, 100}});
    EXPECT_EQ(mixed.Gs(eCharType::Str), 10020);
    EXPECT_EQ(std::pair(mixed.Gs(eCharType::Int), mixed.Gs(eCharType::All)), std::pair(5020.f, 5020.f));
}

TEST_F(EquipmentTest, ScoresForTheBagAndThePreferences) {
    using Type = eEquipmentType;
    // 964908 splits into 400000 for quality 4, 64000 for level 32, 500000 for the yuangu mark, 900
    // for type 1 and 8 from the first roll of 87.
    EXPECT_EQ(Made(Type::Weapon_Sword, 30, 2, 4, 1, {{Damage, 87, 100}}).Gs(), 964908);
    // For a design from 100 up, the design number itself closes the score in place of the tenth of
    // the roll: 123 here, 112 further down. The design of 50 adds nothing.
    EXPECT_EQ(Made(Type::Chest, 50, 0, 5, 0, {{Armor, 100}}, 0, 305, eSuitType::None, 123).Gs(), 3598823);
    // A gem code of 1 adds two million where a real gem adds three, and a code of 100 adds none.
    EXPECT_EQ(Made(Type::Chest, 50, 0, 5, 0, {{Armor, 100}}, 0, 1, eSuitType::None, 123).Gs(), 2598823);
    EXPECT_EQ(Made(Type::Weapon_Sword, 50, 2, 4, 1, {{Damage, 87, 110}}, 0, 1, eSuitType::None, 50).Gs(), 3004908);
    EXPECT_EQ(Made(Type::Chest, 50, 0, 5, 0, {{Attr_Vit, 100}}, 0, 0, eSuitType::None, 112).Gs(), 598812);
    EXPECT_EQ(Made(Type::Acce, 10, 0, 0, 0, {{Attr_Str, 119}}, 0, 205).Gs(), 3018011);
    EXPECT_EQ(Made(Type::Acce, 10, 0, 0, 0, {{Attr_Str, 119}}, 0, 100).Gs(), 18011);

    using SP = eEquipmentChooseSP;
    const Equipment suited = Made(Type::Chest, 50, 0, 4, 2, {{Armor, 100}}, 0, 0, eSuitType::UltraVit);
    // A preference may be listed more than once and counts each time: 9 for the suit, 3 * 2 for
    // the yuangu value of 2, then 1 and 1 for the repeated suit make 17.
    EXPECT_EQ(suited.GetSpListValue({SP::Suit, SP::YuanGuTaiGu, SP::Suit, SP::Suit}, Attr_Str), 17);
    EXPECT_EQ(suited.GetSPValue(SP::None, Armor) + suited.GetSPValue(SP::All, Armor), 0);
    EXPECT_EQ(Made(Type::Chest, 50, 0, 4, 2, {{Armor, 100}}).GetSPValue(SP::Suit, Armor), 0);

    // Strength 100, its two percentages 10 and 20, epic critical chance 14 and dodge 5.
    const Equipment ring =
        Made(Type::Acce, 20, 0, 1, 0,
             {{Attr_Str, 100}, {Attr_StrPercent, 100}, {Attr_StrPercent20, 100}, {CritRate2, 100}, {DodgeRate, 100}});
    // One percent of the main attribute weighs as much as ten points: 100 + 10 * (10 + 20) = 400.
    // Critical chance counts tenfold and dodge, under defense, a hundredfold.
    for (auto [sp, attr, score] : {std::tuple{SP::MainAttr, Attr_Str, 400.f},
                                   {SP::MainAttr, Attr_Vit, 0.f},
                                   {SP::MainAttr, Attr_Dex, 0.f},
                                   {SP::CritRate, Attr_Str, 140.f},
                                   {SP::Dodge, Attr_Str, 5.f},
                                   {SP::Defense, Attr_Str, 500.f},
                                   {SP::Suit, Attr_Str, 0.f},
                                   {SP::YuanGuTaiGu, Attr_Str, 0.f},
                                   {SP::None, Attr_Str, 0.f},
                                   {SP::All, Attr_Str, 0.f}}) {
        // The comparison allows a small difference because the percentages are floating-point
        // values that need not come out exact.
        EXPECT_NEAR(ring.GetSPValue(sp, attr), score, 1e-3) << ToInt(sp);
    }
}

TEST_F(EquipmentTest, DismantlingYieldsByBandQualityAndMultiples) {
    using Type = eEquipmentType;
    struct Case {
        Type type;
        int level, kind;
    };
    // Each band of ten levels has two kinds, the even one for weapons and offhands and the odd one
    // for the rest. A book at level 21 is in the third band and gives 4, a head there gives 5.
    // From level 41 on, the last band holds, so level 60 still gives 9.
    for (const Case& c :
         {Case{Type::Weapon_Sword, 1, 0}, Case{Type::Weapon_Bow, 10, 0}, Case{Type::Shield, 11, 2},
          Case{Type::Head, 11, 3}, Case{Type::Chest, 50, 9}, Case{Type::Head, 55, 9}, Case{Type::Acce, 41, 9},
          Case{Type::Book, 21, 4}, Case{Type::Head, 21, 5}, Case{Type::HunHe, 31, 7}, Case{Type::Acce, 60, 9}}) {
        EXPECT_EQ(ToInt(Made(c.type, c.level, 0, 0, 0, {}).GetSellMatType()), c.kind) << c.level;
    }
    // Qualities 6 and 7 lie beyond what loading lets through. 6 still has a count of its own, and
    // 7 falls back to 2, as does -1 below.
    for (auto [quality, count, star] :
         {std::tuple{0, 1, 0}, {1, 1, 0}, {2, 2, 1}, {3, 2, 2}, {4, 3, 2}, {5, 3, 2}, {6, 4, 2}, {7, 2, 2}}) {
        const Equipment piece = Made(Type::Head, 20, 0, quality, 0, {});
        EXPECT_EQ(std::pair(piece.GetSellMatCount(), piece.GetSellMatStar()), std::pair(count, star)) << quality;
    }
    EXPECT_EQ(Made(Type::Head, 20, 0, 4, 0, {{Attr_Vit, 100}, {Materialx2, 100}}).GetSellMatCount(), 6);
    EXPECT_EQ(Made(Type::Head, 20, 0, -1, 0, {}).GetSellMatCount(), 2);
    EXPECT_EQ(Made(Type::Head, 20, 0, 0, 0, {{Materialx4, 100}}).GetSellMatCount(), 4);
    // Repeated multipliers multiply rather than add: 2 * 2 * 2 is 8.
    EXPECT_EQ(Made(Type::Head, 20, 0, 2, 0, {{Materialx2, 100}, {Materialx2, 100}}).GetSellMatCount(), 8);
    // The band follows the level alone, not the forge level.
    EXPECT_EQ(ToInt(Made(Type::Weapon_Staff, 50, 10, 1, 0, {}).GetSellMatType()), 8);
}

TEST_F(EquipmentTest, AttributeLinesShowTheShownRoll) {
    text::SetLanguage(Language::English);
    const EquipmentAttr crit{CritRate, 100, 0, 20, 2};
    EXPECT_EQ(EquipmentAttr::GetAttrDesc(crit, eEquipmentAttrQuality::Normal), "Critical chance +5.8%");
    EXPECT_EQ(EquipmentAttr::GetAttrDesc(crit, eEquipmentAttrQuality::Epic), "[ff8800]Critical chance +5.8%[ffffff]");
    // Rolls of 40 and 120 show as 50 and 120.
    EXPECT_EQ(EquipmentAttr::GetAttrDesc({Damage, 40, 120, 50, 4, 0, true}, {}), "Damage 348-835");
}

TEST_F(EquipmentTest, LevelsAndForgeLevelsHaveTheirLimits) {
    using Type = eEquipmentType;
    // Set before the pieces advance, because this limit decides whether a step raises the level or
    // the forge level.
    data()._maxEquipLevel = 50;
    Equipment piece = Made(Type::Head, 40, 0, 4, 0, {{Attr_Vit, 100}, {Attr_Str, 100}});
    // A level above the limit is cut to it, and the new level is copied into every line.
    piece.SetLevel(60);
    EXPECT_EQ(std::tuple(piece._data._level, piece._data._attrs[0]._level, piece._data._attrs[1]._level),
              std::tuple(50, 50, 50));
    piece._data._forge_level = 2;
    // There is no lower limit. The lines take the level plus the forge level, -5 + 2 = -3, so both
    // have to be kept in step.
    piece.SetLevel(-5);
    EXPECT_EQ(std::pair(piece._data._level, piece._data._attrs[1]._level), std::pair(-5, -3));

    Equipment last = Made(Type::Head, 50, 29, 4, 0, {{Attr_Vit, 100}});
    EXPECT_TRUE(last._data.Forge());
    EXPECT_EQ(std::pair(last._data._forge_level, last._data._attrs[0]._level), std::pair(30, 80));
    EXPECT_FALSE(last._data.Forge());
    EXPECT_EQ(last._data._forge_level, 30);

    Equipment rising = Made(Type::Head, 49, 0, 4, 0, {{Attr_Vit, 100}});
    EXPECT_TRUE(rising._data.Forge());
    EXPECT_EQ(std::pair(rising._data._level, rising._data._forge_level), std::pair(50, 0));

    // At quality 2 the forge level rises and counts in GetLv, but the attribute stays at level 50.
    // At quality 4 the lines grow with it.
    Equipment plain = Made(Type::Head, 50, 0, 2, 0, {{Attr_Vit, 100, 0, 50}});
    EXPECT_TRUE(plain._data.Forge());
    EXPECT_EQ(std::tuple(plain._data._forge_level, plain._data._attrs[0]._level, plain._data.GetLv()),
              std::tuple(1, 50, 51));

    Equipment fine = Made(Type::Head, 50, 0, 4, 0, {{Attr_Vit, 100}});
    fine._data.SetForgeLv(40);
    EXPECT_EQ(fine._data._forge_level, 30);
    // Zero and negative forge levels are ignored rather than clamped, so the 30 stays. On the
    // quality 2 piece, even a valid 5 is ignored.
    fine._data.SetForgeLv(0);
    fine._data.SetForgeLv(-2);
    EXPECT_EQ(fine._data._forge_level, 30);
    plain._data.SetForgeLv(5);
    EXPECT_EQ(plain._data._forge_level, 1);

    // Above the highest level, as a piece of a higher limit loads, it forges on.
    Equipment beyond = Load(R"({"t":23,"lv":55,"q":4,"a":[{"t":5,"v1":100}]})");
    EXPECT_TRUE(beyond._data.Forge());
    EXPECT_EQ(std::tuple(beyond._data._level, beyond._data._forge_level, beyond._data._attrs[0]._level),
              std::tuple(55, 1, 56));
}

TEST_F(EquipmentTest, AFailedAdvanceSavesNothing) {
    data()._maxEquipLevel = 50;
    const auto piece = std::make_shared<Equipment>(Made(eEquipmentType::Head, 50, 29, 4, 0, {{Attr_Vit, 100}}));
    ASSERT_TRUE(EquipmentBag::Instance()->AddItem(piece, false));
    const auto stored = [&] { return Load(store::Get<std::string>("bag_item" + std::to_string(piece->_save_id))); };
    const int version = data().GetSaveVersion();
    EXPECT_TRUE(piece->JinJie(false));
    EXPECT_EQ(stored()._data._forge_level, 30);
    EXPECT_EQ(data().GetSaveVersion(), version + 1);
    // Changes memory without saving, as a marker: if the failing advance below wrote the piece,
    // ExStr would show up in the store.
    piece->_data._suit_id = eSuitType::ExStr;
    EXPECT_FALSE(piece->JinJie(false));
    EXPECT_EQ(stored()._data._suit_id, eSuitType::None);
    EXPECT_EQ(data().GetSaveVersion(), version + 1);
}

TEST_F(EquipmentTest, ARerollWithoutANewAttributeOnlyMovesTheMark) {
    const auto piece = std::make_shared<Equipment>(
        Made(eEquipmentType::Head, 30, 0, 3, 0, {{Attr_Vit, 100}, {Attr_Str, 90}, {Attr_Dex, 95}}));
    ASSERT_TRUE(EquipmentBag::Instance()->AddItem(piece, false));
    const auto& attrs = piece->_data._attrs;
    const EquipmentAttr rerolled{DrawLife, 111, 0, 30, 4};
    piece->SetXiLianAttr(false, attrs[2], rerolled);
    piece->SetXiLianAttr(false, attrs[1], std::nullopt);
    EXPECT_EQ(piece->_data._xl_index, 1);
    EXPECT_EQ(attrs[1]._type, Attr_Str);
    EXPECT_EQ(Load(store::Get<std::string>("bag_item" + std::to_string(piece->_save_id)))._data._xl_index, 1);
    // Repeating the call on the marked line must not clear or shift the mark.
    piece->SetXiLianAttr(false, attrs[1], std::nullopt);
    EXPECT_EQ(piece->_data._xl_index, 1);
}

TEST_F(EquipmentTest, ACloneIsAPieceOfItsOwn) {
    Equipment stored = Made(eEquipmentType::Head, 30, 0, 3, 0, {{Attr_Vit, 100}});
    // The save id forms the piece's key in the store, so a clone that kept it would share the
    // original's entry. The lock, by contrast, is copied.
    stored._save_id = 5;
    stored._bag_pos = 9;
    stored._isnew = true;
    stored._locked = true;
    const auto clone = stored.Clone();
    EXPECT_EQ(std::tuple(clone->_save_id, clone->_bag_pos, clone->_isnew, clone->_locked),
              std::tuple(0, 0, false, true));
    // Changing the clone's line must leave the original at 100, which holds only if the list of
    // attributes is copied and not shared.
    clone->_data._attrs[0]._value1 = 50;
    EXPECT_EQ(stored._data._attrs[0]._value1, 100);
}

// The picker of a head, body or feet slot is titled with the slot's kind; every piece it offers names a kind of
// that same thing, so that a hood or a robe does not read as the wrong slot's.
TEST_F(EquipmentTest, EveryKindOfASlotNamesTheSlotsThing) {
    using Type = eEquipmentType;
    const std::vector<std::vector<Type>> slots = {{Type::Head, Type::Head_Dex, Type::Head_Int},
                                                  {Type::Chest, Type::Chest_Dex, Type::Chest_Int},
                                                  {Type::Foot, Type::Foot_Dex, Type::Foot_Int}};
    for (const Language language : {Language::English, Language::Chinese}) {
        text::SetLanguage(language);
        for (const auto& slot : slots) {
            const std::string title = Equipment::GetPartDesc(slot.front());
            // English ends on the slot's word; Chinese on its last character, as in 轻甲 beside 铠甲.
            const std::string thing =
                language == Language::English ? title : title.substr(title.size() - std::string("甲").size());
            for (const Type kind : slot) {
                const std::string name = Equipment::GetPartDesc(kind);
                SCOPED_TRACE(title + " / " + name);
                // Has to stop the test here, since a shorter name would make the unsigned
                // subtraction below wrap around and substr throw.
                ASSERT_GE(name.size(), thing.size());
                EXPECT_EQ(name.substr(name.size() - thing.size()), thing);
            }
        }
    }
    // The loop ends with Chinese set, so English is put back.
    text::SetLanguage(Language::English);
}

TEST_F(EquipmentTest, IconsAndNamesFollowTheDesign) {
    using Type = eEquipmentType;
    const auto data = [](Type type, int design) { return Made(type, 1, 0, 0, 0, {}, 0, 0, {}, design)._data; };
    EXPECT_EQ(Equipment::GetIcon(data(Type::HunHe, 3)), "HunHe0_3");
    EXPECT_EQ(Equipment::GetIcon(data(Type::Weapon_Bow, 3)), "Weapon_Bow3");
    // Designs from 100 up are written as F and the number less 100, so 112 gives F12 and 100 gives
    // F0.
    EXPECT_EQ(Equipment::GetIcon(data(Type::Chest, 112)), "ChestF12");
    EXPECT_EQ(Equipment::GetIcon(data(Type::Head_Dex, 7)), "Head_dex7");
    EXPECT_EQ(Equipment::GetIcon(data(Type::Acce, 99)), "Acce99");
    EXPECT_EQ(Equipment::GetIcon(data(Type::Foot_Int, 100)), "Foot_intF0");
    // A soul box keeps its design id whole, even from 100 up.
    EXPECT_EQ(Equipment::GetIcon(data(Type::HunHe, 105)), "HunHe0_105");
    Equipment bow = Made(Type::Weapon_Bow, 1, 0, 0, 0, {}, 0, 0, {}, 3);
    EXPECT_EQ(bow._iconName, "Weapon_Bow3");
    // The icon name is kept in the piece and does not follow a change of its data until Reinit
    // builds it again.
    bow._data._unique_id = 105;
    bow.Reinit();
    EXPECT_EQ(bow._iconName, "Weapon_BowF5");

    text::SetLanguage(Language::English);
    EXPECT_EQ(Equipment::GetName(data(Type::Weapon_Bow, 0)), "Hunting Bow");
    EXPECT_EQ(Equipment::GetName(data(Type::Weapon_Bow, 1)), "Horn Bow");
    EXPECT_EQ(Equipment::GetName(data(Type::Weapon_Bow, 60)), "Master Bowyer's Bow");
    EXPECT_EQ(Equipment::GetName(data(Type::Chest, 101)), "Lion-Hide of Wenhou");
    EXPECT_EQ(Equipment::GetName(data(Type::HunHe, 0)), "Soul Box");
    EXPECT_EQ(Equipment::GetName(data(Type::None, 0)), "");
    EXPECT_EQ(Equipment::GetPartDesc(Type::Head_Int), "Cloth Headgear");

    for (auto [type, speed] : {std::pair{1, 1.1f}, {2, 1.2f}, {3, 1.f}, {4, 1.1f}, {5, 1.2f}, {10, 1.f}, {7, 1.f}}) {
        EXPECT_EQ(Equipment::GetWeaponSpeed(static_cast<Type>(type)), speed) << type;
    }
    EXPECT_EQ(Equipment::GetStringBase(static_cast<Type>(7)), "");
    // The range includes numbers with no type behind them, such as 6 to 9, which must count as
    // neither weapon nor offhand.
    for (int type = 0; type <= 41; ++type) {
        const Equipment piece = Made(static_cast<Type>(type), 1, 0, 0, 0, {});
        EXPECT_EQ(piece.IsWeapon(), type >= 1 && type <= 5) << type;
        EXPECT_EQ(piece.IsOffhand(), type >= 10 && type <= 12) << type;
    }
    EXPECT_EQ(Equipment::GetColorStr(4), "[E6801F]");
    EXPECT_EQ(Equipment::GetColorStr(9), "[888888]");
    EXPECT_EQ(std::tuple(Equipment::GetAttrCount(3), Equipment::GetAttrCount(5), Equipment::GetAttrCount(-1)),
              std::tuple(4, 5, 1));
}

TEST_F(EquipmentTest, TypesQualitiesAndKindsHaveTheirTables) {
    using Type = eEquipmentType;
    for (auto [type, stem, speed] : {std::tuple{0, "", 1.f},
                                     {1, "Weapon_Sword", 1.1f},
                                     {2, "Weapon_2Sword", 1.2f},
                                     {3, "Weapon_Staff", 1.f},
                                     {5, "Weapon_Bow", 1.2f},
                                     {6, "", 1.f},
                                     {10, "Shield", 1.f},
                                     {12, "Book", 1.f},
                                     {13, "", 1.f},
                                     {21, "Head_dex", 1.f},
                                     {40, "HunHe", 1.f}}) {
        EXPECT_EQ(std::pair(Equipment::GetStringBase(static_cast<Type>(type)),
                            Equipment::GetWeaponSpeed(static_cast<Type>(type))),
                  std::pair(std::string(stem), speed))
            << type;
    }
    // The number of attributes is the quality plus one, up to 5. Outside 0 to 5 the grey tag and a
    // count of 1 apply, so a bad quality never indexes past the table.
    for (auto [quality, tag, count] : {std::tuple{0, "[BEBEBE]", 1},
                                       {1, "[B4E600]", 2},
                                       {2, "[2282F0]", 3},
                                       {3, "[E65AFA]", 4},
                                       {4, "[E6801F]", 5},
                                       {5, "[FF1A1A]", 5},
                                       {6, "[888888]", 1},
                                       {-1, "[888888]", 1}}) {
        EXPECT_EQ(std::pair(Equipment::GetColorStr(quality), Equipment::GetAttrCount(quality)),
                  std::pair(std::string(tag), count))
            << quality;
    }
    EXPECT_EQ(Equipment::GetColor(5), (Color{1, 0.1f, 0.1f, 1}));
    // The same colour as the tag [B4E600]: B4 is 180 and E6 is 230.
    EXPECT_EQ(Equipment::GetColor(1), (Color{180 / 255.f, 230 / 255.f, 0, 1}));

    // Only the legendary pike of design 123 is the hammer.
    const auto hammer = [](int quality, Type type, int design) {
        return Equipment::IsHammer(Made(type, 1, 0, quality, 0, {}, 0, 0, {}, design)._data);
    };
    EXPECT_TRUE(hammer(5, Type::Weapon_Pike, 123));
    EXPECT_FALSE(hammer(4, Type::Weapon_Pike, 123));
    EXPECT_FALSE(hammer(5, Type::Weapon_Pike, 23));
    EXPECT_FALSE(hammer(5, Type::Weapon_Sword, 123));

    EXPECT_EQ(std::tuple(EquipmentAttr::GetAttrSortPriority(Damage), EquipmentAttr::GetAttrSortPriority(Damage_Percent),
                         EquipmentAttr::GetAttrSortPriority(CritRate2)),
              std::tuple(1, 1012, 2114));
    EXPECT_EQ(EquipmentAttr::GetStringBase(CritRate), "CritRate");
    EXPECT_EQ(EquipmentAttr::GetStringBase(static_cast<eEquipmentAttrType>(0)), "");
    EXPECT_EQ(EquipmentAttr::GetStringBase(static_cast<eEquipmentAttrType>(191)), "");
    EXPECT_EQ(EquipmentData::GetMaxForgeLevel(), 30);
}

}  // namespace
