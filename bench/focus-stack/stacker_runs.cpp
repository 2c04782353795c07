// Running the stackers on a scene's frames.
#include "stacker_runs.hpp"

#include "bench_table.h"
#include "ostrivane/aligned_series.hpp"
#include "ostrivane/alignment.hpp"

#include <opencv2/imgcodecs.hpp>

#include <algorithm>
#include <cstdio>
#include <iostream>

namespace bench {

namespace {

namespace fs = std::filesystem;
using namespace ostrivane::testing;

// Times of repeated runs: the median of each figure.
struct Timing {
    std::vector<double> wall, cpu, peakMiB;

    void add(const ToolRun& run) { add(run.wallSeconds, run.cpuSeconds, run.peakKiB / 1024.0); }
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

std::vector<std::string> stackArguments(const fs::path& program, const std::vector<std::string>& frames,
                                        const fs::path& result) {
    std::vector<std::string> arguments{program.string(), "reserved", "-p"};
    arguments.insert(arguments.end(), frames.begin(), frames.end());
    arguments.push_back("-o");
    arguments.push_back(result.string());
    return arguments;
}

// Ostrivane's alignment of the frames in process: the largest residual misalignment of a placed frame
// and the largest transform error of any, and the frames left out.
void measureAlignment(const std::vector<std::string>& frames, const FocusSeries& series, Figures& f) {
    double worst = 0, worstTransform = 0;
    ostrivane::RunLog log;
    log.setFolder("/dev/null"); // no log
    ostrivane::AlignedSeries aligned(frames, ostrivane::RetryPolicy(), log);
    aligned.reference();
    for (std::size_t k = 1; k < frames.size(); ++k) {
        ostrivane::AlignedPicture picture = aligned.next();
        worstTransform = std::max(
            worstTransform, cornerError(picture.transform, series.transforms[k], picture.picture.size()));
        if (!picture.placed) {
            ++f.leftOut;
            continue;
        }
        ostrivane::warpPicture(picture.picture, picture.transform);
        worst = std::max(worst, residualError(picture.picture, series.frames[k], series.transforms[k]));
    }
    f.alignment = worst;
    f.transformError = worstTransform;
}

} // namespace

fs::path ostrivaneProgram() {
    return fs::path(KAVENDA_PROGRAM_DIR) / "Ostrivane" / "Ostrivane";
}

std::vector<Figures> runOstrivane(const std::vector<fs::path>& programs, const fs::path& folder,
                                  const std::vector<std::string>& frames, const FocusSeries& series, int runs,
                                  const ToolLimits& limits) {
    std::vector<Timing> timings(programs.size());
    std::vector<bool> exited(programs.size(), true);
    auto result = [&](std::size_t k) { return folder / (k == 0 ? "ostrivane.tif" : "earlier.tif"); };
    for (int run = 0; run < runs; ++run)
        for (std::size_t k = 0; k < programs.size(); ++k) {
            const ToolRun done =
                runTool(programs[k], stackArguments(programs[k], frames, result(k)), folder, {}, limits);
            exited[k] = exited[k] && done.exitCode == 0;
            timings[k].add(done);
        }
    std::vector<Figures> figures;
    for (std::size_t k = 0; k < programs.size(); ++k) {
        Figures f = measureResult(result(k), series);
        f.ok = f.ok && exited[k];
        timings[k].into(f);
        figures.push_back(f);
    }
    measureAlignment(frames, series, figures[0]);
    return figures;
}

Figures timeOstrivane(const fs::path& folder, const std::vector<std::string>& frames, int runs,
                      const ToolLimits& limits) {
    Timing timing;
    Figures f;
    f.ok = true;
    for (int run = 0; run < runs; ++run) {
        const ToolRun done =
            runTool(ostrivaneProgram(), stackArguments(ostrivaneProgram(), frames, folder / "timed.tif"),
                    folder, {}, limits);
        f.ok = f.ok && done.exitCode == 0;
        timing.add(done);
    }
    timing.into(f);
    return f;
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

} // namespace bench
