/*
 * Exercises the option control by calling its handlers directly, then reading its private fields,
 * the store, the tips and the other controls it changes. The fixture looks the control up at each
 * use, because Restart and the home button put a new one in its place. A typical test sets stored
 * values or puts in a callback of its own, calls a handler, lets frames pass with Step or RunFor,
 * and checks. TakeTips hands over the tips gathered so far, so it is also called alone to drop
 * older ones.
 */
#include "online/options/option_control.h"

#include <gmock/gmock.h>

#include "core/data_control.h"
#include "core/dlg_all.h"
#include "core/offline_manager.h"
#include "core/utils.h"
#include "core/widgets/button_state.h"
#include "core/widgets/panel_effects.h"
#include "online/realname/chen_mi_data_manager.h"
#include "platform/base/log.h"
#include "platform/scene/timing.h"
#include "platform/store/store.h"
#include "platform/system/application.h"
#include "platform/system/settings.h"
#include "platform/text/text.h"
#include "story/talk_manager.h"
#include "story/title_control.h"
#include "support/game_test.h"
#include "support/taps.h"
#include "ui/heroes/screen/hero_info_control.h"
#include "ui/theme/theme.h"
#include "units/char_control.h"

namespace {

using testing::ElementsAre;
using testing::IsEmpty;

class Options : public GameTest {
protected:
    // The reference is good only until the next Restart or home reload; a test that crosses one
    // must call this again.
    static OptionControl& options() { return *OptionControl::Instance(); }
    static PanelAlphaTo& joystick() { return *options()._control; }
    // The joystick's x from the middle of the screen's foot, as the controls build it.
    static float JoystickX() { return joystick().object().position.x - 900; }

    std::vector<std::string> _log;
};

// Pointers to members let one loop call the handler and read the field and mark of any switch, on
// whichever control is current.
struct Switch {
    const char* key;
    void (OptionControl::*change)();
    bool OptionControl::*field;
    Ref<theme::Selectable> OptionControl::*mark;
    bool fresh;
};

// Three switches begin on and six off, so a change is tried in both directions: soundon goes from
// on to a stored 0, powersave from off to a stored 1.
const Switch kSwitches[] = {
    {"soundon", &OptionControl::OnChangeSound, &OptionControl::_sound_open, &OptionControl::_sound_inside, true},
    {"musicon", &OptionControl::OnChangeMusic, &OptionControl::_music_open, &OptionControl::_music_inside, true},
    {"hidepeizhuang", &OptionControl::OnChangeHidePeiZhuang, &OptionControl::_hidepeizhuang,
     &OptionControl::_hidepeizhuang_inside, false},
    {"op_jhtx", &OptionControl::OnChangeJianHuaTeXiao, &OptionControl::_jianhuatexiao,
     &OptionControl::_jianhuatexiao_inside, false},
    {"op_hidedamage", &OptionControl::OnChangeHideDamageShow, &OptionControl::_hidedamageshow,
     &OptionControl::_hidedamageshow_inside, false},
    {"rightjoystick", &OptionControl::OnChangeRightJoystick, &OptionControl::_right_joystick,
     &OptionControl::_right_joystick_inside, false},
    {"powersave", &OptionControl::OnChangePowerSave, &OptionControl::_powersave, &OptionControl::_powersave_inside,
     false},
    {"autofenjie", &OptionControl::OnChangeAutoFenJie, &OptionControl::_autofenjie, &OptionControl::_autofenjie_inside,
     false},
    {"autolock", &OptionControl::OnChangeAutoLock, &OptionControl::_autolock, &OptionControl::_autolock_inside, true},
};

TEST_F(Options, EachSwitchFlipsItsMarkAndItsKeyAndIsFoundAgainAfterARestart) {
    for (const Switch& s : kSwitches) {
        SCOPED_TRACE(s.key);
        EXPECT_EQ(options().*s.field, s.fresh);
        EXPECT_EQ((options().*s.mark)->selected(), s.fresh);
        // A new game has no key for the switch: the starting state is a default, and the first
        // change writes it.
        EXPECT_FALSE(store::Has(s.key));
        (options().*s.change)();
        EXPECT_EQ(options().*s.field, !s.fresh);
        EXPECT_EQ((options().*s.mark)->selected(), !s.fresh);
        // The fallback of -1 is neither 0 nor 1, so a key that was not written fails here instead
        // of passing as off.
        EXPECT_EQ(store::Get<int>(s.key, -1), s.fresh ? 0 : 1);
    }
    Restart();
    for (const Switch& s : kSwitches) {
        SCOPED_TRACE(s.key);
        EXPECT_EQ(options().*s.field, !s.fresh);
        EXPECT_EQ((options().*s.mark)->selected(), !s.fresh);
    }
    // DataControl's static readers must agree with the control: three switches that began off now
    // read true, and three that began on read false.
    EXPECT_TRUE(DataControl::IsJianHuaTeXiao() && DataControl::IsHideDamageShow() && DataControl::IsAutoFenJie());
    EXPECT_FALSE(DataControl::IsAutoLock() || DataControl::IsSoundOn() || DataControl::IsMusicOn());
}

// The handler moves the cap itself, with no frame in between. The second change goes back to 60,
// which shows that the restarted control knew the switch was on.
TEST_F(Options, PowerSavingHoldsThirtyFramesAtOnceAndAfterARestart) {
    EXPECT_EQ(application::FrameRateCap(), 60);
    options().OnChangePowerSave();
    EXPECT_EQ(application::FrameRateCap(), 30);
    Restart();
    EXPECT_EQ(application::FrameRateCap(), 30);
    options().OnChangePowerSave();
    EXPECT_EQ(application::FrameRateCap(), 60);
}

// Side and control set are independent: going through the sets leaves x alone, while the faintness
// follows the set, 0.1 for joystick only and 1 for joystick with click.
TEST_F(Options, TheJoystickKeepsItsSideAndItsFaintnessAcrossTheControlSets) {
    EXPECT_EQ(options().GetControlSetIndex(), 0);
    // On the left the object's x is 0, so 0 - 900 = -900; on the right it is 1800, which gives
    // 900.
    EXPECT_FLOAT_EQ(JoystickX(), -900);
    EXPECT_FLOAT_EQ(joystick()._target_alpha, 1);

    options().OnClickControlSet_JoystickOnly();
    options().OnChangeRightJoystick();
    EXPECT_FLOAT_EQ(JoystickX(), 900);
    EXPECT_FLOAT_EQ(joystick()._target_alpha, 0.1f);

    options().OnClickControlSet_ClickOnly();
    EXPECT_FALSE(joystick().object().active());
    EXPECT_TRUE(options()._joystick_click_insides[2]->selected());
    EXPECT_FALSE(options()._joystick_click_insides[1]->selected());

    options().OnClickControlSet_JoystickOnly();
    EXPECT_TRUE(joystick().object().active());
    EXPECT_FLOAT_EQ(JoystickX(), 900);
    EXPECT_FLOAT_EQ(joystick()._target_alpha, 0.1f);

    options().OnClickControlSet_JoystickClick();
    EXPECT_FLOAT_EQ(JoystickX(), 900);
    EXPECT_FLOAT_EQ(joystick()._target_alpha, 1);
    EXPECT_EQ(store::Get<int>("controlset_index", -1), 0);

    // The last handler stored 0, so the 2 found after the restart can only come from this write.
    // The side comes from the key that OnChangeRightJoystick left.
    store::Set("controlset_index", 2);
    Restart();
    EXPECT_EQ(options().GetControlSetIndex(), 2);
    EXPECT_FALSE(joystick().object().active());
    EXPECT_FLOAT_EQ(JoystickX(), 900);
}

// The switch touches the buttons alone: a hero wearing the second set keeps it on when the buttons
// that choose between the sets are gone.
TEST_F(Options, HidingTheEquipmentSetsTakesTheirButtonsFromTheHeroScreenAndKeepsTheSetWorn) {
    CharState state = data()._heros[0]->_charState;
    state._unlocked = true;
    data()._heros[0]->SetupState(state);
    // Instance is asked for inside the lambda, so the same call works on the scene that Restart
    // builds. The Step gives the screen a frame before Shown looks for its buttons.
    const auto open_heroes = [this] {
        DlgAll::Instance()->OnClickOpenDlg(HeroInfoControl::kTab);
        Step();
    };
    open_heroes();
    ASSERT_TRUE(Shown("equip_set_0") && Shown("equip_set_1"));
    HeroInfoControl::Instance()->SetHeroEquipSet1();
    options().OnChangeHidePeiZhuang();
    Step();
    EXPECT_FALSE(Shown("equip_set_0") || Shown("equip_set_1"));
    EXPECT_EQ(HeroInfoControl::Instance()->GetCurrentHero()->_charState.second_set(), 1);

    Restart();
    open_heroes();
    EXPECT_FALSE(Shown("equip_set_0") || Shown("equip_set_1"));
    options().OnChangeHidePeiZhuang();
    Step();
    EXPECT_TRUE(Shown("equip_set_0") && Shown("equip_set_1"));
}

// SetOptionUUID does two separate things: it writes the first 23 characters of a long id in
// brackets, and it lets the stored email decide the email label and which of the two buttons
// shows.
TEST_F(Options, ALongDeviceIdIsCutAndTheEmailChoosesBetweenBindAndTheAccountPanel) {
    DataControl::SetUUID("0123456789abcdef0123456789abcdef0123");
    options().SetOptionUUID();
    EXPECT_EQ(options()._uid->text(), "[0123456789abcdef0123456]");
    EXPECT_EQ(options()._email->text(), text::Get("ui_unbind_email"));
    EXPECT_TRUE(options()._bind_btn->active());
    EXPECT_FALSE(options()._account_option_btn->active());

    // The eight characters of the next id are too few to be cut, so the label keeps the earlier
    // text, while the same call still brings the email part up to date.
    const std::string shown = options()._uid->text();
    DataControl::SetUUID("short-id");
    DataControl::SetEmail("ma.chao@example.com");
    options().SetOptionUUID();
    EXPECT_EQ(options()._uid->text(), shown);
    EXPECT_EQ(options()._email->text(), "ma.chao@example.com");
    EXPECT_FALSE(options()._bind_btn->active());
    EXPECT_TRUE(options()._account_option_btn->active());
}

// The link to rate the game looks spent where there is no store page for the game's language, as in English by
// default, and whole where there is one; either way a tap says what it does.
TEST_F(Options, TheRatingLinkLooksSpentWithoutAStorePage) {
    const auto available = [] { return options()._review_btn->Get<ButtonState>()->available(); };
    EXPECT_FALSE(available());
    // The key ends in the language code, so this gives English a page, and the restart builds the
    // button again with that page in place.
    settings::Set("review_url_en", "https://example.com/vellmoor");
    Restart();
    EXPECT_TRUE(available());
}

TEST_F(Options, TheRatingLinkOpensTheStorePageAndPaysNothing) {
    settings::Set("review_url_en", "https://store.example/app");
    Restart();
    std::vector<std::string> opened;
    application::UrlOpened().Connect(*this, [&opened](const std::string& url) { opened.push_back(url); });
    const int diamonds = data().GetDiamond();
    // Older tips are dropped so that the empty list at the end speaks for the tap alone.
    TakeTips();
    options().OnClickReview();
    Step();
    EXPECT_THAT(opened, ElementsAre("https://store.example/app"));
    EXPECT_EQ(data().GetDiamond(), diamonds);
    EXPECT_FALSE(store::Has("review_diamond"));
    EXPECT_THAT(TakeTips(), IsEmpty());
}

// Takes an upload through its possible ends: no valid time, a start that fails, a start finished
// by ManualUploadSaveOver, and no count left. After the first two the waiting dialog must be down
// as soon as the click returns.
TEST_F(Options, AManualUploadNeedsACountAndNeverLeavesTheWaitingDialogUp) {
    Object& waiting = *Utils::Instance()->_wait_dlg;
    EXPECT_EQ(options()._manul_count, 2);
    EXPECT_TRUE(options()._manual_save_btn->available());

    // Offline the time is unknown, and the upload cannot start: the tip says why.
    options().OnClickManualUploadSave();
    EXPECT_FALSE(waiting.active());
    EXPECT_THAT(TakeTips(), ElementsAre(text::Get("tip_network_invalid")));
    // Without a valid server time the next click would stop at the network tip again and not reach
    // the start callback.
    OfflineManager::Instance()->SetCurTime("2024-03-05 07:08:09");
    RunFor(0.1f);
    ASSERT_TRUE(OfflineManager::Instance()->ServerValid());
    options()._start_manual_upload = [] { return false; };
    options().OnClickManualUploadSave();
    EXPECT_FALSE(waiting.active());
    EXPECT_THAT(TakeTips(), ElementsAre(text::Get("tip_unknown_error")));

    int started = 0;
    options()._start_manual_upload = [&started] { return ++started > 0; };
    options().OnClickManualUploadSave();
    Step(2);
    EXPECT_TRUE(waiting.active());
    TakeTips();
    // Called by hand in place of the upload's answer: it takes the waiting dialog down and shows
    // its message as a tip.
    options().ManualUploadSaveOver("uploaded");
    Step(2);
    EXPECT_FALSE(waiting.active());
    EXPECT_THAT(TakeTips(), ElementsAre("uploaded"));
    EXPECT_EQ(started, 1);

    // Zero and below both mean used up. The label still prints the number as it is, even -1, and
    // the click stops at the tip, so started stays at 1.
    for (const int left : {0, -1}) {
        options().SetManualUploadCount(left);
        EXPECT_FALSE(options()._manual_save_btn->available());
        EXPECT_EQ(options()._manual_save_label->text(), text::Format("ui_manual_label", left));
        TakeTips();
        options().OnClickManualUploadSave();
        EXPECT_EQ(started, 1);
        EXPECT_THAT(TakeTips(), ElementsAre(text::Get("tip_manual_count_over")));
    }
}

// The request goes out only when both answers are right: the stored password, and the last eight
// characters of the stored id number with upper and lower case told apart.
TEST_F(Options, DeletionAsksForThePasswordAndTheLastEightCharactersOfTheIdNumber) {
    DataControl::SetPassword("s3cret!");
    std::vector<std::string> asked;
    options()._unregister_asked.Connect([&asked](const std::string& digits) { asked.push_back(digits); });
    std::string id_number = "11010519491231002X";
    // Captured by reference, so the loop changes the stored number just by assigning id_number.
    options()._stored_id_number = [&id_number] { return id_number; };
    options().OnClickZhuXiao();
    Step();
    EXPECT_TRUE(options()._zhuxiao_dlg->active());

    struct Case {
        std::string stored, password, digits, tip;
    };
    // Each row breaks one thing: the password, the case of the final X, an id number of four
    // characters typed in full, and an empty one matched by an empty answer. The last two show
    // that equality is not enough: there must be eight characters to compare.
    for (const auto& [stored, password, digits, tip] :
         {Case{"11010519491231002X", "wrong", "1231002X", "tip_orig_password_wrong"},
          Case{"11010519491231002X", "s3cret!", "1231002x", "tip_resetpassword_sfz8"},
          Case{"002X", "s3cret!", "002X", "tip_resetpassword_sfz8"},
          Case{"", "s3cret!", "", "tip_resetpassword_sfz8"}}) {
        id_number = stored;
        options()._unreg_password->SetText(password);
        options()._unreg_sfz8->SetText(digits);
        options().OnClickConfirmZhuXiao();
        EXPECT_THAT(TakeTips(), ElementsAre(text::Get(tip))) << password << " " << digits;
        EXPECT_TRUE(options()._zhuxiao_dlg->active());
    }
    EXPECT_THAT(asked, IsEmpty());

    id_number = "11010519491231002X";
    options()._unreg_password->SetText("s3cret!");
    options()._unreg_sfz8->SetText("1231002X");
    options().OnClickConfirmZhuXiao();
    EXPECT_THAT(asked, ElementsAre("1231002X"));
    EXPECT_THAT(TakeTips(), IsEmpty());
}

// Answers for the redeem service: GOOD brings 60 diamonds, EMPTY succeeds with none, and other
// codes fail. The code is taken by value because the coroutine goes on half a second after the
// call, when a reference to the caller's string could be dangling. The shared pointer lets the
// caller read the result afterwards.
Routine Redeem(std::string code, std::shared_ptr<GiftCardResult> result) {
    co_await Seconds(0.5f);
    result->success = code == "GOOD" || code == "EMPTY";
    result->diamond = code == "GOOD" ? 60 : 0;
}

TEST_F(Options, ARedeemedCodePaysOnceItsCheckEndsAndNeverReachesTheLog) {
    logging::Written().Connect(*this, [this](logging::Level, const std::string& line) { _log.push_back(line); });
    logging::SetVerbose(true);
    options()._check_gift_card = Redeem;
    const int diamonds = data().GetDiamond();
    options().OnClickDuiHuan();
    Step();

    options().ConfirmDuiHuan();
    RunFor(1);
    EXPECT_THAT(TakeTips(), IsEmpty());

    options()._duihuan_input->SetText("BAD");
    options().ConfirmDuiHuan();
    Step();
    // The waiting dialog is up while the half second runs and down after it; the code dialog stays
    // open after a failure.
    EXPECT_TRUE(options()._duihuan_waiting->active());
    RunFor(1);
    EXPECT_FALSE(options()._duihuan_waiting->active());
    EXPECT_TRUE(options()._duihuan_dlg->active());
    EXPECT_EQ(data().GetDiamond(), diamonds);

    // A success that brings no diamonds says nothing and leaves the dialog open.
    options()._duihuan_input->SetText("EMPTY");
    options().ConfirmDuiHuan();
    RunFor(1);
    EXPECT_THAT(TakeTips(), IsEmpty());
    EXPECT_TRUE(options()._duihuan_dlg->active());
    EXPECT_EQ(data().GetDiamond(), diamonds);

    options()._duihuan_input->SetText("GOOD");
    options().ConfirmDuiHuan();
    RunFor(1);
    EXPECT_EQ(data().GetDiamond(), diamonds + 60);
    EXPECT_FALSE(options()._duihuan_dlg->active());
    EXPECT_THAT(TakeTips(), testing::Contains(text::Get("tip_giftcard_code_success") + "x60"));
    // The verbose setting belongs to the logger and not to the fixture, so the test turns it off
    // again itself.
    logging::SetVerbose(false);
    for (const std::string& line : _log) {
        EXPECT_EQ(line.find("GOOD"), std::string::npos) << line;
        EXPECT_EQ(line.find("BAD"), std::string::npos) << line;
    }
}

TEST_F(Options, WithoutARedeemServiceATypedCodeIsRefusedWithAMessage) {
    options().OnClickDuiHuan();
    options()._duihuan_input->SetText("ANY");
    options().ConfirmDuiHuan();
    Step();
    EXPECT_THAT(TakeTips(), ElementsAre(text::Get("tip_giftcard_unavailable")));
    EXPECT_FALSE(options()._duihuan_waiting->active());
    EXPECT_TRUE(options()._duihuan_dlg->active());
}

TEST_F(Options, ThePasswordOfTheDeletionIsDrawnMasked) {
    options().OnClickZhuXiao();
    options()._unreg_password->SetText("hunter22");
    Step(2);
    // At least one label must exist, or the loop below would pass without having looked at
    // anything.
    const Label* shown = options()._unreg_password->object().GetBelow<Label>();
    ASSERT_NE(shown, nullptr);
    for (const Label* label : options()._unreg_password->object().GetAllBelow<Label>()) {
        EXPECT_EQ(label->text().find("hunter22"), std::string::npos);
    }
}

TEST_F(Options, LogoutWipesTheStoreAndQuits) {
    DataControl::SetEmail("ma.chao@example.com");
    DataControl::SetPassword("s3cret!");
    ChenMiDataManager::SetRealName("张三");
    ChenMiDataManager::SetShenFenZheng("11010519491231002X");
    ChenMiDataManager::SetBirthDay(713699);
    store::Set("misc_foreign", 1);
    // A static flag is no part of the store, so wiping the store would not reset it. It starts as
    // true here so that its return to false shows.
    TitleControl::_skip_title = true;
    options().OnClickConfirmLogout();
    RunFor(1);
    EXPECT_TRUE(application::Quitting());
    EXPECT_FALSE(TitleControl::_skip_title);
    EXPECT_FALSE(store::Has("email"));
    EXPECT_FALSE(store::Has("misc_foreign")) << "the whole store, not only the game's keys";
    EXPECT_EQ(DataControl::GetPassword(), "");
    EXPECT_EQ(ChenMiDataManager::GetRealName(), "");
    EXPECT_EQ(ChenMiDataManager::GetShenFenZheng(), "");
    EXPECT_FALSE(ChenMiDataManager::HasBirthDay());
}

// The stored control set is applied before the stored side: set 0 on the right starts on the right.
TEST_F(Options, AtEachStartTheControlSetIsAppliedBeforeTheSide) {
    struct Case {
        int set;
        bool right;
        float x;
        float alpha;
        bool shown;
    };
    // Only set 1 is faint. Set 2 hides the joystick, yet x and alpha still hold 900 and 1. The
    // last row returns to the left after three on the right, so the side is read anew at each
    // start.
    for (const auto& [set, right, x, alpha, shown] : {Case{0, true, 900, 1, true}, Case{1, true, 900, 0.1f, true},
                                                      Case{2, true, 900, 1, false}, Case{0, false, -900, 1, true}}) {
        SCOPED_TRACE(fmt::format("set {} right {}", set, right));
        store::Set("controlset_index", set);
        store::Set("rightjoystick", right ? 1 : 0);
        Restart();
        EXPECT_EQ(options().GetControlSetIndex(), set);
        EXPECT_EQ(options()._right_joystick, right);
        EXPECT_FLOAT_EQ(JoystickX(), x);
        EXPECT_FLOAT_EQ(joystick()._target_alpha, alpha);
        EXPECT_EQ(joystick().object().active(), shown);
        for (int i = 0; i < 3; ++i) EXPECT_EQ(options()._joystick_click_insides[i]->selected(), i == set) << i;
    }
}

TEST_F(Options, ADeviceIdIsCutOnlyWhenLongerThanThirtyCharacters) {
    struct Case {
        std::string uuid, shown;
    };
    // The limit lies between the first two rows: 30 characters leave the label alone, 31 are cut
    // to the 23 from a to w. Dashes count too: 8 + 4 + 4 + 4 characters and three dashes make 23.
    for (const auto& [uuid, shown] :
         {Case{std::string(30, 'a'), "OLD"}, Case{"abcdefghijklmnopqrstuvwxyz01234", "[abcdefghijklmnopqrstuvw]"},
          Case{"3f2504e0-4f89-11d3-9a0c-0305e82c3301", "[3f2504e0-4f89-11d3-9a0c]"}}) {
        options()._uid->SetText("OLD");
        DataControl::SetUUID(uuid);
        options().SetOptionUUID();
        EXPECT_EQ(options()._uid->text(), shown) << uuid;
    }
}

TEST_F(Options, HomeReloadsTheSceneToTheTitleAndKeepsTheStore) {
    data().SetGold(500);
    TitleControl::_skip_title = true;
    options().SetManualUploadCount(0);
    // Kept only to compare addresses; it must not be dereferenced after the reload.
    const OptionControl* before = &options();
    // At this speed 0.3 real seconds are 0.75 game seconds, so a half-second wait in game time
    // would be over by the first check. In real time it ends between 0.3 and 0.8.
    timing::SetScale(2.5f);
    options().OnClickHome();
    // Half a second of real time, however fast the game runs.
    RunFor(0.3f);
    EXPECT_EQ(&options(), before);
    EXPECT_FALSE(TitleControl::_skip_title);
    RunFor(0.5f);
    EXPECT_NE(&options(), before);
    EXPECT_FALSE(application::Quitting());
    EXPECT_EQ(data().GetGold(), 500);
    // The count was set to 0 above, so 2 is the starting value of a newly built control.
    EXPECT_EQ(options()._manul_count, 2);
    timing::SetScale(1);
}

}  // namespace

namespace {

// Each button of the map's right-hand block, by its x on the canvas.
std::vector<float> RightBlockXs() {
    std::vector<float> xs;
    for (const Object* button : TalkManager::Instance()->_bottom_right_p->children())
        xs.push_back(button->WorldPosition().x);
    return xs;
}

TEST_F(Options, TheMapButtonsChangeSidesInMirrorImageAndStayOnTheScreen) {
    const float edge = Canvas::Bounds().size().x / 2;
    const std::vector<float> right = RightBlockXs();
    ASSERT_GE(right.size(), 3u);
    options().OnChangeRightJoystick();
    Step();
    // The comma expression restarts the game and then measures again. Elements of a braced list
    // are evaluated left to right, so the first list is taken before the restart and the second
    // after it.
    for (const std::vector<float>& xs : {RightBlockXs(), (Restart(), RightBlockXs())}) {
        ASSERT_EQ(xs.size(), right.size());
        for (size_t i = 0; i < xs.size(); ++i) {
            EXPECT_FLOAT_EQ(xs[i], -right[i]);
            EXPECT_LT(std::abs(xs[i]), edge);
        }
    }
    // The restart kept the joystick on the right, so this change sends it left and the buttons
    // back to where they began, exactly and without a Step.
    options().OnChangeRightJoystick();
    EXPECT_EQ(RightBlockXs(), right);
}

}  // namespace

namespace {

class ChannelOptions : public Options {
protected:
    // googletest runs the constructor before SetUp and the test body, so the test needs no Restart
    // of its own for the id.
    ChannelOptions() { settings::Set("application_id", "com.torvane.quillfen.mi"); }
};

TEST_F(ChannelOptions, AChannelBuildHidesTheStoreLinksAndTheAccountPanelAndGreysTheUpload) {
    EXPECT_FALSE(options()._review_btn->active());
    EXPECT_FALSE(options()._editinfo_btn->active());
    EXPECT_FALSE(options()._manual_save_btn->available());
    DataControl::SetEmail("10086");
    options().SetOptionUUID();
    EXPECT_FALSE(options()._bind_btn->active());
    EXPECT_FALSE(options()._account_option_btn->active());
}

TEST_F(Options, TheRealNameButtonBelongsToTheChineseEdition) {
    settings::Set("language", "zh");
    Restart();
    EXPECT_TRUE(options()._sfz_btn->active());
}

// _netstates[0] is the online icon and _netstates[1] the offline one; they must swap together, so
// that one of them is up before and after.
TEST_F(Options, TheNetworkIconTurnsOnlineWhenTheClockAcceptsAServerTime) {
    EXPECT_FALSE(options()._netstates[0]->active());
    EXPECT_TRUE(options()._netstates[1]->active());
    OfflineManager::Instance()->SetCurTime("2024-03-05 07:08:09");
    Step();
    EXPECT_TRUE(options()._netstates[0]->active());
    EXPECT_FALSE(options()._netstates[1]->active());
    // The real-name button belongs to the Chinese edition.
    EXPECT_FALSE(options()._sfz_btn->active());
}

}  // namespace
