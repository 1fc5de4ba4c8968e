/*
 * Runs the potion button and its bar, and gives a drunk potion's effect to the heroes. UseItem is
 * the centre: it checks the map flag, the slot, the bag's count and the heroes' need, then calls
 * Drink and takes one potion from the bag. The slots hold their own stacks, which are brought in
 * line with the bag when the bar opens and whenever RefreshUIItemCount is called.
 */
#include "ui/inventory/materials/item_manager.h"

#include "combat/display/unit_hud_info_control.h"
#include "core/data_control.h"
#include "core/global_things.h"
#include "core/sound_manager.h"
#include "core/utils.h"
#include "items/storage/material_bag.h"
#include "platform/base/numbers.h"
#include "platform/text/text.h"
#include "story/talk_manager.h"
#include "ui/inventory/materials/use_item.h"
#include "ui/theme/theme.h"
#include "units/char_control.h"
#include "world/map/map_control.h"

namespace {

using enum eEquipMatItemType;

// This is both the dose and the level from which a hero counts as full.
constexpr int kPotionAnger = 100;

// Any kind other than anger and mana is judged by life. For mana, a maximum of 250.7 is cut to
// 250, so a hero with 250 points needs nothing.
bool Needs(const CharControl& hero, eEquipMatItemType type) {
    const CharState& state = hero._charState;
    if (type == Other_NuQiYaoShui) return state._anger < kPotionAnger;
    // Mana is kept in whole points, so a fraction of the maximum can never be filled.
    if (type == Other_FaLiYaoShui) return state._mp < Truncate<int>(hero._charAttribute.Mana());
    return state._hp < hero._charAttribute.Life();
}

// One unlocked hero on the map in need is enough. Otherwise the player is told why the potion is
// refused, so a caller need not show a tip of its own.
bool CanUseItem(eEquipMatItemType type) {
    for (const auto& hero : MapControl::Instance()->_map_heros) {
        if (hero && hero->_charState._unlocked && Needs(*hero, type)) return true;
    }
    Utils::ShowTip(text::Get(type == Other_NuQiYaoShui   ? "tip_anger_full"
                             : type == Other_FaLiYaoShui ? "tip_mp_full"
                                                         : "tip_hp_full"));
    return false;
}

// The heroes on the bench drink too.
void Drink(eEquipMatItemType type) {
    DataControl& data = *DataControl::Instance();
    for (int i = 0; i < std::ssize(data._heros); ++i) {
        CharControl& hero = *data._heros[i];
        if (!hero._charState._unlocked) continue;
        if (type == Other_NuQiYaoShui) {
            hero.AddAnger(kPotionAnger, eAddAngerSource::Extra);
            data.SaveHeroState(i, true);
        } else if (type == Other_FaLiYaoShui) {
            hero.AddMPByPercent(1, true, true);
        } else {
            hero.AddHPByPercent(1, true, true, 0);
        }
        // A hero without a HUD on the map still gets the dose, just without the effect picture.
        if (UnitHudInfoControl* hud = hero.GetMapHud()) {
            Instantiate(GlobalThings::Instance()->_use_item_effect, hud->object()).Get<UseItem>()->Setup(type, {});
        }
    }
    SoundManager::Instance()->PlaySound("DrinkPotion");
}

}  // namespace

void UIItemControl::OnCreate() {
    Icon(GlobalThings::Instance()->_general_bg_frame, 160)
        .Add(Icon({}, 116).Bind(_icon), theme::WorldText().FontSize(40).Anchor(kBottomRight).Offset(-10, 4).Bind(_name))
        .OnClick([this] { OnClickUse(); })
        .BuildInto(object());
}

// The pointer is kept as given and RefreshUIItemCount writes to its count, so a stack of the bag
// must be cloned before it is passed in.
void UIItemControl::Setup(std::shared_ptr<EquipMatItem> item) {
    _item = std::move(item);
    RefreshCount();
}

void UIItemControl::RefreshCount() {
    // An empty slot stays in place with the grey variant of its icon.
    _icon->SetPicture(_item->GetIconTexture(_item->_count > 0 ? "" : "_Gray"));
    _name->SetText("x" + std::to_string(_item->_count));
}

void UIItemControl::OnClickUse() {
    ItemManager::Instance()->UseItem(_item->_type);
}

void ItemManager::OnCreate() {
    // The leading colons are needed: inside this class the plain name UseItem means the method,
    // not the component.
    GlobalThings::Instance()->_use_item_effect = View::Of<::UseItem>();

    Object& corner = *TalkManager::Instance()->_bottom_right_p;
    Icon(Picture("Theme/Round"), 140)
        .Name("open_potions")
        .Bind(_quick_item_bg)
        .Add(Icon(Picture("Bags/Potions"), 84).Bind(_quick_item_icon),
             Icon(Picture("Theme/Lock"), 64).Bind(_cannot_use_mask),
             theme::WorldText("ui_potions").FontSize(36).Anchor(kBottom).Offset(0, -30))
        .OnClick([this] { OnClickOpenDlg(); })
        .Anchor(kBottom)
        .Offset(0, 464)
        .Build(corner);

    // Each slot starts with a made-up stack of count 0, so that SlotOf can find it by kind before
    // the bag has been read.
    const auto slot = [this](const char* name, eEquipMatItemType type) {
        return View::Of<UIItemControl>()
            .Name(name)
            .Bind(_bag_items)
            .Configure<UIItemControl>(
                [type](UIItemControl& made) { made.Setup(EquipMatItem::GenerateEquipMatByType(type, 0)); });
    };
    theme::Plate()
        .Name("potion_bar")
        .Add(theme::Line(slot("life_potion", Other_ShengMingYaoShui), slot("mana_potion", Other_FaLiYaoShui),
                         slot("anger_potion", Other_NuQiYaoShui)))
        .BlockTouches()
        .Anchor(kBottom)
        .Offset(-400, 430)
        .Hidden()
        .Bind(_item_dlg)
        .Build(corner);
    // This has to follow both builds, since it writes to the parts they bind.
    SetConsumeItemMapEnable(true);
    // What is picked up while the bar is open is counted at once.
    MaterialBag::Instance()->obtained.Connect(*this, [this](const auto& stack) {
        RefreshUIItemCount(stack->_type, MaterialBag::Instance()->GetItemCount(stack->_type));
    });
}

UIItemControl* ItemManager::SlotOf(eEquipMatItemType type) const {
    for (const auto& slot : _bag_items) {
        if (slot->GetItem()->_type == type) return &*slot;
    }
    return nullptr;
}

// The order matters: nothing is drunk or removed until every check has passed, and a false result
// leaves the bag untouched.
bool ItemManager::UseItem(eEquipMatItemType type, MapThingControl* /*map_thing*/) {
    if (!_map_enable || !HaveItem(type)) return false;
    MaterialBag& bag = *MaterialBag::Instance();
    const int count = bag.GetItemCount(type);
    // The slot is corrected even when the potion is then refused.
    RefreshUIItemCount(type, count);
    // The count is tested first, so an empty stack is refused without a tip about full heroes.
    if (count <= 0 || !CanUseItem(type)) return false;
    Drink(type);
    // The count was read before the removal: with 3 potions the slot shows 2, and then the bag
    // gives one up.
    RefreshUIItemCount(type, count - 1);
    bag.RemoveItem(type, 1);
    MapControl::Instance()->NotifyConsumeItemChanged();
    return true;
}

void ItemManager::SetConsumeItemMapEnable(bool map_enable) {
    _map_enable = map_enable;
    // The usable button is tinted to about 0.78 of full brightness, the locked one to 0.5.
    const float shade = map_enable ? 200 / 255.0f : 0.5f;
    _quick_item_bg->SetColor(Color{shade, shade, shade});
    _quick_item_icon->SetColor(Color{shade, shade, shade});
    _cannot_use_mask->SetActive(!map_enable);
    if (!map_enable) OnClickClose();
}

void ItemManager::SetupItem(const std::vector<std::shared_ptr<EquipMatItem>>& items) {
    // All slots are zeroed first, because a kind that is absent from the list would otherwise keep
    // its old count.
    for (const auto& slot : _bag_items) RefreshUIItemCount(slot->GetItem()->_type, 0);
    for (const auto& item : items) {
        if (UIItemControl* slot = SlotOf(item->_type)) slot->Setup(item->Clone());
    }
}

// Kinds without a slot are ignored, so callers may pass any material.
void ItemManager::RefreshUIItemCount(eEquipMatItemType type, int count) {
    UIItemControl* slot = SlotOf(type);
    if (!slot) return;
    slot->GetItem()->_count = count;
    slot->RefreshCount();
}

void ItemManager::OnClickOpenDlg() {
    // A second tap closes the bar, and this is tested before the map flag.
    if (_item_dlg->active()) return OnClickClose();
    if (!_map_enable) return Utils::ShowTip(text::Get("tip_cannot_use_item"));
    SetupItem(MaterialBag::Instance()->GetConsumeList());
    _item_dlg->SetActive(true);
}

void ItemManager::OnClickClose() {
    _item_dlg->SetActive(false);
}
