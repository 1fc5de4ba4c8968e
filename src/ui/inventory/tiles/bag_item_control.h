#pragma once

#include "items/item_base.h"
#include "ui/inventory/tiles/tile_actions.h"
#include "ui/inventory/tiles/tile_marks.h"

class Label;

// The tile of a piece of equipment or a stack, with its level or count and its marks.
class BagItemControl : public Component, public EquipmentMarks {
public:
    // A new tile under `parent`; none for no item.
    static Object* Make(Object& parent, std::shared_ptr<ItemBase> item, EquipmentItemBottomBtnType btn_type);

    void Setup(std::shared_ptr<ItemBase> itemBase, EquipmentItemBottomBtnType btn_type, bool no_load_img = false);
    void RefreshItem();
    const std::shared_ptr<ItemBase>& GetItem() const { return _itemBase; }
    // 0 for anything but a material.
    int GetItemCount() const;
    const Picture& GetItemTexture() const;
    void SetNew(bool isnew) { _new->SetActive(isnew); }
    // The player has seen it.
    void OnShowInBag();
    // In memory only.
    void AddItemCount(int count);

    void OnClickItem();
    // What a tap does on the forge's materials.
    void OnClickAddMat();

    EquipmentItemBottomBtnType _btn_type = EquipmentItemBottomBtnType::None;
    bool _adds_to_forge = false;  // a tap puts one unit into the forge instead of showing the stack
    Ref<Sprite> _draw, _bg;
    Ref<Label> _lv;
    Ref<Object> _new, _lock, _tulu_sign;
    Ref<Object> _yinyang_info;  // this and the stars are made when first needed
    Ref<HunZhuUI> _hunzhu_ui;

private:
    void OnCreate() override;
    void ShowEquipment(const Equipment& equip);
    void ShowMaterial(const EquipMatItem& stack);
    void ShowStar(const EquipMatItem& stack);

    std::shared_ptr<ItemBase> _itemBase;
};

// Fills in the templates that tiles share with other screens.
void RegisterTileTemplates();
