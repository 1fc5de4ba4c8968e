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

Equipment Load(std::string_view text) {
    return Equipment(0, *Json::Parse(text));
}

std::string Stored(const Equipment& piece) {
    return Equipment::GetEquipmentJson(piece).Dump();
}

TEST_F(EquipmentTest, IsStoredInItsExactForm) {
    Equipment full(eEquipmentType::Weapon_Pike, 60, 7, 5, 1, 123, true,
                   {{Damage, 81, 100}, {Attr_Str, 104}, {CritRate, 115}}, 2, 204, eSuitType::YiShenShiDan);
    full._bag_pos = 13;
    EXPECT_EQ(Stored(full), kFullText);
    EXPECT_EQ(Stored(Load(kFullText)), kFullText);
    EXPECT_TRUE(Equipment::IsHammer(Load(kFullText)._data));
    EXPECT_EQ(full.Clone()->_data, full._data);
    EXPECT_EQ(full.Clone()->_bag_pos, 0);

    EXPECT_EQ(Stored(Load("{}")), R"({"t":0,"lv":1,"q":0,"bp":0,"a":[]})");
    EXPECT_EQ(Stored(Load(R"({"lk":2,"t":20.9,"lv":7.5,"u":0})")), R"({"t":20,"lv":7,"q":0,"bp":0,"a":[]})");
}

TEST_F(EquipmentTest, ThousandsOfPiecesGoThereAndBack) {
    for (int i = 0; i < 5000; ++i) {
        const auto made = EquipmentGenerator::GenerateEquipment(1 + i % 61, 0, 0, {}, -1, i % 6, 0.5f, 0, 40);
        made->_bag_pos = i % 256;
        made->_locked = i % 7 == 0;
        made->_data.SetForgeLv(i % 31);
        const Equipment loaded = Load(Stored(*made));
        ASSERT_EQ(loaded._data, made->_data) << Stored(*made);
        ASSERT_EQ(Stored(loaded), Stored(*made));
        ASSERT_EQ(loaded._descname, made->_descname);
    }
}

// Asks a piece everything that a screen or a stat sheet would. A missing text would log an error.
void ExpectUsable(const Json& json) {
    const Equipment piece(0, json);
    SCOPED_TRACE(json.Dump());
    for (const EquipmentAttr& attr : piece._data._attrs) {
        EquipmentAttr::GetAttrDesc(attr, EquipmentAttr::GetQuality(attr._type));
        EXPECT_TRUE(std::isfinite(piece.GetAttr(attr._type)));
    }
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
    EXPECT_EQ(Load(Stored(piece))._data, piece._data);
}

TEST_F(EquipmentTest, DamagedTextsGiveUsablePieces) {
    const Json hostile = *Json::Parse(R"([-1, 0, 6, 57, 191, 1e30, -1e30, "x", null, [], [1, {}], {"t": 1}])");
    const Json whole = *Json::Parse(kFullText);
    for (const Json& value : hostile.items()) {
        ExpectUsable(value);
        for (const auto& field : whole.fields()) ExpectUsable(Json(whole).Set(field.first, value));
        const Json attr = Json::MakeObject({{"t", value}, {"v1", value}, {"v2", value}});
        ExpectUsable(Json(whole).Set("a", Json::MakeArray({attr})));
    }

    Random random(4);
    constexpr std::string_view kNoise = "0123456789-e.,:\"{}[]";
    for (int i = 0; i < 3000; ++i) {
        std::string text(kFullText);
        const int place = random.Range(0, text.size());
        text.replace(place, random.Range(0, 6), random.Range(0, 4), kNoise[random.Range(0, kNoise.size())]);
        if (const auto json = Json::Parse(text)) ExpectUsable(*json);
        if (const auto json = Json::Parse(text.substr(0, place) + "}")) ExpectUsable(*json);
    }

    const Equipment clamped = Load(R"({"t":1,"q":9,"u":-4})");
    EXPECT_EQ(clamped._data._quality, 5);
    EXPECT_EQ(clamped._iconName, "Weapon_Sword0");
    EXPECT_EQ(Load(R"({"t":1,"lv":2,"q":1})").Gs(), 104900);
}

TEST_F(EquipmentTest, SumsItsAttributesAndItsGem) {
    // Quality 3 at level 10 + 10: strength is 3.2 a level, and 3.4 where it has been rerolled.
    const Equipment helm = Load(R"({"t":20,"lv":10,"flv":10,"q":3,"xl":2,"gi":102,"a":[)"
                                R"({"t":5,"v1":100},{"t":2,"v1":40},{"t":2,"v1":120}]})");
    EXPECT_EQ(helm.GetAttr(Attr_Vit), 128);
    EXPECT_EQ(helm.GetAttr(Attr_Str), 32 + 78 + 90);
    EXPECT_EQ(helm.GetAttr(Attr_Str, true), 32 + 90);
    EXPECT_TRUE(helm.GetAttr2(Damage).empty());
    EXPECT_EQ(helm.Gs(), 40000 + 300000 - 1000 + 3000000 + 10);
    EXPECT_EQ(helm.Gs(eCharType::Str), 12220);

    using SP = eEquipmentChooseSP;
    EXPECT_EQ(helm.GetSpListValue({SP::MainAttr, SP::Vit, SP::Defense, SP::Suit}, Attr_Str), 9 * 200 + 3 * 128 + 128);

    const Equipment sword = Load(R"({"t":1,"lv":50,"q":4,"a":[{"t":1,"v1":85,"v2":100},{"t":115,"v1":100}]})");
    EXPECT_EQ(sword.GetAttr2(Damage), (std::vector<float>{591, 696}));

    text::SetLanguage(Language::English);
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
    piece.SetLevel(highest - 2);
    int steps = 0;
    while (piece._data.Forge()) ++steps;
    EXPECT_EQ(steps, 32);
    EXPECT_EQ(piece._data._attrs[0]._level, highest + 30);
    EXPECT_EQ(piece._data.RequireLv(), highest);

    piece._data._attrs.push_back({NotRequireLv});
    EXPECT_EQ(piece._data.RequireLv(), 0);
}

TEST_F(EquipmentTest, EditsInTheBagAreSavedAtOnce) {
    const auto piece = EquipmentGenerator::GenerateEquipment(30, 0, 0, eEquipmentType::Chest, -1, 4, 0, 0, 0);
    ASSERT_TRUE(EquipmentBag::Instance()->AddItem(piece, false));
    const auto& attrs = piece->_data._attrs;
    const EquipmentAttr rerolled{DrawLife, 111, 0, 30, 4};

    piece->SetXiLianAttr(false, attrs[0], rerolled);
    piece->SetXiLianAttr(false, attrs[2].Clone(), rerolled);
    EXPECT_EQ(piece->_data._xl_index, 0);

    const auto expect_saved = [&] {
        const auto stored = store::Get<std::string>("bag_item" + std::to_string(piece->_save_id));
        EXPECT_EQ(Load(stored)._data, piece->_data);
    };
    piece->SetXiLianAttr(false, attrs[2], rerolled);
    EXPECT_EQ(attrs[2], rerolled);
    EXPECT_TRUE(piece->IsXiLianAttr(attrs[2]));
    EXPECT_FALSE(piece->IsXiLianAttr(rerolled));
    expect_saved();
    piece->SetSuitAttr(false, eSuitType::ExVit);
    expect_saved();
    EXPECT_TRUE(piece->JinJie(false));
    expect_saved();
}

TEST_F(EquipmentTest, EditsOfAWornPieceAreSavedWithTheShownHero) {
    const auto hero = [] { return DataControl::Instance()->_heros[0].get(); };
    const auto weapon = [&] { return hero()->_charState.GetCurrentEquipments().at(3); };
    const auto stranger = weapon()->Clone();

    const auto before = std::exchange(Equipment::_shown_hero, [] { return nullptr; });
    weapon()->SetSuitAttr(true, eSuitType::ExStr);
    Restart();
    EXPECT_EQ(weapon()->_data._suit_id, eSuitType::None);

    Equipment::_shown_hero = hero;
    weapon()->SetSuitAttr(true, eSuitType::ExStr);
    stranger->SetSuitAttr(true, eSuitType::ExDex);
    Equipment::_shown_hero = before;
    Restart();
    EXPECT_EQ(weapon()->_data._suit_id, eSuitType::ExStr);
}

}  // namespace
