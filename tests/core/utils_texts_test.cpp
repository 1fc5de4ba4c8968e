#include <gmock/gmock.h>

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

    EXPECT_EQ(Utils::ListToString({"", ""}), ",");
    EXPECT_THAT(Utils::StringToList(""), ElementsAre());
    EXPECT_THAT(Utils::StringToList("a,,b,"), ElementsAre("a", "", "b", ""));
}

TEST_F(UtilsTexts, OnlyARealDateAndTimeIsValid) {
    for (const char* text : {"2024-02-29 17:08:09", " 2024/2/29 17:8:9\r\n", "2024-02-29T17:08:09"}) {
        EXPECT_EQ(Utils::GetStringFromDateTime(Utils::GetTimeFromString(text)), "2024-02-29 17:08:09") << text;
    }
    for (const char* text : {"", "soon", "2024-02-29", "2023-02-29 17:08:09", "2024-13-01 00:00:00",
                             "2024-02-29 24:00:00", "2024-02-29 17:08:", "2024-02-29 17:08:091", "-02-28 17:08:09",
                             "99999999999-02-28 17:08:09", "<html>2024-02-29 17:08:09</html>"}) {
        EXPECT_FALSE(Utils::IsValidTimeString(text)) << text;
    }
}

}  // namespace
