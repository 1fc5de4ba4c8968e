/*
 * Checks the list of other games at two levels. The plain tests feed reply texts straight to
 * MoreGameManager and look at the names, titles and addresses it keeps, with the size limit and
 * the hash that names cached pictures. The MoreGameTest fixture runs the real title and panel
 * against an httplib server on loopback, whose handlers count the requests and answer from members
 * the test may change between showings. The manager is one shared object that outlives Restart, so
 * the fixture replaces it with a fresh one before and after a test.
 */
#include <gmock/gmock.h>

#include <atomic>
#include <map>

#include "online/frame/cloud_save.h"
#include "online/promo/more_game_controller.h"
#include "platform/base/random.h"
#include "platform/render/image.h"
#include "platform/store/files.h"
#include "platform/system/application.h"
#include "platform/system/settings.h"
#include "platform/text/text.h"
#include "platform/ui/widgets/label.h"
#include "platform/ui/widgets/sprite.h"
#include "story/title_control.h"
#include "support/game_test.h"
#include "support/loopback.h"
#include "support/taps.h"

namespace {

using testing::ElementsAre;

std::vector<std::string> Names(const MoreGameManager& list) {
    std::vector<std::string> names;
    for (const MoreGameManager::Game& game : list._gameList) names.push_back(game._name);
    return names;
}

TEST(MoreGameList, TheCacheNameIsTheHashOfTheAddressUnits) {
    const std::pair<const char*, int> cases[] = {
        {"abc", 1099313834},
        {"a", 372029373},  // no second unit
        {"ab", 1093630535},
        {"", static_cast<int32_t>(5381u + 5381u * 1566083941u)},
        // A zero unit ends the walk, like the end of the text.
        {"ab\0cd", MoreGameManager::TextHash("ab")},
    };
    for (const auto& [text, hash] : cases) EXPECT_EQ(MoreGameManager::TextHash(text), hash) << text;
    // The explicit length of 5 carries the zero and the letters after it into TextHash, while a
    // plain char pointer would already end at the zero.
    EXPECT_EQ(MoreGameManager::TextHash(std::string_view("ab\0cd", 5)), MoreGameManager::TextHash("ab"));
    // Chinese is hashed by its UTF-16 units, so its hash differs from one of the bytes.
    EXPECT_NE(MoreGameManager::TextHash("赵云"), MoreGameManager::TextHash("\xe8\xb5\xb5\xe4\xba\x91x"));
    EXPECT_EQ(MoreGameManager::TextHash("http://x.example/c.png"), 1164519219);
    // A negative hash keeps its minus sign in the file's name.
    EXPECT_EQ(MoreGameItem::CachePath("http://x.example/a.png"), files::DataFolder() + "/ImageCache/-966989719");
}

TEST(MoreGameList, OnlyAReplyWithACountChangesTheList) {
    MoreGameManager list;
    list._gameList = {{._name = "old"}};
    list._title = "Old title";
    // A thousand spaces change nothing in the JSON's meaning, so a reply padded with them can be
    // refused for its length alone.
    const std::string over(1000, ' ');
    struct Case {
        std::string body;
        bool read;
        std::vector<std::string> names;
        std::string title;
    };
    // The cases run in order on one list, so each starts from what the last one left. The title
    // "More" arrives with the sixth case and stays through the last two, which bring no title; the
    // sixth brings no games and so leaves "old" in place.
    const Case cases[] = {
        {R"({"games":[{"name":"new"}]})", false, {"old"}, "Old title"},
        {"", false, {"old"}, "Old title"},
        {"\x89PNG garbage {{{", false, {"old"}, "Old title"},
        {"[1,2,3]", false, {"old"}, "Old title"},
        {R"({"count":1,"games":[{"name":"new"}]})" + over, false, {"old"}, "Old title"},
        {R"({"count":2,"title":"More","desc":"By us"})", true, {"old"}, "More"},
        {R"({"count":3,"games":[{"name":"vellmoor"},{"name":"Vellmoor"},{"name":"Far Road","hot":true}]})",
         true,
         {"Vellmoor", "Far Road"},
         "More"},
        {R"({"count":1,"games":[{"name":"vellmoor"}]})", true, {}, "More"},
    };
    for (const Case& c : cases) {
        // The second argument is the game's own name, whose entry is dropped. The match is exact:
        // "vellmoor" goes and "Vellmoor" stays.
        EXPECT_EQ(list.ReadList(c.body, "vellmoor"), c.read) << c.body;
        EXPECT_EQ(Names(list), c.names) << c.body;
        EXPECT_EQ(list._title, c.title) << c.body;
    }
    // The last reply said 1 although its only entry was dropped, so the count is the server's and
    // not the number of names.
    EXPECT_EQ(list._count, 1);
}

TEST(MoreGameList, AReplyJustUnderTheLimitInChineseIsRead) {
    // 333 Chinese characters are 999 UTF-16 units but 999 bytes more in UTF-8.
    std::string name;
    for (int i = 0; i < 333 - 40; ++i) name += "云";
    const std::string body = R"({"count":1,"games":[{"name":")" + name + R"("}]})";
    MoreGameManager list;
    EXPECT_TRUE(list.ReadList(body, "vellmoor"));
    EXPECT_FALSE(list.ReadList(body + std::string(1000, ' '), "vellmoor"));
}

TEST(MoreGameList, TheLimitIsCountedInUtf16UnitsToTheLast) {
    // The same list, its description padded so that the whole reply is `units` long.
    const auto padded = [](size_t units, const std::string& pad, size_t pad_units) {
        // Head and tail are plain ASCII, 40 and 4 characters, so their byte sizes are also their
        // UTF-16 lengths. For 999 units that leaves 955 for the description.
        const std::string head = R"({"count":1,"games":[{"name":"A","desc":")", tail = R"("}]})";
        std::string desc;
        // The remainder must be a multiple of `pad_units`: `left` is unsigned and would wrap past
        // zero instead of stopping the loop.
        for (size_t left = units - head.size() - tail.size(); left > 0; left -= pad_units) desc += pad;
        return head + desc + tail;
    };
    struct Case {
        std::string body;
        bool read;
    };
    // The pairs stand on both sides of the limit: 999 units are read and 1000 refused. The
    // 900-unit case holds 856 Chinese characters of three bytes each, 2612 bytes in all, so a
    // limit counted in bytes would refuse it.
    const Case cases[] = {
        {padded(999, "x", 1), true},
        {padded(1000, "x", 1), false},
        // 900 units, but well over 1000 bytes.
        {padded(900, "云", 1), true},
        {padded(1000, "云", 1), false},
    };
    for (const Case& c : cases) {
        MoreGameManager list;
        list._gameList = {{._name = "Old"}};
        EXPECT_EQ(list.ReadList(c.body, "MyGame"), c.read) << c.body.size();
        // A refused reply must leave the former entry alone, and an accepted one must replace it
        // rather than add to it.
        EXPECT_THAT(Names(list), ElementsAre(c.read ? "A" : "Old")) << c.body.size();
    }
}

TEST(MoreGameList, AnEntryKeepsWhatItBringsAndLeavesTheRestEmpty) {
    MoreGameManager list;
    list._gameList = {{._name = "Old"}};
    // The count is written as 3.0 to show that a number with a fraction part is taken too. Entry B
    // brings only a name, so its other fields must come out empty and not carry over from A.
    ASSERT_TRUE(list.ReadList(R"({"count":3.0,"title":"T","desc":"D","games":[{"name":"A","desc":"da",)"
                              R"("image":"http://i/a.png","url":"http://s/a","hot":true},{"name":"B"}]})",
                              "MyGame"));
    EXPECT_EQ(list._count, 3);  // as received, not the number of entries
    EXPECT_EQ(list._title, "T");
    EXPECT_EQ(list._desc, "D");
    ASSERT_THAT(Names(list), ElementsAre("A", "B"));
    const MoreGameManager::Game &a = list._gameList[0], &b = list._gameList[1];
    EXPECT_EQ(a._desc, "da");
    EXPECT_EQ(a._imageUrl, "http://i/a.png");
    EXPECT_EQ(a._downloadUrl, "http://s/a");
    EXPECT_TRUE(a._hot);
    EXPECT_EQ(b._desc, "");
    EXPECT_EQ(b._imageUrl, "");
    EXPECT_EQ(b._downloadUrl, "");
    EXPECT_FALSE(b._hot);
}

TEST(MoreGameList, OnlyWebAddressesAreKept) {
    MoreGameManager list;
    ASSERT_TRUE(list.ReadList(R"J({"count":4,"games":[
        {"name":"a","image":"file:///etc/passwd","url":"intent://settings"},
        {"name":"b","image":"../../store.db","url":"javascript:alert(1)"},
        {"name":"c","image":"https://x.example/c.png","url":"http://x.example/c"},
        {"name":"d","image":"HTTP://x.example/d.png"}]})J",
                              "vellmoor"));
    ASSERT_EQ(list._gameList.size(), 4u);
    for (int i : {0, 1, 3}) {
        EXPECT_EQ(list._gameList[i]._imageUrl, "") << i;
        EXPECT_EQ(list._gameList[i]._downloadUrl, "") << i;
    }
    EXPECT_EQ(list._gameList[2]._imageUrl, "https://x.example/c.png");
    EXPECT_EQ(list._gameList[2]._downloadUrl, "http://x.example/c");
}

TEST(MoreGameList, MutatedRepliesNeverBreakTheList) {
    const std::string good = R"({"count":2,"title":"T","desc":"D","games":[{"name":"a","desc":"x","image":)"
                             R"("http://h/a.png","url":"https://h/a","hot":true},{"name":"vellmoor"}]})";
    const std::string noise = "{}[]\",:0-e.\\ \x00\xff\xc3";
    // A fixed seed gives the same edits on each run, so a failing body can be met again.
    Random random(7);
    // One list lives through all the rounds, so a half-read reply that spoiled it would also show
    // in later rounds.
    MoreGameManager list;
    for (int round = 0; round < 3000; ++round) {
        // Each round starts again from the good reply. Its edits are few against well over a
        // hundred characters, so the body never runs empty.
        std::string body = good;
        for (int edits = random.Range(1, 6); edits > 0; --edits) {
            const int at = random.Range(0, static_cast<int>(body.size()));
            const char c = noise[random.Range(0, static_cast<int>(noise.size()))];
            switch (random.Range(0, 3)) {
                case 0:
                    body[at] = c;
                    break;
                case 1:
                    body.insert(body.begin() + at, c);
                    break;
                default:
                    body.erase(at, 1);
            }
        }
        // The result is not checked, since an edited reply may rightly be read or refused. What
        // must hold either way is the state of the list: no entry of the game itself, and no
        // address but an empty or a web one.
        list.ReadList(body, "vellmoor");
        for (const MoreGameManager::Game& game : list._gameList) {
            EXPECT_NE(game._name, "vellmoor");
            for (const std::string& url : {game._imageUrl, game._downloadUrl}) {
                EXPECT_TRUE(url.empty() || url.starts_with("http://") || url.starts_with("https://")) << body;
            }
        }
    }
}

// The real title and panel against a list service on loopback.
class MoreGameTest : public GameTest {
protected:
    MoreGameTest() {
        MoreGameManager::Instance() = MoreGameManager();
        // The handlers read the members when a request comes, not when they are set up here, so a
        // test can change the list or the status between two showings.
        _server.Get("/promo/checkmore_en_a.php", [this](const auto&, auto& out) {
            ++_lists;
            out.status = _status;
            out.set_content(_list_en, "text/plain");
        });
        _server.Get("/promo/checkmore_a.php", [this](const auto&, auto& out) {
            ++_lists;
            out.set_content(_list_zh, "text/plain");
        });
        _server.Get(R"(/pictures/(\w+)\.png)", [this](const auto& in, auto& out) {
            // The pattern's first group is the bare name, "road" from /pictures/road.png, which
            // both counts the request and picks the picture.
            const std::string name = in.matches[1];
            ++_pictures[name];
            // "broken" is no picture at all, and "wide" is a valid PNG of 2049 by 1 pixels that
            // the game must turn down for its size. Other names get a plain 8 by 8 one.
            const std::string picture = name == "broken" ? std::string("not a picture")
                                        : name == "wide" ? Image(2049, 1, kWhite).EncodePng()
                                                         : Image(8, 8, kWhite).EncodePng();
            out.set_content(picture, "image/png");
        });
    }
    ~MoreGameTest() override { MoreGameManager::Instance() = MoreGameManager(); }

    static TitleControl& title() { return *TitleControl::Instance(); }
    static MoreGameController& panel() { return *MoreGameController::Instance(); }
    static MoreGameManager& list() { return MoreGameManager::Instance(); }

    // The address ends in a slash because the game appends the list's file name to it, giving
    // /promo/checkmore_en_a.php here.
    void UseService(const Serving& serving) { settings::Set("more_games_url", serving.Url("/promo/")); }

    std::string Picture(const Serving& serving, const std::string& name) const {
        return serving.Url("/pictures/" + name + ".png");
    }

    // The title, and what its check brought.
    void ShowTitle() {
        BringBackTitle();
        // Just past the three seconds the title waits before it asks.
        RunFor(3.1f);
        AwaitNetwork(*_engine);
        Step();
    }

    void OpenPanel() {
        // A failed assertion here leaves only this helper; the calling test goes on.
        ASSERT_TRUE(Click("title_more"));
        // These frames let the rows appear and ask for their pictures before the network is
        // awaited, and the later two let the pictures reach the rows.
        Step(2);
        AwaitNetwork(*_engine);
        Step(2);
    }

    std::vector<MoreGameItem*> Rows() { return panel()._grid->GetAllBelow<MoreGameItem>(true); }

    // The tests make their Serving as a local object, so it is gone before this server that it was
    // given.
    httplib::Server _server;
    std::string _list_en, _list_zh;
    // httplib calls the handlers on threads of its own while the test reads this count.
    std::atomic<int> _lists = 0;
    int _status = 200;
    std::map<std::string, int> _pictures;
};

TEST_F(MoreGameTest, TheTitleShowsTheOtherGamesWithTheirPicturesOnceFetched) {
    const Serving serving(_server);
    UseService(serving);
    // The first entry is the game's own and must vanish with its picture unasked. The other two
    // name one picture address, and the last has no address to open.
    _list_en = R"({"count":3,"title":"From our hall","desc":"Two more tales.","games":[)"
               R"({"name":"vellmoor","image":")" +
               Picture(serving, "own") +
               R"("},)"
               R"({"name":"Far Road","desc":"A long ride.","image":")" +
               Picture(serving, "road") +
               R"(","url":"https://store.example/far-road","hot":true},)"
               R"({"name":"Twin Road","image":")" +
               Picture(serving, "road") + R"("}]})";
    std::vector<std::string> opened;
    // Listens in place of a browser, so the test sees which addresses the rows open.
    application::UrlOpened().Connect(*this, [&](const std::string& url) { opened.push_back(url); });

    ShowTitle();
    EXPECT_EQ(_lists, 1);
    ASSERT_TRUE(Shown("title_more"));
    OpenPanel();
    EXPECT_EQ(panel()._titleLabel->text(), "From our hall");
    const std::vector<MoreGameItem*> rows = Rows();
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0]->_nameLabel->text(), "Far Road");
    EXPECT_TRUE(rows[0]->_hot->active());
    EXPECT_FALSE(rows[1]->_hot->active());
    for (MoreGameItem* row : rows) EXPECT_EQ(row->_image->picture().image()->width, 8);

    // Two rows of one address share one file, which later showings read instead of the address.
    const std::string cached = MoreGameItem::CachePath(Picture(serving, "road"));
    EXPECT_EQ(cached, files::DataFolder() + "/ImageCache/" +
                          std::to_string(MoreGameManager::TextHash(Picture(serving, "road"))));
    ASSERT_TRUE(files::Exists(cached));
    EXPECT_EQ(Image::Decode(*files::Read(cached))->width, 8);
    // The number may be more than one, since both rows can ask before the shared file exists. The
    // test therefore compares with this value later instead of with 1.
    const int fetched = _pictures["road"];
    EXPECT_GE(fetched, 1);
    panel().OnCloseClicked();
    OpenPanel();
    EXPECT_EQ(_pictures["road"], fetched);
    // The own entry is dropped when the list is read, so no row ever asks for its picture.
    EXPECT_EQ(_pictures["own"], 0);
    ASSERT_EQ(Rows().size(), 2u);
    EXPECT_EQ(Rows()[1]->_image->picture().image()->width, 8);

    // The second row has no download address, so its click must open nothing and one address is
    // left in the record.
    Rows()[0]->OnDownLoadClicked();
    Rows()[1]->OnDownLoadClicked();
    EXPECT_THAT(opened, ElementsAre("https://store.example/far-road"));
}

TEST_F(MoreGameTest, EachLanguageAsksForItsOwnList) {
    const Serving serving(_server);
    UseService(serving);
    // Both lists are filled with different names, so asking for the wrong one would show in the
    // result.
    _list_zh = R"({"count":1,"games":[{"name":"远路"}]})";
    _list_en = R"({"count":1,"games":[{"name":"Far Road"}]})";
    text::SetLanguage(Language::Chinese);
    ShowTitle();
    EXPECT_THAT(Names(list()), ElementsAre("远路"));
}

TEST_F(MoreGameTest, AFailedOrBadReplyKeepsTheListAndTheButtonFollowsIt) {
    const Serving serving(_server);
    UseService(serving);
    _list_en = R"({"count":1,"games":[{"name":"Far Road","image":")" + Picture(serving, "broken") +
               R"("},{"name":"Wide Road","image":")" + Picture(serving, "wide") + R"("}]})";
    ShowTitle();
    ASSERT_TRUE(Shown("title_more"));

    // A damaged or monstrous picture leaves its row without one, and is not cached.
    OpenPanel();
    ASSERT_EQ(Rows().size(), 2u);
    // One request each shows that the pictures were truly fetched and then turned down, not passed
    // over.
    for (const std::string name : {"broken", "wide"}) {
        EXPECT_EQ(_pictures[name], 1);
        EXPECT_FALSE(files::Exists(MoreGameItem::CachePath(Picture(serving, name)))) << name;
    }
    for (MoreGameItem* row : Rows()) EXPECT_FALSE(row->_image->object().active());
    panel().OnCloseClicked();

    // Three ways to be no list: unclosed braces far over the limit, valid JSON without a count,
    // and raw bytes. The last needs its length of 2 given, or the text would end at its leading
    // zero.
    for (const std::string& reply :
         {std::string(5000, '{'), std::string(R"({"games":[]})"), std::string("\0\xff", 2)}) {
        _list_en = reply;
        // The manager keeps its list over a restart, so the names checked below come from the
        // first showing.
        Restart();
        ShowTitle();
        EXPECT_THAT(Names(list()), ElementsAre("Far Road", "Wide Road"));
        EXPECT_TRUE(Shown("title_more"));
    }
    // This reply is valid, unlike those above, so it does replace the list. Its only entry is the
    // game's own, which leaves nothing to show and takes the button away.
    _list_en = R"({"count":1,"games":[{"name":"vellmoor"}]})";
    Restart();
    ShowTitle();
    EXPECT_TRUE(list()._gameList.empty());
    EXPECT_FALSE(Shown("title_more"));
}

TEST_F(MoreGameTest, TheListIsAskedForOnlyAfterThreeSecondsOfTheTitle) {
    const Serving serving(_server);
    UseService(serving);
    _list_en = R"({"count":1,"games":[{"name":"Far Road"}]})";
    BringBackTitle();
    // Together with the 0.2 seconds below this makes 3.1, so the request is pinned between 2.9 and
    // 3.1 seconds.
    RunFor(2.9f);
    AwaitNetwork(*_engine);
    EXPECT_EQ(_lists, 0);
    RunFor(0.2f);
    AwaitNetwork(*_engine);
    Step();
    EXPECT_EQ(_lists, 1);
    EXPECT_THAT(Names(list()), ElementsAre("Far Road"));
}

TEST_F(MoreGameTest, AServerErrorKeepsTheListEvenWithAListInItsBody) {
    const Serving serving(_server);
    UseService(serving);
    _list_en = R"({"count":1,"games":[{"name":"Far Road"}]})";
    ShowTitle();
    ASSERT_THAT(Names(list()), ElementsAre("Far Road"));

    // The body alone would be accepted, so only the status can be what keeps it out.
    _status = 500;
    _list_en = R"({"count":1,"title":"Broken","games":[{"name":"Wrong Road"}]})";
    int events = 0;
    Restart();
    list()._CheckEvent.Connect(*this, [&] { ++events; });
    ShowTitle();
    EXPECT_EQ(_lists, 2);
    // The check tells its listeners that it has ended even when it failed.
    EXPECT_EQ(events, 1);
    EXPECT_THAT(Names(list()), ElementsAre("Far Road"));
    // The first list had no title, so an empty one here shows that "Broken" was not taken from the
    // refused reply.
    EXPECT_EQ(list()._title, "");
    EXPECT_TRUE(Shown("title_more"));
}

TEST_F(MoreGameTest, ARowWithoutAPictureFetchesNothingButMakesTheCacheFolder) {
    const Serving serving(_server);
    UseService(serving);
    _list_en = R"({"count":1,"games":[{"name":"Far Road"}]})";
    ShowTitle();
    // The folder must be absent first, or its presence after the panel opens would prove nothing.
    ASSERT_FALSE(files::Exists(files::DataFolder() + "/ImageCache/"));
    OpenPanel();
    ASSERT_EQ(Rows().size(), 1u);
    EXPECT_TRUE(files::Exists(files::DataFolder() + "/ImageCache/"));
    EXPECT_TRUE(_pictures.empty());
    EXPECT_FALSE(Rows()[0]->_image->object().active());
}

TEST_F(MoreGameTest, WithoutAServerTheTitleHasNoButtonAndPlays) {
    {
        // The server lives only for this block, which leaves the settings with an address where
        // nobody answers.
        const Serving gone(_server);
        UseService(gone);
    }
    int events = 0;
    list()._CheckEvent.Connect(*this, [&] { ++events; });
    ShowTitle();
    EXPECT_EQ(events, 1);
    EXPECT_FALSE(Shown("title_more"));
    // An empty address is the second way to have no server. The event still comes, raising the
    // count to 2.
    settings::Set("more_games_url", "");
    Restart();
    ShowTitle();
    EXPECT_EQ(events, 2);
    EXPECT_FALSE(Shown("title_more"));
}

TEST_F(MoreGameTest, InReviewNothingIsAskedAndThePanelHides) {
    const Serving serving(_server);
    UseService(serving);
    _list_en = R"({"count":1,"games":[{"name":"Far Road"}]})";
    // With this flag set the title neither asks for the list nor sends the event, unlike a failed
    // request, which does send it.
    CloudSave::Instance()->_sh = true;
    int events = 0;
    list()._CheckEvent.Connect(*this, [&] { ++events; });
    ShowTitle();
    EXPECT_EQ(_lists, 0);
    EXPECT_EQ(events, 0);
    EXPECT_FALSE(Shown("title_more"));

    Restart();
    // The restart has cleared the flag, so the panel can open for the second half.
    ASSERT_FALSE(CloudSave::Instance()->_sh);
    ShowTitle();
    OpenPanel();
    ASSERT_TRUE(Shown("moregame"));
    // Setting the flag while the panel is open must close it at once and take the button away too.
    title().SetSH(true);
    EXPECT_FALSE(Shown("moregame"));
    EXPECT_FALSE(Shown("title_more"));
}

}  // namespace
