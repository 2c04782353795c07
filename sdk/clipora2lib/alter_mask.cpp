// The mask library's entry, called in-process: runs the tool's own mask stages on pictures in memory.
#include "clipora2lib/alter_mask.h"
#include "clipora2lib/alter_mask_matrices.h"

#include "clipora2/console.hpp"
#include "clipora2/mask_merge.hpp"
#include "clipora2/parameter_map.hpp"
#include "clipora2/picture_input.hpp"
#include "clipora2/picture_output.hpp"
#include "clipora2/run_driver.hpp"
#include "clipora2/tool_main.hpp"

#include <opencv2/core/core_c.h>
#include <opencv2/imgproc.hpp>

#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

namespace {

std::string text(const char* value)
{
    return value != nullptr ? std::string(value) : std::string();
}

// The run works on 8-bit three-channel pictures.
cv::Mat threeChannels(const cv::Mat& view)
{
    cv::Mat result;
    if (view.empty())
        return result;
    if (view.channels() == 4)
        cv::cvtColor(view, result, cv::COLOR_BGRA2BGR);
    else if (view.channels() == 1)
        cv::cvtColor(view, result, cv::COLOR_GRAY2BGR);
    else
        result = view.clone();
    return result;
}

cv::Mat shot(IplImage* image, const char* path)
{
    if (image == nullptr)
        return text(path).empty() ? cv::Mat() : clipora2::Graphics::loadImageTask(path);
    return threeChannels(cv::cvarrToMat(image));
}

void fill(IplImage* target, cv::Mat source, int width, int height)
{
    if (target == nullptr)
        return;
    cv::Mat out = cv::cvarrToMat(target);
    if (source.size() != cv::Size(width, height))
        cv::resize(source, source, cv::Size(width, height), 0, 0, cv::INTER_LINEAR);
    if (source.channels() == 4 && out.channels() == 3) {
        // Without an alpha channel the cut-out shows over white, as a JPEG result does.
        clipora2::fillBackground(source, cv::Scalar(255, 255, 255), source);
    } else if (source.channels() != out.channels()) {
        static const int codes[5][5] = {{}, {0, 0, 0, cv::COLOR_GRAY2BGR, cv::COLOR_GRAY2BGRA},
                                        {}, {0, cv::COLOR_BGR2GRAY, 0, 0, cv::COLOR_BGR2BGRA},
                                        {0, cv::COLOR_BGRA2GRAY, 0, 0, 0}};
        cv::cvtColor(source, source, codes[source.channels()][out.channels()]);
    }
    CV_Assert(source.size() == out.size() && source.type() == out.type());
    source.copyTo(out);
}

// One run of the tool's mask stages on the shots (main, second, optional third).
clipora2::RunResults runStages(int32_t product, int32_t density, int32_t opacity, int32_t smooth,
                               const std::string& extra, std::vector<cv::Mat> pictures)
{
    using namespace clipora2;
    ParameterMap map;
    fillDefaultParameters(map);
    map["-p_id"] = std::to_string(product);
    map["-den"] = std::to_string(density);
    map["-opa"] = std::to_string(opacity);
    map["-sm"] = std::to_string(smooth);
    map["-ex"] = extra.empty() ? "0" : extra;
    applyExtraParameters(map);
    map["-use_paths"] = "0";
    validateParameters(map);
    pictures.resize(4);
    // A single shot serves as both the picture and the mask shot.
    if (pictures[1].empty())
        pictures[1] = pictures[0];
    RunResults results;
    Clipora().run({}, pictures, results, OutputPaths{}, map);
    return results;
}

cv::Mat oneChannel(const cv::Mat& mask, cv::Size size)
{
    cv::Mat result;
    if (mask.channels() == 4)
        cv::extractChannel(mask, result, 3);
    else if (mask.channels() == 3)
        cv::cvtColor(mask, result, cv::COLOR_BGR2GRAY);
    else
        result = mask.clone();
    if (result.size() != size)
        cv::resize(result, result, size, 0, 0, cv::INTER_LINEAR);
    return result;
}

std::string narrow(const wchar_t* text)
{
    std::string result;
    for (; text != nullptr && *text != 0; ++text)
        result += static_cast<std::uint32_t>(*text) < 0x80 ? static_cast<char>(*text) : '?';
    return result;
}

// The value following the option in the extra parameters ("-name value" pairs), or an empty text.
std::string optionValue(const std::string& extra, const std::string& option)
{
    std::istringstream items(extra);
    std::string item;
    while (items >> item) {
        if (item == option) {
            std::string value;
            items >> value;
            return value;
        }
    }
    return std::string();
}

// "-bg" names a solid background (six hexadecimal digits: red, green, blue): the picture is composed over
// it as the tool's result is and becomes opaque. "0" or no "-bg" keeps the picture transparent.
void composeBackground(const std::string& extra, cv::Mat& picture)
{
    const std::string colour = optionValue(extra, "-bg");
    // The option table lets only "0" or six characters through.
    if (colour.size() != 6)
        return;
    cv::Mat composed;
    clipora2::fillBackground(picture, clipora2::Graphics::hexToColor(colour), composed);
    cv::cvtColor(composed, picture, cv::COLOR_BGR2BGRA);
}

} // namespace

int32_t alterMask(int32_t product, int32_t density, int32_t opacity, int32_t smooth, const char* extra,
                  const char* firstPicturePath, const char* secondPicturePath, const char* thirdPicturePath,
                  IplImage* firstPicture, IplImage* secondPicture, IplImage* thirdPicture, int32_t width,
                  int32_t height, IplImage* maskOut, IplImage* pictureOut, const char* maskOutPath,
                  const char* pictureOutPath)
{
    using namespace clipora2;
    // The tool's lines stay off the host program's output, whose watcher reads error lines as its failure.
    const ConsoleSilence silence;
    try {
        const RunResults results =
            runStages(product, density, opacity, smooth, text(extra),
                      {shot(firstPicture, firstPicturePath), shot(secondPicture, secondPicturePath),
                       shot(thirdPicture, thirdPicturePath)});
        fill(maskOut, results.mergedAlpha, width, height);
        fill(pictureOut, results.finished, width, height);
        const std::vector<int> parameters = Clipora::writerParameters();
        if (!text(maskOutPath).empty())
            Graphics::saveImage(maskOutPath, results.mergedAlpha, parameters);
        if (!text(pictureOutPath).empty())
            Graphics::saveResultPicture(pictureOutPath, results.finished, parameters);
        return kExitSuccess;
    } catch (...) {
        return reportFailure();
    }
}

std::int32_t alterMaskMatrices(cv::Mat* firstShot, cv::Mat* secondShot, cv::Mat* thirdShot, cv::Mat* shadowImage,
                               cv::Mat* picture, cv::Mat* workMask, cv::Mat* editorMask, cv::Mat* shadowMask,
                               std::int32_t* product, std::int32_t* density, std::int32_t* opacity,
                               std::int32_t* smooth, const wchar_t* extra, AlterMaskFlags* flags)
{
    (void)shadowImage;
    const clipora2::ConsoleSilence silence;
    if (picture == nullptr || picture->empty() || picture->type() != CV_8UC4 || workMask == nullptr ||
        editorMask == nullptr || product == nullptr || density == nullptr || opacity == nullptr ||
        smooth == nullptr || flags == nullptr)
        return clipora2::kExitFailure;
    try {
        const cv::Size size = picture->size();
        cv::Mat mask;
        if (flags->recomputeMask == 0) {
            if (editorMask->empty())
                return clipora2::kExitFailure;
            mask = oneChannel(*editorMask, size);
        } else {
            if (firstShot == nullptr || firstShot->empty())
                return clipora2::kExitFailure;
            const auto shotOf = [](const cv::Mat* matrix) { return matrix ? threeChannels(*matrix) : cv::Mat(); };
            const clipora2::RunResults results = runStages(*product, *density, *opacity, *smooth, narrow(extra),
                                                           {shotOf(firstShot), shotOf(secondShot), shotOf(thirdShot)});
            mask = oneChannel(results.mergedAlpha, size);
        }
        cv::Mat joined = mask.clone();
        if (flags->shadowEnabled != 0 && shadowMask != nullptr && !shadowMask->empty())
            cv::max(joined, oneChannel(*shadowMask, size), joined);
        *editorMask = mask;
        *workMask = joined;
        cv::insertChannel(joined, *picture, 3);
        composeBackground(narrow(extra), *picture);
        return clipora2::kExitSuccess;
    } catch (...) {
        return clipora2::reportFailure();
    }
}

// The host entry's earlier name.
extern "C" __attribute__((visibility("default"), alias("alterMask"))) std::int32_t alterMaskMatricesAlias(
    cv::Mat*, cv::Mat*, cv::Mat*, cv::Mat*, cv::Mat*, cv::Mat*, cv::Mat*, cv::Mat*, std::int32_t*, std::int32_t*,
    std::int32_t*, std::int32_t*, const wchar_t*, AlterMaskFlags*) __asm__("alterMaskMatrices");
