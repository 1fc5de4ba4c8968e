#include "online/cloud/cloud_sync.h"

#include <gmock/gmock.h>
#include <httplib.h>
#include <sqlite3.h>

#include <atomic>
#include <map>
#include <mutex>
#include <ranges>
#include <set>

#include "core/offline_manager.h"
#include "core/test_bed.h"
#include "items/materials/equip_mat_item.h"
#include "online/account/account_manager.h"
#include "online/checkin/check_in_call.h"
#include "online/frame/cloud_save.h"
#include "online/options/option_control.h"
#include "platform/base/log.h"
#include "platform/base/numbers.h"
#include "platform/scene/timing.h"
#include "platform/store/store.h"
#include "platform/system/settings.h"
#include "platform/text/text.h"
#include "platform/ui/widgets/label.h"
#include "story/title_control.h"
#include "support/draws.h"
#include "support/full_save.h"
#include "support/game_test.h"
#include "support/local_server.h"
#include "support/loopback.h"
#include "world/map/map_control.h"

namespace {

using D = DataControl;
using R = CloudRecords;

// Everything that the five records carry, by piece and field.
std::map<std::string, std::string> Carried() {
    std::map<std::string, std::string> fields;
    const auto add = [&](const std::string& at, const CloudForm& form) {
        for (const auto& [name, value] : form) fields[at + "." + name] = value;
    };
    add("user", R::UserInfoFields(0, {}));
    add("day", R::DayInfoFields());
    for (int h = 0; h < std::ssize(D::Instance()->_heros); ++h) add("hero" + std::to_string(h), R::HeroFields(h));
    for (const auto bag : EnumValues<eCloudBag>()) {
        for (int p = 0; p < R::PageCount(bag); ++p) {
            add(fmt::format("bag{}.{}", EnumName(bag), p), R::BagPageFields(bag, p));
        }
    }
    for (int d = 0; d < R::kDockCount; ++d) add("dock" + std::to_string(d), R::DockFields(d));
    return fields;
}

// A number comes down through a 32-bit float, but for the balances and the power, which is worked out anew.
std::string AfterTheTrip(const std::string& name, const std::string& value) {
    const auto number = ParseNumber<int64_t>(value);
    if (!number || name.ends_with(".gold") || name.ends_with(".diamond") || name.ends_with(".userp")) return value;
    return std::to_string(Truncate<int>(static_cast<float>(*number)));
}

enum class eFault { None, Drop, Hang, Status500, Garbage };

// Stands between the game and the local server, and spoils the one piece of the save that it is told to.
class FaultyLine {
public:
    explicit FaultyLine(int real_port) : _client("127.0.0.1", real_port) {
        // Small replies go out at once, not after the peer's delayed acknowledgement.
        _client.set_tcp_nodelay(true);
        _server.set_tcp_nodelay(true);
        _server.Post(".*", [this](const httplib::Request& request, httplib::Response& response,
                                  const httplib::ContentReader& content) {
            std::string body;
            content([&body](const char* data, size_t size) {
                body.append(data, size);
                return true;
            });
            // Only the save's pieces are counted and spoilt; the check-in and the other calls of a running game
            // pass as they are.
            const std::string name = request.path.substr(request.path.rfind('/') + 1);
            const bool piece = name.starts_with("Save") || name.starts_with("Load");
            const int number = piece ? _count++ : -1;
            if (piece) {
                std::lock_guard lock(_mutex);
                _names.push_back(name);
            }
            const eFault fault = number == _at ? _fault.load() : eFault::None;
            if (fault == eFault::Status500) {
                response.status = 500;
                return;
            }
            if (fault == eFault::Garbage) return response.set_content("<html>busy{\"code\":0", "text/html");
            if (fault == eFault::Hang) std::this_thread::sleep_for(std::chrono::milliseconds(1500));
            httplib::Headers headers;
            for (const auto& [name, value] : request.headers) {
                if (name == "verify" || name == "v") headers.emplace(name, value);
            }
            const auto real = _client.Post(request.path, headers, body, "application/x-www-form-urlencoded");
            if (!real) {
                response.status = 502;
                return;
            }
            if (fault == eFault::Drop) {
                // Half the reply, then the line goes dead.
                const std::string half = real->body.substr(0, real->body.size() / 2);
                response.set_content_provider(real->body.size(), "application/json",
                                              [half](size_t offset, size_t, httplib::DataSink& sink) {
                                                  if (offset == 0) sink.write(half.data(), half.size());
                                                  return offset == 0;
                                              });
                return;
            }
            response.status = real->status;
            response.set_content(real->body, "application/json");
        });
        _serving = std::make_unique<Serving>(_server);
    }

    void Spoil(int at, eFault fault) { _at = at, _fault = fault, _count = 0, _names.clear(); }
    int count() const { return _count; }
    std::vector<std::string> names() {
        std::lock_guard lock(_mutex);
        return _names;
    }
    std::string host() const { return _serving->Url(""); }

private:
    httplib::Client _client;
    httplib::Server _server;
    std::unique_ptr<Serving> _serving;
    std::atomic<int> _count = 0;
    std::atomic<int> _at = -1;
    std::atomic<eFault> _fault = eFault::None;
    std::mutex _mutex;
    std::vector<std::string> _names;
};

class CloudSyncTest : public GameTest {
protected:
    CloudSyncTest() {
        settings::Set("game_server_sign_key", ServerProcess::kKey);
        settings::Set("game_server_timeout", "1");
        UseServer(_server.host());
    }

    void UseServer(const std::string& host) {
        settings::Set("game_server", host);
        settings::Set("game_server_backup", host);
        settings::Set("game_server_android", host);
        settings::Set("game_server_android_channel", host);
        Restart();
        Ready();
    }

    // What every start needs: a trusted time, and the device's account.
    void Ready() {
        OfflineManager::Instance()->SetCurTime("2026-12-20 10:00:00");
        D::SetUUID(_uuid);
        D::SetEmail("player@example.com");
        D::SetPassword("secret12");
    }

    static CloudSync& sync() { return *CloudSync::Instance(); }
    Object& waiting() { return *Utils::Instance()->_wait_dlg; }

    bool Settle(const std::function<bool()>& done, float game_seconds = 60) {
        return EngineTest::Settle(done, game_seconds);
    }

    // The options screen's button, and what it ends with.
    void ManualUpload() {
        OptionControl& options = *OptionControl::Instance();
        options.SetManualUploadCount(2);
        options.OnClickManualUploadSave();
        ASSERT_TRUE(Settle([] { return !sync().uploading(); }));
        Step();
    }

    // Until the scene has started again after a download.
    // The new scene is left without a trusted time, so that the day's refreshes do not move what came down.
    void Download(bool ready = true) {
        ASSERT_TRUE(sync().LoadAll());
        ASSERT_TRUE(Settle([] { return !sync().downloading(); }, 120));
        Step(3);
        if (ready) Ready();
    }

    void MakeLateGame() {
        MakeFullSave();
        data().SetGold(123'456'789'012.0);
        data().SetDiamond(33'554'433);
        data().SaveGameProgress(eGameProgress::Map40Clear, true);
        D::SetForgeLv(17);
        data().SetSaveVersion(54'321);
        Restart();
        Ready();
    }

    void MoveToEmptyFolder() {
        _options.data_folder = _second_device.path();
        Restart();
        Ready();
    }

    // Binds the device's account id to the stored e-mail and password on the server, as the bind dialog does, and
    // keeps the user id that the server gives.
    int Bind() {
        SignedFormPost form;
        form.Add("uuid", D::GetUUID()).Add("email", D::GetEmail()).Add("password", D::GetPassword());
        httplib::Headers headers;
        for (const auto& [name, value] : CloudSave::Instance()->GenWWWHeader(form)) headers.emplace(name, value);
        httplib::Client client("127.0.0.1", _server.port());
        const auto reply = client.Post("/rpgServer/public/index.php/index/usergameinfo/Bind", headers, form.Body(),
                                       "application/x-www-form-urlencoded");
        if (!reply) return 0;
        const auto json = Json::Parse(reply->body);
        if (!json || (*json)["code"].AsInt() != 0) return 0;
        const int uid = (*json)["uid"].AsInt();
        D::SetUID(uid);
        return uid;
    }

    // A bound account's password is checked with a slow hash, which a busy machine may take more than the short
    // time-out of the fault tests over.
    static void UseSlowHashes() { settings::Set("game_server_timeout", "10"); }

    TempFolder _server_folder, _second_device;
    ServerProcess _server{_server_folder.path(), "manual_uploads_per_day: 1000\n"};
    std::string _uuid = "device-7f3a";
};

// The days' quest counters go up for the server to see, and do not come down.
bool NotRead(const std::string& name) {
    return name == "day.daily_chest_count" || name == "day.daily_chest_progress" || name == "day.daily_chest_type";
}

TEST_F(CloudSyncTest, ALateGameSaveGoesUpFromOneFolderAndComesDownWholeIntoAnEmptyOne) {
    MakeLateGame();
    const auto sent = Carried();
    TakeTips();
    ManualUpload();
    EXPECT_THAT(TakeTips(), testing::ElementsAre(text::Get("tip_upload_success")));
    EXPECT_FALSE(waiting().active());
    const int pieces = 2 + std::ssize(data()._heros) + 8 + 8 + 6 + 4;
    EXPECT_EQ(sync()._pieces_sent, pieces);
    EXPECT_EQ(sync()._pieces_accepted, pieces);
    EXPECT_GT(D::GetUID(), 0);

    MoveToEmptyFolder();
    Download(false);
    EXPECT_FALSE(D::IsLogining());
    EXPECT_TRUE(TitleControl::_skip_title);
    EXPECT_EQ(data().GetGold(), 123'456'789'012.0);
    EXPECT_EQ(data().GetDiamond(), 33'554'433);
    const auto came = Carried();
    ASSERT_EQ(came.size(), sent.size());
    for (const auto& [name, value] : sent) {
        if (!NotRead(name)) {
            EXPECT_EQ(came.at(name), AfterTheTrip(name, value)) << name;
        }
    }
    // Freshly restored: no periodic upload sends it straight back.
    Ready();
    EXPECT_FALSE(sync().SaveAll(CloudSync::kPeriodic));
}

// What the user record has no field of its own for comes down too: the soul boxes that left the bag for the cauldron
// with the times they went in, the fire barrier put out with a frost essence, and the story's steps that would
// otherwise be taken again, the key stone of Heaven among them.
TEST_F(CloudSyncTest, TheCauldronsSoulBoxesAndTheStorysStepsComeDownIntoAnEmptyFolder) {
    MakeLateGame();
    const int64_t rare_in = 63'900'000'123, normal_in = 63'900'086'400;  // beyond 32 bits, as trusted seconds are
    D::SaveSoulMat(0, EquipMatItem::GenerateEquipMatByType(eEquipMatItemType::Soul_Rare, 1).get(), rare_in);
    D::SaveSoulMat(2, EquipMatItem::GenerateEquipMatByType(eEquipMatItemType::Soul_Normal, 1).get(), normal_in);
    D::SetMieHuo(true);
    D::SetQuestState("Read_Book", 2);
    D::SetQuestState("TianXinFirst", 2);
    D::SetQuestState("Open_Heaven", 1);
    TakeTips();
    ManualUpload();
    ASSERT_THAT(TakeTips(), testing::ElementsAre(text::Get("tip_upload_success")));

    MoveToEmptyFolder();
    ASSERT_FALSE(D::GetSoulMat(0));
    Download(false);
    EXPECT_FALSE(D::IsLogining());
    const auto rare = D::GetSoulMat(0), normal = D::GetSoulMat(2);
    ASSERT_TRUE(rare && normal);
    EXPECT_EQ(rare->_type, eEquipMatItemType::Soul_Rare);
    EXPECT_EQ(rare->_count, 1);
    EXPECT_EQ(D::GetSoulMatInTime(0), rare_in);
    EXPECT_FALSE(D::GetSoulMat(1));
    EXPECT_EQ(normal->_type, eEquipMatItemType::Soul_Normal);
    EXPECT_EQ(D::GetSoulMatInTime(2), normal_in);
    EXPECT_TRUE(D::GetMieHuo());
    EXPECT_EQ(D::GetQuestState("Read_Book"), 2);
    EXPECT_EQ(D::GetQuestState("TianXinFirst"), 2);
    EXPECT_EQ(D::GetQuestState("Open_Heaven"), 1);
    EXPECT_EQ(data().GetGold(), 123'456'789'012.0) << "and the rest as before";
}

TEST_F(CloudSyncTest, ThePolicyKeepsPeriodicUploadsApartAndNeverSendsAStoreThatIsComingDown) {
    EXPECT_FALSE(sync().SaveAll(CloudSync::kManual)) << "not without a trusted time";
    EXPECT_EQ(D::GetLastSaveTime(), 0);
    Ready();
    EXPECT_FALSE(sync().SaveAll(CloudSync::kPurchase)) << "not before the story has begun";
    ASSERT_TRUE(OfflineManager::Instance()->ServerValid());
    data()._game_progress = eGameProgress::Map40Clear;
    OfflineManager& clock = *OfflineManager::Instance();
    const int64_t first = clock.GetTime();
    EXPECT_TRUE(sync().SaveAll(CloudSync::kPeriodic)) << "the first one, with no upload before it";
    EXPECT_EQ(D::GetLastSaveTime(), first);
    ASSERT_TRUE(Settle([] { return !sync().uploading(); }));
    const int64_t now = clock.GetTime();
    D::SetLastSaveTime(now - 1800);
    EXPECT_FALSE(sync().SaveAll(CloudSync::kPeriodic));
    D::SetLastSaveTime(now - 1801);
    EXPECT_TRUE(sync().SaveAll(CloudSync::kPeriodic));
    EXPECT_TRUE(sync().SaveAll(CloudSync::kPurchase));
    ASSERT_TRUE(Settle([] { return !sync().uploading(); }));

    // An unknown type goes only under the developer's switch, which also lets a periodic one through at once; the
    // other switch stops them all.
    TestBed& bed = *TestBed::Instance();
    EXPECT_FALSE(sync().SaveAll(3));
    bed._always_save_data = true;
    EXPECT_TRUE(sync().SaveAll(3));
    ASSERT_TRUE(Settle([] { return !sync().uploading(); }));
    EXPECT_TRUE(sync().SaveAll(CloudSync::kPeriodic));
    ASSERT_TRUE(Settle([] { return !sync().uploading(); }));
    bed._always_save_data = false, bed._no_save_data = true;
    for (const int type : {CloudSync::kPeriodic, CloudSync::kPurchase, CloudSync::kManual}) {
        EXPECT_FALSE(sync().SaveAll(type)) << type;
    }
    bed._no_save_data = false;

    D::SetLogining(true);
    const int64_t last = D::GetLastSaveTime();
    for (const int type : {CloudSync::kPeriodic, CloudSync::kPurchase, CloudSync::kManual}) {
        EXPECT_FALSE(sync().SaveAll(type)) << type;
    }
    EXPECT_EQ(D::GetLastSaveTime(), last);
    // The button says so and closes its dialog.
    TakeTips();
    ManualUpload();
    EXPECT_THAT(TakeTips(), testing::ElementsAre(text::Get("tip_unknown_error")));
    EXPECT_FALSE(waiting().active());
}

TEST_F(CloudSyncTest, EnteringAMapSendsThePeriodicUploadOnceItIsDue) {
    Ready();
    ASSERT_TRUE(OfflineManager::Instance()->ServerValid());
    data()._game_progress = eGameProgress::Map40Clear;
    const int64_t now = OfflineManager::Instance()->GetTime();
    D::SetLastSaveTime(now - 1801);
    MapControl::Instance()->GoToMap("0_1", false, nullptr, false, 0, false);
    RunFor(3);
    EXPECT_EQ(DataControl::GetCurMapIndex(), "0_1");
    const int64_t sent_at = D::GetLastSaveTime();
    EXPECT_GE(sent_at, now);
    ASSERT_TRUE(Settle([] { return !sync().uploading(); }));

    // The next map, moments later, is not worth another one.
    MapControl::Instance()->GoToMap("0_0", false, nullptr, false, 0, false);
    RunFor(3);
    EXPECT_EQ(DataControl::GetCurMapIndex(), "0_0");
    EXPECT_EQ(D::GetLastSaveTime(), sent_at);
    EXPECT_FALSE(sync().uploading());
}

TEST_F(CloudSyncTest, ARunStopsSendingOnceADownloadBegins) {
    MakeLateGame();
    ManualUpload();  // a whole one first, so that the account has a user id
    TakeTips();
    OptionControl::Instance()->SetManualUploadCount(2);
    OptionControl::Instance()->OnClickManualUploadSave();
    ASSERT_TRUE(Settle([] { return sync()._pieces_sent >= 3; }));
    D::SetLogining(true);
    const int sent = sync()._pieces_sent;
    ASSERT_TRUE(Settle([] { return !sync().uploading(); }));
    EXPECT_LE(sync()._pieces_sent, sent + 1);  // the one already on its way
    EXPECT_THAT(TakeTips(), testing::ElementsAre(text::Get("tip_unknown_error")));
    EXPECT_FALSE(waiting().active());
}

// At every piece of an upload the line fails in each of four ways: the run never reports success, its dialog
// closes, and when the user record was the one spoilt nothing more goes up. The next whole upload succeeds.
TEST_F(CloudSyncTest, AnUploadCutAtAnyPieceNeverClaimsSuccessAndTheNextOneRepairsIt) {
    MakeLateGame();
    ManualUpload();
    const int pieces = sync()._pieces_sent;
    FaultyLine line(_server.port());
    UseServer(line.host());
    const std::string success = text::Get("tip_upload_success"), failure = text::Get("tip_unknown_error");
    for (const eFault fault : {eFault::Drop, eFault::Status500, eFault::Garbage, eFault::Hang}) {
        for (int at = 0; at < pieces; ++at) {
            // A hang costs the whole timeout: the first pieces, one in the middle and the last suffice.
            if (fault == eFault::Hang && at > 2 && at != pieces / 2 && at != pieces - 1) continue;
            SCOPED_TRACE(fmt::format("fault {} at piece {}", static_cast<int>(fault), at));
            line.Spoil(at, fault);
            TakeTips();
            ManualUpload();
            const auto tips = TakeTips();
            EXPECT_FALSE(waiting().active());
            // A line that dies in the middle of a reply may be tried again by the transfer itself; success is then
            // shown only when the second try of that piece got through.
            if (fault == eFault::Drop && line.count() > (at == 0 ? 1 : pieces)) {
                EXPECT_EQ(tips.size(), 1u);
                continue;
            }
            // A user record that gets no answer at all says that the server is out of reach.
            const bool unheard = at == 0 && fault == eFault::Hang;
            EXPECT_THAT(tips, testing::ElementsAre(unheard ? text::Get("ui_link_failed") : failure));
            EXPECT_EQ(line.count(), at == 0 ? 1 : pieces) << "only an accepted user record lets the rest go up";
        }
    }
    line.Spoil(-1, eFault::None);
    data().SetGold(7'000'000'001.0);
    D::SetForgeLv(18);
    const auto sent = Carried();
    ManualUpload();
    EXPECT_THAT(TakeTips(), testing::ElementsAre(success));
    // What the server holds is whole again: it comes down into an empty folder as it went up.
    MoveToEmptyFolder();
    Download(false);
    EXPECT_FALSE(D::IsLogining());
    const auto came = Carried();
    for (const auto& [name, value] : sent) {
        if (!NotRead(name)) {
            EXPECT_EQ(came.at(name), AfterTheTrip(name, value)) << name;
        }
    }
}

// At every piece of a download the line fails: a whole download or an unreachable server asked again restores
// everything; anything else ends with the error, leaves the store marked as incomplete, and nothing of it goes up.
TEST_F(CloudSyncTest, ADownloadCutAtAnyPieceIsNeverTakenForAWholeSave) {
    MakeLateGame();
    const auto sent = Carried();
    ManualUpload();
    FaultyLine line(_server.port());
    _options.data_folder = _second_device.path();
    UseServer(line.host());
    const int pieces = 2 + std::ssize(data()._heros) + 8 + 8 + 6 + 4;
    for (const eFault fault : {eFault::Drop, eFault::Status500, eFault::Garbage, eFault::Hang}) {
        for (int at = 0; at < pieces; ++at) {
            if (fault == eFault::Hang && at > 1 && at != pieces - 1) continue;
            SCOPED_TRACE(fmt::format("fault {} at piece {}", static_cast<int>(fault), at));
            line.Spoil(at, fault);
            TakeTips();
            Download();
            const auto tips = TakeTips();
            ASSERT_EQ(tips.size(), 1u);
            EXPECT_FALSE(waiting().active());
            if (tips[0] == text::Get("tip_login_success")) {
                EXPECT_FALSE(D::IsLogining());
                EXPECT_EQ(Carried().at("user.gold"), sent.at("user.gold"));
                EXPECT_GE(line.count(), pieces + 1) << "asked again";
            } else {
                EXPECT_EQ(tips[0], text::Get("tip_login_error"));
                EXPECT_TRUE(D::IsLogining());
                EXPECT_FALSE(TitleControl::_skip_title);
                EXPECT_EQ(line.count(), at + 1) << "nothing after the spoilt piece";
                line.Spoil(-1, eFault::None);
                data()._game_progress = eGameProgress::Map40Clear;
                EXPECT_FALSE(sync().SaveAll(CloudSync::kPurchase));
                Step(2);
                EXPECT_EQ(line.count(), 0) << "a half-downloaded store is not uploaded";
            }
            // The server errors are never retried, so they always fail.
            if (fault == eFault::Status500 || fault == eFault::Garbage) {
                EXPECT_TRUE(D::IsLogining());
            }
            D::SetLogining(false);
        }
    }
}

// A bound save belongs to its account: it keeps the account's user id, and a wrong password neither writes it nor
// reads it, and the refused upload says so. The right one, on another device, brings it down whole.
TEST_F(CloudSyncTest, ABoundSaveIsItsAccountsAloneAndKeepsTheAccountsUserId) {
    UseSlowHashes();
    MakeLateGame();
    const int uid = Bind();
    ASSERT_GT(uid, 0);
    TakeTips();
    ManualUpload();
    EXPECT_THAT(TakeTips(), testing::ElementsAre(text::Get("tip_upload_success")));
    EXPECT_EQ(D::GetUID(), uid) << "the save and the account are one record";

    D::SetPassword("wrong123");
    data().SetSaveVersion(60'000);
    ManualUpload();
    EXPECT_THAT(TakeTips(), testing::ElementsAre(testing::AllOf(testing::HasSubstr("密码错误"),
                                                                testing::HasSubstr("password is wrong"))))
        << "the refusal says why, in both languages";
    EXPECT_EQ(sync()._pieces_sent, 1) << "nothing after the refused user record";

    MoveToEmptyFolder();
    D::SetPassword("wrong123");
    Download(false);
    EXPECT_THAT(TakeTips(), testing::ElementsAre(text::Get("tip_login_error")));
    EXPECT_TRUE(D::IsLogining());
    EXPECT_NE(data().GetGold(), 123'456'789'012.0);

    D::SetLogining(false);
    Ready();
    D::SetUID(0);
    Download(false);
    EXPECT_THAT(TakeTips(), testing::ElementsAre(text::Get("tip_login_success")));
    EXPECT_EQ(data().GetGold(), 123'456'789'012.0);
    EXPECT_EQ(D::GetUID(), uid);
    EXPECT_EQ(data().GetSaveVersion(), 54'321) << "the refused upload changed nothing";
}

// The server holds a newer save: the upload stops at its user record, the waiting dialog closes, and the save-sync
// dialog shows the server's save time. Keeping this device's save takes the server's version, and the next upload
// goes through.
TEST_F(CloudSyncTest, ANewerSaveOnTheServerOpensTheSyncDialogAndSendsNothingMore) {
    MakeLateGame();
    ManualUpload();
    CheckInCall& check_in = *CheckInCall::Instance();
    ASSERT_TRUE(check_in._sync_dlg);
    EXPECT_FALSE(check_in._sync_dlg->active());
    data().SetSaveVersion(40);
    TakeTips();
    ManualUpload();
    EXPECT_THAT(TakeTips(), testing::IsEmpty());
    EXPECT_FALSE(waiting().active());
    EXPECT_EQ(sync()._pieces_sent, 1);
    EXPECT_TRUE(check_in._sync_dlg->active());
    EXPECT_THAT(check_in._tip_syncsave_savetime->text(), testing::MatchesRegex("20[0-9-]+ [0-9:]+"));
    EXPECT_EQ(CloudSave::Instance()->_last_svr_save, 54'321);

    check_in.OnClickCancelSyncSave();
    EXPECT_EQ(data().GetSaveVersion(), 54'321);
    ManualUpload();
    EXPECT_THAT(TakeTips(), testing::ElementsAre(text::Get("tip_upload_success")));
}

// The day's manual uploads are spent: the server's words are shown, the count it gives is kept, and the dialog
// closes.
TEST_F(CloudSyncTest, SpentManualUploadsAreRefusedInTheServersWords) {
    TempFolder folder;
    ServerProcess stingy{folder.path(), "manual_uploads_per_day: 1\n"};
    UseServer(stingy.host());
    MakeLateGame();
    TakeTips();
    ManualUpload();
    EXPECT_THAT(TakeTips(), testing::ElementsAre(text::Get("tip_upload_success")));
    EXPECT_EQ(OptionControl::Instance()->_manul_count, 0);
    ManualUpload();
    const auto tips = TakeTips();
    ASSERT_EQ(tips.size(), 1u);
    EXPECT_THAT(tips[0], testing::HasSubstr("No manual uploads are left today"));
    EXPECT_EQ(OptionControl::Instance()->_manul_count, 0);
    EXPECT_FALSE(waiting().active());
    EXPECT_EQ(sync()._pieces_sent, 1);

    // The next day the allowance is back.
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open((folder.path() + "/server/server.db").c_str(), &db), SQLITE_OK);
    sqlite3_busy_timeout(db, 5000);
    EXPECT_EQ(sqlite3_exec(db, "UPDATE cloud_users SET manual_day = '2000-01-01'", nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(db);
    ManualUpload();
    EXPECT_THAT(TakeTips(), testing::ElementsAre(text::Get("tip_upload_success")));
    EXPECT_EQ(OptionControl::Instance()->_manul_count, 0);
}

// The account dialogs' requests reach the cloud save: a bind sends the save up at once, and a login on another
// device brings it down and skips the title.
TEST_F(CloudSyncTest, ABindUploadsAndALoginOnAnotherDeviceDownloads) {
    UseSlowHashes();
    MakeLateGame();
    const std::string email = D::GetEmail(), password = D::GetPassword();
    D::SetEmail("");
    D::SetPassword("");
    AccountManager& accounts = *AccountManager::Instance();
    accounts.Start(accounts.Bind(email, password));
    ASSERT_TRUE(Settle([] { return sync()._pieces_sent > 0 && !sync().uploading(); }));
    EXPECT_EQ(sync()._pieces_accepted, 2 + std::ssize(data()._heros) + 8 + 8 + 6 + 4);
    const int uid = D::GetUID();
    EXPECT_GT(uid, 0);

    MoveToEmptyFolder();
    D::SetUUID("another-device");
    D::SetUID(0);
    D::SetEmail("");
    D::SetPassword("");
    TitleControl::_skip_title = false;
    AccountManager& there = *AccountManager::Instance();  // the new start's
    there.Start(there.LoginAsyc(email, password));
    ASSERT_TRUE(Settle([] { return sync().downloading(); }));
    ASSERT_TRUE(Settle([] { return !sync().downloading(); }, 120));
    Step(3);
    EXPECT_TRUE(TitleControl::_skip_title);
    EXPECT_EQ(D::GetUUID(), _uuid) << "the account's device id";
    EXPECT_EQ(D::GetUID(), uid);
    EXPECT_EQ(data().GetGold(), 123'456'789'012.0);
    EXPECT_EQ(D::GetForgeLv(), 17);
}

}  // namespace

namespace {

// A server that takes every piece and answers the user record as it is told to.
struct TakingServer {
    TakingServer() {
        server.Post(".*", [this](const httplib::Request& request, httplib::Response& response) {
            const std::string name = request.path.substr(request.path.rfind('/') + 1);
            const std::lock_guard lock(mutex);
            if (name.starts_with("Save")) sent.emplace_back(name, request.body);
            if (name.starts_with("Load")) loads.push_back(name);
            response.set_content(name == "SaveUserInfo"   ? user_reply
                                 : name == "LoadUserInfo" ? user_download
                                 : refused.contains(name) ? R"({"code":1})"
                                                          : R"({"code":0})",
                                 "application/json");
        });
        serving.emplace(server);
    }
    std::vector<std::pair<std::string, std::string>> Sent() {
        const std::lock_guard lock(mutex);
        return sent;
    }

    std::mutex mutex;
    std::string user_reply, user_download = R"({"code":0})";
    std::vector<std::string> loads;
    std::set<std::string> refused;  // pieces answered with a code other than 0
    std::vector<std::pair<std::string, std::string>> sent;
    httplib::Server server;
    std::optional<Serving> serving;
};

// A device without a user id learns it from the user record's reply and sends the rest of the run under it; without
// one in the reply, the other pieces send nothing, and the hero, bag and dock pieces say so.
TEST_F(CloudSyncTest, AUserIdFromTheUserRecordCarriesTheRestOfTheRunAndWithoutOneTheyStay) {
    TakingServer taking;
    UseServer(taking.serving->Url(""));
    data()._game_progress = eGameProgress::Map40Clear;
    // Kept alive by the connection, which outlasts this body.
    const auto written = std::make_shared<std::vector<std::string>>();
    logging::Written().Connect(*this, [written](logging::Level, const std::string& line) { written->push_back(line); });
    const std::vector<std::string>& log = *written;

    D::SetUID(0);
    taking.user_reply = R"({"code":0})";
    ManualUpload();
    std::vector<std::string> names;
    for (const auto& [name, body] : taking.Sent()) names.push_back(name);
    EXPECT_THAT(names, testing::ElementsAre("SaveUserInfo"));
    const auto said = [&log](const std::string& words) { return std::ranges::count(log, words); };
    EXPECT_EQ(said("SaveHero error, no uid!"), std::ssize(data()._heros));
    EXPECT_EQ(said("SaveBag error, no uid!"),
              R::PageCount(eCloudBag::Equipment) + R::PageCount(eCloudBag::Material) + R::PageCount(eCloudBag::Soul));
    EXPECT_EQ(said("SaveDock error, no uid!"), R::kDockCount);
    for (const std::string& line : log) EXPECT_THAT(line, testing::Not(testing::HasSubstr("SaveDayInfo"))) << line;

    taking.user_reply = R"({"code":0,"uid":57})";
    ManualUpload();
    EXPECT_EQ(D::GetUID(), 57);
    const auto sent = taking.Sent();
    ASSERT_EQ(std::ssize(sent), 1 + 1 + 1 + std::ssize(data()._heros) + R::PageCount(eCloudBag::Equipment) +
                                    R::PageCount(eCloudBag::Material) + R::PageCount(eCloudBag::Soul) + R::kDockCount);
    EXPECT_EQ(sent[2].first, "SaveDayInfo");
    for (size_t i = 2; i < sent.size(); ++i)
        EXPECT_THAT(sent[i].second, testing::StartsWith("uid=57&")) << sent[i].first;
}

// After the user and day records, a draw picks one of three orders for the rest; 0.3 and 0.6 open the next ones.
TEST_F(CloudSyncTest, ThePiecesAfterTheDayRecordGoInOneOfThreeDrawnOrders) {
    TakingServer taking;
    UseServer(taking.serving->Url(""));
    data()._game_progress = eGameProgress::Map40Clear;
    D::SetUID(5);
    taking.user_reply = R"({"code":0})";
    const auto group = [](const std::string& name, int count) { return std::vector<std::string>(count, name); };
    const auto heroes = group("SaveHero", std::ssize(data()._heros));
    const auto equipment = group("SaveEquipBag", R::PageCount(eCloudBag::Equipment));
    const auto materials = group("SaveItemBag", R::PageCount(eCloudBag::Material));
    const auto souls = group("SaveMoHunBag", R::PageCount(eCloudBag::Soul));
    const auto docks = group("SaveDock", R::kDockCount);
    const auto join = [](std::initializer_list<std::vector<std::string>> groups) {
        std::vector<std::string> all{"SaveUserInfo", "SaveDayInfo"};
        for (const auto& each : groups) all.insert(all.end(), each.begin(), each.end());
        return all;
    };
    const struct {
        float r;
        std::vector<std::string> order;
    } cases[] = {{0.2999f, join({heroes, equipment, materials, souls, docks})},
                 {0.3f, join({equipment, materials, souls, docks, heroes})},
                 {0.3001f, join({equipment, materials, souls, docks, heroes})},
                 {0.5999f, join({equipment, materials, souls, docks, heroes})},
                 {0.6f, join({equipment, docks, heroes, materials, souls})},
                 {0.6001f, join({equipment, docks, heroes, materials, souls})},
                 {1.f, join({equipment, docks, heroes, materials, souls})}};
    for (const auto& [r, order] : cases) {
        SCOPED_TRACE(r);
        {
            const std::lock_guard lock(taking.mutex);
            taking.sent.clear();
        }
        ASSERT_TRUE(draws::Next({draws::Float(0.1, 0.1, 4), draws::Float(r)}));
        ManualUpload();
        std::vector<std::string> names;
        for (const auto& [name, body] : taking.Sent()) names.push_back(name);
        EXPECT_EQ(names, order);
    }
}

// Only the user record's reply is acted on, and a periodic or purchase run takes no count and shows no tip from it.
TEST_F(CloudSyncTest, ARefusedPieceIsPassedOverAndAPeriodicRunTakesNothingFromTheUserRecord) {
    TakingServer taking;
    UseServer(taking.serving->Url(""));
    data()._game_progress = eGameProgress::Map40Clear;
    D::SetUID(5);
    taking.refused = {"SaveHero"};
    taking.user_reply = R"({"code":0,"save_count":7})";
    OptionControl& options = *OptionControl::Instance();
    options.SetManualUploadCount(2);
    const int64_t now = OfflineManager::Instance()->GetTime();
    D::SetLastSaveTime(now - 1801);
    TakeTips();
    ASSERT_TRUE(sync().SaveAll(CloudSync::kPeriodic));
    ASSERT_TRUE(Settle([] { return !sync().uploading(); }));
    const auto sent = taking.Sent();
    ASSERT_FALSE(sent.empty());
    EXPECT_EQ(std::ranges::count(sent | std::views::keys, "SaveHero"), std::ssize(data()._heros));
    EXPECT_EQ(std::ranges::count(sent | std::views::keys, "SaveDock"), R::kDockCount);
    EXPECT_EQ(options._manul_count, 2);

    taking.user_reply = R"({"code":10002,"info":"X","save_count":0})";
    ASSERT_TRUE(sync().SaveAll(CloudSync::kPurchase));
    ASSERT_TRUE(Settle([] { return !sync().uploading(); }));
    Step();
    EXPECT_EQ(options._manul_count, 2);
    EXPECT_THAT(TakeTips(), testing::IsEmpty());
}

// A refused user record ends the run and takes only what its code says: a newer save without its version or time
// keeps what the dialog last showed, spent uploads without the server's words say the unknown error and keep the count,
// and any other code takes nothing at all.
TEST_F(CloudSyncTest, ARefusedUserRecordTakesOnlyWhatItsCodeSays) {
    TakingServer taking;
    UseServer(taking.serving->Url(""));
    data()._game_progress = eGameProgress::Map40Clear;
    CloudSave& cloud = *CloudSave::Instance();
    CheckInCall& check_in = *CheckInCall::Instance();
    OptionControl& options = *OptionControl::Instance();
    const struct {
        int save_type;
        const char* reply;
        int last_svr_save;  // before and after
        const char* label;
        bool dialog;
        std::vector<std::string> tips;
    } cases[] = {
        {CloudSync::kPeriodic, R"({"code":10001})", 9, "old", true, {}},
        {CloudSync::kManual, R"({"code":10002})", -1, "", false, {text::Get("tip_unknown_error")}},
        {CloudSync::kManual, R"({"code":3,"uid":99,"save_count":0,"svr_save_v":20})", -1, "", false, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reply);
        D::SetUID(57);
        options.SetManualUploadCount(2);
        D::SetLastSaveTime(0);
        cloud._last_svr_save = c.last_svr_save;
        check_in._tip_syncsave_savetime->SetText(c.label);
        check_in._sync_dlg->SetActive(false);
        taking.user_reply = c.reply;
        {
            const std::lock_guard lock(taking.mutex);
            taking.sent.clear();
        }
        TakeTips();
        ASSERT_TRUE(sync().SaveAll(c.save_type));
        ASSERT_TRUE(Settle([] { return !sync().uploading(); }));
        Step();
        EXPECT_TRUE(cloud._save_abort);
        std::vector<std::string> names;
        for (const auto& [name, body] : taking.Sent()) names.push_back(name);
        EXPECT_THAT(names, testing::ElementsAre("SaveUserInfo"));
        EXPECT_EQ(cloud._last_svr_save, c.last_svr_save);
        EXPECT_EQ(check_in._tip_syncsave_savetime->text(), c.label);
        EXPECT_EQ(check_in._sync_dlg->active(), c.dialog);
        EXPECT_EQ(D::GetUID(), 57);
        EXPECT_EQ(options._manul_count, 2);
        const auto tips = TakeTips();
        if (!c.tips.empty()) {
            EXPECT_EQ(tips, c.tips);
        }
        EXPECT_THAT(tips, testing::Not(testing::Contains(text::Get("tip_upload_success"))));
    }
}

// The time of a run is taken when it starts, whatever becomes of it.
TEST_F(CloudSyncTest, ARunTakesItsTimeWhenItStartsAndBeforeTheStoryOnlyTheManualOneGoes) {
    UseServer("http://127.0.0.1:9");
    data()._game_progress = eGameProgress::Map40Clear;
    const int64_t now = OfflineManager::Instance()->GetTime();
    D::SetLastSaveTime(now - 1801);
    ASSERT_TRUE(sync().SaveAll(CloudSync::kPeriodic));
    EXPECT_GE(D::GetLastSaveTime(), now);
    ASSERT_TRUE(Settle([] { return !sync().uploading(); }));
    EXPECT_GE(D::GetLastSaveTime(), now);
    EXPECT_FALSE(sync().SaveAll(CloudSync::kPeriodic));

    // Before the story begins only the player's own upload goes.
    data()._game_progress = eGameProgress::FirstRun;
    D::SetLastSaveTime(now - 5000);
    EXPECT_FALSE(sync().SaveAll(CloudSync::kPeriodic));
    EXPECT_FALSE(sync().SaveAll(CloudSync::kPurchase));
    EXPECT_EQ(D::GetLastSaveTime(), now - 5000);
    EXPECT_TRUE(sync().SaveAll(CloudSync::kManual));
    EXPECT_GE(D::GetLastSaveTime(), now);
    ASSERT_TRUE(Settle([] { return !sync().uploading(); }));
}

// Code 2 of the user record: the server holds no save for the account. The store's saved part is cleared, nothing of
// the reply is read, and the rest comes down as usual.
TEST_F(CloudSyncTest, AnAccountWithoutAUserRecordComesDownIntoAClearedStore) {
    TakingServer taking;
    UseServer(taking.serving->Url(""));
    taking.user_download = R"({"code":2,"gold":987654,"diamond":4321})";
    data().SetGold(5555);
    Download(false);
    EXPECT_THAT(TakeTips(), testing::ElementsAre(text::Get("tip_login_success")));
    EXPECT_NE(data().GetGold(), 987654);
    EXPECT_NE(data().GetGold(), 5555);
    EXPECT_NE(data().GetDiamond(), 4321);
    const std::lock_guard lock(taking.mutex);
    ASSERT_FALSE(taking.loads.empty());
    EXPECT_EQ(taking.loads.front(), "LoadUserInfo");
    EXPECT_EQ(std::ranges::count(taking.loads, "LoadHeroInfo"), std::ssize(data()._heros));
}

// A server that answers each download piece as it is told to, lets no answer at all reach the game for as many tries
// as it is told to, and notes each piece asked for with the game's time then.
struct ScriptedServer {
    struct Asked {
        std::string piece;  // the address's name, then the bag type and the page, hero or dock index it asks for
        std::string body;
        double at, answered = 0;
    };
    ScriptedServer() {
        server.Post(".*", [this](const httplib::Request& request, httplib::Response& response) {
            const std::string name = request.path.substr(request.path.rfind('/') + 1);
            std::string reply = R"({"code":0})";
            bool unanswered = false;
            int held = 0;
            size_t number = 0;
            if (name.starts_with("Load")) {
                const std::lock_guard lock(mutex);
                const std::string piece = PieceOf(name, request);
                number = asked.size();
                asked.push_back({piece, request.body, now.load()});
                unanswered = std::ranges::count(asked, piece, &Asked::piece) <= unanswered_tries[piece];
                if (const auto found = replies.find(piece); found != replies.end()) reply = found->second;
                held = held_ms[piece];
            }
            // Past the game's time-out of a second.
            if (unanswered) std::this_thread::sleep_for(std::chrono::milliseconds(1300));
            std::this_thread::sleep_for(std::chrono::milliseconds(held));
            if (name.starts_with("Load")) {
                const std::lock_guard lock(mutex);
                asked[number].answered = now.load();
            }
            response.set_content(reply, "application/json");
        });
        serving.emplace(server);
    }
    static std::string PieceOf(const std::string& name, const httplib::Request& request) {
        std::string piece = name;
        for (const char* field : {"bagtype", "pid", "heroindex", "dockid"}) {
            if (request.has_param(field)) piece += " " + request.get_param_value(field);
        }
        return piece;
    }
    std::vector<Asked> Asks() {
        const std::lock_guard lock(mutex);
        return asked;
    }
    std::vector<std::string> Pieces() {
        std::vector<std::string> pieces;
        for (const Asked& each : Asks()) pieces.push_back(each.piece);
        return pieces;
    }
    std::string BodyOf(const std::string& piece) {
        for (const Asked& each : Asks()) {
            if (each.piece == piece) return each.body;
        }
        return "";
    }

    std::mutex mutex;
    std::map<std::string, std::string> replies;   // by piece; the others are answered with bare code 0
    std::map<std::string, int> unanswered_tries;  // by piece: its first tries get no answer
    std::map<std::string, int> held_ms;           // by piece: its answer comes this much later, in real time
    std::vector<Asked> asked;
    std::atomic<double> now = 0;
    httplib::Server server;
    std::optional<Serving> serving;
};

struct CloudDownload : CloudSyncTest {
    CloudDownload() {
        UseServer(script.serving->Url(""));
        D::SetUUID("U1");
        D::SetEmail("p1");
        D::SetPassword("pw");
        D::SetUID(57);
    }
    // Every piece of a run, in its order, for a roster of this many heroes.
    static std::vector<std::string> AllPieces(bool day = true, int heroes = std::ssize(D::Instance()->_heros)) {
        std::vector<std::string> pieces{"LoadUserInfo"};
        for (int h = 0; h < heroes; ++h) pieces.push_back(fmt::format("LoadHeroInfo {}", h));
        for (const auto& [type, pages] : {std::pair{0, 8}, {1, 8}, {2, 6}}) {
            for (int p = 0; p < pages; ++p) pieces.push_back(fmt::format("LoadBag {} {}", type, p));
        }
        for (int d = 0; d < 4; ++d) pieces.push_back(fmt::format("LoadDock {}", d));
        if (day) pieces.push_back("LoadDayInfo");
        return pieces;
    }
    // Steps the run until its scene has started again, telling the server each frame's time first; `each_frame`
    // looks on after each frame.
    void Follow(const std::function<void()>& each_frame = {}, float game_seconds = 120) {
        for (int frames = static_cast<int>(game_seconds / kFrame); frames > 0 && sync().downloading(); --frames) {
            script.now = timing::Now() + kFrame;
            Step();
            AwaitNetwork(*_engine);
            if (each_frame) each_frame();
        }
        ASSERT_FALSE(sync().downloading());
        Step(3);
    }

    ScriptedServer script;
};

TEST_F(CloudDownload, AnIncompleteAccountMakesTheDownloadDoNothingAtAll) {
    const struct {
        const char* what;
        const char* email;
        const char* password;
    } cases[] = {{"no password", "p1", ""}, {"no e-mail", "", "pw"}, {"neither", "", ""}};
    AccountManager& accounts = *AccountManager::Instance();
    for (const auto& [what, email, password] : cases) {
        SCOPED_TRACE(what);
        D::SetEmail(email);
        D::SetPassword(password);
        D::SetLogining(false);
        D::SetLastSaveTime(5);
        accounts.ShowLogin(true);
        Step();
        TakeTips();
        const Ref<CloudSync> before(&sync());
        sync().LoadAll();
        for (int frame = 0; frame < 10; ++frame) {
            AwaitNetwork(*_engine);
            Step();
            EXPECT_FALSE(waiting().active());
        }
        EXPECT_TRUE(before) << "no reload";
        EXPECT_THAT(script.Pieces(), testing::IsEmpty());
        EXPECT_THAT(TakeTips(), testing::IsEmpty());
        EXPECT_FALSE(D::IsLogining());
        EXPECT_EQ(D::GetLastSaveTime(), 5);
        EXPECT_TRUE(accounts._login_dlg->active());
        EXPECT_FALSE(TitleControl::_skip_title);
    }
}

// The pieces go one by one in a fixed order, each with its account; a run that needs no password sends what the
// account has, and only an account without e-mail and password, or a day record without a user id, sends nothing.
TEST_F(CloudDownload, EveryPieceIsAskedForInTurnWithItsAccount) {
    const struct {
        const char* what;
        bool need_password, skip_title;
        const char* email;
        const char* password;
        int uid;
        std::vector<std::string> pieces;
        int roster = 0;  // a roster of this many, the second missing
    } cases[] = {
        {"a roster with a gap", true, true, "p1", "pw", 57, AllPieces(true, 3), 3},
        {"the channel's login shows the title", true, false, "p1", "pw", 57, AllPieces()},
        {"no user id: no day record", true, true, "p1", "pw", 0, AllPieces(false)},
        {"no password needed, an e-mail alone", false, false, "p1", "", 57, AllPieces()},
        {"no password needed, neither", false, false, "", "", 57, {}},
        {"the whole account", true, true, "p1", "pw", 57, AllPieces()},
    };
    for (const auto& [what, need_password, skip_title, email, password, uid, pieces, roster] : cases) {
        SCOPED_TRACE(what);
        if (roster) {
            data()._heros.resize(roster);
            data()._heros[1] = nullptr;
        }
        Ready();
        D::SetUUID("U1");
        D::SetEmail(email);
        D::SetPassword(password);
        D::SetUID(uid);
        D::SetLastSaveTime(5);
        {
            const std::lock_guard lock(script.mutex);
            script.asked.clear();
        }
        TitleControl::_skip_title = !skip_title;
        TakeTips();
        const Ref<CloudSync> before(&sync());
        ASSERT_TRUE(sync().StartLoad(need_password, skip_title));
        int64_t trusted_at_end = 0;
        Follow([&] {
            if (sync().downloading()) trusted_at_end = OfflineManager::Instance()->GetTime();
        });
        EXPECT_EQ(script.Pieces(), pieces);
        EXPECT_FALSE(before) << "the scene started again";
        EXPECT_THAT(TakeTips(), testing::ElementsAre(text::Get("tip_login_success")));
        EXPECT_FALSE(D::IsLogining());
        EXPECT_NEAR(D::GetLastSaveTime(), trusted_at_end, 1);
        EXPECT_EQ(TitleControl::_skip_title, skip_title);
        // An empty password goes as an empty field.
        for (const auto& each : script.Asks()) {
            EXPECT_THAT(each.body, testing::HasSubstr(fmt::format("email={}&password={}", email, password)));
        }
    }
    // The last run's account, in each kind of piece.
    EXPECT_EQ(script.BodyOf("LoadUserInfo"), "uuid=U1&email=p1&password=pw");
    EXPECT_EQ(script.BodyOf("LoadHeroInfo 3"), "uuid=U1&email=p1&password=pw&heroindex=3");
    EXPECT_EQ(script.BodyOf("LoadBag 1 5"), "uuid=U1&email=p1&password=pw&pid=5&bagtype=1");
    EXPECT_EQ(script.BodyOf("LoadDock 2"), "uuid=U1&email=p1&password=pw&dockid=2");
    EXPECT_EQ(script.BodyOf("LoadDayInfo"), "uid=57&email=p1&password=pw");
}

// A server that gives no answer is asked for the same piece again three seconds later, and nothing else goes
// meanwhile; the run ends only once every piece has come down.
TEST_F(CloudDownload, APieceThatGetsNoAnswerIsAskedAgainThreeSecondsLaterBeforeAnythingElse) {
    const struct {
        const char* piece;
        int unanswered;
        const char* next;
    } cases[] = {{"LoadHeroInfo 3", 1, "LoadHeroInfo 4"}, {"LoadDayInfo", 4, nullptr}};
    for (const auto& [piece, unanswered, next] : cases) {
        SCOPED_TRACE(piece);
        Ready();
        D::SetUUID("U1");
        D::SetEmail("p1");
        D::SetPassword("pw");
        D::SetUID(57);
        {
            const std::lock_guard lock(script.mutex);
            script.asked.clear();
            script.unanswered_tries = {{piece, unanswered}};
        }
        TakeTips();
        ASSERT_TRUE(sync().LoadAll());
        bool waited = true;
        Follow([&] {
            const auto asks = script.Asks();
            if (std::ranges::count(asks, std::string(piece), &ScriptedServer::Asked::piece) <= unanswered &&
                sync().downloading()) {
                waited = waited && waiting().active() && D::IsLogining() && TakeTips().empty();
            }
        });
        EXPECT_TRUE(waited) << "the waiting dialog stays up, and nothing is said, until the answer";
        const auto asks = script.Asks();
        std::vector<double> tries;
        for (const auto& each : asks) {
            if (each.piece == piece) {
                tries.push_back(each.at);
                EXPECT_EQ(each.body, script.BodyOf(piece));
            }
        }
        ASSERT_EQ(std::ssize(tries), unanswered + 1);
        // Frames of a fiftieth of a second, summed in floating point.
        for (size_t i = 1; i < tries.size(); ++i) EXPECT_GE(tries[i] - tries[i - 1], 3.0 - 1e-6) << i;
        EXPECT_EQ(asks.size(), AllPieces().size() + unanswered);
        if (next) {
            const auto at = std::ranges::find(asks, std::string(next), &ScriptedServer::Asked::piece);
            ASSERT_NE(at, asks.end());
            EXPECT_GE(at->at, tries.back());
            EXPECT_EQ(std::prev(at)->piece, piece);
        }
        EXPECT_THAT(TakeTips(), testing::ElementsAre(text::Get("tip_login_success")));
        EXPECT_FALSE(D::IsLogining());
    }
}

// The user record's code 0 clears what the cloud save keeps and writes only what came; code 2 clears alone, and the
// pieces after it come down as usual. A hero's reply loses its escaped breaks and its backslashes; the user record's
// texts stay as they came.
TEST_F(CloudDownload, TheUserRecordClearsTheSavedKeysAndThePiecesAfterItStillComeDown) {
    const struct {
        const char* user;
        int64_t gold;  // -1: the key is gone
    } cases[] = {{R"({"code":0,"gold":1234,"team_pos":"x\ny"})", 1234}, {R"({"code":2,"gold":1234})", -1}};
    for (const auto& [user, gold] : cases) {
        SCOPED_TRACE(user);
        Ready();
        D::SetUUID("U1");
        D::SetEmail("p1");
        D::SetPassword("pw");
        data().SetGold(999);
        data().SetDiamond(50);
        D::SetSoundOn(false);
        store::Set("hero0_level", std::string("OLD"));
        store::Set("hero1_level", std::string("OLD"));
        {
            const std::lock_guard lock(script.mutex);
            script.replies = {{"LoadUserInfo", user},
                              {"LoadHeroInfo 0", R"({"code":0,"level":"A\nB\tC"})"},
                              {"LoadHeroInfo 1", R"({"code":0,"level":"{\"lv\":5}"})"}};
        }
        TakeTips();
        ASSERT_TRUE(sync().LoadAll());
        // As they came down, before the new scene reads them.
        std::string heroes[2];
        Follow([&] {
            if (!sync().downloading()) return;
            for (int h = 0; h < 2; ++h) heroes[h] = store::Get<std::string>(fmt::format("hero{}_level", h));
        });
        EXPECT_THAT(TakeTips(), testing::ElementsAre(text::Get("tip_login_success")));
        if (gold < 0) {
            EXPECT_FALSE(store::Has("gold"));
        } else {
            EXPECT_EQ(data().GetGold(), gold);
            EXPECT_EQ(D::GetTeamPositionStr(), R"(x\ny)");
        }
        EXPECT_FALSE(store::Has("diamond"));
        EXPECT_FALSE(D::IsSoundOn()) << "an option is not the cloud save's";
        EXPECT_EQ(heroes[0], "ABC");
        EXPECT_EQ(heroes[1], R"({"lv":5})");
    }
}

// From the first request to the last reply the store is marked as coming down; cut off there, it stays so marked.
TEST_F(CloudDownload, ARunCutOffLeavesTheStoreMarkedAsComingDownAndOnlyOnePieceIsEverUnderWay) {
    script.held_ms = {{"LoadHeroInfo 0", 300}};
    ASSERT_TRUE(sync().LoadAll());
    // The replies come while the game goes on, so that each frame between two pieces is seen.
    int frames_seen = 0;
    for (int frames = 0; frames < 20000 && !std::ranges::count(script.Pieces(), "LoadHeroInfo 6"); ++frames) {
        script.now = timing::Now() + kFrame;
        Step();
        std::this_thread::sleep_for(std::chrono::microseconds(200));
        if (!script.Asks().empty()) {
            ASSERT_TRUE(D::IsLogining()) << script.Pieces().back();
            ++frames_seen;
        }
    }
    ASSERT_EQ(script.Pieces().back(), "LoadHeroInfo 6");
    EXPECT_GT(frames_seen, 7);
    const auto asks = script.Asks();
    for (size_t i = 1; i < asks.size(); ++i) EXPECT_GE(asks[i].at, asks[i - 1].answered) << asks[i].piece;
    EXPECT_GT(asks[2].at - asks[1].at, 1) << "the held hero went unanswered for a while, and the next waited";
    Restart();
    EXPECT_TRUE(D::IsLogining());
}

// Once the last piece has come down: the mark cleared, the login dialog closed, the tip and the time of the last
// upload; the waiting dialog stays up half a second more, and then the scene starts again.
TEST_F(CloudDownload, TheRunEndsWithItsTipUnderTheWaitingDialogAndHalfASecondLaterStartsAgain) {
    AccountManager& accounts = *AccountManager::Instance();
    accounts.ShowLogin(true);
    Step();
    TakeTips();
    const Ref<CloudSync> before(&sync());
    ASSERT_TRUE(sync().LoadAll());
    double tip_at = -1, reload_at = -1;
    bool waiting_up = true;
    Follow([&] {
        if (reload_at < 0 && !before) reload_at = timing::Now();
        if (tip_at < 0 && !TakeTips().empty()) {
            tip_at = timing::Now();
            EXPECT_FALSE(D::IsLogining());
            EXPECT_FALSE(accounts._login_dlg->active());
            EXPECT_NEAR(D::GetLastSaveTime(), OfflineManager::Instance()->GetTime(), 1);
        }
        if (tip_at >= 0 && timing::Now() < tip_at + 0.45) waiting_up = waiting_up && waiting().active();
    });
    EXPECT_TRUE(waiting_up) << "the tip shows under the waiting dialog, which stays until the scene starts again";
    ASSERT_GE(tip_at, 0);
    EXPECT_FALSE(before);
    EXPECT_GE(reload_at - tip_at, 0.5 - 1e-6);
    EXPECT_FALSE(waiting().active());
    EXPECT_TRUE(TitleControl::_skip_title);
}

// A stored device id is one of the three that a download needs: one made up for it would ask for a save that no
// account holds, and the user record's bare code 0 would clear the player's own.
TEST_F(CloudDownload, WithoutAStoredDeviceIdTheDownloadDoesNothing) {
    store::Delete("uuid");
    ASSERT_FALSE(D::HaveUUID());
    data().SetGold(999);
    ASSERT_TRUE(store::Has("gold"));
    sync().LoadAll();
    for (int frame = 0; frame < 10; ++frame) {
        AwaitNetwork(*_engine);
        Step();
        EXPECT_FALSE(waiting().active());
    }
    EXPECT_THAT(script.Pieces(), testing::IsEmpty());
    EXPECT_THAT(TakeTips(), testing::IsEmpty());
    EXPECT_FALSE(store::Has("uuid"));
    EXPECT_TRUE(store::Has("gold"));
}

}  // namespace
