// Merging two helper pictures with the main stack's per-coefficient choice (the index pyramid).
#include "ostrivane/helper_fusion.hpp"

namespace ostrivane {

cv::Mat fuseHelperPair(std::vector<cv::Mat> pictures, int levels, const Pyramid& index, int split,
                       const RunLog& log) {
    const int rows = pictures[0].rows, cols = pictures[0].cols;
    log.writeLog("n 0");
    // Pictures after the second never reach the result.
    Pyramid first, second;
    for (int k = 0; k < 2; ++k) {
        padToPyramid(pictures[k], rows, cols, levels);
        (k == 0 ? first : second) = laplacianPyramid(pictures[k], levels);
    }
    for (int level = 0; level < levels; ++level) {
        if (first[level].size() != index[level].size() || second[level].size() != index[level].size())
            CV_Error(cv::Error::StsUnmatchedSizes, "helper picture and index pyramid of different sizes");
        first[level].setTo(0, index[level] > split);
        second[level].setTo(0, index[level] <= split);
        first[level] += second[level];
    }
    return collapsePyramid(first)(cv::Rect(0, 0, cols, rows)).clone();
}

} // namespace ostrivane
