#include "core/config_folder.h"
#include "core/single_instance.h"
#include "core/testing/temp_home.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <QCoreApplication>
#include <QElapsedTimer>

#include <filesystem>
#include <fstream>
#include <future>

namespace fs = std::filesystem;

namespace {

// Runs the restore request on a thread of its own while this thread serves the socket.
bool AskWhileServing(const std::string& folder, const std::string& caption) {
    auto answer = std::async(std::launch::async, [&] { return TSingleInstance::AskToRestore(folder, caption, 900); });
    QElapsedTimer limit;
    limit.start();
    while (answer.wait_for(std::chrono::milliseconds(0)) != std::future_status::ready && limit.elapsed() < 5000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    return answer.get() == TSingleInstance::Restored;
}

} // namespace

TEST(SingleInstance, TheFirstStartHoldsTheLockFileAndALaterStartFindsItHeld) {
    TTempHome home;
    const std::string folder = GetAppConfigDirectory();
    {
        TSingleInstance first(folder);
        ASSERT_EQ(first.Acquire(), TSingleInstance::Taken) << first.ErrorText();
        EXPECT_TRUE(fs::exists(first.LockFilePath()));
        EXPECT_EQ(fs::file_size(first.LockFilePath()), 0u);

        TSingleInstance second(folder);
        EXPECT_EQ(second.Acquire(), TSingleInstance::HeldElsewhere);
    }
    ASSERT_TRUE(fs::exists(folder + "mutex")) << "the lock file stays on disk";
    std::ofstream(folder + "mutex") << "left over";
    TSingleInstance again(folder);
    EXPECT_EQ(again.Acquire(), TSingleInstance::Taken);
    EXPECT_EQ(fs::file_size(folder + "mutex"), 0u) << "taken again and truncated";
}

TEST(SingleInstance, TheLockFileIsTheUsersAlone) {
    TTempHome home;
    const std::string folder = GetAppConfigDirectory();
    // A file an earlier version left open to everyone is closed to others when taken.
    std::ofstream(folder + "mutex").put('x');
    ASSERT_EQ(::chmod((folder + "mutex").c_str(), 0644), 0);
    for (int start = 0; start < 2; ++start) {
        TSingleInstance instance(folder);
        ASSERT_EQ(instance.Acquire(), TSingleInstance::Taken) << instance.ErrorText();
        struct stat info {};
        ASSERT_EQ(::stat(instance.LockFilePath().c_str(), &info), 0);
        EXPECT_EQ(info.st_mode & 0777, 0600u) << "start " << start;
    }
    fs::remove(folder + "mutex");
    TSingleInstance fresh(folder);
    ASSERT_EQ(fresh.Acquire(), TSingleInstance::Taken);
    struct stat info {};
    ASSERT_EQ(::stat(fresh.LockFilePath().c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u) << "created";
}

TEST(SingleInstance, AnUnwritableConfigurationFolderIsReported) {
    TTempHome home;
    std::ofstream(home.Path() / "blocked").put('x');
    TSingleInstance instance((home.Path() / "blocked").string() + "/");
    EXPECT_EQ(instance.Acquire(), TSingleInstance::Unusable);
    EXPECT_NE(instance.ErrorText().find("blocked/mutex"), std::string::npos) << instance.ErrorText();
}

TEST(SingleInstance, ALaterStartAsksTheRunningOneToRestoreItsWindow) {
    TTempHome home;
    const std::string folder = GetAppConfigDirectory();
    EXPECT_EQ(TSingleInstance::AskToRestore(folder, "Kavenda v. 5.1  [64bit]", 300), TSingleInstance::NobodyListens);

    TSingleInstance running(folder);
    ASSERT_EQ(running.Acquire(), TSingleInstance::Taken);
    std::vector<std::string> restored;
    ASSERT_TRUE(running.Listen([&](const std::string& caption) { restored.push_back(caption); }));

    struct stat info {};
    ASSERT_EQ(::stat(running.SocketFolder().c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u);

    // Listening but not yet serving (a start still building its window): busy, not absent.
    EXPECT_EQ(TSingleInstance::AskToRestore(folder, "Kavenda v. 5.1  [64bit]", 300), TSingleInstance::NoReply);
    EXPECT_TRUE(AskWhileServing(folder, "Kavenda v. 5.1  [64bit]"));
    EXPECT_TRUE(AskWhileServing(folder, "Kavenda v. 5.1  [64bit]"));
    // The request that was not answered in time is still served once the instance gets to it.
    EXPECT_EQ(restored, std::vector<std::string>(3, "Kavenda v. 5.1  [64bit]"));
}

TEST(SingleInstance, ListeningNeedsTheLock) {
    TTempHome home;
    TSingleInstance instance(GetAppConfigDirectory());
    EXPECT_FALSE(instance.Listen([](const std::string&) {}));
}
