#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "core/singleton.h"
#include "platform/base/color.h"
#include "platform/base/date_time.h"
#include "platform/base/signal.h"
#include "platform/render/picture.h"

class Camera;
class Equipment;
class MoHun;
class Sprite;
enum class eEquipmentType : int;

struct SelfDate {
    int year = 0, month = 1, day = 1;

    void Reset() { *this = {}; }
};

// The services that every screen leans on. Its object is never switched off, so routines that must outlast a dialog
// run here:   Utils::Instance()->Start(ShowUpAsyc(), *this);
class Utils : public Singleton<Utils> {
public:
    Utils() { inst = this; }

    // Asked of the title screen.
    std::function<bool()> _showing_title = [] { return false; };
    // The spending gate of the rules for minors, which every real-money purchase passes first: true stops it.
    std::function<bool(int buy_price)> _buy_forbidden = [](int) { return false; };
    static bool CheckBuyForbid(int buy_price) { return Instance()->_buy_forbidden(buy_price); }

    // Floating tips and pop-ups (core/utils_popups.cpp)

    // `tip` is the text itself, already in the player's language.
    static void ShowTip(std::string tip, float delay = 0);
    // Opaque black leaves the background as it is.
    static void ShowTip(std::string tip, Color color);
    static Routine ShowTipDelay(std::string tip, float delay, Color color);
    static void ShowTipBuff(Picture tex, std::string name);
    // The text of every tip, as it appears.
    static Signal<const std::string&>& TipShown();

    // Shows the dialog at the end of the frame.
    static void PopupDialog(Object& dlg, bool no_alpha_change = false, bool no_outback = false, bool no_scale = false);
    static Routine PopupDialogAsyc(Ref<Object> dlg, bool no_alpha_change = false, bool no_outback = false,
                                   bool no_scale = false);
    static void LaterSetObjectActive(Object& go, bool is_active, float delay);

    // Covers a change of scene for `time` game seconds.
    static void ShowBlackMask(float time);
    static void ShowWaiting(bool is_show);
    void OnClickCancelWait();
    // Once in a run.
    static void ShowOfflineTipDlg();
    static void CloseOfflineTipDlg();
    static Routine ShowTutorial();
    void OnClickCloseTutorial();
    void OnCloseIos6Dlg();

    Ref<Object> _tip_dlg;
    Template _tip_obj, _tip_buff_obj;
    Ref<Object> _black_mask, _wait_dlg, _offline_tip_dlg;
    Ref<Object> _tutorial, _ios6_dlg;  // both optional

    // Interface objects (core/utils_objects.cpp)

    static Object& QuickInstantiate(const Template& obj, Object& parent);
    // At the end of the frame. A child named `except` stays; with none given, every child goes.
    static void ClearChildren(Object& t, std::string_view except = {});
    static void ClearChildrenImmediate(Object& t, std::string_view except = {});
    static void ClearChildrenInEditor(Object& t);
    static Object* FindChild(const Object& parent, std::string_view name);
    static void SetLayerRecursive(Object& go, const std::string& layername);

    // These lay a list out again, and take the scroll view around it back to its start.
    static void RefreshUITable(Object& table);
    static void RefreshUIGrid(Object& grid);
    static void RefreshScrollView(Object& p);
    // Hides it until the end of the frame.
    static void RefreshGO(Object& go);

    // Shows the left part of a bar's picture.
    static void SetUITexturePercent(Sprite& uitex, float percent);
    // A coin flies from `p` to the counter.
    static void ShowGetCoinEffect(Object& p);
    // Over half a second, the cameras of `_blurs` lose their focus, or find it again.
    static void EnterBattleEffect() { Instance()->Blur(0, kFullBlur); }
    static void LeaveBattleEffect() { Instance()->Blur(kFullBlur, 0); }
    void OnEnterBattleEffectValueUpdate(int value);
    static int GetMapItemDepth(float y, bool ground);
    static void ShowEnvironment(bool isshow);
    static bool IsIOS6() { return false; }
    static float GetMf() { return 0; }
    // Nothing fills it: the date comes from `OfflineManager`.
    const SelfDate& GetSvrTime() const { return _svr_date; }

    Template _coinfly_effect_obj;
    // Set by the screens that own them.
    Ref<Object> _top_coin, _environment;
    std::vector<Ref<Camera>> _blurs;

    // Number, list and time texts (core/utils_texts.cpp)

    // "12.35M" or "1.2万", with at most `pointafter` decimals (0, 1, or else 2).
    static std::string GetNumberStr(double numb, int pointafter = 2);
    static std::string GetBattleNumberStr(float numb);
    // "1.50K" up to "2.50AA" and beyond, in every language. The statistics server reads this form.
    static std::string GetBigNumberStr(double number);
    // "1 234 567"
    static std::string StrNumAddSplt(std::string_view strnum);
    // At most one decimal, and at most `count`.
    static std::string ToString1(float value);
    static std::string ToStringCount(float value, int count);
    // "01:02:05"
    static std::string SecondToTime(int sec);

    // "2024-03-05 07:08:09"
    static std::string GetStringFromDateTime(const DateTime& time);
    static bool IsValidTimeString(std::string_view time);
    // The first moment of the year 1 for a text that is not valid.
    static DateTime GetTimeFromString(std::string_view time);

    // Joined by commas; the empty text is the empty list.
    static std::string ListToString(const std::vector<std::string>& list);
    static std::vector<std::string> StringToList(std::string_view content);

    static double Max(double a, double b) { return a >= b ? a : b; }
    static double Min(double a, double b) { return a <= b ? a : b; }
    static int64_t Max(int64_t v1, int64_t v2) { return v1 >= v2 ? v1 : v2; }
    static int64_t Min(int64_t v1, int64_t v2) { return v1 <= v2 ? v1 : v2; }
    static double Pow(double a, int b);

    // Heroes (units/utils_slots.cpp)

    // The type of equipment that fits a slot of the hero at `hero_index` in the roster.
    static eEquipmentType GetEquipmentTypeBySlotIndex(int slot_index, int hero_index);

    // Account power (online/power/utils_power.cpp)

    // One number for the wealth of the save, which the cloud's user record carries for the server's eyes only. The
    // sums wrap as 32-bit integers do; nothing is changed.
    static int CalcPower();
    static int GetPower_Gem(int gem_star);
    static int GetPower_MoHun(const MoHun& mohun);
    static int GetPower_Equip(const Equipment& equip);

private:
    static constexpr float kFullBlur = 10;

    void OnCreate() override;
    void OnStart() override;

    void BuildPopups();
    Routine ShowBlackMaskAsyc(float time);
    static Routine LaterSetObjectActiveAsyc(Ref<Object> go, bool is_active, float delay);
    void Blur(float from, float to);
    static void BuildNumExt();

    static inline std::vector<std::string> _big_num_ext;
    SelfDate _svr_date;
    RoutineHandle _wait_popup;
    bool _offline_tip_showed = false;
};
