// Focus-stacking benchmark: quality against the all-in-focus truth, alignment error, wall time and
// peak memory of Ostrivane and of the align_image_stack + enfuse pipeline on generated series; Ostrivane
// on all processors against one, and how its cost grows with pixels and frames.
#include "bench_table.h"
#include "growth_table.hpp"
#include "ratio_table.hpp"
#include "scoring.hpp"
#include "stacker_runs.hpp"
#include "testing/focus_series.hpp"

#include <opencv2/core/utility.hpp>
#include <opencv2/imgcodecs.hpp>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using namespace bench;
using ostrivane::testing::FocusSeries;
using ostrivane::testing::FocusSeriesOptions;

struct Scene {
    std::string name;
    FocusSeriesOptions options;
    bool photograph = false;          // frames written as JPEG 94, as a camera delivers them
    bool sparse = false;              // few frames far apart in focus
    bool againstOneProcessor = false; // Ostrivane timed on one processor as well
};

struct SparseRow {
    std::string scene;
    double ours, peer, sharpestFrame; // PSNR, dB
};

// The sparse scenes side by side: Ostrivane against the pipeline and against its sharpest frame.
bool printSparseTable(const std::vector<SparseRow>& rows) {
    TBenchTable table("Four frames far apart in focus: PSNR to the truth, dB",
                      {"scene", "Ostrivane", "align+enfuse", "sharpest frame", "against align+enfuse",
                       "against the sharpest frame", "target", ""});
    bool allMet = true;
    for (const SparseRow& row : rows) {
        auto difference = [&](double other) {
            return row.ours < 0 || other < 0 ? std::string("-")
                                             : TBenchTable::Number(row.ours - other) + " dB";
        };
        const bool met =
            row.ours >= 0 && row.peer >= 0 && row.ours >= row.peer && row.ours >= row.sharpestFrame;
        allMet = allMet && met;
        table.Row({row.scene, row.ours < 0 ? "-" : TBenchTable::Number(row.ours),
                   row.peer < 0 ? "-" : TBenchTable::Number(row.peer), TBenchTable::Number(row.sharpestFrame),
                   difference(row.peer), difference(row.sharpestFrame), ">= +0.0 dB both",
                   met ? "met" : "MISSED"});
    }
    table.Print();
    return allMet;
}

} // namespace

int main(int argc, char** argv) {
    bool quick = false, still = false, keep = false;
    int runs = 1;
    std::string only;
    fs::path work = fs::temp_directory_path() / "kavenda-focus-stack-bench";
    fs::path earlier; // an earlier Ostrivane build to hold the CPU time and memory against
    bool growth = true;
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        if (argument == "--quick")
            quick = true;
        else if (argument == "--keep")
            keep = true; // the frames and results stay in the work folder
        else if (argument == "--still")
            still = true; // no shifts and no breathing: the fusion alone
        else if (argument == "--earlier" && i + 1 < argc)
            earlier = fs::absolute(argv[++i]);
        else if (argument == "--work" && i + 1 < argc)
            work = argv[++i];
        else if (argument == "--runs" && i + 1 < argc)
            runs = std::max(1, std::atoi(argv[++i])); // the median of the times is shown
        else if (argument == "--only" && i + 1 < argc)
            only = argv[++i]; // one scene by name, "frames" for the frame-count table or "growth"
        else if (argument == "--no-growth")
            growth = false;
        else {
            std::cerr << "usage: focus_stack_bench [--quick] [--still] [--runs N] [--only SCENE]\n"
                         "                         [--work FOLDER] [--keep] [--earlier OSTRIVANE] [--no-growth]\n";
            return 2;
        }
    }
    std::vector<Scene> scenes;
    auto scene = [still](const char* name, cv::Size size, int frames, unsigned seed, double stepShift,
                         bool againstOneProcessor = false) {
        Scene s{name, {}};
        s.againstOneProcessor = againstOneProcessor;
        s.options.size = size;
        s.options.frames = frames;
        s.options.seed = seed;
        s.options.maxStepShift = still ? 0.0 : stepShift;
        s.options.breathing = still ? 0.0 : 0.002;
        s.options.maxBlurSigma = 6.0 * size.width / 3000.0;
        return s;
    };
    // A real photograph as the sharp scene: 0.4 % magnification a frame, JPEG 94 frames.
    auto real = [&](const char* name, const char* file, cv::Size size, int frames, unsigned seed) {
        Scene s = scene(name, size, frames, seed, 2.0 * size.width / 3000.0);
        s.options.scene = photograph(file, size);
        s.options.breathing = still ? 0.0 : 0.004;
        s.photograph = true;
        return s;
    };
    // Four frames far apart in focus: a depth range of nearly three times the blur, cut into four, so
    // that neighbouring frames have few features in common.
    auto sparse = [&](const char* name, const char* file, cv::Size size, unsigned seed) {
        Scene s = real(name, file, size, 4, seed);
        s.options.maxBlurSigma = 16.0 * size.width / 3000.0;
        s.sparse = true;
        return s;
    };
    if (quick) {
        scenes.push_back(scene("quick-1.3MP", {1500, 900}, 6, 1, 1.5, true));
        scenes.push_back(real("quick-photo-1.3MP", "coffee.png", {1500, 1000}, 6, 4));
        scenes.push_back(sparse("quick-sparse-4x1.3MP", "rocket.jpg", {1500, 1000}, 7));
    } else {
        scenes.push_back(scene("A-6MP", {3000, 2000}, 6, 1, 3.0));
        scenes.push_back(scene("B-7x3MP", {2000, 1500}, 7, 2, 2.0, true));
        scenes.push_back(scene("C-8x24MP", {6000, 4000}, 8, 3, 5.0, true));
        scenes.push_back(real("photo-coffee-6MP", "coffee.png", {3000, 2000}, 7, 4));
        scenes.push_back(real("photo-motorcycle-6MP", "motorcycle_left.png", {3000, 2000}, 8, 5));
        scenes.push_back(real("photo-rocket-24MP", "rocket.jpg", {6000, 4000}, 8, 6));
        scenes.push_back(sparse("sparse-4x3MP", "coffee.png", {2000, 1500}, 7));
        scenes.push_back(sparse("sparse-4x12MP", "motorcycle_left.png", {4000, 3000}, 8));
        scenes.push_back(sparse("sparse-4x24MP", "rocket.jpg", {6000, 4000}, 9));
    }

    bool allMet = true;
    std::vector<SparseRow> sparseRows;
    for (const Scene& s : scenes) {
        if (!only.empty() && only != s.name)
            continue;
        if (s.photograph && s.options.scene.empty()) {
            std::printf("\n%s: the photograph is missing (make bench-deps installs python3-skimage)\n",
                        s.name.c_str());
            continue;
        }
        const fs::path folder = work / s.name;
        fs::remove_all(folder);
        fs::create_directories(folder);
        const FocusSeries series = ostrivane::testing::makeFocusSeries(s.options);
        std::vector<std::string> frames;
        double bestFrame = 0;
        for (std::size_t k = 0; k < series.frames.size(); ++k) {
            frames.push_back((folder / ("frame" + std::to_string(k) + (s.photograph ? ".jpg" : ".tif"))).string());
            cv::imwrite(frames.back(), series.frames[k], {cv::IMWRITE_JPEG_QUALITY, 94});
            const cv::Mat frame = cv::imread(frames.back(), cv::IMREAD_COLOR);
            bestFrame = std::max(
                bestFrame, ostrivane::testing::psnr(frame, series.truth, innerArea(series.truth.size())));
        }
        std::vector<fs::path> programs{ostrivaneProgram()};
        if (!earlier.empty())
            programs.push_back(earlier);
        const std::vector<Figures> stacked = runOstrivane(programs, folder, frames, series, runs);
        const Figures& ours = stacked[0];
        const std::optional<Figures> found = runPeer(folder, frames, series, runs);
        const Figures peer = found ? *found : Figures{};
        char title[160];
        std::snprintf(title, sizeof title, "%s: %zu frames of %dx%d (best single frame %.2f dB)%s%s", s.name.c_str(),
                      frames.size(), s.options.size.width, s.options.size.height, bestFrame,
                      runs > 1 ? ", times: median of the runs" : "",
                      found ? "" : " - align_image_stack/enfuse not installed (make bench-deps)");
        bench::RatioTable table(title, "Ostrivane", "align+enfuse");
        auto value = [](const Figures& f, double v) { return f.ok ? v : -1.0; };
        table.add("PSNR to the truth, dB", value(ours, ours.psnr), value(peer, peer.psnr), 2,
                  bench::Target::differenceAtLeast(s.photograph ? 2.0 : 0.0));
        table.add("SSIM", value(ours, ours.ssim), value(peer, peer.ssim), 4);
        table.add("alignment error, px", value(ours, ours.alignment), value(peer, peer.alignment), 2);
        table.add("transform error, px", value(ours, ours.transformError), -1, 3);
        table.add("wall time, s", value(ours, ours.wall), value(peer, peer.wall), 2,
                  bench::Target::ratioAtMost(0.15));
        table.add("CPU time, s", value(ours, ours.cpu), value(peer, peer.cpu), 2);
        table.add("peak memory, MiB", value(ours, ours.peakMiB), value(peer, peer.peakMiB), 0);
        table.add("frames left out", ours.ok ? ours.leftOut : -1, -1, 0);
        table.print();
        allMet = allMet && table.allMet();
        if (s.sparse)
            sparseRows.push_back({s.name, ours.ok ? ours.psnr : -1.0, peer.ok ? peer.psnr : -1.0, bestFrame});
        if (s.againstOneProcessor) {
            ostrivane::testing::ToolLimits one;
            one.processors = 1;
            const Figures single = timeOstrivane(folder, frames, runs, one);
            bench::RatioTable cores(s.name + ": Ostrivane on all " + std::to_string(cv::getNumberOfCPUs()) +
                                        " processors against one",
                                    "all", "one");
            // Held where the capture program waits longest: 7 x 3 MP and 8 x 24 MP.
            cores.add("wall time, s", value(ours, ours.wall), value(single, single.wall), 2,
                      quick ? bench::Target{} : bench::Target::ratioAtMost(0.2));
            cores.add("CPU time, s", value(ours, ours.cpu), value(single, single.cpu), 2);
            cores.add("peak memory, MiB", value(ours, ours.peakMiB), value(single, single.peakMiB), 0);
            cores.print();
            allMet = allMet && cores.allMet();
        }
        if (!earlier.empty()) {
            const Figures& before = stacked[1];
            bench::RatioTable against(s.name + ": Ostrivane against the earlier build " + earlier.string(),
                                      "Ostrivane", "earlier");
            against.add("PSNR to the truth, dB", value(ours, ours.psnr), value(before, before.psnr), 2);
            against.add("wall time, s", value(ours, ours.wall), value(before, before.wall), 2);
            // Held to the earlier build on the 7 x 3 MP and 8 x 24 MP series.
            const bool held = (s.options.frames == 7 && s.options.size.area() == 3000000) ||
                              (s.options.frames == 8 && s.options.size.area() == 24000000);
            against.add("CPU time, s", value(ours, ours.cpu), value(before, before.cpu), 2,
                        held ? bench::Target::ratioAtMost(1.2) : bench::Target{});
            against.add("peak memory, MiB", value(ours, ours.peakMiB), value(before, before.peakMiB), 0,
                        held ? bench::Target::ratioAtMost(1.0) : bench::Target{});
            against.print();
            allMet = allMet && against.allMet();
        }
        if (!keep)
            fs::remove_all(folder);
    }
    // More frames of one scene: the same depth range cut finer must never lower the result.
    if (!still && (only.empty() || only == "frames")) {
        bench::RatioTable frames("More frames of one scene (B-7x3MP's scene, 2000x1500): Ostrivane's PSNR, dB",
                                 "N frames", "N/2 frames");
        double previous = -1;
        for (const int count : {4, 8, 16}) {
            Scene s = scene("frames", {2000, 1500}, count, 2, 2.0);
            const fs::path folder = work / ("frames-" + std::to_string(count));
            fs::remove_all(folder);
            fs::create_directories(folder);
            const FocusSeries series = ostrivane::testing::makeFocusSeries(s.options);
            std::vector<std::string> names;
            for (std::size_t k = 0; k < series.frames.size(); ++k) {
                names.push_back((folder / ("frame" + std::to_string(k) + ".tif")).string());
                cv::imwrite(names.back(), series.frames[k]);
            }
            const Figures ours = runOstrivane({ostrivaneProgram()}, folder, names, series, 1)[0];
            const double value = ours.ok ? ours.psnr : -1;
            if (previous >= 0)
                frames.add(std::to_string(count) + " frames", value, previous, 2,
                           bench::Target::differenceAtLeast(0.0));
            else
                frames.add(std::to_string(count) + " frames", value, -1, 2);
            previous = value;
            if (!keep)
                fs::remove_all(folder);
        }
        frames.print();
        allMet = allMet && frames.allMet();
    }
    if (!sparseRows.empty())
        allMet = printSparseTable(sparseRows) && allMet;
    // The growth table holds no target: a marked row is a place to look.
    const bool growthMarked =
        growth && !still && (only.empty() || only == "growth") && !bench::printGrowthTable(work, quick, keep);
    std::printf("\n%s%s\n", allMet ? "All targets met." : "Some targets MISSED (see the tables).",
                growthMarked ? " The growth table marks rows." : "");
    return 0;
}
