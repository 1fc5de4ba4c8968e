/*
 * Turns materials from the player's bag into one random piece of equipment and raises the forge's
 * level with each piece made. A tab fixes two things: which stacks are listed and which equipment
 * types can come out. Units go from the listed tiles into slots, and each change sums the slots
 * again into a progress bar and, for base materials, the quality odds. The tiles and slots work on
 * clones of the bag's stacks, so the bag itself changes only in OnClickForge, which checks, rolls,
 * spends, grants experience and then rebuilds the list. A second, smaller dialog shows four locked
 * slots for the advanced forge.
 */
#include "crafting/forge/forge_dlg.h"

#include <algorithm>
#include <cmath>

#include <fmt/core.h>

#include "core/data_control.h"
#include "core/global_things.h"
#include "core/sound_manager.h"
#include "core/utils.h"
#include "core/widgets/button_state.h"
#include "items/equipment/equipment_generator.h"
#include "items/materials/equip_mat_item_type.h"
#include "items/storage/equipment_bag.h"
#include "items/storage/material_bag.h"
#include "platform/base/random.h"
#include "platform/text/text.h"
#include "platform/tween/tween.h"
#include "ui/inventory/equipment/single_item_show_control.h"
#include "ui/inventory/tiles/bag_item_control.h"
#include "ui/theme/theme.h"

namespace {

void Tip(const char* key) {
    Utils::ShowTip(text::Get(key));
}

// The class of a stack, or -1 for one that no forge tab takes.
int MaterialClass(const EquipMatItem& mat) {
    const int type = static_cast<int>(mat._type);
    // The test is on the number, so a new type numbered under 100 joins the base materials without
    // a change here.
    if (type < 100) return ForgeSelectType::kBaseMaterials;
    if (mat._type == eEquipMatItemType::YuanGuSuiPian) return ForgeSelectType::kAncientShards;
    return -1;
}

// One row of the tab table. `name` names the card object, `words` is the key of its title and
// `icon` its picture. `types` is the pool from which MakePiece draws, and `need_mat_type` is
// compared with MaterialClass to choose the stacks that are listed.
struct TabDefine {
    const char* name;
    const char* words;
    const char* icon;
    std::vector<eEquipmentType> types;
    int need_mat_type;
};

using enum eEquipmentType;

// Built once, at the first call. The order of the rows is the order of the tabs, and OnStart
// selects the first one.
const std::vector<TabDefine>& TabDefines() {
    static const std::vector<TabDefine> tabs = {
        {"forge_tab_weapon",
         "ui_forge_tab_weapon",
         "Equipments/Weapon_Sword0",
         {Weapon_Sword, Weapon_2Sword, Weapon_Staff, Weapon_Pike, Weapon_Bow},
         ForgeSelectType::kBaseMaterials},
        {"forge_tab_offhand",
         "ui_forge_tab_offhand",
         "Equipments/Shield0",
         {Shield, Offhand, Book},
         ForgeSelectType::kBaseMaterials},
        {"forge_tab_armour",
         "ui_forge_tab_armour",
         "Equipments/Chest0",
         {Head, Head_Dex, Head_Int, Chest, Chest_Dex, Chest_Int, Foot, Foot_Dex, Foot_Int},
         ForgeSelectType::kBaseMaterials},
        {"forge_tab_ancient",
         "ui_forge_tab_ancient",
         "EquipMat/YuanGuSuiPian",
         {Weapon_Sword, Weapon_2Sword, Weapon_Staff, Weapon_Pike, Weapon_Bow, Shield, Offhand, Book, Head, Head_Dex,
          Head_Int, Chest, Chest_Dex, Chest_Int, Foot, Foot_Dex, Foot_Int},
         ForgeSelectType::kAncientShards},
    };
    return tabs;
}

// "12.5%", "40%".
std::string Percent(float fill) {
    std::string shown = fmt::format("{:.1f}", fill * 100);
    // A fill of 0.4 formats as "40.0" and loses its last two characters; 0.125 gives "12.5" and
    // keeps them.
    if (shown.ends_with(".0")) shown.resize(shown.size() - 2);
    return shown + "%";
}

constexpr Color kEmptyBg{200 / 255.f, 200 / 255.f, 200 / 255.f}, kEmptyFrame{0.25f, 0.25f, 0.25f};
constexpr Color kFullBar{1, 0.5f, 0}, kFillingBar{0.75f, 0.75f, 0.75f};

}  // namespace

// --- the tabs -------------------------------------------------------------------------------------------------------

void ForgeSelectType::OnCreate() {}

// Writes straight into `_name` and `_icon`, so both must be set before the call, as
// ForgeDlg::OnCreate does.
void ForgeSelectType::Setup(Words name, Picture icon, std::vector<eEquipmentType> types, int need_mat_type) {
    _name->Say(name);
    _icon->SetPicture(std::move(icon));
    _types = std::move(types);
    _need_mat_type = need_mat_type;
}

void ForgeSelectType::SetSelected(bool selected) {
    if (auto* card = object().Get<theme::Selectable>()) card->SetSelected(selected);
    _name->object().alpha = selected ? 1 : 0.65f;
    _icon->SetColor(selected ? kWhite : Color{0.5f, 0.5f, 0.5f});
    object().scale = selected ? Vec3{1.1f, 1.1f, 1} : Vec3{1};
}

// Goes through the dialog rather than selecting itself, because the other tabs must be let go and
// the material list may have to change.
void ForgeSelectType::OnClicked() {
    ForgeDlg::Instance()->SetForgeTypeSelected(*this);
}

// --- the slots ------------------------------------------------------------------------------------------------------

void ForgeMatAdded::OnCreate() {
    Stack(Icon(GlobalThings::Instance()->_general_bg_frame, 170).Bind(_icon_frame),
          Icon(Picture("Theme/Disc"), 130).Bind(_icon_bg), Icon({}, 130).Bind(_icon),
          Text(Verbatim("+")).FontSize(72).TextColor(theme::kInk).Bind(_plus))
        .Size(170)
        .OnClick([this] { OnRemoveMat(); })
        .Name("forge_slot")
        .BuildInto(object());
    // Draws the empty look. It has to follow the build, since Setup uses the icon, disc, frame and
    // plus that are bound there.
    Setup(nullptr);
}

// Shows one unit of a stack, or the empty look for null. It does not give the former unit back to
// its tile; OnRemoveMat does that, while forging and rebuilding the list simply drop it.
void ForgeMatAdded::Setup(std::shared_ptr<EquipMatItem> mat) {
    _mat = std::move(mat);
    _plus->SetActive(!_mat);
    _icon->object().SetActive(_mat != nullptr);
    if (_mat) {
        _icon->SetPicture(_mat->GetIconTexture());
        Paint(*_mat);
        object().scale = Vec3{1};
    } else {
        _icon_bg->SetColor(kEmptyBg);
        _icon_frame->SetColor(kEmptyFrame);
        object().scale = Vec3{0.9f, 0.9f, 1};
    }
}

void ForgeMatAdded::Paint(const EquipMatItem& mat) {
    _icon_bg->SetColor(mat.GetIconBGColor());
    _icon_frame->SetColor(mat.GetFrameColor());
}

void ForgeMatAdded::OnRemoveMat() {
    // An empty slot does nothing, so the automatic fill can call this on every slot without
    // looking first.
    if (!_mat) return;
    // Empties the slot but keeps the stack alive in a local until its tile has been found. The
    // refresh comes last because it sums what the slots hold at that moment.
    const std::shared_ptr<EquipMatItem> mat = std::exchange(_mat, nullptr);
    ForgeDlg& forge = *ForgeDlg::Instance();
    forge.RemoveMatAdded(*mat);
    Setup(nullptr);
    forge.RefreshForgeProgress();
}

void ForgeAdvMatAdded::OnCreate() {
    ForgeMatAdded::OnCreate();
    object().name = "forge_adv_slot";
    Destroy(*_plus);
    // The lock takes the place of `_plus`, so Setup shows it while the slot is empty and hides it
    // once filled. The second Setup below applies that state to the new icon.
    _plus = &Icon(Picture("Core/Locked"), 64).Tint(theme::kInk).Build(object());
    object().alpha = 0.7f;
    Setup(nullptr);
}

// Disc and frame both take the colour of the star here, whereas the plain slot asks the stack for
// two separate colours.
void ForgeAdvMatAdded::Paint(const EquipMatItem& mat) {
    const Color star = EquipMatItem::GetColor(mat._star);
    _icon_bg->SetColor(star);
    _icon_frame->SetColor(star);
}

// --- the odds -------------------------------------------------------------------------------------------------------

ForgeOdds ForgeOdds::Of(int quality_sum) {
    // Single precision and truncation, as the odds have always been shown.
    const auto part = [](float value, float factor) { return static_cast<int>(value * factor); };
    // The sum counts up to 500, and each tier opens 100 later than the one below it and feeds a
    // share to the tiers above. A sum of 250 gives q3 = 7 from 50 * 0.15, q2 = 52 from 150 * 0.35,
    // then 2 more to q4 and 5 more to q3. The result from q0 to q4 is 0, 34, 52, 12, 2.
    ForgeOdds odds;
    auto& [q0, q1, q2, q3, q4] = odds.q;
    const int d = std::min(500, quality_sum);
    if (d > 300) q4 = part(static_cast<float>(d - 300), 0.05f);
    if (d > 200) {
        q3 = part(static_cast<float>(d - 200), 0.15f);
        q4 += part(static_cast<float>(q3), 0.1f);
    }
    if (d > 100) {
        q2 = part(static_cast<float>(d - 100), 0.35f);
        q4 += part(static_cast<float>(q2), 0.05f);
        q3 += part(static_cast<float>(q2), 0.1f);
        // High sums overshoot, so q2 gives way to the better tiers. At 500 it starts as 140 beside
        // q3 = 59 and q4 = 21, and is cut to 20.
        if (q2 + q3 + q4 > 100) q2 = 100 - q3 - q4;
    }
    // Up to 100 the sum itself is the chance of q1: 30 gives 30 for q1 and 70 for q0. Above that
    // q1 takes what the better tiers leave, and q0 fills the rest, so the five add up to 100, as
    // the roll in MakePiece needs.
    q1 = std::min(std::max(0, d), std::max(0, 100 - q4 - q3 - q2));
    q0 = std::max(0, 100 - q1 - q2 - q3 - q4);
    return odds;
}

// --- the forge ------------------------------------------------------------------------------------------------------

void ForgeDlg::OnCreate() {
    // Each call makes one more slot bound into `_added_mats`; AddMat fills the first empty one in
    // that order.
    const auto slot = [this] { return View::Of<ForgeMatAdded>().Bind(_added_mats); };
    // A dark hammer lies under the bound one, so the part that SetFill leaves open still shows its
    // shape. `_hammers` and `_hammer_percents` must stay paired by index for RefreshForgeLvInfo.
    const auto hammer = [this] {
        return Column(Stack(Icon(Picture("Forge/Hammer"), 96).Tint({0.35f, 0.35f, 0.35f}),
                            Icon(Picture("Forge/Hammer"), 96).Bind(_hammers)),
                      theme::Caption().FontSize(28).OneLine().Bind(_hammer_percents))
            .AlignItems(Align::Centre)
            .Width(110);
    };
    const View slots = Grid(4, slot(), slot(), slot(), slot(), slot(), slot(), slot(), slot()).Gap(theme::kSmallGap);
    const View right = theme::Lines(
        slots.Name("forge_slots"),
        theme::Bar(kFillingBar).Height(48).Bind(_progress).Add(theme::WorldText().FontSize(32).Bind(_progress_text)),
        theme::Caption().FontSize(34).Bind(_quality_text).Name("forge_odds"), theme::Divider(),
        Row(hammer(), hammer(), hammer(), hammer(), hammer()).Justify(Align::Centre),
        theme::Caption().FontSize(32).Bind(_forge_lv_text),
        Row(theme::Toggle("forge_auto_low", "ui_forge_auto_low", true, [this](bool) { OnChangeAutoAdd(); })
                .Bind(_auto_low_inside),
            Spacer(), theme::QuietButton("forge_auto", "ui_forge_auto", [this] { OnClickAutoAddMat(); }),
            theme::Button("forge_do", "ui_forge_do", [this] { OnClickForge(); }).With<ButtonState>().Bind(_forge_btn))
            .Gap(theme::kGap)
            .AlignItems(Align::Centre));
    _dlg = &theme::Dialog(
                "forge", "ui_tiejiangpu", [this] { OnClickClose(); },
                Row(Row().Gap(theme::kGap).Bind(_tabs_p), Spacer(), theme::Heading().OneLine().Bind(_title))
                    .AlignItems(Align::Centre),
                theme::Line(theme::List(theme::TileGrid(3).Bind(_mat_p), "ui_forge_no_mats").Size(820, 860),
                            right.Width(1050)))
                .Build(Canvas::Layer(CanvasLayer::Dialogs));
    for (const TabDefine& define : TabDefines()) {
        Ref<Sprite> icon;
        Ref<Label> name;
        // The tab joins `_sel_types` only while its card is being built, so the click handler
        // keeps the index it is about to get and looks the tab up when clicked.
        const int index = static_cast<int>(_sel_types.size());
        theme::Card(define.name, [this, index] { _sel_types[index]->OnClicked(); })
            .With<ForgeSelectType>()
            .Bind(_sel_types)
            .Add(Icon({}, 72).Bind(icon), theme::Body().Bind(name))
            .Build(*_tabs_p);
        ForgeSelectType& tab = *_sel_types.back();
        tab._icon = icon;
        tab._name = name;
        tab.Setup(define.words, Picture(define.icon), define.types, define.need_mat_type);
    }
}

void ForgeDlg::OnStart() {
    // The stored level is forced into range and negative experience becomes 0. Both are loaded
    // before a tab is selected, because that can run SetupMat, which derives the full mark and the
    // hammers from them.
    _forge_lv = std::clamp(DataControl::GetForgeLv(), 0, _max_forge_lv);
    _forge_exp = std::max(0, DataControl::GetForgeExp());
    _auto_add_low = DataControl::GetForgeAutoLow();
    if (auto* toggle = _auto_low_inside->Get<theme::Selectable>()) toggle->SetSelected(_auto_add_low);
    RefreshTitle();
    SetForgeTypeSelected(*_sel_types.front());
}

// Levels count from 0 inside and from 1 on screen: a `_forge_lv` of 0 is shown as 1.
void ForgeDlg::RefreshTitle() {
    _title->SetText(fmt::format("{} [ffcf32]({}{})", text::Get("ui_tiejiangpu"), text::Get("ui_level"), _forge_lv + 1));
}

// The list is rebuilt at every opening, so it picks up what has entered or left the bag since the
// last time.
void ForgeDlg::OpenForgeDlg() {
    Utils::PopupDialog(*_dlg, false, false, false);
    SetupMat();
}

void ForgeDlg::OnClickClose() {
    _dlg->SetActive(false);
    // Placing is not spending: what lay in the slots goes back to the list.
    SetupMat();
}

void ForgeDlg::SetForgeTypeSelected(ForgeSelectType& sel_type) {
    for (const auto& tab : _sel_types) tab->SetSelected(tab.get() == &sel_type);
    _cur_type = &sel_type;
    // Going from weapons to armour keeps the placed units, as both use base materials. Only a
    // change of material class rebuilds the list and empties the slots.
    if (sel_type._need_mat_type != _mat_type) {
        _mat_type = sel_type._need_mat_type;
        SetupMat();
    }
}

void ForgeDlg::SetupMat() {
    Utils::ClearChildrenImmediate(*_mat_p);
    _bag_mats.clear();
    for (const auto& stack : MaterialBag::Instance()->GetItems()) {
        if (MaterialClass(*stack) != _mat_type) continue;
        // The tile gets a clone, so its count can fall as units are placed while the bag's own
        // stack stays whole until the forging.
        Object* tile = BagItemControl::Make(*_mat_p, stack->Clone(), EquipmentItemBottomBtnType::None);
        tile->name = "forge_mat";
        BagItemControl& control = *tile->Get<BagItemControl>();
        control._adds_to_forge = true;
        _bag_mats.emplace_back(&control);
    }
    Utils::RefreshScrollView(*_mat_p);
    // The slots are emptied without returning anything: the new tiles come fresh from the bag,
    // where placed units were never taken out. Progress is summed after this, so it starts from
    // nothing.
    for (const auto& slot : _added_mats) slot->Setup(nullptr);
    RefreshForgeProgress();
    RefreshForgeLvInfo();
}

// Puts a unit into the first empty slot, or shows a tip and returns false when none is left. The
// slot shares the stack object it is given, and the tile's count is not touched here.
bool ForgeDlg::AddMat(const std::shared_ptr<EquipMatItem>& mat) {
    const auto empty = std::ranges::find_if(_added_mats, [](const auto& slot) { return slot->IsEmpty(); });
    if (empty == _added_mats.end()) {
        Tip("tip_mat_max");
        return false;
    }
    (*empty)->Setup(mat);
    RefreshForgeProgress();
    return true;
}

bool ForgeDlg::AddMatOfTile(const EquipMatItem& mat) {
    for (const auto& tile : _bag_mats) {
        // Compares addresses, not contents, so only a stack that belongs to a listed tile is
        // accepted. A stack from elsewhere yields false, even with the same type and star.
        if (tile->GetItem().get() != &mat) continue;
        return AddMat(std::static_pointer_cast<EquipMatItem>(tile->GetItem()));
    }
    return false;
}

void ForgeDlg::RemoveMatAdded(const EquipMatItem& mat) {
    for (const auto& tile : _bag_mats) {
        // Slot and tile hold the same object, so the address finds the tile that the unit came
        // from. If the list has been rebuilt in between, nothing matches and no count changes.
        if (tile->GetItem().get() == &mat) tile->AddItemCount(1);
    }
}

// Experience needed to leave `cur_lv`: a base of 5 per level plus 5, made steeper from levels 6,
// 10 and 13. Each factor truncates before the next applies. Level 5 needs 30, level 6 needs 52 (35
// * 1.5), level 10 needs 123 (55 to 82 to 123) and level 13 needs 314 (70 to 105 to 157 to 314).
int ForgeDlg::GetForgeLevelUpExp(int cur_lv) {
    const int e = 5 * cur_lv + 5;
    const auto times = [](int value, float factor) { return static_cast<int>(static_cast<float>(value) * factor); };
    if (cur_lv < 6) return e;
    if (cur_lv < 10) return times(e, 1.5f);
    if (cur_lv < 13) return times(times(e, 1.5f), 1.5f);
    return times(times(times(e, 1.5f), 1.5f), 2);
}

// The value the slots must reach. Base materials need 60 at level 0 and 10 more per level; ancient
// shards need 100 at any level.
int ForgeDlg::GetForgeMax() const {
    return _mat_type == ForgeSelectType::kAncientShards ? 100 : _forge_lv * 10 + 60;
}

// Sums the slots afresh and sets progress, odds, texts and button from the result. It must run
// after every change to a slot, since OnClickForge and MakePiece trust the stored values.
void ForgeDlg::RefreshForgeProgress() {
    const int full = GetForgeMax();
    int progress = 0, quality_sum = 0;
    for (const auto& slot : _added_mats) {
        if (slot->IsEmpty()) continue;
        progress += slot->GetMat()->GetForgeValue();
        quality_sum += slot->GetMat()->GetQualityValue();
    }
    // Progress stops at the full mark, but the quality sum does not: units placed beyond it still
    // improve the odds.
    _forge_progress = static_cast<float>(std::min(full, progress));
    Object& bar = _progress->object();
    // Ends a running animation first, so that two do not write the bar at once. The new one starts
    // from the value on show; `_forge_progress` already holds the final figure, so the button does
    // not wait for the bar.
    tween::Stop(bar);
    tween::Value(bar, _progress->value(), _forge_progress / static_cast<float>(full), 0.25f,
                 [this](float v) { OnProgressChanged(v); });
    _progress_text->SetText(
        fmt::format("{} :{}/{}", text::Get("ui_forge_progress"), static_cast<int>(_forge_progress), full));
    // Shards leave `_odds` as it was, because MakePiece does not read it for them. Going back to
    // base materials runs SetupMat and so works the odds out anew.
    if (_mat_type == ForgeSelectType::kAncientShards) {
        _quality_text->SetText(text::Get("ui_forge_yuangu_quality"));
    } else {
        _odds = ForgeOdds::Of(quality_sum);
        const auto& q = _odds.q;
        _quality_text->SetText(text::Format("ui_forge_quality", q[0], q[1], q[2], q[3], q[4]));
    }
    const bool is_full = _forge_progress >= static_cast<float>(full);
    _forge_btn->SetAvailable(is_full);
    _progress->SetColor(is_full ? kFullBar : kFillingBar);
}

void ForgeDlg::OnProgressChanged(float v) {
    _progress->SetValue(v);
}

void ForgeDlg::RefreshForgeLvInfo() {
    _forge_lv_text->SetText(text::Format("ui_forge_lv_info", GetForgeLvMin(), GetForgeLvMax(),
                                         DataControl::Instance()->GetHeroMaxLevel(false)));
    // Each of the five hammers stands for a fifth of the level. With 13 of 30 the ratio is about
    // 0.433: two hammers are full, the third is filled (0.433 - 0.4) * 5 and reads 16.7%, and the
    // last two are empty without a number.
    const float ratio = static_cast<float>(_forge_exp) / static_cast<float>(GetForgeLevelUpExp(_forge_lv));
    // The percentage stands under the first hammer that is not yet full.
    bool placed = false;
    for (int i = 0; i < std::ssize(_hammers); ++i) {
        Sprite& hammer = *_hammers[i];
        const bool full = ratio >= static_cast<float>(i + 1) * 0.2f;
        const float fill = full ? 1 : std::max(0.f, (ratio - 0.2f * static_cast<float>(i)) * 5);
        hammer.SetFill(fill);
        Label& percent = *_hammer_percents[i];
        percent.SetText(full || placed ? "" : Percent(fill));
        placed = placed || !full;
    }
}

std::shared_ptr<Equipment> ForgeDlg::MakePiece() {
    Random& random = Random::Shared();
    int quality = 0;
    float ancient = 0;
    if (_mat_type == ForgeSelectType::kAncientShards) {
        // Range leaves out its upper end, as the index into `types` below relies on, so shards
        // give quality 4 or 5.
        quality = random.Range(4, 6);
        ancient = 1;
    } else {
        const auto& [q0, q1, q2, q3, q4] = _odds.q;
        // The roll runs from 0 to 99 and takes the best tier first. With odds 0, 34, 52, 12, 2 a
        // roll of 0 or 1 is the top tier, 2 to 13 gives quality 3, 14 to 65 gives 2 and 66 to 99
        // gives 1.
        const int r = random.Range(0, 100);
        if (r < q4) {
            // The top tier splits by a second roll: below 0.1 it becomes 5, otherwise 4. Only
            // here, and only at the highest forge level, does a base piece pass on a nonzero
            // ancient value.
            quality = random.Value() < 0.1f ? 5 : 4;
            ancient = _forge_lv >= _max_forge_lv ? 0.05f : 0;
        } else {
            quality = r < q4 + q3 ? 3 : r < q4 + q3 + q2 ? 2 : r < q4 + q3 + q2 + q1 ? 1 : 0;
        }
    }
    int level =
        std::min(random.Range(GetForgeLvMin(), GetForgeLvMax() + 1), DataControl::Instance()->GetHeroMaxLevel(true));
    // The floor comes after the cap, so a shard piece is at least level 15 even where the hero's
    // limit is lower.
    if (_mat_type == ForgeSelectType::kAncientShards) level = std::max(level, 15);
    const auto& types = _cur_type->_types;
    // Every type of the tab is equally likely. The armour tab lists nine, so each has one chance
    // in nine.
    const eEquipmentType type = types[random.Range(0, static_cast<int>(types.size()))];
    const int stream = _mat_type == ForgeSelectType::kAncientShards ? 2 : 0;
    return EquipmentGenerator::GenerateEquipment(level, 10, 10, type, -1, quality, ancient, stream, 0);
}

// Every check stands before the first change, so a refusal leaves bag, slots and experience as
// they were.
void ForgeDlg::OnClickForge() {
    if (_forge_progress < static_cast<float>(GetForgeMax())) return Tip("tip_no_full_progress");
    if (EquipmentBag::Instance()->IsFull(0)) return Tip("tip_max_bag");
    // Every unit must still be in the bag: the list is a copy, and the bag may have changed behind it.
    for (const auto& slot : _added_mats) {
        if (slot->IsEmpty()) continue;
        const EquipMatItem& mat = *slot->GetMat();
        // A slot holds one unit, so equal slots are counted together: three slots of one type and
        // star need three in the bag, not one for each test.
        const auto placed = std::ranges::count_if(
            _added_mats, [&](const auto& other) { return !other->IsEmpty() && other->GetMat()->IsSame(mat); });
        if (MaterialBag::Instance()->GetItemCount(mat._type, mat._star) < placed) return Tip("tip_forge_mat_gone");
    }
    // Rolled before the slots are rebuilt, because SetupMat below sums empty slots and would
    // overwrite the odds that the player paid for.
    const std::shared_ptr<Equipment> piece = MakePiece();
    for (const auto& slot : _added_mats) {
        if (slot->IsEmpty()) continue;
        // The stack is read from the slot, so it must be taken from the bag before the slot lets
        // go of it.
        MaterialBag::Instance()->RemoveItem(*slot->GetMat(), 1);
        slot->Setup(nullptr);
    }
    EquipmentBag::Instance()->AddItem(piece, false, false, false);
    SingleItemShowControl& popup = *SingleItemShowControl::Instance();
    popup.Show(piece, EquipmentItemBottomBtnType::None, EquipmentItemType::Bag, -1, -1, true);
    popup.ShowShine();
    const int quality = piece->_data._quality;
    // Comes before SetupMat, so that a new level already counts in the full mark and the level
    // range shown for the next piece.
    GainExperience(quality);
    SetupMat();
    SoundManager::Instance()->PlaySound(quality > 3 ? "DropEquipEpic" : "Forge");
}

// Grants 1 for quality 0 or 1, 2 for quality 2 or 3, and 3 above that, then saves the result.
void ForgeDlg::GainExperience(int quality) {
    _forge_exp += quality < 2 ? 1 : quality < 4 ? 2 : 3;
    const int needed = GetForgeLevelUpExp(_forge_lv);
    if (_forge_exp >= needed) {
        if (_forge_lv < _max_forge_lv) {
            ++_forge_lv;
            // What exceeds the need is dropped: at level 0, which needs 5, going from 4 to 7 gives
            // level 1 with 0.
            _forge_exp = 0;
            DataControl::SetForgeLv(_forge_lv);
            RefreshTitle();
        } else {
            // At the highest level experience rests at the full amount, which keeps the five
            // hammers filled.
            _forge_exp = needed;
        }
    }
    DataControl::SetForgeExp(_forge_exp);
    RefreshForgeLvInfo();
}

void ForgeDlg::OnClickAutoAddMat() {
    // Placed units go back to their tiles first, so the choice starts from whole counts and empty
    // slots.
    for (const auto& slot : _added_mats) slot->OnRemoveMat();
    // Sorts a copy, so the tiles keep their order on screen and in `_bag_mats`. The sort is
    // stable, so stacks of equal value are used in list order.
    std::vector<Ref<BagItemControl>> sorted = _bag_mats;
    std::ranges::stable_sort(sorted, [](const auto& a, const auto& b) {
        return ItemBase::GetItemValue(a->GetItem().get()) < ItemBase::GetItemValue(b->GetItem().get());
    });
    // A tile gives units until it is drained, the lowest tier and star first.
    auto tile = sorted.begin();
    int slot = 0;
    for (; slot < std::ssize(_added_mats) && tile != sorted.end();) {
        if ((*tile)->GetItemCount() <= 0) {
            ++tile;
            continue;
        }
        (*tile)->OnClickAddMat();
        // Counts one for each tap on a tile, so the loop ends after as many taps as there are
        // slots.
        ++slot;
        // With the option on, filling stops once the bar is full and saves the rest. With it off,
        // the remaining slots are filled too, which can only add to the quality sum. AddMat has
        // already refreshed the progress read here.
        if (_auto_add_low && _forge_progress >= static_cast<float>(GetForgeMax())) break;
    }
    // A tap that fills nothing says why.
    if (slot == 0) Utils::ShowTip(text::Get("tip_forge_nothing_to_fill"));
}

void ForgeDlg::OnChangeAutoAdd() {
    // `_auto_add_low` is the state that counts. The value the toggle passes is ignored; the flag
    // flips, is written back to the toggle and is saved.
    _auto_add_low = !_auto_add_low;
    if (auto* toggle = _auto_low_inside->Get<theme::Selectable>()) toggle->SetSelected(_auto_add_low);
    DataControl::SetForgeAutoLow(_auto_add_low);
}

// --- the advanced forge ---------------------------------------------------------------------------------------------

void ForgeAdvDlg::OnCreate() {
    const auto slot = [this] { return View::Of<ForgeAdvMatAdded>().Bind(_added_mats); };
    _dlg = &theme::Dialog(
                "forge_adv", "ui_forge_adv", [this] { OnClickClose(); }, theme::Message("ui_forge_adv_help"),
                Row(slot(), slot(), slot(), slot()).Gap(theme::kSmallGap).Justify(Align::Centre))
                .Build(Canvas::Layer(CanvasLayer::Dialogs));
}

void ForgeAdvDlg::OpenForgeAdvDlg() {
    Utils::PopupDialog(*_dlg);
    SetupMat();
}

// Only hides the dialog; SetupMat runs at the next opening.
void ForgeAdvDlg::OnClickClose() {
    _dlg->SetActive(false);
}
