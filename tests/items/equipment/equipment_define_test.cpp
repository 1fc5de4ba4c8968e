/*
 * Holds the design catalogue to what players see and to the marks of the collection. The first
 * test walks the defines of the singleton, builds a bare piece for a design in either language and
 * looks at its name and icon; the second renders attribute and suit texts. The last two write
 * marks through DataControl and let the catalogue read them back, by a restart or a direct load,
 * since the designs carry their own state.
 */
#include "items/equipment/equipment_define.h"

#include <set>

#include "core/data_control.h"
#include "items/equipment/equipment_generator.h"
#include "platform/base/strings.h"
#include "platform/text/text.h"
#include "support/game_test.h"

namespace {

class CatalogueTest : public GameTest {};

// Checks the names and icons of one list of designs, whose ids begin at `first_id`.
void ExpectShown(eEquipmentType type, const std::vector<EquipmentInfo>& designs, int first_id,
                 std::set<std::string>& names) {
    // The names of a list sit in one comma-separated text, so a forgotten entry or a comma inside
    // a name changes the count.
    const std::string key = "equip_" + Equipment::GetStringBase(type) + (first_id > 0 ? "F" : "") + "_name";
    for (const Language language : EnumValues<Language>()) {
        text::SetLanguage(language);
        EXPECT_EQ(Split(text::Get(key), ',').size(), designs.size()) << key;
        for (int id = first_id; const EquipmentInfo& design : designs) {
            const Equipment piece(type, 1, 0, 0, 0, id++, false, {}, 0, 0, {});
            // The set outlives this call, so a name must be new across languages, types and both
            // lists; a design that reads the same in two languages fails here.
            EXPECT_TRUE(names.insert(piece._descname).second) << piece._descname;
            EXPECT_TRUE(language != Language::English || piece._descname == design._name) << design._name;
            EXPECT_TRUE(piece.GetIconTexture().Exists()) << piece._iconName;
        }
    }
}

TEST_F(CatalogueTest, EveryDesignHasItsOwnNameAndAnIcon) {
    const auto& defines = EquipmentDefineAll::Instance()->_equips_defines;
    EXPECT_EQ(defines.size(), 17);
    std::set<std::string> names;
    for (const EquipmentDefine& define : defines) {
        SCOPED_TRACE(Equipment::GetPartDesc(define._type));
        // The generator treats design 8, the ninth, in a special way, so a list needs at least
        // nine.
        EXPECT_GE(define._equips_define.size(), 9);
        // The collection book is laid out for these.
        EXPECT_EQ(define._fixed_equips_define.size(), IsWeaponType(define._type)    ? 24
                                                      : IsOffhandType(define._type) ? 17
                                                                                    : 11);
        ExpectShown(define._type, define._equips_define, 0, names);
        ExpectShown(define._type, define._fixed_equips_define, EquipmentData::kFirstLegendaryId, names);
    }
    for (const auto type : {eEquipmentType::Acce, eEquipmentType::HunHe}) {
        SCOPED_TRACE(Equipment::GetPartDesc(type));
        EXPECT_TRUE(EquipmentGenerator::GenerateEquipment(1, 0, 0, type, -1, 0, 0, 0, 0)->GetIconTexture().Exists());
    }
}

// A missing text logs an error, which fails the test.
TEST_F(CatalogueTest, EveryAttributeAndSuitReadsInBothLanguages) {
    for (const Language language : EnumValues<Language>()) {
        text::SetLanguage(language);
        for (const auto kind : EnumValues<eEquipmentAttrType>()) {
            // A brace left in the line means a placeholder that was not filled in.
            const std::string line = EquipmentAttr::GetAttrDesc({kind, 100, 100, 30, 4}, {});
            EXPECT_EQ(line.find('{'), line.npos) << line;
        }
        for (const auto suit : EnumValues<eSuitType>()) {
            if (suit == eSuitType::None) continue;
            EXPECT_NE(Suit::GetDesc(suit, 2), Suit::GetDesc(suit, 3)) << Suit::GetName(suit, 0, false);
        }
    }
}

TEST_F(CatalogueTest, TheCollectionIsMarkedAtTheStart) {
    // Book has 17 legendaries, so index 16 is the last; index 1 is left alone and must read 0.
    DataControl::SetEquipTuLuState(ToInt(eEquipmentType::Book), 2, 1);
    DataControl::SetEquipTuLuState(ToInt(eEquipmentType::Book), 16, 2);
    Restart();
    const auto& books = EquipmentDefineAll::Instance()->FindDefine(eEquipmentType::Book)->_fixed_equips_define;
    EXPECT_EQ(std::tuple(books[1]._tulu_state, books[2]._tulu_state, books[16]._tulu_state), std::tuple(0, 1, 2));
}

TEST_F(CatalogueTest, EachDigitMarksOneLegendary) {
    auto& all = *EquipmentDefineAll::Instance();
    const auto states = [&](eEquipmentType type) {
        std::vector<int> marks;
        for (const EquipmentInfo& design : all.FindDefine(type)->_fixed_equips_define)
            marks.push_back(design._tulu_state);
        return marks;
    };
    // Starting from 1 tells designs whose digit was read as 0 from designs the load did not touch.
    for (EquipmentDefine& define : all._equips_defines) {
        for (EquipmentInfo& design : define._fixed_equips_define) design._tulu_state = 1;
    }
    DataControl::SetEquipTuLuStateStr(ToInt(eEquipmentType::Head), "1203");
    DataControl::SetEquipTuLuStateStr(ToInt(eEquipmentType::Shield), "21x");
    all.LoadFixedEquipTuLuState();
    // "1203" gives 1, 2, 0 and, as 3 is no known mark, 0 again; the seven designs past the end of
    // the text keep their 1. In the shield's text the x becomes 0 too.
    EXPECT_EQ(states(eEquipmentType::Head), (std::vector{1, 2, 0, 0, 1, 1, 1, 1, 1, 1, 1}));
    const std::vector<int> shields = states(eEquipmentType::Shield);
    EXPECT_EQ(std::vector(shields.begin(), shields.begin() + 4), (std::vector{2, 1, 0, 1}));
}

}  // namespace
