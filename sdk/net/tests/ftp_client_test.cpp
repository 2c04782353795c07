#include "net/ftp_client.h"
#include "net/testing/fake_ftp_server.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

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
    std::int64_t sent = 0;
    client.OnControl = [&](const std::string& line) { replies.push_back(line); };
    client.OnSent = [&](std::int64_t bytes) { sent += bytes; };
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
    EXPECT_EQ(sent, static_cast<std::int64_t>(content.size()));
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

TEST(FTPClient, AnExceptionOfTheSentHandlerEndsTheUpload) {
    TFakeFTPServer server("user", "secret");
    TLFTPClient client;
    client.OnSent = [](std::int64_t) { throw std::runtime_error("Operation aborted"); };
    ASSERT_TRUE(client.Connect("127.0.0.1", server.Port(), "user", "secret"));
    EXPECT_THROW(client.Put(WriteTemp("big.zip", std::string(5 << 20, 'z'))), std::runtime_error);
}
