// Opening a picture: each program that opens captured pictures, started as its users start it, showing a
// generated photograph, beside a plain Qt load of the same file (picture_open_plain_qt). Both sides run in
// processes of their own; the time runs from the start of the process until the picture is shown, the
// memory is the process's peak resident size.
//
// Every program is one row pair of the table and one mode of this benchmark: the mode starts the program
// in this process and says "shown" on standard output once its window has drawn the picture. Another
// program joins the table with an entry in Openers and its mode in RunMode.
#include "bench_table.h"
#include "ratio_table.hpp"
#include "shown_line.h"

#include "host/filter_host.h"
#include "host/filter_host_manager.h"

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTimer>

#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

extern char** environ;

namespace fs = std::filesystem;

namespace {

// A program of the table: its name in the rows and the mode of this benchmark that shows the picture in it.
struct Opener {
    const char* name;
    const char* mode;
};
const Opener Openers[] = {
    {"Filtrano", "--filtrano"},
};

// What the most is that a program may take beside a plain load, in time and memory.
constexpr double TimeTarget = 2.5;
constexpr double MemoryTarget = 2.5;

struct Figures {
    double seconds = -1;
    double peakMiB = -1;
};

// Runs the program with the arguments until it says "shown" with its peak resident size in KiB (the
// process's own high-water mark: a spawned child's resource usage would count this process too): the time
// from the start to that line and the peak. A run that fails or takes longer than a minute gives negative
// figures.
Figures RunUntilShown(const std::string& program, const std::vector<std::string>& arguments) {
    int output[2];
    if (pipe(output) != 0) {
        return {};
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, output[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, output[0]);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    std::vector<char*> argv{const_cast<char*>(program.c_str())};
    for (const std::string& argument : arguments) {
        argv.push_back(const_cast<char*>(argument.c_str()));
    }
    argv.push_back(nullptr);
    const auto start = std::chrono::steady_clock::now();
    pid_t child = 0;
    const int spawned = posix_spawn(&child, program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(output[1]);
    if (spawned != 0) {
        close(output[0]);
        return {};
    }
    Figures figures;
    std::string text;
    char piece[256];
    pollfd wait{output[0], POLLIN, 0};
    while (text.find("shown") == std::string::npos && poll(&wait, 1, 60000) > 0) {
        const ssize_t count = read(output[0], piece, sizeof piece);
        if (count <= 0) {
            break;
        }
        text.append(piece, static_cast<std::size_t>(count));
    }
    const bool shown = text.find("shown") != std::string::npos;
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (!shown) {
        kill(child, SIGKILL);
    }
    close(output[0]);
    int status = 0;
    waitpid(child, &status, 0);
    const std::size_t at = text.find("shown");
    if (shown && WIFEXITED(status) && WEXITSTATUS(status) == 0) {
        figures.seconds = seconds;
        figures.peakMiB = std::atof(text.c_str() + at + 5) / 1024.0;
    }
    return figures;
}

// The median of each figure over the runs; negative when a run failed.
Figures Measure(const std::string& program, const std::vector<std::string>& arguments, int runs) {
    std::vector<double> times;
    std::vector<double> peaks;
    for (int run = 0; run < runs; ++run) {
        const Figures figures = RunUntilShown(program, arguments);
        if (figures.seconds < 0) {
            return {};
        }
        times.push_back(figures.seconds);
        peaks.push_back(figures.peakMiB);
    }
    return {TBenchTable::Median(times), TBenchTable::Median(peaks)};
}

// A photograph-like picture: a product lit from one side on a graded backdrop, with sensor noise.
void WritePhotograph(const fs::path& path, int width, int height) {
    cv::Mat picture(height, width, CV_8UC3);
    for (int y = 0; y < height; ++y) {
        auto* row = picture.ptr<cv::Vec3b>(y);
        for (int x = 0; x < width; ++x) {
            const int level = 170 + 60 * y / height + 20 * x / width;
            row[x] = cv::Vec3b(static_cast<uchar>(level), static_cast<uchar>(level - 5), static_cast<uchar>(level - 12));
        }
    }
    const cv::Point centre(width / 2, height * 11 / 20);
    cv::ellipse(picture, centre, cv::Size(width / 5, height / 4), 0, 0, 360, cv::Scalar(40, 90, 180), cv::FILLED);
    cv::circle(picture, centre - cv::Point(width / 14, height / 10), height / 12, cv::Scalar(120, 170, 240),
               cv::FILLED);
    cv::GaussianBlur(picture, picture, cv::Size(0, 0), 3);
    cv::Mat noise(picture.size(), CV_16SC3);
    cv::randn(noise, cv::Scalar::all(0), cv::Scalar::all(6));
    cv::Mat noisy;
    picture.convertTo(noisy, CV_16SC3);
    noisy += noise;
    noisy.convertTo(picture, CV_8UC3);
    cv::imwrite(path.string(), picture, {cv::IMWRITE_JPEG_QUALITY, 92});
}

// The mode of Filtrano: the host as its program starts it without a default filter, on a fresh copy of
// the shipped settings; shown once a frame holds both pictures of the split view.
int ShowInFiltrano(int argc, char** argv, const QString& picture) {
    QCoreApplication::setAttribute(Qt::AA_UseOpenGLES);
    QApplication application(argc, argv);
    FilterHost::useSoftwareRenderingWithoutOpenGl();
    QTemporaryDir configuration;
    QFile::copy(KAVENDA_PROGRAM_DIR "/Filtrano.json", configuration.filePath("Filtrano.json"));
    qputenv("PLUGINS_PATH", KAVENDA_PROGRAM_DIR "/Plugins");
    qputenv("GRAPHICS_PATH", KAVENDA_PROGRAM_DIR);
    qputenv("CLIPORA_MODULE_PATH", KAVENDA_PROGRAM_DIR);
    auto* engine = new QQmlApplicationEngine;
    const std::unique_ptr<FilterHostManager> manager = FilterHost::startHost(
        &application, engine, "en", configuration.filePath("Filtrano.json"), picture, QString());
    auto* window = qobject_cast<QQuickWindow*>(manager->rootWindow());
    if (window == nullptr) {
        return 1;
    }
    const auto hasPicture = [window](const char* name) {
        auto* view = window->findChild<QQuickItem*>(name);
        return view != nullptr && view->property("hasPicture").toBool();
    };
    QObject::connect(window, &QQuickWindow::frameSwapped, window, [&] {
        if (hasPicture("splitFilteredView") && hasPicture("splitOriginalView")) {
            SayShown();
        }
    });
    // A frame is asked for while the pictures come in.
    QTimer frames;
    QObject::connect(&frames, &QTimer::timeout, window, &QQuickWindow::update);
    frames.start(10);
    return application.exec();
}

int RunMode(int argc, char** argv) {
    const std::string mode = argv[1];
    const QString picture = QString::fromLocal8Bit(argv[2]);
    if (mode == "--filtrano") {
        return ShowInFiltrano(argc, argv, picture);
    }
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    for (const Opener& opener : Openers) {
        if (argc >= 3 && std::strcmp(argv[1], opener.mode) == 0) {
            return RunMode(argc, argv);
        }
    }
    bool quick = false;
    int runs = 3;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--quick") == 0) {
            quick = true;
        } else if (std::strcmp(argv[i], "--runs") == 0 && i + 1 < argc) {
            runs = std::max(1, std::atoi(argv[++i]));
        }
    }
    // Both sides draw without a screen, as the tests do.
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    const fs::path folder = fs::temp_directory_path() / ("picture-open-bench-" + std::to_string(getpid()));
    fs::create_directories(folder);
    const std::string self = fs::read_symlink("/proc/self/exe").string();

    struct Scene {
        const char* title;
        int width;
        int height;
        bool targets;
    };
    std::vector<Scene> scenes = {{"6 MP (3000 x 2000)", 3000, 2000, false}};
    if (!quick) {
        scenes.push_back({"24 MP (6000 x 4000)", 6000, 4000, true});
    }
    for (const Scene& scene : scenes) {
        const fs::path picture = folder / ("photograph-" + std::to_string(scene.width) + ".jpg");
        WritePhotograph(picture, scene.width, scene.height);
        const Figures plain = Measure(PLAIN_QT_OPEN, {picture.string()}, runs);
        bench::RatioTable table(std::string("Opening a ") + scene.title + " JPEG, median of " +
                                    std::to_string(runs) + " runs",
                                "program", "plain Qt load");
        for (const Opener& opener : Openers) {
            const Figures ours = Measure(self, {opener.mode, picture.string()}, runs);
            const std::string name = opener.name;
            table.add(name + ": time until shown, s", ours.seconds, plain.seconds, 2,
                      scene.targets ? bench::Target::ratioAtMost(TimeTarget) : bench::Target{});
            table.add(name + ": peak memory, MiB", ours.peakMiB, plain.peakMiB, 0,
                      scene.targets ? bench::Target::ratioAtMost(MemoryTarget) : bench::Target{});
        }
        table.print();
    }
    fs::remove_all(folder);
    return 0;
}
