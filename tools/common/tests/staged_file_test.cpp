// Staged files and their publication: whole files only, no leftovers, and sets that never mix.
#include "common/staged_file.hpp"
#include "common/whole_file.hpp"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <future>
#include <iterator>
#include <string>
#include <thread>

namespace {

namespace fs = std::filesystem;

class ScratchFolder {
public:
    ScratchFolder() : path_(fs::temp_directory_path() / ("kv-staged-" + std::to_string(::getpid())))
    {
        fs::remove_all(path_);
        fs::create_directories(path_);
    }
    ~ScratchFolder() { fs::remove_all(path_); }
    std::string file(const std::string& name) const { return (path_ / name).string(); }
    std::vector<std::string> names() const
    {
        std::vector<std::string> all;
        for (const auto& entry : fs::directory_iterator(path_))
            all.push_back(entry.path().filename().string());
        std::sort(all.begin(), all.end());
        return all;
    }

private:
    fs::path path_;
};

std::string text(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

toolfiles::StagedFile staged(const std::string& path, const std::string& content)
{
    toolfiles::StagedFile file;
    EXPECT_TRUE(file.create(path));
    EXPECT_TRUE(file.write(reinterpret_cast<const unsigned char*>(content.data()), content.size()));
    return file;
}

TEST(StagedFile, TakesItsNameWholeOnlyWhenPublishedAndLeavesNothingOtherwise)
{
    const ScratchFolder folder;
    const std::string target = folder.file("o.png");
    {
        toolfiles::StagedFile file = staged(target, "new");
        EXPECT_EQ(folder.names(), std::vector<std::string>{}) << "nothing under any name before";
        EXPECT_EQ(toolfiles::publish({&file}, false), -1);
    }
    EXPECT_EQ(text(target), "new");
    {
        toolfiles::StagedFile dropped = staged(target, "dropped");
    }
    EXPECT_EQ(folder.names(), std::vector<std::string>{"o.png"});
    EXPECT_EQ(text(target), "new");

    ASSERT_TRUE(toolfiles::writeWholeFile(target, {'w', 'h', 'o', 'l', 'e'}));
    EXPECT_EQ(text(target), "whole");
    EXPECT_FALSE(toolfiles::writeWholeFile(folder.file("none/o.png"), {'x'}));
    fs::create_directory(folder.file("taken.png"));
    EXPECT_FALSE(toolfiles::writeWholeFile(folder.file("taken.png"), {'x'}));
    EXPECT_EQ(folder.names(), (std::vector<std::string>{"o.png", "taken.png"}));

    // A run killed while it writes leaves nothing behind.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        toolfiles::StagedFile file = staged(target, "killed");
        ::raise(SIGKILL);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_EQ(folder.names(), (std::vector<std::string>{"o.png", "taken.png"}));
    EXPECT_EQ(text(target), "whole");
}

TEST(StagedFile, APublicationRemovesWhatDeadRunsLeftButNotWhatLiveRunsWrite)
{
    const ScratchFolder folder;
    const std::string target = folder.file("o.png");
    // Earlier builds' leftovers and a dead run's hidden file: nobody holds them locked.
    for (const char* name : {".o.png.1234-0.tmp", ".o.png.Ab12Cd.partial", ".o.png.x1y2z3.tmp"})
        std::ofstream(folder.file(name)) << "dead";
    // A live run's hidden file, and files that only look alike.
    std::ofstream(folder.file(".o.png.live00.tmp")) << "live";
    const int live = ::open(folder.file(".o.png.live00.tmp").c_str(), O_RDONLY);
    ASSERT_EQ(::flock(live, LOCK_EX), 0);
    for (const char* name : {".o.png.tmp", ".other.png.1-0.tmp", "o.png.1-0.tmp"})
        std::ofstream(folder.file(name)) << "kept";

    toolfiles::StagedFile file = staged(target, "new");
    EXPECT_EQ(toolfiles::publish({&file}, false), -1);
    ::close(live);
    EXPECT_EQ(folder.names(), (std::vector<std::string>{".o.png.live00.tmp", ".o.png.tmp", ".other.png.1-0.tmp",
                                                        "o.png", "o.png.1-0.tmp"}));
}

int pausePipe[2] = {-1, -1};

void holdRename(std::size_t)
{
    char byte = 0;
    (void)::read(pausePipe[0], &byte, 1);
}

TEST(StagedFile, ASetHeldBetweenItsRenamesKeepsTheNextSetWaiting)
{
    const ScratchFolder folder;
    const std::string mask = folder.file("o-mask.png"), picture = folder.file("o.png");
    ASSERT_EQ(::pipe(pausePipe), 0);
    toolfiles::setRenamePauseForTesting(holdRename);
    const auto publishSet = [&](const std::string& content) {
        toolfiles::StagedFile first = staged(mask, content), second = staged(picture, content);
        return toolfiles::publish({&first, &second}, true);
    };
    std::future<int> a = std::async(std::launch::async, publishSet, "A");
    // A's mask has its name; its picture waits for the pipe.
    for (int wait = 0; wait < 500 && text(mask) != "A"; ++wait)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ASSERT_EQ(text(mask), "A");
    std::future<int> b = std::async(std::launch::async, publishSet, "B");
    EXPECT_EQ(b.wait_for(std::chrono::milliseconds(300)), std::future_status::timeout) << "B waits for A";
    EXPECT_EQ(text(mask), "A");
    EXPECT_EQ(text(picture), "");
    ASSERT_EQ(::write(pausePipe[1], "xx", 2), 2);
    EXPECT_EQ(a.get(), -1);
    EXPECT_EQ(b.get(), -1);
    toolfiles::setRenamePauseForTesting(nullptr);
    ::close(pausePipe[0]);
    ::close(pausePipe[1]);
    EXPECT_EQ(text(mask), "B");
    EXPECT_EQ(text(picture), "B");
    EXPECT_EQ(folder.names(), (std::vector<std::string>{"o-mask.png", "o.png"}));
}

TEST(StagedFile, AKillDuringADetachedPublicationLeavesTheWholeSet)
{
    const ScratchFolder folder;
    const std::string mask = folder.file("o-mask.png"), picture = folder.file("o.png");
    ASSERT_EQ(::pipe(pausePipe), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The run: its set is held after the first rename, then the run is killed.
        toolfiles::setRenamePauseForTesting(holdRename);
        toolfiles::StagedFile first = staged(mask, "new"), second = staged(picture, "new");
        std::thread killer([mask] {
            while (::access(mask.c_str(), F_OK) != 0)
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
            ::raise(SIGKILL);
        });
        toolfiles::publish({&first, &second}, true);
        ::_exit(3);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(text(mask), "new");
    ASSERT_EQ(::write(pausePipe[1], "x", 1), 1);
    // The publishing process finishes the set; the folder's lock is free once it has.
    const int lock = ::open(folder.file("").c_str(), O_RDONLY | O_DIRECTORY);
    ASSERT_EQ(::flock(lock, LOCK_EX), 0);
    ::close(lock);
    ::close(pausePipe[0]);
    ::close(pausePipe[1]);
    EXPECT_EQ(text(picture), "new");
    EXPECT_EQ(folder.names(), (std::vector<std::string>{"o-mask.png", "o.png"}));
}

} // namespace
