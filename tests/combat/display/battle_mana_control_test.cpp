/*
 * Drives a mana gauge on a bare sprite and label, comparing the mana it reports at once with the
 * fill and text that follow over time.
 */
#include "combat/display/battle_mana_control.h"

#include "platform/ui/widgets/label.h"
#include "platform/ui/widgets/sprite.h"
#include "support/engine_test.h"

namespace {

struct ManaGaugeTest : EngineTest {
    ManaGaugeTest() = default;
    void SetUp() override {
        EngineTest::SetUp();
        Object& root = scene::Root().AddChild();
        gauge = &root.Add<BattleManaControl>();
        gauge->_tex_mana_fill = &root.AddChild().Add<Sprite>();
        gauge->_lb_mana_count = &root.AddChild().Add<Label>();
        // Comes last, once the sprite and label that the tests read are in place.
        gauge->InitMana();
    }
    float fill() const { return gauge->_tex_mana_fill->fill(); }
    const std::string& count() const { return gauge->_lb_mana_count->text(); }

    BattleManaControl* gauge = nullptr;
};

TEST_F(ManaGaugeTest, StartsAtTenAndAHalfAndSpendsBelowNothing) {
    EXPECT_EQ(gauge->GetMana(), 10);
    EXPECT_FLOAT_EQ(fill(), 0.5f);
    EXPECT_EQ(count(), "x10");
    // 10 - 12 = -2: spending does not stop at zero, and the text follows without a frame passing.
    gauge->UseMana(12);
    EXPECT_EQ(gauge->GetMana(), -2);
    EXPECT_EQ(count(), "x-2");
}

TEST_F(ManaGaugeTest, WholeBarsCountAtOnceAndTheGaugeCatchesUpBarByBar) {
    // 0.5 + 1.75 = 2.25 bars: two whole ones raise the mana to 12, and 0.25 stays as the part bar.
    gauge->AddManaPercent(1.75f, 0.2f);
    EXPECT_EQ(gauge->GetMana(), 12);
    EXPECT_FLOAT_EQ(gauge->_mana_percent, 0.25f);

    RunFor(0.15f);
    EXPECT_EQ(count(), "x10");
    EXPECT_FLOAT_EQ(fill(), 0.5f) << "not before the delay";
    RunFor(0.2f);  // the first bar fills in a quarter of a second
    EXPECT_GT(fill(), 0.5f);
    EXPECT_EQ(count(), "x10");
    // Now 0.6 s in: the first bar filled at about 0.45 s, the 0.2 s delay included.
    RunFor(0.25f);
    EXPECT_EQ(count(), "x11");
    EXPECT_LT(fill(), 0.5f) << "the next bar starts empty";
    RunFor(0.5f);
    EXPECT_EQ(count(), "x12");
    // At 1.4 s the fill has come to rest on the 0.25 left over.
    RunFor(0.3f);
    EXPECT_EQ(count(), "x12");
    EXPECT_FLOAT_EQ(fill(), 0.25f);
}

}  // namespace
