/*
 * Draws one place of an offering, filled or empty. OnCreate builds the frame, picture and name
 * once, and Setup then switches the common look and hands over to ShowFilled or ShowEmpty for what
 * differs by kind of material. Setup writes to the widgets that OnCreate binds, so it has to come
 * after it.
 */
#include "crafting/offering/offer_slot.h"

#include "core/global_things.h"
#include "crafting/offering/offer_tile.h"
#include "items/equipment/suit.h"
#include "ui/inventory/tiles/tile_marks.h"
#include "ui/theme/theme.h"

namespace {

// An empty slot's frame and name are grey, and its picture a dark shape of what it waits for.
constexpr Color kEmptyGrey{0.45f, 0.45f, 0.45f}, kEmptyShape{0.3f, 0.3f, 0.3f, 0.8f};
// The float divisor matters: 200 / 255.f is about 0.78, while whole numbers would give 0.
constexpr Color kFilledName{200 / 255.f, 200 / 255.f, 200 / 255.f};

}  // namespace

// Extra is virtual, so it is called here and not in the constructor, where the base version would
// run.
void OfferSlot::OnCreate() {
    const View frame = Stack(Icon(GlobalThings::Instance()->_general_bg_frame).Cover().Bind(_icon_bg),
                             Icon(_empty_icon_tex, 116).Bind(_icon), Extra())
                           .Size(theme::kTileSize);
    Column(frame, theme::Caption().TextAlign(Align::Centre).Width(theme::kTileSize + 60).Bind(_name))
        .AlignItems(Align::Centre)
        .Gap(6)
        .BuildInto(object());
}

void OfferSlot::Setup(std::shared_ptr<EquipMatItem> mat) {
    _mat = std::move(mat);
    if (_mat) {
        _name->SetColor(kFilledName);
        _icon->SetPicture(_mat->GetIconTexture(""));
        _icon->SetColor(kWhite);
        _icon_bg->SetColor(_mat->GetFrameColor());
        // Called last, so that a kind of slot can override the common look set above.
        ShowFilled(*_mat);
    } else {
        _name->SetColor(kEmptyGrey);
        _icon->SetPicture(_empty_icon_tex);
        _icon->SetColor(kEmptyShape);
        _icon_bg->SetColor(kEmptyGrey);
        ShowEmpty();
    }
}

HunZhuSlot::HunZhuSlot() : OfferSlot(Picture("EquipMat/" + EquipMatItem::GetIconName(eEquipMatItemType::HunZhu3, 3))) {}

View HunZhuSlot::Extra() {
    return View::Of<HunZhuUI>().Scale(0.7f).Offset(0, 56).Bind(_hunzhu_ui);
}

// The stars are those of the offering's kind, which the slot was made for.
void HunZhuSlot::ShowFilled(const EquipMatItem&) {
    _name->SetKey("ui_pangtong_slot");
    _hunzhu_ui->object().SetActive(true);
    _hunzhu_ui->SetStar(3);
}

void HunZhuSlot::ShowEmpty() {
    _name->SetKey("ui_pangtong_slot");
    _hunzhu_ui->object().SetActive(false);
}

TianXinGemSlot::TianXinGemSlot() : OfferSlot(GlobalThings::Instance()->_gem_empty) {}

void TianXinGemSlot::ShowFilled(const EquipMatItem& gem) {
    _name->SetText(gem._descname);
    // The 116 picture is drawn at 58. Setup does not touch the scale, so ShowEmpty has to put it
    // back to 1 for the empty picture.
    _icon->object().scale = Vec3(0.5f, 0.5f, 1);
}

void TianXinGemSlot::ShowEmpty() {
    _name->SetKey("ui_tianxin_gemslot_empty");
    _icon->object().scale = Vec3(1);
}

YinYangSlot::YinYangSlot() : OfferSlot(Picture("EquipMat/YinYangShenShi")) {}

View YinYangSlot::Extra() {
    return SuitBadge(_yinyang_name);
}

void YinYangSlot::ShowFilled(const EquipMatItem& mat) {
    _name->SetKey("ui_zhouyu_slot");
    _yinyang_name->object().SetActive(true);
    // For a stone, _star is the suit and not a rank, so it is turned into a suit type to get the
    // name.
    _yinyang_name->SetText(Suit::GetName(eSuitType{mat._star}, 0, true));
}

void YinYangSlot::ShowEmpty() {
    _name->SetKey("ui_zhouyu_slot");
    _yinyang_name->object().SetActive(false);
}
