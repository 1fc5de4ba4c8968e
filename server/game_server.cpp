/*
 * Carries HTTP requests to the handlers that the endpoint groups register, and their answers back.
 * Signed and Unsigned both go through Route, which reads the body, checks its signature if asked,
 * parses it into a Form and copies the handler's Answer into the response; Page and JsonPost skip
 * the form and the signature. Handlers share the one store that the constructor opens. Routes are
 * added first, then comes Bind, then Listen, which blocks until another thread calls Stop.
 */
#include "game_server.h"

#include <cctype>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <filesystem>

#include "platform/crypto/crypto.h"
#include "secrets.h"

namespace {

// The value of one hex digit in either case, or -1, which Decode uses to tell an escape from a
// plain "%".
int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Undoes url-encoding: "a+b%2Fc" becomes "a b/c". A "%" without two hex digits after it is kept as
// it stands, so "100%" and "%zz" come through unchanged.
std::string Decode(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '+') {
            out += ' ';
        } else if (text[i] == '%' && i + 2 < text.size() + 0 && HexDigit(text[i + 1]) >= 0 &&
                   HexDigit(text[i + 2]) >= 0) {
            out += static_cast<char>(HexDigit(text[i + 1]) * 16 + HexDigit(text[i + 2]));
            // Skips the two digits; the loop's own step passes the "%".
            i += 2;
        } else {
            out += text[i];
        }
    }
    return out;
}

// Called from the constructor's initializer list, so the folder exists before the store opens its
// file there.
std::string StorePath(const std::string& folder) {
    std::filesystem::create_directories(folder);
    return (std::filesystem::path(folder) / "server.db").string();
}

}  // namespace

// Splits first and decodes afterwards, so an escaped "%26" or "%3D" stays inside its value.
// "a=1&&b&c=x=y" gives a="1", b="" and c="x=y": empty pairs are dropped, a name without "=" gets
// an empty value, and only the first "=" separates.
Form Form::Parse(std::string_view body) {
    Form form;
    while (!body.empty()) {
        const size_t amp = body.find('&');
        const std::string_view pair = body.substr(0, amp);
        body = amp == std::string_view::npos ? std::string_view() : body.substr(amp + 1);
        if (pair.empty()) continue;
        const size_t eq = pair.find('=');
        form.fields.emplace_back(Decode(pair.substr(0, eq)),
                                 eq == std::string_view::npos ? std::string() : Decode(pair.substr(eq + 1)));
    }
    return form;
}

bool Form::Has(std::string_view name) const {
    for (const auto& [key, value] : fields) {
        if (key == name) return true;
    }
    return false;
}

// The first field of that name wins when it is repeated. An absent field and an empty one look the
// same here; Has tells them apart.
std::string Form::Get(std::string_view name) const {
    for (const auto& [key, value] : fields) {
        if (key == name) return value;
    }
    return {};
}

// Leaves status at 200 and the content type at JSON. A refusal made with Answer::Code is therefore
// still an HTTP 200, its code in the body.
Answer Answer::Of(const Json& reply) {
    return {.body = reply.Dump()};
}

Answer Answer::Text(std::string text) {
    return {.body = std::move(text), .content_type = "text/plain; charset=utf-8"};
}

// Members are destroyed in reverse order of declaration, so `_http` and the handlers it holds go
// before the `_store` they refer to. Keep that order in the class.
GameServer::GameServer(const std::string& data_folder, std::string sign_key)
    : _sign_key(std::move(sign_key)), _store(StorePath(data_folder)) {
    // A reply goes out whole at once, not held back for the client's delayed acknowledgement.
    _http.set_tcp_nodelay(true);
    // JsonPost bodies are read by the library, so this is what limits them; Route also counts the
    // bytes itself.
    _http.set_payload_max_length(kMaxBody);
    _http.set_read_timeout(10);
    _http.set_write_timeout(10);
    // The address and the status only: bodies hold passwords and ID numbers.
    _http.set_logger([](const httplib::Request& request, const httplib::Response& response) {
        std::fprintf(stderr, "%s %s %d\n", request.method.c_str(), request.path.c_str(), response.status);
    });
    // Reached when a handler throws. The client gets a fixed body, without the exception's text.
    _http.set_exception_handler([](const httplib::Request&, httplib::Response& response, std::exception_ptr) {
        response.status = 500;
        response.set_content(R"({"code":500})", "application/json");
    });
}

// MD5 of the body as hex text, encrypted with DES under the sign key, then base64. The digest
// covers the bytes as sent, so Route has to call this before any decoding.
std::string GameServer::Verify(std::string_view body) const {
    return crypto::ToBase64(crypto::DesEncrypt(crypto::Md5Hex(body), _sign_key));
}

// Looks at the first entry alone and ignores weights: "zh-CN,en;q=0.9" gives "zh", "EN-us" gives
// "en", and "fr,en" gives "".
std::string Form::LanguageOf(std::string_view accept_language) {
    const size_t start = accept_language.find_first_not_of(" \t");
    if (start == accept_language.npos) return "";
    const std::string_view first = accept_language.substr(start);
    std::string primary(first.substr(0, first.find_first_of("-_,; \t")));
    // tolower is undefined for negative values, which a plain char from a header may have, hence
    // the cast.
    for (char& letter : primary) letter = static_cast<char>(std::tolower(static_cast<unsigned char>(letter)));
    return primary == "zh" || primary == "en" ? primary : "";
}

void GameServer::Route(const std::string& name, Handler handler, bool is_signed) {
    std::vector<std::string> paths;
    if (name.find('/') != std::string::npos) {
        paths.push_back(std::string(kBasePath) + name);
    } else {
        for (const char* segment : {"usergameinfo/", "usergameinfodev/"}) {
            paths.push_back(std::string(kBasePath) + segment + name);
        }
    }
    // A bare name is registered under two paths; both share this one handler object, and so any
    // state it carries.
    const auto shared = std::make_shared<Handler>(std::move(handler));
    for (const std::string& path : paths) {
        _routes.push_back((is_signed ? "POST signed " : "POST unsigned ") + path);
        // The body is read here, not by the library, whose own reading refuses a form of more than 8 KB: a page
        // of the equipment bag is several times that.
        _http.Post(path, [this, shared, is_signed](const httplib::Request& request, httplib::Response& response,
                                                   const httplib::ContentReader& content) {
            std::string body;
            content([&body](const char* data, size_t size) {
                body.append(data, size);
                // Returning false ends the reading, so an oversized body is not collected to its
                // end. The check after the call then answers 413.
                return body.size() <= kMaxBody;
            });
            if (body.size() > kMaxBody) {
                response.status = 413;
                return;
            }
            // The signature is compared before the form is parsed, so a body that fails it never
            // reaches the handler.
            if (is_signed && !secrets::SameText(request.get_header_value("verify"), Verify(body))) {
                response.status = 403;
                response.set_content(R"({"code":403,"info":"bad signature"})", "application/json; charset=utf-8");
                return;
            }
            Form form = Form::Parse(body);
            form.language = Form::LanguageOf(request.get_header_value("Accept-Language"));
            const Answer answer = (*shared)(form);
            response.status = answer.status;
            response.set_content(answer.body, answer.content_type);
        });
    }
}

void GameServer::Signed(const std::string& name, Handler handler) {
    Route(name, std::move(handler), true);
}

void GameServer::Unsigned(const std::string& name, Handler handler) {
    Route(name, std::move(handler), false);
}

void GameServer::Page(const std::string& pattern, std::function<Answer(const httplib::Request&)> handler) {
    _routes.push_back("GET " + pattern);
    _http.Get(pattern, [handler = std::move(handler)](const httplib::Request& request, httplib::Response& response) {
        const Answer answer = handler(request);
        response.status = answer.status;
        response.set_content(answer.body, answer.content_type);
    });
}

// Neither Verify nor Form::Parse runs here; any check of the sender is left to the handler.
void GameServer::JsonPost(const std::string& path, std::function<Answer(const std::string& body)> handler) {
    _routes.push_back("POST json " + path);
    _http.Post(path, [handler = std::move(handler)](const httplib::Request& request, httplib::Response& response) {
        const Answer answer = handler(request.body);
        response.status = answer.status;
        response.set_content(answer.body, answer.content_type);
    });
}

// The two library calls report differently: one returns the port it found or -1, the other only
// success, which is turned into the same form here.
int GameServer::Bind(int port) {
    if (port == 0) return _http.bind_to_any_port("127.0.0.1");
    return _http.bind_to_port("127.0.0.1", port) ? port : -1;
}

void GameServer::Listen() {
    _http.listen_after_bind();
}

void GameServer::Stop() {
    _http.stop();
}

std::string GameServer::NowText() {
    // Shifts the clock by eight hours and then formats it as UTC, so the host's own time zone
    // plays no part: 16:30 UTC comes out as 00:30 of the next day.
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now()) + 8 * 3600;
    std::tm civil{};
    gmtime_r(&now, &civil);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &civil);
    return text;
}
