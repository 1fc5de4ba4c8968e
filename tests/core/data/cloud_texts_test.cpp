/*
 * Pins down the compact texts in which progress travels to and from the cloud. The getters build a
 * text from what is stored, and the setters take one apart and write it back to the store, while
 * the lists of used map objects reach memory with the next load. Chests, the collection book and
 * the sign-in month are packed as numbers in base 36, so the base conversion is tested along with
 * them. Damaged input is a main concern: a malformed part has to leave the stored value alone or
 * read as empty, and never stop the load.
 */
#include "core/data/any_radix_convert.h"

#include <gmock/gmock.h>

#include "core/data_control.h"
#include "core/offline_manager.h"
#include "platform/base/log.h"
#include "platform/base/random.h"
#include "platform/base/strings.h"
#include "platform/store/store.h"
#include "support/game_test.h"

namespace {

using D = DataControl;
using CloudTextsTest = GameTest;

// The fallback word tells a key that was never written from one that holds an empty text.
std::string Stored(std::string_view key) {
    return store::Get<std::string>(key, "absent");
}

TEST_F(CloudTextsTest, NumbersGoBetweenBases) {
    EXPECT_EQ(AnyRadixConvert::h2x(0, 36), "");
    // The sign is dropped and letters go on after 9, so A is 10 and J is 19. INT64_MIN has no
    // positive counterpart in 64 bits, yet its magnitude, 2^63, must still come out as an 8 and
    // fifteen zeros.
    EXPECT_EQ(AnyRadixConvert::h2x(-19, 36), "J");
    EXPECT_EQ(AnyRadixConvert::h2x(INT64_MIN, 16), "8000000000000000");
    EXPECT_EQ(AnyRadixConvert::x2h(" zik0zj ", 36), 2'147'483'647);
    EXPECT_EQ(AnyRadixConvert::x2h("7fffffffffffffff", 16), INT64_MAX);
    // Refused as 0 are an empty text, a digit outside the base, a space between digits, a sign,
    // and numbers above INT64_MAX. The last text is 2^64 + 1, which would wrap round to a
    // harmless-looking 1.
    for (const char* bad : {"", "1G", "1 2", "-1", "8000000000000000", "10000000000000001"}) {
        EXPECT_EQ(AnyRadixConvert::x2h(bad, 16), 0) << bad;
    }
    ExpectError("The fromBase radix \"1\"");
    EXPECT_EQ(AnyRadixConvert::X2X("1", 1, 99), "");
    ExpectError("The toBase radix \"1\" is not in the range 2..36.");
    EXPECT_EQ(AnyRadixConvert::X2X("12", 10, 1), "");
    // Ten base 3 digits of 2 make 3^10 - 1 = 59048, and 1*46656 + 9*1296 + 20*36 + 8 gives "19K8".
    EXPECT_EQ(AnyRadixConvert::X2X("2222222222", 3, 36), "19K8");
}

TEST_F(CloudTextsTest, ChestsTravelAsAMaskForEachMap) {
    // Seventy bars make 71 fields. The masks of maps 0 to 69 fill the first 70, and the last stays
    // empty.
    EXPECT_EQ(data().GetChestOpenedStr(), std::string(70, '|'));
    // Altars, and ids that no mask can hold, are left out.
    store::Set("chest_opened", "c302,c124,a125,c120,,c121,c0030,c0031,c00-1,c12x,c700,c12");
    // An id is "c", two digits for the map and the rest for the object, which becomes a bit. Map
    // 12 has objects 0, 1 and 4, so 1 + 2 + 16 = 19, "J"; map 30 has object 2, so 4. Object 30 of
    // map 0 is 2^30, "HRA0HS", the highest bit a mask takes, so c0031 drops out, as does c700 with
    // its map 70.
    std::vector<std::string> fields(71);
    fields[0] = "HRA0HS", fields[12] = "J", fields[30] = "4";
    const std::string text = data().GetChestOpenedStr();
    EXPECT_EQ(text, Join(fields, "|"));
    D::SetChestOpenedStr(text);
    // The list comes back in the order of maps and bits, since a mask cannot remember the order in
    // which the chests were opened.
    EXPECT_EQ(Stored("chest_opened"), "c0030,c120,c121,c124,c302");

    // This game version still sends a plain list with the leading "c" cut off. The setter tells
    // the two forms apart by itself: it puts the "c" back before a bare number, leaves "c121" and
    // "j1201" as they are, and skips empty entries.
    data()._game_version = 1.73f;
    EXPECT_EQ(data().GetChestOpenedStr(), "0030,120,121,124,302");
    D::SetChestOpenedStr("120,,c121,j1201");
    EXPECT_EQ(Stored("chest_opened"), "c120,c121,j1201");
    EXPECT_EQ(data().GetChestOpenedStr(), "120,121,j1201");
    D::SetChestOpenedStr(std::string(70, '|'));
    EXPECT_EQ(Stored("chest_opened"), "");
}

TEST_F(CloudTextsTest, DungeonListsReachMemoryWithTheNextLoad) {
    EXPECT_EQ(D::GetChestFuBenOpenedStr(), "|||||");
    D::SetChestFuBenOpenedStr("a,b|||||c");
    D::SetDoorFuBenOpenedStr("|d||||");
    store::Set("enemy_fb_killed3", "e4100");
    // The first six parts belong to the numbered dungeons, the seventh to the mine and the eighth
    // to the fire land. Part 3 is empty here, so it wipes the "e4100" stored just before, and the
    // ninth part is dropped.
    D::SetEnemyFuBenKilledStr("e||||||mine|fire|extra");
    EXPECT_EQ(D::GetChestFuBenOpenedStr(), "a,b|||||c");
    EXPECT_EQ(D::GetDoorFuBenOpenedStr(), "|d||||");
    EXPECT_EQ(D::GetEnemyFuBenKilledStr(), "e||||||mine|fire");
    EXPECT_EQ(Stored("chest_fb_opened5") + Stored("door_fb_opened1") + Stored("enemy_fb_killed0"), "cde");
    EXPECT_EQ(Stored("enemy_fb_killed_mine") + Stored("enemy_fb_killed_fireland"), "minefire");
    EXPECT_FALSE(store::Has("enemy_fb_killed6"));
    EXPECT_FALSE(data().GetMapItemStateFuBen("b"));
    Restart();
    EXPECT_TRUE(data().GetMapItemStateFuBen("b"));
}

TEST_F(CloudTextsTest, OpenedChestsReachMemoryWithTheNextLoad) {
    store::Set("chest_opened", "c120");
    Restart();
    D::SetChestOpenedStr("302");
    EXPECT_EQ(Stored("chest_opened"), "c302");
    // The restored text has changed the store alone. Memory goes on with the list it loaded, so
    // c120 still counts as opened until the restart.
    EXPECT_TRUE(data().GetMapItemState("c120"));
    EXPECT_FALSE(data().GetMapItemState("c302"));
    std::vector<std::string> fields(71);
    fields[30] = "4";
    EXPECT_EQ(data().GetChestOpenedStr(), Join(fields, "|"));
    Restart();
    EXPECT_FALSE(data().GetMapItemState("c120"));
    EXPECT_TRUE(data().GetMapItemState("c302"));
}

TEST_F(CloudTextsTest, TheCollectionBookTravelsInChunks) {
    // A type has the cells 0 to 49, so of these three writes only the one at cell 0 counts.
    for (const int index : {0, -1, 50}) D::SetEquipTuLuState(1, index, 1);
    for (const auto& [index, state] : {std::pair{0, 2}, {1, 1}, {18, 1}, {19, 2}})
        D::SetEquipTuLuState(28, index, state);
    EXPECT_EQ(D::GetTuLuGotCount(), 5);
    // Each type is cut into five chunks of ten cells, and each chunk is read as a base 3 number
    // with its first cell as the highest digit. A 1 followed by nine zeros is 19683, "F6R"; "21"
    // and eight zeros is 45927, "ZFR"; cells 18 and 19 give "12", which is 5. An empty chunk
    // leaves nothing between its hyphens.
    EXPECT_EQ(D::GetTuLuStateStrHex(Stored("tulu_equip1") + "|" + Stored("tulu_equip28")), "F6R----^ZFR-5---");

    Random random(1);
    std::vector<std::string> types(17);
    for (std::string& type : types) {
        while (type.size() < 50) type += std::to_string(random.Range(0, 3));
    }
    // One type is left empty on purpose, so that the round trip also covers chunks that are
    // written as nothing.
    types[3].assign(50, '0');
    const std::string book = Join(types, "|");
    EXPECT_EQ(D::ReverseTuLuStateStr(D::GetTuLuStateStrHex(book)), book);
    EXPECT_EQ(D::ReverseTuLuStateStr(book), book);
}

TEST_F(CloudTextsTest, ASignInMonthCannotNameAnotherRecord) {
    D::SetQianDaoState("qd_202003", "J");
    D::SetQianDaoTotalStr("qd_202003", "3");
    OfflineManager::Instance()->SetCurTime("2020-03-09 10:00:00");
    data().InitQianDaoState();
    Restart();
    EXPECT_EQ(data().GetQianDaoStateStr(), "qd_202003-J#3");
    D::SetQianDaoTotalStr("qd_202003", "three");
    EXPECT_EQ(data().GetQianDaoStateStr(), "qd_202003-J#0");

    // The month in the text is also the key to be written, so "uid" would land in the account's
    // own record. Only "qd_" with exactly six digits is accepted, and nothing may be stored for
    // the others.
    const auto keys = store::Keys();
    for (const char* month : {"uid", "", "qd_20200", "qd_2020033", "qd_20200x", "xd_202003"}) {
        D::SetQianDaoState(month, "J");
        D::SetQianDaoTotalStr(month, "3");
    }
    EXPECT_EQ(store::Keys(), keys);
}

TEST_F(CloudTextsTest, OnlyWellFormedFieldsAreRestored) {
    // The rows build on each other, as the store is not emptied between them. A group counts only
    // with all three of its parts, and then each number is judged alone: "x" keeps the old 0, and
    // 5000000000 is too big for the battle time, which stays 7.
    for (const auto& [sent, kept] : {std::pair{"1|2|3", "0|0|999999999^1|1|1"},
                                     {"5|x|7^2|2|2", "5|0|7^2|2|2"},
                                     {"9|9^3|4|5", "5|0|7^3|4|5"},
                                     {"6|5000000000|5000000000^1", "6|5000000000|7^3|4|5"}}) {
        D::SetMZTZStateStr(sent);
        EXPECT_EQ(D::GetMZTZStateStr(), kept);
    }
    D::SetDailyQuestState(1, true, 15);
    // Malformed fields keep what their quest had: "_5" leaves 1_15 in place and "7" leaves the
    // default 0_0. There are five quests, so the sixth field is ignored.
    D::SetDailyQuestStateStr("1_3|_5|0_2|7|0_4|1_9");
    EXPECT_EQ(D::GetDailyQuestStateStr(), "1_3|1_15|0_2|0_0|0_4");
    EXPECT_FALSE(store::Has("dq_5"));
}

TEST_F(CloudTextsTest, NoDamagedTextOrWrongTypeStopsTheLoad) {
    // Mostly separators, so that random strings often come near a valid text, plus a number too
    // long for 64 bits and a byte that is not valid UTF-8. The fixed seed below makes a failing
    // round repeat exactly.
    const std::vector<std::string> pieces = {"|", ",",    "_", "^", "-", "#", "c", "0", "12", "99999999999999999999",
                                             "Z", "\xff", " "};
    Random random(7);
    const auto noise = [&] {
        std::string text;
        for (int left = random.Range(0, 24); left > 0; --left) text += pieces[random.Range(0, int(pieces.size()))];
        return text;
    };
    for (int round = 0; round < 200; ++round) {
        for (const auto restore : {D::SetChestOpenedStr, D::SetChestFuBenOpenedStr, D::SetDoorFuBenOpenedStr,
                                   D::SetEnemyFuBenKilledStr, D::SetMZTZStateStr, D::SetDailyQuestStateStr}) {
            restore(noise());
        }
        D::SetQianDaoState("qd_202003", noise());
        for (const char* key : {"chest_opened", "door_opened", "cur_map_index", "reach_map_index", "fb_debuff_0",
                                "giftcard_used", "tulu_equip1", "qd_yearmonth_last", "gold", "game_progress"}) {
            store::Set(key, noise());
        }
        D::SetEquipTuLuStateStr(2, D::ReverseTuLuStateStr(noise()));
        data().LoadAllData();
        data().InitGotoMap();
        data().GetChestOpenedStr();
        data().GetQianDaoStateStr();
        D::GetTuLuStateStrHex(noise());
        D::GetFuBenDebuff(0);
        EXPECT_TRUE(D::IsMapReached(0, -1'000'000));
        // Gold is normally a number. A text under its key is not converted, and the load falls
        // back to 1.
        EXPECT_EQ(data().GetGold(), 1);
    }
}

TEST_F(CloudTextsTest, DigitsAreReadAndWrittenInEveryBase) {
    for (const auto& [value, base, text] : {std::tuple{35, 36, "Z"},
                                            {36, 36, "10"},
                                            {-36, 36, "10"},
                                            {1024, 36, "SG"},
                                            {255, 16, "FF"},
                                            {5, 2, "101"},
                                            {2'147'483'647, 36, "ZIK0ZJ"}}) {
        EXPECT_EQ(AnyRadixConvert::h2x(value, base), text) << value;
    }
    for (const auto& [text, base, value] :
         {std::tuple{"ff", 16, 255}, {"  1Z ", 36, 71}, {"", 36, 0}, {"   ", 36, 0}}) {
        EXPECT_EQ(AnyRadixConvert::x2h(text, base), value) << text;
    }
    std::vector<std::string> logged;
    struct : Tracked {
    } listener;
    logging::Written().Connect(listener, [&](logging::Level, const std::string& line) { logged.push_back(line); });
    EXPECT_EQ(AnyRadixConvert::x2h("12", 2), 0);
    // A digit outside the base is logged and read as 0, while blank texts and zeros further down
    // give an empty result with no log line at all.
    EXPECT_THAT(logged, testing::Contains("The argument \"2\" is not in 2 system."));
    ExpectError("The fromBase radix \"37\" is not in the range 2..36.");
    EXPECT_EQ(AnyRadixConvert::X2X("12", 37, 10), "");
    logged.clear();
    EXPECT_EQ(AnyRadixConvert::X2X("  ", 3, 36), "");
    EXPECT_EQ(AnyRadixConvert::X2X("0000000000", 3, 36), "");
    EXPECT_THAT(logged, testing::IsEmpty());
    EXPECT_EQ(AnyRadixConvert::getcharindex("0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ", 'K'), 20);
    EXPECT_EQ(AnyRadixConvert::getcharindex("0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ", '?'), 0);
}

TEST_F(CloudTextsTest, EachMapsChestsAreBitsOfOneNumber) {
    const auto field = [](int map, const std::string& mask) {
        std::vector<std::string> fields(71);
        fields[map] = mask;
        return fields;
    };
    std::vector<std::string> five_twelve_sixtynine(71);
    // Objects 0 and 3 give 1 + 8 = 9, and objects 0 and 10 give 1 + 1024 = 1025, "SH". A repeated
    // id, as in "c120,c120" below, sets its bit once and is not added twice.
    five_twelve_sixtynine[5] = "9", five_twelve_sixtynine[12] = "SH", five_twelve_sixtynine[69] = "1";
    for (const auto& [list, fields] : {std::pair{"c050,c053,c120,c1210,c690", five_twelve_sixtynine},
                                       {"c050,c0512", field(5, "35T")},
                                       {"c0512", field(5, "35S")},
                                       {"c120,c120", field(12, "1")},
                                       {"c120,j1201", field(12, "1")}}) {
        store::Set("chest_opened", list);
        EXPECT_EQ(data().GetChestOpenedStr(), Join(fields, "|")) << list;
    }
    EXPECT_EQ(D::ReverseChestOpenedStrHex("||b|"), "c020,c021,c023");
    store::Set("chest_opened", "c301,c120");
    D::SetChestOpenedStr(data().GetChestOpenedStr());
    EXPECT_EQ(Stored("chest_opened"), "c120,c301");

    store::Set("chest_opened", "c120,c305");
    data()._game_version = D::kCompactCloudVersion;
    // The mask form starts at this very version. With the fields before it empty, field 12 begins
    // at offset 12, so the mask "1" of c120 is inserted there.
    EXPECT_EQ(data().GetChestOpenedStr(), Join(field(30, "W"), "|").replace(12, 0, "1"));
}

TEST_F(CloudTextsTest, DungeonTextsHaveAPartForEachList) {
    EXPECT_EQ(D::GetEnemyFuBenKilledStr(), "|||||||");
    EXPECT_EQ(D::GetDoorFuBenOpenedStr(), "|||||");
    store::Set("chest_fb_opened1", "a1,a2");
    store::Set("chest_fb_opened4", "b1");
    EXPECT_EQ(D::GetChestFuBenOpenedStr(), "|a1,a2|||b1|");
    store::Set("enemy_fb_killed0", "e1");
    store::Set("enemy_fb_killed_mine", "g1,g2");
    EXPECT_EQ(D::GetEnemyFuBenKilledStr(), "e1||||||g1,g2|");
    store::Set("chest_fb_opened3", "kept");
    // Three parts reach lists 0 to 2 and nothing beyond. An empty part clears its list, whereas a
    // part that was not sent leaves its list alone.
    D::SetChestFuBenOpenedStr("||z");
    EXPECT_EQ(Stored("chest_fb_opened0") + Stored("chest_fb_opened1") + Stored("chest_fb_opened2"), "z");
    EXPECT_EQ(Stored("chest_fb_opened3"), "kept");
    D::SetChestFuBenOpenedStr("a|b|c|d|e|f|g");
    EXPECT_EQ(Stored("chest_fb_opened6"), "g");
}

TEST_F(CloudTextsTest, TheBooksChunksLoseOnlyWhatIsEmpty) {
    EXPECT_EQ(D::GetEquipTuLuState(10), std::string(50, '0'));
    D::SetEquipTuLuState(10, 3, 2);
    EXPECT_EQ(D::GetEquipTuLuState(10), "0002" + std::string(46, '0'));
    D::SetEquipTuLuState(10, 50, 1);
    EXPECT_EQ(D::GetEquipTuLuState(10), "0002" + std::string(46, '0'));

    std::vector<std::string> types(17, std::string(50, '0'));
    types[0] = "1200000000" + std::string(30, '0') + "0000000002";
    std::vector<std::string> chunks(17, "----");
    chunks[0] = "PB9----2";
    // "1200000000" is 19683 + 2*6561 = 32805, "PB9", and the final cell alone is 2.
    EXPECT_EQ(D::GetTuLuStateStrHex(Join(types, "|")), Join(chunks, "^"));
    EXPECT_EQ(D::ReverseTuLuStateStr("----^F6R----"), std::string(50, '0') + "|1" + std::string(49, '0'));
    EXPECT_EQ(D::GetTuLuStateStrHex("000000000012"), "-5");
    // Without a "^" the text is taken to be the plain book already and comes back unchanged.
    EXPECT_EQ(D::ReverseTuLuStateStr("-5"), "-5");
    EXPECT_EQ(D::GetTuLuStateStrHex("0000000000||0000000001"), "^1");
    EXPECT_EQ(D::ReverseTuLuStateStr("^1"), "0000000001");
    EXPECT_EQ(D::GetTuLuStateStrHex("1000000000|"), "F6R^");
}

TEST_F(CloudTextsTest, ASignInMonthTravelsAsItsMaskAndItsRewards) {
    store::Set("qd_yearmonth_last", "qd_202311");
    store::Set("qd_202311", int64_t{5});
    store::Set("qdt_qd_202311", 3);
    EXPECT_EQ(data().GetQianDaoStateStr(), "qd_202311-5#3");

    // 2^28 + 1 marks days 1 and 29, the last day of a leap February, and reads "4FTI4H" in base
    // 36. An empty mask is written as nothing between the hyphen and the "#".
    store::Set("qd_202402", int64_t{268'435'457});
    store::Set("qdt_qd_202402", 8);
    OfflineManager::Instance()->SetCurTime("2024-02-10 10:00:00");
    data().InitQianDaoState();
    EXPECT_EQ(data().GetQianDaoStateStr(), "qd_202402-4FTI4H#8");
    store::Set("qd_202402", int64_t{0});
    store::Set("qdt_qd_202402", 0);
    EXPECT_EQ(data().GetQianDaoStateStr(), "qd_202402-#0");

    D::SetQianDaoState("qd_202005", "1Z");
    EXPECT_EQ(store::Get<int64_t>("qd_202005"), 71);
    D::SetQianDaoTotalStr("qd_202005", "6");
    EXPECT_EQ(store::Get<int>("qdt_qd_202005"), 6);
    D::SetQianDaoTotalStr("qd_202005", "x");
    EXPECT_EQ(store::Get<int>("qdt_qd_202005", -1), 0);
}

TEST_F(CloudTextsTest, TheDummysRecordsComeBackOnlyWhole) {
    D::SetMaxSingleDamage(123'456'789'012);
    D::SetMaxTurnDamage(5'000'000'000);
    D::SetMinBattleTime(37);
    D::SetMaxSingleDamageRewardStar(2);
    D::SetMaxTurnDamageRewardStar(3);
    EXPECT_EQ(D::GetMZTZStateStr(), "123456789012|5000000000|37^2|3|1");
    // These rows also follow on from one another. A third group spoils the whole text, so "1|2|3"
    // is not taken even though it is complete.
    for (const auto& [sent, kept] : {std::pair{"1|2^4|5|6", "123456789012|5000000000|37^4|5|6"},
                                     {"1|2|3^4|5|6^7", "123456789012|5000000000|37^4|5|6"},
                                     {"9|9|9^a|b|c", "9|9|9^4|5|6"},
                                     {"5|6|3000000000^1|1|1", "5|6|9^1|1|1"}}) {
        D::SetMZTZStateStr(sent);
        EXPECT_EQ(D::GetMZTZStateStr(), kept) << sent;
    }
}

}  // namespace
