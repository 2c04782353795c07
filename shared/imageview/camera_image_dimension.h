// The camera picture's size in live view, which the image view needs before it can map coordinates.
#pragma once

#include <cstdint>

class TCameraImageDimension {
public:
    void SetDimension(std::int32_t width, std::int32_t height);
    void Reset();
    bool IsValid() const { return valid_; }

    // Throw TCameraImageDimensionException "Camera Image Dimension is not set." while not set.
    std::int32_t Width() const;
    std::int32_t Height() const;

private:
    void CheckValid() const;

    std::int32_t width_ = 0;
    std::int32_t height_ = 0;
    bool valid_ = false;
};
