#include "core/uievent.h"

#include <array>
#include <string>

namespace {

#define KV_UIEVENT_TYPE_NAME(name) #name,
constexpr std::array<const char*, UIEventTypeCount> Names = {KV_UIEVENT_TYPES(KV_UIEVENT_TYPE_NAME)};
#undef KV_UIEVENT_TYPE_NAME

} // namespace

std::string UIEventTypeName(TUIEventType type) {
    const auto ordinal = static_cast<std::size_t>(type);
    return ordinal < Names.size() ? Names[ordinal] : std::to_string(static_cast<std::int32_t>(type));
}
