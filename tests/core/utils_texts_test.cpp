/*
 * Pins the exact strings and values that the number, list, date and small maths helpers of Utils
 * return. The tests run inputs through static functions and compare the results, with no scene or
 * frames involved. Unit names follow the current language, which is shared state, so the tests of
 * GetNumberStr and GetBattleNumberStr set it before each call.
 */
#include <gmock/gmock.h>

#include <cmath>
#include <limits>

#include "core/utils.h"
#include "platform/text/text.h"
#include "support/engine_test.h"

namespace {

using testing::ElementsAre;
using UtilsTexts = EngineTest;

TEST_F(UtilsTexts, ShortNumbersUseEachLanguagesUnits) {
    struct Case {
        double number;
        int decimals;
        const char *english, *chinese;
    };
    // A unit starts only above its limit: 1000 stays whole while 1500 becomes 1.5K, 10'000 stays
    // whole in Chinese, and 10'000'000 is still 10000K because M begins past it. A request for 7
    // decimals is held to 2, and a negative number is not shortened.
    for (const auto& [number, decimals, english, chinese] : {
             Case{999.5, 2, "1000", "1000"},
             Case{1000, 2, "1000", "1000"},
             Case{1500, 2, "1.5K", "1500"},
             Case{10'000, 2, "10K", "10000"},
             Case{12'345, 1, "12.3K", "1.2万"},
             Case{100'000, 0, "100K", "10万"},
             Case{10'000'000, 2, "10000K", "1000万"},
             Case{12'345'678, 7, "12.35M", "1234.57万"},
             Case{200'000'000, 2, "200M", "2亿"},
             Case{-20'000, 2, "-20000", "-20000"},
         }) {
        text::SetLanguage(Language::English);
        EXPECT_EQ(Utils::GetNumberStr(number, decimals), english);
        text::SetLanguage(Language::Chinese);
        EXPECT_EQ(Utils::GetNumberStr(number, decimals), chinese);
    }
}

TEST_F(UtilsTexts, BattleNumbersKeepTheirZeros) {
    // Two decimals up to ten units and one beyond, with zeros kept: 10'000 gives 10.00K and 12'345
    // gives 12.3K. M starts just past 1'000'000 here, where GetNumberStr stays with K until ten
    // million.
    for (const auto& [number, english, chinese] : {
             std::tuple{999.6f, "1000", "1000"},
             {1234, "1.23K", "1234"},
             {10'000, "10.00K", "10000"},
             {12'345, "12.3K", "1.23万"},
             {1'500'000, "1.50M", "150.0万"},
             {1e9f, "1000.0M", "10.00亿"},
             {2e9f, "2000.0M", "20.0亿"},
         }) {
        text::SetLanguage(Language::English);
        EXPECT_EQ(Utils::GetBattleNumberStr(number), english);
        text::SetLanguage(Language::Chinese);
        EXPECT_EQ(Utils::GetBattleNumberStr(number), chinese);
    }
}

TEST_F(UtilsTexts, BigNumbersReachTheEndOfTheDoubles) {
    // The next unit is taken only above 1000 of the last, so 1e6 is 1000.00K. The letter pairs are
    // a factor of 1000 apart, from AA at 1e15: BA is 26 steps on, at 1e93, and DT is 97 steps on,
    // at 1e306, which shows the largest double as 179.77. Negative numbers are shortened too,
    // unlike in GetNumberStr.
    for (const auto& [number, shown] : {
             std::pair{1000.0, "1000"},
             {1001, "1.00K"},
             {-1500, "-1.50K"},
             {1e6, "1000.00K"},
             {2.5e15, "2.50AA"},
             {2e93, "2.00BA"},
             {std::numeric_limits<double>::max(), "179.77DT"},
         }) {
        EXPECT_EQ(Utils::GetBigNumberStr(number), shown);
    }
}

// Each number is rounded half away from zero at its last decimal, then loses only the zeros after its point.
TEST_F(UtilsTexts, ShortNumbersRoundHalfAwayAndTrimTheirZeros) {
    struct Case {
        Language language;
        double number;
        int decimals;
        const char* shown;
    };
    // Decimals matter only once there is a unit, so 2.5 with 1 decimal is 3. The row of
    // 100'000'004'000 tells single from double precision: 100000.004 would trim to 100000, but the
    // nearest single is 100000.0078125, which rounds to 100000.01.
    for (const auto& [language, number, decimals, shown] : {
             Case{Language::English, 999, 0, "999"},
             {Language::English, 2.5, 1, "3"},
             {Language::English, -2.5, 2, "-3"},
             {Language::English, 1500, 2, "1.5K"},
             {Language::English, 2000, 2, "2K"},
             {Language::English, 2000, 1, "2K"},
             {Language::English, 2500, 0, "3K"},
             {Language::English, 1100, 2, "1.1K"},
             {Language::English, 1234, 5, "1.23K"},
             {Language::English, 1234, -1, "1.23K"},
             {Language::English, 10'000, 1, "10K"},
             {Language::English, 5'000'000, 2, "5000K"},
             {Language::English, 12'345'678, 2, "12.35M"},
             {Language::English, 12'345'678, 1, "12.3M"},
             {Language::English, 12'345'678, 0, "12M"},
             {Language::English, -5000, 2, "-5000"},
             {Language::English, 100'000'004'000, 2, "100000.01M"},  // divided in single precision
             {Language::Chinese, 12'345, 1, "1.2万"},
             {Language::Chinese, 10'001, 2, "1万"},
             {Language::Chinese, 25'000, 0, "3万"},
             {Language::Chinese, 12'500, 1, "1.3万"},
             {Language::Chinese, 100'000'000, 2, "10000万"},
             {Language::Chinese, 123'456'789, 2, "1.23亿"},
         }) {
        text::SetLanguage(language);
        EXPECT_EQ(Utils::GetNumberStr(number, decimals), shown) << number << " " << decimals;
    }
}

TEST_F(UtilsTexts, BattleNumbersTakeTheirPatternFromTheirSize) {
    for (const auto& [language, number, shown] : {
             std::tuple{Language::English, 1000.f, "1000"},
             {Language::English, 1e6f, "1000.0K"},
             {Language::English, 1e7f, "10.00M"},
             {Language::English, 2e7f, "20.0M"},
             {Language::Chinese, 10'001.f, "1.00万"},
             {Language::Chinese, 123'456.f, "12.3万"},
             {Language::Chinese, 1e8f, "10000.0万"},
             {Language::Chinese, 1.5e8f, "1.50亿"},
             {Language::English, 2.5f, "3"},
             {Language::Chinese, -5000.f, "-5000"},
         }) {
        text::SetLanguage(language);
        EXPECT_EQ(Utils::GetBattleNumberStr(number), shown) << number;
    }
    // The sign is kept even when the digits round to nothing: -0.4 gives -0.
    for (const auto& [number, shown] : {std::pair{0.0, "0"},
                                        {999, "999"},
                                        {999.5, "1000"},
                                        {-999, "-999"},
                                        {-0.4, "-0"},
                                        {1.5e6, "1.50M"},
                                        {3e18, "3.00AB"},
                                        {5e306, "5.00DT"}}) {
        EXPECT_EQ(Utils::GetBigNumberStr(number), shown) << number;
    }
}

TEST_F(UtilsTexts, DigitGroupsDecimalsAndClocks) {
    // Groups are counted in characters from the end, whatever the characters are. A point counts
    // like a digit, so 1234.5 splits into 123 and 4.5, and a minus can end up alone, as -123 does
    // below.
    for (const auto& [digits, grouped] : {std::pair{"", ""},
                                          {"123", "123"},
                                          {"1234", "1 234"},
                                          {"123456", "123 456"},
                                          {"-1234", "-1 234"},
                                          {"1234.5", "123 4.5"}}) {
        EXPECT_EQ(Utils::StrNumAddSplt(digits), grouped);
    }
    for (const auto& [value, shown] : {std::pair{2.f, "2"}, {10, "10"}, {2.25f, "2.3"}, {3.14f, "3.1"}}) {
        EXPECT_EQ(Utils::ToString1(value), shown) << value;
    }
    for (const auto& [value, count, shown] : {std::tuple{2.f, 2, "2"},
                                              {10, 2, "10"},
                                              {100, 1, "100"},
                                              {0, 3, "0"},
                                              {3.14159f, 3, "3.142"},
                                              {1.25f, 1, "1.3"}}) {
        EXPECT_EQ(Utils::ToStringCount(value, count), shown) << value << " " << count;
    }
    // Hours run on past a day instead of wrapping, and take a third digit when needed: 360'000
    // seconds are 100:00:00.
    for (const auto& [seconds, shown] :
         {std::pair{59, "00:00:59"}, {0, "00:00:00"}, {86'399, "23:59:59"}, {86'400, "24:00:00"}}) {
        EXPECT_EQ(Utils::SecondToTime(seconds), shown);
    }
}

TEST_F(UtilsTexts, PlainNumbersAndLists) {
    EXPECT_EQ(Utils::StrNumAddSplt("1234567"), "1 234 567");
    EXPECT_EQ(Utils::StrNumAddSplt("-123"), "- 123");
    EXPECT_EQ(Utils::ToString1(19.96f), "20");
    EXPECT_EQ(Utils::ToString1(12.5f), "12.5");
    EXPECT_EQ(Utils::ToStringCount(1.5f, 2), "1.5");
    EXPECT_EQ(Utils::ToStringCount(2, 2), "2");
    EXPECT_EQ(Utils::ToStringCount(10, 2), "10");  // zeros go only after the point
    EXPECT_EQ(Utils::ToStringCount(1.25f, 2), "1.25");
    EXPECT_EQ(Utils::ToStringCount(10, 0), "10");
    EXPECT_EQ(Utils::SecondToTime(3725), "01:02:05");
    EXPECT_EQ(Utils::SecondToTime(360'000), "100:00:00");

    // An empty string reads as no items, not as one empty item, so a list holding a single empty
    // string does not survive a round trip. Commas inside an item are not escaped: "a,b" comes
    // back as two items.
    EXPECT_EQ(Utils::ListToString({"", ""}), ",");
    EXPECT_THAT(Utils::StringToList(""), ElementsAre());
    EXPECT_THAT(Utils::StringToList("a,,b,"), ElementsAre("a", "", "b", ""));
    EXPECT_EQ(Utils::ListToString({"a", "b", "c"}), "a,b,c");
    EXPECT_EQ(Utils::ListToString({}), "");
    EXPECT_EQ(Utils::ListToString({""}), "");
    EXPECT_THAT(Utils::StringToList(Utils::ListToString({"a,b"})), ElementsAre("a", "b"));
    EXPECT_THAT(Utils::StringToList(","), ElementsAre("", ""));

    const double nan = std::numeric_limits<double>::quiet_NaN();
    // A comparison with NaN is false, and then the second argument is returned, so the order of
    // the arguments decides whether NaN gets through.
    EXPECT_EQ(Utils::Max(nan, 1.0), 1);
    EXPECT_TRUE(std::isnan(Utils::Max(1.0, nan)));
    EXPECT_EQ(Utils::Min(3.0, 5.0), 3);
    EXPECT_EQ(Utils::Max(int64_t{-2}, int64_t{7}), 7);
    // An exponent of zero or less gives 1: 2 to the power of -3 is 1 here, not 0.125.
    for (const auto& [a, b, power] : {std::tuple{2., 10, 1024.}, {2, 0, 1}, {2, -3, 1}, {-2, 3, -8}, {0.5, 2, 0.25}}) {
        EXPECT_EQ(Utils::Pow(a, b), power) << a << "^" << b;
    }
}

TEST_F(UtilsTexts, OnlyARealDateAndTimeIsValid) {
    // Reading is lenient about separators, outer blanks and missing leading zeros. Writing pads
    // all parts but the year, so a default date, which is year 1, gives 1-01-01.
    for (const char* text : {"2024-02-29 17:08:09", " 2024/2/29 17:8:9\r\n", "2024-02-29T17:08:09"}) {
        EXPECT_EQ(Utils::GetStringFromDateTime(Utils::GetTimeFromString(text)), "2024-02-29 17:08:09") << text;
    }
    EXPECT_EQ(Utils::GetStringFromDateTime({2024, 12, 31, 23, 5, 0}), "2024-12-31 23:05:00");
    EXPECT_EQ(Utils::GetStringFromDateTime({1900, 1, 1, 8}), "1900-01-01 08:00:00");
    EXPECT_EQ(Utils::GetStringFromDateTime({}), "1-01-01 00:00:00");
    for (const auto& [text, hour] : {std::pair{"2024-03-05 00:00:00", 0}, {"2024-03-05 12:30:00", 12}}) {
        EXPECT_EQ(Utils::GetTimeFromString(text).hour, hour) << text;
        EXPECT_EQ(Utils::GetStringFromDateTime(Utils::GetTimeFromString(text)), text);
    }
    // 738'949 whole days since the start of year 1 and 25'689 seconds for 07:08:09 make
    // 63'845'219'289 seconds. The factor turns them into units of 100 nanoseconds, a number that
    // needs 64 bits.
    EXPECT_EQ(Utils::GetTimeFromString("2024-03-05 07:08:09").ToSeconds() * 10'000'000, 638'452'192'890'000'000);
    EXPECT_TRUE(Utils::IsValidTimeString("2024-03-05 17:00:00"));
    // The text must hold a date and time that exist, and nothing else: 2023 has no 29 February,
    // hour 24 and second 60 are out of range, and a missing part, an extra digit or markup around
    // it makes it invalid.
    for (const char* text : {"", "soon", "2024-02-29", "2023-02-29 17:08:09", "2024-13-01 00:00:00",
                             "2024-02-29 24:00:00", "2024-03-05 10:00:60", "2024-02-29 17:08:", "2024-02-29 17:08:091",
                             "-02-28 17:08:09", "99999999999-02-28 17:08:09", "<html>2024-02-29 17:08:09</html>"}) {
        EXPECT_FALSE(Utils::IsValidTimeString(text)) << text;
    }
}

}  // namespace
