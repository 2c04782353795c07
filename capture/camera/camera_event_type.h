// What a camera is asked to do: the members of TCameraEventType and their names, made from one list.
#pragma once

#include "core/records.h"

#include <array>
#include <cstdint>
#include <string>

// Ordinal order is the stored value.
#define KV_CAMERA_EVENT_TYPES(X)                                                                             \
    X(CEV_TAKE_PICTURE)                                                                                      \
    X(CEV_TAKE_PICTURE_NOAF)                                                                                 \
    X(CEV_TAKE_SAMPLE_PICTURE)                                                                               \
    X(CEV_START_LIVE_VIEW)                                                                                   \
    X(CEV_STOP_LIVE_VIEW)                                                                                    \
    X(CEV_START_LIVE_VIEW_TIMER)                                                                             \
    X(CEV_STOP_LIVE_VIEW_TIMER)                                                                              \
    X(CEV_GET_CAMERA_PROPERTIES)                                                                             \
    X(CEV_SET_LIVE_VIEW_SPEED)                                                                               \
    X(CEV_SET_CAMERA_SHUTTER_SPEED)                                                                          \
    X(CEV_SET_CAMERA_IMAGE_QUALITY)                                                                          \
    X(CEV_SET_CAMERA_IMAGE_SIZE)                                                                             \
    X(CEV_SET_CAMERA_APERTURE_VALUE)                                                                         \
    X(CEV_SET_CAMERA_ISO_SPEED)                                                                              \
    X(CEV_GET_CAMERA_WHITE_BALANCE_SHIFT)                                                                    \
    X(CEV_SET_CAMERA_WHITE_BALANCE_SHIFT)                                                                    \
    X(CEV_SET_CAMERA_WHITE_BALANCE_PROGRAM)                                                                  \
    X(CEV_SET_CAMERA_FOCUS_NEAR)                                                                             \
    X(CEV_SET_CAMERA_FOCUS_FAR)                                                                              \
    X(CEV_SET_CAMERA_FOCUS_NEAR_MULTI)                                                                       \
    X(CEV_SET_CAMERA_FOCUS_FAR_MULTI)                                                                        \
    X(CEV_ZOOM_IN)                                                                                           \
    X(CEV_ZOOM_OUT)                                                                                          \
    X(CEV_ZOOM_RESET)                                                                                        \
    X(CEV_ZOOM_MOVE_LEFT)                                                                                    \
    X(CEV_ZOOM_MOVE_RIGHT)                                                                                   \
    X(CEV_ZOOM_MOVE_UP)                                                                                      \
    X(CEV_ZOOM_MOVE_DOWN)                                                                                    \
    X(CEV_ZOOM_MOVE_TO)                                                                                      \
    X(CEV_AUTOFOCUS_START)                                                                                   \
    X(CEV_AUTOFOCUS_STOP)                                                                                    \
    X(CEV_REQUEST_ROLL_PITCH_LEVEL)                                                                          \
    X(CEV_DOF_PREVIEW_ON)                                                                                    \
    X(CEV_DOF_PREVIEW_OFF)                                                                                   \
    X(CEV_APPLICATION_CLOSE)                                                                                 \
    X(CEV_SET_CAMERA_PICTURE_PATH)                                                                           \
    X(CEV_SET_CAMERA_PICTURE_NAME)                                                                           \
    X(CEV_SET_CAMERA_EXTRA_PARAMS)                                                                           \
    X(CEV_INITIALIZE_VIDEO_RECORDING)                                                                        \
    X(CEV_FINALIZE_VIDEO_RECORDING)                                                                          \
    X(CEV_START_VIDEO_RECORDING)                                                                             \
    X(CEV_STOP_VIDEO_RECORDING)                                                                              \
    X(CEV_CANCEL_VIDEO_RECORDING)

#define KV_CAMERA_EVENT_TYPE_MEMBER(name) name,
enum TCameraEventType : std::int32_t { KV_CAMERA_EVENT_TYPES(KV_CAMERA_EVENT_TYPE_MEMBER) };
#undef KV_CAMERA_EVENT_TYPE_MEMBER

#define KV_CAMERA_EVENT_TYPE_COUNT(name) +1
inline constexpr int CameraEventTypeCount = 0 KV_CAMERA_EVENT_TYPES(KV_CAMERA_EVENT_TYPE_COUNT);
#undef KV_CAMERA_EVENT_TYPE_COUNT
static_assert(CameraEventTypeCount == 43, "TCameraEventType has 43 members");

// The member's identifier, for instance "CEV_ZOOM_IN"; the ordinal as text when out of range.
std::string CameraEventTypeName(TCameraEventType type);

// Index = ordinal of TCameraVendor; the stored vendor setting uses these words.
inline constexpr std::array<const char*, 3> CameraVendorNames = {"None", "Canon", "Nikon"};
