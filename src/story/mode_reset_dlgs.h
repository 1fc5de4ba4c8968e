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

class FireLandResetDlg : public Singleton<FireLandResetDlg> {
public:
    static constexpr int kResetsADay = 2, kPrice = 300;

    void ShowUp();
    void OnClickDiffLow();
    void OnClickDiffHigh();
    void SetCurDiff(int diff);
    void RefreshKuLou();
    void OnClickReset();
    void ConfirmReset();
    void CancelReset();
    void DoReset();
    void ReloadLevel();
    void RefreshRefreshTime();
    void OnClickClose();
    void OpenYinYangCombine();

    Ref<Object> _dlg, _confirm_reset_dlg, _reset_diamond_cost;
    std::array<Ref<Sprite>, mode_reset::kDifficulties> _kulous;
    int _pre_diff = 1, _cur_diff = 1;
    double _refresh_time = 36'000;  // a float at these values would lose a fifth of each 0.02 s step
    Ref<Label> _label_refresh_time, _reset_btn_lb;
    Ref<ButtonState> _reset_btn;

private:
    void OnCreate() override;
    void OnFixedStep() override;
};

class MineResetDlg : public Singleton<MineResetDlg> {
public:
    static constexpr int kResetsADay = 1, kPrice = 150;

    void ShowUp(const std::string& map_index);
    void OnClickDiffLow();
    void OnClickDiffHigh();
    void SetCurDiff(int diff);
    void RefreshKuLou();
    void OnClickReset();
    void ConfirmReset();
    void CancelReset();
    void DoReset();
    void ReloadLevel();
    void RefreshRefreshTime();
    void OnClickClose();

    Ref<Object> _dlg, _confirm_reset_dlg, _reset_diamond_cost;
    std::array<Ref<Sprite>, mode_reset::kDifficulties> _kulous;
    int _pre_diff = 1, _cur_diff = 1;
    double _refresh_time = 36'000;  // a float at these values would lose a fifth of each 0.02 s step
    Ref<Label> _label_refresh_time, _resetmine_btn_lb;
    Ref<ButtonState> _reset_btn;

private:
    void OnCreate() override;
    void OnFixedStep() override;
};

// A dungeon's difficulties open one by one, as each is cleared; its resets are paid in MoHuaZhiHe.
class FuBenDlg : public Singleton<FuBenDlg> {
public:
    void ShowUp(const std::string& map_index);
    void OnClickDiffLow();
    void OnClickDiffHigh();
    void SetCurDiff(int diff);
    void RefreshKuLou();
    void OnClickReset();
    void ConfirmReset();
    void CancelReset();
    void DoReset();
    void ReloadLevel();
    void RefreshRefreshTime();
    void OnClickClose();
    // Of a reset of the shown dungeon.
    int RefreshCost();

    Ref<Object> _dlg, _confirm_reset_dlg;
    std::array<Ref<Sprite>, mode_reset::kDifficulties> _kulous;
    int _pre_diff = 1, _cur_diff = 1, _valid_diff = 1;
    std::string _map_index;
    double _refresh_time = 36'000;  // a float at these values would lose a fifth of each 0.02 s step
    Ref<Label> _label_refresh_time, _label_mohuazhihe;

private:
    void OnCreate() override;
    void OnFixedStep() override;
};
