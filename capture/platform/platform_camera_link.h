// What the turntable layer asks of the cameras during program series and the video program.
#pragma once

#include <string>

enum class TPlatformVideoRequest { Initialize, Start, Stop, Cancel };

// The camera manager's side, seen from the turntable: each request goes to the current camera, or to
// all cameras, as the camera manager decides.
class IPlatformCameraLink {
public:
    virtual ~IPlatformCameraLink() = default;
    virtual void SetPictureName(const std::string& Name) = 0;
    virtual void SetPicturePath(const std::string& Path) = 0;
    virtual void TakePicture() = 0;
    // The camera manager's answer; false when the cameras refuse.
    virtual bool VideoRecording(TPlatformVideoRequest Request) = 0;
};
