#include "net/ftp_client.h"
#include "net/testing/fake_ftp_server.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

namespace {

std::string WriteTemp(const std::string& name, const std::string& content) {
    // ctest gives every test program a HOME of its own.
    const char* home = std::getenv("HOME");
    const auto folder = std::filesystem::path(home ? home : ".") / "ftp_uploads";
    std::filesystem::create_directories(folder);
    const std::string path = (folder / name).string();
    std::ofstream(path, std::ios::binary) << content;
    return path;
}

} // namespace

TEST(FTPClient, LogsInAndStoresFilesUnderTheirOwnNamesInBinaryMode) {
    TFakeFTPServer server("user", "p@ss:w/rd");
    TLFTPClient client;
    std::vector<std::string> replies;
    std::int64_t received = 0;
    client.OnControl = [&](const std::string& line) { replies.push_back(line); };
    client.OnSendProgress = [&](std::int64_t bytes, std::int64_t) { received = bytes; };
    ASSERT_TRUE(client.Connect("127.0.0.1", server.Port(), "user", "p@ss:w/rd")) << client.ErrorText();
    EXPECT_TRUE(client.GreetingReceived());
    ASSERT_FALSE(replies.empty());
    EXPECT_EQ(replies.front().substr(0, 3), "220");

    std::string content(200000, '\0');
    for (std::size_t i = 0; i < content.size(); ++i) {
        content[i] = static_cast<char>(i * 7);
    }
    content += "\r\n\n";
    const std::string path = WriteTemp("key 1_123.zip", content);
    ASSERT_TRUE(client.Put(path)) << client.ErrorText();
    EXPECT_EQ(server.Files().at("key 1_123.zip"), content);
    EXPECT_EQ(received, static_cast<std::int64_t>(content.size()));
    bool binary = false;
    for (const std::string& command : server.Commands()) {
        binary = binary || command == "TYPE I";
    }
    EXPECT_TRUE(binary);
    EXPECT_EQ(client.LastReply().substr(0, 3), "226");
}

TEST(FTPClient, ARefusedLoginAndAFailedStoreAreReported) {
    TFakeFTPServer server("user", "secret");
    TLFTPClient client;
    EXPECT_FALSE(client.Connect("127.0.0.1", server.Port(), "user", "wrong"));
    EXPECT_TRUE(client.LoginRefused());
    EXPECT_TRUE(client.GreetingReceived());
    EXPECT_EQ(client.LastReply(), "530 Login incorrect.");

    ASSERT_TRUE(client.Connect("127.0.0.1", server.Port(), "user", "secret"));
    server.SetStoreFailure("553 Could not create file.");
    EXPECT_FALSE(client.Put(WriteTemp("a.csv", "x;y\r\n")));
    EXPECT_FALSE(client.ErrorText().empty());
    EXPECT_TRUE(server.Files().empty());

    TLFTPClient nowhere;
    EXPECT_FALSE(nowhere.Connect("", 21, "user", "secret"));
}

TEST(FTPClient, AnExceptionOfTheProgressHandlerEndsTheUploadAndTheServerKeepsNoPart) {
    TFakeFTPServer server("user", "secret");
    TLFTPClient client;
    client.OnSendProgress = [](std::int64_t received, std::int64_t) {
        if (received > 0) {
            throw std::runtime_error("Operation aborted");
        }
    };
    ASSERT_TRUE(client.Connect("127.0.0.1", server.Port(), "user", "secret"));
    EXPECT_THROW(client.Put(WriteTemp("big.zip", std::string(5 << 20, 'z'))), std::runtime_error);
    for (int i = 0; i < 1000 && server.TransfersEnded() == 0; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ASSERT_EQ(server.TransfersEnded(), 1);
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_TRUE(server.Files().empty()) << "a cut-off upload must not look like a whole file";
}

// The server stops reading at a quarter of the file: the progress stays there, not at what went into
// the socket. Read on, the upload completes; aborted there, the server keeps nothing.
TEST(FTPClient, TheProgressFollowsWhatTheServerHasRead) {
    for (const bool abort : {false, true}) {
        TFakeFTPServer server("user", "secret", 32 << 10);
        const std::size_t size = 8u << 20;
        server.SetPauseAt(size / 4);
        std::atomic<bool> aborted{false};
        TLFTPClient client;
        client.SetAbortFlag(&aborted);
        std::atomic<std::int64_t> received{0};
        std::atomic<bool> fileSent{false};
        client.OnSendProgress = [&](std::int64_t bytes, std::int64_t total) {
            EXPECT_EQ(total, static_cast<std::int64_t>(size));
            received = bytes;
        };
        client.OnFileSent = [&] { return fileSent = true; };
        ASSERT_TRUE(client.Connect("127.0.0.1", server.Port(), "user", "secret"));
        const std::string content(size, 'q');
        const std::string path = WriteTemp("big.zip", content);
        bool stored = false;
        std::thread upload([&] { stored = client.Put(path); });
        for (int i = 0; i < 2000 && server.BodyRead() < size / 4; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1200)); // the client fills what it can
        EXPECT_GE(received, static_cast<std::int64_t>(size * 24 / 100)) << abort;
        EXPECT_LE(received, static_cast<std::int64_t>(size * 27 / 100)) << abort;
        EXPECT_FALSE(fileSent) << abort;
        if (abort) {
            aborted = true;
        } else {
            server.ResumeReading();
        }
        upload.join();
        EXPECT_EQ(stored, !abort);
        if (abort) {
            server.ResumeReading(); // to what came before the reset
            for (int i = 0; i < 1000 && server.TransfersEnded() == 0; ++i) {
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            }
            ASSERT_EQ(server.TransfersEnded(), 1);
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            EXPECT_TRUE(server.Files().empty());
        } else {
            EXPECT_EQ(received, static_cast<std::int64_t>(size));
            EXPECT_TRUE(fileSent);
            EXPECT_EQ(server.Files().at("big.zip"), content);
        }
    }
}

TEST(FTPClient, AnAbortAfterTheLastByteWentOutWaitsForTheServersReply) {
    TFakeFTPServer server("user", "secret");
    server.SetReplyDelay(800);
    std::atomic<bool> aborted{false};
    TLFTPClient client;
    client.SetAbortFlag(&aborted);
    client.OnFileSent = [] { return true; };
    ASSERT_TRUE(client.Connect("127.0.0.1", server.Port(), "user", "secret"));
    const std::string content(300000, 'c');
    bool stored = false;
    std::thread upload([&] { stored = client.Put(WriteTemp("late.csv", content)); });
    for (int i = 0; i < 2000 && server.TransfersEnded() == 0; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_EQ(server.TransfersEnded(), 1);
    aborted = true;
    upload.join();
    EXPECT_TRUE(stored) << client.ErrorText();
    EXPECT_EQ(client.LastReply().substr(0, 3), "226");
    EXPECT_EQ(server.Files().at("late.csv"), content);
}
