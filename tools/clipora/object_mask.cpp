// The first object mask from three shots: edge regions, then background cut out by colour statistics.
#include "clipora/object_mask.hpp"

#include "clipora/background_likelihood.hpp"
#include "clipora/barrier_map.hpp"
#include "clipora/confident_background.hpp"
#include "clipora/mask_ops.hpp"
#include "clipora/mean_picture.hpp"
#include "clipora/object_region.hpp"
#include "clipora/open_background.hpp"
#include "clipora/shot_edge_map.hpp"

namespace clipora {

ObjectMask buildObjectMask(const cv::Mat& s2, const cv::Mat& s3, const cv::Mat& s4, std::ostream& progress) {
    ObjectMask result;
    result.edges = shotEdgeMap(s2, s3, s4);
    const cv::Mat low = openEllipse(above(result.edges, 5), 7);
    const cv::Mat high = above(result.edges, 20);
    const cv::Mat region = chooseObjectRegion(high, low);
    progress << "20" << std::endl;

    result.mean = meanPicture(s2, s3, s4);
    const cv::Mat background = refineLikelihood(result.mean, region, high, result.edges);
    progress << "60" << std::endl;
    result.objectLikelihood = 255 - background;

    const cv::Mat confident = confidentBackground(background, region, high);
    const cv::Mat barrier = barrierMap(region, high);
    const cv::Mat open =
        openBackgroundRegions(result.mean, result.objectLikelihood, confident, barrier, result.edges);
    result.mask = erodeEllipse(region, 7) - dilateEllipse(open, 5);
    return result;
}

} // namespace clipora
