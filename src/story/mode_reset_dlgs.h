#pragma once

#include <array>
#include <string>

#include "core/singleton.h"

class ButtonState;
class Label;
class Sprite;

// The dialogs of the three kinds of map whose beaten groups stay beaten until the day turns: the FireLand, the Mine
// and the dungeons (FuBen). Each picks a difficulty from one to five, counts down to the daily reset, and sells an
// early one that brings every group back. KuLou: the skulls that show the difficulty.
namespace mode_reset {

inline constexpr int kDifficulties = 5;
inline constexpr double kDaySeconds = 86'400;

// Seconds until the trusted day ends, or a whole day when no time is trusted.
double SecondsToDayEnd();

}  // namespace mode_reset

// What the three dialogs share: the skulls that show the difficulty, the countdown to the daily reset, the question
// asked before a reset while the map's boss still stands, and the closing that brings the groups back at a changed
// difficulty.
class ModeResetDlg : public Component {
public:
    void OnClickDiffLow();
    void OnClickDiffHigh();
    virtual void SetCurDiff(int diff) = 0;
    void ConfirmReset();
    void CancelReset();
    // Brings every group of the map back; the price is taken first.
    virtual void DoReset() = 0;
    virtual void ReloadLevel() = 0;
    void RefreshRefreshTime();
    void OnClickClose();

    Ref<Object> _dlg, _confirm_reset_dlg;
    std::array<Ref<Sprite>, mode_reset::kDifficulties> _kulous;
    int _pre_diff = 1, _cur_diff = 1;
    double _refresh_time = 36'000;  // a float at these values would lose a fifth of each 0.02 s step
    Ref<Label> _label_refresh_time;

protected:
    // Asks first while the map's boss still stands, since a reset brings it back too.
    void AskOrReset();
    // Enters the map at `map_index` again, as new, behind a black mask, and closes the dialog.
    void Reload(const std::string& map_index);

private:
    // Ticks while shown and while the time is trusted.
    void OnFixedStep() override;
};

class FireLandResetDlg : public Singleton<FireLandResetDlg, ModeResetDlg> {
public:
    static constexpr int kResetsADay = 2, kPrice = 300;

    void ShowUp();
    void SetCurDiff(int diff) override;
    void RefreshKuLou();
    void OnClickReset();
    void DoReset() override;
    void ReloadLevel() override;
    void OpenYinYangCombine();

    Ref<Object> _reset_diamond_cost;
    Ref<Label> _reset_btn_lb;
    Ref<ButtonState> _reset_btn;

private:
    void OnCreate() override;
};

class MineResetDlg : public Singleton<MineResetDlg, ModeResetDlg> {
public:
    static constexpr int kResetsADay = 1, kPrice = 150;

    void ShowUp(const std::string& map_index);
    void SetCurDiff(int diff) override;
    void RefreshKuLou();
    void OnClickReset();
    void DoReset() override;
    void ReloadLevel() override;

    Ref<Object> _reset_diamond_cost;
    Ref<Label> _resetmine_btn_lb;
    Ref<ButtonState> _reset_btn;

private:
    void OnCreate() override;
};

// A dungeon's difficulties open one by one, as each is cleared; its resets are paid in MoHuaZhiHe.
class FuBenDlg : public Singleton<FuBenDlg, ModeResetDlg> {
public:
    void ShowUp(const std::string& map_index);
    // Only up to the highest difficulty cleared so far.
    void OnClickDiffHigh();
    void SetCurDiff(int diff) override;
    void RefreshKuLou();
    void OnClickReset();
    void DoReset() override;
    void ReloadLevel() override;
    // Of a reset of the shown dungeon.
    int RefreshCost();

    int _valid_diff = 1;
    std::string _map_index;
    Ref<Label> _label_mohuazhihe;

private:
    void OnCreate() override;
};
