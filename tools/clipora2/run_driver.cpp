// The run: loads the shots, turns and crops them, finds the object and its matte, corrects colour,
// adds the shadow, composes and saves the result and prints the result line.
#include "clipora2/run_driver.hpp"

#include "clipora2/alpha_matte.hpp"
#include "clipora2/background_release.hpp"
#include "clipora2/colour_corrections.hpp"
#include "clipora2/console.hpp"
#include "clipora2/mask_merge.hpp"
#include "clipora2/object_region.hpp"
#include "clipora2/picture_input.hpp"
#include "clipora2/picture_output.hpp"
#include "clipora2/rounding.hpp"
#include "clipora2/row_bands.hpp"
#include "clipora2/shadow.hpp"
#include "clipora2/timing.hpp"
#include "clipora2/tool_error.hpp"
#include "clipora2/value_grammar.hpp"
#include "common/text_case.hpp"

#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <cmath>
#include <iostream>
#include <sstream>

namespace clipora2 {

namespace {

const char* const kSeparator = "------------";

void rotateAll(std::vector<cv::Mat>& pictures, const std::string& rotation)
{
    int code = -1;
    if (rotation == "cr90")
        code = cv::ROTATE_90_CLOCKWISE;
    else if (rotation == "cr180")
        code = cv::ROTATE_180;
    else if (rotation == "cr270")
        code = cv::ROTATE_90_COUNTERCLOCKWISE;
    if (code < 0)
        return;
    for (cv::Mat& picture : pictures) {
        if (!picture.empty())
            cv::rotate(picture, picture, code);
    }
}

// The values read once at the start of the run; a value without digits fails here.
struct RunValues {
    double productId;
    std::string crop;
    std::string rotation;
    float angle;
    bool hd;
    int smoothing;
    int density;
    int opacity;
    std::string device;
    int contrast;
    int sharpening;
};

RunValues readRunValues(const ParameterMap& map)
{
    RunValues values;
    values.productId = std::stod(map.at("-p_id"));
    values.crop = map.at("-c");
    values.rotation = map.at("-cr");
    values.angle = std::stof(map.at("-rot"));
    values.hd = intParameter(map, "-hd") != 0;
    values.smoothing = intParameter(map, "-sm");
    values.density = intParameter(map, "-den");
    values.opacity = intParameter(map, "-opa");
    values.device = map.at("-dev");
    values.contrast = intParameter(map, "-con");
    values.sharpening = intParameter(map, "-sha");
    return values;
}

// The working pictures of the run that its debug pictures show.
struct StageRecord {
    cv::Mat objectMask;  // half-size object mask before horizon removal
    cv::Mat regionMask;  // full-size 0/1 object mask
    cv::Mat workPicture; // the matte's working picture
    cv::Mat softMatte;   // the matte before its threshold (empty in a shadow run)
    cv::Mat shadowArea;  // 255 where a shadow was detected
};

// Turns the picture clockwise by the angle into a box that holds it whole; the uncovered corners
// take the background colour, opaque, or stay transparent.
void rotateFreely(cv::Mat& picture, float angle, const cv::Scalar& background)
{
    const cv::Point2f centre(picture.cols * 0.5f, picture.rows * 0.5f);
    cv::Mat turn = cv::getRotationMatrix2D(centre, -angle, 1.0);
    const cv::Rect2f box =
        cv::RotatedRect(cv::Point2f(), cv::Size2f(static_cast<float>(picture.cols), static_cast<float>(picture.rows)),
                        -angle)
            .boundingRect2f();
    turn.at<double>(0, 2) += box.width * 0.5 - picture.cols * 0.5;
    turn.at<double>(1, 2) += box.height * 0.5 - picture.rows * 0.5;
    if (picture.channels() == 3)
        cv::cvtColor(picture, picture, cv::COLOR_BGR2BGRA);
    const cv::Scalar border =
        background[0] == -1 ? cv::Scalar(0, 0, 0, 0) : cv::Scalar(background[0], background[1], background[2], 255);
    cv::Mat turned;
    cv::warpAffine(picture, turned, turn, cv::Size(roundAwayInt(box.width), roundAwayInt(box.height)),
                   cv::INTER_LINEAR, cv::BORDER_CONSTANT, border);
    picture = turned;
}

// The picture's channels followed by the alpha as one more channel.
cv::Mat withAlpha(const cv::Mat& picture, const cv::Mat& alpha)
{
    CV_Assert(picture.size() == alpha.size() && picture.depth() == CV_8U && alpha.type() == CV_8UC1);
    const int channels = picture.channels();
    cv::Mat result(picture.size(), CV_8UC(channels + 1));
    std::vector<int> fromTo;
    for (int c = 0; c <= channels; ++c)
        fromTo.insert(fromTo.end(), {c, c});
    Graphics::forRowBands(picture.rows, [&](const cv::Range& rows) {
        const cv::Mat sources[] = {picture.rowRange(rows.start, rows.end), alpha.rowRange(rows.start, rows.end)};
        cv::Mat target = result.rowRange(rows.start, rows.end);
        cv::mixChannels(sources, 2, &target, 1, fromTo.data(), fromTo.size() / 2);
    });
    return result;
}

// The names the tool's own PNG encoder writes ("-o" names ending in "jpg" get three channels).
bool isPngPath(const std::string& path)
{
    if (path.size() < 4)
        return false;
    return toolfiles::lowerCase(path.substr(path.size() - 4)) == ".png";
}

} // namespace

std::vector<int> Clipora::writerParameters()
{
    return {cv::IMWRITE_JPEG_QUALITY, 95, cv::IMWRITE_PNG_COMPRESSION, 1, cv::IMWRITE_PNG_STRATEGY, 0};
}

std::string Clipora::resultLine(const ParameterMap& map, int opacity, int density)
{
    std::ostringstream line;
    line << "!#-opa," << opacity << ",-den," << density << ",-sm," << map.at("-sm") << ",-re," << map.at("-re");
    if (map.at("-s") == "1") {
        line << ",-sh_den," << map.at("-sh_den");
        for (const char* key : {"-sh_opa", "-sh_sm", "-sh_int", "-sh_desat", "-sh_fet"})
            line << "," << key << "," << map.at(key);
    }
    line << "!#\n";
    return line.str();
}

void Clipora::run(const std::vector<std::string>& inputPaths, std::vector<cv::Mat>& pictures, RunResults& results,
                  const OutputPaths& outputs, ParameterMap& map)
{
    clipora2::console() << kSeparator << std::endl;
    RunValues values = readRunValues(map);
    const std::vector<int> parameters = writerParameters();
    StageRecord record;
    StageTimes times;
    // Frees the big pictures the run is done with; the run ends once they are freed.
    Graphics::BackgroundRelease releases;

    if (isOn(map, "-use_paths")) {
        clipora2::console() << "Wprowadzanie zwierzat..." << std::endl;
        pictures = Graphics::loadImages(inputPaths);
        clipora2::console() << "Wprowadzanie zwierzat zakonczone." << std::endl;
        times.mark("load");
    }
    pictures.resize(4);
    if (isEmptyPicture(pictures[0]) || isEmptyPicture(pictures[1]))
        throw toolError("ERR_EMPTY_IMAGE");

    if (values.rotation != "cr0") {
        clipora2::console() << "Rolowanie..." << std::endl << values.rotation << std::endl;
        rotateAll(pictures, values.rotation);
    }
    const double scale = std::sqrt(static_cast<double>(pictures[0].rows) * pictures[0].cols / 24000000.0);
    bool keepFullSize = false;
    cv::Rect cropRectangle(0, 0, 0, 0);
    // The uncropped main shot, for a result of the full size; the crop below is a view into its pixels,
    // which the colour corrections change.
    cv::Mat fullSize;
    if (values.crop != "0") {
        clipora2::console() << "Strzyzenie pierwsze..." << std::endl;
        cropRectangle = parseCrop(values.crop, pictures[0], keepFullSize);
        if (keepFullSize)
            fullSize = pictures[0].clone();
        for (cv::Mat& picture : pictures) {
            if (!picture.empty())
                picture = picture(cropRectangle);
        }
    }
    clipora2::console() << kSeparator << std::endl;
    times.mark("rotate/crop");

    // The masks take their names together with the picture.
    Graphics::PendingOutputs pending;
    int density = values.density;
    int opacity = values.opacity;
    if (isOn(map, "-clipora")) {
        clipora2::console() << "CLIPORA: ON" << std::endl << "Mycie kopyt..." << std::endl;
        const Stopwatch clock;
        clipora2::console() << "Zakladanie obrozy..." << std::endl;
        cv::Rect objectRectangle;
        int freeEdge = 0;
        {
            Roi roi(values.device, values.productId, scale, map);
            record.regionMask = roi.findObject(pictures, objectRectangle, values.hd, freeEdge);
            record.objectMask = roi.objectMask;
        }
        times.mark("object region");
        clipora2::console() << "Gdzie nie ma obrozy?: " << freeEdge << std::endl;
        clipora2::console() << "  Strzyzenie drugie..." << std::endl;
        const cv::Size shotSize = pictures[1].size();
        pictures[1] = pictures[1](objectRectangle);
        if (!pictures[2].empty())
            pictures[2] = pictures[2](objectRectangle);
        cv::Mat workMask = record.regionMask(objectRectangle);
        // Only the debug pictures show the whole region mask; the matte needs its object rectangle.
        if (!(isOn(map, "-use_paths") && isOn(map, "debug"))) {
            workMask = workMask.clone();
            releases.release(record.regionMask);
        }
        clipora2::console() << "Aportowanie.." << std::endl;
        Alpha alpha(values.device, static_cast<int>(values.productId), freeEdge, density, opacity,
                    values.smoothing);
        const cv::Mat matte = alpha.computeMatte(pictures, workMask);
        density = alpha.density;
        opacity = alpha.opacity;
        times.mark("alpha matte");
        clipora2::console() << "Koniec aportowania..." << std::endl;
        // The object alpha's zeros come once the matte's own pictures are gone.
        results.objectAlpha = Graphics::zeroPicture(shotSize, CV_8UC1);
        matte.copyTo(results.objectAlpha(objectRectangle));
        if (isOn(map, "-use_paths"))
            pending.addMask(outputs.objectMask, results.objectAlpha, parameters);
        record.workPicture = alpha.workPicture;
        record.softMatte = alpha.softMatte;
        // No later stage reads the mask shots: their pixels go before the next full-size pictures come.
        releases.release(pictures[1]);
        releases.release(pictures[2]);
        clipora2::console() << "CLIPORA: " << clock.text() << std::endl;
    } else {
        clipora2::console() << "CLIPORA: OFF" << std::endl;
        checkSameSize(pictures[0], results.objectAlpha);
    }

    clipora2::console() << kSeparator << std::endl << "Malowanie krajobrazu..." << std::endl;
    ColourSettings colour;
    std::vector<int> list;
    if (map.at("-sat") != "0") {
        parseIntList(map.at("-sat"), list, 3);
        for (std::size_t i = 0; i < 3; ++i)
            colour.saturation[i] = static_cast<int16_t>(list[i]);
    }
    if (map.at("-bri") != "0") {
        parseIntList(map.at("-bri"), list, 3);
        for (std::size_t i = 0; i < 3; ++i)
            colour.brightness[i] = static_cast<uint16_t>(list[i]);
    }
    if (map.at("-gm") != "0") {
        parseIntList(map.at("-gm"), list, 5);
        std::copy(list.begin(), list.end(), colour.offsets.begin());
    }
    colour.contrast = values.contrast;
    colour.sharpening = values.sharpening > 0 ? static_cast<int>(values.sharpening / 1.09) : 0;
    ImageOperations().applyCorrections(pictures[0], colour);
    times.mark("colour");

    clipora2::console() << kSeparator << std::endl;
    if (isOn(map, "-s")) {
        clipora2::console() << "SH: ON" << std::endl;
        const Stopwatch clock;
        Shadow shadow;
        const cv::Mat strength = shadow.detect(pictures[3], results.objectAlpha, map);
        record.softMatte = shadow.picture;
        cv::threshold(strength, record.shadowArea, 0, 255, cv::THRESH_BINARY);
        results.shadowMask = shadow.postProcess(pictures[0], strength, results.objectAlpha, map);
        clipora2::console() << "Powrot do domu -s_ref: " << results.shadowMask.channels() << std::endl;
        if (isOn(map, "-use_paths"))
            pending.addMask(outputs.shadowMask, results.shadowMask, parameters);
        clipora2::console() << "SH: " << clock.text() << std::endl;
        times.mark("shadow");
    } else {
        clipora2::console() << "SH: OFF" << std::endl;
    }

    clipora2::console() << kSeparator << std::endl;
    results.mergedAlpha = mergeMasks(results.objectAlpha, results.shadowMask);
    const Stopwatch compositionClock;
    cv::Scalar background(-1, 0, 0, 0);
    if (map.at("-bg") != "0")
        background = Graphics::hexToColor(map.at("-bg"));
    cv::Mat& picture0 = pictures[0];
    // A caller that takes the files only gets a PNG result written straight from picture 0 and its
    // alpha, without the four-channel picture in memory.
    const bool composedInFile = !results.finishedWanted && !keepFullSize && background[0] == -1 &&
                                values.angle == 0 && isOn(map, "-use_paths") && isPngPath(outputs.picture) &&
                                picture0.type() == CV_8UC3 && results.mergedAlpha.size() == picture0.size();
    if (keepFullSize) {
        cv::Mat alpha = cv::Mat::zeros(fullSize.size(), CV_8UC1);
        results.mergedAlpha.copyTo(alpha(cropRectangle));
        picture0 = withAlpha(fullSize, alpha);
    } else if (!composedInFile) {
        cv::Mat composed = withAlpha(picture0, results.mergedAlpha);
        releases.release(picture0);
        picture0 = composed;
    }

    if (background[0] == -1) {
        clipora2::console() << "Podkladanie gleby: OFF" << std::endl;
    } else {
        clipora2::console() << "Podkladanie gleby: ON" << std::endl;
        fillBackground(picture0, background, picture0);
    }
    clipora2::console() << "T: " << compositionClock.text() << std::endl;
    times.mark("composition");
    const cv::Size fullSizeSize = fullSize.size();
    releases.release(fullSize);

    if (values.angle != 0)
        rotateFreely(picture0, values.angle, background);

    const Stopwatch saveClock;
    if (composedInFile)
        pending.savePicture(outputs.picture, picture0, results.mergedAlpha, parameters);
    else if (isOn(map, "-use_paths"))
        pending.savePicture(outputs.picture, picture0, parameters);
    clipora2::console() << "Powrot do domu -ref: " << results.finished.channels() << std::endl;
    if (!composedInFile) {
        if (picture0.channels() == 3)
            cv::cvtColor(picture0, picture0, cv::COLOR_BGR2BGRA);
        // The run is done with picture 0: the finished picture takes its pixels.
        results.finished = picture0;
    }
    clipora2::console() << resultLine(map, opacity, density) << std::flush;

    if (isOn(map, "-use_paths") && isOn(map, "debug")) {
        Graphics::DebugPictures debug;
        const bool shadowOn = isOn(map, "-s");
        debug.objectMask = shadowOn ? results.shadowMask : cv::Mat(record.regionMask * 255);
        debug.objectMaskHd = shadowOn ? record.shadowArea : record.objectMask;
        debug.alphaMask = results.mergedAlpha;
        if (keepFullSize) {
            // The size of the uncropped shot, not of the result, which the free rotation may have turned.
            debug.alphaMask = cv::Mat::zeros(fullSizeSize, CV_8UC1);
            results.mergedAlpha.copyTo(debug.alphaMask(cropRectangle));
        }
        debug.blend = record.workPicture;
        debug.contrast = record.softMatte;
        Graphics::saveDebugPictures(outputs.picture, debug, parameters);
    }
    clipora2::console() << "Powrot do domu T: " << saveClock.text() << std::endl;
    if (isOn(map, "debug")) {
        times.mark("saving");
        clipora2::console() << times.line() << std::endl;
    }
}

} // namespace clipora2
