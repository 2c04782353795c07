// The run: loads the shots, turns and crops them, finds the object and its matte, corrects colour,
// adds the shadow, composes and saves the result and prints the result line.
#include "clipora2/run_driver.hpp"

#include "clipora2/mask_merge.hpp"
#include "clipora2/picture_input.hpp"
#include "clipora2/tool_error.hpp"
#include "clipora2/value_grammar.hpp"

#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>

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
    (void)outputs;
    std::cout << kSeparator << std::endl;
    const RunValues values = readRunValues(map);
    const std::string& crop = values.crop;
    const std::string& rotation = values.rotation;

    if (isOn(map, "-use_paths")) {
        std::cout << "Wprowadzanie zwierzat..." << std::endl;
        pictures = Graphics::loadImages(inputPaths);
        std::cout << "Wprowadzanie zwierzat zakonczone." << std::endl;
    }
    pictures.resize(4);
    if (pictures[0].empty() || pictures[1].empty())
        throw toolError("ERR_EMPTY_IMAGE");

    if (rotation != "cr0") {
        std::cout << "Rolowanie..." << std::endl << rotation << std::endl;
        rotateAll(pictures, rotation);
    }
    const cv::Mat fullSize = pictures[0].clone();
    bool keepFullSize = false;
    cv::Rect cropRectangle;
    if (crop != "0") {
        std::cout << "Strzyzenie pierwsze..." << std::endl;
        cropRectangle = parseCrop(crop, pictures[0], keepFullSize);
        for (cv::Mat& picture : pictures) {
            if (!picture.empty())
                picture = picture(cropRectangle);
        }
    }
    std::cout << kSeparator << std::endl;
    // The object region and matte stages follow; until then the run has no object alpha.
    checkSameSize(pictures[0], results.objectAlpha);
}

} // namespace clipora2
