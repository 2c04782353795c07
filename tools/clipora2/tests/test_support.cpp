// Helpers of the clipora2 tests: temporary folders, generated shots, console capture and tool runs.
#include "test_support.hpp"

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>

#include <atomic>
#include <fstream>
#include <iostream>
#include <iterator>
#include <stdexcept>

extern char** environ;

namespace clipora2::test {

namespace {

std::string readText(const std::filesystem::path& path)
{
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

} // namespace

TempFolder::TempFolder()
{
    static std::atomic<int> counter{0};
    path_ = std::filesystem::temp_directory_path() /
            ("clipora2-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    std::filesystem::remove_all(path_);
    std::filesystem::create_directories(path_);
}

TempFolder::~TempFolder()
{
    std::error_code ignored;
    std::filesystem::permissions(path_, std::filesystem::perms::owner_all, ignored);
    std::filesystem::remove_all(path_, ignored);
}

CoutCapture::CoutCapture() : saved_(std::cout.rdbuf(buffer_.rdbuf())) {}

CoutCapture::~CoutCapture()
{
    std::cout.rdbuf(saved_);
}

ToolRun runTool(const std::vector<std::string>& arguments, int addressSpaceMegabytes)
{
    const TempFolder folder;
    const std::string program = std::string(KAVENDA_PROGRAM_DIR) + "/CLIPORA/clipora2";
    const std::string outPath = folder.file("out.txt");
    const std::string errPath = folder.file("err.txt");

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);

    // A limit on the address space through the shell, which then becomes the program.
    std::vector<std::string> command;
    if (addressSpaceMegabytes > 0)
        command = {"/bin/sh", "-c", "ulimit -v " + std::to_string(addressSpaceMegabytes * 1024) + " && exec \"$0\" \"$@\""};
    command.push_back(program);
    command.insert(command.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (const std::string& argument : command)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);

    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0)
        throw std::runtime_error("cannot start " + program);
    int status = 0;
    struct rusage usage {};
    ::wait4(pid, &status, 0, &usage);

    ToolRun run;
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.peakKiB = usage.ru_maxrss;
    run.out = readText(outPath);
    run.err = readText(errPath);
    return run;
}

Scene makeScene(int width, int height, const SceneOptions& options)
{
    Scene scene;
    scene.truth = cv::Mat::zeros(height, width, CV_8UC1);
    const cv::Point centre(width / 2, height * 11 / 20);
    const cv::Size axes(width / 5, height / 4);
    cv::ellipse(scene.truth, centre, axes, 0, 0, 360, cv::Scalar(255), cv::FILLED, cv::LINE_8);
    if (options.hole) {
        scene.holeCentre = cv::Point(centre.x - axes.width / 3, centre.y);
        cv::circle(scene.truth, scene.holeCentre, std::min(axes.width, axes.height) / 3, cv::Scalar(0), cv::FILLED);
    }

    // Backlit: bright backdrop with a gentle vertical gradient, object nearly black.
    scene.backlit.create(height, width, CV_8UC3);
    for (int y = 0; y < height; ++y) {
        const int level = 235 + (15 * y) / std::max(1, height - 1);
        scene.backlit.row(y).setTo(cv::Scalar(level, level, level));
    }
    scene.backlit.setTo(cv::Scalar(25, 25, 30), scene.truth);
    if (options.horizon) {
        const int thickness = std::max(4, height / 200);
        scene.band = cv::Rect(0, centre.y + axes.height / 2, width, thickness);
        cv::Mat band = scene.backlit(scene.band);
        band.setTo(cv::Scalar(90, 90, 90), ~scene.truth(scene.band));
    }

    // Front-lit: grey backdrop, coloured object.
    scene.front.create(height, width, CV_8UC3);
    scene.front.setTo(cv::Scalar(200, 200, 200));
    scene.front.setTo(cv::Scalar(40, 90, 180), scene.truth);

    // Shadow shot: light backdrop, a soft dark patch below the object.
    scene.shadow.create(height, width, CV_8UC3);
    scene.shadow.setTo(cv::Scalar(225, 225, 225));
    if (options.shadow) {
        cv::Mat darkness = cv::Mat::zeros(height, width, CV_8UC1);
        scene.shadowCentre = cv::Point(centre.x + axes.width / 3, centre.y + axes.height);
        cv::ellipse(darkness, scene.shadowCentre, cv::Size(axes.width, axes.height / 4), 0, 0, 360,
                    cv::Scalar(150), cv::FILLED);
        cv::GaussianBlur(darkness, darkness, cv::Size(0, 0), std::max(2.0, height / 60.0));
        cv::Mat grey;
        cv::cvtColor(scene.shadow, grey, cv::COLOR_BGR2GRAY);
        cv::subtract(grey, darkness, grey);
        cv::cvtColor(grey, scene.shadow, cv::COLOR_GRAY2BGR);
    }
    scene.shadow.setTo(cv::Scalar(40, 70, 120), scene.truth);
    return scene;
}

double maskIoU(const cv::Mat& a, const cv::Mat& b)
{
    const cv::Mat insideA = a > 127;
    const cv::Mat insideB = b > 127;
    const double intersection = cv::countNonZero(insideA & insideB);
    const double joined = cv::countNonZero(insideA | insideB);
    return joined > 0 ? intersection / joined : 1.0;
}

void writePicture(const std::string& path, const cv::Mat& picture)
{
    if (!cv::imwrite(path, picture))
        throw std::runtime_error("cannot write " + path);
}

} // namespace clipora2::test
