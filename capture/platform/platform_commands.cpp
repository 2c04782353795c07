#include "platform/platform_commands.h"

#include "core/uievents.h"
#include "platform/platform.h"
#include "platform/platform_delay.h"
#include "platform/platform_detector.h"
#include "platform/platform_log.h"
#include "platform/platform_manager.h"

namespace {

void Report(TPlatform& platform, std::unique_ptr<TUIEvent> event) {
    if (platform.Manager)
        platform.Manager->Report(std::move(event));
}

} // namespace

void TPlatformStartProgramCommand::Execute(TPlatformCommandResult& Result) {
    Result.Code = Platform->StartProgram();
}

void TPlatformContinueProgramCommand::Execute(TPlatformCommandResult& Result) {
    Result.Code = Platform->ContinueProgram();
}

void TPlatformStopProgramCommand::Execute(TPlatformCommandResult& Result) {
    Result.Code = Platform->StopProgram();
}

void TPlatformForceStopProgramCommand::Execute(TPlatformCommandResult& Result) {
    Result.Code = Platform->ForceStopProgram();
}

void TPlatformFinalizeProgramCommand::Execute(TPlatformCommandResult& Result) {
    Result.Code = Platform->FinalizeProgram();
}

void TPlatformPauseOnCommand::Execute(TPlatformCommandResult& Result) {
    Platform->PauseOn();
    Result.Code = 0;
}

void TPlatformPauseOffCommand::Execute(TPlatformCommandResult& Result) {
    Platform->PauseOff();
    Result.Code = 0;
}

void TPlatformSetPauseAfterEachStepCommand::Execute(TPlatformCommandResult& Result) {
    Platform->Settings->PauseAfterEachStep = Flag;
    Result.Code = 0;
}

void TPlatformNextProgramSerieCommand::Execute(TPlatformCommandResult& Result) {
    Result.Code = Platform->NextProgramSerie();
}

void TPlatformSetProgramSeriesCommand::Execute(TPlatformCommandResult& Result) {
    Platform->SetProgramSeries(Count);
    Result.Code = 0;
}

void TPlatformNextProgramCommand::Execute(TPlatformCommandResult& Result) {
    Platform->Settings->RequestedSteps = -1;
    Result.Code = Platform->NextProgram();
}

void TPlatformPreviousProgramCommand::Execute(TPlatformCommandResult& Result) {
    Platform->Settings->RequestedSteps = -1;
    Result.Code = Platform->PreviousProgram(Value, Flag);
}

void TPlatformNextWorkAngleCommand::Execute(TPlatformCommandResult& Result) {
    Platform->Settings->RequestedWorkAngle = -1;
    Result.Code = Platform->NextWorkAngle(Value);
}

void TPlatformPreviousWorkAngleCommand::Execute(TPlatformCommandResult& Result) {
    Platform->Settings->RequestedWorkAngle = -1;
    Result.Code = Platform->PreviousWorkAngle();
}

void TPlatformSwitchLightCommand::Execute(TPlatformCommandResult& Result) {
    Result.Code = Platform->SwitchLight(Entry);
    if (Result.Code != 0)
        Result.Message = FORMAT("Can not find light \"%d\"", Entry.Channel);
}

TPlatformUpdateLightStatusCommand::TPlatformUpdateLightStatusCommand(TPlatform* Platform_, int Code_,
                                                                     int Channel_, int Level_, int Value2_,
                                                                     int Value3_)
    : TPlatformCommand(Platform_), Code(Code_), Channel(Channel_), Level(Level_), Value2(Value2_),
      Value3(Value3_) {
    // Whole-light levels travel in tenths unless the device dims in single percents; section levels
    // always travel in percent, as they are sent.
    if (Platform && Platform->GetLightReactionPercentage() != 1 &&
        !Platform->IsSectionReport(Channel, Value3))
        Level = Level <= 10 ? Level * 10 : 100;
}

void TPlatformUpdateLightStatusCommand::Execute(TPlatformCommandResult& Result) {
    Result.Code = 0;
    if (!Platform->ApplyLightReport(Code, Channel, Level, Value2, Value3))
        return;
    Report(*Platform, std::make_unique<TPlatformUpdateLightStatusUIEvent>(
                          Platform, Platform->GetLightByChannel(Channel)));
    if (Platform->AreAllLightsOff())
        Report(*Platform, std::make_unique<TPlatformAllLightsTurnedOffUIEvent>(Platform));
    else if (Platform->AreAllLightsAt100Percent())
        Report(*Platform, std::make_unique<TPlatformAllLightsTurnedOn100PercentUIEvent>(Platform));
    if (Platform->ConfirmRequestedLights())
        Report(*Platform, std::make_unique<TPlatformAllLightsSetUIEvent>(Platform));
}

void TPlatformFreeRotationLeftCommand::Execute(TPlatformCommandResult& Result) {
    Result.Code = Platform->FreeRotationLeft();
}

void TPlatformFreeRotationRightCommand::Execute(TPlatformCommandResult& Result) {
    Result.Code = Platform->FreeRotationRight();
}

void TPlatformFreeRotationStopCommand::Execute(TPlatformCommandResult& Result) {
    Result.Code = Platform->FreeRotationStop();
}

void TPlatformStartVideoNewCommunicationCommand::Execute(TPlatformCommandResult& Result) {
    Result.Code = Platform->StartVideoNewCommunication();
}

void TPlatformSetPlatformModeCommand::Execute(TPlatformCommandResult& Result) {
    Result.Code = Platform->SendCommandByte(static_cast<std::uint8_t>(Mode));
}

void TPlatformUpdateLaserCenteringStatusCommand::Execute(TPlatformCommandResult& Result) {
    Report(*Platform, std::make_unique<TPlatformLaserCenteringStatusUIEvent>(Platform, Status));
    Result.Code = 0;
}

void TPlatformUpdateStandbyStatusCommand::Execute(TPlatformCommandResult& Result) {
    Platform->StandbyStatus = Status;
    Report(*Platform, std::make_unique<TPlatformStandbyStatusUIEvent>(Platform, Status));
    Result.Code = 0;
}

void TApplicationClosePlatformCommand::Execute(TPlatformCommandResult& Result) {
    if (Detector)
        Detector->Stop();
    Result.Code = Platform->ForceStopProgram();
    if (Result.Code == 0) {
        PlatformWait(500);
        Result.Code = Platform->Disconnect();
    }
    if (Result.Code == 0)
        Report(*Platform, std::make_unique<TApplicationCloseUIEvent>(Platform));
}

void TStopPlatformDetectionCommand::Execute(TPlatformCommandResult&) {
    if (Detector)
        Detector->Stop();
}
