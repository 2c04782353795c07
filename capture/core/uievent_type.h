// What a UI event reports: the members of TUIEventType and their names, made from one list.
#pragma once

#include <cstdint>
#include <string>

// Ordinal order is the stored value.
#define KV_UIEVENT_TYPES(X)                                                                                  \
    X(UEV_NONE)                                                                                              \
    X(UEV_CAMERA_CONNECTED)                                                                                  \
    X(UEV_CAMERA_DISCONNECTED)                                                                               \
    X(UEV_DOWNLOAD_PICTURE_SUCCESS)                                                                          \
    X(UEV_DOWNLOAD_MOVIE_SUCCESS)                                                                            \
    X(UEV_DOWNLOAD_SAMPLE_PICTURE_SUCCESS)                                                                   \
    X(UEV_BEFORE_PROCESSING_ORIGINAL_PICTURE)                                                                \
    X(UEV_SAVE_PICTURE_SUCCESS)                                                                              \
    X(UEV_SAVE_MOVIE_SUCCESS)                                                                                \
    X(UEV_LIVE_VIEW)                                                                                         \
    X(UEV_BEGIN_LIVE_VIEW)                                                                                   \
    X(UEV_ZOOM_INFO)                                                                                         \
    X(UEV_DRAW_CENTER_FRAME)                                                                                 \
    X(UEV_TAKE_PICTURE_SUCCESS)                                                                              \
    X(UEV_BEFORE_TAKE_PICTURE)                                                                               \
    X(UEV_CHANGE_CAMERA_MODE)                                                                                \
    X(UEV_CAMERA_SHUTTER_SPEED_LIST)                                                                         \
    X(UEV_CAMERA_IMAGE_SIZE_LIST)                                                                            \
    X(UEV_CAMERA_IMAGE_QUALITY_LIST)                                                                         \
    X(UEV_CAMERA_APERTURE_SIZE_LIST)                                                                         \
    X(UEV_CAMERA_ISO_SPEED_LIST)                                                                             \
    X(UEV_CAMERA_PICTURE_SIZE_INFO)                                                                          \
    X(UEV_CAMERA_PICTURE_ZOOM_INFO)                                                                          \
    X(UEV_CAMERA_PICTURE_FOCUS_INFO)                                                                         \
    X(UEV_CAMERA_POSITION_INFO)                                                                              \
    X(UEV_CAMERA_AF_STATUS_INFO)                                                                             \
    X(UEV_CAMERA_WHITE_BALANCE_SHIFT_VALUE)                                                                  \
    X(UEV_CAMERA_WHITE_BALANCE_PROGRAM_LIST)                                                                 \
    X(UEV_CAMERA_WHITE_BALANCE_RESOLUTION)                                                                   \
    X(UEV_CAMERA_COMMAND_ERROR)                                                                              \
    X(UEV_CAMERA_ITEM_AVAILABLE)                                                                             \
    X(UEV_CAMERA_ITEM_CANCELLED)                                                                             \
    X(UEV_PLATFORM_ALL_LIGHTS_ON_100_PERCENT_STATUS)                                                         \
    X(UEV_PLATFORM_ALL_LIGHTS_OFF_STATUS)                                                                    \
    X(UEV_PLATFORM_ALL_LIGHTS_SET)                                                                           \
    X(UEV_PLATFORM_CONNECTED)                                                                                \
    X(UEV_PLATFORM_DISCONNECTED)                                                                             \
    X(UEV_PLATFORM_UPDATE_LIGHT_STATUS)                                                                      \
    X(UEV_PLATFORM_UPDATE_STEPS)                                                                             \
    X(UEV_PLATFORM_UPDATE_WORK_ANGLE)                                                                        \
    X(UEV_PLATFORM_BUSY)                                                                                     \
    X(UEV_PLATFORM_FREE)                                                                                     \
    X(UEV_PLATFORM_SEND_INFO)                                                                                \
    X(UEV_PLATFORM_PROGRAM_START)                                                                            \
    X(UEV_PLATFORM_PROGRAM_END)                                                                              \
    X(UEV_PLATFORM_FREE_ROTATE_START)                                                                        \
    X(UEV_PLATFORM_FREE_ROTATE_END)                                                                          \
    X(UEV_PLATFORM_PROGRAM_SERIE_START)                                                                      \
    X(UEV_PLATFORM_PROGRAM_SERIE_END)                                                                        \
    X(UEV_PLATFORM_UPDATE_PROGRAM_SERIES)                                                                    \
    X(UEV_PLATFORM_CALIBRATION_DONE)                                                                         \
    X(UEV_PLATFORM_COMMAND_ERROR)                                                                            \
    X(UEV_PLATFORM_PAUSE_ON)                                                                                 \
    X(UEV_PLATFORM_PAUSE_OFF)                                                                                \
    X(UEV_PLATFORM_PAUSED)                                                                                   \
    X(UEV_PLATFORM_LASER_CENTERING_STATUS)                                                                   \
    X(UEV_PLATFORM_STANDBY_STATUS)                                                                           \
    X(UEV_PLATFORM_ARM_ANGLE)                                                                                \
    X(UEV_PLATFORM_ARM_HEIGHT)                                                                               \
    X(UEV_PLATFORM_ARM_ANGULAR_STATE)                                                                        \
    X(UEV_PLATFORM_ARM_VERTICAL_STATE)                                                                       \
    X(UEV_APPLICATION_CLOSE)                                                                                 \
    X(UEV_RESET_IMAGE_DIMENSION)                                                                             \
    X(UEV_REFRESH_PICTURE_BROWSER)                                                                           \
    X(UEV_IMAGEPROCESSOR_COMMAND_FINISHED)                                                                   \
    X(UEV_MASK_AND_PICTURE_READY_FOR_PROCESSING)

#define KV_UIEVENT_TYPE_MEMBER(name) name,
enum TUIEventType : std::int32_t { KV_UIEVENT_TYPES(KV_UIEVENT_TYPE_MEMBER) };
#undef KV_UIEVENT_TYPE_MEMBER

#define KV_UIEVENT_TYPE_COUNT(name) +1
inline constexpr int UIEventTypeCount = 0 KV_UIEVENT_TYPES(KV_UIEVENT_TYPE_COUNT);
#undef KV_UIEVENT_TYPE_COUNT
static_assert(UIEventTypeCount == 66, "TUIEventType has 66 members");

// The member's identifier, for instance "UEV_CAMERA_CONNECTED"; the ordinal as text when out of range.
std::string UIEventTypeName(TUIEventType type);
