// What the video creator asks of the camera and the turntable while it records a movie.
#pragma once

#include <functional>
#include <memory>
#include <string>

class IVideoRecordingDevices {
public:
    virtual ~IVideoRecordingDevices() = default;
    virtual bool PlatformConnected() = 0;
    virtual bool CameraConnected() = 0;
    // Pauses or resumes the cameras' live-view timer.
    virtual void SetLiveViewTimerEnabled(bool enabled) = 0;
    // The next download of the current camera: its name pattern and folder.
    virtual void SetCameraPictureNameAndPath(const std::string& name, const std::string& path) = 0;
    // Sends the turntable's video-program start; false when the turntable refused it.
    virtual bool StartVideoProgram() = 0;
    virtual bool VideoProgramRunning() = 0;
    virtual void StopVideoProgram() = 0;
    virtual void CancelVideoProgram() = 0;
    // The hook called at the start of every video-program step; an empty one removes it.
    virtual void SetVideoStepHook(std::function<void(int step)> hook) = 0;
};

// The program's camera manager and turntable manager (either may be missing).
std::shared_ptr<IVideoRecordingDevices> MakeProgramRecordingDevices();
