// Runs on one output at once, and runs killed at any moment: the picture and its mask on disk are
// always one run's pair, never lost, and nothing else stays behind.
#include "test_support.hpp"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <opencv2/imgcodecs.hpp>

#include <chrono>
#include <random>
#include <thread>

extern char** environ;

namespace clipora2::test {
namespace {

namespace fs = std::filesystem;

// The started program and the read end of its standard output.
struct Started {
    pid_t pid = -1;
    int out = -1;
};

Started start(const std::vector<std::string>& arguments)
{
    const std::string program = std::string(KAVENDA_PROGRAM_DIR) + "/CLIPORA/clipora2";
    int pipeEnds[2];
    if (::pipe2(pipeEnds, O_CLOEXEC) != 0)
        return {};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    std::vector<char*> argv{const_cast<char*>(program.c_str())};
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    Started started;
    if (posix_spawn(&started.pid, program.c_str(), &actions, nullptr, argv.data(), environ) != 0)
        started.pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    ::close(pipeEnds[1]);
    started.out = pipeEnds[0];
    return started;
}

// Reads the output until the text has come or the output ends.
bool waitForText(int out, const std::string& text)
{
    std::string seen;
    char buffer[4096];
    for (;;) {
        const ssize_t n = ::read(out, buffer, sizeof buffer);
        if (n <= 0)
            return false;
        seen.append(buffer, static_cast<std::size_t>(n));
        if (seen.find(text) != std::string::npos)
            return true;
    }
}

int finish(Started& started)
{
    char buffer[4096];
    while (::read(started.out, buffer, sizeof buffer) > 0) {
    }
    ::close(started.out);
    int status = 0;
    ::waitpid(started.pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

class OutputRaceTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        shots = new TempFolder();
        // Two scenes whose masks differ: the second is the first upside down.
        const Scene scene = makeScene(240, 160);
        cv::Mat front, backlit;
        writePicture(shots->file("a0.png"), scene.front);
        writePicture(shots->file("a1.png"), scene.backlit);
        cv::flip(scene.front, front, 0);
        cv::flip(scene.backlit, backlit, 0);
        writePicture(shots->file("b0.png"), front);
        writePicture(shots->file("b1.png"), backlit);
    }
    static void TearDownTestSuite() { delete shots; }

    std::vector<std::string> arguments(int run) const
    {
        const std::string scene = run % 2 == 0 ? "a" : "b";
        return {"-i0", shots->file(scene + "0.png"), "-i1", shots->file(scene + "1.png"), "-o", picture(), "-m_o",
                mask()};
    }
    std::string picture() const { return outputs.file("o.png"); }
    std::string mask() const { return outputs.file("o-mask.png"); }

    // The pair on disk belongs to one run: the picture's alpha is the mask, and nothing else is there.
    // The folder's lock is free once a publication a killed run left to finish has finished.
    void expectOnePair(const std::string& when) const
    {
        const int folder = ::open(outputs.path().c_str(), O_RDONLY | O_DIRECTORY);
        ASSERT_EQ(::flock(folder, LOCK_EX), 0);
        ::close(folder);
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(outputs.path()))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        EXPECT_EQ(names, (std::vector<std::string>{"o-mask.png", "o.png"})) << when;
        const cv::Mat result = cv::imread(picture(), cv::IMREAD_UNCHANGED);
        const cv::Mat written = cv::imread(mask(), cv::IMREAD_UNCHANGED);
        ASSERT_EQ(result.type(), CV_8UC4) << when;
        ASSERT_EQ(written.type(), CV_8UC1) << when;
        cv::Mat alpha;
        cv::extractChannel(result, alpha, 3);
        EXPECT_EQ(cv::norm(alpha, written, cv::NORM_INF), 0) << when << ": a picture beside another run's mask";
    }

    static TempFolder* shots;
    TempFolder outputs;
};
TempFolder* OutputRaceTest::shots = nullptr;

TEST_F(OutputRaceTest, ThirtyRunsAtOnceLeaveOneRunsPair)
{
    for (int round = 0; round < 3; ++round) {
        std::vector<Started> runs;
        for (int run = 0; run < 30; ++run)
            runs.push_back(start(arguments(run)));
        for (Started& run : runs)
            EXPECT_EQ(finish(run), 0);
        expectOnePair("round " + std::to_string(round));
    }
}

TEST_F(OutputRaceTest, KilledRunsLeaveThePreviousPairOrTheirOwnAndNothingElse)
{
    Started first = start(arguments(0));
    ASSERT_EQ(finish(first), 0);
    std::mt19937 random(5);
    for (int kill = 0; kill < 60; ++kill) {
        Started run = start(arguments(kill + 1));
        ASSERT_GT(run.pid, 0);
        // Most kills aim at the writing of the files, announced just before it; the rest fall anywhere.
        if (kill % 4 != 3) {
            waitForText(run.out, "Powrot do domu -o:");
            std::this_thread::sleep_for(std::chrono::microseconds(random() % 3000));
        } else {
            std::this_thread::sleep_for(std::chrono::microseconds(random() % 80000));
        }
        ::kill(run.pid, SIGKILL);
        finish(run);
        expectOnePair("kill " + std::to_string(kill));
    }
}

} // namespace
} // namespace clipora2::test
