// TCanonCamera: one Canon camera reached through the Canon SDK layer.
#pragma once

#include "camera/camera.h"
#include "edsdk/edsdk.h"

#include <cstdint>
#include <string>

class TCameraManager;

// Picture type code of a downloaded item: from the SDK's format code, else from the file name's
// extension (movies).
std::int32_t CanonPictureType(std::uint32_t format, const std::string& fileName);

// The accepted focus points of the SDK's focus information (valid, with a size), at most as many
// as the record holds.
TCameraFocusInfo CanonFocusInfo(const EdsFocusInfo& info);

class TCanonCamera : public TCamera {
public:
    static constexpr std::int32_t OKResultCode = 0;
    static constexpr std::int32_t BusyResultCode = 129;

    // Takes over Ref: it is released when the camera is freed.
    TCanonCamera(TCameraManager* owner, EdsCameraRef ref);
    ~TCanonCamera() override;

    // "TCanonCamera:" and the reference's low 32 bits as 8 upper-case hexadecimal digits.
    static std::string MakeCameraName(EdsCameraRef ref);

    std::int32_t GetOKResultCode() const override { return OKResultCode; }
    std::int32_t GetBusyResultCode() const override { return BusyResultCode; }
    std::string GetBatteryLevel() override;
    void GetCameraMode(TCameraModeRec& mode) override;
    std::string GetVendorName() const override { return "Canon"; }
    void DownloadLiveViewImage() override;
    bool IsLiveViewActive() override;
    void GetWhiteBalanceResolution(TCameraWhiteBalanceResolution& resolution) override;
    std::string GetCameraName() const override { return CameraName; }
    std::string GetErrorText(std::int32_t code) override;
    std::int32_t GetSaveTo() override;
    std::string GetShootingModeName(std::int32_t code) override;

    // A 32-bit property; 0 when its size cannot be had.
    std::int32_t GetPropertyValue(std::uint32_t propertyId);
    EdsError StartLiveViewOutput();
    // 0 when the output is off already.
    EdsError StopLiveViewOutput();
    EdsError ReadFocusInfo();
    void ReadAutoFocusMode();
    void ReadDOFPreview();
    // What a change the camera reports leads to.
    void PropertyChanged(std::uint32_t propertyId);

    // The SDK's callbacks; the context is the camera.
    static EdsError HandleStateEvent(std::uint32_t event, std::uint32_t param, void* context);
    static EdsError HandleObjectEvent(std::uint32_t event, EdsBaseRef item, void* context);
    static EdsError HandlePropertyEvent(std::uint32_t event, std::uint32_t propertyId, std::uint32_t param,
                                        void* context);

    EdsCameraRef CameraRef;
    std::int32_t DOFPreview = 0;
    std::int32_t AEModeBeforeMovie = 0;
    std::string CameraName;
    EdsCapacity Capacity{0x7FFFFFFF, 0x1000, 1};
};
