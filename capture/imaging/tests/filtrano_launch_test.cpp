#include "core/app_config.h"
#include "core/app_paths.h"
#include "core/application_exception.h"
#include "core/common_exceptions.h"
#include "core/config_folder.h"
#include "core/testing/fake_tool.h"
#include "core/testing/log_capture.h"
#include "core/testing/temp_home.h"
#include "imaging/filtrano_launch.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>

#include <QCoreApplication>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

std::vector<std::string> ReadLines(const fs::path& path) {
    std::ifstream in(path);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    return lines;
}

class FiltranoLaunch : public ::testing::Test {
protected:
    FiltranoLaunch() {
        SetProgramFolder((home.Path() / "program").string());
        fs::create_directories(home.ConfigFolder());
        std::ofstream(home.ConfigFolder() / "Filtrano.json")
            << R"({"maskEditSettings": {"presets": [{"name": "Before"}]}})";
        std::ofstream(home.Path() / "saved.json")
            << R"({"maskEditSettings": {"presets": [{"name": "After"}]}})";
        InitAppConfigs();
        params.SettingsFile = GetToolsHostConfigFileName();
        params.ImagePath = (home.Path() / "shot 1.jpg").string();
        params.LanguageSuffix = "en";
    }
    ~FiltranoLaunch() override {
        FinalizeAppConfigs();
        SetProgramFolder(std::string());
        SetApplicationExceptionHandler(nullptr);
    }

    void Host(const std::vector<std::string>& script) {
        InstallFakeTool(home.Path() / "program" / "Filtrano", script);
    }

    std::string Run() {
        try {
            RunFiltranoHost(params, 5, stop);
        } catch (const std::exception& error) {
            return error.what();
        }
        return std::string();
    }

    std::vector<std::string> PresetNames() {
        std::vector<std::string> names;
        LoadMaskEditPresetNames(names, FiltranoConfig()->JSONConfig);
        return names;
    }

    TTempHome home;
    TLogCapture log;
    TFiltranoParams params;
    std::atomic<bool> stop{false};
};

TEST_F(FiltranoLaunch, TheHostGetsItsArgumentsAndEnvironmentAndItsSettingsAreReadBack) {
    ::setenv("PLUGINS_PATH", "/elsewhere", 1);
    ::setenv("KV_TEST_TOKEN", "s3cr3t-value", 1);
    const fs::path args = home.Path() / "args.txt";
    const fs::path env = home.Path() / "env.txt";
    Host({"args " + args.string(), "env " + env.string(), "err Info: Json path: \"x\"",
          "err !# jsonPath: \"/s.json\"", "copy " + (home.Path() / "saved.json").string() + " 3"});
    ASSERT_EQ(Run(), "");
    ::unsetenv("PLUGINS_PATH");
    ::unsetenv("KV_TEST_TOKEN");

    EXPECT_EQ(ReadLines(args),
              (std::vector<std::string>{"Kavenda", "en", params.SettingsFile, params.ImagePath}));
    const std::vector<std::string> entries = ReadLines(env);
    for (const std::string& entry : std::vector<std::string>{
             "GRAPHICS_PATH=", "CLIPORA_MODULE_PATH=", "PLUGINS_PATH=Plugins",
             "TRANSLATION_PATH=" + GetAppLanguagesDir(), "HOME=" + home.Path().string()}) {
        EXPECT_EQ(std::count(entries.begin(), entries.end(), entry), 1) << entry;
    }
    EXPECT_EQ(std::count(entries.begin(), entries.end(), "PLUGINS_PATH=/elsewhere"), 0);
    // inherited variables reach the host but the log names them only
    EXPECT_EQ(std::count(entries.begin(), entries.end(), "KV_TEST_TOKEN=s3cr3t-value"), 1);
    EXPECT_EQ(log.Count("s3cr3t-value"), 0);
    EXPECT_EQ(log.Count("KV_TEST_TOKEN"), 1);
    EXPECT_EQ(log.Count("Found output token:  jsonPath: \"/s.json\""), 1);
    EXPECT_EQ(log.Count("exit code 0"), 1);
    EXPECT_EQ(PresetNames(), std::vector<std::string>{"After"});

    params.PluginId = "maskEditor";
    ASSERT_EQ(Run(), "");
    EXPECT_EQ(ReadLines(args).size(), 5u);
    EXPECT_EQ(ReadLines(args).back(), "maskEditor");
}

TEST_F(FiltranoLaunch, FailuresLeaveTheSettingsAsTheyWere) {
    struct TCase {
        std::vector<std::string> script;
        std::string message;
    };
    const std::vector<TCase> cases = {
        {{"copy " + (home.Path() / "saved.json").string() + " 3", "err ERROR: ERR_NOT_ENOUGH_INPUT_PARAMS",
          "exit 1"},
         "Error executing external process: \r\n\r\n"},
        {{"err ERROR: ERR_OPEN_CV | cannot read", "hang"}, "Open CV Error"},
    };
    for (const TCase& c : cases) {
        Host(c.script);
        EXPECT_EQ(Run(), c.message);
        EXPECT_EQ(PresetNames(), std::vector<std::string>{"Before"});
        EXPECT_TRUE(::waitpid(-1, nullptr, WNOHANG) == -1 && errno == ECHILD);
    }
}

// Processes the GUI thread's queued calls until Done or a generous deadline.
template <class T> bool ProcessUntil(T done) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!done() && std::chrono::steady_clock::now() < deadline) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    return done();
}

TEST_F(FiltranoLaunch, AFailedWatchReachesTheApplicationHandler) {
    std::vector<std::string> failures;
    SetApplicationExceptionHandler([&](const std::exception_ptr& error) {
        try {
            std::rethrow_exception(error);
        } catch (const std::exception& caught) {
            failures.push_back(caught.what());
        }
    });
    Host({"exit 4"});
    TFiltranoHostLauncher launcher(5);
    launcher.Start(std::make_unique<TFiltranoParams>(params));
    EXPECT_TRUE(ProcessUntil([&] { return !failures.empty(); }));
    EXPECT_EQ(failures, std::vector<std::string>{"Error executing external process: \r\n\r\n"});
    EXPECT_TRUE(ProcessUntil([&] { return launcher.RunningCount() == 0; }));
}

TEST_F(FiltranoLaunch, ClosingStopsWatchingAndLeavesTheHostRunning) {
    const fs::path pidFile = home.Path() / "pid.txt";
    Host({"pid " + pidFile.string(), "hang"});
    auto launcher = std::make_unique<TFiltranoHostLauncher>(5);
    launcher->Start(std::make_unique<TFiltranoParams>(params));
    ASSERT_TRUE(ProcessUntil([&] { return ReadLines(pidFile).size() == 1; }));
    launcher.reset();
    const pid_t host = std::stoi(ReadLines(pidFile).front());
    EXPECT_EQ(::kill(host, 0), 0);
    ::kill(host, SIGKILL);
    ::waitpid(host, nullptr, 0);
}

} // namespace
