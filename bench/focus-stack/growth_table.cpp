// How Ostrivane's cost grows with the pixels and the frames it stacks.
#include "growth_table.hpp"

#include "bench_table.h"
#include "stacker_runs.hpp"
#include "testing/focus_series.hpp"

#include <opencv2/imgcodecs.hpp>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

namespace bench {

namespace {

namespace fs = std::filesystem;

// Growth within a fifth of what is handled counts as keeping pace: timing noise on a shared machine.
constexpr double kTolerance = 1.2;

struct SceneSize {
    const char* name;
    cv::Size size;
};

struct Row {
    std::size_t size;  // index into the sizes
    std::size_t count; // index into the frame counts
    double megapixels;
    int frames;
    Figures figures;
};

// The frames of an n-frame series spread over the whole focus range of the `most` rendered.
std::vector<std::string> spread(const std::vector<std::string>& all, int count) {
    std::vector<std::string> picked;
    for (int k = 0; k < count; ++k)
        picked.push_back(all[static_cast<std::size_t>(
            std::lround(static_cast<double>(k) * (all.size() - 1) / std::max(count - 1, 1)))]);
    return picked;
}

// What grows faster than it should from `before` to `row`, where `handled` is how much more the row
// handles ("" when nothing does).
std::string fasterThan(const Figures& before, const Figures& row, double handled, const char* what,
                       bool memoryToo) {
    std::string marks;
    auto mark = [&](const char* figure, double from, double to, double allowed) {
        if (from > 0 && to > kTolerance * allowed * from)
            marks += std::string(marks.empty() ? "" : ", ") + figure + " faster than the " + what;
    };
    mark("wall", before.wall, row.wall, handled);
    mark("CPU", before.cpu, row.cpu, handled);
    mark("memory", before.peakMiB, row.peakMiB, memoryToo ? handled : 1.0);
    return marks;
}

} // namespace

bool printGrowthTable(const fs::path& work, bool quick, bool keep) {
    const std::vector<SceneSize> sizes =
        quick ? std::vector<SceneSize>{{"1 MP", {1200, 800}}, {"3 MP", {2000, 1500}}}
              : std::vector<SceneSize>{
                    {"3 MP", {2000, 1500}}, {"12 MP", {4000, 3000}}, {"24 MP", {6000, 4000}}};
    const std::vector<int> counts = quick ? std::vector<int>{4, 8} : std::vector<int>{4, 8, 16, 32};
    std::vector<Row> rows;
    for (std::size_t s = 0; s < sizes.size(); ++s) {
        const fs::path folder = work / ("growth-" + std::to_string(sizes[s].size.width));
        fs::remove_all(folder);
        fs::create_directories(folder);
        ostrivane::testing::FocusSeriesOptions options;
        options.size = sizes[s].size;
        options.frames = counts.back();
        options.seed = 2;
        options.maxStepShift = 2.0 * options.size.width / 3000.0;
        options.maxBlurSigma = 6.0 * options.size.width / 3000.0;
        std::vector<std::string> all;
        // Written as they are rendered: 32 frames of 24 MP are not held at once.
        ostrivane::testing::renderFocusSeries(options, [&](int k, const cv::Mat& frame, const cv::Mat&) {
            all.push_back((folder / ("frame" + std::to_string(k) + ".jpg")).string());
            cv::imwrite(all.back(), frame, {cv::IMWRITE_JPEG_QUALITY, 94});
        });
        for (std::size_t c = 0; c < counts.size(); ++c)
            rows.push_back({s, c, options.size.area() / 1e6, counts[c],
                            timeOstrivane(folder, spread(all, counts[c]), 1)});
        if (!keep)
            fs::remove_all(folder);
    }

    TBenchTable table(
        "How Ostrivane's cost grows: one generated scene, its frames spread over the focus range "
        "(times in ms a megapixel and frame, memory in MiB a megapixel)",
        {"size", "frames", "wall, s", "CPU, s", "peak, MiB", "wall/MP/frame", "CPU/MP/frame", "peak/MP",
         "grows faster"});
    bool none = true;
    for (const Row& row : rows) {
        const Figures& f = row.figures;
        std::string marks;
        if (!f.ok) {
            marks = "the run failed";
        } else {
            for (const Row& other : rows) {
                if (other.count == row.count && other.size + 1 == row.size)
                    marks += fasterThan(other.figures, f, row.megapixels / other.megapixels, "pixels", true);
                if (other.size == row.size && other.count + 1 == row.count) {
                    const std::string byFrames = fasterThan(
                        other.figures, f, static_cast<double>(row.frames) / other.frames, "frames", false);
                    marks += (marks.empty() || byFrames.empty() ? "" : ", ") + byFrames;
                }
            }
        }
        none = none && marks.empty();
        const double units = row.megapixels * row.frames;
        table.Row(
            {sizes[row.size].name, std::to_string(row.frames), TBenchTable::Number(f.wall),
             TBenchTable::Number(f.cpu), TBenchTable::Number(f.peakMiB, 0),
             TBenchTable::Number(1000.0 * f.wall / units, 1), TBenchTable::Number(1000.0 * f.cpu / units, 1),
             TBenchTable::Number(f.peakMiB / row.megapixels, 1), marks.empty() ? "-" : "MARKED: " + marks});
    }
    table.Print();
    return none;
}

} // namespace bench
