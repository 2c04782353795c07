// Everything the program does to a Nikon module object, one command class an operation, and the
// guarded capability accessors the commands share.
#pragma once

#include "camera/camera_command.h"
#include "camera/camera_event_type.h"
#include "core/records.h"
#include "core/uievent_type.h"
#include "maid/maid.h"
#include "nikon/nikon_object.h"

#include <cstdint>
#include <string>

// Guarded accessors: the capability must be listed in the object's capabilities, with the
// expected capability type (else -126) and operation (else -127), before the module is called.
std::int32_t NikonGetUnsignedValue(TNikonObject& object, std::uint32_t capability, std::uint32_t& value);
std::int32_t NikonSetUnsignedValue(TNikonObject& object, std::uint32_t capability, std::uint32_t value);
std::int32_t NikonGetPointValue(TNikonObject& object, std::uint32_t capability, MaidPoint& value);
std::int32_t NikonSetPointValue(TNikonObject& object, std::uint32_t capability, MaidPoint value);
// Puts a value into a range's value index (when it lies inside the range) and sets the range.
std::int32_t NikonSetRangeValue(TNikonObject& object, std::uint32_t capability, double value);
std::int32_t NikonSetEnumIndex(TNikonObject& object, std::uint32_t capability, std::uint32_t index);
// The enumeration's entries (their position as value) and its current index.
std::int32_t NikonGetEnumList(TNikonObject& object, std::uint32_t capability, TPropertyList& list,
                              std::int32_t& index);
// The shift capability of the white-balance mode the camera is in; throws for a mode without one.
std::uint32_t NikonGetWhiteBalanceShiftCapability(TNikonObject& object);

// Runs a command at once, outside the executor's queue; its result code.
template <typename Command, typename... Args>
std::int32_t RunNikonCommand(Args&&... args)
{
    Command command(std::forward<Args>(args)...);
    TCameraCommandResult result;
    command.Execute(result);
    return result.ResultCode;
}

class TNikonCameraCommand : public TCameraCommand {
public:
    explicit TNikonCameraCommand(TNikonObject* object) : TCameraCommand(object) {}

protected:
    TNikonObject& Nikon() const { return *static_cast<TNikonObject*>(Camera); }
};

class TNikonOpenCommand : public TNikonCameraCommand {
public:
    TNikonOpenCommand(TNikonObject* object, std::uint32_t childId) : TNikonCameraCommand(object), ChildID(childId) {}
    void Execute(TCameraCommandResult& result) override;

    const std::uint32_t ChildID;
};

class TNikonEnumChildrenCommand : public TNikonCameraCommand {
public:
    using TNikonCameraCommand::TNikonCameraCommand;
    void Execute(TCameraCommandResult& result) override;
};

// Installs the object's event procedure and starts its asynchronous passes.
class TNikonSetEventProcCommand : public TNikonCameraCommand {
public:
    using TNikonCameraCommand::TNikonCameraCommand;
    void Execute(TCameraCommandResult& result) override;
};

class TNikonSetDataProcCommand : public TNikonCameraCommand {
public:
    using TNikonCameraCommand::TNikonCameraCommand;
    void Execute(TCameraCommandResult& result) override;
};

// One asynchronous pass: the module delivers its events and data meanwhile.
class TNikonAsyncLoopCommand : public TNikonCameraCommand {
public:
    using TNikonCameraCommand::TNikonCameraCommand;
    void Execute(TCameraCommandResult& result) override;
};

class TNikonGetDeviceInfoCommand : public TNikonCameraCommand {
public:
    using TNikonCameraCommand::TNikonCameraCommand;
    void Execute(TCameraCommandResult& result) override;
};

class TNikonTakePictureCommand : public TCameraTakePictureCommand {
public:
    TNikonTakePictureCommand(TNikonObject* object, bool isSample, bool noAutoFocus)
        : TCameraTakePictureCommand(object, isSample), NoAutoFocus(noAutoFocus)
    {
    }
    void Execute(TCameraCommandResult& result) override;

    const bool NoAutoFocus;
};

// Run by the data procedure for each block of a picture; its camera is the source.
class TNikonDownloadPictureCommand : public TNikonCameraCommand {
public:
    TNikonDownloadPictureCommand(TNikonObject* source, TNikonObject* dataObject, const MaidDataInfo* dataInfo,
                                 const void* data)
        : TNikonCameraCommand(source), DataObject(dataObject), DataInfo(dataInfo), Data(data)
    {
    }
    void Execute(TCameraCommandResult& result) override;

    TNikonObject* const DataObject;
    const MaidDataInfo* const DataInfo;
    const void* const Data;
};

class TNikonInitializeVideoCommand : public TNikonCameraCommand {
public:
    using TNikonCameraCommand::TNikonCameraCommand;
    void Execute(TCameraCommandResult& result) override;
};

class TNikonStartVideoCommand : public TNikonCameraCommand {
public:
    using TNikonCameraCommand::TNikonCameraCommand;
    void Execute(TCameraCommandResult& result) override;
};

class TNikonStopVideoCommand : public TNikonCameraCommand {
public:
    TNikonStopVideoCommand(TNikonObject* object, bool cancel) : TNikonCameraCommand(object), Cancel(cancel) {}
    void Execute(TCameraCommandResult& result) override;

    const bool Cancel;
};

class TNikonFinalizeVideoCommand : public TNikonCameraCommand {
public:
    using TNikonCameraCommand::TNikonCameraCommand;
    void Execute(TCameraCommandResult& result) override;
};

// Run by the event procedure on a movie's data object; the movie is stored by the source.
class TNikonDownloadVideoCommand : public TNikonCameraCommand {
public:
    static constexpr std::uint32_t BlockSize = 4194304;

    using TNikonCameraCommand::TNikonCameraCommand;
    void Execute(TCameraCommandResult& result) override;
};

class TNikonDownloadLiveViewCommand : public TNikonCameraCommand {
public:
    using TNikonCameraCommand::TNikonCameraCommand;
    void Execute(TCameraCommandResult& result) override;
};

class TNikonAcquireCommand : public TNikonCameraCommand {
public:
    using TNikonCameraCommand::TNikonCameraCommand;
    void Execute(TCameraCommandResult& result) override;
};

class TNikonCloseCommand : public TNikonCameraCommand {
public:
    using TNikonCameraCommand::TNikonCameraCommand;
    void Execute(TCameraCommandResult& result) override;
};

class TNikonStartLiveViewCommand : public TNikonCameraCommand {
public:
    using TNikonCameraCommand::TNikonCameraCommand;
    void Execute(TCameraCommandResult& result) override;
};

class TNikonStopLiveViewCommand : public TNikonCameraCommand {
public:
    using TNikonCameraCommand::TNikonCameraCommand;
    void Execute(TCameraCommandResult& result) override;
};

class TNikonGetCameraPropertyCommand : public TNikonCameraCommand {
public:
    TNikonGetCameraPropertyCommand(TNikonObject* object, TUIEventType propertyList)
        : TNikonCameraCommand(object), PropertyList(propertyList)
    {
    }
    void Execute(TCameraCommandResult& result) override;

    const TUIEventType PropertyList;
};

class TNikonGetCapabilitiesCommand : public TNikonCameraCommand {
public:
    using TNikonCameraCommand::TNikonCameraCommand;
    void Execute(TCameraCommandResult& result) override;
};

class TNikonSetCameraPropertyCommand : public TNikonCameraCommand {
public:
    TNikonSetCameraPropertyCommand(TNikonObject* object, TCameraEventType propertyEvent, std::int64_t value)
        : TNikonCameraCommand(object), PropertyEvent(propertyEvent), Value(value)
    {
    }
    void Execute(TCameraCommandResult& result) override;

    const TCameraEventType PropertyEvent;
    const std::int64_t Value;
};

// Levels 1 to 3 drive the lens by 10, 100 or 500; any other level does not move it.
class TNikonSetFocusNearCommand : public TNikonCameraCommand {
public:
    TNikonSetFocusNearCommand(TNikonObject* object, std::int32_t level) : TNikonCameraCommand(object), Level(level) {}
    void Execute(TCameraCommandResult& result) override;

    const std::int32_t Level;
};

// Count + 1 steps at the camera's multi-focus step size, each followed by its step delay.
class TNikonSetFocusNearMultiCommand : public TNikonSetFocusNearCommand {
public:
    TNikonSetFocusNearMultiCommand(TNikonObject* object, std::int32_t count);
    void Execute(TCameraCommandResult& result) override;

    const std::int32_t Count;
};

class TNikonSetFocusFarCommand : public TNikonCameraCommand {
public:
    TNikonSetFocusFarCommand(TNikonObject* object, std::int32_t level) : TNikonCameraCommand(object), Level(level) {}
    void Execute(TCameraCommandResult& result) override;

    const std::int32_t Level;
};

class TNikonSetFocusFarMultiCommand : public TNikonSetFocusFarCommand {
public:
    TNikonSetFocusFarMultiCommand(TNikonObject* object, std::int32_t count);
    void Execute(TCameraCommandResult& result) override;

    const std::int32_t Count;
};

class TNikonSetWhiteBalanceShiftCommand : public TNikonCameraCommand {
public:
    TNikonSetWhiteBalanceShiftCommand(TNikonObject* object, std::int32_t shiftA, std::int32_t shiftB)
        : TNikonCameraCommand(object), ShiftA(shiftA), ShiftB(shiftB)
    {
    }
    void Execute(TCameraCommandResult& result) override;

    const std::int32_t ShiftA;
    const std::int32_t ShiftB;
};

class TNikonZoomInCommand : public TNikonCameraCommand {
public:
    using TNikonCameraCommand::TNikonCameraCommand;
    void Execute(TCameraCommandResult& result) override;
};

class TNikonZoomOutCommand : public TNikonCameraCommand {
public:
    using TNikonCameraCommand::TNikonCameraCommand;
    void Execute(TCameraCommandResult& result) override;
};

class TNikonZoomResetCommand : public TNikonCameraCommand {
public:
    using TNikonCameraCommand::TNikonCameraCommand;
    void Execute(TCameraCommandResult& result) override;
};

// Direction: 0 left, 1 right, 2 up, 3 down.
class TNikonZoomMoveCommand : public TNikonCameraCommand {
public:
    TNikonZoomMoveCommand(TNikonObject* object, std::int32_t direction)
        : TNikonCameraCommand(object), Direction(direction)
    {
    }
    void Execute(TCameraCommandResult& result) override;

    const std::int32_t Direction;
};

class TNikonZoomMoveToCommand : public TNikonCameraCommand {
public:
    TNikonZoomMoveToCommand(TNikonObject* object, const TRect& target) : TNikonCameraCommand(object), Target(target) {}
    void Execute(TCameraCommandResult& result) override;

    const TRect Target;
};

class TNikonApplicationCloseCommand : public TNikonCameraCommand {
public:
    using TNikonCameraCommand::TNikonCameraCommand;
    void Execute(TCameraCommandResult& result) override;
};

class TNikonStartAutofocusCommand : public TNikonCameraCommand {
public:
    using TNikonCameraCommand::TNikonCameraCommand;
    void Execute(TCameraCommandResult& result) override;
};

class TNikonStopAutofocusCommand : public TNikonCameraCommand {
public:
    using TNikonCameraCommand::TNikonCameraCommand;
    void Execute(TCameraCommandResult& result) override;
};
