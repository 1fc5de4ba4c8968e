#include <gmock/gmock.h>

#include "combat/display/battle_mo_hun.h"
#include "core/global_things.h"
#include "items/souls/mo_hun_type.h"
#include "platform/ui/canvas.h"
#include "platform/ui/widgets/sprite.h"
#include "support/game_test.h"

namespace {

using BattleSoulBanner = GameTest;

// It pops in small, grows and rises over 0.3 s while it fades in, stays, fades out from 0.6 s and is gone at 0.9 s;
// a second one shown 0.2 s later lives its own 0.9 s beside it.
TEST_F(BattleSoulBanner, ASoulsPictureRisesStaysAndFadesWithinItsOwnLife) {
    Object& display = Canvas::Layer(CanvasLayer::Popups).AddChild("display");
    const auto show = [&] {
        Object& banner = Utils::QuickInstantiate(GlobalThings::Instance()->_battle_mohun_show_obj, display);
        banner.Get<BattleMoHun>()->Setup(eMoHunType::BuSiNiao);
        return Ref<Object>(&banner);
    };
    const Ref<Object> first = show();
    EXPECT_EQ(first->GetBelow<Sprite>(true)->picture().path(), "MoHun/BuSiNiao");
    EXPECT_EQ(std::tuple(first->position, first->scale, first->alpha),
              std::tuple(Vec3(0, 100, 0), Vec3(0.5f, 0.5f, 1), 0.f));
    Step(10);
    const Ref<Object> second = show();
    Step(3);
    EXPECT_NEAR(first->alpha, 1, 1e-4);  // 0.26 s
    Step(2);
    EXPECT_NEAR(first->position.y, 110, 1e-3);  // 0.3 s
    EXPECT_NEAR(first->scale.x, 1, 1e-3);
    Step(13);
    EXPECT_NEAR(first->alpha, 1, 1e-4);  // 0.56 s
    EXPECT_EQ(second->position, first->position);
    Step(15);
    EXPECT_NEAR(first->alpha, 0, 1e-4);  // 0.86 s
    Step(3);
    EXPECT_FALSE(first);  // 0.92 s
    EXPECT_TRUE(second);
    Step(10);
    EXPECT_FALSE(second);  // 1.12 s
}

// Whatever the template held, the banner starts small, low and clear, and its own routines do not carry its life.
TEST_F(BattleSoulBanner, TheBannerStartsFromItsOwnPlaceAndOutlivesItsOwnRoutines) {
    Object& display = Canvas::Layer(CanvasLayer::Popups).AddChild("display");
    Object& banner = Utils::QuickInstantiate(GlobalThings::Instance()->_battle_mohun_show_obj, display);
    banner.position = {5, 7, 3};
    banner.scale = Vec3(2);
    banner.alpha = 1;
    const Ref<Object> shown(&banner);
    BattleMoHun& soul = *banner.Get<BattleMoHun>();
    soul.Setup(eMoHunType::MuZhuangTZ);
    EXPECT_EQ(banner.GetBelow<Sprite>(true)->picture().path(), "MoHun/MuZhuang");
    EXPECT_EQ(std::tuple(banner.position, banner.scale, banner.alpha),
              std::tuple(Vec3(0, 100, 0), Vec3(0.5f, 0.5f, 1), 0.f));
    Step(5);
    soul.StopRoutines();
    Step(38);
    EXPECT_TRUE(shown);  // 0.86 s
    Step(3);
    EXPECT_FALSE(shown);  // 0.92 s
}

}  // namespace
