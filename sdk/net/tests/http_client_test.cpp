#include "net/http_client.h"
#include "net/testing/fake_http_server.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

struct TResult {
    std::string Body;
    std::string Error;
    bool Done = false;
};

TResult Get(TLHTTPClient& client, const std::string& url) {
    TResult result;
    client.OnInput = [&](const char* data, int size) {
        result.Body.append(data, static_cast<std::size_t>(size));
        return size;
    };
    client.OnDoneInput = [&] { result.Done = true; };
    client.OnError = [&](const std::string& message) { result.Error = message; };
    std::string host, uri;
    std::uint16_t port = 0;
    client.SetSecure(TLHTTPClient::DecomposeURL(url, host, uri, port));
    client.SetHost(host);
    client.SetPort(port);
    client.SetURI(uri);
    client.SendRequest();
    while (client.CallAction()) {
    }
    return result;
}

} // namespace

TEST(HTTPClient, DecomposesAddressesAndEscapesThePath) {
    struct TCase {
        const char* Url;
        const char* Host;
        const char* Uri;
        std::uint16_t Port;
        bool Secure;
    };
    const TCase cases[] = {
        {"http://example.org/a/b?i=QUJD+/=", "example.org", "/a/b?i=QUJD+/=", 80, false},
        {"https://example.org", "example.org", "/", 443, true},
        {"HTTP://127.0.0.1:8080/repository/5.1  [64bit]_20200101_lang.zip", "127.0.0.1",
         "/repository/5.1%20%20%5B64bit%5D_20200101_lang.zip", 8080, false},
        {"https://[::1]:8443/x", "[::1]", "/x", 8443, true},
        {"http://example.org:/x", "example.org", "/x", 80, false},
        // A port that cannot be one stays in the host.
        {"http://example.org:99999/x", "example.org:99999", "/x", 80, false},
        {"http://example.org:8O80/x", "example.org:8O80", "/x", 80, false},
    };
    for (const TCase& c : cases) {
        std::string host, uri;
        std::uint16_t port = 0;
        EXPECT_EQ(TLHTTPClient::DecomposeURL(c.Url, host, uri, port), c.Secure) << c.Url;
        EXPECT_EQ(host, c.Host) << c.Url;
        EXPECT_EQ(uri, c.Uri) << c.Url;
        EXPECT_EQ(port, c.Port) << c.Url;
    }
}

TEST(HTTPClient, TheReplyArrivesThroughTheEventsWithItsStatus) {
    TFakeHTTPServer server;
    server.SetReply("/data", {200, std::string(100000, 'x'), false});
    TLHTTPClient client;
    const TResult found = Get(client, server.BaseAddress() + "data");
    EXPECT_TRUE(found.Done);
    EXPECT_EQ(found.Body, std::string(100000, 'x'));
    EXPECT_EQ(client.ResponseStatus(), 200);

    const TResult missing = Get(client, server.BaseAddress() + "missing");
    EXPECT_TRUE(missing.Done);
    EXPECT_EQ(client.ResponseStatus(), 404);
    EXPECT_EQ(server.Requests(), (std::vector<std::string>{"/data", "/missing"}));
}

// The client closes the connection the server left open only after the request, through what is
// still alive then (a sanitizer build sees the difference).
TEST(HTTPClient, AConnectionTheServerKeepsOpenIsClosedWithTheClient) {
    TFakeHTTPServer server;
    TFakeHTTPServer::TReply reply{200, "kept", false};
    reply.KeepOpen = true;
    server.SetReply("/kept", reply);
    TLHTTPClient client;
    const TResult kept = Get(client, server.BaseAddress() + "kept");
    EXPECT_TRUE(kept.Done);
    EXPECT_EQ(kept.Body, "kept");
}

TEST(HTTPClient, ARefusedConnectionOrASilentServerEndsWithAnError) {
    TLHTTPClient client;
    std::uint16_t closedPort = 0;
    {
        TFakeHTTPServer gone;
        closedPort = static_cast<std::uint16_t>(std::stoi(gone.BaseAddress().substr(17)));
    }
    const TResult refused = Get(client, "http://127.0.0.1:" + std::to_string(closedPort) + "/x");
    EXPECT_FALSE(refused.Done);
    EXPECT_FALSE(refused.Error.empty());

    TFakeHTTPServer server;
    server.SetReply("/slow", {200, "", true});
    client.SetTimeouts(5, 1);
    const TResult silent = Get(client, server.BaseAddress() + "slow");
    EXPECT_FALSE(silent.Done);
    EXPECT_FALSE(silent.Error.empty());

    // A port past 65535 does not wrap round onto the server's port.
    server.SetReply("/x", {200, "reached", false});
    const int serverPort = std::stoi(server.BaseAddress().substr(17));
    const TResult outOfRange = Get(client, "http://127.0.0.1:" + std::to_string(65536 + serverPort) + "/x");
    EXPECT_FALSE(outOfRange.Done);
    EXPECT_FALSE(outOfRange.Error.empty());
}

TEST(HTTPClient, AnAbortFlagEndsTheRequest) {
    TFakeHTTPServer server;
    server.SetReply("/slow", {200, "", true});
    std::atomic<bool> abort{true};
    TLHTTPClient client;
    client.SetAbortFlag(&abort);
    const TResult aborted = Get(client, server.BaseAddress() + "slow");
    EXPECT_FALSE(aborted.Done);
    EXPECT_FALSE(aborted.Error.empty());
}

TEST(HTTPClient, PostAndPutSendTheirBodyAndHeadersAndTheReplyHeadersAreKept) {
    TFakeHTTPServer server;
    server.SetReply("/session", {200, "", false, {"Location: http://127.0.0.1/upload?id=7"}});
    server.SetReply("/upload", {201, "{}", false});
    TLHTTPClient client;
    std::string body = std::string(70000, 'b') + "end";
    for (const TLHTTPClient::TMethod method : {TLHTTPClient::hmPost, TLHTTPClient::hmPut}) {
        std::size_t sent = 0;
        client.SetMethod(method);
        client.ClearExtraHeaders();
        client.AddExtraHeader("X-Test: one");
        client.SetContentLength(static_cast<std::int64_t>(body.size()));
        client.OnCanWrite = [&](char* buffer, int size) {
            const std::size_t piece = std::min<std::size_t>(static_cast<std::size_t>(size), body.size() - sent);
            std::copy_n(body.data() + sent, piece, buffer);
            sent += piece;
            return static_cast<int>(piece);
        };
        bool headersSeen = false;
        client.OnProcessHeaders = [&] { headersSeen = true; };
        const TResult result =
            Get(client, server.BaseAddress() + (method == TLHTTPClient::hmPost ? "session" : "upload"));
        EXPECT_TRUE(result.Done);
        EXPECT_TRUE(headersSeen);
    }
    EXPECT_EQ(client.ResponseStatus(), 201);
    EXPECT_EQ(client.ResponseHeader("location"), "");
    const auto received = server.Received();
    ASSERT_EQ(received.size(), 2u);
    EXPECT_EQ(received[0].Method, "POST");
    EXPECT_EQ(received[1].Method, "PUT");
    for (const auto& request : received) {
        EXPECT_EQ(request.Body, body);
        EXPECT_EQ(request.Header("x-test"), "one");
        EXPECT_EQ(request.Header("Expect"), "");
    }
}

TEST(HTTPClient, TheLocationHeaderOfAReplyIsReadable) {
    TFakeHTTPServer server;
    server.SetReply("/session", {200, "", false, {"Location: http://127.0.0.1/upload?id=7"}});
    TLHTTPClient client;
    client.SetMethod(TLHTTPClient::hmPost);
    EXPECT_TRUE(Get(client, server.BaseAddress() + "session").Done);
    EXPECT_EQ(client.ResponseHeader("location"), "http://127.0.0.1/upload?id=7");
}

TEST(HTTPClient, TheTotalTimeOutEndsASilentRequest) {
    TFakeHTTPServer server;
    server.SetReply("/slow", {200, "", true});
    TLHTTPClient client;
    client.SetTotalTimeout(300);
    const TResult silent = Get(client, server.BaseAddress() + "slow");
    EXPECT_FALSE(silent.Done);
    EXPECT_TRUE(client.TimedOut());
}
