#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "ui/inventory/tiles/tile_marks.h"

class EquipMatItem;
class Equipment;
class ItemBase;
class Label;
class MoHun;
class Sprite;

// One candidate input of a craft: a material stack, a piece of equipment or a soul. A tap places one unit of a stack,
// or places or takes back a whole piece or soul; the tile counts what is placed and tells its dialog at once. Nothing
// leaves a bag here: on confirm the dialog asks each tile `GetUseMatCount` and removes that much itself.
//
// It never changes the item that it shows. Dialogs hand it a copy of a bag stack, or the bag's own piece or soul.
class LianJinMat : public Component, public EquipmentMarks {
public:
    // Whom it reports to. The soul-refining form has the soul's widgets and no add-all button; the offering form
    // takes soul gems into the slots of the recruit dialog.
    enum class Form { Alchemy, SoulRefining, Offering };

    explicit LianJinMat(Form form = Form::Alchemy) : _form(form), _lianhun_or_lianjin(form == Form::SoulRefining) {}

    // A material stack or a piece of equipment; null shows nothing.
    void Setup(std::shared_ptr<ItemBase> item);
    void Setup(std::shared_ptr<MoHun> soul);

    // Of a stack, the units placed; of a piece or a soul, 1 once placed.
    int GetUseMatCount() const;
    std::shared_ptr<EquipMatItem> GetMat() const;
    std::shared_ptr<Equipment> GetEquip() const;
    const std::shared_ptr<MoHun>& GetMoHun() const { return _mohun; }
    const std::shared_ptr<ItemBase>& GetItem() const { return _item; }
    bool EquipOrMat() const;
    bool IsEquipAdded() const { return _left_count <= 0; }
    int left_count() const { return _left_count; }
    Form form() const { return _form; }

    // The tap: soul refining refuses to place once its bar is full; alchemy asks before a locked piece goes in.
    void AddMat(bool slow_add);
    void OnClickAddMat() { AddMat(true); }
    // Places what is left of a stack in one report. Soul refining scores one unit at a time, so there it does nothing.
    void OnClickAddAll();
    // The offering's tap: one gem of the stack into a free slot, or the tip that there is none.
    void OnClickAddMatPangTong();
    void DoAddEquip(bool slow_add);
    void DoAddMoHun(bool slow_add);
    void DoAddMatItem(bool slow_add);

    // The pop-ups, which show without offering anything to do.
    void ShowEquipInfo();
    void ShowMoHunInfo();
    void ShowMatInfo();

    // The offering dialog says whether one of the stack found a free slot. Without it nothing is taken.
    std::function<bool(const std::shared_ptr<EquipMatItem>&)> _offer_taken = [](const auto&) { return false; };

    Ref<Sprite> _icon_equip, _equip_bg, _frame_bg;
    Ref<Label> _equip_name, _equip_lv;
    Ref<Object> _lock, _remove_sign, _tulu_sign;
    Ref<Sprite> _icon_mat, _mat_bg;
    Ref<Label> _mat_count, _mat_name;
    Ref<HunZhuUI> _mat_hunzhu_ui;
    Ref<Sprite> _icon_mohun, _hunzhu_sign;
    Ref<Label> _mohun_name, _mohun_lv;
    Ref<HunZhuUI> _mohun_stars;
    Ref<Object> _yinyang_info, _add_all_btn;
    Ref<Object> _equip_group, _mat_group, _mohun_group;

private:
    void OnCreate() override;
    View EquipFace();
    View MatFace();
    View SoulFace();
    void ShowInfo();

    void ShowMaterial(const EquipMatItem& stack);
    void ShowEquipment(const Equipment& equip);
    // The count that is left, and in red behind it the count placed.
    void ShowMatCount(const EquipMatItem& stack);
    void FadeEquip(float alpha);
    void FadeSoul(float alpha);
    // Soul refining's bar is full: nothing more is placed.
    bool RefusedAsFull() const;

    Form _form;
    bool _lianhun_or_lianjin;
    std::shared_ptr<ItemBase> _item;
    std::shared_ptr<MoHun> _mohun;
    int _left_count = 0;
};
