// Finishing the object mask: specks, outline, flat patches and the feathered inner edge.
#pragma once

#include "clipora/object_mask.hpp"

#include <ostream>

namespace clipora {

// Prints "70", "80", "90" and "100".
cv::Mat finishMask(const ObjectMask& object, double softness, std::ostream& progress);

} // namespace clipora
