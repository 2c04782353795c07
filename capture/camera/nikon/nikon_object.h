// TNikonObject: one object of a Nikon module's tree (the module, a camera, a shot or its file),
// reached through the module's entry point.
#pragma once

#include "camera/camera.h"
#include "camera/camera_command_executor.h"
#include "maid/maid.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class QTimer;
class TCameraManager;

// What a waited call's completion leaves: shared with the completion procedure, so a completion
// that comes after the caller stopped waiting finds it still there.
struct TNikonCompletion {
    std::int32_t Count = 0;
    std::int32_t Result = 0;
};

// The pause after each asynchronous pass of a wait; tests replace it.
void SetNikonPassSleep(TCommandSleep sleep);

class TNikonObject : public TCamera {
public:
    static constexpr std::int32_t OKResultCode = 0;
    static constexpr std::int32_t BusyResultCode = 152;
    static constexpr int MaxAsyncPasses = 100;
    static constexpr int AsyncPassDelay = 10;  // ms
    static constexpr int AsyncTimerInterval = 1000;  // ms

    // A module (no parent) gets ClientRef 1; a child gets its parent's ClientRef * 100 + Value.
    TNikonObject(TCameraManager* owner, TNikonObject* parent, std::uint64_t value);
    ~TNikonObject() override;

    std::int32_t GetOKResultCode() const override { return OKResultCode; }
    std::int32_t GetBusyResultCode() const override { return BusyResultCode; }
    std::string GetBatteryLevel() override;
    void GetCameraMode(TCameraModeRec& mode) override;
    std::string GetVendorName() const override { return "Nikon"; }
    void DownloadLiveViewImage() override;
    bool IsLiveViewActive() override;
    void GetWhiteBalanceResolution(TCameraWhiteBalanceResolution& resolution) override;
    // "TNikonObject:<level>[<device name>]:<module reference's low 32 bits in hexadecimal>"; before the
    // module has opened the object (no reference yet) the object's own serial number stands there, so
    // that no two registered objects share a name.
    std::string GetCameraName() const override;
    std::string GetErrorText(std::int32_t code) override;
    std::int32_t GetSaveTo() override { return 0; }
    std::string GetShootingModeName(std::int32_t code) override;

    // ---- the module's operations on this object; the answer is the entry point's ----
    std::int32_t OpenObject(std::uint32_t id);
    std::int32_t CloseObject();
    std::int32_t EnumChildren();
    std::int32_t GetCapability(std::uint32_t capability, std::uint32_t dataType, void* data);
    std::int32_t SetCapability(std::uint32_t capability, std::uint32_t dataType, intptr_t data);
    // The caller waits with DoAsyncLoop on Completion.
    std::int32_t StartCapability(std::uint32_t capability, const std::shared_ptr<TNikonCompletion>& completion);
    // Starts and waits; the completion's answer when it came, else the entry point's.
    std::int32_t StartCapabilityAndWait(std::uint32_t capability);
    std::int32_t GetCapabilityCount(std::uint32_t& count);
    std::int32_t GetCapabilityInfo(MaidCapInfo* infos, std::uint32_t count);
    std::int32_t GetCapabilityArray(std::uint32_t capability, std::uint32_t dataType, void* data);
    // Asynchronous passes until the completion came (at most MaxAsyncPasses), or one pass without one.
    std::int32_t DoAsyncLoop(const std::shared_ptr<TNikonCompletion>& completion);

    std::int32_t GetUnsignedCapability(std::uint32_t capability, std::uint32_t& value);
    std::int32_t SetUnsignedCapability(std::uint32_t capability, std::uint32_t value);
    std::int32_t GetEnumCapability(std::uint32_t capability, MaidEnum& value);
    std::int32_t SetEnumCapability(std::uint32_t capability, MaidEnum& value);
    std::int32_t GetIntegerCapability(std::uint32_t capability, std::int32_t& value);
    bool SetLiveViewStatus(std::uint32_t value);
    std::int32_t GetAutoFocusStatus(std::uint32_t& value);
    void ReportAutoFocusStatus();

    void SetCapabilities(std::vector<MaidCapInfo> capabilities) { Capabilities = std::move(capabilities); }
    // A zeroed record when the capability is not listed.
    MaidCapInfo FindCapabilityInfo(std::uint32_t id) const;
    bool HasCapability(std::uint32_t id) const;
    // 0 when the capability is listed with all the operation bits, else -127.
    std::int32_t CheckCapabilityOperation(std::uint32_t id, std::uint32_t operations) const;
    void SetAsyncTimerEnabled(bool enabled);
    bool AsyncTimerEnabled() const;
    // The timer's handler: one asynchronous pass queued on the object's executor; a module's or a
    // camera's pass also lets go of the module's closed cameras.
    void OnAsyncTimer();
    // Removes from the camera manager the closed sources of this module whose disconnection has reached
    // the user interface and whose executor is idle.
    void RemoveClosedSources();

    TNikonObject* Parent() const { return parent_; }
    // The source that stores a data object's file: the data object's grandparent.
    TNikonObject* SourceOfData() const;

    // The module's procedures; their references are the object they were installed on.
    static void MAIDCompletionProc(MaidObject* object, std::uint32_t command, std::uint32_t param,
                                   std::uint32_t dataType, intptr_t data, intptr_t reference, std::int32_t result);
    static void EventProc(intptr_t reference, std::uint32_t event, intptr_t data);
    static std::int32_t DataProc(intptr_t reference, void* dataInfo, void* data);

    MaidCallback DataProcRecord{};
    MaidEntryPointProc EntryPoint = nullptr;
    MaidCallback EventProcRecord{};
    MaidObject Object{};  // type, id and module reference are set by the module when opened
    std::vector<MaidCapInfo> Capabilities;
    TRect LiveViewImageRect;  // 0, 0 and the size of the picture of the last live-view frame

    // Reads the value lists (sizes, qualities, exposure, white balance, focus points) and sends them to the UI.
    void QueuePropertyLists();

private:
    void OnEvent(std::uint32_t event, intptr_t data);
    void AddSource(std::uint32_t id);
    void AddShot(std::uint32_t id);
    // A picture that did not come over: the error event with the download's kind.
    void ReportFailedDownload(TCameraCommandResult result);
    void RemoveSource(std::uint32_t id);
    std::int32_t Call(std::uint32_t command, std::uint32_t param, std::uint32_t dataType, intptr_t data,
                      bool wait);

    TNikonObject* parent_;
    std::uint64_t serial_;
    std::unique_ptr<QTimer> asyncTimer_;
    bool opened_ = false;
};
