// Requests to a camera: TCameraEvent and its payload classes.
#pragma once

#include "camera/camera_event_type.h"
#include "core/geometry.h"
#include "core/object.h"

#include <cstdint>
#include <memory>
#include <string>

// A request from the user interface to a camera. The sender hands it to TCameraManager::SendEvent,
// which frees it once the listeners have returned; listeners copy what they keep.
class TCameraEvent : public TObject {
public:
    explicit TCameraEvent(TCameraEventType eventType, std::int32_t param = 0)
        : Param(param), EventType(eventType) {}

    // An event whose argument is Value.
    static std::unique_ptr<TCameraEvent> CreateWithParam(TCameraEventType eventType, std::int64_t value,
                                                         std::int32_t param = 0) {
        auto event = std::make_unique<TCameraEvent>(eventType, param);
        event->Value = value;
        return event;
    }

    std::string GetEventTypeName() const { return CameraEventTypeName(EventType); }

    std::int32_t Param; // kept with the event, never read by the camera layer
    TCameraEventType EventType;
    std::int64_t Value = 0; // the argument of the types that take one
};

class TCameraTakePictureEvent : public TCameraEvent {
public:
    TCameraTakePictureEvent() : TCameraEvent(CEV_TAKE_PICTURE) {}
};

class TCameraZoomMoveToEvent : public TCameraEvent {
public:
    explicit TCameraZoomMoveToEvent(const TRect& target) : TCameraEvent(CEV_ZOOM_MOVE_TO), Target(target) {}
    // Left and Top: the X and Y of the zoomed area's top-left corner in live-view coordinates.
    TRect Target;
};

class TCameraGetWhiteBalanceEvent : public TCameraEvent {
public:
    TCameraGetWhiteBalanceEvent() : TCameraEvent(CEV_GET_CAMERA_WHITE_BALANCE_SHIFT) {}
};

class TCameraWhiteBalanceChangeEvent : public TCameraEvent {
public:
    TCameraWhiteBalanceChangeEvent(std::int32_t shiftA, std::int32_t shiftB)
        : TCameraEvent(CEV_SET_CAMERA_WHITE_BALANCE_SHIFT), ShiftA(shiftA), ShiftB(shiftB) {}
    std::int32_t ShiftA; // as the user interface shows the two axes
    std::int32_t ShiftB;
};

class TApplicationCloseCameraEvent : public TCameraEvent {
public:
    TApplicationCloseCameraEvent() : TCameraEvent(CEV_APPLICATION_CLOSE) {}
};

class TCameraSetPicturePathEvent : public TCameraEvent {
public:
    explicit TCameraSetPicturePathEvent(std::string path)
        : TCameraEvent(CEV_SET_CAMERA_PICTURE_PATH), Path(std::move(path)) {}
    std::string Path; // the folder of downloaded pictures
};

class TCameraSetPictureNameEvent : public TCameraEvent {
public:
    explicit TCameraSetPictureNameEvent(std::string name)
        : TCameraEvent(CEV_SET_CAMERA_PICTURE_NAME), Name(std::move(name)) {}
    std::string Name; // the name pattern of downloaded pictures
};

// The multi-step focus settings.
struct TCameraExtraParams {
    std::int32_t StepSize = 0;
    std::int32_t StepDelay = 0; // ms
};

class TCameraSetExtraParamsEvent : public TCameraEvent {
public:
    explicit TCameraSetExtraParamsEvent(const TCameraExtraParams& extraParams)
        : TCameraEvent(CEV_SET_CAMERA_EXTRA_PARAMS), ExtraParams(extraParams) {}
    TCameraExtraParams ExtraParams;
};
