#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/singleton.h"
#include "items/materials/equip_mat_item_type.h"
#include "online/frame/cloud_save.h"
#include "platform/base/signal.h"

class Label;

// The check-in: now and then the game tells the server who plays and how far, and takes back the paid total, the
// news of a newer version, the server's save version, gifts to hand out, the manual uploads left and the end of the
// monthly card. A newer save in the cloud opens the save-sync dialog.
class CheckInCall : public Singleton<CheckInCall> {
public:
    CheckInCall() { inst = this; }

    // One entry of a gift list: a purchase name or a material stack "c-TYPE-COUNT".
    struct GiftMaterial {
        eEquipMatItemType type;
        int count;
    };
    // The purchase names that the diamond store grants; anything else grants nothing.
    static bool IsPurchaseName(std::string_view entry);
    // Whether the entry has the material form (three parts, the first "c" or "C"), and then its stack when the type
    // is a known material and the count a whole number above 0.
    static bool IsMaterialForm(std::string_view entry);
    static std::optional<GiftMaterial> ParseMaterial(std::string_view entry);

    // Starts the check-in; the delay is not used.
    void CheckUpdateAsyc(float delay);
    Routine CheckInAsyc();
    // Every effect of one reply.
    void ApplyReply(const ServerReply& reply);
    // What a gift list hands out, entry by entry.
    void HandleGifts(std::string_view gift_list);

    // The save-sync dialog, also opened by an upload that the server refuses for its newer save.
    void ShowSyncSave(int svr_save_v, const std::string* svr_save_time);
    // Use the cloud save: the login dialog opens with the stored e-mail.
    void OnClickConfirmSyncSave();
    // Go on with this device's save, which takes the server's version number.
    void OnClickCancelSyncSave();
    void OnClickCloseUpdate();
    void OnClickGoToUpdate();

    // A purchase name of the gift list: the diamond store grants it.
    Signal<const std::string&> _grant_purchase;
    // Opens the login dialog with the e-mail and, on channel builds, the stored password, which it draws masked.
    Signal<const std::string&, const std::string&> _login_asked;

    Ref<Object> _sync_dlg, _tip_update_dlg;
    Ref<Label> _tip_syncsave_savetime;

private:
    void OnCreate() override;
};
