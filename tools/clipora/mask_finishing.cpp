// Finishing the object mask: specks, outline, flat patches and the feathered inner edge.
#include "clipora/mask_finishing.hpp"

#include "clipora/edge_feather.hpp"
#include "clipora/flat_regions.hpp"
#include "clipora/outline_smoothing.hpp"
#include "clipora/small_blob_removal.hpp"

namespace clipora {

cv::Mat finishMask(const ObjectMask& object, double softness, std::ostream& progress) {
    cv::Mat mask = removeSpecks(object.mask);
    progress << "70" << std::endl;
    mask = smoothOutline(mask);
    progress << "80" << std::endl;
    mask = removeFlatRegions(object.mean, mask, object.edges, object.objectLikelihood);
    progress << "90" << std::endl;
    mask = featherEdge(mask, softness);
    progress << "100" << std::endl;
    return mask;
}

} // namespace clipora
