/*
 * Builds a toast, fills it from an item or a soul, and runs its short life. Each `ShowTip` sets
 * the icon, tint, name and kind line, then ends in `Appear`, which starts the timed routine. The
 * widgets must exist by then, so `OnCreate` has to run first. As the routine destroys the object,
 * one toast serves one item.
 */
#include "ui/inventory/show_get_tip.h"

#include <fmt/core.h>

#include "core/global_things.h"
#include "core/utils.h"
#include "items/equipment/equipment.h"
#include "items/materials/equip_mat_item.h"
#include "platform/tween/tween.h"
#include "ui/inventory/tiles/mo_hun_item_control.h"
#include "ui/theme/name_outline.h"
#include "ui/theme/theme.h"

namespace {

constexpr float kIconSize = 88;
constexpr float kGemScale = 0.25f;

}  // namespace

void ShowGetTip::OnCreate() {
    const View tile = Icon(GlobalThings::Instance()->_general_bg_frame, 116)
                          .Bind(_bg)
                          .Add(Icon({}, kIconSize).Bind(_draw), Marks({40, 30}, 30),
                               View::Of<HunZhuUI>().Scale(0.55f).Offset(0, 42).Bind(_stars));
    // Both lines are outlined, so that they still stand apart from bright trees or snow as the toast fades.
    const View words = Column(theme::Body().Tint(kWhite).Outline().OneLine().Bind(_name),
                              theme::Caption().Outline().OneLine().Bind(_type_desc));
    // Starts transparent, because `ShowUp` fades it in from there.
    Row(Icon(Picture("Theme/Dialog")).Cover().Hidden().Bind(_bg_back), tile, words.Justify(Align::Centre).Grow())
        .Background(Picture("Theme/Plate"))
        .Padding(16, 8)
        .Gap(theme::kGap)
        .Size(kSize.x, kSize.y)
        .Alpha(0)
        .BuildInto(object());
}

// The casts pick the filler by the item's real class. An item of neither class still appears, with
// no icon or name set.
void ShowGetTip::ShowTip(const ItemBase& item, bool show_frame, bool auto_fenjie) {
    if (const auto* equip = dynamic_cast<const Equipment*>(&item)) ShowEquipment(*equip, auto_fenjie);
    if (const auto* stack = dynamic_cast<const EquipMatItem*>(&item)) ShowMaterial(*stack);
    Appear(show_frame);
}

void ShowGetTip::ShowTip(const MoHun& item, bool show_frame) {
    _draw->SetPicture(MoHun::GetIcon(item._type));
    _bg->SetColor(kSoulTint);
    _name->SetOutline({0.5f, 0, 0});
    _name->SetText(MoHun::GetName(item._type, true));
    SetKind("ui_showget_mohun", {1, 0.2f, 0.2f});
    Appear(show_frame);
}

void ShowGetTip::ShowEquipment(const Equipment& equip, bool auto_fenjie) {
    const EquipmentData& data = equip._data;
    _draw->SetPicture(equip.GetIconTexture());
    _bg->SetColor(equip.GetIconBGColor());
    // The bracketed codes colour the text between them: a forge level of 3 appends
    // `[22eeee](+3)[ffffff]`, and level 0 appends nothing.
    const std::string forged = data._forge_level > 0 ? fmt::format("[22eeee](+{})[ffffff]", data._forge_level) : "";
    _name->SetText(
        fmt::format("{}{} Lv{}{}", Equipment::GetColorStr(data._quality), equip._descname, data._level, forged));
    _name->SetOutline(theme::NameOutline(Equipment::GetColor(data._quality)));
    if (auto_fenjie) {
        SetKind("ui_showget_autofenjie", {0.9f, 0, 0});
    } else {
        SetKind("ui_showget_equipment", {1, 0.9f, 0});
    }
    ShowMarks(data);
}

void ShowGetTip::ShowMaterial(const EquipMatItem& stack) {
    _draw->SetPicture(stack.GetIconTexture());
    _bg->SetColor(stack.GetFrameColor());
    _name->SetColor(stack.GetNameColor());
    _name->SetOutline(theme::NameOutline(stack.GetNameColor()));
    _name->SetText(fmt::format("{} x{}", stack._descname, stack._count));
    SetKind("ui_showget_material", {0.8f, 0.8f, 0.8f});
    if (IsGem(stack._type)) {
        // Painted larger than other icons, so that it can still be made out when scaled down.
        _draw->SetSize(Vec2(3 * kIconSize));
        // 264 units at a quarter scale come out as 66, within the 88 of an ordinary icon.
        _draw->object().scale = Vec3(kGemScale);
        _bg->SetPicture(GlobalThings::Instance()->_general_bg_no_frame);
    }
    if (IsHunZhu(stack._type)) _stars->SetStar(stack._star);
}

void ShowGetTip::SetKind(std::string key, Color tint) {
    _type_desc->SetKey(std::move(key));
    _type_desc->SetColor(tint);
}

void ShowGetTip::Appear(bool show_frame) {
    // The backing is built hidden and shown only on request.
    _bg_back->SetActive(show_frame);
    Utils::Instance()->Start(ShowUp(), *this);
}

Routine ShowGetTip::ShowUp() {
    tween::FadeTo(object(), 1, 0.5f);
    // The fade-in runs during this wait, so the toast is fully visible for about one second.
    co_await Seconds(1.5f);
    tween::FadeTo(object(), 0, 0.5f);
    // Slightly longer than the fade of 0.5 s, so the object is gone from sight before it is
    // destroyed.
    co_await Seconds(0.6f);
    Destroy(object());
}
