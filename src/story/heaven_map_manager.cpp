/*
 * Runs the way into Heaven and out of it, and gives the enemy groups there their line-up. OnCreate
 * reads the line-ups and builds the entry dialog, the give-up dialog and the banner on the map.
 * Confirming the entry only asks MapControl for the Heaven map; the fights are set when
 * InitHeavenMap is called with that map's define. Opening either dialog sets TalkManager's
 * showing-UI flag and closing it clears the flag, so each way out of a dialog has to go through
 * its close method.
 */
#include "story/heaven_map_manager.h"

#include "core/data_control.h"
#include "core/sound_manager.h"
#include "core/test_bed.h"
#include "core/utils.h"
#include "platform/content/content.h"
#include "platform/text/text.h"
#include "story/map_buff_manager.h"
#include "story/map_marks.h"
#include "story/talk_manager.h"
#include "ui/theme/theme.h"
#include "world/enemies/enemy_group_define.h"
#include "world/map/map_control.h"
#include "world/map/map_thing_define.h"

namespace {

// The number of difficulties after which the line-ups start over.
constexpr int kLineUpCycle = 10;

TalkManager& Talk() {
    return *TalkManager::Instance();
}

}  // namespace

void HeavenMapManager::OnCreate() {
    content::Read("heaven.yaml", [this](const content::Node& root) {
        for (const content::Node& node : root.Items("line_ups")) {
            EnemyGroupRecord group = EnemyGroupRecord::Read(node);
            _enemys.push_back({group._show_index, std::move(group._enemys)});
        }
        // LineUpIndex clamps to the range from 0 to size - 1. With no line-up the upper bound
        // would lie below the lower one, which std::clamp does not allow, so an empty list is
        // refused at loading.
        if (_enemys.empty()) root.Fail("'line_ups' needs a line-up");
    });

    theme::Dialog(
        "goto_heaven", "map_name_80", [this] { OnClickCloseGoToHeaven(); }, theme::Paragraph("ui_heaven_help"),
        theme::Title().Name("heaven_difficulty").Bind(_diff_label),
        theme::Buttons(theme::Button("heaven_go", "ui_heaven_go", [this] { OnClickGoToHeaven(); })))
        .Width(1200)
        .Bind(_dlg)
        .Build(Canvas::Layer(CanvasLayer::Dialogs));

    theme::Dialog(
        "heaven_aband", "ui_heaven_aband_title", [this] { OnClickCloseAband(); }, theme::Message("ui_heaven_aband_msg"),
        theme::Buttons(theme::QuietButton("heaven_aband_no", "ui_heaven_aband_no", [this] { OnClickCloseAband(); }),
                       theme::Button("heaven_aband_yes", "ui_heaven_aband_yes", [this] { OnClickConfirmAband(); })))
        .Bind(_aband_dlg)
        .Build(Canvas::Layer(CanvasLayer::Dialogs));

    // Built hidden on the map's UI, so MapControl and its _map_ui must exist before this manager
    // is created. SetupHeavenDebuff shows it and hides it.
    theme::Plate()
        .Add(theme::Line(Icon(Picture("Modes/Heaven"), 64), theme::Heading().Bind(_heaven_debuff_title),
                         theme::IconButton("heaven_give_up", Picture("EvenIce/GiveUp"), [this] { OnClickAband(); }))
                 .AlignItems(Align::Centre))
        .Name("heaven_banner")
        .Anchor(kTopLeft)
        .Offset(kModeMarkX, -160)
        .Hidden()
        .Bind(_heaven_debuff_show)
        .Build(*MapControl::Instance()->_map_ui);
}

void HeavenMapManager::ShowUpHeavenDlg() {
    SoundManager::Instance()->PlaySound("PopWindow");
    Talk().SetShowingUI(true);
    // Read at each opening, so the dialog shows the difficulty as it stands after the latest win.
    _diff_label->SetText(text::Format("ui_heaven_lv", DataControl::Instance()->GetHeavenDifficulty()));
    Utils::PopupDialog(*_dlg);
}

void HeavenMapManager::OnClickCloseGoToHeaven() {
    _dlg->SetActive(false);
    Talk().SetShowingUI(false);
}

// Heaven has a map of its own; the FireLand's index would load the FireLand.
void HeavenMapManager::OnClickGoToHeaven() {
    // Closes first, so that the showing-UI flag is cleared before the map changes.
    OnClickCloseGoToHeaven();
    MapControl::Instance()->GoToMap(MapIndex{MapIndex::kHeaven, 0}.Text(), true, nullptr, false, 0, true);
    SoundManager::Instance()->PlaySound("TransportTo");
}

void HeavenMapManager::OnClickAband() {
    SoundManager::Instance()->PlaySound("PopWindow");
    Talk().SetShowingUI(true);
    Utils::PopupDialog(*_aband_dlg);
}

void HeavenMapManager::OnClickCloseAband() {
    _aband_dlg->SetActive(false);
    Talk().SetShowingUI(false);
}

// Giving up leads back to the home map; nothing here writes the Heaven difficulty.
void HeavenMapManager::OnClickConfirmAband() {
    OnClickCloseAband();
    MapControl::Instance()->GoToMap(MapIndex::kHome, true, nullptr, true, 0, false);
}

int HeavenMapManager::LineUpIndex(int diff) const {
    // The test bed's choice is returned as it is, without a clamp; InitHeavenMap checks the range.
    if (const int forced = TestBed::Instance()->_tianshen_index; forced >= 0) return forced;
    // Difficulties count from 1 and indices from 0: 1 gives 0, 10 gives 9, 13 gives 2. In C++ the
    // remainder of a negative number is negative, so kLineUpCycle is added and the remainder taken
    // again; a difficulty of 0 then gives 9 instead of -1.
    const int cycled = ((diff - 1) % kLineUpCycle + kLineUpCycle) % kLineUpCycle;
    // With fewer than ten line-ups the last one fills the rest of the cycle: with 7 of them,
    // difficulties 7 to 10 all use index 6.
    return std::clamp(cycled, 0, static_cast<int>(_enemys.size()) - 1);
}

void HeavenMapManager::InitHeavenMap(MapThingDefine& map_define, int diff) {
    MapBuffManager::Instance()->RemoveAllBuff();
    const int index = LineUpIndex(diff);
    // Only a forced index can fall outside; the groups then keep the enemies they had, though the
    // buffs are already gone.
    if (index < 0 || index >= std::ssize(_enemys)) return;
    EnemyDefineList& line_up = _enemys[index];
    // The same line-up goes to all these groups, and each group keeps its own type.
    for (EnemyGroupDefine* group : Present(map_define._enemys))
        group->SetSpecialEnemy(line_up._enemy_map, line_up._show_index, kEnemyLevel, group->_type,
                               eEnemySpecialType::Heaven);
}

// Heaven's own name heads the banner, with the difficulty.
void HeavenMapManager::SetupHeavenDebuff(bool valid, int diff) {
    _heaven_debuff_show->SetActive(valid);
    // The title is written only when the banner is shown, so a caller may pass any difficulty
    // along with false.
    if (valid) _heaven_debuff_title->SetText(text::Get("map_name_80") + "(" + std::to_string(diff) + ")");
}
