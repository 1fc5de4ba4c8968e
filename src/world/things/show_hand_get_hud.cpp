/*
 * Runs a field of cacti from growth to harvest. Every ten seconds Refresh asks MapControl how many
 * are ripe, shows that many with thorns and puts a hand over the field. A click on the hand checks
 * the bag, asks MapControl for the harvest, takes the hand away and plays the cutting plant by
 * plant. Refresh and harvest both reach the plants through Plant(), which starts from a stored
 * index.
 */
#include "world/things/show_hand_get_hud.h"

#include "core/data_control.h"
#include "core/global_things.h"
#include "core/offline_manager.h"
#include "core/sound_manager.h"
#include "core/utils.h"
#include "items/storage/material_bag.h"
#include "platform/base/random.h"
#include "platform/physics/collider.h"
#include "platform/render/model.h"
#include "platform/text/text.h"
#include "world/map/map_control.h"
#include "world/things/get_xrzc_tip.h"

namespace {

constexpr float kPlantSpacing = 0.28f, kHarvestInterval = 0.2f, kYongYeChance = 0.2f;

}  // namespace

void XianRenZhangControl::OnCreate() {
    object().Add<Model>("fields/cactus").casts_shadow = false;
    _chengshu_obj = &object().AddChild("thorns").Add<Model>("fields/thorns");
    _chengshu_obj->object().SetActive(false);
}

void XianRenZhangControl::SetGrown(bool is_grown, bool is_yongye) {
    // Refresh comes by every ten seconds with a new roll for the kind. Without this return, ripe
    // thorns would change colour, and what they yield, while they wait.
    if (is_grown == _is_grown) return;
    _is_grown = is_grown;
    _is_yongye = is_yongye;
    _chengshu_obj->object().SetActive(is_grown);
    _chengshu_obj->SetColor(GlobalThings::Instance()->_xianrenzhang_mat.at(is_yongye ? 1 : 0));
}

void XianRenZhangControl::ShouGe(int /*amount*/, float delay) {
    Start(ShouGeAsyc(delay));
}

Routine XianRenZhangControl::ShouGeAsyc(float delay) {
    if (delay > 0) co_await Seconds(delay);
    // Only the thorns are hidden. `_is_grown` stays set, so they do not come back until a refresh
    // that finds nothing ripe has cleared it.
    _chengshu_obj->object().SetActive(false);
    SoundManager::Instance()->PlaySound("ShouGeXRZ");
}

void ShowHandGetHud::OnCreate() {
    object().Add<Model>(_is_yongye ? "fields/night_bed" : "fields/bed");
    object().Add<Collider>(Collider::Kind::Solid, Collider::Box({0.9f, 0.9f}));
    // The list runs row by row from z = +0.28 to -0.28, and from left to right in x, so plant 0 is
    // at (-0.28, 0.28) and plant 8 at (0.28, -0.28). Plant() relies on there being entries to wrap
    // around.
    for (const int row : {1, 0, -1}) {
        for (const int column : {-1, 0, 1}) {
            Object& plant = object().AddChild("cactus");
            plant.position = Vec3(column, 0, row) * kPlantSpacing;
            plant.rotation.y = Random::Cosmetic().Range(-35.f, 35.f);
            _xianrenzhang_list.push_back(&plant.Add<XianRenZhangControl>());
        }
    }
}

void ShowHandGetHud::OnFixedStep() {
    // Without a valid server the countdown stands still, and goes on from the same value later.
    if (!OfflineManager::Instance()->ServerValid()) return;
    _refresh_cd -= timing::RealDelta();
    if (_refresh_cd > 0) return;
    _refresh_cd = kRefreshSeconds;
    Refresh();
}

XianRenZhangControl& ShowHandGetHud::Plant(int nth) const {
    // The count wraps around the field: with the index at 7, the fourth plant (nth = 3) is (7 + 3)
    // % 9 = 1.
    return *_xianrenzhang_list[(DataControl::GetCurXianRenZhangIndex() + nth) % _xianrenzhang_list.size()];
}

void ShowHandGetHud::Refresh() {
    const DataControl& data = *DataControl::Instance();
    // Common fields are owned in order, so a count of 2 gives fields 0 and 1. For the night's
    // fields any count above zero gives them all.
    const bool owned = _is_yongye ? data.GetFieldYongYeCount() > 0 : _field_index < data.GetFieldCount();
    object().SetActive(owned);
    if (_hud) _hud->object().SetActive(owned);
    if (!owned) return;

    const int ripe = MapControl::Instance()->_ripe_cacti(_field_index);
    if (ripe < 1) {
        // Clearing the flag is what lets the next crop grow and choose its kind anew.
        for (const auto& plant : _xianrenzhang_list) plant->SetGrown(false, false);
        return;
    }
    if (!_hud) _hud = &HandGetItemTip::ShowOver(object());
    const bool night_is_open = data.GetNPCState("FB_YYBG");
    for (int i = 0; i < ripe; ++i) {
        // In a common field each cactus has a chance of one in five, once the night is open. The
        // roll decides more than the look, since the kinds go into the harvest.
        Plant(i).SetGrown(true, _is_yongye || (night_is_open && Random::Shared().Value() < kYongYeChance));
    }
}

// A cactus yields two thorns on average, and even a common field may bear those of the eternal night.
bool ShowHandGetHud::CheckRoomFor(int ripe) const {
    const auto fits = [ripe](eEquipMatItemType thorn, const char* tip) {
        // Nine ripe cacti are reckoned as 18 thorns, so the bag must have room for 18 more.
        const int after = MaterialBag::Instance()->GetItemCount(thorn) + 2 * ripe;
        if (after <= DataControl::Instance()->_maxXianRenZhangCiCount) return true;
        Utils::ShowTip(text::Get(tip));
        return false;
    };
    // A common field must have room for both kinds, whatever it bears now. The first that does not
    // fit ends the check, so just one tip is shown.
    return (_is_yongye || fits(eEquipMatItemType::XianRenZhangDeCi, "tip_xrz_get_max")) &&
           fits(eEquipMatItemType::YongYeZhiCi, "tip_yyxrz_get_max");
}

void ShowHandGetHud::OnClickHandGet() {
    const int ripe = MapControl::Instance()->_ripe_cacti(_field_index);
    if (ripe > 0 && !CheckRoomFor(ripe)) return;
    std::vector<bool> yongye_list;
    // One entry for each plant in list order, ripe or not, rather than in the order of harvest.
    for (const auto& plant : _xianrenzhang_list) yongye_list.push_back(plant->IsYongYe());
    const bool trusted = OfflineManager::Instance()->ServerValid();
    const std::vector<int> harvest =
        ripe > 0 ? MapControl::Instance()->_harvest_cacti(*this, _field_index, yongye_list) : std::vector<int>();
    // A harvest that the bag has no room for leaves the hand where it was. One that the clock refuses takes it away,
    // and the next refresh brings it back.
    if (ripe > 0 && harvest.empty() && trusted) return;
    if (_hud) DestroyNow(_hud->object());

    int nth = 0;
    for (const int thorns : harvest) {
        // The first plant is cut at once, the third after 0.4 seconds and a ninth after 1.6; the
        // tip gets the same delay as its plant.
        const float delay = kHarvestInterval * static_cast<float>(nth);
        XianRenZhangControl& plant = Plant(nth++);
        plant.ShouGe(thorns, delay);
        auto& tip = GlobalThings::Instance()->_hud_p->AddChild("thorn_tip").Add<GetXRZCTip>();
        tip.Setup(thorns, plant.object(), delay, plant.IsYongYe());
    }
}
