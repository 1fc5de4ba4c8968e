#include <gmock/gmock.h>

#include <algorithm>

#include "core/widgets/button_state.h"
#include "items/souls/mo_hun.h"
#include "items/storage/soul_bag.h"
#include "platform/text/text.h"
#include "platform/ui/probe.h"
#include "platform/ui/widgets/label.h"
#include "platform/ui/widgets/progress_bar.h"
#include "platform/ui/widgets/sprite.h"
#include "shop/daily/daily_qian_dao.h"
#include "shop/daily/daily_test.h"
#include "support/screen_shapes.h"
#include "ui/inventory/souls/mo_hun_self_choose.h"
#include "ui/inventory/souls/single_mo_hun_show.h"

namespace {

using testing::ElementsAre;
using testing::ElementsAreArray;
using enum eQianDaoState;

// On the canvas, no text is smaller.
constexpr float kLeastTextSize = 30;

class SignInCalendarTest : public DailyTest {
protected:
    static DailyQianDao& calendar() { return *DailyQianDao::Instance(); }

    static std::vector<eQianDaoState> States() {
        std::vector<eQianDaoState> states;
        for (const auto& cell : calendar()._qiandao_list) states.push_back(cell->GetCurState());
        return states;
    }

    static QianDaoItemControl& Day(int day_of_month) { return *calendar()._qiandao_list.at(day_of_month - 1); }
};

TEST_F(SignInCalendarTest, TheMonthOfTheFirstTrustedTimeGetsADayEachWithTheStatesOfItsDays) {
    struct Case {
        const char* now;
        int64_t signed_mask;
        std::vector<eQianDaoState> first_days;
        size_t days;
    };
    const Case cases[] = {
        {"2023-02-01 08:00:00", 0, {CurrentNotGot, Future}, 28},
        {"2024-02-04 08:00:00", 0b0010, {PassNotGotBu, PassGot, PassNotGotBu, CurrentNotGot, Future}, 29},
        {"2024-03-05 23:59:59", 0b11000, {PassNotGotOver, PassNotGotBu, PassNotGotBu, PassGot, CurrentGot}, 31},
        {"2024-12-31 12:00:00", 0, {PassNotGotOver}, 31},
    };
    for (const auto& [now, mask, first_days, days] : cases) {
        SCOPED_TRACE(now);
        const DateTime date = Utils::GetTimeFromString(now);
        DataControl::Instance()->SetLastPlayTime(0);
        Restart();
        const std::string key = fmt::format("qd_{:04}{:02}", date.year, date.month);
        // The store is written as the calendar's own records would be.
        store::Set(key, mask);
        Trust(now);
        ASSERT_TRUE(calendar().IsInited());
        const auto states = States();
        ASSERT_EQ(states.size(), days);
        EXPECT_THAT(std::vector(states.begin(), states.begin() + first_days.size()), ElementsAreArray(first_days));
        EXPECT_EQ(DataControl::GetLastQdYearMonth(), key);
    }
}

// On every shape of screen, the phone's small ones too, and in both languages, a late day's mark keeps a plain gap
// of some pixels from the day's picture, and off its name and count.
TEST_F(SignInCalendarTest, ALateDaysMarkLeavesItsNameCountAndRewardInView) {
    Play();
    // The first three days are late; the first gives a thousand gold.
    Trust("2024-03-04 07:08:09");
    calendar().OnClickOpenDlg();
    RunFor(0.6f);
    std::vector<ScreenShape> shapes(std::begin(kScreenShapes), std::end(kScreenShapes));
    for (const Vec2 size : {Vec2(1280, 720), Vec2(1680, 720)}) {
        for (const Language language : {Language::English, Language::Chinese}) shapes.push_back({size, language});
    }
    for (const ScreenShape& shape : shapes) {
        SCOPED_TRACE(shape.Name());
        shape.Take();
        RunFor(0.1f);
        QianDaoItemControl& late = Day(3);
        ASSERT_EQ(late.GetCurState(), PassNotGotBu);
        ASSERT_TRUE(late._buqian_sign->active_in_scene());
        const Rect mark = probe::ScreenRect(*late._buqian_sign);
        const Rect day = probe::ScreenRect(late.object());
        for (Object* shown : {&late._count->object(), &late._day_info->object(), &late._icon->object()}) {
            SCOPED_TRACE(shown->name);
            const Rect box = probe::ScreenRect(*shown);
            EXPECT_TRUE(mark.Intersection(box).empty());
            EXPECT_TRUE(day.Contains(box.min) && day.Contains(box.max)) << "it stays within its day";
        }
        // A band across the day under its name, over its picture and its count: beside neither of them.
        const Rect name = probe::ScreenRect(late._day_info->object());
        const Rect picture = probe::ScreenRect(late._icon->object());
        const Rect count = probe::ScreenRect(late._count->object());
        EXPECT_LE(mark.max.y, name.min.y) << "under the name";
        EXPECT_GE(mark.min.y - picture.max.y, 4) << "pixels between mark and picture";
        EXPECT_GE(mark.min.y, count.max.y) << "over the count";
        EXPECT_GT(mark.size().x, day.size().x / 2) << "a band across the day";
        // The picture and the count of every late day, a wide count too, stay apart.
        ASSERT_EQ(Day(1).GetCurState(), PassNotGotBu);
        for (QianDaoItemControl* cell : {&late, &Day(1)}) {
            const Rect gift = probe::ScreenRect(cell->_icon->object());
            EXPECT_TRUE(gift.Intersection(probe::ScreenRect(cell->_count->object())).empty()) << cell->_day + 1;
        }
        // Its word reads on one line, at the least size that text may have, and within its badge.
        Label& word = *late._buqian_sign->GetAllBelow<Label>().at(0);
        EXPECT_GE(word.font_size(), kLeastTextSize);
        EXPECT_LT(word.PrintedSize().y, 1.5f * word.font_size()) << "one line";
        EXPECT_FALSE(word.Overflows());
        EXPECT_TRUE(day.Contains(mark.min) && day.Contains(mark.max)) << "the mark stays within its day";
        // The reward of a day that cannot be made up keeps its full size where it was.
        EXPECT_GT(probe::ScreenRect(Day(5)._icon->object()).size().x, probe::ScreenRect(late._icon->object()).size().x);
    }
}

// A milestone claimed keeps the height of its row, on every shape of screen: the rows under it do not move.
TEST_F(SignInCalendarTest, AClaimedMilestoneKeepsItsRowsHeight) {
    store::Set("qd_202403", (int64_t{1} << 27) - 1);
    Play();
    Trust("2024-03-28 10:00:00");
    calendar().OnClickOpenDlg();
    RunFor(0.6f);
    auto& rows = calendar()._qiandao_totals;
    const auto places = [&] {
        std::vector<Rect> boxes;
        for (const auto& row : rows) boxes.push_back(probe::ScreenRect(row->object()));
        return boxes;
    };
    bool claimed = false;
    for (const ScreenShape& shape : kScreenShapes) {
        SCOPED_TRACE(shape.Name());
        shape.Take();
        RunFor(0.1f);
        const std::vector<Rect> open = places();
        if (!claimed) {
            for (const int index : {0, 3}) rows[index]->OnClickGetReward();
            claimed = true;
            ASSERT_TRUE(rows[0]->IsQuestComplete() && rows[3]->IsQuestComplete());
            RunFor(0.1f);
        }
        // Two claimed and two open, all of one height, each where it stood before.
        const std::vector<Rect> now = places();
        for (size_t i = 0; i < rows.size(); ++i) {
            EXPECT_NEAR(now[i].size().y, now[1].size().y, 0.5f) << "row " << i;
            EXPECT_NEAR(now[i].min.y, open[i].min.y, 0.5f) << "row " << i;
        }
    }
}

TEST_F(SignInCalendarTest, NoTrustedTimeBuildsNothingAndLeavesThePlaceholderUp) {
    calendar().OnClickOpenDlg();
    RunFor(1);
    EXPECT_FALSE(calendar().IsInited());
    EXPECT_TRUE(calendar()._qiandao_list.empty());
    EXPECT_TRUE(calendar()._empty_tips.front()->active());
}

TEST_F(SignInCalendarTest, DaysShareTheRewardRowsInTurn) {
    Trust("2024-01-30 10:00:00");
    const auto& rows = calendar()._rewards;
    for (const int day : {1, 8, 15, 22, 29}) {
        EXPECT_EQ(Day(day)._item->_type, rows[0]._type) << day;
        EXPECT_EQ(Day(day)._item->_count, rows[0]._count) << day;
    }
    EXPECT_EQ(Day(2)._item->_type, rows[1 % rows.size()]._type);
    // A day names its month and day, and its count.
    EXPECT_EQ(Day(9)._day_info->text(), text::Format("ui_daily_dayinfo", 1, 9));
    EXPECT_EQ(Day(9)._count->text(), "x" + Utils::GetNumberStr(Day(9)._item->_count, 2));
    // Today is named by its date too, and the date stands aside while the day waits to be signed.
    EXPECT_EQ(Day(30)._cur_state, CurrentNotGot);
    EXPECT_FALSE(Day(30)._day_info->object().active());
    EXPECT_EQ(Day(30)._day_info->text(), text::Format("ui_daily_dayinfo", 1, 30));
    Day(30).OnClickQianDao();
    EXPECT_EQ(Day(30)._cur_state, CurrentGot);
    EXPECT_TRUE(Day(30)._day_info->object().active());
    EXPECT_EQ(Day(30)._day_info->text(), text::Format("ui_daily_dayinfo", 1, 30));
}

TEST_F(SignInCalendarTest, TodayIsFreeALateDayCostsThirtyDiamondsAndEachCountsOnce) {
    Trust("2024-03-05 10:00:00");
    data().SetDiamond(45);
    const double gold = data().GetGold();
    Day(5).OnClickQianDao();
    EXPECT_EQ(Day(5).GetCurState(), CurrentGot);
    Day(5).OnClickQianDao();  // a second tap does nothing
    Day(4).OnClickQianDao();
    Step();
    EXPECT_TRUE(calendar()._buqian_dlg->active());
    calendar().OnClickConfirmBuQian();
    EXPECT_EQ(Day(4).GetCurState(), PassGot);
    EXPECT_EQ(data().GetDiamond(), 15 + (Day(4)._item->_type == eEquipMatItemType::Other_DiamondBag ? 20 : 0));
    EXPECT_EQ(ReadLong("qd_202403"), 0b11000);

    // Too few diamonds: nothing signed, nothing stored.
    data().SetDiamond(29);
    Day(3).OnClickQianDao();
    TakeTips();
    calendar().OnClickConfirmBuQian();
    EXPECT_EQ(Day(3).GetCurState(), PassNotGotBu);
    EXPECT_EQ(data().GetDiamond(), 29);
    EXPECT_EQ(ReadLong("qd_202403"), 0b11000);
    EXPECT_THAT(TakeTips(), ElementsAre(text::Get("tip_no_diamond")));

    // Lost and future days do nothing.
    Day(1).OnClickQianDao();
    Day(6).OnClickQianDao();
    EXPECT_FALSE(calendar()._buqian_dlg->active());
    EXPECT_EQ(ReadLong("qd_202403"), 0b11000);
    EXPECT_GE(data().GetGold(), gold);
    EXPECT_EQ(calendar()._qiandao_total_info->text(), text::Format("ui_qiandao_total_info", 2));
}

// A full material bag refuses a day's reward before the day is marked signed or its diamonds are paid.
TEST_F(SignInCalendarTest, AFullMaterialBagRefusesADayBeforeAnythingIsMarkedOrPaid) {
    Trust("2024-03-05 10:00:00");
    ASSERT_NE(Day(2)._item->_type, eEquipMatItemType::Other_MoneyBag);
    ASSERT_NE(Day(2)._item->_type, eEquipMatItemType::Other_DiamondBag);
    FillBag();
    data().SetDiamond(100);
    TakeTips();
    Day(2).OnClickQianDao();
    calendar().OnClickConfirmBuQian();
    EXPECT_EQ(Day(2).GetCurState(), PassNotGotBu);
    EXPECT_EQ(data().GetDiamond(), 100);
    EXPECT_EQ(ReadLong("qd_202403"), 0);
    EXPECT_THAT(TakeTips(), ElementsAre(text::Get("tip_max_itembag")));

    // Gold needs no room: the first row is gold.
    ASSERT_EQ(Day(1)._item->_type, eEquipMatItemType::Other_MoneyBag);
    DataControl::SetLastPlayTime(0);
    Restart();
    FillBag();
    Trust("2024-03-01 10:00:00");
    const double gold = data().GetGold();
    Day(1).OnClickQianDao();
    EXPECT_EQ(Day(1).GetCurState(), CurrentGot);
    EXPECT_EQ(data().GetGold(), gold + Day(1)._item->_count);
}

TEST_F(SignInCalendarTest, MilestonesOpenAtTheirCountsPayOnceAndTheFullBagHoldsThemBack) {
    const std::vector<int>& needs = calendar()._milestone_needs;
    // Every day of the month so far signed, in the store.
    store::Set("qd_202403", (int64_t{1} << 27) - 1);
    Trust("2024-03-28 10:00:00");
    auto& rows = calendar()._qiandao_totals;
    for (int i = 0; i < 4; ++i) EXPECT_TRUE(rows[i]->CanGetReward()) << needs[i];
    EXPECT_TRUE(calendar()._qdtotal_tip_point->active());

    const double gold = data().GetGold();
    rows[0]->OnClickGetReward();
    rows[0]->OnClickGetReward();
    EXPECT_EQ(data().GetGold(), gold + 100'000);
    EXPECT_EQ(ReadInt("qdt_qd_202403"), 0b0001);

    FillBag();
    TakeTips();
    rows[2]->OnClickGetReward();
    EXPECT_THAT(TakeTips(), ElementsAre(text::Get("tip_max_itembag")));
    EXPECT_FALSE(rows[2]->IsQuestComplete());
    EXPECT_EQ(ReadInt("qdt_qd_202403"), 0b0001);

    bag().RemoveItem(eEquipMatItemType::ShouGu, 1);
    bag().RemoveItem(eEquipMatItemType::ShouPi, 1);
    rows[2]->OnClickGetReward();
    rows[3]->OnClickGetReward();
    EXPECT_EQ(bag().GetItemCount(eEquipMatItemType::ZhiReRongHe), 800);
    EXPECT_EQ(bag().GetItemCount(eEquipMatItemType::DaKongQi), 2);
    EXPECT_EQ(ReadInt("qdt_qd_202403"), 0b1101);

    // The claims outlast a restart; the month's count is unchanged.
    DataControl::SetLastPlayTime(0);
    Restart();
    Trust("2024-03-28 11:00:00");
    EXPECT_TRUE(calendar()._qiandao_totals[0]->IsQuestComplete());
    EXPECT_FALSE(calendar()._qiandao_totals[1]->IsQuestComplete());
    EXPECT_TRUE(calendar()._qiandao_totals[1]->CanGetReward());
}

TEST_F(SignInCalendarTest, TheMilestonesReadDownwardsByTheDaysTheyNeedAndEachKeepsItsIndex) {
    Play();
    Trust("2024-03-02 10:00:00");
    calendar().OnClickOpenDlg();
    RunFor(0.6f);
    const auto& rows = calendar()._qiandao_totals;
    // Claims are read by place in the list: the list stays in index order whatever the screen shows.
    for (int i = 0; i < std::ssize(rows); ++i) EXPECT_EQ(rows[i]->_index, i);
    std::vector<QianDaoTotalItem*> shown;
    for (const auto& row : rows) shown.push_back(row.get());
    // From the top of the screen down.
    std::ranges::sort(shown, std::greater{},
                      [](QianDaoTotalItem* row) { return probe::ScreenRect(row->object()).centre().y; });
    std::vector<int> needs;
    for (const QianDaoTotalItem* row : shown) needs.push_back(row->_need_qiandao_count);
    // The gold at 14 days, the boss soul at 21, the molten cores at 7 and the drills at 3 (content/daily): the soul
    // comes last.
    EXPECT_THAT(needs, ElementsAre(3, 7, 14, 21));
    EXPECT_EQ(shown.back()->_index, DailyQianDao::kSoulMilestone);
}

TEST_F(SignInCalendarTest, AnUnfinishedMilestoneSaysSo) {
    Trust("2024-03-02 10:00:00");
    TakeTips();
    const QianDaoTotalItem& row = *calendar()._qiandao_totals[0];
    // Nothing signed yet: none of the days it needs.
    EXPECT_EQ(row._progress_lb->text(), fmt::format("0/{}", row._need_qiandao_count));
    EXPECT_FALSE(row._get_reward_btn->available());
    calendar()._qiandao_totals[0]->OnClickGetReward();
    EXPECT_THAT(TakeTips(), ElementsAre(text::Get("tip_qdtotal_not_finish")));
    EXPECT_EQ(ReadInt("qdt_qd_202403"), 0);
}

TEST_F(SignInCalendarTest, TheBossSoulIsChosenFromTwentyThreeAndOnlyAConfirmedChoiceClaims) {
    store::Set("qd_202403", (int64_t{1} << 27) - 1);
    Trust("2024-03-28 10:00:00");
    EXPECT_EQ(calendar()._mh_self_chooses.size(), 23u);
    QianDaoTotalItem& row = *calendar()._qiandao_totals[1];

    row.OnClickGetReward();
    Step();
    EXPECT_TRUE(calendar()._mohun_self_choose_dlg->active());
    TakeTips();
    calendar().OnClickChooseMoHunSelf();
    EXPECT_THAT(TakeTips(), ElementsAre(text::Get("tip_not_choose_mh")));
    calendar().OnClickCloseMoHunSelfChoose();
    EXPECT_TRUE(row.CanGetReward());
    EXPECT_TRUE(calendar()._qdtotal_tip_point->active());

    row.OnClickGetReward();
    // The soul pop-up's select button names the kind.
    SingleMoHunShow::Instance()->_kind_chosen.Emit(eMoHunType::HuoShen);
    ASSERT_TRUE(calendar()._cur_mh_self);
    EXPECT_EQ(calendar()._cur_mh_self->_type, eMoHunType::HuoShen);
    const int souls = SoulBag::Instance()->GetBagItemCount();
    calendar().OnClickChooseMoHunSelf();
    EXPECT_EQ(SoulBag::Instance()->GetBagItemCount(), souls + 1);
    EXPECT_TRUE(row.IsQuestComplete());
    EXPECT_FALSE(row._get_reward_btn->object().active());
    EXPECT_EQ(ReadInt("qdt_qd_202403") & 0b10, 0b10);
}

TEST_F(SignInCalendarTest, ANewMonthAndANewYearStartWithEveryDayAndMilestoneOpen) {
    store::Set("qd_202412", (int64_t{1} << 31) - 1);
    store::Set("qdt_qd_202412", 15);
    Trust("2024-12-31 23:59:58");
    EXPECT_EQ(Day(31).GetCurState(), CurrentGot);
    EXPECT_TRUE(calendar()._qiandao_totals[3]->IsQuestComplete());

    // Midnight while the game runs keeps the old calendar until the scene is loaded again.
    Trust("2025-01-01 00:00:03");
    EXPECT_EQ(calendar()._qiandao_list.size(), 31u);
    EXPECT_EQ(DataControl::GetLastQdYearMonth(), "qd_202412");

    DataControl::SetLastPlayTime(0);
    Restart();
    Trust("2025-01-01 00:00:05");
    EXPECT_EQ(DataControl::GetLastQdYearMonth(), "qd_202501");
    EXPECT_EQ(Day(1).GetCurState(), CurrentNotGot);
    for (const auto& row : calendar()._qiandao_totals) EXPECT_FALSE(row->IsQuestComplete());
    Day(1).OnClickQianDao();
    EXPECT_EQ(ReadLong("qd_202501"), 1);
    EXPECT_EQ(ReadLong("qd_202412"), (int64_t{1} << 31) - 1);
}

TEST_F(SignInCalendarTest, AClockSetBackShowsTheEarlierMonthAndSignsOnlyInIt) {
    Trust("2024-04-02 10:00:00");
    Day(2).OnClickQianDao();
    DataControl::SetLastPlayTime(0);
    Restart();
    Trust("2024-03-31 10:00:00");
    EXPECT_EQ(Day(31).GetCurState(), CurrentNotGot);
    Day(31).OnClickQianDao();
    EXPECT_EQ(ReadLong("qd_202403"), int64_t{1} << 30);
    EXPECT_EQ(ReadLong("qd_202404"), 0b10);
}

TEST_F(SignInCalendarTest, TheDaysStandSevenToARowFromTheTopDown) {
    struct Case {
        const char* now;
        size_t days;
    };
    // A leap February leaves its last day alone on a fifth row, a common one fills four, a long month ends with three.
    for (const auto& [now, days] :
         {Case{"2024-02-10 10:00:00", 29}, Case{"2025-02-10 10:00:00", 28}, Case{"2025-03-10 10:00:00", 31}}) {
        SCOPED_TRACE(now);
        DataControl::SetLastPlayTime(0);
        Restart();
        Play();
        Trust(now);
        calendar().OnClickOpenDlg();
        RunFor(0.6f);
        const auto& cells = calendar()._qiandao_list;
        ASSERT_EQ(cells.size(), days);
        const auto centre = [&](size_t d) { return probe::ScreenRect(cells[d]->object()).centre(); };
        for (size_t d = 0; d < days; ++d) {
            SCOPED_TRACE(d + 1);
            EXPECT_NEAR(centre(d).x, centre(d % 7).x, 0.5f) << "the column of its weekday";
            EXPECT_NEAR(centre(d).y, centre(d / 7 * 7).y, 0.5f) << "the row of its week";
            if (d % 7 != 0) {
                EXPECT_GT(centre(d).x, centre(d - 1).x) << "left to right";
            }
            if (d >= 7) {
                EXPECT_LT(centre(d).y, centre(d - 7).y) << "under the week before";
            }
        }
    }
}

TEST_F(SignInCalendarTest, AShorterRewardTableRepeatsSooner) {
    calendar()._rewards.resize(5);
    Trust("2025-03-03 10:00:00");
    const auto& rows = calendar()._rewards;
    for (const auto& [day, row] : {std::pair{1, 0}, {6, 0}, {7, 1}, {31, 0}}) {
        EXPECT_EQ(Day(day)._item->_type, rows[row]._type) << day;
        EXPECT_EQ(Day(day)._item->_count, rows[row]._count) << day;
    }
}

// Offline the calendar and the store's month stay as they were; a day list that falls short of the month, handed in
// once the time is known, counts the days beyond it as signed.
TEST_F(SignInCalendarTest, WithoutTrustedTimeNothingIsBuiltAndDaysBeyondTheListCountAsSigned) {
    store::Set("qd_yearmonth_last", std::string("qd_202412"));
    OfflineManager& clock = *OfflineManager::Instance();
    clock._force_offline = true;
    clock.SetCurTime("2025-03-31 10:00:00");
    RunFor(0.1f);
    EXPECT_FALSE(calendar().IsInited());
    EXPECT_TRUE(calendar()._qiandao_list.empty());
    EXPECT_TRUE(calendar()._empty_tips.front()->active());
    EXPECT_EQ(DataControl::GetLastQdYearMonth(), "qd_202412");
    EXPECT_FALSE(calendar()._qd_tip_point->active());

    clock._force_offline = false;
    calendar().SetupAllQianDao(std::vector<int>(29, 0));
    ASSERT_TRUE(calendar().IsInited());
    ASSERT_EQ(calendar()._qiandao_list.size(), 31u);
    EXPECT_EQ(Day(27).GetCurState(), PassNotGotOver);
    EXPECT_EQ(Day(28).GetCurState(), PassNotGotBu);
    EXPECT_EQ(Day(29).GetCurState(), PassNotGotBu);
    EXPECT_EQ(Day(30).GetCurState(), PassGot);
    EXPECT_EQ(Day(31).GetCurState(), CurrentGot);
    EXPECT_FALSE(calendar()._qd_tip_point->active());
    EXPECT_EQ(calendar()._qiandao_total_info->text(), text::Format("ui_qiandao_total_info", 2));
}

TEST_F(SignInCalendarTest, TheCalendarLeftOpenOverMidnightKeepsItsMonthAndIsBuiltOnce) {
    Trust("2025-01-31 23:50:00");
    Trust("2025-02-01 00:10:00");
    ASSERT_EQ(calendar()._qiandao_list.size(), 31u);
    QianDaoItemControl* last = &Day(31);
    ASSERT_EQ(last->GetCurState(), CurrentNotGot);
    last->OnClickQianDao();
    EXPECT_EQ(last->GetCurState(), CurrentGot);
    EXPECT_EQ(ReadLong("qd_202501"), int64_t{1} << 30);
    EXPECT_FALSE(store::Has("qd_202502"));

    // Handed a month of nothing signed, the built calendar keeps its cells and their states.
    calendar().SetupAllQianDao(std::vector<int>(31, 0));
    ASSERT_EQ(calendar()._qiandao_list.size(), 31u);
    EXPECT_EQ(&Day(31), last);
    EXPECT_EQ(Day(31).GetCurState(), CurrentGot);
    EXPECT_EQ(calendar()._qiandao_total_info->text(), text::Format("ui_qiandao_total_info", 1));
}

// Today's reward goes to the bag; gold and diamond bags become gold and diamonds. The day's bit is stored at once.
TEST_F(SignInCalendarTest, SigningTodayStoresItsDayAndPaysItsReward) {
    struct Case {
        const char* now;
        int64_t signed_before;
        eEquipMatItemType reward;
        int count;
        int signed_after;
    };
    const Case cases[] = {
        {"2025-03-10 10:00:00", 0b10011, eEquipMatItemType::Other_ExpBook, 3, 4},
        {"2025-03-04 10:00:00", 0b111, eEquipMatItemType::YeShuiJing, 30, 4},
        {"2025-03-06 10:00:00", 0, eEquipMatItemType::Other_DiamondBag, 20, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.now);
        DataControl::SetLastPlayTime(0);
        Restart();
        store::Set("qd_202503", c.signed_before);
        Trust(c.now);
        const int today = Utils::GetTimeFromString(c.now).day;
        QianDaoItemControl& cell = Day(today);
        ASSERT_EQ(cell._item->_type, c.reward);
        ASSERT_EQ(cell._item->_count, c.count);
        EXPECT_EQ(cell._count->text(), "x" + std::to_string(c.count));
        const int stacked = bag().GetItemCount(c.reward);
        const int diamonds = data().GetDiamond();
        cell.OnClickQianDao();
        EXPECT_EQ(cell.GetCurState(), CurrentGot);
        EXPECT_TRUE(cell._got_sign->active());
        EXPECT_EQ(ReadLong("qd_202503"), c.signed_before | int64_t{1} << (today - 1));
        if (c.reward == eEquipMatItemType::Other_DiamondBag) {
            EXPECT_EQ(data().GetDiamond(), diamonds + c.count);
            EXPECT_EQ(bag().GetItemCount(c.reward), 0);
        } else {
            EXPECT_EQ(bag().GetItemCount(c.reward), stacked + c.count);
            EXPECT_EQ(data().GetDiamond(), diamonds);
        }
        EXPECT_EQ(calendar()._qiandao_total_info->text(), text::Format("ui_qiandao_total_info", c.signed_after));
    }
}

// The badges on the calendar's button: one while today waits, one while a milestone can be claimed; the button is
// lit while either shows.
TEST_F(SignInCalendarTest, TheButtonIsLitWhileTodayWaitsOrAMilestoneCanBeClaimed) {
    const Color lit{0.5f, 1, 0.5f}, grey{200 / 255.f, 200 / 255.f, 200 / 255.f};
    const std::vector<int>& needs = calendar()._milestone_needs;
    const int first = static_cast<int>(std::ranges::min_element(needs) - needs.begin());
    const int need = needs[first];
    ASSERT_GE(need, 2);
    // The days before the last two signed; the day before today is late, and today waits.
    const int64_t before = (int64_t{1} << (need - 2)) - 1;
    store::Set("qd_202503", before);
    Trust(fmt::format("2025-03-{:02} 10:00:00", need));
    DailyQianDao& dlg = calendar();
    EXPECT_TRUE(dlg._qd_tip_point->active());
    EXPECT_FALSE(dlg._qdtotal_tip_point->active());
    EXPECT_EQ(dlg._qd_btn_tip_valid->color(), lit);

    // A late day with exactly the thirty diamonds it costs; today still waits.
    data().SetDiamond(30);
    Day(need - 1).OnClickQianDao();
    dlg.OnClickConfirmBuQian();
    EXPECT_EQ(Day(need - 1).GetCurState(), PassGot);
    EXPECT_EQ(data().GetDiamond(), 0);
    EXPECT_TRUE(dlg._qd_tip_point->active());
    EXPECT_EQ(dlg._qd_btn_tip_valid->color(), lit);

    // Today signed reaches the first milestone: the button stays lit for it.
    Day(need).OnClickQianDao();
    EXPECT_EQ(ReadLong("qd_202503"), (int64_t{1} << need) - 1);
    EXPECT_FALSE(dlg._qd_tip_point->active());
    EXPECT_TRUE(dlg._qdtotal_tip_point->active());
    EXPECT_TRUE(dlg._qiandao_totals[first]->CanGetReward());
    EXPECT_EQ(dlg._qd_btn_tip_valid->color(), lit);

    // Claimed, nothing waits: the button goes grey.
    ASSERT_NE(first, DailyQianDao::kSoulMilestone);
    dlg._qiandao_totals[first]->OnClickGetReward();
    EXPECT_TRUE(dlg._qiandao_totals[first]->IsQuestComplete());
    EXPECT_EQ(ReadInt("qdt_qd_202503"), 1 << first);
    EXPECT_FALSE(dlg._qdtotal_tip_point->active());
    EXPECT_EQ(dlg._qd_btn_tip_valid->color(), grey);
}

TEST_F(SignInCalendarTest, AMilestoneCountsNoFurtherThanItNeeds) {
    store::Set("qd_202503", (int64_t{1} << 15) - 1);
    Trust("2025-03-16 10:00:00");
    struct Row {
        int need;
        const char* label;
        float fill;
        bool available;
    };
    // The needs of content/daily/calendar.yaml, by index.
    const Row rows[] = {
        {14, "14/14", 1, true}, {21, "15/21", 15 / 21.f, false}, {7, "7/7", 1, true}, {3, "3/3", 1, true}};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        const QianDaoTotalItem& row = *calendar()._qiandao_totals[i];
        ASSERT_EQ(row._need_qiandao_count, rows[i].need);
        EXPECT_EQ(row._progress_lb->text(), rows[i].label);
        EXPECT_FLOAT_EQ(row._progress->value(), rows[i].fill);
        EXPECT_EQ(row._get_reward_btn->available(), rows[i].available);
        EXPECT_EQ(row.CanGetReward(), rows[i].available);
    }
    EXPECT_TRUE(calendar()._qdtotal_tip_point->active());
}

// The soul is asked for first, then the room for it; neither refusal claims the milestone.
TEST_F(SignInCalendarTest, TheBossSoulWaitsForAChoiceAndForRoomInTheBag) {
    store::Set("qd_202403", (int64_t{1} << 27) - 1);
    Trust("2024-03-28 10:00:00");
    SoulBag& souls = *SoulBag::Instance();
    while (!souls.IsFull()) souls.AddItem(MoHun::GenerateMoHunBuType(eMoHunType::KuLouZhangLao), false);
    const int full = souls.GetBagItemCount();
    QianDaoTotalItem& row = *calendar()._qiandao_totals[DailyQianDao::kSoulMilestone];
    row.OnClickGetReward();
    Step();
    ASSERT_TRUE(calendar()._mohun_self_choose_dlg->active());
    EXPECT_FALSE(calendar()._choose_mohun_self_btn->available());
    TakeTips();
    calendar().OnClickChooseMoHunSelf();
    EXPECT_THAT(TakeTips(), ElementsAre(text::Get("tip_not_choose_mh")));

    calendar().OnClickSelectMoHunSelf(eMoHunType::DemonLord);
    ASSERT_TRUE(calendar()._cur_mh_self);
    EXPECT_EQ(calendar()._cur_mh_self->_type, eMoHunType::DemonLord);
    EXPECT_TRUE(calendar()._choose_mohun_self_btn->available());
    calendar().OnClickChooseMoHunSelf();
    EXPECT_THAT(TakeTips(), ElementsAre(text::Get("tip_mohun_bag_full")));
    EXPECT_TRUE(calendar()._mohun_self_choose_dlg->active());
    EXPECT_EQ(ReadInt("qdt_qd_202403"), 0);
    EXPECT_TRUE(row.CanGetReward());
    EXPECT_EQ(souls.GetBagItemCount(), full);

    souls.RemoveItem(*souls.GetItems().front());
    calendar().OnClickChooseMoHunSelf();
    EXPECT_FALSE(calendar()._mohun_self_choose_dlg->active());
    EXPECT_EQ(ReadInt("qdt_qd_202403"), 0b10);
    EXPECT_TRUE(row.IsQuestComplete());
    EXPECT_EQ(souls.GetBagItemCount(), full);
    const auto chosen = souls.GetMoHunByTypeAndStar(eMoHunType::DemonLord, 0, nullptr, false);
    ASSERT_EQ(chosen.size(), 1u);
    EXPECT_EQ(chosen[0]->_star, 0);
    EXPECT_EQ(chosen[0]->_level, 1);
}

}  // namespace
