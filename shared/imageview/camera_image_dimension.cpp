#include "imageview/camera_image_dimension.h"

#include "core/common_exceptions.h"

void TCameraImageDimension::SetDimension(std::int32_t width, std::int32_t height) {
    width_ = width;
    height_ = height;
    valid_ = true;
}

void TCameraImageDimension::Reset() {
    width_ = 0;
    height_ = 0;
    valid_ = false;
}

std::int32_t TCameraImageDimension::Width() const {
    CheckValid();
    return width_;
}

std::int32_t TCameraImageDimension::Height() const {
    CheckValid();
    return height_;
}

void TCameraImageDimension::CheckValid() const {
    if (!valid_) {
        throw TCameraImageDimensionException("Camera Image Dimension is not set.");
    }
}
