#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/text/text.h"

namespace {

// A price reads one way in each language, on the card, in the pay sheet and in the rewards.
TEST(PriceTexts, EveryPriceIsWrittenInTheLanguagesOneForm) {
    struct Case {
        const char* key;
        Language language;
        const char* expected;
    };
    for (const Case& c : std::vector<Case>{
             {"ui_price", Language::English, "¥30"},
             {"ui_price", Language::Chinese, "30元"},
             {"ui_choose_pay_tip_price", Language::English, "To pay: ¥30"},
             {"ui_choose_pay_tip_price", Language::Chinese, "需支付：30元"},
             {"ui_require_pay", Language::English, "Spend ¥30 in all"},
             {"ui_require_pay", Language::Chinese, "累计充值30元"},
         }) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(text::Fill(text::Get(c.key, c.language), {"30"}), c.expected);
    }
    // No other English text names the money in words or with a gap after the sign, and Chinese keeps to 元.
    for (const std::string& key : text::Keys()) {
        SCOPED_TRACE(key);
        const std::string en = text::Get(key, Language::English);
        EXPECT_EQ(en.find("yuan"), std::string::npos) << en;
        EXPECT_EQ(en.find("¥ "), std::string::npos) << en;
        EXPECT_EQ(text::Get(key, Language::Chinese).find("¥"), std::string::npos);
    }
}

}  // namespace
