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
