// Background-removal benchmark: per scene, mask IoU, alpha error on the edge band, false pixels on the
// horizon band, wall time and peak memory of clipora2 and its peers; then the 24-megapixel timing set,
// clipora2 on all cores against one, and how the cost of both background tools grows with the pixels.
#include "growth_table.hpp"
#include "peers.hpp"
#include "ratio_table.hpp"
#include "scene_generator.hpp"

#include <fcntl.h>
#include <sched.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

extern char** environ;

namespace {

struct Measured {
    bool ok = false;
    double seconds = 0;
    double cpuSeconds = 0; // user and system time
    double peakMegabytes = 0;
};

// One of the processors this process may run on, for runs held to one core.
int oneCore()
{
    cpu_set_t allowed;
    CPU_ZERO(&allowed);
    if (::sched_getaffinity(0, sizeof allowed, &allowed) == 0)
        for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu)
            if (CPU_ISSET(cpu, &allowed))
                return cpu;
    return 0;
}

// Peak memory and CPU time come from GNU time, which measures its own small child rather than this
// process. With onOneCore the command runs on one processor (all its threads share it).
Measured runProcess(const std::vector<std::string>& command, const std::string& outputFile = "/dev/null",
                    bool onOneCore = false)
{
    const std::string memoryFile =
        (std::filesystem::temp_directory_path() / ("kavenda-bgbench-rss-" + std::to_string(::getpid()))).string();
    std::vector<std::string> arguments = {"/usr/bin/time", "-f", "%M %U %S", "-o", memoryFile};
    const bool timed = ::access("/usr/bin/time", X_OK) == 0;
    if (!timed)
        arguments.clear();
    if (onOneCore)
        arguments.insert(arguments.end(), {"taskset", "-c", std::to_string(oneCore())});
    arguments.insert(arguments.end(), command.begin(), command.end());
    std::vector<char*> argv;
    for (const std::string& a : arguments)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, outputFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0644);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    Measured result;
    if (posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ) == 0) {
        int status = 0;
        ::waitpid(pid, &status, 0);
        result.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
        if (FILE* memory = timed ? std::fopen(memoryFile.c_str(), "r") : nullptr) {
            long kilobytes = 0;
            double user = 0, system = 0;
            if (std::fscanf(memory, "%ld %lf %lf", &kilobytes, &user, &system) == 3) {
                result.peakMegabytes = kilobytes / 1024.0;
                result.cpuSeconds = user + system;
            }
            std::fclose(memory);
        }
    }
    posix_spawn_file_actions_destroy(&actions);
    result.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    return result;
}

struct Quality {
    double iou = 0;
    double edgeError = 0;
    long horizonFalse = -1;
};

Quality measure(const cv::Mat& predicted, const bench::BenchScene& scene)
{
    Quality q;
    const cv::Mat inside = predicted > 127;
    const cv::Mat truth = scene.alpha > 127;
    q.iou = static_cast<double>(cv::countNonZero(inside & truth)) / std::max(1, cv::countNonZero(inside | truth));
    const int radius = std::max(3, scene.alpha.rows / 200);
    const cv::Mat element = cv::getStructuringElement(cv::MORPH_ELLIPSE, cv::Size(2 * radius + 1, 2 * radius + 1));
    cv::Mat grown, shrunk, support = scene.alpha > 0;
    cv::dilate(support, grown, element);
    cv::erode(scene.alpha >= 255, shrunk, element);
    const cv::Mat band = grown & ~shrunk;
    cv::Mat difference;
    cv::absdiff(predicted, scene.alpha, difference);
    q.edgeError = cv::mean(difference, band)[0] / 255.0;
    if (!scene.horizon.empty())
        q.horizonFalse = cv::countNonZero(inside(scene.horizon) & ~truth(scene.horizon));
    return q;
}

std::string clipora2Program()
{
    return std::string(KAVENDA_PROGRAM_DIR) + "/CLIPORA/clipora2";
}

std::string cliporaProgram()
{
    return std::string(KAVENDA_PROGRAM_DIR) + "/CLIPORA/clipora";
}

bool haveProgram(const std::string& name)
{
    return runProcess({"sh", "-c", "command -v " + name + " >/dev/null"}).ok;
}

int peerMain(const std::string& method, const std::string& front, const std::string& backlit,
             const std::string& out)
{
    const cv::Mat backlitShot = cv::imread(backlit, cv::IMREAD_COLOR);
    if (backlitShot.empty())
        return 1;
    cv::Mat mask;
    if (method == "otsu") {
        mask = bench::otsuMask(backlitShot);
    } else {
        const cv::Mat frontShot = cv::imread(front, cv::IMREAD_COLOR);
        if (frontShot.empty())
            return 1;
        mask = bench::grabCutMask(frontShot, backlitShot);
    }
    return cv::imwrite(out, mask) ? 0 : 1;
}

cv::Mat wandMask(const std::string& path)
{
    const cv::Mat filled = cv::imread(path, cv::IMREAD_COLOR);
    if (filled.empty())
        return {};
    cv::Mat magenta;
    cv::inRange(filled, cv::Scalar(250, 0, 250), cv::Scalar(255, 5, 255), magenta);
    return ~magenta;
}

std::vector<std::string> wandCommand(const std::string& front, cv::Size size, const std::string& out)
{
    std::vector<std::string> command = {"convert", front, "-fuzz", "10%", "-fill", "#FF00FF"};
    for (const cv::Point corner : {cv::Point(0, 0), cv::Point(size.width - 1, 0), cv::Point(0, size.height - 1),
                                   cv::Point(size.width - 1, size.height - 1)}) {
        command.push_back("-draw");
        command.push_back("color " + std::to_string(corner.x) + "," + std::to_string(corner.y) + " floodfill");
    }
    command.push_back(out);
    return command;
}

void printRow(const std::string& scene, const std::string& method, const Quality& q, const Measured& m)
{
    char horizon[32] = "-";
    if (q.horizonFalse >= 0)
        std::snprintf(horizon, sizeof horizon, "%ld", q.horizonFalse);
    if (!m.ok) {
        std::printf("%-15s %-9s %8s %10s %9s %8.2f %9.0f  (failed)\n", scene.c_str(), method.c_str(), "-", "-", "-",
                    m.seconds, m.peakMegabytes);
        return;
    }
    std::printf("%-15s %-9s %8.4f %10.4f %9s %8.2f %9.0f\n", scene.c_str(), method.c_str(), q.iou, q.edgeError,
                horizon, m.seconds, m.peakMegabytes);
}

// The scene's three shots written as JPEG 95 named prefix-front.jpg, -backlit.jpg, -backlit2.jpg, and the
// clipora2 command that cuts them out into prefix-out.png with the mask prefix-clipora2.png.
std::vector<std::string> writeShotsForClipora2(const bench::BenchScene& scene, const std::string& prefix)
{
    const std::vector<int> jpeg = {cv::IMWRITE_JPEG_QUALITY, 95};
    cv::imwrite(prefix + "-front.jpg", scene.front, jpeg);
    cv::imwrite(prefix + "-backlit.jpg", scene.backlit, jpeg);
    cv::imwrite(prefix + "-backlit2.jpg", scene.backlit2, jpeg);
    return {clipora2Program(), "-i0", prefix + "-front.jpg", "-i1", prefix + "-backlit.jpg", "-i2",
            prefix + "-backlit2.jpg", "-o", prefix + "-out.png", "-m_o", prefix + "-clipora2.png"};
}

struct Command {
    std::vector<std::string> arguments;
    bool onOneCore = false;
};

// Runs the commands in turn, runs times over, and keeps the median wall time, CPU time and peak memory of
// each.
std::vector<Measured> medianOfRuns(const std::vector<Command>& commands, int runs)
{
    std::vector<std::vector<Measured>> all(commands.size());
    for (int run = 0; run < runs; ++run)
        for (std::size_t c = 0; c < commands.size(); ++c)
            all[c].push_back(runProcess(commands[c].arguments, "/dev/null", commands[c].onOneCore));
    std::vector<Measured> medians;
    for (std::vector<Measured>& measured : all) {
        Measured median;
        median.ok = std::all_of(measured.begin(), measured.end(), [](const Measured& m) { return m.ok; });
        const auto middle = [&](auto field) {
            std::vector<double> values;
            for (const Measured& m : measured)
                values.push_back(m.*field);
            std::nth_element(values.begin(), values.begin() + values.size() / 2, values.end());
            return values[values.size() / 2];
        };
        median.seconds = middle(&Measured::seconds);
        median.cpuSeconds = middle(&Measured::cpuSeconds);
        median.peakMegabytes = middle(&Measured::peakMegabytes);
        medians.push_back(median);
    }
    return medians;
}

} // namespace

int main(int argc, char** argv)
{
    const std::vector<std::string> args(argv + 1, argv + argc);
    if (args.size() == 5 && args[0] == "--peer")
        return peerMain(args[1], args[2], args[3], args[4]);
    bool quick = false, onlyLarge = false, keep = false;
    int runs = 1;
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--quick") {
            quick = true;
        } else if (args[i] == "--only-large") {
            onlyLarge = true;
        } else if (args[i] == "--keep") {
            keep = true;
        } else if (args[i] == "--runs" && i + 1 < args.size()) {
            runs = std::max(1, std::atoi(args[++i].c_str()));
        } else {
            std::fprintf(stderr, "usage: background_removal_bench [--quick | --only-large] [--runs N] [--keep]\n");
            return 2;
        }
    }
    const std::string self = "/proc/self/exe";
    const std::string selfPath = std::filesystem::canonical(self).string();

    const std::filesystem::path work =
        std::filesystem::temp_directory_path() / ("kavenda-bgbench-" + std::to_string(::getpid()));
    std::filesystem::create_directories(work);
    const auto file = [&](const std::string& name) { return (work / name).string(); };
    const bool wand = haveProgram("convert");

    const cv::Size size(1500, 1000);
    if (!onlyLarge) {
    std::printf("Scenes of %dx%d; IoU of the mask, mean alpha error on the edge band (0..1), false pixels on\n"
                "the horizon band, wall time (s), peak memory (MB).\n\n",
                size.width, size.height);
    std::printf("%-15s %-9s %8s %10s %9s %8s %9s\n", "scene", "method", "IoU", "edge MAE", "horizon", "time", "peak MB");
    unsigned seed = 7;
    bench::RatioTable quality("Mask IoU per scene: clipora2 (best of its product kinds) against the best peer",
                              "clipora2", "best peer");
    for (const std::string& kind : bench::sceneKinds()) {
        const bench::BenchScene scene = bench::renderScene(kind, size, 2, seed += 10);
        const std::string front = file(kind + "-front.png"), backlit = file(kind + "-backlit.png"),
                          backlit2 = file(kind + "-backlit2.png");
        cv::imwrite(front, scene.front);
        cv::imwrite(backlit, scene.backlit);
        cv::imwrite(backlit2, scene.backlit2);

        struct Method {
            std::string name;
            std::vector<std::string> command;
            std::string mask;
        };
        std::vector<Method> methods = {
            {"clipora2", {clipora2Program(), "-i0", front, "-i1", backlit, "-i2", backlit2, "-o",
                          file(kind + "-out.png"), "-m_o", file(kind + "-clipora2.png")},
             file(kind + "-clipora2.png")},
            {"otsu", {selfPath, "--peer", "otsu", front, backlit, file(kind + "-otsu.png")}, file(kind + "-otsu.png")},
            {"grabcut", {selfPath, "--peer", "grabcut", front, backlit, file(kind + "-grabcut.png")},
             file(kind + "-grabcut.png")},
        };
        // Clear products are taken with the soft-matte product kind, as a user would set it.
        if (kind == "glass" || kind == "wires") {
            methods.push_back({"clipora2-p1", {clipora2Program(), "-i0", front, "-i1", backlit, "-i2", backlit2, "-o",
                                             file(kind + "-out1.png"), "-m_o", file(kind + "-clipora2p1.png"), "-p_id", "1"},
                               file(kind + "-clipora2p1.png")});
        }
        if (wand)
            methods.push_back({"wand", wandCommand(front, size, file(kind + "-wand.png")), file(kind + "-wand.png")});
        double ours = -1, bestPeer = -1;
        for (const Method& method : methods) {
            const Measured measured = runProcess(method.command);
            const cv::Mat mask = method.name == "wand" ? wandMask(method.mask) : cv::imread(method.mask, cv::IMREAD_GRAYSCALE);
            Measured shown = measured;
            shown.ok = measured.ok && !mask.empty();
            const Quality q = shown.ok ? measure(mask, scene) : Quality{};
            printRow(kind, method.name, q, shown);
            double& best = method.name.rfind("clipora2", 0) == 0 ? ours : bestPeer;
            if (shown.ok)
                best = std::max(best, q.iou);
        }
        quality.add(kind, ours, bestPeer, 4, bench::Target::differenceAtLeast(0.0, ""));
    }
    quality.print();
    if (!wand)
        std::printf("(ImageMagick's convert not found: no magic-wand peer; `make bench-deps` installs it)\n");
    }

    if (!quick) {
        const cv::Size large(6000, 4000);
        std::printf("\n24-megapixel set (%dx%d JPEG, three shots), wall time and peak memory:\n", large.width,
                    large.height);
        const bench::BenchScene scene = bench::renderScene("horizon", large, 1, 99);
        std::vector<std::string> command = writeShotsForClipora2(scene, file("large"));
        const std::vector<std::string> otsuCommand = {selfPath, "--peer", "otsu", file("large-front.jpg"),
                                                      file("large-backlit.jpg"), file("large-otsu.png")};
        // The floor: the three shots decoded and the two files written by clipora2's own reader and
        // writer, with no stage between.
        const std::vector<std::string> floorCommand = {
            (std::filesystem::path(selfPath).parent_path() / "clipora2_floor").string(), file("large-front.jpg"),
            file("large-backlit.jpg"), file("large-backlit2.jpg"), file("large-floor.png"), file("large-floor-mask.png")};
        const std::vector<Measured> large24Runs =
            medianOfRuns({{command}, {otsuCommand}, {command, true}, {floorCommand}}, runs);
        const Measured clip = large24Runs[0], otsu = large24Runs[1], clipOneCore = large24Runs[2],
                       floorRun = large24Runs[3];
        if (runs > 1)
            std::printf("(medians of %d runs, clipora2, Otsu, clipora2 on one core and the floor taking turns)\n",
                        runs);
        const cv::Mat clipMask = cv::imread(file("large-clipora2.png"), cv::IMREAD_GRAYSCALE);
        const cv::Mat otsuMaskRead = cv::imread(file("large-otsu.png"), cv::IMREAD_GRAYSCALE);
        printRow("24MP horizon", "clipora2", clip.ok && !clipMask.empty() ? measure(clipMask, scene) : Quality{}, clip);
        printRow("24MP horizon", "otsu", otsu.ok && !otsuMaskRead.empty() ? measure(otsuMaskRead, scene) : Quality{},
                 otsu);
        // Once more with the debug output, for the time each stage takes.
        const std::string transcript = file("large-debug.txt");
        std::vector<std::string> debugCommand = command;
        debugCommand.insert(debugCommand.end(), {"debug", "1"});
        runProcess(debugCommand, transcript);
        std::string stages;
        if (FILE* in = std::fopen(transcript.c_str(), "r")) {
            char line[1024];
            while (std::fgets(line, sizeof line, in))
                if (std::string(line).rfind("Stage times:", 0) == 0)
                    stages = line;
            std::fclose(in);
        }
        std::printf("clipora2 at 24 MP (debug run, debug pictures included): %s", stages.empty() ? "no stage line\n" : stages.c_str());

        bench::RatioTable large24("24 MP: three shots (JPEG 95), clipora2 against an Otsu threshold", "clipora2", "otsu");
        large24.add("wall time, s", clip.ok ? clip.seconds : -1, otsu.ok ? otsu.seconds : -1, 2,
                    bench::Target::ratioAtMost(0.6));
        large24.add("CPU time, s", clip.ok ? clip.cpuSeconds : -1, otsu.ok ? otsu.cpuSeconds : -1, 2);
        large24.add("peak memory, MB", clip.ok ? clip.peakMegabytes : -1, otsu.ok ? otsu.peakMegabytes : -1, 0,
                    bench::Target::ratioAtMost(2.0));
        large24.add("floor: decode 3 + write 2 only, s", floorRun.ok ? floorRun.seconds : -1, otsu.ok ? otsu.seconds : -1, 2);
        large24.print();
        if (floorRun.ok && otsu.ok && otsu.seconds > 0) {
            const double floorRatio = floorRun.seconds / otsu.seconds;
            if (floorRatio > 0.6)
                std::printf("  The floor alone takes %.2fx Otsu's wall, above 0.6x: no clipora2 that reads three shots\n"
                            "  and writes a four-channel PNG can meet the wall target on this machine.\n",
                            floorRatio);
            else
                std::printf("  The floor takes %.2fx Otsu's wall: the stages have %.2f s within the 0.6x target.\n",
                            floorRatio, 0.6 * otsu.seconds - floorRun.seconds);
        } else {
            std::printf("  (the floor did not run)\n");
        }
        bench::RatioTable cores("24 MP: clipora2 on all cores against its run on one core", "all cores", "one core");
        cores.add("wall time, s", clip.ok ? clip.seconds : -1, clipOneCore.ok ? clipOneCore.seconds : -1, 2,
                  bench::Target::ratioAtMost(0.35));
        cores.add("CPU time, s", clip.ok ? clip.cpuSeconds : -1, clipOneCore.ok ? clipOneCore.cpuSeconds : -1, 2);
        cores.print();

        // How the cost grows: 3, 12 and 24 megapixels, for clipora2 and the first-generation tool.
        bench::GrowthTable clipGrowth("clipora2: three JPEG shots, how the cost grows with the pixels", "MP");
        bench::GrowthTable firstGrowth("clipora (first generation): four JPEG shots, how the cost grows with the pixels",
                                       "MP");
        for (const cv::Size shotSize : {cv::Size(2121, 1414), cv::Size(4243, 2828), large}) {
            const double megapixels = shotSize.area() / 1.0e6;
            const std::string prefix = file("growth-" + std::to_string(shotSize.width));
            std::vector<std::string> growthCommand = command;
            if (shotSize != large)
                growthCommand = writeShotsForClipora2(bench::renderScene("horizon", shotSize, 1, 97), prefix);
            const std::string shots = shotSize == large ? file("large") : prefix;
            const Measured c2 = shotSize == large ? clip : medianOfRuns({{growthCommand}}, runs)[0];
            const Measured c1 =
                medianOfRuns({{{cliporaProgram(), "reserved", shots + "-front.jpg", shots + "-backlit.jpg",
                                shots + "-backlit2.jpg", shots + "-backlit.jpg", shots + "-clipora.png", "5", "1"}}},
                             runs)[0];
            const std::string label = std::to_string(shotSize.width) + "x" + std::to_string(shotSize.height);
            clipGrowth.add(label, megapixels, c2.ok ? c2.seconds : -1, c2.ok ? c2.cpuSeconds : -1,
                           c2.ok ? c2.peakMegabytes : -1);
            firstGrowth.add(label, megapixels, c1.ok ? c1.seconds : -1, c1.ok ? c1.cpuSeconds : -1,
                            c1.ok ? c1.peakMegabytes : -1);
        }
        clipGrowth.print();
        firstGrowth.print();

        const cv::Size huge(8485, 5657);
        const std::vector<Measured> huge48 = medianOfRuns(
            {{writeShotsForClipora2(bench::renderScene("horizon", huge, 1, 98), file("huge"))},
             {{selfPath, "--peer", "otsu", file("huge-front.jpg"), file("huge-backlit.jpg"), file("huge-otsu.png")}}},
            runs);
        const Measured clip48 = huge48[0], otsu48 = huge48[1];
        bench::RatioTable large48("48 MP: three shots; clipora2's peak must stay under 2048 MB", "clipora2", "otsu");
        large48.add("wall time, s", clip48.ok ? clip48.seconds : -1, otsu48.ok ? otsu48.seconds : -1, 2);
        large48.add("peak memory, MB", clip48.ok ? clip48.peakMegabytes : -1,
                    otsu48.ok ? otsu48.peakMegabytes : -1, 0);
        large48.print();
        std::printf("  48 MP peak under 2048 MB: %s\n", clip48.ok && clip48.peakMegabytes < 2048 ? "met" : "MISSED");
    }
    if (keep)
        std::printf("The shots and results stay in %s\n", work.c_str());
    else
        std::filesystem::remove_all(work);
    return 0;
}
