#include "camera/camera_event.h"

#include <array>

namespace {

#define KV_CAMERA_EVENT_TYPE_NAME(name) #name,
constexpr std::array<const char*, CameraEventTypeCount> Names = {
    KV_CAMERA_EVENT_TYPES(KV_CAMERA_EVENT_TYPE_NAME)};
#undef KV_CAMERA_EVENT_TYPE_NAME

} // namespace

std::string CameraEventTypeName(TCameraEventType type) {
    const auto ordinal = static_cast<std::size_t>(type);
    return ordinal < Names.size() ? Names[ordinal] : std::to_string(static_cast<std::int32_t>(type));
}
