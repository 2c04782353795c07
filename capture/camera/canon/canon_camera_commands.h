// Everything the program does to a Canon camera, one command class an operation.
#pragma once

#include "camera/camera_command.h"
#include "canon/canon_camera.h"
#include "canon/canon_texts.h"
#include "edsdk/edsdk.h"

#include <cstdint>

// Base of most Canon commands: Execute prepares the result (OK code, no text, kind 0).
class TCanonBaseCommand : public TCameraCommand {
public:
    explicit TCanonBaseCommand(TCanonCamera* camera) : TCameraCommand(camera) {}
    void Execute(TCameraCommandResult& result) override;

protected:
    TCanonCamera& Canon() const { return *static_cast<TCanonCamera*>(Camera); }
    EdsCameraRef Ref() const { return Canon().CameraRef; }
    // Writes inside a lock of the camera's own controls; once a lock has worked every later
    // locked write unlocks afterwards.
    EdsError LockedWrite(std::uint32_t propertyId, const void* data, std::uint32_t size);
};

// ---- the session ----

class TCanonGetDeviceInfo : public TCanonBaseCommand {
public:
    using TCanonBaseCommand::TCanonBaseCommand;
    void Execute(TCameraCommandResult& result) override;
};

class TCanonSetSpecialPropertiesBeforeSession : public TCanonBaseCommand {
public:
    using TCanonBaseCommand::TCanonBaseCommand;
    void Execute(TCameraCommandResult& result) override;
};

class TCanonOpenSession : public TCanonBaseCommand {
public:
    using TCanonBaseCommand::TCanonBaseCommand;
    void Execute(TCameraCommandResult& result) override;
};

class TCanonSetPictureDestination : public TCanonBaseCommand {
public:
    using TCanonBaseCommand::TCanonBaseCommand;
    void Execute(TCameraCommandResult& result) override;
};

class TCanonSetCameraStateEventHandler : public TCanonBaseCommand {
public:
    using TCanonBaseCommand::TCanonBaseCommand;
    void Execute(TCameraCommandResult& result) override;
};

class TCanonSetCameraObjectEventHandler : public TCanonBaseCommand {
public:
    using TCanonBaseCommand::TCanonBaseCommand;
    void Execute(TCameraCommandResult& result) override;
};

class TCanonSetCameraPropertyEventHandler : public TCanonBaseCommand {
public:
    using TCanonBaseCommand::TCanonBaseCommand;
    void Execute(TCameraCommandResult& result) override;
};

// Run at once by the shutdown callback.
class TCanonCloseSession : public TCanonBaseCommand {
public:
    using TCanonBaseCommand::TCanonBaseCommand;
    void Execute(TCameraCommandResult& result) override;
};

// ---- pictures ----

class TCanonTakePicture : public TCameraTakePictureCommand {
public:
    TCanonTakePicture(TCanonCamera* camera, bool isSample) : TCameraTakePictureCommand(camera, isSample) {}
    void Execute(TCameraCommandResult& result) override;
};

class TCanonPressShutterButton : public TCameraTakePictureCommand {
public:
    TCanonPressShutterButton(TCanonCamera* camera, std::int32_t param, bool isSample)
        : TCameraTakePictureCommand(camera, isSample), Param(param)
    {
    }
    void Execute(TCameraCommandResult& result) override;

    const std::int32_t Param;
};

// Queued by the object callback; owns the item and releases it when it is freed.
class TCanonDownloadPictureCommand : public TCanonBaseCommand {
public:
    TCanonDownloadPictureCommand(TCanonCamera* camera, EdsDirectoryItemRef item) : TCanonBaseCommand(camera), Item(item)
    {
    }
    ~TCanonDownloadPictureCommand() override;
    void Execute(TCameraCommandResult& result) override;

    EdsDirectoryItemRef Item;

private:
    void Download(TCameraCommandResult& result, const EdsDirectoryItemInfo& info, EdsStreamRef& stream);
};

// ---- properties and settings ----

class TCanonSetPropertyCommand : public TCanonBaseCommand {
public:
    TCanonSetPropertyCommand(TCanonCamera* camera, std::uint32_t propertyId, std::int64_t value)
        : TCanonBaseCommand(camera), PropertyId(propertyId), Value(value)
    {
    }
    void Execute(TCameraCommandResult& result) override;

    const std::uint32_t PropertyId;
    const std::int64_t Value;
};

// The second axis is negated between the user interface and the camera, both ways.
class TCanonSetWhiteBalanceShiftCommand : public TCanonSetPropertyCommand {
public:
    TCanonSetWhiteBalanceShiftCommand(TCanonCamera* camera, std::int32_t shiftA, std::int32_t shiftB)
        : TCanonSetPropertyCommand(camera, eds::prop::WhiteBalanceShift, 0), ShiftA(shiftA), ShiftB(-shiftB)
    {
    }
    void Execute(TCameraCommandResult& result) override;

    const std::int32_t ShiftA;
    const std::int32_t ShiftB;
};

class TCanonGetCameraPropertiesCommand : public TCanonBaseCommand {
public:
    using TCanonBaseCommand::TCanonBaseCommand;
    void Execute(TCameraCommandResult& result) override;
};

// Sends a property's allowed values, with their texts, and its current value to the user interface.
class TCanonGetPropertyDescCommand : public TCanonBaseCommand {
public:
    TCanonGetPropertyDescCommand(TCanonCamera* camera, std::uint32_t propertyId, TCanonValueText textOf)
        : TCanonBaseCommand(camera), PropertyId(propertyId), TextOf(textOf)
    {
    }
    void Execute(TCameraCommandResult& result) override;

    const std::uint32_t PropertyId;
    const TCanonValueText TextOf;
};

class TCanonDepthOfFieldPreviewCommand : public TCanonBaseCommand {
public:
    TCanonDepthOfFieldPreviewCommand(TCanonCamera* camera, bool on) : TCanonBaseCommand(camera), On(on) {}
    void Execute(TCameraCommandResult& result) override;

    const bool On;
};

// ---- live view and zoom ----

class TCanonStartLiveViewCommand : public TCanonBaseCommand {
public:
    using TCanonBaseCommand::TCanonBaseCommand;
    void Execute(TCameraCommandResult& result) override;
};

class TCanonStopLiveViewCommand : public TCanonBaseCommand {
public:
    using TCanonBaseCommand::TCanonBaseCommand;
    void Execute(TCameraCommandResult& result) override;
};

class TCanonZoomInCommand : public TCanonBaseCommand {
public:
    using TCanonBaseCommand::TCanonBaseCommand;
    void Execute(TCameraCommandResult& result) override;
};

class TCanonZoomOutCommand : public TCanonBaseCommand {
public:
    using TCanonBaseCommand::TCanonBaseCommand;
    void Execute(TCameraCommandResult& result) override;
};

class TCanonZoomResetCommand : public TCanonBaseCommand {
public:
    using TCanonBaseCommand::TCanonBaseCommand;
    void Execute(TCameraCommandResult& result) override;
};

// Direction: 0 left, 1 right, 2 up, 3 down, by 128 live-view units.
class TCanonZoomMoveCommand : public TCanonSetPropertyCommand {
public:
    TCanonZoomMoveCommand(TCanonCamera* camera, std::int32_t direction)
        : TCanonSetPropertyCommand(camera, eds::prop::ZoomPosition, direction)
    {
    }
    void Execute(TCameraCommandResult& result) override;
};

class TCanonZoomMoveToCommand : public TCanonSetPropertyCommand {
public:
    TCanonZoomMoveToCommand(TCanonCamera* camera, std::int32_t x, std::int32_t y)
        : TCanonSetPropertyCommand(camera, eds::prop::ZoomPosition, 0), X(x), Y(y)
    {
    }
    void Execute(TCameraCommandResult& result) override;

    const std::int32_t X;
    const std::int32_t Y;
};

// ---- focus ----

class TCanonSendCommand : public TCanonBaseCommand {
public:
    TCanonSendCommand(TCanonCamera* camera, std::uint32_t commandId, std::int32_t param)
        : TCanonBaseCommand(camera), CommandId(commandId), Param(param)
    {
    }
    void Execute(TCameraCommandResult& result) override;

    const std::uint32_t CommandId;
    const std::int32_t Param;
};

// Levels 1 to 3; any other level drives like 2.
class TCanonSetFocusNearCommand : public TCanonSendCommand {
public:
    TCanonSetFocusNearCommand(TCanonCamera* camera, std::int32_t level);
};

class TCanonSetFocusFarCommand : public TCanonSendCommand {
public:
    TCanonSetFocusFarCommand(TCanonCamera* camera, std::int32_t level);
};

// Count single steps at the camera's multi-focus step size, each followed by its step delay.
class TCanonSetFocusNearMultiCommand : public TCanonSetFocusNearCommand {
public:
    TCanonSetFocusNearMultiCommand(TCanonCamera* camera, std::int32_t count);
    void Execute(TCameraCommandResult& result) override;

    const std::int32_t Count;
};

class TCanonSetFocusFarMultiCommand : public TCanonSetFocusFarCommand {
public:
    TCanonSetFocusFarMultiCommand(TCanonCamera* camera, std::int32_t count);
    void Execute(TCameraCommandResult& result) override;

    const std::int32_t Count;
};

class TCanonAutofocusStartCommand : public TCanonBaseCommand {
public:
    using TCanonBaseCommand::TCanonBaseCommand;
    void Execute(TCameraCommandResult& result) override;
};

class TCanonAutofocusStopCommand : public TCanonBaseCommand {
public:
    using TCanonBaseCommand::TCanonBaseCommand;
    void Execute(TCameraCommandResult& result) override;
};

class TCanonRequestRollingPitchingCommand : public TCanonBaseCommand {
public:
    using TCanonBaseCommand::TCanonBaseCommand;
    void Execute(TCameraCommandResult& result) override;
};

// ---- movies ----

// Puts the camera into movie mode with its recordings going to the card; run at once by the listener.
class TCanonVideoInitializeRecoringCommand : public TCanonBaseCommand {
public:
    using TCanonBaseCommand::TCanonBaseCommand;
    void Execute(TCameraCommandResult& result) override;
};

class TCanonVideoStartRecoringCommand : public TCanonBaseCommand {
public:
    using TCanonBaseCommand::TCanonBaseCommand;
    void Execute(TCameraCommandResult& result) override;
};

class TCanonVideoStopRecoringCommand : public TCanonBaseCommand {
public:
    TCanonVideoStopRecoringCommand(TCanonCamera* camera, bool cancel) : TCanonBaseCommand(camera), Cancel(cancel) {}
    void Execute(TCameraCommandResult& result) override;

    const bool Cancel;
};

// Back from movie mode to pictures sent to the computer.
class TCanonVideoFinalizeRecoringCommand : public TCanonBaseCommand {
public:
    using TCanonBaseCommand::TCanonBaseCommand;
    void Execute(TCameraCommandResult& result) override;
};

// ---- closing ----

class TCanonApplicationCloseCommand : public TCanonBaseCommand {
public:
    using TCanonBaseCommand::TCanonBaseCommand;
    void Execute(TCameraCommandResult& result) override;
};
