#include <gmock/gmock.h>

#include <regex>
#include <set>
#include <string>

#include "items/equipment/equipment.h"
#include "items/materials/equip_mat_item.h"
#include "platform/text/text.h"
#include "shop/store/buy_diamond_dlg.h"
#include "shop/store/store_goods.h"
#include "shop/yue_ka_manager.h"
#include "support/game_test.h"

namespace {

using catalogue::eGrant;
using T = eEquipMatItemType;

// The text as numbers are read in it: the thousands' commas of English dropped.
std::string Plain(const std::string& text) {
    return std::regex_replace(text, std::regex("(\\d),(?=\\d{3})"), "$1");
}

bool NamesNumber(const std::string& text, int number) {
    return std::regex_search(Plain(text), std::regex("(^|\\D)" + std::to_string(number) + "(\\D|$)"));
}

bool NamesWord(const std::string& text, const std::string& word) {
    return std::regex_search(text, std::regex("(^|[^A-Z])" + word + "([^A-Z]|$)"));
}

// The five skill sigils and the five gems are named together, as a family or as five colours of one level.
bool NamedByFamily(T type) {
    return IsGem(type) || (type >= T::SkillRune_YeHuo && type <= T::SkillRune_MianBing);
}

struct StoreTexts : GameTest {
    static std::string About(eGrant grant) {
        const std::string_view id = catalogue::ProductOf(grant).ready_id;
        return text::Get("ui_store_about_" + std::string(id.substr(catalogue::kPrefix.size())));
    }
};

// A pack's line says what the pack gives, in each language: each amount that it hands over, the first purchase's
// weapon by the name that the bag shows, each gem level as the gem's own name writes it, and, in Chinese, where no
// plural changes a name, each material by the name that the bag shows.
TEST_F(StoreTexts, EachPacksLineNamesTheAmountsAndGoodsItGives) {
    const Language before = text::CurrentLanguage();
    for (const Language language : {Language::English, Language::Chinese}) {
        text::SetLanguage(language);
        for (const catalogue::StoreProduct& product : catalogue::StoreProducts()) {
            const StoreGoods& goods = GoodsOf(product.grant);
            if (goods.diamonds == 0) continue;  // the plain diamonds, whose tile gives the amount
            const std::string about = About(product.grant);
            SCOPED_TRACE(std::string(product.ready_id) + ": " + about);
            EXPECT_TRUE(NamesNumber(about, goods.diamonds));
            if (goods.first6_weapon) {
                const auto weapon = std::dynamic_pointer_cast<Equipment>(BuyDiamondDlg::MakeFirst6Weapon());
                ASSERT_NE(weapon, nullptr);
                EXPECT_THAT(about, testing::HasSubstr(Equipment::GetName(weapon->_data)));
            }
            std::set<int> levels;
            for (const StoreGoods::Stack& stack : goods.materials) {
                SCOPED_TRACE(EquipMatItem::GetName(stack.type, stack.star));
                if (stack.count > 1) {
                    EXPECT_TRUE(NamesNumber(about, stack.count));
                }
                if (IsGem(stack.type)) levels.insert(stack.star);
                if (language == Language::Chinese && !NamedByFamily(stack.type)) {
                    EXPECT_THAT(about, testing::HasSubstr(EquipMatItem::GetName(stack.type, 0)));
                }
            }
            for (const int star : levels) {
                std::string level = text::Get("gem_star" + std::to_string(star + 1));
                level = std::regex_replace(level, std::regex("^[ ·]+"), "");
                EXPECT_TRUE(NamesWord(about, level)) << level;
            }
        }
        // The card's line gives what it pays at once and what it pays every day.
        const std::string card = About(eGrant::YueKa);
        SCOPED_TRACE(card);
        for (const int amount :
             {GoodsOf(eGrant::YueKa).diamonds, YueKaManager::kRewardDiamonds, YueKaManager::kRewardGold}) {
            EXPECT_TRUE(NamesNumber(card, amount)) << amount;
        }
    }
    text::SetLanguage(before);
}

// Chinese lines break between any two characters; a pack's line keeps each of its goods' names whole, the two
// characters of the diamonds and the gold among them.
TEST_F(StoreTexts, InChineseAPacksLineBreaksNoNameOfItsGoods) {
    const Language before = text::CurrentLanguage();
    text::SetLanguage(Language::Chinese);
    const auto unkept = [](const std::string& about, const std::string& name) {
        const std::string outside = std::regex_replace(about, std::regex("\\[w\\].*?\\[/w\\]"), "|");
        return outside.find(name) != std::string::npos;
    };
    for (const catalogue::StoreProduct& product : catalogue::StoreProducts()) {
        const StoreGoods& goods = GoodsOf(product.grant);
        if (goods.diamonds == 0) continue;
        const std::string about = About(product.grant);
        SCOPED_TRACE(std::string(product.ready_id) + ": " + about);
        std::vector<std::string> names = {text::Get("ui_diamond"), text::Get("ui_gold")};
        for (const StoreGoods::Stack& stack : goods.materials) {
            if (!NamedByFamily(stack.type)) names.push_back(EquipMatItem::GetName(stack.type, 0));
        }
        for (const std::string& name : names) EXPECT_FALSE(unkept(about, name)) << name;
    }
    text::SetLanguage(before);
}

// A product's name says what it is and leaves the price to the card's side, where it stands once: no name gives a price
// or a currency, and no two products share a name.
TEST_F(StoreTexts, NoProductsNameSaysItsPrice) {
    const Language before = text::CurrentLanguage();
    for (const Language language : {Language::English, Language::Chinese}) {
        text::SetLanguage(language);
        std::set<std::string> names;
        for (const catalogue::StoreProduct& product : catalogue::StoreProducts()) {
            const std::string_view id = catalogue::ProductOf(product.grant).ready_id;
            const std::string name = text::Get("ui_store_title_" + std::string(id.substr(catalogue::kPrefix.size())));
            SCOPED_TRACE(std::string(id) + ": " + name);
            EXPECT_FALSE(NamesNumber(name, catalogue::ProductOf(product.grant).price));
            for (const char* money : {"¥", "元", "$"}) EXPECT_EQ(name.find(money), std::string::npos) << money;
            EXPECT_TRUE(names.insert(name).second);
        }
    }
    text::SetLanguage(before);
}

}  // namespace
