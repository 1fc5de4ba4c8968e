/*
 * Shows a soul as a small tile or as a full card with its attributes, and carries out what its
 * taps and buttons mean. Changes of level, star or socket are written straight into the shared
 * soul, after which Setup redraws everything from it. Both forms share the same face; the
 * attribute rows exist only on the card and are rebuilt from scratch each time. The role set by
 * SetAsType decides which button shows, whether the socket can be edited and where a tap leads.
 */
#include "ui/inventory/tiles/mo_hun_item_control.h"

#include "core/data_control.h"
#include "core/global_things.h"
#include "core/sound_manager.h"
#include "core/utils.h"
#include "items/char_type.h"
#include "items/souls/hun_zhu.h"
#include "items/storage/material_bag.h"
#include "items/storage/soul_bag.h"
#include "platform/text/text.h"
#include "ui/inventory/souls/choose_mo_hun_dlg.h"
#include "ui/inventory/souls/mo_hun_attr.h"
#include "ui/inventory/souls/single_mo_hun_show.h"
#include "ui/inventory/souls/socket_gems.h"
#include "ui/inventory/tiles/tile_actions.h"
#include "ui/theme/theme.h"
#include "world/map/map_control.h"

namespace {

using Role = eMoHunDetailShowType;

constexpr Color kNewBonus{0.5f, 0.85f, 0.5f};

// Null for a role without a button.
const char* RoleButtonKey(Role role) {
    switch (role) {
        case Role::Select:
        case Role::SelfChoose:
            return "ui_equipment_choose";
        case Role::Drop:
            return "ui_equipment_drop";
        case Role::AddToDock:
            return "ui_equipment_addtodock";
        case Role::GetFromDock:
            return "ui_equipment_getfromdock";
        default:
            return nullptr;
    }
}

// The soul's type picks the attribute and its level alone sets the amount; the star is passed to
// the row separately. A type with no main attribute gives an empty text.
std::string MainAttrText(const MoHun& soul) {
    const int value = MoHun::GetMainAttrValue(soul._level);
    switch (MoHun::GetMainAttr(soul._type)) {
        case eCharType::Str:
            return text::Format("equipattr_Attr_Str", value);
        case eCharType::Dex:
            return text::Format("equipattr_Attr_Dex", value);
        case eCharType::Int:
            return text::Format("equipattr_Attr_Int", value);
        case eCharType::All:
            return text::Format("equipattr_Attr_Main", value);
        default:
            return {};
    }
}

// What one more star adds to a kind: half its base value, so 3 gives 1.5. The cast comes first to
// keep the fraction.
float StarUpGain(eMoHunType kind) {
    return static_cast<float>(MoHun::GetValue(kind)) * 0.5f;
}

}  // namespace

void MoHunItemControl::OnCreate() {
    (_form == Form::Card ? CardAround(Face().Name("soul_face")) : Face()).BuildInto(object());
}

View MoHunItemControl::Face() {
    return Icon(GlobalThings::Instance()->_general_bg_frame, kBagTileSize)
        .Tint(kSoulTint)
        .Add(Icon({}, 156).Offset(0, -12).Bind(_icon), View::Of<HunZhuUI>().Offset(0, 86).Bind(_stars),
             Icon({}, 44).Offset(-80, -80).Hidden().Bind(_hunzhu_sign),
             theme::WorldText().FontSize(44).Anchor(kBottomRight).Offset(-12, 4).Bind(_type_name))
        .OnClick([this] { OnClicked(); });
}

// The attribute list, the count label and the templates are set only here. On a plain tile they
// stay null, which is why ShowAttrPart and SetSame test for them.
View MoHunItemControl::CardAround(const View& face) {
    _icon_empty = Picture("Bags/Souls");
    _attr_obj = View::Of<MoHunAttr>();
    _attr_hunzhu_obj = View::Of<MoHunAttrGemSlot>();
    const View sell = theme::QuietButton("soul_sell", "ui_soul_sell", [this] { OnClickSell(); }).MinSize(200, 0);
    const View names = Column(theme::Heading().Bind(_lb_name),
                              Row(theme::Body().Bind(_lb_lv), Spacer(), sell.Hidden().Bind(_sell_btn)),
                              theme::Caption().Hidden().Bind(_same_count));
    return theme::Lines(
        theme::Line(face, names.Gap(theme::kSmallGap).Justify(Align::Centre).Grow()), theme::Divider(),
        Scroll(Column().Gap(theme::kSmallGap).Bind(_attr_p)),
        theme::Button("soul_role", {}, [this] { OnClickBottomBtn(); }).Hidden().Bind(_bottom_btn).Bind(_lb_bottom_btn));
}

// Null blanks the card and hides both of its buttons. The star-up preview and the count of equal
// souls are dropped on each call, so SetSame and ShowStarUpPreview have to come afterwards.
void MoHunItemControl::Setup(std::shared_ptr<MoHun> item) {
    _starup_preview_type = eMoHunType::None;
    _item = std::move(item);
    ShowFace();
    if (_form != Form::Card) return;

    _lb_name->SetText(_item ? MoHun::GetName(_item->_type, false) : "");
    _lb_lv->SetText(_item ? text::Get("ui_level") + " " + std::to_string(_item->_level) : "");
    _same_count->object().SetActive(false);
    ShowAttrPart();
    if (_item) return;
    _bottom_btn->SetActive(false);
    _sell_btn->SetActive(false);
}

void MoHunItemControl::ShowFace() {
    _icon->SetPicture(_item ? MoHun::GetIcon(_item->_type) : _icon_empty);
    _icon->object().alpha = _item ? 1 : 0.25f;
    _stars->SetStar(_item ? _item->_star : 0);
    _type_name->SetText(_item ? std::to_string(_item->_level) : "");

    _hunzhu_sign->object().SetActive(ShowsSocket());
    if (!ShowsSocket()) return;
    const int gem_star = HunZhu::GetHunZhuStar(_item->_hunzhu_info);
    // The comparison serves as the index: a gem star of 0 takes the first picture, any higher star
    // the second.
    _hunzhu_sign->SetPicture(GlobalThings::Instance()->_hunzhu_signs.at(gem_star > 0));
    _hunzhu_sign->SetColor(HunZhu::GetColor(gem_star));
}

void MoHunItemControl::ShowAttrPart() {
    if (!_attr_p) return;
    // Switched off first, so that no old row can show beside the new ones, whenever ClearChildren
    // takes them away.
    for (Object* row : _attr_p->children()) row->SetActive(false);
    Utils::ClearChildren(*_attr_p);
    // It pointed at a row that is now going. It stays null unless a socket row is made below, and
    // other code reads null as "no socket shown".
    _hunzhu_attr = nullptr;
    if (!_item) return;

    const auto add_row = [this](std::string desc, int level) {
        MoHunAttr* row = Utils::QuickInstantiate(_attr_obj, *_attr_p).Get<MoHunAttr>();
        row->SetAttrDesc(std::move(desc), level);
        return row;
    };
    const eMoHunType preview = _starup_preview_type;
    const bool previewing = preview != eMoHunType::None;
    // The preview counts as one star, so a soul of star 2 shows 3 here while its own star stays
    // unchanged.
    add_row(MainAttrText(*_item), _item->_star + previewing);

    for (const eMoHunType kind : _item->GetCombineTypeList()) {
        const bool grows = kind == preview;
        const float value = _item->GetTypeValue(kind) + (grows ? StarUpGain(kind) : 0);
        const std::string figure = (grows ? "[00ff00]" : "[ffff00]") + Utils::ToString1(value) + "[ffffff]";
        // Row levels start at 0: a kind of level 1 passes 0, or 1 while the preview raises it. A
        // raised figure also gets the green tag instead of the yellow one.
        add_row(text::Fill(MoHun::GetDesc(kind), {figure}), _item->GetTypeLv(kind) - 1 + grows);
    }
    if (ShowsSocket()) {
        _hunzhu_attr = Utils::QuickInstantiate(_attr_hunzhu_obj, *_attr_p).Get<MoHunAttrGemSlot>();
        _hunzhu_attr->Setup(_item->_hunzhu_info, _item, CanEditSocket());
    }
    // A kind that the soul does not have yet gets a row of its own, with only the gain as its
    // figure. One that it has was raised in the loop above and must not appear twice.
    if (previewing && _item->GetTypeLv(preview) == 0) {
        add_row(text::Fill(MoHun::GetDesc(preview) + "[ffffff]", {Utils::ToString1(StarUpGain(preview))}), 0)
            ->SetAttrBaseColor(kNewBonus);
    }
}

bool MoHunItemControl::ShowsSocket() const {
    // Both are needed: enough stars, and a code above zero. An opened socket without a gem passes
    // as well.
    return _item && _item->_star >= kSocketStar && _item->_hunzhu_info > 0;
}

// In the other roles, such as a chooser's row or a dock's soul, the socket can be seen but not
// changed.
bool MoHunItemControl::CanEditSocket() const {
    return _type == Role::Show || _type == Role::ShowFromHero;
}

// The Drop button depends on whether there is a soul, so the role has to be set again after the
// card is filled or blanked.
void MoHunItemControl::SetAsType(Role type) {
    _type = type;
    if (_hunzhu_attr) _hunzhu_attr->RefreshEdit(CanEditSocket());
    if (_form != Form::Card) return;
    const char* key = RoleButtonKey(type);
    _bottom_btn->SetActive(key && (_item || type != Role::Drop));
    if (key) _lb_bottom_btn->SetKey(key);
    _sell_btn->SetActive(type == Role::Show);
}

void MoHunItemControl::SetSame(int count) {
    if (!_same_count) return;
    _same_count->object().SetActive(true);
    _same_count->SetText(text::Format("ui_same_count", count));
}

// Only the rows change, not the soul. Passing None removes the preview.
void MoHunItemControl::ShowStarUpPreview(eMoHunType type) {
    _starup_preview_type = type;
    ShowAttrPart();
}

void MoHunItemControl::LevelUp() {
    // The cap depends on the star, so a soul at its cap stays there until StarUp raises it.
    if (!_item || _item->_level >= LevelCap(_item->_star)) return;
    ++_item->_level;
    Setup(_item);
}

void MoHunItemControl::StarUp(eMoHunType type) {
    if (!_item || _item->_star >= DataControl::Instance()->_maxMoHunStar) return;
    ++_item->_star;
    // Each star brings one kind along, so the two must change together.
    _item->_type_subs.push_back(type);
    Setup(_item);
}

// Writes any code without checking it and stores nothing; SingleMoHunShow does both around this
// call.
void MoHunItemControl::SetHunZhu(int code) {
    if (!_item) return;
    _item->_hunzhu_info = code;
    Setup(_item);
}

void MoHunItemControl::OpenHunZhuCao() {
    SetHunZhu(HunZhu::kEmptySocket);
}

void MoHunItemControl::OnClicked() {
    if (!_item) return;
    SingleMoHunShow& popup = *SingleMoHunShow::Instance();
    // A dock tile either moves its soul at once or opens the pop-up with the same role, which then
    // offers the move as a button.
    if (_type == Role::AddToDock || _type == Role::GetFromDock) {
        const TileActions& actions = *TileActions::Instance();
        const bool direct = _type == Role::AddToDock ? actions.direct_put() : actions.direct_get();
        return direct ? OnClickBottomBtn() : popup.Show(_item, _type, false, false);
    }
    // The pop-up's own card must not turn an offer into a soul that can be fed.
    if (this == popup._mohun.get()) return;
    // A chooser's row outlives a soul that is sold or fed away meanwhile.
    const bool in_bag = SoulBag::Instance()->PosOf(*_item) >= 0;
    if (_type == Role::Select && !in_bag) return;

    // Being outside the bag is not enough to count as worn: the tap must also come from the
    // chooser's tile for the current soul.
    const bool worn = !in_bag && this == ChooseMoHunDlg::Instance()->_cur_item.get();
    popup.Show(_item, Role::Show, worn, false);
    popup.SetAsFeed(true);
}

void MoHunItemControl::OnClickBottomBtn() {
    // Moving the soul may destroy this card.
    const std::shared_ptr<MoHun> soul = _item;
    if (!soul) return;
    switch (_type) {
        case Role::Select:
            return ChooseMoHunDlg::Instance()->OnSelectMoHun(soul);
        case Role::Drop:
            return ChooseMoHunDlg::Instance()->DropCurrent();
        case Role::AddToDock:
            return TileActions::Instance()->add_soul_to_dock.Emit(soul);
        case Role::GetFromDock:
            return TileActions::Instance()->get_soul_from_dock.Emit(soul);
        case Role::SelfChoose:
            SingleMoHunShow::Instance()->_kind_chosen.Emit(soul->_type);
            return SingleMoHunShow::Instance()->OnClickClose();
        default:
            return;
    }
}

void MoHunItemControl::OnClickSell() {
    if (!_item) return;
    // Only an ordinary soul without stars is sold on the first tap. One star, or a boss type,
    // brings up the question first.
    if (_item->_star == 0 && !MoHun::IsBoss(_item->_type)) return ConfirmSell();
    SingleMoHunShow::Instance()->ShowConfirmSellMoHun();
}

void MoHunItemControl::ConfirmSell() {
    const std::shared_ptr<MoHun> soul = _item;
    // Fails if the soul is not in the bag or its gem finds no room. The payment comes after this,
    // so a failed sale pays nothing and a second tap cannot be paid again.
    if (!soul || !socket_gems::TakeSoulFromBag(*soul)) return;
    // The fraction is cut off and a negative value counts as none: 2.7 adds 2 to the price, -1
    // adds 0.
    const int bonus = std::max(0, Truncate<int>(soul->GetTypeValue(eMoHunType::ShuJing)));
    const auto food =
        EquipMatItem::GenerateEquipMatByType(eEquipMatItemType::Other_MoCao, soul->GetSellMoCaoCount() + bonus);
    MapControl::Instance()->DropItem(food, std::nullopt, 0, true);
    SingleMoHunShow::Instance()->OnClickClose();
    SoundManager::Instance()->PlaySound("EquipFenJie");
}
