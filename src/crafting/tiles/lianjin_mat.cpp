/*
 * Draws a tile of material for alchemy, soul refining or an offering, and counts how much of it
 * has been put in. Setup takes an item or a soul, shows the matching face and sets _left_count to
 * the full amount. Using a unit lowers _left_count and sends its points to the dialog, which can
 * learn from GetUseMatCount what to spend. The held item's own count is not changed here, so
 * spending it is left to the dialog.
 */
#include "crafting/tiles/lianjin_mat.h"

#include <fmt/core.h>

#include "core/data_control.h"
#include "core/global_things.h"
#include "core/utils.h"
#include "crafting/alchemy/lian_jin_dlg.h"
#include "crafting/book/tulu_dlg.h"
#include "crafting/soul/lian_hun_dlg.h"
#include "items/equipment/equipment.h"
#include "items/equipment/suit.h"
#include "items/materials/equip_mat_item.h"
#include "items/souls/hun_zhu.h"
#include "items/souls/mo_hun.h"
#include "platform/text/text.h"
#include "ui/inventory/equipment/equipment_item_control.h"
#include "ui/inventory/equipment/single_item_show_control.h"
#include "ui/inventory/materials/single_mat_show.h"
#include "ui/inventory/souls/single_mo_hun_show.h"
#include "ui/inventory/tiles/bag_item_control.h"
#include "ui/inventory/tiles/mo_hun_item_control.h"
#include "ui/theme/theme.h"

namespace {

constexpr float kFaded = 0.5f;
constexpr float kIconSize = 168;
constexpr Vec3 kYinYangBadge{0, 108, 0};

// Null is let through because _form decides which widgets get built.
void Fade(Widget* widget, float alpha) {
    if (widget) widget->SetAlpha(alpha);
}

View Corner() {
    return theme::WorldText().FontSize(40).Anchor(kBottomRight).Offset(-12, 4);
}

// Room for two lines whatever the name, so that the tiles of a row, and their buttons, line up.
View Name() {
    // The height comes to 2 * 1.25 * 32 = 80, with 1.25 as the line spacing.
    constexpr float kFontSize = 32, kTwoLines = 2 * 1.25f * kFontSize;
    return theme::Caption()
        .FontSize(kFontSize)
        .TextAlign(Align::Centre, Align::Start)
        .Width(kBagTileSize)
        .MinSize(kBagTileSize, kTwoLines);
}

View Mark(const char* picture, float y) {
    return Icon(Picture(picture), 44).Background(Picture("Theme/Disc"), theme::kInk).Offset(-80, y).Hidden();
}

}  // namespace

void LianJinMat::OnCreate() {
    // The faces are built hidden in one stack, and Setup shows the one it needs. The soul face
    // exists on soul-refining tiles alone, so its widgets are null on the other forms, and _form
    // must be settled before this runs.
    const View face = Stack(EquipFace(), MatFace(), _form == Form::SoulRefining ? SoulFace() : View(),
                            Icon(Picture("Theme/Tick"), 96).Tint(theme::kGood).Hidden().Bind(_remove_sign))
                          .OnClick([this] { _form == Form::Offering ? OnClickAddMatPangTong() : OnClickAddMat(); })
                          .OnLongPress([this] { ShowInfo(); });
    // Soul refining scores a stack one unit at a time, so its tiles have no such button.
    const View add_all = _form == Form::Alchemy ? Row(theme::Body("ui_lianjin_add_all").FontSize(32).OneLine())
                                                      .Background(Picture("Theme/Quiet"))
                                                      .Padding(20, 8)
                                                      .Justify(Align::Centre)
                                                      .Width(kBagTileSize)
                                                      .Name("mat_add_all")
                                                      .OnClick([this] { OnClickAddAll(); })
                                                      .Hidden()
                                                      .Bind(_add_all_btn)
                                                : View();
    Column(face, add_all).Gap(theme::kSmallGap).AlignItems(Align::Centre).Width(240).BuildInto(object());
}

View LianJinMat::EquipFace() {
    const GlobalThings& things = *GlobalThings::Instance();
    const View tile =
        Icon(things._general_bg_frame, kBagTileSize)
            .Bind(_equip_bg)
            .Add(Icon(Picture("Theme/Outline"), kBagTileSize).Bind(_frame_bg), Icon({}, kIconSize).Bind(_icon_equip),
                 Marks({82, 64}, 40), Mark("Bags/Lock", -80).Bind(_lock),
                 Mark("Bags/Uncollected", -30).Bind(_tulu_sign), Corner().Bind(_equip_lv));
    return Column(tile, Name().Bind(_equip_name)).Hidden().Bind(_equip_group);
}

View LianJinMat::MatFace() {
    const View stars = _form == Form::Alchemy ? View() : View::Of<HunZhuUI>().Offset(0, 86).Bind(_mat_hunzhu_ui);
    const View tile = Icon(GlobalThings::Instance()->_general_bg_frame, kBagTileSize)
                          .Bind(_mat_bg)
                          .Add(Icon({}, kIconSize).Bind(_icon_mat), stars, Corner().Bind(_mat_count));
    return Column(tile, Name().Bind(_mat_name)).Hidden().Bind(_mat_group);
}

// The gem sign sits in a Stack that carries the offset and starts hidden. Setup switches the
// sign's parent, so the sign has to keep this wrapper of its own.
View LianJinMat::SoulFace() {
    const View tile =
        Icon(GlobalThings::Instance()->_general_bg_frame, kBagTileSize)
            .Tint(kSoulTint)
            .Add(Icon({}, 156).Offset(0, -12).Bind(_icon_mohun), View::Of<HunZhuUI>().Offset(0, 86).Bind(_mohun_stars),
                 Stack(Icon({}, 44).Bind(_hunzhu_sign)).Offset(-80, -80).Hidden(), Corner().Bind(_mohun_lv));
    return Column(tile, Name().Bind(_mohun_name)).Hidden().Bind(_mohun_group);
}

// A tile holds an item or a soul, not both, so each overload clears the other's pointer; AddMat
// and ShowInfo depend on that. A null item empties the tile but leaves the last face as it was.
void LianJinMat::Setup(std::shared_ptr<ItemBase> item) {
    _item = std::move(item);
    _mohun = nullptr;
    if (_tulu_sign) _tulu_sign->SetActive(false);
    if (_gem_icon) _gem_icon->object().SetActive(false);
    if (_suit_icon) _suit_icon->SetActive(false);
    if (!_item) return;
    if (const auto* equip = dynamic_cast<const Equipment*>(_item.get())) {
        object().name = "tile_equipment";
        ShowEquipment(*equip);
    } else if (const auto* stack = dynamic_cast<const EquipMatItem*>(_item.get())) {
        object().name = "tile_" + EnumName(stack->_type);
        ShowMaterial(*stack);
    }
}

// _left_count starts at the whole stack, so nothing counts as used, and the fades return to 1 in
// case the tile was dimmed.
void LianJinMat::ShowMaterial(const EquipMatItem& stack) {
    const GlobalThings& things = *GlobalThings::Instance();
    if (_equip_group) _equip_group->SetActive(false);
    if (_mohun_group) _mohun_group->SetActive(false);
    _mat_group->SetActive(true);
    _icon_mat->SetPicture(stack.GetIconTexture(""));
    _left_count = stack._count;
    _mat_count->SetText(fmt::format("x{}", stack._count));
    _mat_count->SetColor(stack._count < 1 ? Color{1, 0, 0} : kWhite);
    const bool gem = IsGem(stack._type);
    _mat_bg->SetPicture(gem ? things._general_bg_no_frame : things._general_bg_frame);
    _icon_mat->object().scale = gem ? Vec3(0.5f, 0.5f, 1) : Vec3(1);
    _mat_bg->SetColor(stack.GetFrameColor());
    Fade(_icon_mat.get(), 1);
    Fade(_mat_bg.get(), 1);

    if (stack._type == eEquipMatItemType::YinYangShenShi) {
        // The badge is made when first needed and kept, so a repeated Setup does not add a second
        // one. For this material _star holds an eSuitType, not a rank.
        if (!_yinyang_info) {
            _yinyang_info = &Utils::QuickInstantiate(things._yinyang_item_info, object());
            _yinyang_info->position = kYinYangBadge;
            _yinyang_info->scale = {1.05f, 1.05f, 0};
        }
        _yinyang_info->GetBelow<Label>(true)->SetText(Suit::GetName(eSuitType{stack._star}, 0, true));
    }
    if (_mat_name) {
        _mat_name->SetText(stack._descname);
        Fade(_mat_name.get(), 1);
    }
    // Outside the soul gems _star can mean something else, such as the suit above, so other
    // materials show no stars.
    if (_mat_hunzhu_ui) _mat_hunzhu_ui->SetStar(IsHunZhu(stack._type) ? stack._star : 0);
    if (_add_all_btn) _add_all_btn->SetActive(true);
}

void LianJinMat::ShowEquipment(const Equipment& equip) {
    const EquipmentData& data = equip._data;
    _equip_group->SetActive(true);
    _mat_group->SetActive(false);
    if (_mohun_group) _mohun_group->SetActive(false);
    if (_add_all_btn) _add_all_btn->SetActive(false);
    _icon_equip->SetPicture(equip.GetIconTexture(""));
    // Below forge level 1 the level stands alone; level 30 with forge level 5 reads 30 followed by
    // a coloured (5).
    _equip_lv->SetText(data._forge_level < 1 ? std::to_string(data._level)
                                             : fmt::format("{} [22eeee]({})", data._level, data._forge_level));
    _lock->SetActive(equip._locked);
    ShowMarks(data);
    _tulu_sign->SetActive(data._quality >= EquipmentData::kLegendary &&
                          TuLuDlg::CheckEquipmentCanAdd(data._type, data._unique_id));
    _equip_name->SetText(equip._descname);
    const Color frame = equip.GetFrameColor();
    _equip_bg->SetColor(frame);
    _frame_bg->SetColor(frame);
    _equip_name->SetColor(frame);
    // A piece of equipment is a single unit: _left_count is 1 while free and 0 once used. Fade and
    // tick are put back because the tile may have been marked before.
    FadeEquip(1);
    _left_count = 1;
    _remove_sign->SetActive(false);
}

void LianJinMat::Setup(std::shared_ptr<MoHun> soul) {
    _item = nullptr;
    _mohun = std::move(soul);
    if (_tulu_sign) _tulu_sign->SetActive(false);
    if (_gem_icon) _gem_icon->object().SetActive(false);
    if (_suit_icon) _suit_icon->SetActive(false);
    if (!_mohun) return;
    object().name = "tile_soul_" + EnumName(_mohun->_type);
    if (_icon_mohun) {
        _mat_group->SetActive(false);
        _equip_group->SetActive(false);
        _mohun_group->SetActive(true);
        _icon_mohun->SetPicture(MoHun::GetIcon(_mohun->_type));
        _mohun_lv->SetText(std::to_string(_mohun->_level));
        _mohun_stars->SetStar(_mohun->_star);
        _mohun_name->SetText(MoHun::GetName(_mohun->_type, true));
        FadeSoul(1);
    }
    _left_count = 1;
    _remove_sign->SetActive(false);
    if (!_hunzhu_sign) return;
    Object& socket = *_hunzhu_sign->object().parent();
    const bool shown = _mohun->_star >= MoHunItemControl::kSocketStar && _mohun->_hunzhu_info > 0;
    socket.SetActive(shown);
    if (!shown) return;
    // Two pictures serve all gem stars, index 0 for star 0 or less and index 1 above that, while
    // the colour follows the exact star.
    const int gem_star = HunZhu::GetHunZhuStar(_mohun->_hunzhu_info);
    _hunzhu_sign->SetPicture(GlobalThings::Instance()->_hunzhu_signs.at(gem_star <= 0 ? 0 : 1));
    _hunzhu_sign->SetColor(HunZhu::GetColor(gem_star));
}

// A stack of 5 with 3 left gives 2; equipment or a soul gives 1 when used and 0 when free; an
// empty tile gives 0. The stack's own _count is the baseline, so a change to it while units are
// marked would shift the result.
int LianJinMat::GetUseMatCount() const {
    if (const auto stack = GetMat()) return stack->_count - _left_count;
    if (_item || _mohun) return _left_count <= 0 ? 1 : 0;
    return 0;
}

// Casting a null _item gives null, so a caller can test the result without asking first whether
// the tile is empty.
std::shared_ptr<EquipMatItem> LianJinMat::GetMat() const {
    return std::dynamic_pointer_cast<EquipMatItem>(_item);
}

std::shared_ptr<Equipment> LianJinMat::GetEquip() const {
    return std::dynamic_pointer_cast<Equipment>(_item);
}

bool LianJinMat::EquipOrMat() const {
    return dynamic_cast<const Equipment*>(_item.get()) != nullptr;
}

// Stops further adding once soul refining has its 100 points. A tile with nothing left gets
// through, so a used soul can still be taken back from a full bar. The test comes before the
// points are added, so the last unit may overshoot: at 80 a gem worth 40 is accepted and gives
// 120.
bool LianJinMat::RefusedAsFull() const {
    if (_left_count <= 0 || !_lianhun_or_lianjin) return false;
    const LianHunDlg* dlg = LianHunDlg::Instance();
    if (!dlg || dlg->_cur_progress < LianHunDlg::kFullProgress) return false;
    Utils::ShowTip(text::Get("tip_progress_full"));
    return true;
}

// In alchemy a locked piece about to be used goes to ShowTipLianJin instead of being added, unless
// the skip setting is on; taking one back needs no question. Soul refining asks nothing and
// ignores equipment.
void LianJinMat::AddMat(bool slow_add) {
    if (RefusedAsFull()) return;
    if (_lianhun_or_lianjin) {
        if (_mohun) return DoAddMoHun(false);
        if (GetMat()) DoAddMatItem(false);
        return;
    }
    if (const auto equip = GetEquip()) {
        if (_left_count <= 0 || !equip->_locked || DataControl::GetSkipTipLianJin()) return DoAddEquip(slow_add);
        if (LianJinDlg* dlg = LianJinDlg::Instance()) dlg->ShowTipLianJin(*this);
        return;
    }
    if (GetMat()) DoAddMatItem(false);
}

// Stacks go one way: with no units left a tap does nothing, unlike equipment and souls, and the
// count comes back with the next Setup. _left_count drops even when there is no dialog to score
// the unit.
void LianJinMat::DoAddMatItem(bool /*slow_add*/) {
    const auto stack = GetMat();
    if (!stack || _left_count <= 0) return;
    if (_lianhun_or_lianjin) {
        if (LianHunDlg* dlg = LianHunDlg::Instance()) dlg->AddMat(*stack, 1, false);
    } else if (LianJinDlg* dlg = LianJinDlg::Instance()) {
        dlg->RefreshProgress(ItemBase::GetItemScore(stack.get(), 1), true);
    }
    --_left_count;
    ShowMatCount(*stack);
}

// With 2 of 5 left the text is x2 and a red (-3); with none left just the red (-5) remains and the
// tile dims.
void LianJinMat::ShowMatCount(const EquipMatItem& stack) {
    const bool none_left = _left_count <= 0;
    std::string count = none_left ? "" : fmt::format("x{}", _left_count);
    if (_left_count < stack._count) count += fmt::format("[ff0000](-{})[ffffff]", stack._count - _left_count);
    _mat_count->SetText(std::move(count));
    const float alpha = none_left ? kFaded : 1;
    Fade(_icon_mat.get(), alpha);
    Fade(_mat_bg.get(), alpha);
    Fade(_mat_name.get(), alpha);
}

void LianJinMat::FadeEquip(float alpha) {
    for (Widget* widget : {static_cast<Widget*>(_icon_equip.get()), static_cast<Widget*>(_equip_name.get()),
                           static_cast<Widget*>(_equip_lv.get()), static_cast<Widget*>(_equip_bg.get()),
                           static_cast<Widget*>(_frame_bg.get())}) {
        Fade(widget, alpha);
    }
    _lock->alpha = alpha;
    _yuangu_sign->alpha = alpha;
}

// Reads _mohun_stars without a check, so callers first make sure through _icon_mohun that the soul
// face was built.
void LianJinMat::FadeSoul(float alpha) {
    Fade(_icon_mohun.get(), alpha);
    Fade(_mohun_name.get(), alpha);
    Fade(_mohun_lv.get(), alpha);
    for (const Ref<Object>& star : _mohun_stars->_stars) star->alpha = alpha;
}

void LianJinMat::DoAddEquip(bool slow_add) {
    const auto equip = GetEquip();
    if (!equip) return;
    // Read before _left_count is flipped, since the later steps depend on which way the tap goes.
    const bool taking_back = _left_count <= 0;
    _left_count = taking_back ? 1 : 0;
    FadeEquip(taking_back ? 1 : kFaded);
    if (_lianhun_or_lianjin) {
        LianHunDlg* dlg = LianHunDlg::Instance();
        if (dlg && taking_back) dlg->RemoveMat(*equip, 1);
        if (dlg && !taking_back) dlg->AddMat(*equip, 1, false);
    } else if (LianJinDlg* dlg = LianJinDlg::Instance()) {
        // The same score is added and later subtracted, so using a piece and taking it back leaves
        // the points where they were.
        const int score = ItemBase::GetItemScore(equip.get(), 1);
        dlg->RefreshProgress(taking_back ? -score : score, !taking_back && slow_add);
    }
    _remove_sign->SetActive(_left_count <= 0);
}

// Toggles the soul as DoAddEquip does a piece. The score is worked out from star and type both
// times, so a plain soul of star 2 gives 12 and then takes 12 away.
void LianJinMat::DoAddMoHun(bool /*slow_add*/) {
    if (!_mohun) return;
    const bool taking_back = _left_count <= 0;
    _left_count = taking_back ? 1 : 0;
    if (_icon_mohun) FadeSoul(taking_back ? 1 : kFaded);
    if (_lianhun_or_lianjin) {
        if (LianHunDlg* dlg = LianHunDlg::Instance()) {
            const int score = dlg->GetMoHunScore(*_mohun);
            dlg->RefreshProgress(taking_back ? -score : score);
        }
    }
    _remove_sign->SetActive(_left_count <= 0);
}

void LianJinMat::OnClickAddAll() {
    const auto stack = GetMat();
    // A soul-refining tile would score one unit and mark the whole stack used, which the refine would then consume.
    if (!stack || _left_count < 1 || _lianhun_or_lianjin) return;
    // Scores the units still left, not the whole stack: with 5 held and 2 already used, 3 are
    // scored. This has to come before _left_count is set to zero.
    if (LianJinDlg* dlg = LianJinDlg::Instance())
        dlg->RefreshProgress(ItemBase::GetItemScore(stack.get(), _left_count), true);
    _left_count = 0;
    ShowMatCount(*stack);
}

// _offer_taken decides whether the unit is accepted, so it has to be set before the tile is
// tapped. On a refusal the count stays as it is.
void LianJinMat::OnClickAddMatPangTong() {
    const auto stack = GetMat();
    if (!stack || _left_count < 1) return;
    if (!_offer_taken(stack)) return Utils::ShowTip(text::Get("tip_toomuch_mat"));
    --_left_count;
    ShowMatCount(*stack);
}

// An empty tile matches none of the three and shows nothing.
void LianJinMat::ShowInfo() {
    if (GetEquip()) return ShowEquipInfo();
    if (_mohun) return ShowMoHunInfo();
    if (GetMat()) ShowMatInfo();
}

void LianJinMat::ShowEquipInfo() {
    if (const auto equip = GetEquip()) {
        SingleItemShowControl::Instance()->Show(equip, EquipmentItemBottomBtnType::None, EquipmentItemType::Bag, -1, -1,
                                                false);
    }
}

void LianJinMat::ShowMoHunInfo() {
    if (_mohun) SingleMoHunShow::Instance()->Show(_mohun, eMoHunDetailShowType::OnlyShow, false, false);
}

void LianJinMat::ShowMatInfo() {
    if (const auto stack = GetMat()) SingleMatShow::Instance()->Show(stack, EquipmentItemBottomBtnType::None);
}
