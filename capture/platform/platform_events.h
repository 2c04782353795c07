// Requests of the user interface to the turntable: the event type and one event class a payload.
#pragma once

#include "core/object.h"
#include "platform/platform_light.h"

#include <string>

enum TPlatformEventType {
    PEV_PLATFORM_MOVE,
    PEV_PLATFORM_FORCE_STOP,
    PEV_PLATFORM_START_PROGRAM,
    PEV_PLATFORM_CONTINUE_PROGRAM,
    PEV_PLATFORM_PAUSE_ON,
    PEV_PLATFORM_PAUSE_OFF,
    PEV_PLATFORM_PREV_PROGRAM,
    PEV_PLATFORM_NEXT_PROGRAM,
    PEV_PLATFORM_PREV_WORK_ANGLE,
    PEV_PLATFORM_NEXT_WORK_ANGLE,
    PEV_PLATFORM_CHANGE_LIGHT_STATUS,
    PEV_PLATFORM_FREE_ROTATION_LEFT,
    PEV_PLATFORM_FREE_ROTATION_RIGHT,
    PEV_PLATFORM_FREE_ROTATION_STOP,
    PEV_PLATFORM_SET_PLATFORM_MODE,
    PEV_PLATFORM_SET_PROGRAM_SERIES,
    PEV_PLATFORM_NEXT_PROGRAM_SERIE,
    PEV_PLATFORM_PAUSE_AFTER_EACH_STEP,
    PEV_PLATFORM_START_VIDEO_PROGRAM,
    PEV_PLATFORM_STOP_VIDEO_PROGRAM,
    PEV_PLATFORM_CANCEL_VIDEO_PROGRAM,
    PEV_PLATFORM_LASER_CENTERING,
    PEV_PLATFORM_STANDBY_STATUS,
    PEV_PLATFORM_ARM_ANGLE,
    PEV_PLATFORM_ARM_HEIGHT,
    PEV_APPLICATION_CLOSE,
    PEV_STOP_PLATFORM_DETECTION,
};

constexpr int PlatformEventTypeCount = PEV_STOP_PLATFORM_DETECTION + 1;

// The member's name, for instance "PEV_PLATFORM_START_PROGRAM".
std::string PlatformEventTypeName(TPlatformEventType Type);

class TPlatformEvent : public TObject {
public:
    explicit TPlatformEvent(TPlatformEventType Type) : EventType(Type) {}
    TPlatformEventType EventType;
};

#define KV_PLATFORM_EVENT(Name, Type)                                                                        \
    class Name : public TPlatformEvent {                                                                     \
    public:                                                                                                  \
        Name() : TPlatformEvent(Type) {}                                                                     \
    };

#define KV_PLATFORM_VALUE_EVENT(Name, Type, Field)                                                           \
    class Name : public TPlatformEvent {                                                                     \
    public:                                                                                                  \
        explicit Name(int Field##_) : TPlatformEvent(Type), Field(Field##_) {}                               \
        int Field;                                                                                           \
    };

#define KV_PLATFORM_FLAG_EVENT(Name, Type)                                                                   \
    class Name : public TPlatformEvent {                                                                     \
    public:                                                                                                  \
        explicit Name(bool Flag_) : TPlatformEvent(Type), Flag(Flag_) {}                                     \
        bool Flag;                                                                                           \
    };

KV_PLATFORM_EVENT(TPlatformForceStopEvent, PEV_PLATFORM_FORCE_STOP)
KV_PLATFORM_EVENT(TPlatformContinueProgramEvent, PEV_PLATFORM_CONTINUE_PROGRAM)
KV_PLATFORM_EVENT(TPlatformProgramPauseEvent, PEV_PLATFORM_PAUSE_ON)
KV_PLATFORM_EVENT(TPlatformProgramUnPauseEvent, PEV_PLATFORM_PAUSE_OFF)
KV_PLATFORM_EVENT(TPlatformNextProgramEvent, PEV_PLATFORM_NEXT_PROGRAM)
KV_PLATFORM_EVENT(TPlatformPreviousWorkAngleEvent, PEV_PLATFORM_PREV_WORK_ANGLE)
KV_PLATFORM_VALUE_EVENT(TPlatformNextWorkAngleEvent, PEV_PLATFORM_NEXT_WORK_ANGLE, Value)
KV_PLATFORM_EVENT(TPlatformFreeRotationLeftEvent, PEV_PLATFORM_FREE_ROTATION_LEFT)
KV_PLATFORM_EVENT(TPlatformFreeRotationRightEvent, PEV_PLATFORM_FREE_ROTATION_RIGHT)
KV_PLATFORM_VALUE_EVENT(TPlatformSetPlatformModeEvent, PEV_PLATFORM_SET_PLATFORM_MODE, Mode)
KV_PLATFORM_VALUE_EVENT(TPlatformSetProgramSeriesEvent, PEV_PLATFORM_SET_PROGRAM_SERIES, Count)
KV_PLATFORM_EVENT(TPlatformNextProgramSerieEvent, PEV_PLATFORM_NEXT_PROGRAM_SERIE)
KV_PLATFORM_FLAG_EVENT(TPlatformProgramPauseEachStepEvent, PEV_PLATFORM_PAUSE_AFTER_EACH_STEP)
KV_PLATFORM_EVENT(TPlatformStartVideoProgramEvent, PEV_PLATFORM_START_VIDEO_PROGRAM)
KV_PLATFORM_EVENT(TPlatformStopVideoProgramEvent, PEV_PLATFORM_STOP_VIDEO_PROGRAM)
KV_PLATFORM_EVENT(TPlatformCancelVideoProgramEvent, PEV_PLATFORM_CANCEL_VIDEO_PROGRAM)
KV_PLATFORM_FLAG_EVENT(TPlatformLaserCenteringEvent, PEV_PLATFORM_LASER_CENTERING)
KV_PLATFORM_VALUE_EVENT(TPlatformStandbyStatusEvent, PEV_PLATFORM_STANDBY_STATUS, Value)
KV_PLATFORM_VALUE_EVENT(TBoomtrakAngleEvent, PEV_PLATFORM_ARM_ANGLE, Value)
KV_PLATFORM_VALUE_EVENT(TBoomtrakHeightEvent, PEV_PLATFORM_ARM_HEIGHT, Value)
KV_PLATFORM_EVENT(TApplicationClosePlatformEvent, PEV_APPLICATION_CLOSE)
KV_PLATFORM_EVENT(TStopPlatformDetectionEvent, PEV_STOP_PLATFORM_DETECTION)

#undef KV_PLATFORM_EVENT
#undef KV_PLATFORM_VALUE_EVENT
#undef KV_PLATFORM_FLAG_EVENT

class TPlatformPreviousProgramEvent : public TPlatformEvent {
public:
    TPlatformPreviousProgramEvent(int Value_, bool Flag_)
        : TPlatformEvent(PEV_PLATFORM_PREV_PROGRAM), Value(Value_), Flag(Flag_) {}
    int Value;
    bool Flag;
};

class TPlatformChangeLightStateEvent : public TPlatformEvent {
public:
    // Channel, level and section levels are copied; the name is not.
    explicit TPlatformChangeLightStateEvent(const TRequestedLightState& Entry_)
        : TPlatformEvent(PEV_PLATFORM_CHANGE_LIGHT_STATUS) {
        Entry.Channel = Entry_.Channel;
        Entry.Level = Entry_.Level;
        Entry.Sections = Entry_.Sections;
    }
    TRequestedLightState Entry;
};
