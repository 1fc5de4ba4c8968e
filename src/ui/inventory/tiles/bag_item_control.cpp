/*
 * Draws the tile of an item and decides what a tap on it does. Setup stores the item and its role,
 * and RefreshItem then picks the drawing by the item's class; it runs again whenever the count
 * changes. Taps do not open screens directly but go out through TileActions, either as a signal
 * or, on the forge's tiles, as a request that can be refused. RegisterTileTemplates must have run
 * before a tile shows a yin-yang stone or a starred gem, because those decorations are copied from
 * its templates.
 */
#include "ui/inventory/tiles/bag_item_control.h"

#include <fmt/core.h>

#include "core/global_things.h"
#include "core/utils.h"
#include "items/equipment/equipment_define.h"
#include "items/materials/consume_item.h"
#include "items/materials/equip_mat_item.h"
#include "ui/theme/theme.h"

using Role = EquipmentItemBottomBtnType;

namespace {

// The item moves without a pop-up only if the switch for its own direction is on: direct_put has
// no effect on a tile with the GetFromDock role.
void TapEquipment(const std::shared_ptr<Equipment>& equip, Role role) {
    const TileActions& actions = *TileActions::Instance();
    if (role == Role::AddToDock && actions.direct_put()) {
        actions.add_to_dock.Emit(equip);
    } else if (role == Role::GetFromDock && actions.direct_get()) {
        actions.get_from_dock.Emit(equip);
    } else {
        actions.show_equipment.Emit(equip, role);
    }
}

// None and ChooseHunZhu pass through. Any other role is replaced by what the stack allows, so
// AddToDock on a stack that can be sold becomes Sell, and otherwise Select.
Role PopupRole(const EquipMatItem& stack, Role role) {
    if (role == Role::None || role == Role::ChooseHunZhu) return role;
    return stack.CanSell() ? Role::Sell : Role::Select;
}

}  // namespace

void RegisterTileTemplates() {
    GlobalThings& things = *GlobalThings::Instance();
    things._yinyang_item_info = Text()
                                    .FontSize(36)
                                    .Tint(theme::kPaper)
                                    .Background(Picture::Solid(), kBlack.WithAlpha(0.7f))
                                    .MaxWidth(kBagTileSize - 8);
    things._hunzhu_ui_obj = View::Of<HunZhuUI>();
}

Object* BagItemControl::Make(Object& parent, std::shared_ptr<ItemBase> item, Role btn_type) {
    if (!item) return nullptr;
    Object& tile = parent.AddChild();
    tile.Add<BagItemControl>().Setup(std::move(item), btn_type);
    return &tile;
}

void BagItemControl::OnCreate() {
    const View fresh = Row(theme::WorldText("ui_bag_new").FontSize(36))
                           .Background(Picture("Theme/Lacquer"))
                           .Padding(14, 0)
                           .Anchor(kTop)
                           .Offset(0, 14);
    const auto mark = [](const char* picture, float y) {
        return Icon(Picture(picture), 44).Background(Picture("Theme/Disc"), theme::kInk).Offset(-80, y).Hidden();
    };
    Icon(GlobalThings::Instance()->_general_bg_frame, kBagTileSize)
        .Bind(_bg)
        .Add(Icon({}, 168).Bind(_draw), Marks({82, 64}, 40), mark("Bags/Lock", -80).Bind(_lock),
             mark("Bags/Uncollected", -30).Bind(_tulu_sign),
             theme::WorldText().FontSize(44).Anchor(kBottomRight).Offset(-12, 4).Bind(_lv), fresh.Hidden().Bind(_new))
        .OnClick([this] { OnClickItem(); })
        .BuildInto(object());
}

// The item must not be null here, although RefreshItem accepts that. With `no_load_img` the
// picture already on the tile stays.
void BagItemControl::Setup(std::shared_ptr<ItemBase> itemBase, Role btn_type, bool no_load_img) {
    _btn_type = btn_type;
    _itemBase = std::move(itemBase);
    RefreshItem();
    if (!no_load_img) _draw->SetPicture(_itemBase->GetIconTexture());
    SetNew(_itemBase->_isnew);
}

void BagItemControl::RefreshItem() {
    if (!_itemBase) return;
    // An item of none of the classes below gets this frame colour and nothing more.
    _bg->SetColor(_itemBase->GetFrameColor());
    if (const auto* equip = dynamic_cast<const Equipment*>(_itemBase.get())) {
        ShowEquipment(*equip);
    } else if (const auto* stack = dynamic_cast<const EquipMatItem*>(_itemBase.get())) {
        ShowMaterial(*stack);
        ShowStar(*stack);
    } else if (const auto* consumable = dynamic_cast<const ConsumeItem*>(_itemBase.get())) {
        _lv->SetText(fmt::format("x{}", consumable->_count));
    }
}

void BagItemControl::ShowEquipment(const Equipment& equip) {
    const EquipmentData& data = equip._data;
    // A forge level of 3 appends " [22eeee](3)" to the level text; level 0 appends nothing.
    _lv->SetText(equip.GetLvCountInfo() +
                 (data._forge_level > 0 ? fmt::format(" [22eeee]({})", data._forge_level) : ""));
    _lock->SetActive(equip._locked);
    // Below legendary the mark stays off, whether or not the piece has been collected.
    _tulu_sign->SetActive(data._quality >= EquipmentData::kLegendary &&
                          EquipmentDefineAll::Instance()->IsUncollected(data._type, data._unique_id));
    ShowMarks(data);
}

void BagItemControl::ShowMaterial(const EquipMatItem& stack) {
    const GlobalThings& things = *GlobalThings::Instance();
    const bool gem = IsGem(stack._type);
    _lv->SetText(stack.GetLvCountInfo());
    // A stack can stay on show with nothing left, as on the forge, and its count then turns red.
    _lv->SetColor(stack._count > 0 ? kWhite : Color{1, 0, 0});
    // Background and scale are set in both cases, so that a tile reused for another stack keeps
    // nothing from a gem.
    _bg->SetPicture(gem ? things._general_bg_no_frame : things._general_bg_frame);
    _draw->object().scale = gem ? Vec3(0.5f, 0.5f, 1) : Vec3(1);
}

// The star of a yin-yang stone is a suit.
void BagItemControl::ShowStar(const EquipMatItem& stack) {
    const GlobalThings& things = *GlobalThings::Instance();
    const bool stone = stack._type == eEquipMatItemType::YinYangShenShi;
    // Once made, the label stays with the tile; a later stack of another type only switches it
    // off.
    if (stone && !_yinyang_info) _yinyang_info = &Utils::QuickInstantiate(things._yinyang_item_info, object());
    if (_yinyang_info) {
        _yinyang_info->position = {0, 75, 0};
        _yinyang_info->SetActive(stone);
        _yinyang_info->GetBelow<Label>(true)->SetText(Suit::GetName(eSuitType{stack._star}, 0, true));
    }

    if (IsHunZhu(stack._type) && !_hunzhu_ui) {
        _hunzhu_ui = Utils::QuickInstantiate(things._hunzhu_ui_obj, object()).Get<HunZhuUI>();
        _hunzhu_ui->object().position.y = 86;
    }
    // Zero for other stacks clears the stars that an earlier gem left on this tile.
    if (_hunzhu_ui) _hunzhu_ui->SetStar(IsHunZhu(stack._type) ? stack._star : 0);
}

int BagItemControl::GetItemCount() const {
    const auto* stack = dynamic_cast<const EquipMatItem*>(_itemBase.get());
    return stack ? stack->_count : 0;
}

const Picture& BagItemControl::GetItemTexture() const {
    return _draw->picture();
}

void BagItemControl::OnShowInBag() {
    // The flag belongs to the item and not to the tile, so a tile set up for it later starts
    // without the mark too.
    if (_itemBase) _itemBase->_isnew = false;
    SetNew(false);
}

void BagItemControl::AddItemCount(int count) {
    if (auto* stack = dynamic_cast<EquipMatItem*>(_itemBase.get())) {
        stack->AddItemCount(count);
        // Redrawn in full, since the colour of the count may change with it: going from 1 to 0
        // turns it red.
        RefreshItem();
    }
}

void BagItemControl::OnClickItem() {
    // Leaves before OnShowInBag, so feeding the forge does not clear the new mark.
    if (_adds_to_forge) return OnClickAddMat();
    // First, for moving the item to the dock destroys this tile.
    OnShowInBag();
    // The cast makes a shared pointer of its own, which keeps the item alive if a listener
    // destroys the tile. A consumable matches neither branch, and its tap only clears the new
    // mark.
    if (const auto equip = std::dynamic_pointer_cast<Equipment>(_itemBase)) {
        TapEquipment(equip, _btn_type);
    } else if (const auto stack = std::dynamic_pointer_cast<EquipMatItem>(_itemBase)) {
        TileActions::Instance()->show_material.Emit(stack, PopupRole(*stack, _btn_type));
    }
}

void BagItemControl::OnClickAddMat() {
    const auto* stack = dynamic_cast<const EquipMatItem*>(_itemBase.get());
    // The unit is taken off only after the forge has accepted it: 3 becomes 2, a refusal leaves 3,
    // and an empty stack is not offered at all.
    if (stack && stack->_count > 0 && TileActions::Instance()->add_to_forge(*stack)) AddItemCount(-1);
}
