// The camera picture's size in live view, which the image view needs before it can map coordinates.
#pragma once

#include "core/resource_strings.h"

#include <cstdint>
#include <functional>

inline constexpr TResourceString sCameraDimensionNotSet{"vyxbgraimagemanipulation.scameradimensionnotset",
                                                        "Camera Image Dimension is not set."};

class TCameraImageDimension {
public:
    std::int32_t Height = 0;
    std::int32_t Width = 0;
    // Called by SetDimension when the size changed.
    std::function<void(TCameraImageDimension& sender)> OnChange;

    // Width + Height is not 0 (the sum, not both sides).
    bool IsSet() const { return Width + Height != 0; }
    // Throw TCameraImageDimensionException "Camera Image Dimension is not set." while not IsSet.
    std::int32_t GetWidth() const;
    std::int32_t GetHeight() const;
    void SetDimension(std::int32_t width, std::int32_t height);
};
