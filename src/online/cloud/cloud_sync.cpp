/*
 * Moves the store to the cloud account and back, one piece at a time. SaveAll applies the save
 * policy and starts SaveAllAsyc, which sends the user record through SendPiece and goes on to the
 * other pieces only if OnUserInfoReply has accepted it. StartLoad starts LoadAllAsyc, which
 * fetches the pieces in a fixed order through LoadPiece. Both directions watch the "logining" mark
 * in DataControl: a download sets it, and uploads send nothing while it stands. A Run carries the
 * outcome of an upload and lives in the frame of SaveAllAsyc, so its pieces must be awaited there.
 */
#include "online/cloud/cloud_sync.h"

#include <tuple>
#include <vector>

#include "core/data_control.h"
#include "core/offline_manager.h"
#include "core/test_bed.h"
#include "core/utils.h"
#include "online/frame/cloud_save.h"
#include "online/options/option_control.h"
#include "platform/base/log.h"
#include "platform/base/numbers.h"
#include "platform/base/random.h"
#include "platform/scene/scene.h"
#include "platform/text/text.h"
#include "story/title_control.h"

namespace {

using R = CloudRecords;

// `bag` matters only for a bag page, where anything but equipment and material takes the soul
// bag's name.
std::string_view UploadName(eCloudPiece piece, eCloudBag bag) {
    switch (piece) {
        case eCloudPiece::UserInfo:
            return "SaveUserInfo";
        case eCloudPiece::DayInfo:
            return "SaveDayInfo";
        case eCloudPiece::Hero:
            return "SaveHero";
        case eCloudPiece::BagPage:
            return bag == eCloudBag::Equipment  ? "SaveEquipBag"
                   : bag == eCloudBag::Material ? "SaveItemBag"
                                                : "SaveMoHunBag";
        case eCloudPiece::Dock:
            return "SaveDock";
    }
    return {};
}

// The three bags share "LoadBag", unlike their uploads, so the identity fields, which are given
// the bag and the page, have to tell them apart.
std::string_view DownloadName(eCloudPiece piece) {
    switch (piece) {
        case eCloudPiece::UserInfo:
            return "LoadUserInfo";
        case eCloudPiece::DayInfo:
            return "LoadDayInfo";
        case eCloudPiece::Hero:
            return "LoadHeroInfo";
        case eCloudPiece::BagPage:
            return "LoadBag";
        case eCloudPiece::Dock:
            return "LoadDock";
    }
    return {};
}

// `index` is the hero, page or dock number, depending on the piece; `save_type` reaches only the
// user record.
CloudForm UploadFields(eCloudPiece piece, int save_type, int index, eCloudBag bag) {
    switch (piece) {
        case eCloudPiece::UserInfo:
            return R::UserInfoFields(save_type, CloudSave::SentPlatform());
        case eCloudPiece::DayInfo:
            return R::DayInfoFields();
        case eCloudPiece::Hero:
            return R::HeroFields(index);
        case eCloudPiece::BagPage:
            return R::BagPageFields(bag, index);
        case eCloudPiece::Dock:
            return R::DockFields(index);
    }
    return {};
}

CloudApplied ApplyReply(eCloudPiece piece, int index, eCloudBag bag, std::string_view text) {
    switch (piece) {
        case eCloudPiece::UserInfo:
            return R::ApplyUserInfo(text);
        case eCloudPiece::DayInfo:
            return R::ApplyDayInfo(text);
        case eCloudPiece::Hero:
            return R::ApplyHero(index, text);
        case eCloudPiece::BagPage:
            return R::ApplyBagPage(bag, index, text);
        case eCloudPiece::Dock:
            return R::ApplyDock(index, text);
    }
    return {};
}

SignedFormPost ToPost(const CloudForm& form) {
    SignedFormPost post;
    for (const auto& [name, value] : form) post.Add(name, value);
    return post;
}

int HeroCount() {
    return static_cast<int>(DataControl::Instance()->_heros.size());
}

}  // namespace

// The outcome of one upload, passed by pointer to SendPiece and OnUserInfoReply. user_accepted
// starts false and has to be earned; all_accepted starts true and is lost at the first failure.
struct CloudSync::Run {
    int save_type = 0;
    bool user_accepted = false;  // the server checked the version and took the user record
    bool all_accepted = true;    // every piece was sent and answered with "code" 0
};

// The pieces that the developer entry points send share one run, which nothing ends.
CloudSync::Run& CloudSync::TestRun() {
    // Static, because the started routines still hold the pointer after the entry point has
    // returned.
    static Run run{.save_type = kPeriodic};
    return run;
}

void CloudSync::TestSaveUserInfo() {
    // Equipment only fills the parameter here: the name and field functions above read the bag for
    // bag pages alone.
    Start(SendPiece(eCloudPiece::UserInfo, 0, eCloudBag::Equipment, &TestRun()));
}

void CloudSync::TestSaveHero() {
    for (int h = 0; h < HeroCount(); ++h) Start(SendPiece(eCloudPiece::Hero, h, eCloudBag::Equipment, &TestRun()));
}

void CloudSync::TestSaveAllBag() {
    for (const eCloudBag bag : {eCloudBag::Equipment, eCloudBag::Material, eCloudBag::Soul}) {
        for (int p = 0; p < R::PageCount(bag); ++p) Start(SendPiece(eCloudPiece::BagPage, p, bag, &TestRun()));
    }
    for (int d = 0; d < R::kSoulDock; ++d) Start(SendPiece(eCloudPiece::Dock, d, eCloudBag::Equipment, &TestRun()));
}

// Periodic and purchase saves end without a word to the player, so callers may call this for any
// save type.
void CloudSync::EndManual(int save_type, const std::string& text) {
    if (save_type != kManual) return;
    if (OptionControl* options = OptionControl::Instance()) options->ManualUploadSaveOver(text);
}

// The refusals come first and hold even when the developer switch forces saving. After them,
// purchase and manual saves pass at once, while a periodic one needs more than 1800 seconds since
// the last: at 1800 it is refused, at 1801 it goes.
bool CloudSync::SaveAll(int save_type) {
    OfflineManager& clock = *OfflineManager::Instance();
    const TestBed& bed = *TestBed::Instance();
    if (!clock.ServerValid() || bed._no_save_data) return false;
    // A store that is still coming down is not a save.
    if (DataControl::IsLogining()) return false;
    if (save_type != kManual && DataControl::Instance()->_game_progress == eGameProgress::FirstRun) return false;
    const int64_t now = clock.GetTime();
    bool passes = bed._always_save_data;
    if (save_type == kPurchase || save_type == kManual) passes = true;
    if (save_type == kPeriodic && now - DataControl::GetLastSaveTime() > kPeriodicGap) passes = true;
    if (!passes) return false;
    // The time is stored at the start and not on success, so a periodic save that fails also waits
    // out the gap before the next one.
    DataControl::SetLastSaveTime(now);
    Start(SaveAllAsyc(save_type));
    return true;
}

Routine CloudSync::SaveAllAsyc(int save_type) {
    // uploading() reads this counter, so each way out of the routine has to lower it again.
    ++_uploads;
    _pieces_sent = _pieces_accepted = 0;
    Run run{.save_type = save_type};
    CloudSave::Instance()->_save_abort = false;
    // The caller's frame ends first, so that what it has just changed (the map moved to) goes up too.
    co_await Seconds(0);
    co_await SendPiece(eCloudPiece::UserInfo, 0, eCloudBag::Equipment, &run);
    // The refusal has already been reported by SendPiece or OnUserInfoReply, so no closing text is
    // sent from here.
    if (!run.user_accepted) {
        --_uploads;
        co_return;
    }
    co_await SendPiece(eCloudPiece::DayInfo, 0, eCloudBag::Equipment, &run);
    co_await Seconds(Random::Shared().Range(0.1f, 4.f));

    // The order is drawn, so that a run cut off at the same place does not always lose the same pieces.
    using Group = std::vector<std::tuple<eCloudPiece, int, eCloudBag>>;
    const auto heroes = [] {
        Group group;
        for (int h = 0; h < HeroCount(); ++h) group.emplace_back(eCloudPiece::Hero, h, eCloudBag::Equipment);
        return group;
    };
    const auto pages = [](eCloudBag bag) {
        Group group;
        for (int p = 0; p < R::PageCount(bag); ++p) group.emplace_back(eCloudPiece::BagPage, p, bag);
        return group;
    };
    const auto docks = [] {
        Group group;
        for (int d = 0; d < R::kDockCount; ++d) group.emplace_back(eCloudPiece::Dock, d, eCloudBag::Equipment);
        return group;
    };
    // Below 0.3 the heroes go first, from 0.3 to below 0.6 they go last, and otherwise they follow
    // the equipment and the docks; 0.45 takes the second order. The groups are filled before any
    // of them is sent, so the list of pieces is fixed at this point.
    const float r = Random::Shared().Value();
    std::vector<Group> order;
    if (r < 0.3f) {
        order = {heroes(), pages(eCloudBag::Equipment), pages(eCloudBag::Material), pages(eCloudBag::Soul), docks()};
    } else if (r < 0.6f) {
        order = {pages(eCloudBag::Equipment), pages(eCloudBag::Material), pages(eCloudBag::Soul), docks(), heroes()};
    } else {
        order = {pages(eCloudBag::Equipment), docks(), heroes(), pages(eCloudBag::Material), pages(eCloudBag::Soul)};
    }
    for (const Group& group : order) {
        // A refused piece does not stop the loop. It clears all_accepted, which turns the closing
        // text of a manual save into the error.
        for (const auto& [piece, index, bag] : group) co_await SendPiece(piece, index, bag, &run);
    }
    --_uploads;
    EndManual(save_type, text::Get(run.all_accepted ? "tip_upload_success" : "tip_unknown_error"));
}

// Sends one piece and notes the result in `run`, which must outlive the wait for the server. The
// user record's reply goes to OnUserInfoReply; for the others only success or failure counts.
Routine CloudSync::SendPiece(eCloudPiece piece, int index, eCloudBag bag, Run* run) {
    // A download has begun: what the store holds now is only part of a save.
    if (DataControl::IsLogining()) {
        run->all_accepted = false;
        // Only the user record ends a manual save here, because SaveAllAsyc then returns early;
        // after a later piece it reaches its own closing text.
        if (piece == eCloudPiece::UserInfo) EndManual(run->save_type, text::Get("tip_unknown_error"));
        co_return;
    }
    // The user id arrives with the reply to the user record, so that record is the one piece that
    // may go without it.
    if (piece != eCloudPiece::UserInfo && DataControl::GetUID() == 0) {
        // The day record waits for the user id without a word; the others say which kind of piece it was.
        if (piece != eCloudPiece::DayInfo) {
            LogWarning("{} error, no uid!", piece == eCloudPiece::BagPage ? "SaveBag" : UploadName(piece, bag));
        }
        run->all_accepted = false;
        co_return;
    }
    // The identity fields come first and the piece's own fields after them; `true` marks an
    // upload, where LoadPiece passes false.
    CloudForm form = R::Identity(piece, true, index, bag);
    for (auto& field : UploadFields(piece, run->save_type, index, bag)) form.push_back(std::move(field));
    CloudSave& cloud = *CloudSave::Instance();
    ++_pieces_sent;
    const ServerReply reply =
        co_await cloud.Post(cloud.AccountUrl(UploadName(piece, bag)), ToPost(form), eSigning::Signed);
    if (reply.Succeeded()) ++_pieces_accepted;
    if (piece == eCloudPiece::UserInfo) {
        OnUserInfoReply(reply, run);
        co_return;
    }
    if (!reply.Succeeded()) {
        LogDebug("{} {}: {} code {}", UploadName(piece, bag), index, reply.error, reply.Code());
        run->all_accepted = false;
    }
}

// Decides whether the rest of the run may go up, and if not, what the player hears. Code 10001
// raises the signal for the sync dialog; the other refusals end a manual save with the server's
// "info" where there is one, or else with a text of the game.
void CloudSync::OnUserInfoReply(const ServerReply& reply, Run* run) {
    CloudSave& cloud = *CloudSave::Instance();
    const int save_type = run->save_type;
    OptionControl* options = OptionControl::Instance();
    // Without the server's word on the version, nothing more goes up: it might overwrite a newer cloud save.
    if (!reply.Succeeded()) {
        run->all_accepted = false;
        cloud._save_abort = true;
        if (reply.ok() && reply.Code() == 10001) {
            // Stored before the signal goes out, so that its listener already finds the version in
            // CloudSave.
            if (reply.Has("svr_save_v")) cloud._last_svr_save = Truncate<int>(reply.Number("svr_save_v"));
            // This branch does not call EndManual, so the waiting dialog of a manual save is taken
            // away here.
            if (save_type == kManual) Utils::ShowWaiting(false);
            _newer_save_on_server.Emit(reply.Has("svr_save_time") ? std::optional(reply.Text("svr_save_time"))
                                                                  : std::nullopt);
        } else if (reply.ok() && reply.Code() == 10002 && save_type == kManual) {
            EndManual(save_type, reply.Has("info") ? reply.Text("info") : text::Get("tip_unknown_error"));
            if (reply.Has("save_count") && options)
                options->SetManualUploadCount(Truncate<int>(reply.Number("save_count")));
        } else if (reply.ok() && reply.Has("info")) {
            // A refusal that says why (a wrong password, for one) is shown in the server's words.
            EndManual(save_type, reply.Text("info"));
        } else {
            // No answer at all: the player is told that the server is out of reach, not that something went wrong.
            const bool unheard = !reply.ok() && reply.status == 0;
            EndManual(save_type, text::Get(unheard ? "ui_link_failed" : "tip_unknown_error"));
        }
        return;
    }
    run->user_accepted = true;
    // Stored at once, because SendPiece refuses the pieces that follow while the id is 0.
    if (reply.Has("uid")) DataControl::SetUID(Truncate<int>(reply.Number("uid")));
    if (save_type == kManual && reply.Has("save_count") && options) {
        options->SetManualUploadCount(Truncate<int>(reply.Number("save_count")));
    }
}

bool CloudSync::StartLoad(bool need_password, bool skip_title) {
    if (_downloading) return false;
    if (need_password &&
        (!DataControl::HaveUUID() || DataControl::GetEmail().empty() || DataControl::GetPassword().empty())) {
        return false;
    }
    // Set before the routine starts, so that a second call is refused from this moment on.
    _downloading = true;
    Start(LoadAllAsyc(need_password, skip_title));
    return true;
}

Routine CloudSync::LoadAllAsyc(bool need_password, bool skip_title) {
    // The account is checked again because the routine can also be started directly. A refusal
    // here clears the flag that StartLoad has set.
    if (need_password &&
        (!DataControl::HaveUUID() || DataControl::GetEmail().empty() || DataControl::GetPassword().empty())) {
        _downloading = false;
        co_return;
    }
    _downloading = true;
    Utils::ShowWaiting(true);
    // Set before the first request, so that an upload still under way stops sending; it is cleared
    // only after all the pieces have come down.
    DataControl::SetLogining(true);
    bool whole = true;
    co_await LoadPiece(eCloudPiece::UserInfo, 0, eCloudBag::Equipment, &whole);
    // The first failed piece clears `whole`, which ends this loop and skips the later ones. The
    // count is read anew on each pass, after the user record has been dealt with.
    for (int h = 0; whole && h < HeroCount(); ++h)
        co_await LoadPiece(eCloudPiece::Hero, h, eCloudBag::Equipment, &whole);
    for (const eCloudBag bag : {eCloudBag::Equipment, eCloudBag::Material, eCloudBag::Soul}) {
        for (int p = 0; whole && p < R::PageCount(bag); ++p) co_await LoadPiece(eCloudPiece::BagPage, p, bag, &whole);
    }
    for (int d = 0; whole && d < R::kDockCount; ++d)
        co_await LoadPiece(eCloudPiece::Dock, d, eCloudBag::Equipment, &whole);
    if (whole) co_await LoadPiece(eCloudPiece::DayInfo, 0, eCloudBag::Equipment, &whole);

    // The tip stands beside the waiting dialog a moment, and the dialog goes as the scene starts again.
    if (!whole) {
        // "logining" stays set: the next start finds the store incomplete and wipes it.
        _download_ended.Emit(false);
        Utils::ShowTip(text::Get("tip_login_error"));
        co_await Seconds(kTipSeconds);
        Utils::ShowWaiting(false);
        _downloading = false;
        // A failed download asks for no skipped title, whatever the caller wanted; only a whole
        // one passes `skip_title` on.
        TitleControl::_skip_title = false;
        scene::Reload();
        co_return;
    }
    DataControl::SetLogining(false);
    _download_ended.Emit(true);
    // The store now equals the cloud save, so the periodic upload waits a full gap from here.
    DataControl::SetLastSaveTime(OfflineManager::Instance()->GetTime());
    Utils::ShowTip(text::Get("tip_login_success"));
    co_await Seconds(kTipSeconds);
    Utils::ShowWaiting(false);
    _downloading = false;
    TitleControl::_skip_title = skip_title;
    scene::Reload();
}

Routine CloudSync::LoadPiece(eCloudPiece piece, int index, eCloudBag bag, bool* whole) {
    // A piece that cannot be downloaded is passed over without clearing `whole`, so it does not
    // fail the run.
    if (!R::CanDownload(piece)) co_return;
    CloudSave& cloud = *CloudSave::Instance();
    const eReplyForm form = piece == eCloudPiece::UserInfo ? eReplyForm::AsReceived : eReplyForm::NoEscapedBreaks;
    ServerReply reply;
    for (int tries = 1;; ++tries) {
        reply = co_await cloud.Post(cloud.AccountUrl(DownloadName(piece)),
                                    ToPost(R::Identity(piece, false, index, bag)), eSigning::Signed, form);
        // Only a server that could not be reached is asked again; one that answered has said what it has.
        if (reply.ok() || reply.status != 0 || tries >= kMaxTries) break;
        co_await Seconds(kRetryDelay);
    }
    if (!reply.ok() || !reply.HasCode()) {
        LogWarning("{}: {}", DownloadName(piece), reply.ok() ? "no code" : reply.error);
        *whole = false;
        co_return;
    }
    // The old store is cleared before the new user record is applied, so that the two do not mix.
    // Code 2 clears it as well but applies nothing, and since `whole` stays true the other pieces
    // are still asked for. Any other code clears nothing and is left to ApplyReply.
    if (piece == eCloudPiece::UserInfo && (reply.Code() == 0 || reply.Code() == 2)) {
        DataControl::Instance()->ClearAllServerData();
        if (reply.Code() == 2) co_return;
    }
    const CloudApplied applied = ApplyReply(piece, index, bag, reply.text);
    if (!applied) {
        LogWarning("{}: {}", DownloadName(piece), applied.error);
        *whole = false;
        co_return;
    }
    // The account's user id, for the day record that follows.
    if (piece == eCloudPiece::UserInfo && reply.Has("uid")) DataControl::SetUID(Truncate<int>(reply.Number("uid")));
}
