/*
 * Builds and fills the rows of an equipment card: attributes, reroll candidates, the socket and
 * suits. A row's widgets are built when its component is created, and its Setup then fills them
 * in, so Setup can run again with other data. Tappable rows report through `clicked`; the socket
 * and suit rows also listen to it themselves and pass the tap on to the single-piece pop-up.
 */
#include "ui/inventory/equipment/equipment_rows.h"

#include "core/global_things.h"
#include "items/equipment/equipment_generator.h"
#include "items/equipment/gem.h"
#include "platform/text/text.h"
#include "ui/inventory/equipment/single_item_show_control.h"
#include "ui/inventory/tiles/tile_marks.h"
#include "ui/theme/theme.h"

// Only a tappable row binds `_note` and gets a card that emits `clicked`, so code for plain rows
// must not write a note.
void EquipmentRow::Build(const char* name, bool tappable) {
    const View icon = Icon({}, tappable ? 52 : 32).Bind(_icon), desc = theme::Body().FontSize(36).Grow().Bind(_desc);
    if (!tappable) return Row(icon, desc).Gap(theme::kSmallGap).Name(name).BuildInto(object());
    theme::Card(name, [this] { clicked.Emit(); }).Add(icon, desc, theme::Value().Bind(_note)).BuildInto(object());
}

void EquipmentRow::ShowSelect(bool selected) {
    if (auto* card = object().Get<theme::Selectable>()) card->SetSelected(selected);
}

void EquipmentRow::ShowAttr(std::string desc, eEquipmentAttrQuality quality, bool after_xl) {
    // Indexed by the quality's number, so only 0 to 2 are valid; a further quality needs its own
    // tint here.
    constexpr Color kTints[] = {{0.5f, 0.5f, 0.5f}, {0.3f, 0.7f, 1}, {0.9f, 0.5f, 0.1f}};
    _desc->SetText(std::move(desc));
    // The bool serves as the index: false takes entry 0, true takes entry 1.
    _icon->SetPicture(GlobalThings::Instance()->_equip_attr_icons.at(after_xl));
    _icon->SetColor(kTints[static_cast<int>(quality)]);
}

void EquipmentAttrXiLianShow::Setup(const EquipmentAttr& attr, bool after_xl) {
    _attr = attr;
    const eEquipmentAttrQuality quality = EquipmentAttr::GetQuality(attr._type);
    ShowAttr(EquipmentAttr::GetAttrDesc(attr, quality), quality, after_xl);
    ShowSelect(false);
}

void EquipmentAttrCandidate::Setup(eEquipmentAttrType attr_type, int lv, int yuangu, bool already_exist) {
    const auto value = [&](float roll) {
        return text::Argument(EquipmentGenerator::GetAttrValueByLevel(attr_type, lv, EquipmentData::kRerolledQuality,
                                                                      yuangu, false, roll));
    };
    // The same formula runs with a low and a high roll. Results of 5 and 7 give "(5-7)", while 5
    // and 5 collapse to "(5)".
    const std::string low = value(85), high = value(116);
    std::string line = text::Format("equipattr_" + EquipmentAttr::GetStringBase(attr_type),
                                    fmt::format("[00ff00]({})[ffffff]", low == high ? low : low + "-" + high));
    if (already_exist) line = fmt::format("[s]{}[/s]  [ff0000]{}[ffffff]", line, text::Get("ui_already_exist"));
    ShowAttr(line, EquipmentAttr::GetQuality(attr_type), false);
}

void EquipmentGemShow::OnCreate() {
    Build("socket", true);
    clicked.Connect(*this, [this] { OnClicked(); });
}

void EquipmentGemShow::Setup(int gem_info, const Equipment& own_equipment, bool can_edit, int dakongqi_count) {
    _gem_info = gem_info;
    _can_edit = can_edit;
    if (gem_info > Gem::kNoSocket) _icon->SetPicture(SocketPicture(gem_info));
    // A gem's attribute wins; a socket that yields none reads as empty; only then does the number
    // of cutters matter.
    if (const auto attr = Gem::GetGemAttr(gem_info, own_equipment._data._type)) {
        _desc->SetText(GemAttr::GetGemAttrDesc(attr->_type, attr->_value));
    } else if (gem_info > Gem::kNoSocket) {
        _desc->SetText(text::Get("ui_empty_slot"));
    } else if (dakongqi_count > 0) {
        // Without cutters a piece without a socket keeps the row as it was.
        _icon->SetPicture(GlobalThings::Instance()->_gem_open);
        _desc->SetText(fmt::format("{} [00ff00]({})[ffffff]", text::Get("ui_open_slot"), dakongqi_count));
    }
    // Written on each Setup, so a reused row loses an old mark. A row without a socket gets no
    // mark, yet its tap still works when editing is allowed.
    _note->SetText(can_edit && gem_info > Gem::kNoSocket ? ">" : "");
}

void EquipmentGemShow::OnClicked() {
    SingleItemShowControl& popup = *SingleItemShowControl::Instance();
    // An empty socket also leads to the gem panel. The count of cutters is not checked here,
    // because ShowOpenSlot does that.
    if (_can_edit) _gem_info > Gem::kNoSocket ? popup.ShowPlugGem() : popup.ShowOpenSlot();
}

void EquipmentAttrSuit::OnCreate() {
    Build("suit", true);
    _icon->SetPicture(Picture("Bags/Suit"));
    clicked.Connect(*this, [this] {
        // The flag is read at the tap, not at creation, so a host can clear it later and connect
        // its own handler to `clicked`.
        if (_shows_bonuses) OnClickShow();
    });
}

void EquipmentAttrSuit::Setup(eSuitType suit_type, int suit_count, bool show_hero_suit_count, bool short_name,
                              int item_count) {
    _suit_type = suit_type;
    _show_hero_suit_count = show_hero_suit_count;
    object().name = fmt::format("suit_{}", EnumName(suit_type));
    _desc->SetText(Suit::GetName(suit_type, suit_count, short_name));
    // A count of 3 gives "x3"; 0 clears the note that an earlier Setup may have left.
    _note->SetText(item_count >= 1 ? fmt::format("x{}", item_count) : "");
    ShowSelect(false);
}

void EquipmentAttrSuit::OnClickShow() {
    SingleItemShowControl::ShowSuit(_suit_type, _show_hero_suit_count);
}
