/*
 * Sends HTTP requests from a running engine to a server on the loopback interface and checks the
 * replies. Requests go out either from a routine that awaits them or through Fetch, which turns
 * the callback of http::Send into a return value by stepping the engine until the network is done.
 * Handlers are registered before Serving starts the server, and Serving is a local of each test,
 * so it ends before the server in the fixture does.
 */
#include "platform/net/http.h"

#include <gmock/gmock.h>

#include <cstdlib>
#include <future>

#include "support/engine_test.h"
#include "support/loopback.h"

namespace {

using testing::HasSubstr;
using namespace std::string_literals;

struct Client : Component {
    // The url is taken by value because the routine outlives the call: the temporary string that
    // the tests pass is gone by the time the Post is sent.
    Routine TalkAsyc(std::string url) {
        replies.push_back(co_await http::Get(url + "?word=hello"));
        const http::Headers headers{{"verify", "signed"}};
        // The s suffix keeps the zero byte inside the string; a plain literal would end there and
        // the test would not show that bodies are binary.
        replies.push_back(co_await http::Post(url, "a=\0赵云"s, headers));
    }

    std::vector<http::Reply> replies;
};

struct Http : EngineTest {
    Http() {
        server.set_keep_alive_max_count(1);
        server.Get("/echo", [](const auto& in, auto& out) { out.body = in.get_param_value("word"); });
        // Joins header, content type and body into one reply, so a single comparison shows what
        // the server received.
        server.Post("/echo", [](const auto& in, auto& out) {
            out.body = in.get_header_value("verify") + "|" + in.get_header_value("Content-Type") + "|" + in.body;
        });
    }

    http::Reply Fetch(http::Request request) {
        std::optional<http::Reply> reply;
        http::Send(std::move(request), scene::Root(), [&](const http::Reply& got) { reply = got; });
        // One frame is run first to prove that the callback is never called in the frame of the
        // request, even if the answer is quick.
        Step();
        EXPECT_FALSE(reply) << "it came in the frame that sent it";
        AwaitNetwork(*_engine);
        return reply.value();
    }

    httplib::Server server;
};

TEST_F(Http, ARoutineAwaitsAGetAndAPost) {
    const Serving serving(server);
    auto& client = scene::Root().AddChild().Add<Client>();
    client.Start(client.TalkAsyc(serving.Url("/echo")));
    AwaitNetwork(*_engine);

    ASSERT_EQ(client.replies.size(), 2u);
    EXPECT_TRUE(client.replies[0].ok());
    EXPECT_EQ(client.replies[0].body, "hello");
    EXPECT_EQ(client.replies[1].body, "signed|application/x-www-form-urlencoded|a=\0赵云"s);
}

TEST_F(Http, NobodyIsCalledOnceTheAskerIsGone) {
    const Serving serving(server);
    auto& client = scene::Root().AddChild().Add<Client>();
    client.Start(client.TalkAsyc(serving.Url("/echo")));
    // Both the routine and this callback belong to the client. Its object is destroyed while the
    // requests are under way, and waiting for the network afterwards gives a late reply its chance
    // to arrive.
    http::Send({.url = serving.Url("/echo")}, client, [](const http::Reply&) { ADD_FAILURE(); });
    DestroyNow(client.object());
    AwaitNetwork(*_engine);
}

TEST_F(Http, EveryFailureIsAnError) {
    std::promise<void> release;
    // A future can be taken from a promise only once, so this handler can serve just one request.
    server.Get("/slow", [&](const auto&, auto&) { release.get_future().wait(); });
    server.Get("/large", [](const auto&, auto& out) { out.body.assign(1001, 'x'); });
    server.Get("/moved", [](const auto&, auto& out) { out.set_redirect("/large"); });
    server.Get("/to-file", [](const auto&, auto& out) { out.set_redirect("file:///etc/passwd"); });
    server.Post("/moved", [](const auto&, auto& out) { out.set_redirect("/echo", 307); });
    const Serving serving(server);

    // A GET follows the redirect, and a reply of exactly max_reply_bytes is accepted: 1001 passes
    // here, while a limit of 1000 fails below. A POST that is redirected ends as an error instead,
    // so its body is not sent on.
    EXPECT_EQ(Fetch({.url = serving.Url("/moved"), .max_reply_bytes = 1001}).body.size(), 1001u);
    const std::pair<http::Request, const char*> cases[] = {
        {{.url = serving.Url("/nothing")}, "404"},
        {{.url = serving.Url("/large"), .max_reply_bytes = 1000}, "too large"},
        {{.url = serving.Url("/slow"), .timeout_seconds = 0.1f}, "Timeout"},
        {{.url = serving.Url("/moved"), .body = "password=1"}, "307"},
        {{.url = serving.Url("/echo"), .headers = {{"v", "1\r\nverify: forged"}}}, "line break"},
        {{.url = serving.Url("/to-file")}, "protocol"},
        {{.url = "file:///etc/passwd"}, "protocol"},
        {{.url = "http://127.0.0.1:1/"}, "connect"},
        {{.url = ""}, "URL"},
    };
    for (const auto& [request, error] : cases) {
        const http::Reply reply = Fetch(request);
        EXPECT_THAT(reply.error, HasSubstr(error)) << request.url;
        EXPECT_EQ(reply.body, "");
    }
    // The handler of /slow is still blocked, since its client gave up after 0.1 seconds. It has to
    // be released before serving is destroyed at the end of the scope.
    release.set_value();
}

TEST_F(Http, ACertificateThatNobodyVouchesForIsRefused) {
    const std::string pem = _folder.path() + "/server.pem";
    const std::string make = "openssl req -x509 -newkey ed25519 -nodes -subj /CN=127.0.0.1 2>/dev/null";
    // Key and certificate go into one file, which the server then loads for both. The certificate
    // is signed by its own key, so no authority stands behind it.
    ASSERT_EQ(std::system((make + " -keyout " + pem + " -out " + pem).c_str()), 0);
    httplib::SSLServer secure(pem.c_str(), pem.c_str());
    const Serving serving(secure);
    EXPECT_THAT(Fetch({.url = serving.Url("/", "https")}).error, HasSubstr("certificate"));
}

}  // namespace
