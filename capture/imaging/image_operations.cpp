#include "imaging/image_operations.h"

#include "core/logger.h"
#include "imaging/outside_libraries.h"

#include <algorithm>
#include <utility>

TImageOperations::TImageOperations(TTickCount tickCount) : tickCount_(std::move(tickCount)) {
    Log(this, "graphics.dll - " + GraphicsLibraryVersion());
}

void TImageOperations::SetJPGCompressionQuality(std::int32_t quality) {
    JPGCompressionQuality = std::clamp(quality, 0, 100);
}

void TImageOperations::TurnByCameraRotation(TBGRABitmap& bitmap, std::int32_t cameraRotation) {
    switch (cameraRotation) {
    case 1:
        bitmap = bitmap.RotateCW();
        break;
    case 2:
        bitmap = bitmap.RotateCW().RotateCW();
        break;
    case 3:
        bitmap = bitmap.RotateCCW();
        break;
    default:
        break;
    }
}

TBGRAPixel TImageOperations::BlendPixelsWeighted(TBGRAPixel c1, std::uint16_t w1, TBGRAPixel c2,
                                                 std::uint16_t w2) {
    if (w1 == 0)
        return w2 == 0 ? BGRAPixelTransparent : c2;
    if (w2 == 0)
        return c1;
    const std::uint32_t a1 = std::uint32_t(w1) * c1.alpha, a2 = std::uint32_t(w2) * c2.alpha;
    const std::uint32_t total = a1 + a2;
    if (total == 0)
        return BGRAPixelTransparent;
    const std::uint32_t weights = std::uint32_t(w1) + w2;
    const auto channel = [&](std::uint8_t v1, std::uint8_t v2) {
        return std::uint8_t((a1 * v1 + a2 * v2 + total / 2) / total);
    };
    return TBGRAPixel{channel(c1.blue, c2.blue), channel(c1.green, c2.green), channel(c1.red, c2.red),
                      std::uint8_t((total + weights / 2) / weights)};
}
