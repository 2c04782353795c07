// clipora: cuts an object out of its shots and writes it over white with the mask as alpha.
#include "clipora/entry.hpp"
#include "common/last_resort.hpp"
#include "common/picture_checks.hpp"

#include <opencv2/core/utils/logger.hpp>

#include <iostream>

int main(int argc, char** argv) {
    cv::utils::logging::setLogLevel(cv::utils::logging::LOG_LEVEL_SILENT);
    toolpictures::limitLibraryDecoders();
    toolfiles::installLastResort(15, "ERR_INTERNAL_ERROR", 1);
    return clipora::runClipora(std::vector<std::string>(argv, argv + argc), std::cout, std::cerr);
}
