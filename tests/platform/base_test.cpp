/*
 * Pins down the edge behaviour of the number, random, date, text and JSON helpers. Each test
 * builds its own values and shares no state, so they run in any order. Expected values sit on
 * limits where a plain cast, a double or a second pass would give another result.
 */
#include <gmock/gmock.h>

#include <cmath>

#include "platform/base/date_time.h"
#include "platform/base/random.h"
#include "platform/base/strings.h"
#include "platform/text/json.h"
#include "platform/text/text.h"

TEST(Numbers, TruncationSaturatesAndTurnsNanIntoZero) {
    // 2147483648.f is one past INT_MAX, which no float can hold exactly, so a bounds check against
    // INT_MAX turned into a float must also catch equality.
    for (auto [real, whole] :
         {std::pair{-2.9f, -2}, {2.9f, 2}, {3e9f, INT_MAX}, {2147483648.f, INT_MAX}, {-INFINITY, INT_MIN}, {NAN, 0}}) {
        EXPECT_EQ(Truncate(real), whole) << real;
    }
    EXPECT_EQ(Truncate<int64_t>(1e30), INT64_MAX);
    EXPECT_EQ(Saturate(int64_t{-5'000'000'000}), INT_MIN);
}

TEST(Numbers, ShownNumbersRoundHalvesAwayFromZero) {
    // 0.285f holds about 0.284999996, so rounding its exact binary value would give 0.28.
    EXPECT_EQ(FixedText(0.285f, 2), "0.29");
    EXPECT_EQ(FixedText(-2.5, 0), "-3");
    EXPECT_EQ(FixedText(99.96, 1), "100.0");
    // A negative that rounds to zero loses its minus sign.
    EXPECT_EQ(FixedText(-0.004, 2), "0.00");
    EXPECT_EQ(ShortestText(0.1f), "0.1");
}

TEST(Numbers, OnlyAWholeTextParses) {
    EXPECT_EQ(ParseNumber<int>(" +12 "), 12);
    // 2147483648 is refused here, whereas Truncate saturates it.
    for (const char* bad : {"", "12a", "1.5", "2147483648", "+-1"}) EXPECT_FALSE(ParseNumber<int>(bad)) << bad;
    for (const char* bad : {"nan", "inf", "1e99"}) EXPECT_FALSE(ParseNumber<float>(bad)) << bad;
}

TEST(Random, RestoredStateRepeatsAndRangesHold) {
    Random random(7), copy;
    // Moves the state past the seed, so the copy must resume mid-sequence.
    random.Value();
    copy.Restore(random.state());
    int seen[3] = {};
    for (int i = 0; i < 3000; ++i) {
        const int roll = random.Range(-1, 2);
        ASSERT_EQ(copy.Range(-1, 2), roll);
        ASSERT_THAT(roll, testing::AnyOf(-1, 0, 1));
        ++seen[roll + 1];
    }
    // The upper bound is excluded, so 3000 rolls spread over three values, about 1000 each.
    EXPECT_THAT(seen, testing::Each(testing::Gt(900)));
    EXPECT_EQ(random.Range(5, 5), 5);
}

TEST(DateTime, CountsSecondsFromTheYearOne) {
    const std::pair<DateTime, int64_t> cases[] = {{{1, 1, 1}, 0},
                                                  {{1970, 1, 1}, 62135596800},
                                                  {{2024, 2, 29, 23, 59, 59}, 63844847999},
                                                  {{2999, 12, 31}, 94639190400}};
    for (const auto& [time, seconds] : cases) {
        EXPECT_EQ(time.ToSeconds(), seconds);
        EXPECT_EQ(DateTime::FromSeconds(seconds), time);
    }
    EXPECT_EQ((DateTime{1970, 1, 1}.DayOfWeek()), 4);
    // 2100 divides by 100 but not by 400, so it has no leap day.
    EXPECT_FALSE((DateTime{2100, 2, 29}.valid()));
    EXPECT_EQ(DateTime::FromSeconds(INT64_MAX).year, 9999);
}

TEST(Strings, Utf8GoesThereAndBackAndSurvivesDamage) {
    EXPECT_EQ(DecodeUtf8("aé赵😀"), U"aé赵😀");
    EXPECT_EQ(EncodeUtf8(U"aé赵😀"), "aé赵😀");
    // The first two bytes begin a three-byte character, and each becomes its own U+FFFD. The
    // literal is split because \xb5a would read as one escape.
    EXPECT_EQ(DecodeUtf8("\xe8\xb5"
                         "a\xff"),
              U"\uFFFD\uFFFDa\uFFFD");
}

TEST(Text, FillsNumberedPlaceholdersOnly) {
    // The {1} put in for {0} is not filled again.
    EXPECT_EQ(text::Fill("{1}/{0} {2} {x} {", {"{1}", "b"}), "b/{1} {2} {x} {");
}

TEST(Json, KeepsKeyOrderAndExactNumbers) {
    // 9007199254740993 is 2^53 + 1, which a double would round.
    const std::string text = R"({"z":9007199254740993,"a":[1.5,true,null,{}],"s":"赵/\"\n\u0001"})";
    EXPECT_EQ(Json::Parse(text)->Dump(), text);
    EXPECT_EQ(Json::Parse(R"("\u8d75\ud83d\ude00")")->AsString(), "赵😀");
    EXPECT_EQ((*Json::Parse(R"({"n":1e20})"))["n"].AsInt(), INT_MAX);
}

TEST(Json, CanGiveFloatsAndRawStrings) {
    const Json json = *Json::Parse(R"({"n":16777217,"s":"a\/\"b"})", {.float_numbers = true, .raw_strings = true});
    EXPECT_EQ(json["n"].AsInt(), 16777216);
    EXPECT_EQ(json["s"].AsString(), R"(a\/\"b)");
}

TEST(Json, RefusesDamageWithoutThrowing) {
    const std::string whole = R"({"a":[1,{"b":"\u00e9\\"}],"c":-2.5e3})";
    // Works because an object is complete only at its last brace.
    for (size_t length = 0; length < whole.size(); ++length)
        EXPECT_FALSE(Json::Parse(whole.substr(0, length))) << length;
    for (const std::string& bad : {whole + "x", std::string(100000, '['), std::string(R"("\ud83d")")})
        EXPECT_FALSE(Json::Parse(bad));
}
