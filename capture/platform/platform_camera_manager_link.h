// The turntable's camera requests sent to the program's camera manager.
#pragma once

#include "platform/platform_camera_link.h"

#include <functional>

class TCameraManager;

class TCameraManagerLink : public IPlatformCameraLink {
public:
    // The manager is looked up at each request (none: the request is dropped, a video answer is false).
    explicit TCameraManagerLink(std::function<TCameraManager*()> Manager);
    TCameraManagerLink();

    void SetPictureName(const std::string& Name) override;
    void SetPicturePath(const std::string& Path) override;
    void TakePicture() override;
    bool VideoRecording(TPlatformVideoRequest Request) override;

private:
    std::function<TCameraManager*()> manager_;
};
