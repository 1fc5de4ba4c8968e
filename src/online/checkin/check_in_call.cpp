/*
 * Asks the game server for news of the player and spreads the answer over the local store, the
 * material bag and two dialogs. CheckUpdateAsyc starts the routine CheckInAsyc, which posts the
 * form and hands a good reply to ApplyReply; that one calls HandleGifts for the gift text and
 * ShowSyncSave for a higher save version. CloudSave holds the state shared between the steps:
 * _is_checked_update stops further check-ins, and _last_svr_save carries the server's version to
 * the cancel click. Purchase grants and the login request leave as signals. OnCreate must have run
 * before a dialog can open; until then the null checks pass it over.
 */
#include "online/checkin/check_in_call.h"

#include <array>
#include <charconv>

#include "core/data_control.h"
#include "core/offline_manager.h"
#include "core/sound_manager.h"
#include "core/test_bed.h"
#include "core/utils.h"
#include "items/materials/equip_mat_item.h"
#include "items/storage/material_bag.h"
#include "online/options/option_control.h"
#include "platform/base/log.h"
#include "platform/base/numbers.h"
#include "platform/base/strings.h"
#include "platform/system/application.h"
#include "platform/ui/widgets/label.h"
#include "ui/theme/theme.h"

namespace {

constexpr std::array<std::string_view, 16> kPurchaseNames = {
    "FirstBuy6",    "FirstBuy68_0", "FirstBuy68_1", "FirstBuy68_2", "FirstBuy68_3", "FirstBuy68_4",
    "FirstBuy68_5", "FirstBuy68_6", "First328",     "First328_YY",  "Order",        "Buy12",
    "Buy30",        "Buy68",        "Buy328",       "Buy648"};

// Empty parts are kept: "a||b" gives "a", "" and "b", and an empty text gives one empty part, so
// the result has at least one element. The parts are views into `text`, whose characters must
// outlive them.
std::vector<std::string_view> SplitAt(std::string_view text, char separator) {
    std::vector<std::string_view> parts;
    size_t start = 0;
    for (size_t at = text.find(separator); at != std::string_view::npos; at = text.find(separator, start)) {
        parts.push_back(text.substr(start, at - start));
        start = at + 1;
    }
    parts.push_back(text.substr(start));
    return parts;
}

// from_chars stops at the first character it cannot use, so the comparison of `end` refuses "12x";
// a leading space or "+" and a value beyond int are refused too. "-5" reads as -5, which leaves
// the range to the caller.
std::optional<int> WholeNumber(std::string_view text) {
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || text.empty()) return std::nullopt;
    return value;
}

}  // namespace

// The comparison is exact, case included: "Order" matches and "order" does not.
bool CheckInCall::IsPurchaseName(std::string_view entry) {
    for (std::string_view name : kPurchaseNames) {
        if (name == entry) return true;
    }
    return false;
}

// Only the shape is tested: "c--5" passes with an empty type, and ParseMaterial then refuses it.
// "c-3--5" splits into four parts and does not have the form at all.
bool CheckInCall::IsMaterialForm(std::string_view entry) {
    const auto parts = SplitAt(entry, '-');
    return parts.size() == 3 && (parts[0] == "c" || parts[0] == "C");
}

std::optional<CheckInCall::GiftMaterial> CheckInCall::ParseMaterial(std::string_view entry) {
    if (!IsMaterialForm(entry)) return std::nullopt;
    const auto parts = SplitAt(entry, '-');
    const std::optional<int> type = WholeNumber(parts[1]), count = WholeNumber(parts[2]);
    if (!type || !count || *count <= 0) return std::nullopt;
    const auto kind = static_cast<eEquipMatItemType>(*type);
    // The cast checks nothing by itself, so the lookup in the kind's table decides whether the
    // number is a known material.
    if (kind == eEquipMatItemType::None || !TableOf(kind).Find(*type)) return std::nullopt;
    return GiftMaterial{kind, *count};
}

// Both dialogs are built once and stay hidden until PopupDialog shows them. Each dialog gets the
// same handler as its quiet button, so dismissing the sync dialog that way counts as a cancel,
// with its effect on the save version.
void CheckInCall::OnCreate() {
    Object& dialogs = Canvas::Layer(CanvasLayer::Dialogs);
    _sync_dlg =
        &theme::Dialog(
             "sync_save", "ui_syncsave_title", [this] { OnClickCancelSyncSave(); },
             theme::Paragraph("ui_syncsave_text"),
             theme::StatRow({}, "ui_syncsave_time", theme::Value().Name("syncsave_time").Bind(_tip_syncsave_savetime)),
             theme::Buttons(
                 theme::QuietButton("syncsave_cancel", "ui_syncsave_cancel", [this] { OnClickCancelSyncSave(); }),
                 theme::Button("syncsave_confirm", "ui_syncsave_confirm", [this] { OnClickConfirmSyncSave(); })))
             .Build(dialogs);
    _tip_update_dlg =
        &theme::Dialog(
             "update_notice", "ui_update_title", [this] { OnClickCloseUpdate(); }, theme::Paragraph("ui_update_text"),
             theme::Buttons(theme::QuietButton("update_later", "ui_update_later", [this] { OnClickCloseUpdate(); }),
                            theme::Button("update_go", "ui_update_go", [this] { OnClickGoToUpdate(); })))
             .Build(dialogs);
    _sync_dlg->SetActive(false);
    _tip_update_dlg->SetActive(false);
}

void CheckInCall::CheckUpdateAsyc(float /*delay*/) {
    Start(CheckInAsyc());
}

Routine CheckInCall::CheckInAsyc() {
    CloudSave& cloud = *CloudSave::Instance();
    // The flag is tested here but set in ApplyReply, so a failed post, or a reply without
    // "update", leaves the check-in open for a later call.
    if (cloud._is_checked_update) co_return;
    DataControl& data = *DataControl::Instance();
    SignedFormPost form;
    // A player without an id sends no "uuid" field at all, rather than an empty one.
    if (DataControl::HaveUUID()) form.Add("uuid", DataControl::GetUUID());
    form.Add("diamond", data.GetDiamond());
    form.Add("ver", ShortestText(data._game_version));
    form.Add("mapreach", DataControl::GetReachMapIndex());
    form.Add("heroinfo", data.GetBriefHeroInfo());
    const ServerReply reply = co_await cloud.Post(cloud.AccountUrl("UserPrepareData"), form, eSigning::Signed);
    // No retry: the countdown sends the next one.
    if (!reply.ok()) co_return;
    ApplyReply(reply);
}

// Each field is optional, and an absent one leaves its local value as it was. "diamond" and
// "save_v" are looked at only when "update" is there too.
void CheckInCall::ApplyReply(const ServerReply& reply) {
    CloudSave& cloud = *CloudSave::Instance();
    DataControl& data = *DataControl::Instance();
    if (reply.Has("totalpay")) DataControl::SetTotalPay(Truncate<int>(reply.Number("totalpay")));
    if (reply.Has("update")) {
        cloud._is_checked_update = true;
        if (reply.Number("update") == 1 && _tip_update_dlg) Utils::PopupDialog(*_tip_update_dlg);
        if (reply.Has("diamond")) {
            // Diamonds are read exactly, not through a float.
            const std::optional<Json> exact = Json::Parse(reply.text, {.raw_strings = true});
            const int64_t diamond = exact ? (*exact)["diamond"].AsLong() : 0;
            // A reply that does not parse gives 0, and 0 or less keeps the local diamonds. The cap
            // comes before the cast to int: 3000000000 is stored as 2147483647.
            if (diamond > 0) data.SetDiamond(static_cast<int>(std::min<int64_t>(diamond, INT32_MAX)));
        }
        if (reply.Has("save_v")) {
            const int v = Truncate<int>(reply.Number("save_v"));
            // Only a higher version opens the dialog: with 7 stored here, a 7 from the server is
            // passed over and an 8 opens it.
            if (v > 0 && v > data.GetSaveVersion() && _sync_dlg) {
                const std::string time = reply.Text("svr_save_time");
                ShowSyncSave(v, reply.Has("svr_save_time") ? &time : nullptr);
            }
        }
    }
    if (reply.Has("gift")) HandleGifts(reply.Text("gift"));
    if (reply.Has("save_count")) {
        if (OptionControl* options = OptionControl::Instance()) {
            options->SetManualUploadCount(Truncate<int>(reply.Number("save_count")));
        }
    }
    if (reply.Has("yueka_day")) {
        const int64_t end = FromSaveEpoch(reply.Number("yueka_day"));
        // The end of the card only moves forward here; an earlier end from the server does not
        // shorten it.
        if (DataControl::GetYueKa() < end) DataControl::SetYueKa(end);
    }
}

// For "Order|c-3-5|abc|" the name Order is emitted, five of material 3 are added if that type is
// known, "abc" does nothing, and the empty part after the last separator is skipped.
void CheckInCall::HandleGifts(std::string_view gift_list) {
    if (gift_list.empty()) return;
    for (std::string_view entry : SplitAt(gift_list, '|')) {
        if (entry.empty()) continue;
        if (IsPurchaseName(entry)) _grant_purchase.Emit(std::string(entry));
        if (!IsMaterialForm(entry)) continue;
        // A stack that does not read whole is skipped, and the later entries still come.
        const std::optional<GiftMaterial> material = ParseMaterial(entry);
        if (!material) {
            LogWarning("a gift entry of the check-in is not a material stack; skipped");
            continue;
        }
        MaterialBag::Instance()->AddItem(EquipMatItem::GenerateEquipMatByType(material->type, material->count, 0),
                                         true);
    }
}

void CheckInCall::ShowSyncSave(int svr_save_v, const std::string* svr_save_time) {
    // The version is noted before the dialog opens, because the cancel click reads it. A null time
    // leaves the label's text as it is.
    CloudSave::Instance()->_last_svr_save = svr_save_v;
    if (svr_save_time && _tip_syncsave_savetime) _tip_syncsave_savetime->SetText(*svr_save_time);
    if (_sync_dlg) Utils::PopupDialog(*_sync_dlg);
}

void CheckInCall::OnClickConfirmSyncSave() {
    if (_sync_dlg) _sync_dlg->SetActive(false);
    // Off Android the first test already fails, so TestBed is not consulted and an empty password
    // is emitted.
    const bool channel = application::Platform() == RunningPlatform::Android &&
                         TestBed::Instance()->_android_platform != eAndroidPlatform::Tap;
    _login_asked.Emit(DataControl::GetEmail(), channel ? DataControl::GetPassword() : std::string());
    SoundManager::Instance()->PlaySound("PopWindow");
}

void CheckInCall::OnClickCancelSyncSave() {
    if (_sync_dlg) _sync_dlg->SetActive(false);
    const int last = CloudSave::Instance()->_last_svr_save;
    // Taking the server's number keeps the same cloud save from being offered again: with 7 here
    // and 9 there, the local version becomes 9, and the next offer needs at least 10. A noted
    // version of 0 changes nothing.
    if (last > 0) DataControl::Instance()->SetSaveVersion(last);
}

void CheckInCall::OnClickCloseUpdate() {
    if (_tip_update_dlg) _tip_update_dlg->SetActive(false);
}

void CheckInCall::OnClickGoToUpdate() {
    CloudSave::Instance()->GoToUpdate();
}
