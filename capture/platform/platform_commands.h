// The turntable's command objects: one class an operation, run with retries by the manager.
#pragma once

#include "core/object.h"
#include "core/records.h"
#include "platform/platform_light.h"

class TPlatform;
class TPlatformDetector;

class TPlatformCommand : public TObject {
public:
    explicit TPlatformCommand(TPlatform* Platform_) : Platform(Platform_) {}
    // Runs the operation and writes Result.Code (and Result.Message where a command says so).
    virtual void Execute(TPlatformCommandResult& Result) = 0;

    TPlatform* Platform; // not owned
};

#define KV_PLATFORM_COMMAND(Name)                                                                            \
    class Name : public TPlatformCommand {                                                                   \
    public:                                                                                                  \
        using TPlatformCommand::TPlatformCommand;                                                            \
        void Execute(TPlatformCommandResult& Result) override;                                               \
    };

#define KV_PLATFORM_VALUE_COMMAND(Name, Type, Field)                                                         \
    class Name : public TPlatformCommand {                                                                   \
    public:                                                                                                  \
        Name(TPlatform* Platform_, Type Field##_) : TPlatformCommand(Platform_), Field(Field##_) {}          \
        void Execute(TPlatformCommandResult& Result) override;                                               \
        Type Field;                                                                                          \
    };

KV_PLATFORM_COMMAND(TPlatformStartProgramCommand)
KV_PLATFORM_COMMAND(TPlatformContinueProgramCommand)
KV_PLATFORM_COMMAND(TPlatformStopProgramCommand)
KV_PLATFORM_COMMAND(TPlatformForceStopProgramCommand)
KV_PLATFORM_COMMAND(TPlatformFinalizeProgramCommand)
KV_PLATFORM_COMMAND(TPlatformPauseOnCommand)
KV_PLATFORM_COMMAND(TPlatformPauseOffCommand)
KV_PLATFORM_VALUE_COMMAND(TPlatformSetPauseAfterEachStepCommand, bool, Flag)
KV_PLATFORM_COMMAND(TPlatformNextProgramSerieCommand)
KV_PLATFORM_VALUE_COMMAND(TPlatformSetProgramSeriesCommand, int, Count)
KV_PLATFORM_COMMAND(TPlatformNextProgramCommand)
KV_PLATFORM_VALUE_COMMAND(TPlatformNextWorkAngleCommand, int, Value)
KV_PLATFORM_COMMAND(TPlatformPreviousWorkAngleCommand)
KV_PLATFORM_VALUE_COMMAND(TPlatformSwitchLightCommand, TRequestedLightState, Entry)
KV_PLATFORM_COMMAND(TPlatformFreeRotationLeftCommand)
KV_PLATFORM_COMMAND(TPlatformFreeRotationRightCommand)
KV_PLATFORM_COMMAND(TPlatformFreeRotationStopCommand)
KV_PLATFORM_COMMAND(TPlatformStartVideoNewCommunicationCommand)
KV_PLATFORM_VALUE_COMMAND(TPlatformSetPlatformModeCommand, int, Mode)
KV_PLATFORM_VALUE_COMMAND(TPlatformUpdateLaserCenteringStatusCommand, int, Status)
KV_PLATFORM_VALUE_COMMAND(TPlatformUpdateStandbyStatusCommand, int, Status)

#undef KV_PLATFORM_COMMAND
#undef KV_PLATFORM_VALUE_COMMAND

class TPlatformPreviousProgramCommand : public TPlatformCommand {
public:
    TPlatformPreviousProgramCommand(TPlatform* Platform_, int Value_, bool Flag_)
        : TPlatformCommand(Platform_), Value(Value_), Flag(Flag_) {}
    void Execute(TPlatformCommandResult& Result) override;
    int Value;
    bool Flag;
};

// A light report of the device. The level arrives in the device's unit and is kept in percent.
class TPlatformUpdateLightStatusCommand : public TPlatformCommand {
public:
    TPlatformUpdateLightStatusCommand(TPlatform* Platform_, int Code_, int Channel_, int Level_, int Value2_,
                                      int Value3_);
    void Execute(TPlatformCommandResult& Result) override;
    int Code, Channel, Level, Value2, Value3;
};

// Stops detection, force-stops the turntable and closes it.
class TApplicationClosePlatformCommand : public TPlatformCommand {
public:
    TApplicationClosePlatformCommand(TPlatform* Platform_, TPlatformDetector* Detector_)
        : TPlatformCommand(Platform_), Detector(Detector_) {}
    void Execute(TPlatformCommandResult& Result) override;
    TPlatformDetector* Detector; // not owned; may be null
};

class TStopPlatformDetectionCommand : public TPlatformCommand {
public:
    explicit TStopPlatformDetectionCommand(TPlatformDetector* Detector_)
        : TPlatformCommand(nullptr), Detector(Detector_) {}
    void Execute(TPlatformCommandResult& Result) override;
    TPlatformDetector* Detector; // not owned; may be null
};
