/*
 * Turns rune types into colours, text keys and picture names, and shows one rune in a skill slot.
 * The number of an eRuneType carries both facts used here: its hundreds give the colour family,
 * and a remainder of zero marks the family's empty rune. Setup takes a rune and a lock state and
 * derives the look from them, and a tap reads the stored lock state again.
 */
#include "ui/heroes/screen/rune_control.h"

#include <algorithm>

#include "core/utils.h"
#include "platform/text/text.h"
#include "ui/heroes/screen/hero_slots.h"
#include "ui/theme/theme.h"

namespace {

constexpr int kFamilySize = 100;
constexpr Color kFamilyColors[] = {Color::Bytes(130, 0, 0),   Color::Bytes(200, 80, 0), Color::Bytes(120, 35, 160),
                                   Color::Bytes(0, 100, 140), Color::Bytes(0, 140, 0),  Color::Bytes(160, 140, 0)};

}  // namespace

// Slots 0, 1 and 2 open at levels 3, 6 and 9; an index outside that range, negative ones included,
// gives 10.
int RuneData::UnlockLv(int index) {
    return index >= 0 && index < 3 ? 3 * (index + 1) : 10;
}

// Integer division finds the family: 204 / 100 is 2, purple. The test for negatives comes first
// because -1 / 100 is 0, which would paint Rune_Undefine red. Values past the last family share
// its colour.
Color RuneData::GetColor(eRuneType type) {
    const int value = static_cast<int>(type);
    return value < 0 ? kUnusedGrey : kFamilyColors[std::min<size_t>(value / kFamilySize, std::size(kFamilyColors) - 1)];
}

// 103 leaves 3 and gives "JingZhun", while 100 leaves 0 and -1 leaves -1, so both count as empty.
// The result goes into text keys and picture paths, so renaming an enum entry also changes which
// texts and pictures are looked up.
std::string RuneData::GetRuneBase(eRuneType type) {
    return static_cast<int>(type) % kFamilySize > 0 ? std::string(EnumName(type)) : "";
}

std::string RuneData::GetRuneName() const {
    return text::Get("rune_" + GetRuneBase(_type) + "_name") + std::to_string(_level);
}

std::string RuneData::GetRuneDesc() const {
    return text::Format("rune_" + GetRuneBase(_type) + "_desc", GetRuneValue(_type, _level));
}

void RuneControl::OnCreate() {
    const View stone =
        Icon(Picture("Theme/Disc"), theme::kTileSize)
            .Bind(_bg)
            .Add(Icon(Picture("Theme/Ring"), 120).Tint(theme::kInk).Bind(_empty), Icon({}, 96).Bind(_icon),
                 Icon(Picture("Theme/Ring")).Cover().Tint(theme::kGold).Bind(_frame));
    Column(stone, theme::Caption().Bind(_name))
        .AlignItems(Align::Centre)
        .OnClick([this] { OnClicked(); })
        .BuildInto(object());
}

void RuneControl::Setup(const RuneData& rune, bool is_locked) {
    _rune = rune;
    _is_locked = is_locked;
    // A lock outweighs the rune: a locked slot is drawn as unfilled even if it holds one.
    const bool filled = !is_locked && !rune.IsEmpty();
    _bg->SetColor(RuneData::GetColor(rune._type).WithAlpha(is_locked ? 0.5f : 1));
    _empty->SetActive(!filled);
    _name->object().alpha = filled ? 1 : 0.5f;
    if (is_locked) {
        _name->SetText(text::Format("ui_need_skill_lv", RuneData::UnlockLv(_index)));
        _icon->SetPicture(_lock_tex);
    } else {
        _name->SetText(filled ? rune.GetRuneName() : text::Get("ui_empty"));
        _icon->SetPicture(filled ? Picture("Runes/" + rune.GetIconName()) : Picture());
    }
}

void RuneControl::OnClicked() {
    // An open slot ignores the tap.
    if (_is_locked) Utils::ShowTip(text::Format("tip_need_skill_lv", RuneData::UnlockLv(_index)));
}
