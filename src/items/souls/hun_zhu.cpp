/*
 * Packs a gem's kind and star into one socket code, takes it apart again, and works out worth,
 * removal cost, colour and star marks from the two. The star has only the last decimal digit of
 * the code, so it must stay within 0 to 9 or it would change the kind. Kind 123 with star 4 gives
 * 1234.
 */
#include "items/souls/hun_zhu.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "core/data_control.h"
#include "platform/base/numbers.h"
#include "platform/scene/object.h"

namespace {

// What one star of each kind is worth, from HunZhu0.
constexpr std::array kValuePerStar{6, 4, 6, 10, 6, 6, 6, 6, 6, 3, 4, 3, 3, 10, 20, 50, 50, 50, 4, 50, 50};

constexpr std::array<uint32_t, HunZhu::GemMaxStar + 1> kStarColors{0xc8c8c8, 0xc8c8c8, 0x2282f0,
                                                                   0xe65afa, 0xffb464, 0xdc0000};

}  // namespace

int HunZhu::GetHunZhuInfo(eEquipMatItemType type, int star) {
    return ToInt(type) * 10 + star;
}

eEquipMatItemType HunZhu::GetHunZhuMatType(int code) {
    return static_cast<eEquipMatItemType>(code / 10);
}

int HunZhu::GetHunZhuStar(int code) {
    // An empty socket is code 1, which the remainder alone would report as a gem of star 1.
    return code <= kEmptySocket ? 0 : code % 10;
}

int HunZhu::GetHunZhuValue(eEquipMatItemType type, int star) {
    if (!IsHunZhu(type)) return 0;
    return Saturate(int64_t{star} * kValuePerStar[ToInt(type) - ToInt(eEquipMatItemType::HunZhu0)]);
}

// The cost doubles with each star: 5000 at star 0, 40000 at star 3.
int HunZhu::GetDropHunZhuCost(int star) {
    return Truncate(std::ldexp(5000.f, star));
}

Color HunZhu::GetColor(int star) {
    return star >= 0 && star <= GemMaxStar ? Color::Hex(kStarColors[star]) : kBlack;
}

void HunZhu::SetStarsState(std::span<const Ref<Object>> stars, int star, bool position_center) {
    for (int i = 0; i < std::ssize(stars); ++i) stars[i]->SetActive(i < star);
    if (!position_center || stars.empty()) return;
    const int shown = std::clamp(star, 0, DataControl::Instance()->_maxMoHunStar);
    Vec3& row = stars.front()->parent()->position;
    // Each further star moves the parent 20 to the left, so 3 stars put it at x = 40; y is kept.
    row = {100 - 20 * shown, row.y, 0};
}
