#include "imaging/image_operations.h"

#include "core/logger.h"
#include "imaging/outside_libraries.h"

#include <utility>

TImageOperations::TImageOperations(TTickCount tickCount) : tickCount_(std::move(tickCount)) {
    Log(this, "graphics.dll - " + GraphicsLibraryVersion());
}
