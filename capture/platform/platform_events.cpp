#include "platform/platform_events.h"

#include <array>

std::string PlatformEventTypeName(TPlatformEventType Type) {
    static constexpr std::array<const char*, PlatformEventTypeCount> names = {
        "PEV_PLATFORM_MOVE",
        "PEV_PLATFORM_FORCE_STOP",
        "PEV_PLATFORM_START_PROGRAM",
        "PEV_PLATFORM_CONTINUE_PROGRAM",
        "PEV_PLATFORM_PAUSE_ON",
        "PEV_PLATFORM_PAUSE_OFF",
        "PEV_PLATFORM_PREV_PROGRAM",
        "PEV_PLATFORM_NEXT_PROGRAM",
        "PEV_PLATFORM_PREV_WORK_ANGLE",
        "PEV_PLATFORM_NEXT_WORK_ANGLE",
        "PEV_PLATFORM_CHANGE_LIGHT_STATUS",
        "PEV_PLATFORM_FREE_ROTATION_LEFT",
        "PEV_PLATFORM_FREE_ROTATION_RIGHT",
        "PEV_PLATFORM_FREE_ROTATION_STOP",
        "PEV_PLATFORM_SET_PLATFORM_MODE",
        "PEV_PLATFORM_SET_PROGRAM_SERIES",
        "PEV_PLATFORM_NEXT_PROGRAM_SERIE",
        "PEV_PLATFORM_PAUSE_AFTER_EACH_STEP",
        "PEV_PLATFORM_START_VIDEO_PROGRAM",
        "PEV_PLATFORM_STOP_VIDEO_PROGRAM",
        "PEV_PLATFORM_CANCEL_VIDEO_PROGRAM",
        "PEV_PLATFORM_LASER_CENTERING",
        "PEV_PLATFORM_STANDBY_STATUS",
        "PEV_PLATFORM_ARM_ANGLE",
        "PEV_PLATFORM_ARM_HEIGHT",
        "PEV_APPLICATION_CLOSE",
        "PEV_STOP_PLATFORM_DETECTION",
    };
    const int index = static_cast<int>(Type);
    return index >= 0 && index < PlatformEventTypeCount ? names[static_cast<std::size_t>(index)] : "PEV_?";
}
