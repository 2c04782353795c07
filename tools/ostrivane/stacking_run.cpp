// One stacking run: read, brightness-match, align and fuse the focus series, then the helper lists.
#include "ostrivane/stacking_run.hpp"

#include "ostrivane/aligned_series.hpp"
#include "ostrivane/alignment.hpp"
#include "ostrivane/banded_filters.hpp"
#include "ostrivane/brightness_match.hpp"
#include "ostrivane/helper_fusion.hpp"
#include "ostrivane/option_scanner.hpp"
#include "ostrivane/path_split.hpp"
#include "ostrivane/pyramid_fusion.hpp"
#include "ostrivane/tool_error.hpp"

#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <cmath>

namespace ostrivane {

namespace {

void saveResult(const std::string& path, const cv::Mat& result16, const RetryPolicy& retry) {
    cv::Mat result8;
    convertInBands(result16, result8, CV_8U);
    saveImage(path, result8, retry);
}

} // namespace

cv::Mat fuseHelperList(const std::vector<std::string>& pictures, const std::vector<cv::Mat>& transforms,
                       const std::vector<int>& numbers, const Pyramid& index, int levels,
                       cv::Size referenceSize, RunContext& context) {
    std::vector<cv::Mat> helpers;
    for (const std::string& path : pictures) {
        helpers.push_back(loadImage(path, context.retry));
        requireFirstPictureSize(helpers.back(), referenceSize, splitPath(path).name);
    }
    if (helpers.size() != numbers.size())
        throwError("ERR_WRONG_NUMBER_OF_HELPERS", "");
    const int count = static_cast<int>(transforms.size());
    if (helpers.size() < 2)
        throw UsageError("Ostrivane: a helper list needs two pictures and two \"-n\" numbers");
    for (int k = 0; k < 2; ++k)
        if (numbers[k] < 1 || numbers[k] > count)
            throw UsageError("Ostrivane: \"-n\" " + std::to_string(numbers[k]) +
                             " names no picture of the main list");
    const int split =
        std::min(numbers[1] - 1, static_cast<int>(std::trunc(0.5f * static_cast<float>(count))));
    warpPicture(helpers[0], transforms[numbers[0] - 1]);
    warpPicture(helpers[1], transforms[numbers[1] - 1]);
    matchBrightness(helpers[0], helpers[1]);
    return fuseHelperPair(std::move(helpers), levels, index, split, context.log);
}

void runStacking(const std::vector<std::string>& arguments, RunContext& context) {
    RunLog& log = context.log;
    log.writeLog("Starting 1");
    log.writeLog("Starting 1paf");
    log.writeLog("Starting 1hd");

    OptionState options;
    OptionScanner scanner(log);
    for (const std::string& argument : arguments)
        scanner.parseArgument(argument, options);
    log.writeLog("after init");

    const std::vector<std::string>& series = options.pictureLists[0];
    if (series.empty())
        throw UsageError("Ostrivane: no pictures given after \"-p\"");
    auto step = [&] { context.progress.printProgress(10, series.size()); };
    context.progress.printProgress(0, series.size());

    AlignedSeries aligned(series, context.retry, log);
    cv::Mat reference = aligned.reference();
    const int rows = reference.rows, cols = reference.cols;
    const int levels = levelCount(rows, cols);
    if (levels < 1)
        throw UsageError("Ostrivane: the pictures are too small to stack");
    FusionState fusion(paddedSize(rows, cols, levels), levels);

    std::vector<cv::Mat> transforms{ScaleShift().matrix()};
    fusion.start(reference);
    reference.release(); // the aligned series keeps it until its features are found
    step();

    for (std::size_t i = 1; i < series.size(); ++i) {
        AlignedPicture picture = aligned.next();
        transforms.push_back(picture.transform);
        if (!picture.placed) {
            // Fused where it does not belong, it would blur the stack: it is left out, and the
            // progress goes on as if it had been fused.
            const std::string warning = "WARNING: " + picture.name +
                                        " has too little in common with the pictures before it to be aligned;"
                                        " it is left out of the stack";
            context.console << warning << std::endl;
            log.writeLog(warning);
            for (int level = 0; level < levels; ++level)
                step();
            continue;
        }
        // Warped straight into the fusion's buffer, in row bands on the worker threads.
        cv::Mat input = fusion.input(picture.picture.size());
        warpPictureInto(picture.picture, picture.transform, input);
        picture.picture.release();
        fusion.fuseInput(static_cast<int>(i), step);
    }
    fusion.releaseWorkBuffers();

    cv::Mat result = collapsePyramid(fusion.accumulated);
    fusion.accumulated.clear();
    step();
    saveResult(options.outputNames[0], result(cv::Rect(0, 0, cols, rows)), context.retry);
    result.release();

    for (int k = 1; k < kListCount && !options.outputNames[k].empty(); ++k) {
        const cv::Mat merged = fuseHelperList(options.pictureLists[k], transforms, options.numbers,
                                              fusion.index, fusion.levels, cv::Size(cols, rows), context);
        saveResult(options.outputNames[k], merged, context.retry);
    }
}

} // namespace ostrivane
