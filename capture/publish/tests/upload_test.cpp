#include "core/testing/log_capture.h"
#include "core/testing/temp_home.h"
#include "net/testing/fake_http_server.h"
#include "publish/upload_http_client.h"
#include "publish/video_tools.h"
#include "publish/youtube_http_client.h"
#include "publish/youtube_upload.h"

#include <gtest/gtest.h>
#include <malloc.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <thread>

namespace {

namespace fs = std::filesystem;

constexpr const char* TokenPath = "/o/oauth2/token";
constexpr const char* ChannelsPath = "/youtube/v3/channels?part=status&mine=true";
constexpr const char* SessionPath = "/upload/youtube/v3/videos?uploadType=resumable&part=snippet,status,contentDetails";

TYouTubeEndpoints Endpoints(const TFakeHTTPServer& server) {
    std::string base = server.BaseAddress();
    base.pop_back();
    return {"client-1.apps.example", "the secret", base, base};
}

// A platform that knows the refresh token "RT" and the code "4/CODE", and has a linked channel.
void SetUpPlatform(TFakeHTTPServer& server, const std::string& tokenReply, bool linked = true,
                   const std::string& location = std::string()) {
    server.SetReply(TokenPath, {200, tokenReply, false});
    server.SetReply(ChannelsPath,
                    {200, std::string("{\"items\":[{\"status\":{\"isLinked\":") + (linked ? "true" : "false") + "}}]}",
                     false});
    const std::string uploadAt = location.empty() ? server.BaseAddress() + "upload/put?upload_id=7" : location;
    server.SetReply(SessionPath, {200, "", false, {"Location: " + uploadAt}});
    server.SetReply("/upload/put?upload_id=7", {200, "{\"id\":\"v1\",\"status\":{\"uploadStatus\":\"uploaded\"}}", false});
}

TUploadClientStatus WaitForEnd(const TUploadClient& client) {
    for (int i = 0; i < 1000; ++i) {
        const TUploadClientStatus status = client.Status();
        if (status.State == 9 || status.State == 10) {
            return status;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return client.Status();
}

std::string MovieFile(const TTempHome& home, const std::string& content) {
    const fs::path movie = home.Path() / "Video_001.mov";
    std::ofstream(movie, std::ios::binary) << content;
    return movie.string();
}

const TFakeHTTPServer::TRequest* Find(const std::vector<TFakeHTTPServer::TRequest>& requests, const std::string& target) {
    for (const auto& request : requests) {
        if (request.Target == target) {
            return &request;
        }
    }
    return nullptr;
}

} // namespace

TEST(UploadHTTPClient, TheBodyGoesOutInPiecesAndItsProgressIsWhatTheServerReceived) {
    TLogCapture log;
    TUploadHTTPClient client;
    client.SendState = 7;
    std::vector<TUploadClientStatus> statuses;
    client.OnStatus = [&](const TObject*, const TUploadClientStatus& status) { statuses.push_back(status); };
    client.SetBody(std::string(1000, 'b'));
    char buffer[300];
    std::vector<int> pieces;
    for (int put; (put = client.SendBodyPiece(buffer, sizeof buffer)) > 0;) {
        pieces.push_back(put);
    }
    EXPECT_EQ(pieces, (std::vector<int>{300, 300, 300, 100}));
    EXPECT_TRUE(statuses.empty()) << "handing the body over is no progress yet";
    for (const int received : {300, 600, 600, 900, 995, 1000}) {
        client.ReportBodyReceived(received);
    }
    std::vector<int> percents;
    for (const TUploadClientStatus& status : statuses) {
        percents.push_back(status.Progress);
    }
    EXPECT_EQ(percents, (std::vector<int>{30, 60, 90, 99, 100}));
    EXPECT_EQ(statuses[0].Message, "Uploading file... 30%");
    for (const char* line : {"Uploading... 30%", "Uploading... 60%", "Uploading... 90%", "Uploading... 100%"}) {
        EXPECT_EQ(log.Count(line), 1) << line;
    }
}

TEST(UploadHTTPClient, RepliesBecomeJSONObjectsAndFailuresAreRaised) {
    TFakeHTTPServer server;
    server.SetReply("/moved", {200, "", false, {"Location: https://up.example/x?id=1"}});
    server.SetReply("/json", {400, "{\"error\":{\"message\":\"bad\"}}", false});
    server.SetReply("/page", {500, "<html>oops</html>", false});
    TUploadHTTPClient client;
    std::vector<TUploadClientStatus> statuses;
    client.OnStatus = [&](const TObject*, const TUploadClientStatus& status) { statuses.push_back(status); };
    EXPECT_EQ(client.Post(server.BaseAddress() + "moved", "x", {}), (TJSONObject{{"location", "https://up.example/x?id=1"}}));
    EXPECT_EQ(client.Request(server.BaseAddress() + "json", "", {}, TUploadHTTPClient::MethodGet)["error"]["message"], "bad");
    EXPECT_THROW(client.Request(server.BaseAddress() + "page", "", {}, TUploadHTTPClient::MethodGet), std::exception);
    try {
        client.Request("http://127.0.0.1:1/none", "", {}, TUploadHTTPClient::MethodGet);
        FAIL();
    } catch (const std::runtime_error& error) {
        EXPECT_EQ(std::string(error.what()).rfind("HTTP client request error: ", 0), 0u);
    }
    ASSERT_FALSE(statuses.empty());
    EXPECT_EQ(statuses.back().State, 10);
    client.Abort();
    EXPECT_THROW(client.Post(server.BaseAddress() + "json", "", {}), std::runtime_error);
    EXPECT_EQ(statuses.back().Message, "Upload Aborted!");
}

TEST(UploadStatus, EveryStateGivesItsRow) {
    struct TCase {
        TUploadClientStatus Status;
        TSendProcessUIInfo Row;
    };
    const TCase cases[] = {
        {{100, 1, ""}, {"Waiting...", 100, 100, 4121069, 1}},
        {{0, 2, "x"}, {"Obtaining session token...", 100, 0, 14852966, 1}},
        {{0, 3, "Initializing..."}, {"", 100, 0, 0, 0}},
        {{100, 5, ""}, {"Waiting for user...", 100, 100, 4121069, 1}},
        {{40, 7, ""}, {"Uploading file...", 100, 40, 14852966, 1}},
        {{100, 9, "ok"}, {"Upload done!", 100, 100, 7136355, 5}},
        {{100, 10, "Upload Aborted!"}, {"Error: Upload Aborted!", 100, 100, 4737279, 6}},
    };
    for (const TCase& c : cases) {
        EXPECT_EQ(TUploadClientHelper::GetUIInfo(c.Status), c.Row) << c.Status.State;
    }
}

TEST(YouTubeUpload, AStoredRefreshTokenUploadsTheMovieWithoutTheBrowser) {
    TTempHome home;
    TLogCapture log;
    TFakeHTTPServer server;
    SetUpPlatform(server, "{\"access_token\":\"AT-1\",\"expires_in\":3599}");
    std::vector<std::string> opened;
    SetDocumentOpener([&](const std::string& target) {
        opened.push_back(target);
        return true;
    });
    const std::string content(250000, 'm');
    TYouTubeClient client({"", "RT/1+x", "Buty \xC5\xBC\xC3\xB3\xC5\x82te", "two\nlines", MovieFile(home, content)},
                          Endpoints(server));
    client.Start();
    const TUploadClientStatus end = WaitForEnd(client);
    EXPECT_EQ(end.State, 9) << end.Message;
    EXPECT_EQ(end.Message,
              "Upload success! Your video is now being processed by YouTube and will soon be available for viewing.");
    EXPECT_TRUE(opened.empty());

    const auto requests = server.Received();
    const auto* token = Find(requests, TokenPath);
    ASSERT_NE(token, nullptr);
    EXPECT_EQ(token->Body,
              "client_id=client-1.apps.example&client_secret=the%20secret&refresh_token=RT%2F1%2Bx&grant_type=refresh_token");
    const auto* channels = Find(requests, ChannelsPath);
    ASSERT_NE(channels, nullptr);
    EXPECT_EQ(channels->Method, "GET");
    EXPECT_EQ(channels->Header("Authorization"), "Bearer AT-1");
    const auto* session = Find(requests, SessionPath);
    ASSERT_NE(session, nullptr);
    EXPECT_EQ(session->Body, "{\"snippet\":{\"title\":\"Buty \xC5\xBC\xC3\xB3\xC5\x82te\",\"description\":\"two\\nlines\"},"
                             "\"status\":{\"privacyStatus\":\"unlisted\"}}");
    EXPECT_EQ(session->Header("X-Content-Lenght"), "250000");
    EXPECT_EQ(session->Header("Content-Type"), "application/json; charset=UTF-8");
    const auto* put = Find(requests, "/upload/put?upload_id=7");
    ASSERT_NE(put, nullptr);
    EXPECT_EQ(put->Method, "PUT");
    EXPECT_EQ(put->Body, content);
    EXPECT_EQ(put->Header("Content-Type"), "application/octet-stream");
    // Tokens and the secret stay out of the log.
    EXPECT_EQ(log.Count("AT-1"), 0);
    EXPECT_EQ(log.Count("RT/1"), 0);
    EXPECT_EQ(log.Count("the secret"), 0);

    client.Abort(); // after success the text stays
    EXPECT_EQ(client.Status().State, 9);
    SetDocumentOpener(nullptr);
}

// Bytes the heap holds now, the large blocks of their own included.
std::size_t HeapInUse() {
    const struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
}

TEST(YouTubeUpload, TheMovieIsHeldOnceWhileItIsSent) {
    TTempHome home;
    TFakeHTTPServer server;
    SetUpPlatform(server, "{\"access_token\":\"AT-1\",\"expires_in\":3599}");
    const std::size_t size = 48u << 20;
    const std::string movie = MovieFile(home, std::string(size, 'm'));
    TYouTubeHTTPClient client(Endpoints(server));
    const std::size_t before = HeapInUse();
    std::size_t whileSending = 0;
    client.OnStatus = [&](const TObject*, const TUploadClientStatus& status) {
        if (status.State == 7 && whileSending == 0 && status.Progress > 0) {
            whileSending = HeapInUse();
        }
    };
    client.UploadVideo("AT-1", movie, "d", "t");
    ASSERT_GT(whileSending, 0u);
    EXPECT_LT(whileSending - before, size * 3 / 2) << "the movie is in memory once, not twice";
    EXPECT_GE(whileSending - before, size);
    const auto* put = Find(server.Received(), "/upload/put?upload_id=7");
    ASSERT_NE(put, nullptr);
    EXPECT_EQ(put->Body.size(), size);
}

TEST(YouTubeUpload, WithoutATokenTheUserAuthorizesAndTheNewTokenIsReported) {
    TTempHome home;
    TFakeHTTPServer server;
    SetUpPlatform(server, "{\"access_token\":\"AT\",\"refresh_token\":\"NEW-RT\"}");
    std::vector<std::string> opened;
    SetDocumentOpener([&](const std::string& target) {
        opened.push_back(target);
        return true;
    });
    TYouTubeClient client({"", "", "T", "D", MovieFile(home, "movie")}, Endpoints(server));
    std::vector<std::string> tokens;
    client.OnRefreshToken = [&](const TObject*, const std::string& token) { tokens.push_back(token); };
    int hidden = 0;
    client.OnHideInputPanel = [&] { ++hidden; };
    EXPECT_THROW(client.SubmitUserInput("early"), std::runtime_error);
    client.Start();
    EXPECT_EQ(client.Status().State, 4);
    EXPECT_EQ(client.Status().Message, "Please authorize the use of this application on your YouTube account.");
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0], Endpoints(server).AccountBaseURL +
                             "/o/oauth2/auth?client_id=client-1.apps.example&redirect_uri=urn:ietf:wg:oauth:2.0:oob&"
                             "scope=https://www.googleapis.com/auth/youtube&response_type=code&access_type=offline");
    EXPECT_TRUE(client.TakeInputPanelRequest());
    EXPECT_FALSE(client.TakeInputPanelRequest());
    EXPECT_EQ(TUploadClientHelper::GetUIInfo(client.Status()).Text, "Waiting for user...");
    client.SubmitUserInput("4/CODE&x");
    EXPECT_EQ(WaitForEnd(client).State, 9);
    EXPECT_EQ(hidden, 1);
    EXPECT_EQ(tokens, (std::vector<std::string>{"NEW-RT"}));
    EXPECT_EQ(client.RefreshTokenValue(), "NEW-RT");
    EXPECT_EQ(Find(server.Received(), TokenPath)->Body,
              "code=4%2FCODE%26x&client_id=client-1.apps.example&client_secret=the%20secret&redirect_uri=urn%3Aietf%"
              "3Awg%3Aoauth%3A2.0%3Aoob&grant_type=authorization_code");
    SetDocumentOpener(nullptr);
}

TEST(YouTubeUpload, RefusalsOfThePlatformEndTheUploadWithTheirText) {
    TTempHome home;
    const std::string movie = MovieFile(home, "movie");
    struct TCase {
        const char* Name;
        std::string TokenReply;
        bool Linked;
        std::string Location;
        TUploadParams Params;
        std::string Message;
    };
    TFakeHTTPServer server;
    const std::vector<TCase> cases = {
        {"revoked token", "{\"error\":\"invalid_grant\"}", true, "", {"", "OLD", "T", "D", movie},
         "Unable to receive session token - Please try again."},
        {"wrong code", "{\"error\":\"invalid_grant\"}", true, "", {"bad", "", "T", "D", movie},
         "Incorrect Authorization Code - Please try again."},
        {"no channel", "{\"access_token\":\"AT\"}", false, "", {"", "RT", "T", "D", movie},
         "Error while sending file: You do not have an active channel on your YouTube account.\r\nPlease log into your "
         "YouTube account and active a channel."},
        {"foreign upload address", "{\"access_token\":\"AT\"}", true, "http://198.51.100.7/upload?id=1",
         {"", "RT", "T", "D", movie},
         "Error while sending file: The upload address is not on the platform's server: http://198.51.100.7/upload?id=1"},
        {"no movie", "{\"access_token\":\"AT\"}", true, "", {"", "RT", "T", "D", movie + ".missing"},
         "Error while sending file: Cannot open " + movie + ".missing"},
    };
    for (const TCase& c : cases) {
        SetUpPlatform(server, c.TokenReply, c.Linked, c.Location);
        TYouTubeClient client(c.Params, Endpoints(server));
        std::vector<std::string> tokens;
        client.OnRefreshToken = [&](const TObject*, const std::string& token) { tokens.push_back(token); };
        client.Start();
        const TUploadClientStatus end = WaitForEnd(client);
        EXPECT_EQ(end.State, 10) << c.Name;
        EXPECT_EQ(end.Message, c.Message) << c.Name;
        if (std::string(c.Name) == "revoked token") {
            EXPECT_EQ(tokens, (std::vector<std::string>{""}));
        }
    }
}

TEST(YouTubeUpload, ADroppedUploadEndsWithTheSendingErrorText) {
    TTempHome home;
    TFakeHTTPServer server;
    SetUpPlatform(server, "{\"access_token\":\"AT\"}");
    server.SetReply("/upload/put?upload_id=7", {200, "", false, {}, true});
    // Every status, as the window's timer may take any of them: the first end it sees is its last.
    struct TRecordingClient : TYouTubeClient {
        using TYouTubeClient::TYouTubeClient;
        void SetStatus(const TUploadClientStatus& status) override {
            {
                std::lock_guard<std::mutex> guard(recorded);
                if (status.State == 10)
                    ends.push_back(status.Message);
            }
            TYouTubeClient::SetStatus(status);
        }
        std::mutex recorded;
        std::vector<std::string> ends;
    } client({"", "RT", "T", "D", MovieFile(home, "movie")}, Endpoints(server));
    client.Start();
    EXPECT_EQ(WaitForEnd(client).State, 10);
    std::lock_guard<std::mutex> guard(client.recorded);
    ASSERT_EQ(client.ends.size(), 1u) << client.ends.front();
    EXPECT_EQ(client.ends[0].rfind("Error while sending file: ", 0), 0u) << client.ends[0];
    EXPECT_NE(client.ends[0].find("Empty reply from server"), std::string::npos) << client.ends[0];
}

TEST(YouTubeUpload, AnAbortWhileTheTokenRequestWaitsEndsTheUpload) {
    TTempHome home;
    TFakeHTTPServer server;
    server.SetReply(TokenPath, {200, "", true});
    TYouTubeClient client({"", "RT", "T", "D", MovieFile(home, "movie")}, Endpoints(server));
    client.Start();
    while (server.Requests().empty()) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    client.Abort();
    const TUploadClientStatus end = WaitForEnd(client);
    EXPECT_EQ(end.State, 10);
    EXPECT_EQ(end.Message, "Upload Aborted!");
}

TEST(YouTubeUpload, ACancelAfterTheServerHasTheWholeFileWaitsForItsAnswer) {
    TTempHome home;
    TFakeHTTPServer server;
    SetUpPlatform(server, "{\"access_token\":\"AT\"}");
    server.SetReply("/upload/put?upload_id=7",
                    {200, "{\"id\":\"v1\"}", false, {}, false, /*DelayMs=*/1500});
    TYouTubeClient client({"", "RT", "T", "D", MovieFile(home, std::string(300000, 'm'))}, Endpoints(server));
    client.Start();
    for (int i = 0; i < 1000 && !(client.Status().State == 7 && client.Status().Progress == 100); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ASSERT_EQ(client.Status().Progress, 100);
    client.Abort();
    EXPECT_EQ(client.Status().State, 7) << client.Status().Message;
    const TUploadClientStatus end = WaitForEnd(client);
    EXPECT_EQ(end.State, 9) << end.Message;
    EXPECT_EQ(end.Message.rfind("Upload success!", 0), 0u) << end.Message;
}

TEST(YouTubeUpload, TheProgressFollowsWhatTheServerHasReadAndACancelBeforeTheEndAborts) {
    TTempHome home;
    TFakeHTTPServer server(32 << 10);
    SetUpPlatform(server, "{\"access_token\":\"AT\"}");
    const std::size_t size = 8u << 20;
    const std::size_t pauseAt = size / 4;
    server.SetReply("/upload/put?upload_id=7", {200, "{\"id\":\"v1\"}", false, {}, false, 0, pauseAt});
    TYouTubeClient client({"", "RT", "T", "D", MovieFile(home, std::string(size, 'm'))}, Endpoints(server));
    client.Start();
    for (int i = 0; i < 2000 && server.BodyRead() < pauseAt; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ASSERT_GE(server.BodyRead(), pauseAt);
    std::this_thread::sleep_for(std::chrono::milliseconds(500)); // the client fills what it can
    const TUploadClientStatus reading = client.Status();
    EXPECT_EQ(reading.State, 7) << reading.Message;
    EXPECT_GE(reading.Progress, 24) << "the server has read 25%";
    EXPECT_LE(reading.Progress, 27) << "the server has read 25%";
    client.Abort();
    const TUploadClientStatus end = WaitForEnd(client);
    EXPECT_EQ(end.State, 10);
    EXPECT_EQ(end.Message, "Upload Aborted!");
}
