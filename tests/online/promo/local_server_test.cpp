/*
 * Runs the built vellmoor-server as a child process and checks it over real HTTP on loopback,
 * first by plain fetches and then through the game's title and panel. LocalServer owns the child
 * from spawn to reaping and learns its port from a file the child writes. The fixture lays lists
 * and pictures in the folder the server reads, and clears the shared MoreGameManager before and
 * after the test. The test starts two servers in turn on one folder, empty and then filled.
 */
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <gmock/gmock.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "online/promo/more_game_controller.h"
#include "platform/render/image.h"
#include "platform/store/files.h"
#include "platform/system/settings.h"
#include "platform/text/json.h"
#include "platform/ui/widgets/label.h"
#include "platform/ui/widgets/sprite.h"
#include "support/game_test.h"
#include "support/loopback.h"
#include "support/process.h"
#include "support/taps.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

// The local server on a free port, with the lists and pictures that the test lays in its folder first.
class LocalServer {
public:
    explicit LocalServer(const std::string& folder) {
        const std::string port_file = folder + "/port";
        // A port file left by an earlier server in this folder would end the wait below at once
        // and give a dead port.
        fs::remove(port_file);
        std::vector<std::string> arguments = {BuiltProgram("vellmoor-server"),
                                              "--data",
                                              folder,
                                              "--settings",
                                              files::AssetsFolder() + "/content/settings.yaml",
                                              "--port-file",
                                              port_file};
        // The pointers lead into the strings of `arguments`, so that vector must stay unchanged
        // until the spawn is done. posix_spawn needs the closing null.
        std::vector<char*> argv;
        for (std::string& argument : arguments) argv.push_back(argument.data());
        argv.push_back(nullptr);
        // posix_spawn returns an error number rather than setting a pid to test, so 0 is kept as
        // the mark of "no child" for the wait and the destructor.
        if (posix_spawn(&_pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) _pid = 0;
        // Waits at most 100 times 50 ms, five seconds. Without a port file the port stays 0, which
        // the tests check before they go on.
        for (int wait = 0; _pid && wait < 100 && !fs::exists(port_file); ++wait) {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        if (const std::optional<std::string> port = files::Read(port_file)) _port = std::stoi(*port);
    }
    ~LocalServer() {
        if (!_pid) return;
        // The wait after the signal reaps the child and holds the test until it has ended, before
        // the next server starts on the same folder.
        kill(_pid, SIGTERM);
        waitpid(_pid, nullptr, 0);
    }

    std::string Url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(_port) + path; }
    int port() const { return _port; }

private:
    pid_t _pid = 0;
    int _port = 0;
};

class MoreGamesOnTheLocalServer : public GameTest {
protected:
    MoreGamesOnTheLocalServer() { MoreGameManager::Instance() = MoreGameManager(); }
    ~MoreGamesOnTheLocalServer() override { MoreGameManager::Instance() = MoreGameManager(); }

    void Lay(const std::string& name, const std::string& bytes) {
        fs::create_directories(_server_folder + "/more_games");
        // The name is joined as it stands, so "../secret.png" lands beside more_games and not in
        // it.
        std::ofstream(_server_folder + "/more_games/" + name, std::ios::binary) << bytes;
    }

    std::string Fetch(const std::string& url) {
        std::optional<http::Reply> reply;
        http::Send({.url = url}, *this, [&](const http::Reply& got) { reply = got; });
        Step();
        AwaitNetwork(*_engine);
        // A failure comes back as text that starts with "failed", so one string serves both
        // outcomes; no list or picture here starts so.
        return reply && reply->ok() ? reply->body : "failed: " + (reply ? reply->error : "");
    }

    std::string _server_folder = _folder.path() + "/server";
};

TEST_F(MoreGamesOnTheLocalServer, ItServesTheListsAndPicturesOfItsFolder) {
    // The first server starts before anything is laid, and its port file needs this folder.
    fs::create_directories(_server_folder);
    {
        const LocalServer empty(_server_folder);
        ASSERT_GT(empty.port(), 0);
        // With nothing laid out, the list is empty, and the title shows no button.
        EXPECT_EQ(Fetch(empty.Url("/checkmore_en_a.php")), R"({"count":0,"games":[]})");
        // It answers for the parameter server too: no store is reviewing the game.
        EXPECT_EQ(Fetch(empty.Url("/getparams")), R"({"shenhe":0})");
    }
    Lay("list_en.json", R"({"count":2,"title":"More","games":[{"name":"vellmoor"},)"
                        R"({"name":"Far Hills","image":"hills.png","url":"https://store.example/hills","hot":true},)"
                        R"({"name":"Lost","image":"../port.png"}]})");
    Lay("list_zh.json", R"({"count":1,"games":[{"name":"远山行","image":"hills.png"}]})");
    Lay("hills.png", Image(6, 6, kWhite).EncodePng());
    Lay("../secret.png", "not for the game");
    const LocalServer server(_server_folder);
    ASSERT_GT(server.port(), 0);

    const std::optional<Json> zh = Json::Parse(Fetch(server.Url("/checkmore_a.php")));
    ASSERT_TRUE(zh);
    EXPECT_EQ((*zh)["games"].items()[0]["name"].AsString(), "远山行");
    EXPECT_EQ((*zh)["games"].items()[0]["image"].AsString(), server.Url("/more_games/hills.png"));
    for (const char* path : {"/more_games/../secret.png", "/more_games/%2e%2e%2fsecret.png", "/more_games/port",
                             "/more_games/missing.png"}) {
        EXPECT_THAT(Fetch(server.Url(path)), testing::StartsWith("failed")) << path;
    }

    settings::Set("more_games_url", server.Url("/"));
    BringBackTitle();
    // The title asks for its list only after three seconds.
    RunFor(3.1f);
    AwaitNetwork(*_engine);
    Step();
    ASSERT_TRUE(Click("title_more"));
    Step(2);
    AwaitNetwork(*_engine);
    Step(2);
    const std::vector<MoreGameItem*> rows = MoreGameController::Instance()->_grid->GetAllBelow<MoreGameItem>(true);
    // Three entries were laid, but the game's own, "vellmoor", gets no row.
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0]->_nameLabel->text(), "Far Hills");
    EXPECT_EQ(rows[0]->_image->picture().image()->width, 6);
    // A name that is not bare is left as it was, and so is no web address for the game.
    EXPECT_EQ(rows[1]->_game._imageUrl, "");
    EXPECT_FALSE(rows[1]->_image->object().active());
}

}  // namespace
