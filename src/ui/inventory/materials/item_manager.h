#pragma once

#include <memory>
#include <vector>

#include "core/singleton.h"
#include "items/materials/equip_mat_item.h"
#include "platform/scene/object.h"

class Label;
class MapThingControl;
class Sprite;

// One slot of the potion bar. It holds a copy of the bag's stack.
class UIItemControl : public Component {
public:
    void Setup(std::shared_ptr<EquipMatItem> item);
    void RefreshCount();
    const std::shared_ptr<EquipMatItem>& GetItem() const { return _item; }
    void OnClickUse();

    Ref<Sprite> _icon;
    Ref<Label> _name;

private:
    void OnCreate() override;

    std::shared_ptr<EquipMatItem> _item;
};

// The map's potion button and its bar. Every potion is drunk through here.
class ItemManager : public Singleton<ItemManager> {
public:
    // Whether a potion was drunk. It acts on the heroes alone, whichever `map_thing` asked for it.
    bool UseItem(eEquipMatItemType type, MapThingControl* map_thing = nullptr);
    // Whether the kind has a slot, even an empty one.
    bool HaveItem(eEquipMatItemType type) const { return SlotOf(type) != nullptr; }
    void SetConsumeItemMapEnable(bool map_enable);
    void SetupItem(const std::vector<std::shared_ptr<EquipMatItem>>& items);
    void RefreshUIItemCount(eEquipMatItemType type, int count);
    void OnClickOpenDlg();
    void OnClickClose();

    std::vector<Ref<UIItemControl>> _bag_items;  // life, mana, anger
    bool _map_enable = true;
    Ref<Sprite> _quick_item_bg, _quick_item_icon;
    Ref<Object> _cannot_use_mask, _item_dlg;

private:
    void OnCreate() override;
    UIItemControl* SlotOf(eEquipMatItemType type) const;
};
