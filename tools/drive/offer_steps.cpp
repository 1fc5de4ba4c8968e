/*
 * Adds steps that make an equipment, a material or a soul on the spot and open its pop-up with a
 * price in the chosen coin.
 */
#include "items/equipment/equipment_generator.h"
#include "items/souls/mo_hun.h"
#include "tour.h"
#include "ui/inventory/equipment/single_item_show_control.h"
#include "ui/inventory/materials/single_mat_show.h"
#include "ui/inventory/souls/single_mo_hun_show.h"

// The pop-ups as a shop's counter opens them, for offers of one's own choosing.
namespace {

using Role = EquipmentItemBottomBtnType;

// The arguments are taken in the order of these reads, so moving one changes what a script has to
// write: type, level, quality, coin.
void OfferEquipment(Driver&, Arguments& arguments) {
    const auto type = arguments.Enum<eEquipmentType>();
    const int level = arguments.Int();
    const int quality = arguments.Int();
    const auto coin = arguments.Enum<eShopCoinType>();
    SingleItemShowControl& popup = *SingleItemShowControl::Instance();
    popup.Show(EquipmentGenerator::GenerateEquipment(level, 0, 0, type, -1, quality, 0, 0, 0), Role::Buy,
               EquipmentItemType::Bag);
    // Comes after Show, which has put the item into the pop-up that this turns into an offer.
    popup.ShowAsShopItem(coin, {});
}

// Takes type, count and coin, in that order.
void OfferMaterial(Driver&, Arguments& arguments) {
    const auto type = arguments.Enum<eEquipMatItemType>();
    const int count = arguments.Int();
    const auto coin = arguments.Enum<eShopCoinType>();
    SingleMatShow& popup = *SingleMatShow::Instance();
    popup.Show(EquipMatItem::GenerateEquipMatByType(type, count, 0), Role::Buy);
    popup.ShowAsShopItem(coin, nullptr);
}

void OfferSoul(Driver&, Arguments& arguments) {
    const auto type = arguments.Enum<eMoHunType>();
    const auto coin = arguments.Enum<eShopCoinType>();
    SingleMoHunShow& popup = *SingleMoHunShow::Instance();
    // Unlike the other two, this pop-up is opened as OnlyShow and not with a buying role; the
    // offer comes from ShowAsShopItem alone.
    popup.Show(MoHun::GenerateMoHunBuType(type), eMoHunDetailShowType::OnlyShow, false, false);
    popup.ShowAsShopItem(coin, nullptr);
}

const TourSteps kSteps = {
    {"offer-equipment", OfferEquipment},
    {"offer-material", OfferMaterial},
    {"offer-soul", OfferSoul},
};

}  // namespace
