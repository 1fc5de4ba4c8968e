#pragma once

#include <optional>
#include <string>

#include "core/singleton.h"
#include "online/records/cloud_records.h"
#include "platform/base/signal.h"
#include "platform/routine/routine.h"
#include "platform/scene/component.h"

// The cloud save's two directions: the upload of the store in pieces, and the download that replaces the store with
// the account's cloud save and starts the game again from its first scene.
//
// The upload's pieces go one after another; the run goes on only after the user record was accepted, and stops
// sending while a download is under way. The download stops at the first piece the server refuses or cannot
// answer, and then leaves the store marked as incomplete ("logining"), so that the next start wipes it.
class CloudSync : public Singleton<CloudSync> {
public:
    CloudSync() { inst = this; }

    // Save types, sent as "save_type".
    static constexpr int kPeriodic = 0, kPurchase = 1, kManual = 2;
    // Seconds between two periodic uploads.
    static constexpr int64_t kPeriodicGap = 1800;
    // A download piece whose server cannot be reached is asked again this many seconds later, at most this often.
    static constexpr float kRetryDelay = 3;
    static constexpr int kMaxTries = 5;
    // How long a download's closing tip is seen before the scene starts again.
    static constexpr float kTipSeconds = 0.5f;

    // Applies the save policy and starts one run when it passes; false when nothing was started.
    bool SaveAll(int save_type);
    Routine SaveAllAsyc(int save_type);

    // Starts a download. Without a stored account (id, e-mail and password) it does nothing and returns false.
    bool LoadAll() { return StartLoad(true, true); }
    bool StartLoad(bool need_password, bool skip_title);
    Routine LoadAllAsyc(bool need_password, bool skip_title);

    // Developer entry points without callers: they send pieces at once, without the policy and without waiting for
    // one another. The user record goes as a periodic save; the bags' pages are followed by docks 0 to 2.
    void TestSaveUserInfo();
    void TestSaveHero();
    void TestSaveAllBag();

    bool uploading() const { return _uploads > 0; }
    bool downloading() const { return _downloading; }

    // The server holds a newer save (its version is then in `CloudSave::_last_svr_save`): its time when the server
    // gave one, for the dialog that lets the player choose.
    Signal<const std::optional<std::string>&> _newer_save_on_server;
    // A download has ended and the scene is about to start again (the login dialog closes).
    Signal<bool> _download_ended;  // true when the whole save came down

    // Where an upload's last piece stood, for the log and the tests: how many were sent and answered with 0.
    int _pieces_sent = 0, _pieces_accepted = 0;

private:
    struct Run;
    static Run& TestRun();
    Routine SendPiece(eCloudPiece piece, int index, eCloudBag bag, Run* run);
    Routine LoadPiece(eCloudPiece piece, int index, eCloudBag bag, bool* whole);
    void OnUserInfoReply(const struct ServerReply& reply, Run* run);
    void EndManual(int save_type, const std::string& text);

    int _uploads = 0;
    bool _downloading = false;
};
