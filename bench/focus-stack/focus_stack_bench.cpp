// Focus-stacking benchmark: quality against the all-in-focus truth, alignment error, wall time and
// peak memory of Ostrivane and of the align_image_stack + enfuse pipeline on generated series.
#include "ostrivane/alignment.hpp"
#include "ostrivane/brightness_match.hpp"
#include "ostrivane/features.hpp"
#include "testing/focus_series.hpp"
#include "testing/tool_process.hpp"

#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>
#include <opencv2/video/tracking.hpp>

#include <cstdio>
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
};

struct Figures {
    double psnr = 0, ssim = 0, alignment = -1, wall = 0, peakMiB = 0;
    bool ok = false;
};

cv::Rect innerArea(cv::Size size) {
    const int mx = size.width / 20, my = size.height / 20;
    return cv::Rect(mx, my, size.width - 2 * mx, size.height - 2 * my);
}

// Residual misalignment of an aligned frame against the frame warped by the true transform: an
// affine ECC fit on quarter-size grey pictures, as the largest corner displacement.
double residualError(const cv::Mat& aligned, const cv::Mat& frame, const cv::Mat& truth) {
    cv::Mat ideal;
    cv::warpAffine(frame, ideal, truth, frame.size(), cv::INTER_LINEAR, cv::BORDER_REFLECT_101);
    const double scale = 0.25;
    cv::Mat a, b;
    cv::cvtColor(ideal, a, cv::COLOR_BGR2GRAY);
    cv::cvtColor(aligned, b, cv::COLOR_BGR2GRAY);
    cv::resize(a, a, cv::Size(), scale, scale, cv::INTER_AREA);
    cv::resize(b, b, cv::Size(), scale, scale, cv::INTER_AREA);
    const cv::Rect inner = innerArea(a.size());
    cv::Mat warp = cv::Mat::eye(2, 3, CV_32F);
    try {
        cv::findTransformECC(a(inner), b(inner), warp, cv::MOTION_AFFINE,
                             cv::TermCriteria(cv::TermCriteria::COUNT + cv::TermCriteria::EPS, 100, 1e-6),
                             cv::noArray(), 5);
    } catch (const cv::Exception&) {
        return -1;
    }
    cv::Mat warp64, identity = cv::Mat::eye(2, 3, CV_64F);
    warp.convertTo(warp64, CV_64F);
    return cornerError(warp64, identity, inner.size()) / scale;
}

void print(const std::string& scene, const std::string& tool, const Figures& f) {
    if (!f.ok) {
        std::printf("%-12s %-22s failed\n", scene.c_str(), tool.c_str());
        return;
    }
    std::printf("%-12s %-22s %8.2f %7.4f %9.2f %8.1f %9.0f\n", scene.c_str(), tool.c_str(), f.psnr, f.ssim,
                f.alignment, f.wall, f.peakMiB);
    std::fflush(stdout);
}

Figures measureResult(const fs::path& result, const FocusSeries& series) {
    Figures f;
    const cv::Mat picture = cv::imread(result.string(), cv::IMREAD_COLOR);
    if (picture.size() != series.truth.size())
        return f;
    const cv::Rect inner = innerArea(picture.size());
    f.psnr = psnr(picture, series.truth, inner);
    f.ssim = ssim(picture, series.truth, inner);
    f.ok = true;
    return f;
}

Figures runOstrivane(const fs::path& folder, const std::vector<std::string>& frames,
                     const FocusSeries& series) {
    const fs::path program = fs::path(KAVENDA_PROGRAM_DIR) / "Ostrivane" / "Ostrivane";
    std::vector<std::string> arguments{program.string(), "reserved", "-p"};
    arguments.insert(arguments.end(), frames.begin(), frames.end());
    arguments.push_back("-o");
    arguments.push_back((folder / "ostrivane.tif").string());
    const ToolRun run = runTool(program, arguments, folder);
    Figures f = measureResult(folder / "ostrivane.tif", series);
    f.ok = f.ok && run.exitCode == 0;
    f.wall = run.wallSeconds;
    f.peakMiB = run.peakKiB / 1024.0;

    // The same alignment chain in process, to measure it.
    double worst = 0;
    cv::Mat reference = series.frames[0].clone();
    ostrivane::Features previous = ostrivane::computeFeatures(reference);
    cv::Mat transform = cv::Mat::eye(2, 3, CV_64F);
    ostrivane::RunLog log;
    log.setFolder("/dev/null"); // no log
    for (std::size_t k = 1; k < series.frames.size(); ++k) {
        cv::Mat picture = series.frames[k].clone();
        ostrivane::matchBrightness(reference, picture);
        reference = picture.clone();
        ostrivane::Features features = ostrivane::computeFeatures(picture);
        transform =
            ostrivane::alignImage(previous, features, picture, transform, series.frames[0].cols / 300, log);
        previous = std::move(features);
        worst = std::max(worst, residualError(picture, series.frames[k], series.transforms[k]));
    }
    f.alignment = worst;
    return f;
}

std::optional<Figures> runPeer(const fs::path& folder, const std::vector<std::string>& frames,
                               const FocusSeries& series) {
    const fs::path align = "/usr/bin/align_image_stack", enfuse = "/usr/bin/enfuse";
    if (!fs::exists(align) || !fs::exists(enfuse))
        return std::nullopt;
    std::vector<std::string> alignArguments{align.string(), "-m", "-a", (folder / "aligned_").string(),
                                            "--use-given-order"};
    alignArguments.insert(alignArguments.end(), frames.begin(), frames.end());
    const ToolRun aligned = runTool(align, alignArguments, folder);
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
    const ToolRun fused = runTool(enfuse, fuseArguments, folder);
    Figures f = measureResult(folder / "enfuse.tif", series);
    f.ok = f.ok && aligned.exitCode == 0 && fused.exitCode == 0;
    f.wall = aligned.wallSeconds + fused.wallSeconds;
    f.peakMiB = std::max(aligned.peakKiB, fused.peakKiB) / 1024.0;
    double worst = 0;
    for (std::size_t k = 1; k < frames.size() && f.ok; ++k) {
        const cv::Mat picture = cv::imread(alignedFrames[k], cv::IMREAD_COLOR);
        if (picture.size() == series.frames[k].size())
            worst = std::max(worst, residualError(picture, series.frames[k], series.transforms[k]));
    }
    f.alignment = worst;
    if (!f.ok)
        std::cerr << aligned.err << fused.err;
    return f;
}

} // namespace

int main(int argc, char** argv) {
    bool quick = false, still = false;
    fs::path work = fs::temp_directory_path() / "kavenda-focus-stack-bench";
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        if (argument == "--quick")
            quick = true;
        else if (argument == "--still")
            still = true; // no shifts and no breathing: the fusion alone
        else if (argument == "--work" && i + 1 < argc)
            work = argv[++i];
        else {
            std::cerr << "usage: focus_stack_bench [--quick] [--still] [--work FOLDER]\n";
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
    if (quick) {
        scenes.push_back(scene("quick-1.3MP", {1500, 900}, 6, 1, 1.5));
    } else {
        scenes.push_back(scene("A-6MP", {3000, 2000}, 6, 1, 3.0));
        scenes.push_back(scene("B-6MP", {3000, 2000}, 8, 2, 3.0));
        scenes.push_back(scene("C-24MP", {6000, 4000}, 8, 3, 5.0));
    }

    std::printf("%-12s %-22s %8s %7s %9s %8s %9s\n", "scene", "tool", "PSNR dB", "SSIM", "align px", "wall s",
                "peak MiB");
    for (const Scene& s : scenes) {
        const fs::path folder = work / s.name;
        fs::remove_all(folder);
        fs::create_directories(folder);
        const FocusSeries series = makeFocusSeries(s.options);
        std::vector<std::string> frames;
        Figures best;
        best.ok = true;
        best.psnr = 0;
        for (std::size_t k = 0; k < series.frames.size(); ++k) {
            frames.push_back((folder / ("frame" + std::to_string(k) + ".tif")).string());
            cv::imwrite(frames.back(), series.frames[k]);
            const double value = psnr(series.frames[k], series.truth, innerArea(series.truth.size()));
            if (value > best.psnr) {
                best.psnr = value;
                best.ssim = ssim(series.frames[k], series.truth, innerArea(series.truth.size()));
            }
        }
        std::printf("%-12s %-22s %8.2f %7.4f %9s %8s %9s\n", s.name.c_str(), "best single frame", best.psnr,
                    best.ssim, "-", "-", "-");
        print(s.name, "Ostrivane", runOstrivane(folder, frames, series));
        if (const auto peer = runPeer(folder, frames, series))
            print(s.name, "align_image_stack+enfuse", *peer);
        else
            std::printf("%-12s %-22s not installed (make bench-deps)\n", s.name.c_str(),
                        "align_image_stack+enfuse");
        fs::remove_all(folder);
    }
    return 0;
}
