// TNikonObject: one object of a Nikon module's tree (the module, a camera, a shot or its file),
// reached through the module's entry point.
#include "nikon/nikon_object.h"

#include "camera/camera_manager.h"
#include "core/logger.h"
#include "core/uievents.h"
#include "nikon/nikon_camera_commands.h"
#include "nikon/nikon_camera_event_listener.h"
#include "nikon/nikon_module_family.h"
#include "nikon/nikon_texts.h"

#include <QTimer>

#include <atomic>
#include <cinttypes>
#include <cstdio>
#include <exception>
#include <thread>

using namespace maid;

namespace {

TCommandSleep& PassSleep()
{
    static TCommandSleep sleep;
    return sleep;
}

void SleepBetweenPasses()
{
    const std::chrono::milliseconds pause(TNikonObject::AsyncPassDelay);
    if (PassSleep())
        PassSleep()(pause);
    else
        std::this_thread::sleep_for(pause);
}

std::string Hex(std::uint64_t value, int digits)
{
    char text[32];
    std::snprintf(text, sizeof text, "%0*" PRIX64, digits, value);
    return text;
}

std::uint64_t NextSerial()
{
    static std::atomic<std::uint64_t> serial{0};
    return ++serial;
}

bool IsPendingAnswer(std::int32_t answer)
{
    return answer == result::Pending ||
           (answer >= result::CapturePendingFirst && answer <= result::CapturePendingLast);
}

}  // namespace

void SetNikonPassSleep(TCommandSleep sleep)
{
    PassSleep() = std::move(sleep);
}

TNikonObject::TNikonObject(TCameraManager* owner, TNikonObject* parent, std::uint64_t value)
    : TCamera(owner), parent_(parent), serial_(NextSerial()), asyncTimer_(std::make_unique<QTimer>())
{
    Object.clientRef = parent ? parent->Object.clientRef * 100 + value : value;
    DataProcRecord = MaidCallback{reinterpret_cast<void (*)()>(&TNikonObject::DataProc), reinterpret_cast<intptr_t>(this)};
    EventProcRecord =
        MaidCallback{reinterpret_cast<void (*)()>(&TNikonObject::EventProc), reinterpret_cast<intptr_t>(this)};
    if (parent)
        EntryPoint = parent->EntryPoint;
    asyncTimer_->setInterval(AsyncTimerInterval);
    QObject::connect(asyncTimer_.get(), &QTimer::timeout, [this] { OnAsyncTimer(); });
    SetCommandExecutor(std::make_unique<TNikonCommandExecutor>());
    SetEventListener(std::make_unique<TNikonCameraEventListener>(this));
}

TNikonObject::~TNikonObject()
{
    asyncTimer_->stop();
    // The module must not keep calling the procedures of an object that is gone.
    if (opened_)
        CloseObject();
    LogNoThrow(this, "Destroying " + GetCameraName());
}

std::string TNikonObject::GetBatteryLevel()
{
    std::int32_t level = 0;
    if (GetIntegerCapability(cap::BatteryLevel, level) != result::Ok)
        return {};
    return NikonBatteryText(level);
}

void TNikonObject::GetCameraMode(TCameraModeRec& mode)
{
    std::int32_t value = 0;
    const std::int32_t answer = GetIntegerCapability(cap::ShootingMode, value);
    mode.Code = value;
    mode.Name = NikonShootingModeName(value, answer);
    if (answer != result::Ok)
        mode.Kind = TCameraModeRec::KindUnreadable;
    else
        mode.Kind = value == 22 ? TCameraModeRec::KindManual : TCameraModeRec::KindOther;
    ModeKind = mode.Kind;
    ModeName = mode.Name;
}

void TNikonObject::DownloadLiveViewImage()
{
    if (!CanDownloadLiveViewImage())
        return;
    TNikonDownloadLiveViewCommand command(this);
    TCameraCommandResult result;
    command.Execute(result);
    if (result.ResultCode != OKResultCode) {
        Log(this, "TNikonDownloadLiveViewCommand error " + GetErrorText(result.ResultCode));
        return;
    }
    DispatchUIEvent(
        std::make_unique<TCameraPictureSizeInfoUIEvent>(this, LiveViewImageRect.Right, LiveViewImageRect.Bottom));
    // The frame command keeps the zoomed area's height before its width.
    const TRect zoom = GetZoomPosition();
    DispatchUIEvent(std::make_unique<TCameraPictureZoomInfoUIEvent>(this, zoom.Left, zoom.Top, zoom.Bottom, zoom.Right));
}

bool TNikonObject::IsLiveViewActive()
{
    std::uint32_t status = 0;
    const bool read = GetUnsignedCapability(cap::LiveViewStatus, status) == result::Ok;
    if (read)
        SetLiveViewActive(status == 1);
    return read && status == 1;
}

void TNikonObject::GetWhiteBalanceResolution(TCameraWhiteBalanceResolution& resolution)
{
    resolution = NikonWhiteBalanceResolution(parent_ ? parent_->DeviceName() : std::string());
}

std::string TNikonObject::GetCameraName() const
{
    std::string level;
    switch (Object.type) {
    case object::Module:
        level = "Module";
        break;
    case object::Source:
        level = "Source";
        break;
    case object::Item:
        level = "Item";
        break;
    default:
        level = "Unknown (" + std::to_string(Object.type) + ")";
        break;
    }
    const std::uint64_t reference = Object.moduleRef != 0 ? Object.moduleRef : serial_;
    return "TNikonObject:" + level + "[" + DeviceName() + "]:" + Hex(reference & 0xFFFFFFFFu, 8);
}

std::string TNikonObject::GetErrorText(std::int32_t code)
{
    return NikonErrorText(code);
}

std::string TNikonObject::GetShootingModeName(std::int32_t code)
{
    return NikonShootingModeName(code, result::Ok);
}

std::int32_t TNikonObject::Call(std::uint32_t command, std::uint32_t param, std::uint32_t dataType, intptr_t data,
                                bool wait)
{
    if (!EntryPoint)
        return result::UnexpectedError;
    std::shared_ptr<TNikonCompletion> completion;
    intptr_t reference = 0;
    if (wait) {
        completion = std::make_shared<TNikonCompletion>();
        reference = reinterpret_cast<intptr_t>(new std::shared_ptr<TNikonCompletion>(completion));
    }
    const std::int32_t answer = EntryPoint(&Object, command, param, dataType, data, MAIDCompletionProc, reference);
    if (completion)
        DoAsyncLoop(completion);
    return answer;
}

std::int32_t TNikonObject::OpenObject(std::uint32_t id)
{
    if (!EntryPoint)
        return result::UnexpectedError;
    const std::int32_t answer = EntryPoint(parent_ ? &parent_->Object : nullptr, cmd::Open, id, type::ObjectPtr,
                                           reinterpret_cast<intptr_t>(&Object), MAIDCompletionProc, 0);
    opened_ = opened_ || answer == result::Ok;
    return answer;
}

std::int32_t TNikonObject::CloseObject()
{
    opened_ = false;
    return Call(cmd::Close, 0, type::Null, 0, false);
}

std::int32_t TNikonObject::EnumChildren()
{
    return Call(cmd::EnumChildren, 0, type::Null, 0, true);
}

std::int32_t TNikonObject::GetCapability(std::uint32_t capability, std::uint32_t dataType, void* data)
{
    return Call(cmd::CapGet, capability, dataType, reinterpret_cast<intptr_t>(data), true);
}

std::int32_t TNikonObject::SetCapability(std::uint32_t capability, std::uint32_t dataType, intptr_t data)
{
    const std::int32_t answer = Call(cmd::CapSet, capability, dataType, data, true);
    if (answer != result::Ok)
        Log(this, "TNikonObject.SetCapability Error [Capability: " + std::to_string(capability) +
                      ", Data: " + std::to_string(data) + "]: " + std::to_string(answer));
    return answer;
}

std::int32_t TNikonObject::StartCapability(std::uint32_t capability, const std::shared_ptr<TNikonCompletion>& completion)
{
    if (!EntryPoint)
        return result::UnexpectedError;
    const intptr_t reference =
        completion ? reinterpret_cast<intptr_t>(new std::shared_ptr<TNikonCompletion>(completion)) : 0;
    const std::int32_t answer =
        EntryPoint(&Object, cmd::CapStart, capability, type::Null, 0, MAIDCompletionProc, reference);
    if (answer != result::Ok)
        Log(this, "TNikonObject.StartCapability Error [Capability: " + std::to_string(capability) +
                      "]: " + std::to_string(answer));
    return answer;
}

std::int32_t TNikonObject::StartCapabilityAndWait(std::uint32_t capability)
{
    auto completion = std::make_shared<TNikonCompletion>();
    const std::int32_t answer = StartCapability(capability, completion);
    if (answer != result::Ok && !IsPendingAnswer(answer))
        return answer;
    DoAsyncLoop(completion);
    return completion->Count > 0 ? completion->Result : answer;
}

std::int32_t TNikonObject::GetCapabilityCount(std::uint32_t& count)
{
    return Call(cmd::CapCount, 0, type::UnsignedPtr, reinterpret_cast<intptr_t>(&count), true);
}

std::int32_t TNikonObject::GetCapabilityInfo(MaidCapInfo* infos, std::uint32_t count)
{
    return Call(cmd::CapInfo, count, type::CapInfoPtr, reinterpret_cast<intptr_t>(infos), true);
}

std::int32_t TNikonObject::GetCapabilityArray(std::uint32_t capability, std::uint32_t dataType, void* data)
{
    return Call(cmd::CapGetArray, capability, dataType, reinterpret_cast<intptr_t>(data), true);
}

std::int32_t TNikonObject::DoAsyncLoop(const std::shared_ptr<TNikonCompletion>& completion)
{
    if (!EntryPoint)
        return result::UnexpectedError;
    std::int32_t answer = result::Pending;
    int passes = MaxAsyncPasses;
    do {
        if (completion && completion->Count != 0)
            break;
        answer = EntryPoint(nullptr, cmd::Async, 0, type::Null, 0, nullptr, 0);
        SleepBetweenPasses();
        --passes;
    } while (completion && answer == result::Pending && passes > 0);
    if (completion && passes == 0 && completion->Count == 0)
        Log(this, "DoAsyncLoop: stopped due to maxLoopCounter limit!");
    return answer;
}

std::int32_t TNikonObject::GetUnsignedCapability(std::uint32_t capability, std::uint32_t& value)
{
    return GetCapability(capability, type::UnsignedPtr, &value);
}

std::int32_t TNikonObject::SetUnsignedCapability(std::uint32_t capability, std::uint32_t value)
{
    return SetCapability(capability, type::Unsigned, static_cast<intptr_t>(value));
}

std::int32_t TNikonObject::GetEnumCapability(std::uint32_t capability, MaidEnum& value)
{
    return GetCapability(capability, type::EnumPtr, &value);
}

std::int32_t TNikonObject::SetEnumCapability(std::uint32_t capability, MaidEnum& value)
{
    return SetCapability(capability, type::EnumPtr, reinterpret_cast<intptr_t>(&value));
}

std::int32_t TNikonObject::GetIntegerCapability(std::uint32_t capability, std::int32_t& value)
{
    return GetCapability(capability, type::IntegerPtr, &value);
}

bool TNikonObject::SetLiveViewStatus(std::uint32_t value)
{
    return SetUnsignedCapability(cap::LiveViewStatus, value) == result::Ok;
}

std::int32_t TNikonObject::GetAutoFocusStatus(std::uint32_t& value)
{
    return GetUnsignedCapability(cap::AutofocusStatus, value);
}

void TNikonObject::ReportAutoFocusStatus()
{
    std::uint32_t status = 0;
    GetAutoFocusStatus(status);
    DispatchUIEvent(std::make_unique<TCameraAutoFocusStatusInfoUIEvent>(this, status != 3 && status != 4));
}

MaidCapInfo TNikonObject::FindCapabilityInfo(std::uint32_t id) const
{
    for (const MaidCapInfo& info : Capabilities) {
        if (info.id == id)
            return info;
    }
    return MaidCapInfo{};
}

bool TNikonObject::HasCapability(std::uint32_t id) const
{
    for (const MaidCapInfo& info : Capabilities) {
        if (info.id == id)
            return true;
    }
    return false;
}

std::int32_t TNikonObject::CheckCapabilityOperation(std::uint32_t id, std::uint32_t operations) const
{
    if (!HasCapability(id))
        return result::NotSupported;
    return (FindCapabilityInfo(id).operations & operations) == operations ? result::Ok : result::NotSupported;
}

void TNikonObject::SetAsyncTimerEnabled(bool enabled)
{
    if (enabled)
        asyncTimer_->start();
    else
        asyncTimer_->stop();
}

bool TNikonObject::AsyncTimerEnabled() const
{
    return asyncTimer_->isActive();
}

void TNikonObject::OnAsyncTimer()
{
    // The module rests while a camera is open: that camera's polling lets go of its closed siblings.
    if (!parent_)
        RemoveClosedSources();
    else if (Object.type == object::Source && State() == StateConnected)
        parent_->RemoveClosedSources();  // only closed cameras go: never this one
    QueueCommand(std::make_unique<TNikonAsyncLoopCommand>(this));
}

void TNikonObject::RemoveClosedSources()
{
    TCameraManager* manager = Manager();
    // A disconnection still queued for the user interface names its camera: that camera stays until
    // the event has been delivered.
    if (!manager || manager->UIEventManager().QueuedCount() > 0)
        return;
    for (std::int32_t i = manager->GetCameraCount() - 1; i >= 0; --i) {
        auto* source = dynamic_cast<TNikonObject*>(manager->GetCameraByIndex(i));
        if (!source || source->Parent() != this || source->State() != StateNotConnected)
            continue;
        const TCameraCommandExecutor* executor = source->CommandExecutor();
        if (executor && executor->Busy())
            continue;  // removed at a later pass, once its command has ended
        manager->RemoveCameraByIndex(i);
    }
}

TNikonObject* TNikonObject::SourceOfData() const
{
    return parent_ ? parent_->parent_ : nullptr;
}

void TNikonObject::MAIDCompletionProc(MaidObject*, std::uint32_t, std::uint32_t, std::uint32_t, intptr_t,
                                      intptr_t reference, std::int32_t result)
{
    if (!reference)
        return;
    auto* holder = reinterpret_cast<std::shared_ptr<TNikonCompletion>*>(reference);
    (*holder)->Result = result;
    ++(*holder)->Count;
    delete holder;
}

void TNikonObject::EventProc(intptr_t reference, std::uint32_t event, intptr_t data)
{
    auto* self = reinterpret_cast<TNikonObject*>(reference);
    try {
        self->OnEvent(event, data);
    } catch (const std::exception& e) {
        LogNoThrow(self, std::string("EventProc failed: ") + e.what());
    }
}

std::int32_t TNikonObject::DataProc(intptr_t reference, void* dataInfo, void* data)
{
    auto* self = reinterpret_cast<TNikonObject*>(reference);
    TNikonObject* source = self->SourceOfData();
    TCameraCommandResult result;
    try {
        Log(self, "Data Event Proc");
        const std::uint32_t kind = *static_cast<const std::uint32_t*>(dataInfo);
        if (!source || kind < filedata::File || kind > filedata::Movie)
            return 0;
        TNikonDownloadPictureCommand download(source, self, static_cast<const MaidDataInfo*>(dataInfo), data);
        download.Execute(result);
    } catch (const std::exception& e) {
        result.ResultCode = TCameraCommandResult::ExceptionResultCode;
        result.ErrorText = e.what();
        result.Kind = TCameraCommandResult::KindDownloadPicture;
    }
    if (source && result.ResultCode != OKResultCode)
        source->ReportFailedDownload(result);
    return 0;
}

void TNikonObject::ReportFailedDownload(TCameraCommandResult result)
{
    if (result.ErrorText.empty())
        result.ErrorText = GetErrorText(result.ResultCode);
    PostUIEvent(std::make_unique<TCameraCommandErrorUIEvent>(this, result));
}

void TNikonObject::OnEvent(std::uint32_t event, intptr_t data)
{
    Log(this, "Received Nikon event " + Hex(event, 8) + " from Client " + GetCameraName() + " - data: $" +
                  Hex(static_cast<std::uint64_t>(data), 4));
    const auto id = static_cast<std::uint32_t>(data);
    switch (event) {
    case event::AddChild:
    case event::AddChildInCard:
        if (Object.type == object::Module)
            AddSource(id);
        else if (Object.type == object::Source)
            AddShot(id);
        else if (Object.type == object::Item)
            Log(this, "Add Data Child id:" + std::to_string(data));
        break;
    case event::RemoveChild:
        if (Object.type == object::Module)
            RemoveSource(id);
        else if (Object.type == object::Source)
            Log(this, "Remove source");
        else if (Object.type == object::Item)
            Log(this, "Remove item");
        break;
    case event::CaptureComplete:
        Log(this, "Capture complete");
        break;
    case event::AddPreviewImage:
        if (Object.type == object::Source)
            Log(this, "Source AddPreviewImage - data: " + std::to_string(data));
        break;
    case event::CapChange:
        if (id == cap::AutofocusStatus)
            ReportAutoFocusStatus();
        break;
    default:
        break;
    }
}

void TNikonObject::AddSource(std::uint32_t id)
{
    Log(this, "Add Source id:" + std::to_string(id));
    TCameraManager* manager = Manager();
    if (!manager)
        return;
    // A camera plugged in again finds the port of its closed predecessor free.
    RemoveClosedSources();
    SetAsyncTimerEnabled(false);
    CommandExecutor()->Timer().stop();
    auto created = std::make_unique<TNikonObject>(manager, this, id);
    TNikonObject* source = created.get();
    if (!manager->AddCamera(std::move(created)))
        return;
    source->SetState(StateConnected);
    TCameraCommandExecutor& executor = *source->CommandExecutor();
    executor.AddCommand(std::make_unique<TNikonOpenCommand>(source, id));
    executor.AddCommand(std::make_unique<TNikonSetEventProcCommand>(source));
    executor.AddCommand(std::make_unique<TNikonGetDeviceInfoCommand>(source));
    executor.AddCommand(std::make_unique<TNikonGetCapabilitiesCommand>(source));
    source->QueuePropertyLists();
}

void TNikonObject::QueuePropertyLists()
{
    for (TUIEventType list : {UEV_CAMERA_IMAGE_SIZE_LIST, UEV_CAMERA_IMAGE_QUALITY_LIST, UEV_CAMERA_SHUTTER_SPEED_LIST,
                              UEV_CAMERA_APERTURE_SIZE_LIST, UEV_CAMERA_ISO_SPEED_LIST,
                              UEV_CAMERA_WHITE_BALANCE_RESOLUTION, UEV_CAMERA_WHITE_BALANCE_PROGRAM_LIST,
                              UEV_CAMERA_AF_STATUS_INFO})
        QueueCommand(std::make_unique<TNikonGetCameraPropertyCommand>(this, list));
}

void TNikonObject::AddShot(std::uint32_t id)
{
    Log(this, "Add Item id:" + std::to_string(id));
    auto item = std::make_unique<TNikonObject>(Manager(), this, id);
    item->SetState(StateConnected);
    RunNikonCommand<TNikonOpenCommand>(item.get(), id);
    RunNikonCommand<TNikonSetEventProcCommand>(item.get());
    RunNikonCommand<TNikonGetCapabilitiesCommand>(item.get());
    RunNikonCommand<TNikonEnumChildrenCommand>(item.get());
    std::uint32_t dataTypes = 0;
    if (NikonGetUnsignedValue(*item, cap::DataTypes, dataTypes) == result::Ok) {
        const std::uint32_t kind = (dataTypes & datatypes::Image) ? datatypes::Image
                                   : (dataTypes & datatypes::Video) ? datatypes::Video
                                                                    : 0;
        if (kind != 0) {
            auto file = std::make_unique<TNikonObject>(Manager(), item.get(), kind);
            file->SetState(StateConnected);
            RunNikonCommand<TNikonOpenCommand>(file.get(), kind);
            if (kind == datatypes::Image) {
                if (RunNikonCommand<TNikonSetDataProcCommand>(file.get()) == result::Ok) {
                    // A transfer that failed before any block came would otherwise lose the picture unseen.
                    TCameraCommandResult acquired;
                    acquired.ResultCode = RunNikonCommand<TNikonAcquireCommand>(file.get());
                    acquired.Kind = TCameraCommandResult::KindDownloadPicture;
                    if (acquired.ResultCode != result::Ok)
                        ReportFailedDownload(acquired);
                }
            } else {
                RunNikonCommand<TNikonDownloadVideoCommand>(file.get());
            }
            RunNikonCommand<TNikonCloseCommand>(file.get());
        }
    }
    RunNikonCommand<TNikonCloseCommand>(item.get());
}

void TNikonObject::RemoveSource(std::uint32_t id)
{
    if (TCameraManager* manager = Manager()) {
        for (std::int32_t i = manager->GetCameraCount() - 1; i >= 0; --i) {
            auto* source = dynamic_cast<TNikonObject*>(manager->GetCameraByIndex(i));
            if (source && source->Parent() == this && source->Object.id == id)
                RunNikonCommand<TNikonCloseCommand>(source);
        }
    }
    SetAsyncTimerEnabled(true);
    CommandExecutor()->Timer().start();
}
