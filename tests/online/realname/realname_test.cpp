/*
 * Drives the real-name registration, the notice that stops minors and the spending limits inside a
 * running game. Tests move the device clock, the system locale and the settings to reach each
 * case. An identity enters through a dialog or directly as the server's answer and is kept by
 * ChenMiDataManager. The age worked out from its birthday and the clock then decides what Chenmi
 * shows and what Utils::CheckBuyForbid refuses. Stored values outlive Restart(), which stands for
 * the next launch, so the order of storing, moving the clock and restarting matters throughout.
 */
#include <cstdlib>
#include <filesystem>

#include "core/test_bed.h"
#include "online/realname/buy_forbid.h"
#include "online/realname/chen_mi_data_manager.h"
#include "online/realname/chen_mi_ui.h"
#include "online/realname/chenmi.h"
#include "online/realname/shiming.h"
#include "platform/store/files.h"
#include "platform/store/secrets.h"
#include "platform/store/store.h"
#include "platform/system/application.h"
#include "platform/system/settings.h"
#include "platform/text/text.h"
#include "platform/ui/probe.h"
#include "platform/ui/widgets/input_field.h"
#include "platform/ui/widgets/label.h"
#include "story/title_control.h"
#include "support/game_test.h"

namespace {

using Id = ChenMiDataManager;

// Builds the day numbers that the stored birthday and the last game day are compared with, so
// expected values go through the same conversion as the code under test.
int Day(int year, int month, int day) {
    return Id::DayNumber({.year = year, .month = month, .day = day});
}

// The Chinese edition on a mainland Chinese system, on a device clock of 2026-06-01 unless a test moves it.
class RealNameTest : public GameTest {
protected:
    // The locale, the language setting and the clock must all be in place before a test's first
    // frame, because the watch is only kept when both the edition and the system are mainland
    // Chinese.
    RealNameTest() {
        setenv("LC_ALL", "zh_CN.UTF-8", 1);
        settings::Set("language", "zh");
        device_clock::Replace({.year = 2026, .month = 6, .day = 1, .hour = 9});
    }
    // The environment variable and the replaced clock belong to the whole process and would
    // otherwise leak into whichever test runs next.
    ~RealNameTest() override {
        unsetenv("LC_ALL");
        device_clock::Restore();
    }

    // Looks the instance up on every call, so a test can go on using it after Restart() without
    // holding a pointer from before.
    static Chenmi& watchdog() { return *Chenmi::Instance(); }
    static ChenMiUI& entry() { return *ChenMiUI::Instance(); }

    // Registers a number as though the server had accepted it.
    static void Register(const std::string& sfz) { entry().OnCheckedSfz(true, "张三", sfz); }

    // Fills in the dialog as a player would and confirms it. The texts go in after opening,
    // because opening fills the fields from the stored identity and would overwrite them. Local
    // refusals and the request to the server both start from the confirm click.
    void Enter(const std::string& name, const std::string& sfz) {
        entry().ShowEditInfo();
        Step();
        entry()._realname->SetText(name);
        entry()._shenfenzheng->SetText(sfz);
        entry().OnClickConfirmEditInfo();
    }

    // Everything that lies in the data folder, secrets aside, as one text.
    std::string PlainFiles() {
        // Values set during this frame must be on disk before the folder is read, or a search for
        // a leaked name could succeed merely because nothing had been written yet.
        store::CommitFrame();
        std::string all;
        // The loop variable hides the fixture's entry() here: it is a directory entry, not the
        // dialog.
        for (const auto& entry : std::filesystem::recursive_directory_iterator(_folder.path())) {
            if (!entry.is_regular_file() || entry.path().filename().string().starts_with("secrets")) continue;
            all += files::Read(entry.path().string()).value_or("");
        }
        return all;
    }
};

// Valid numbers end in the check code of their first 17 digits; each invalid one breaks exactly one rule.
TEST_F(RealNameTest, IdNumbersPassOnlyWithLengthDateAndCheckCode) {
    // The first row worked through: the weighted sum of its first 17 digits is 219, which leaves
    // 10 when divided by 11, and remainder 10 calls for the check code "2". The same number ending
    // in "3" is therefore refused further down. Rows that break the date or the length carry the
    // other rules, so a failure points at one of them.
    const struct {
        const char* id;
        bool valid;
        int birthday;  // when valid
    } cases[] = {
        {"990000198001010012", true, Day(1980, 1, 1)},
        {"99000020120615003X", true, Day(2012, 6, 15)},  // remainder 2: "X"
        {"99000020120615003x", true, Day(2012, 6, 15)},  // the small letter as well
        {"990000200803010022", true, Day(2008, 3, 1)},
        {"990000197901010021", true, Day(1979, 1, 1)},  // remainder 0: "1"
        {"990000198508080060", true, Day(1985, 8, 8)},  // remainder 1: "0"
        {"990000198001010013", false, 0},               // wrong check code
        {"990000201206150030", false, 0},               // "0" where "X" is due
        {"99000019800101001", false, 0},                // 17 characters
        {"9900001980010100120", false, 0},              // 19
        {"", false, 0},
        {"99000020080230001X", false, 0},  // 30 February
        {"990000200813010018", false, 0},  // month 13
        {"990000200800010019", false, 0},  // month 0
        {"99000A198001010012", false, 0},  // a letter among the first 17
        {"9900001980+1010012", false, 0},  // a sign in the date
        {"990000198001010012 ", false, 0},
        {"99000019800101001Y", false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        const auto birthday = Id::Validate(c.id);
        EXPECT_EQ(birthday.has_value(), c.valid);
        if (c.valid) {
            EXPECT_EQ(*birthday, c.birthday);
        }
        EXPECT_FALSE(Id::HasBirthDay()) << "validating stores nothing";
        // Check is Validate plus storing: it gives the same verdict and keeps the birthday on a
        // pass. That is why the stored birthday is looked at both before and after this call.
        EXPECT_EQ(Id::Check(c.id), c.valid);
        EXPECT_EQ(Id::HasBirthDay(), c.valid) << "only an accepted number stores its birthday";
        if (c.valid) {
            EXPECT_EQ(Id::GetBirthDay(), c.birthday);
        }
        // Removes the birthday that an accepted number has just stored, since the next row starts
        // by expecting none.
        store::DeleteAll();
    }
}

// The expected ages fit a comparison of the day within the year. 1 March 2008 is day 61 of a leap
// year, while 1 March 2026 is day 60, so the player is still 17 and turns 18 on 2 March. In the
// leap year 2016, 1 March is day 61 again and the age of 8 is reached on the date itself. An age
// of 0 is also the answer without a birthday, so HasBirthDay is needed to tell the two apart.
TEST_F(RealNameTest, AgeCountsWholeYearsOfDayNumbersAndIsNoneWithoutABirthday) {
    const int born = Day(2008, 3, 1);
    EXPECT_EQ(Id::AgeOn(Day(2026, 3, 1)), 0) << "no birthday is stored yet";
    Id::SetBirthDay(born);
    const struct {
        int today, age;
    } cases[] = {
        {Day(2026, 3, 1), 17}, {Day(2026, 3, 2), 18}, {Day(2016, 2, 29), 7}, {Day(2016, 3, 1), 8},  // both leap
        {Day(2008, 3, 1), 0},  {Day(2000, 1, 1), 0},                                                // before the birth
    };
    for (const auto& c : cases) EXPECT_EQ(Id::AgeOn(c.today), c.age) << c.today;
}

TEST_F(RealNameTest, AnUnregisteredPlayerIsAskedOnceAfterTenSeconds) {
    ASSERT_TRUE(watchdog().watching());
    RunFor(9.5f);
    EXPECT_FALSE(watchdog().showing()) << "not in the first ten seconds";
    RunFor(1);
    ASSERT_TRUE(watchdog().showing());
    EXPECT_EQ(watchdog()._desc->text(), text::Get("realname_need"));

    // For an unregistered player the confirm button merely closes the notice, and it stays closed
    // for the rest of this run. For a minor the same button quits the game.
    watchdog().OnConfirmClicked();
    RunFor(5);
    EXPECT_FALSE(watchdog().showing()) << "the request may be put off";
    EXPECT_FALSE(application::Quitting());

    Restart();
    RunFor(11);
    EXPECT_TRUE(watchdog().showing()) << "again after the next start";
}

// The ten seconds run on while the title is up, but the notice waits for play to begin. After 15
// seconds on the title it therefore appears within the first half second of play rather than ten
// seconds later.
TEST_F(RealNameTest, TheTitleIsLeftInPeace) {
    BringBackTitle();
    RunFor(15);
    EXPECT_FALSE(watchdog().showing());
    Play();
    RunFor(0.5f);
    EXPECT_TRUE(watchdog().showing());
}

TEST_F(RealNameTest, ANewDayResetsTheDaysPlayRecord) {
    EXPECT_EQ(Id::GetLastGameDay(), Day(2026, 6, 1));
    Id::SetGameSecond(50);
    Restart();
    EXPECT_EQ(Id::GetGameSecond(), 50) << "the same day";
    // One minute past midnight is enough: the day changes with the calendar date, not after 24
    // hours of play. The restart makes the game compare the clock with the stored last day.
    device_clock::Replace({.year = 2026, .month = 6, .day = 2, .hour = 0, .minute = 1});
    Restart();
    EXPECT_EQ(Id::GetLastGameDay(), Day(2026, 6, 2));
    EXPECT_EQ(Id::GetGameSecond(), 0);

    // A channel build keeps no watch, but its day still begins, and the age is still reckoned.
    Id::SetBirthDay(Day(2011, 6, 15));
    Id::SetGameSecond(50);
    settings::Set("application_id", "quillfen.nearme.gamecenter");
    device_clock::Replace({.year = 2026, .month = 6, .day = 3, .hour = 8});
    Restart();
    EXPECT_FALSE(watchdog().watching());
    EXPECT_EQ(Id::GetLastGameDay(), Day(2026, 6, 3));
    EXPECT_EQ(Id::GetGameSecond(), 0);
    // Born on 15 June 2011, the player is still 14 on 3 June 2026 and turns 15 twelve days later.
    EXPECT_EQ(watchdog().age(), 14);

    // A clock put back finds no new day.
    settings::Set("application_id", "");
    // The day change above set the counter to 0, so it needs a fresh value to show that it
    // survives a clock moved back. The last game day stays at 3 June and only a later day replaces
    // it.
    Id::SetGameSecond(50);
    device_clock::Replace({.year = 2026, .month = 6, .day = 1, .hour = 8});
    Restart();
    EXPECT_TRUE(watchdog().watching());
    EXPECT_EQ(Id::GetLastGameDay(), Day(2026, 6, 3));
    EXPECT_EQ(Id::GetGameSecond(), 50);
}

TEST_F(RealNameTest, AMinorCanOnlyQuitAndAdultsAreLeftAlone) {
    Register("990000201001010041");  // 16 on this day
    Restart();
    RunFor(11);
    ASSERT_TRUE(watchdog().showing());
    EXPECT_EQ(watchdog()._desc->text(), text::Get("realname_curfew"));
    // Hiding the notice does not start the ten seconds over: for a minor it is back in the next
    // frame, so closing it gains no playing time.
    watchdog().Hide();
    Step();
    EXPECT_TRUE(watchdog().showing()) << "the stop notice comes straight back";

    // The age follows the device clock, so the same stored number makes an adult here. Moving the
    // clock back to 2026 below makes the player 16 again and brings the notice back.
    device_clock::Replace({.year = 2028, .month = 1, .day = 2, .hour = 3});  // 18 now, and at night
    Restart();
    RunFor(11);
    EXPECT_FALSE(watchdog().showing());

    device_clock::Replace({.year = 2026, .month = 6, .day = 1, .hour = 14});
    Restart();
    RunFor(11);
    watchdog().OnConfirmClicked();
    EXPECT_TRUE(application::Quitting());
}

TEST_F(RealNameTest, NoNoticeInTheEnglishEditionOnATraditionalSystemOrInReview) {
    Id::SetBirthDay(Day(2014, 1, 1));  // a minor
    const std::function<void()> editions[] = {
        [] { settings::Set("language", "en"); },
        [] { setenv("LC_ALL", "zh_TW.UTF-8", 1); },
        [] { setenv("LC_ALL", "zh_HK.UTF-8", 1); },
    };
    // Each entry breaks one condition of the mainland Chinese edition, and the end of the loop
    // body restores both, so no case hides behind the one before it.
    for (const auto& edition : editions) {
        edition();
        // A last day of 0 and a count of 50 are values that the start of a day would overwrite, so
        // finding them unchanged shows that none was begun.
        Id::SetLastGamehDay(0);
        Id::SetGameSecond(50);
        Restart();
        RunFor(11);
        EXPECT_FALSE(watchdog().watching());
        EXPECT_FALSE(watchdog().showing());
        // Nor does the day begin, nor the age get reckoned.
        EXPECT_EQ(Id::GetLastGameDay(), 0);
        EXPECT_EQ(Id::GetGameSecond(), 50);
        EXPECT_EQ(watchdog().age(), 0);
        setenv("LC_ALL", "zh_CN.UTF-8", 1);
        settings::Set("language", "zh");
    }
    Restart();
    // Everything else here would bring up the notice: the edition is mainland Chinese again and
    // the stored birthday makes the player 12. Only the review answer holds it back.
    watchdog()._in_review = [] { return true; };
    RunFor(11);
    EXPECT_FALSE(watchdog().showing());
    EXPECT_EQ(watchdog()._desc->text(), text::Get("realname_curfew")) << "only the text changes";
}

TEST_F(RealNameTest, TheEntryDialogChecksLocallyThenAsksTheServer) {
    std::vector<std::pair<std::string, std::string>> asked;
    // Takes the place of the request to the server and records what would be sent. No answer comes
    // by itself, so the test gives it later by calling OnCheckedSfz.
    entry()._check_sfz = [&](const std::string& name, const std::string& sfz) { asked.emplace_back(name, sfz); };

    // The spending gate opens this dialog in the English edition too, where it speaks English.
    text::SetLanguage(Language::English);
    // Three tries that must fail before any request is made: no name, no number, and a number with
    // the wrong check code. An empty field is reported as such and the number is not judged at
    // all.
    Enter("", "990000198001010012");
    Enter("张三", "");
    Enter("张三", "990000198001010013");
    EXPECT_EQ(TakeTips(), (std::vector<std::string>{text::Get("tip_realname_empty"), text::Get("tip_realname_empty"),
                                                    text::Get("tip_realname_wrong")}));
    EXPECT_TRUE(asked.empty());
    // The last refusal comes in under the fields as its tip fades, and stays.
    const auto refusal_shown = [] { return probe::IsVisible(entry()._refusal->object()); };
    EXPECT_FALSE(entry()._refusal->object().active()) << "no empty line holds its room while the tip says it";
    // Three seconds let the tip fade, after which the refusal line under the fields takes over the
    // message.
    RunFor(3);
    EXPECT_TRUE(refusal_shown());
    EXPECT_EQ(entry()._refusal->text(), text::Get("tip_realname_wrong"));

    // A refusal still on its way is dropped by the next try.
    Enter("", "");
    EXPECT_EQ(TakeTips(), std::vector<std::string>{text::Get("tip_realname_empty")});
    // Confirmed before the earlier tip has faded. The wait that follows would bring up the earlier
    // refusal if this try had not cancelled it.
    Enter("张三", "990000201001010041");
    RunFor(3);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].first, "张三");
    EXPECT_EQ(asked[0].second, "990000201001010041");
    EXPECT_FALSE(Id::HasBirthDay()) << "nothing is kept before the server accepts";

    EXPECT_FALSE(refusal_shown()) << "a new try clears the last refusal";
    // A refusal by the server leaves the dialog open and stores nothing, so the player can correct
    // the entry. Acceptance, further down, stores name, number and birthday, updates the age
    // without a restart and closes the dialog.
    entry().OnCheckedSfz(false, "张三", "990000201001010041");
    EXPECT_EQ(TakeTips(), std::vector<std::string>{text::Get("tip_realname_failed")});
    RunFor(3);
    EXPECT_EQ(entry()._refusal->text(), text::Get("tip_realname_failed"));
    EXPECT_TRUE(refusal_shown());
    EXPECT_FALSE(Id::HasBirthDay());
    EXPECT_TRUE(Id::GetShenFenZheng().empty());
    EXPECT_TRUE(entry().showing());

    entry().OnCheckedSfz(true, "张三", "990000201001010041");
    EXPECT_EQ(TakeTips(), std::vector<std::string>{text::Get("tip_realname_done")});
    EXPECT_EQ(Id::GetRealName(), "张三");
    EXPECT_EQ(Id::GetShenFenZheng(), "990000201001010041");
    EXPECT_EQ(Id::GetBirthDay(), Day(2010, 1, 1));
    EXPECT_EQ(watchdog().age(), 16);
    EXPECT_FALSE(entry().showing());
}

// A registered number opens starred but for its first characters; left so, it stands for itself, and a keystroke on
// it starts a new number.
TEST_F(RealNameTest, TheStoredNumberOpensMaskedAndIsKeptUnlessRetyped) {
    std::vector<std::string> asked;
    entry()._check_sfz = [&](const std::string&, const std::string& sfz) { asked.push_back(sfz); };
    Register("990000198001010012");
    // Drops the success tip of the registration, so that the check near the end finds only the tip
    // of the empty number.
    TakeTips();
    InputField& number = *entry()._shenfenzheng;
    const auto type = [&number](std::string text, input::Event::Key key = input::Event::Key::None) {
        // The members of a braced initializer are evaluated in order, so the kind is read from the
        // text before the next member moves it away. Swapping the two would turn typed text into
        // key events.
        number.Type({.kind = text.empty() ? input::Event::Kind::Key : input::Event::Kind::Text,
                     .text = std::move(text),
                     .key = key});
    };

    entry().ShowEditInfo();
    Step();
    EXPECT_EQ(entry()._realname->text(), "张三");
    EXPECT_EQ(number.text(), "9900******");
    for (const std::string& shown : probe::VisibleTexts())
        EXPECT_EQ(shown.find("0012"), std::string::npos) << "the characters that reset the password are not shown";
    entry().OnClickConfirmEditInfo();
    EXPECT_EQ(asked, std::vector<std::string>{"990000198001010012"}) << "confirmed untouched: the stored number";

    // The confirmed number was never accepted, so the stored one is unchanged and reopening shows
    // its mask again.
    entry().ShowEditInfo();
    number.Focus();
    type("9");
    EXPECT_EQ(number.text(), "9") << "typing replaces the mask";
    // Only the first keystroke replaces the mask. These 17 characters are added to the "9" already
    // there and make up the full 18.
    type("90000201001010041");
    entry().OnClickConfirmEditInfo();
    EXPECT_EQ(asked.back(), "990000201001010041");

    entry().ShowEditInfo();
    number.Focus();
    type("990000201001010041");
    EXPECT_EQ(number.text(), "990000201001010041") << "a whole number pasted onto the mask";
    type("5");
    EXPECT_EQ(number.text(), "990000201001010041") << "and no more than a number's length";

    entry().ShowEditInfo();
    number.Focus();
    // One backspace removes the whole mask instead of its last star. A partly erased mask would be
    // neither the stored number nor a new one.
    type("", input::Event::Key::Backspace);
    EXPECT_EQ(number.text(), "") << "erasing clears it";
    entry().OnClickConfirmEditInfo();
    EXPECT_EQ(TakeTips(), std::vector<std::string>{text::Get("tip_realname_empty")});
    // Two requests in all: the untouched number and the retyped one. The pasted number was never
    // confirmed, and the empty field was refused before asking.
    EXPECT_EQ(asked.size(), 2u);
    EXPECT_EQ(Id::GetShenFenZheng(), "990000198001010012") << "nothing stored changes before the server accepts";
}

// The mask has six stars whatever the length, and a short number shows fewer of its own
// characters. TypedOver keeps the longest unchanged beginning and end and returns what stands
// between them: from "9900****" to "9900**12**" the beginning "9900**" and the end "**" stay,
// which leaves "12". When characters were only removed the result is empty.
TEST(RealNameMask, StarsAllButTheFirstCharactersAndTellsWhatWasTypedOverIt) {
    EXPECT_EQ(ChenMiUI::MaskedIdNumber("990000198001010012"), "9900******");
    EXPECT_EQ(ChenMiUI::MaskedIdNumber("99000019800101"), "9900******") << "the length does not show";
    EXPECT_EQ(ChenMiUI::MaskedIdNumber("123"), "1******");
    const struct {
        std::string_view before, after, typed;
    } cases[] = {
        {"9900****", "9900****5", "5"}, {"9900****", "59900****", "5"}, {"9900****", "99005****", "5"},
        {"9900****", "9900***", ""},    {"9900****", "", ""},           {"9900****", "9900**12**", "12"},
        {"9900****", "9900****", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(ChenMiUI::TypedOver(c.before, c.after), c.typed) << c.after;
}

TEST_F(RealNameTest, ASuccessfulRegistrationStartsTheWaitingTitleAndClosesTheNotice) {
    BringBackTitle();
    RunFor(6);
    TitleControl& title = *TitleControl::Instance();
    // Replaces the account check with one that opens the registration dialog, which leaves the
    // title waiting after the click. The accepted registration is then what lets play begin.
    title._check_account = [] { ChenMiUI::Instance()->ShowEditInfo(); };
    title.OnClickTitle();
    ASSERT_TRUE(title.WaitingRealPlayGame());
    watchdog().Show();
    Register("990000198001010012");
    EXPECT_FALSE(title.WaitingRealPlayGame()) << "play has begun";
    EXPECT_FALSE(watchdog().showing());
}

// The name and the number are asked for in fields of one width, one under the other, whatever their hints say, in
// both dialogs that ask for them and in both languages.
TEST_F(RealNameTest, TheTwoFieldsLineUp) {
    Shiming& older = *Shiming::Instance();
    for (const Language language : {Language::English, Language::Chinese}) {
        text::SetLanguage(language);
        entry().ShowEditInfo();
        older.Show();
        RunFor(0.5f);
        // Pairs name over number for each dialog. The two dialogs are compared within themselves
        // and not with each other.
        const std::pair<Object*, Object*> forms[] = {{&entry()._realname->object(), &entry()._shenfenzheng->object()},
                                                     {&older._name_input->object(), &older._code_input->object()}};
        for (const auto& [name, number] : forms) {
            SCOPED_TRACE(name->name);
            const Rect upper = probe::ScreenRect(*name), lower = probe::ScreenRect(*number);
            EXPECT_NEAR(upper.size().x, lower.size().x, 0.5f);
            EXPECT_NEAR(upper.min.x, lower.min.x, 0.5f);
        }
        // Both dialogs are closed before the language changes, so the next round measures them
        // freshly opened with the other hints.
        older.Hide();
        entry().CloseEditInfo();
    }
}

TEST_F(RealNameTest, NotFromTheMainlandRegistersTheSettingsAdultOffline) {
    RunFor(11);
    ASSERT_TRUE(watchdog().showing());
    entry().ShowEditInfo();
    text::SetLanguage(Language::English);
    // Registers a fixed name and the number from the settings without asking the server. That
    // number has to belong to an adult, or the player would meet the stop notice at once.
    entry().OnClickNotMainLandInfo();
    EXPECT_EQ(TakeTips(), std::vector<std::string>{text::Get("tip_realname_thanks")});
    EXPECT_EQ(Id::GetRealName(), "NoMainLand");
    EXPECT_EQ(Id::GetShenFenZheng(), settings::Get("realname_outside_mainland_id"));
    EXPECT_GE(Chenmi::GetAge(), 18);
    EXPECT_FALSE(entry().showing());
    EXPECT_FALSE(watchdog().showing());

    // A setting that is no valid number registers nobody, but the notice still closes.
    Id::ForgetIdentity();
    store::DeleteAll();
    settings::Set("realname_outside_mainland_id", "990000198001010013");
    watchdog().Show();
    entry().ShowEditInfo();
    Step();
    entry().OnClickNotMainLandInfo();
    EXPECT_TRUE(Id::GetShenFenZheng().empty());
    EXPECT_FALSE(Id::HasBirthDay());
    EXPECT_TRUE(entry().showing());
    EXPECT_FALSE(watchdog().showing());
}

TEST_F(RealNameTest, NameAndNumberAreKeptOnlyWithTheSecrets) {
    Register("990000198001010012");
    EXPECT_EQ(secrets::Get("realname"), "张三");
    EXPECT_EQ(secrets::Get("sfz"), "990000198001010012");
    EXPECT_FALSE(store::Find("realname"));
    EXPECT_FALSE(store::Find("sfz"));
    const std::string plain = PlainFiles();
    EXPECT_EQ(plain.find("990000198001010012"), std::string::npos);
    EXPECT_EQ(plain.find("张三"), std::string::npos);

    // Clearing the server data has to reach the secrets as well, although they are kept apart from
    // the store.
    data().ClearAllServerData();
    EXPECT_TRUE(Id::GetShenFenZheng().empty());
    EXPECT_TRUE(Id::GetRealName().empty());
}

TEST_F(RealNameTest, AnOlderSavesPlainPairMovesToTheSecrets) {
    store::Set("realname", std::string("李四"));
    store::Set("sfz", std::string("990000198001010012"));
    // Reading is what moves an old pair over, so the plain store is looked at only after both
    // getters have run.
    EXPECT_EQ(Id::GetRealName(), "李四");
    EXPECT_EQ(Id::GetShenFenZheng(), "990000198001010012");
    EXPECT_FALSE(store::Find("realname"));
    EXPECT_FALSE(store::Find("sfz"));
    EXPECT_EQ(secrets::Get("sfz"), "990000198001010012");
}

TEST_F(RealNameTest, TheOlderPanelChecksTheNamesFormAndKeepsABirthdayOnlyOnAPass) {
    // A name needs two to five units and nothing but Chinese characters. Those beyond the first
    // 65,536 take two units each: two of them make 4 and pass, two with an ordinary one make 5 and
    // still pass, three make 6 and fail.
    const struct {
        const char* name;
        bool valid;
    } names[] = {{"张三", true},
                 {"欧阳娜娜娜", true},
                 {"张", false},
                 {"欧阳娜娜娜娜", false},
                 {"Zhang", false},
                 {"张3", false},
                 {"", false},
                 // a character beyond the first 65,536 counts twice
                 {"𠀀𠀀", true},
                 {"𠀀𠀀张", true},
                 {"𠀀𠀀𠀀", false}};
    for (const auto& n : names) EXPECT_EQ(Shiming::CheckName(n.name), n.valid) << n.name;
    text::SetLanguage(Language::English);  // the panel's words are its own in every language

    Shiming& panel = *Shiming::Instance();
    const auto confirm = [&](const char* name, const char* sfz) {
        panel.Show();
        Step();
        panel._name_input->SetText(name);
        panel._code_input->SetText(sfz);
        panel.OnConfirmClicked();
        Step();
        EXPECT_TRUE(panel.result_showing());
        // Copied before the result is closed, because closing it also closes the whole panel after
        // a pass.
        const std::string said = panel._confirm_state->text();
        EXPECT_EQ(panel._confirm_lable->text(), text::Get("ui_confirm"));
        panel.OnClosePanelClicked();
        return said;
    };
    EXPECT_EQ(confirm("Zhang", "990000198001010012"), text::Get("realname_wrong_full"));
    EXPECT_FALSE(Id::HasBirthDay()) << "a refused name keeps the number's birthday out";
    EXPECT_TRUE(panel.showing());
    EXPECT_EQ(confirm("张三", "990000198001010013"), text::Get("realname_wrong_full"));
    EXPECT_FALSE(Id::IsShenfenPass());
    EXPECT_FALSE(Id::HasBirthDay());
    EXPECT_EQ(confirm("张三", "990000198001010012"), text::Get("realname_passed"));
    // A pass on this panel leaves a flag and the birthday but neither name nor number, unlike the
    // entry dialog, which registers the player.
    EXPECT_TRUE(Id::IsShenfenPass());
    EXPECT_EQ(Id::GetBirthDay(), Day(1980, 1, 1));
    EXPECT_FALSE(panel.showing()) << "a pass closes the whole panel";
    EXPECT_TRUE(Id::GetShenFenZheng().empty()) << "it registers nobody";
}

class SpendingGateTest : public RealNameTest {
protected:
    // Sets up the three things the gate looks at, in the order it asks for them: a bound account,
    // a registered number and the total spent so far.
    static void Account(const std::string& sfz, int total) {
        DataControl::SetEmail("player@example.com");
        Register(sfz);
        store::Set("total_buy_price", total);
    }
    // Runs one frame so that whatever the gate asked for can appear, then returns the index of the
    // notice, or -1 for none. Index 0 is for players under 8, 1 for older minors over a limit and
    // 2 for a missing account.
    int Notice() {
        Step();
        return BuyForbidTip::Instance()->showing() ? BuyForbidTip::Instance()->shown_index() : -1;
    }
    static void CloseNotice() { BuyForbidTip::Instance()->OnClickClose(); }
};

TEST_F(SpendingGateTest, AgeBandsLimitEachPurchaseAndTheLifetimeTotal) {
    // Under 8 nothing may be bought. From 8 to 15 a purchase may cost 50 and the total reach 200,
    // and from 16 to 17 the limits are 100 and 400. The total includes the purchase being asked
    // for and the limit itself is allowed: 300 and 100 make 400 and pass, 301 and 100 make 401 and
    // are blocked.
    const struct {
        const char* sfz;
        int total, price;
        bool blocked;
    } cases[] = {
        {"990000202606010014", 0, 1, true},      // 0: born today
        {"990000201906010011", 0, 1, true},      // 7
        {"990000201806010014", 0, 6, false},     // 8
        {"990000201101010057", 180, 20, false},  // 15: the sum is 200
        {"990000201101010057", 180, 21, true},  {"990000201101010057", 0, 51, true},
        {"990000201101010057", 0, 50, false},   // 50 at once is still allowed
        {"990000201001010041", 0, 100, false},  // 16
        {"990000201001010041", 0, 101, true},   {"990000201001010041", 300, 100, false},
        {"990000201001010041", 301, 100, true}, {"990000198001010012", 100000, 648, false},  // an adult
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.sfz << " " << c.total << " " << c.price);
        // Stops at a mistyped number in the table, which would otherwise look like a fault of the
        // gate.
        ASSERT_TRUE(Id::Validate(c.sfz));
        Account(c.sfz, c.total);
        EXPECT_EQ(Utils::CheckBuyForbid(c.price), c.blocked);
        EXPECT_EQ(Notice(), !c.blocked ? -1 : Chenmi::GetAge() < 8 ? 0 : 1);
        EXPECT_EQ(DataControl::GetTotalBuyPrice(), c.total) << "the gate adds nothing";
        CloseNotice();
    }
}

TEST_F(SpendingGateTest, TheBirthdayCountsADayLate) {
    Account("990000200803010022", 0);
    // The clock moves without a restart here, so this also shows that the gate works out the age
    // at the moment of purchase.
    device_clock::Replace({.year = 2026, .month = 3, .day = 1, .hour = 12});
    EXPECT_TRUE(Utils::CheckBuyForbid(101)) << "17 on the birthday";
    EXPECT_FALSE(Utils::CheckBuyForbid(100));
    device_clock::Replace({.year = 2026, .month = 3, .day = 2, .hour = 12});
    EXPECT_FALSE(Utils::CheckBuyForbid(648));
}

// The rules hold everywhere but in the channel builds, and the Editor takes the Android path when told to; yet the
// gate stops purchases on Android only, even before it asks for an account.
TEST_F(SpendingGateTest, TheRulesHoldByPlatformAndChannelAndTheGateOnAndroidOnly) {
    // The channel and the off switch settle whether the rules hold. The Editor ignores the channel
    // unless it is told to act as Android, which is why the same channel gives true in one row and
    // false in another. The gate needs the rules and the Android platform itself, so an Editor
    // acting as Android is still not gated.
    const struct {
        const char* platform;
        bool android_editor;
        eAndroidPlatform channel;
        bool no_fangchenmi, rules, gated;
    } cases[] = {
        {"Android", false, eAndroidPlatform::Tap, false, true, true},
        {"Android", false, eAndroidPlatform::Tap, true, false, false},
        {"Android", false, eAndroidPlatform::Oppo, false, false, false},
        {"Editor", false, eAndroidPlatform::Oppo, false, true, false},
        {"IPhone", false, eAndroidPlatform::Tap, false, true, false},
        {"Editor", false, eAndroidPlatform::Tap, true, false, false},
        {"Editor", true, eAndroidPlatform::Oppo, false, false, false},
        {"Editor", true, eAndroidPlatform::Tap, false, true, false},
    };
    TestBed& build = *TestBed::Instance();
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.platform << " editor " << c.android_editor << " channel " << int(c.channel)
                                        << " off " << c.no_fangchenmi);
        settings::Set("platform", c.platform);
        build._android_editor = c.android_editor;
        build._android_platform = c.channel;
        build._no_fangchenmi = c.no_fangchenmi;
        EXPECT_EQ(Chenmi::IsNeedFangChenMi(), c.rules);
        EXPECT_EQ(Utils::CheckBuyForbid(648), c.gated) << "no account is bound";
        EXPECT_EQ(Notice(), c.gated ? 2 : -1);
        // Without an account the gate stops at its first question, so the registration dialog must
        // not open as well.
        EXPECT_FALSE(ChenMiUI::Instance()->showing());
        CloseNotice();
    }
}

TEST_F(SpendingGateTest, NoAccountThenNoNumberComeFirst) {
    EXPECT_TRUE(Utils::CheckBuyForbid(6));
    EXPECT_EQ(Notice(), 2);
    CloseNotice();

    DataControl::SetEmail("player@example.com");
    EXPECT_TRUE(Utils::CheckBuyForbid(6));
    EXPECT_EQ(Notice(), -1);  // which also lets the dialog open
    EXPECT_TRUE(ChenMiUI::Instance()->showing()) << "the player is asked to register";
}

TEST_F(SpendingGateTest, OnlyThePlainAndroidBuildIsLimitedWhateverTheLanguage) {
    Account("990000201906010011", 0);  // 7
    settings::Set("language", "en");
    Restart();
    EXPECT_TRUE(Utils::CheckBuyForbid(1)) << "the English text changes nothing";
    EXPECT_EQ(Notice(), 0);
    CloseNotice();

    TestBed::Instance()->_android_platform = eAndroidPlatform::HuaWei;
    EXPECT_FALSE(Utils::CheckBuyForbid(1));
    // Each switch is put back before the next is changed, so every purchase let through here has a
    // single cause.
    TestBed::Instance()->_android_platform = eAndroidPlatform::Tap;
    settings::Set("platform", "IPhone");
    EXPECT_FALSE(Utils::CheckBuyForbid(1));
    settings::Set("platform", "Android");
    TestBed::Instance()->_no_fangchenmi = true;
    EXPECT_FALSE(Utils::CheckBuyForbid(1));
    EXPECT_EQ(Notice(), -1);
}

}  // namespace
