// Focus-stacking benchmark: quality against the all-in-focus truth, alignment error, wall time and
// peak memory of Ostrivane and of the align_image_stack + enfuse pipeline on generated series.
#include "ostrivane/aligned_series.hpp"
#include "ostrivane/alignment.hpp"
#include "bench_table.h"
#include "displacement_fit.hpp"
#include "ratio_table.hpp"
#include "testing/focus_series.hpp"
#include "testing/tool_process.hpp"

#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>
#include <opencv2/video/tracking.hpp>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using namespace ostrivane::testing;

struct Scene {
    std::string name;
    FocusSeriesOptions options;
    bool photograph = false; // frames written as JPEG 94, as a camera delivers them
    bool sparse = false;     // few frames far apart in focus
};

struct Figures {
    double psnr = -1, ssim = -1, alignment = -1, transformError = -1, wall = -1, cpu = -1, peakMiB = -1;
    int leftOut = 0; // frames Ostrivane could not align
    bool ok = false;
};

// The photographs Debian's scikit-image package carries (`make bench-deps`).
const char* const kPhotographFolder = "/usr/lib/python3/dist-packages/skimage/data/";

cv::Mat photograph(const std::string& name, cv::Size size) {
    const cv::Mat small = cv::imread(std::string(kPhotographFolder) + name, cv::IMREAD_COLOR);
    if (small.empty())
        return {};
    // The middle of the photograph at the series' aspect, enlarged.
    const double aspect = static_cast<double>(size.width) / size.height;
    cv::Rect crop(0, 0, small.cols, small.rows);
    if (small.cols > aspect * small.rows)
        crop = cv::Rect((small.cols - static_cast<int>(aspect * small.rows)) / 2, 0,
                        static_cast<int>(aspect * small.rows), small.rows);
    else
        crop = cv::Rect(0, (small.rows - static_cast<int>(small.cols / aspect)) / 2, small.cols,
                        static_cast<int>(small.cols / aspect));
    cv::Mat large;
    cv::resize(small(crop), large, size, 0, 0, cv::INTER_CUBIC);
    return large;
}

cv::Rect innerArea(cv::Size size) {
    const int mx = size.width / 20, my = size.height / 20;
    return cv::Rect(mx, my, size.width - 2 * mx, size.height - 2 * my);
}

// An affine ECC fit of `moving` onto `target` on quarter-size grey pictures, its shift given back in
// full-size pixels; good to about a tenth of a pixel, as the result's registration needs. False when
// the fit fails.
bool quarterSizeFit(const cv::Mat& target, const cv::Mat& moving, cv::Mat& warp) {
    const double scale = 0.25;
    cv::Mat a, b;
    cv::cvtColor(target, a, cv::COLOR_BGR2GRAY);
    cv::cvtColor(moving, b, cv::COLOR_BGR2GRAY);
    cv::resize(a, a, cv::Size(), scale, scale, cv::INTER_AREA);
    cv::resize(b, b, cv::Size(), scale, scale, cv::INTER_AREA);
    warp = cv::Mat::eye(2, 3, CV_32F);
    try {
        cv::findTransformECC(a, b, warp, cv::MOTION_AFFINE,
                             cv::TermCriteria(cv::TermCriteria::COUNT + cv::TermCriteria::EPS, 100, 1e-6),
                             cv::noArray(), 5);
    } catch (const cv::Exception&) {
        return false;
    }
    warp.at<float>(0, 2) /= static_cast<float>(scale);
    warp.at<float>(1, 2) /= static_cast<float>(scale);
    return true;
}

// Grey, quarter size and lightly smoothed, as the displacement fit reads pictures.
cv::Mat quarterGrey(const cv::Mat& picture) {
    cv::Mat grey;
    cv::cvtColor(picture, grey, cv::COLOR_BGR2GRAY);
    cv::resize(grey, grey, cv::Size(), 0.25, 0.25, cv::INTER_AREA);
    grey.convertTo(grey, CV_32F);
    cv::GaussianBlur(grey, grey, cv::Size(5, 5), 0);
    return grey;
}

// Residual misalignment of an aligned frame against the frame warped by the true transform, as the
// largest corner displacement of an affine fit over the inner area (quarter size, in full-size
// pixels).
double residualError(const cv::Mat& aligned, const cv::Mat& frame, const cv::Mat& truth) {
    cv::Mat ideal, warp;
    cv::warpAffine(frame, ideal, truth, frame.size(), cv::INTER_LINEAR, cv::BORDER_REFLECT_101);
    const cv::Mat target = quarterGrey(ideal), moving = quarterGrey(aligned);
    const cv::Rect area = innerArea(target.size());
    if (!bench::fitDisplacement(target(area).clone(), moving(area).clone(), warp))
        return -1;
    warp.at<double>(0, 2) *= 4.0;
    warp.at<double>(1, 2) *= 4.0;
    return cornerError(warp, cv::Mat::eye(2, 3, CV_64F), innerArea(frame.size()).size());
}

// The result registered onto the truth, so that a tool is scored on its sharpness and not on which
// frame its geometry follows: the ECC fit finds it, the displacement fit takes it to hundredths of a
// pixel (a tenth of a pixel off costs a textured scene tenths of a dB).
cv::Mat registered(const cv::Mat& picture, const cv::Mat& truth) {
    cv::Mat coarse, out;
    if (!quarterSizeFit(truth, picture, coarse))
        return picture;
    cv::Mat warp = coarse.clone();
    warp.at<float>(0, 2) *= 0.25f; // back in quarter-size pixels
    warp.at<float>(1, 2) *= 0.25f;
    if (bench::fitDisplacement(quarterGrey(truth), quarterGrey(picture), warp)) {
        warp.at<double>(0, 2) *= 4.0;
        warp.at<double>(1, 2) *= 4.0;
    } else {
        warp = coarse;
    }
    cv::warpAffine(picture, out, warp, picture.size(), cv::INTER_LINEAR | cv::WARP_INVERSE_MAP,
                   cv::BORDER_REFLECT_101);
    return out;
}

Figures measureResult(const fs::path& result, const FocusSeries& series) {
    Figures f;
    const cv::Mat read = cv::imread(result.string(), cv::IMREAD_COLOR);
    if (read.size() != series.truth.size())
        return f;
    // A fit of a fused picture against the truth strays by a tenth of a pixel where the fusion left
    // blur, which costs a textured scene tenths of a dB: a result already in the truth's geometry is
    // scored as it is, whichever lies closer.
    const cv::Mat fitted = registered(read, series.truth);
    const cv::Rect inner = innerArea(read.size());
    const double asRead = psnr(read, series.truth, inner), asFitted = psnr(fitted, series.truth, inner);
    const cv::Mat& picture = asRead >= asFitted ? read : fitted;
    f.psnr = std::max(asRead, asFitted);
    f.ssim = ssim(picture, series.truth, inner);
    f.ok = true;
    return f;
}

// Times of repeated runs: the median of each figure.
struct Timing {
    std::vector<double> wall, cpu, peakMiB;

    void add(double wallSeconds, double cpuSeconds, double peak) {
        wall.push_back(wallSeconds);
        cpu.push_back(cpuSeconds);
        peakMiB.push_back(peak);
    }
    void into(Figures& f) const {
        f.wall = TBenchTable::Median(wall);
        f.cpu = TBenchTable::Median(cpu);
        f.peakMiB = TBenchTable::Median(peakMiB);
    }
};

// Runs Ostrivane builds on the frames in turns, `runs` times each: each result's figures and the median
// times of each build.
std::vector<Figures> runStackers(const std::vector<fs::path>& programs, const fs::path& folder,
                                 const std::vector<std::string>& frames, const FocusSeries& series, int runs) {
    std::vector<Timing> timings(programs.size());
    std::vector<bool> exited(programs.size(), true);
    auto result = [&](std::size_t k) { return folder / (k == 0 ? "ostrivane.tif" : "earlier.tif"); };
    for (int run = 0; run < runs; ++run)
        for (std::size_t k = 0; k < programs.size(); ++k) {
            std::vector<std::string> arguments{programs[k].string(), "reserved", "-p"};
            arguments.insert(arguments.end(), frames.begin(), frames.end());
            arguments.push_back("-o");
            arguments.push_back(result(k).string());
            const ToolRun done = runTool(programs[k], arguments, folder);
            exited[k] = exited[k] && done.exitCode == 0;
            timings[k].add(done.wallSeconds, done.cpuSeconds, done.peakKiB / 1024.0);
        }
    std::vector<Figures> figures;
    for (std::size_t k = 0; k < programs.size(); ++k) {
        Figures f = measureResult(result(k), series);
        f.ok = f.ok && exited[k];
        timings[k].into(f);
        figures.push_back(f);
    }
    return figures;
}

// Ostrivane's figures, and an earlier build's (run in turns with it) when one is given.
std::vector<Figures> runOstrivane(const fs::path& folder, const std::vector<std::string>& frames,
                                  const FocusSeries& series, int runs, const fs::path& earlier = {}) {
    std::vector<fs::path> programs{fs::path(KAVENDA_PROGRAM_DIR) / "Ostrivane" / "Ostrivane"};
    if (!earlier.empty())
        programs.push_back(earlier);
    std::vector<Figures> figures = runStackers(programs, folder, frames, series, runs);
    Figures& f = figures[0];

    // The same alignment in process, to measure it; frames left out are not counted.
    double worst = 0, worstTransform = 0;
    ostrivane::RunLog log;
    log.setFolder("/dev/null"); // no log
    ostrivane::AlignedSeries aligned(frames, ostrivane::RetryPolicy(), log);
    aligned.reference();
    for (std::size_t k = 1; k < series.frames.size(); ++k) {
        ostrivane::AlignedPicture picture = aligned.next();
        worstTransform = std::max(worstTransform, cornerError(picture.transform, series.transforms[k],
                                                              picture.picture.size()));
        if (!picture.placed) {
            ++f.leftOut;
            continue;
        }
        ostrivane::warpPicture(picture.picture, picture.transform);
        worst = std::max(worst, residualError(picture.picture, series.frames[k], series.transforms[k]));
    }
    f.alignment = worst;
    f.transformError = worstTransform;
    return figures;
}

std::optional<Figures> runPeer(const fs::path& folder, const std::vector<std::string>& frames,
                               const FocusSeries& series, int runs) {
    const fs::path align = "/usr/bin/align_image_stack", enfuse = "/usr/bin/enfuse";
    if (!fs::exists(align) || !fs::exists(enfuse))
        return std::nullopt;
    std::vector<std::string> alignArguments{align.string(), "-m", "-a", (folder / "aligned_").string(),
                                            "--use-given-order"};
    alignArguments.insert(alignArguments.end(), frames.begin(), frames.end());
    std::vector<std::string> alignedFrames;
    for (std::size_t k = 0; k < frames.size(); ++k) {
        char name[48];
        std::snprintf(name, sizeof name, "aligned_%04zu.tif", k);
        alignedFrames.push_back((folder / name).string());
    }
    std::vector<std::string> fuseArguments{enfuse.string(),
                                           "--exposure-weight=0",
                                           "--saturation-weight=0",
                                           "--contrast-weight=1",
                                           "--hard-mask",
                                           "--contrast-window-size=9",
                                           "--gray-projector=l-star",
                                           "-o",
                                           (folder / "enfuse.tif").string()};
    fuseArguments.insert(fuseArguments.end(), alignedFrames.begin(), alignedFrames.end());
    Timing timing;
    bool exited = true;
    std::string errors;
    for (int k = 0; k < runs; ++k) {
        const ToolRun aligned = runTool(align, alignArguments, folder);
        const ToolRun fused = runTool(enfuse, fuseArguments, folder);
        exited = exited && aligned.exitCode == 0 && fused.exitCode == 0;
        errors = aligned.err + fused.err;
        timing.add(aligned.wallSeconds + fused.wallSeconds, aligned.cpuSeconds + fused.cpuSeconds,
                   std::max(aligned.peakKiB, fused.peakKiB) / 1024.0);
    }
    Figures f = measureResult(folder / "enfuse.tif", series);
    f.ok = f.ok && exited;
    timing.into(f);
    double worst = 0;
    for (std::size_t k = 1; k < frames.size() && f.ok; ++k) {
        const cv::Mat picture = cv::imread(alignedFrames[k], cv::IMREAD_COLOR);
        if (picture.size() == series.frames[k].size())
            worst = std::max(worst, residualError(picture, series.frames[k], series.transforms[k]));
    }
    f.alignment = worst;
    if (!f.ok)
        std::cerr << errors;
    return f;
}

} // namespace

int main(int argc, char** argv) {
    bool quick = false, still = false, keep = false;
    int runs = 1;
    std::string only;
    fs::path work = fs::temp_directory_path() / "kavenda-focus-stack-bench";
    fs::path earlier; // an earlier Ostrivane build to hold the CPU time and memory against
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
            only = argv[++i]; // one scene by name, or "frames" for the frame-count table
        else {
            std::cerr << "usage: focus_stack_bench [--quick] [--still] [--runs N] [--only SCENE] [--work FOLDER] [--keep]\n"
                         "                         [--earlier OSTRIVANE]\n";
            return 2;
        }
    }
    std::vector<Scene> scenes;
    auto scene = [still](const char* name, cv::Size size, int frames, unsigned seed, double stepShift) {
        Scene s{name, {}};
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
    // Four frames far apart in focus: four times the blur between neighbours, so that their features
    // have little in common.
    auto sparse = [&](const char* name, const char* file, cv::Size size, unsigned seed) {
        Scene s = real(name, file, size, 4, seed);
        s.options.maxBlurSigma = (std::getenv("SPARSE_BLUR") ? std::atof(std::getenv("SPARSE_BLUR")) : 24.0) * size.width / 3000.0;
        s.sparse = true;
        return s;
    };
    if (quick) {
        scenes.push_back(scene("quick-1.3MP", {1500, 900}, 6, 1, 1.5));
        scenes.push_back(real("quick-photo-1.3MP", "coffee.png", {1500, 1000}, 6, 4));
        scenes.push_back(sparse("quick-sparse-4x1.3MP", "rocket.jpg", {1500, 1000}, 7));
    } else {
        scenes.push_back(scene("A-6MP", {3000, 2000}, 6, 1, 3.0));
        scenes.push_back(scene("B-7x3MP", {2000, 1500}, 7, 2, 2.0));
        scenes.push_back(scene("C-8x24MP", {6000, 4000}, 8, 3, 5.0));
        scenes.push_back(real("photo-coffee-6MP", "coffee.png", {3000, 2000}, 7, 4));
        scenes.push_back(real("photo-motorcycle-6MP", "motorcycle_left.png", {3000, 2000}, 8, 5));
        scenes.push_back(real("photo-rocket-24MP", "rocket.jpg", {6000, 4000}, 8, 6));
        scenes.push_back(sparse("sparse-4x3MP", "coffee.png", {2000, 1500}, 7));
        scenes.push_back(sparse("sparse-4x12MP", "motorcycle_left.png", {4000, 3000}, 8));
        scenes.push_back(sparse("sparse-4x24MP", "rocket.jpg", {6000, 4000}, 9));
    }

    bool allMet = true;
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
        const FocusSeries series = makeFocusSeries(s.options);
        std::vector<std::string> frames;
        double bestFrame = 0;
        for (std::size_t k = 0; k < series.frames.size(); ++k) {
            frames.push_back((folder / ("frame" + std::to_string(k) + (s.photograph ? ".jpg" : ".tif"))).string());
            cv::imwrite(frames.back(), series.frames[k], {cv::IMWRITE_JPEG_QUALITY, 94});
            const cv::Mat frame = cv::imread(frames.back(), cv::IMREAD_COLOR);
            bestFrame = std::max(bestFrame, psnr(frame, series.truth, innerArea(series.truth.size())));
        }
        const std::vector<Figures> stacked = runOstrivane(folder, frames, series, runs, earlier);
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
            const FocusSeries series = makeFocusSeries(s.options);
            std::vector<std::string> names;
            for (std::size_t k = 0; k < series.frames.size(); ++k) {
                names.push_back((folder / ("frame" + std::to_string(k) + ".tif")).string());
                cv::imwrite(names.back(), series.frames[k]);
            }
            const Figures ours = runOstrivane(folder, names, series, 1)[0];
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
    std::printf("\n%s\n", allMet ? "All targets met." : "Some targets MISSED (see the tables).");
    return 0;
}
