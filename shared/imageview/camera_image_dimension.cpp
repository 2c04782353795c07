#include "imageview/camera_image_dimension.h"

#include "core/common_exceptions.h"

namespace {

void CheckSet(const TCameraImageDimension& dimension) {
    if (!dimension.IsSet())
        throw TCameraImageDimensionException(sCameraDimensionNotSet.Text());
}

} // namespace

std::int32_t TCameraImageDimension::GetWidth() const {
    CheckSet(*this);
    return Width;
}

std::int32_t TCameraImageDimension::GetHeight() const {
    CheckSet(*this);
    return Height;
}

void TCameraImageDimension::SetDimension(std::int32_t width, std::int32_t height) {
    const bool changed = width != Width || height != Height;
    Width = width;
    Height = height;
    if (changed && OnChange)
        OnChange(*this);
}
