/*
 * Draws the grade, socket and suit marks over an equipment tile, and the star row of a soul or
 * soul gem. `Marks` describes hidden views and binds the members to them, so `ShowMarks` may run
 * only once those views are built. Each call of `ShowMarks` switches every mark on or off anew
 * from the data, which lets one tile serve different pieces.
 */
#include "ui/inventory/tiles/tile_marks.h"

#include "core/global_things.h"
#include "items/equipment/equipment.h"
#include "items/equipment/gem.h"
#include "items/materials/equip_mat_item.h"
#include "items/souls/hun_zhu.h"
#include "ui/theme/theme.h"

namespace {

// Keeps a mark legible over the item's own icon.
View Backing(float size) {
    return Icon(Picture("Theme/Disc"), size).Tint(theme::kInk).Name("BG");
}

}  // namespace

Picture SocketPicture(int gem_info) {
    if (gem_info <= Gem::kEmptySocket) return GlobalThings::Instance()->_gem_empty;
    return Picture("EquipMat/" + EquipMatItem::GetIconName(Gem::GetGemMatType(gem_info), Gem::GetGemLv(gem_info)));
}

std::vector<View> EquipmentMarks::Marks(Vec2 corner, float size) {
    _mark_size = size;
    const View grade = Stack(Backing(1.4f * size), Icon(Picture("Bags/Ancient"), size).Bind(_yuangu_emblem),
                             Icon(Picture("Theme/Ring"), 1.4f * size).Tint(theme::kGold).Hidden().Bind(_taigu_sign));
    const View suit = Stack(Backing(size), Icon(Picture("Bags/Suit"), 0.85f * size));
    return {grade.Offset(0.2f * size - corner.x, corner.y + 0.2f * size).Hidden().Bind(_yuangu_sign),
            Icon({}, size)
                .Background(Picture("Theme/Disc"), theme::kInk)
                .Offset(corner.x, corner.y)
                .Hidden()
                .Bind(_gem_icon),
            suit.Offset(corner.x, corner.y).Hidden().Bind(_suit_icon)};
}

void EquipmentMarks::ShowMarks(const EquipmentData& data) {
    _yuangu_sign->SetActive(data._yuangu > 0);
    _yuangu_emblem->SetColor(Equipment::GetColor(data._quality));
    _taigu_sign->SetActive(data._yuangu == EquipmentData::kPrimordial);

    const bool has_socket = data._gem_info > Gem::kNoSocket;
    _gem_icon->object().SetActive(has_socket);
    if (has_socket) _gem_icon->SetPicture(SocketPicture(data._gem_info));
    _suit_icon->SetActive(data._suit_id != eSuitType::None);
    // Starts from the socket's place rather than the suit's own, so repeated calls don't push it
    // further down. With the socket at y 100 and a mark size of 40, the suit lies at 60 under a
    // socket and at 100 without one.
    _suit_icon->position.y = _gem_icon->object().position.y - (has_socket ? _mark_size : 0);
}

void HunZhuUI::OnCreate() {
    std::vector<View> stars;
    for (int i = 0; i < HunZhu::GemMaxStar; ++i) {
        // Steps of 40 from -80 give -80, -40, 0, 40 and 80, which centres a row of five.
        stars.push_back(Icon(Picture("Bags/Star"), 40).Offset(40 * i - 80, 0).Hidden().Bind(_stars));
    }
    Stack(Stack(stars)).BuildInto(object());
}

void HunZhuUI::SetStar(int star) {
    HunZhu::SetStarsState(_stars, star, true);
}
