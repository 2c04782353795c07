// TCanonCameraDetector: finds Canon cameras once a second and brings each new one into the program.
#include "canon/canon_camera_detector.h"

#include "camera/camera_command_executor.h"
#include "camera/camera_manager.h"
#include "camera/network_cameras.h"
#include "canon/canon_camera.h"
#include "canon/canon_camera_commands.h"
#include "canon/canon_camera_event_listener.h"
#include "core/logger.h"
#include "edsdk/simulator.h"
#include "gphoto/finder.h"
#include "gphoto/library.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QTimer>

#include <mutex>
#include <stdexcept>
#include <string>

namespace {

std::unique_ptr<TCanonCameraDetector> gDetector;

}  // namespace

TCanonCameraDetector::TCanonCameraDetector() : timer_(std::make_unique<QTimer>())
{
    timer_->setInterval(PollInterval);
    // The poll has no work before Initialize: the timer is not running until then.
    QObject::connect(timer_.get(), &QTimer::timeout, [this] {
        if (sdkInitialized_)
            OnTimer();
    });
}

TCanonCameraDetector::~TCanonCameraDetector()
{
    timer_->stop();
    if (sdkInitialized_)
        TerminateSDK();
}

void TCanonCameraDetector::Initialize()
{
    if (sdkInitialized_)
        return;
    const EdsError e = InitializeSDK();
    if (e != eds::err::Ok)
        throw std::runtime_error("Can not initialize Canon SDK. Error: " + std::to_string(e));
    timer_->start();
}

void TCanonCameraDetector::StartDetection()
{
    gphoto::SetPtpIpCameras(NetworkCameras());
    timer_->start();
}

EdsError TCanonCameraDetector::InitializeSDK()
{
    // The bodies at the network addresses of the user's setting are listed with those on USB.
    gphoto::SetPtpIpCameras(NetworkCameras());
    const EdsError e = EdsInitializeSDK();
    sdkInitialized_ = e == eds::err::Ok;
    return e;
}

EdsError TCanonCameraDetector::TerminateSDK()
{
    const EdsError e = EdsTerminateSDK();
    sdkInitialized_ = false;
    return e;
}

std::vector<EdsCameraRef> TCanonCameraDetector::GetCameraRefs()
{
    if (!sdkInitialized_)
        InitializeSDK();
    std::vector<EdsCameraRef> refs;
    EdsCameraListRef list = nullptr;
    if (EdsGetCameraList(&list) != eds::err::Ok)
        return refs;
    std::uint32_t count = 0;
    if (EdsGetChildCount(list, &count) == eds::err::Ok) {
        refs.resize(count);
        for (std::uint32_t i = 0; i < count; ++i)
            EdsGetChildAtIndex(list, static_cast<std::int32_t>(i), &refs[i]);
    }
    EdsRelease(list);
    return refs;
}

EdsCameraRef TCanonCameraDetector::GetFirstCameraRef()
{
    if (!sdkInitialized_)
        InitializeSDK();
    EdsCameraRef first = nullptr;
    EdsCameraListRef list = nullptr;
    if (EdsGetCameraList(&list) != eds::err::Ok)
        return first;
    std::uint32_t count = 0;
    if (EdsGetChildCount(list, &count) == eds::err::Ok && count != 0)
        EdsGetChildAtIndex(list, 0, &first);
    EdsRelease(list);
    return first;
}

std::unique_ptr<TCanonCamera> TCanonCameraDetector::CreateCanonCamera(EdsCameraRef ref)
{
    auto camera = std::make_unique<TCanonCamera>(CameraManager(), ref);
    camera->SetCommandExecutor(std::make_unique<TCanonCommandExecutor>());
    camera->SetEventListener(std::make_unique<TCanonCameraEventListener>(camera.get()));
    camera->SetState(TCamera::StateConnected);
    return camera;
}

TCanonCamera* TCanonCameraDetector::AddNewCamera(EdsCameraRef ref)
{
    if (!ref)
        return nullptr;
    TCameraManager* manager = CameraManager();
    if (manager->FindCameraByName(TCanonCamera::MakeCameraName(ref))) {
        EdsRelease(ref);  // the registered camera holds a reference of its own
        return nullptr;
    }
    std::unique_ptr<TCanonCamera> created = CreateCanonCamera(ref);
    TCanonCamera* camera = created.get();
    if (!manager->AddCamera(std::move(created)))
        return nullptr;
    TCameraCommandExecutor& executor = *camera->CommandExecutor();
    executor.AddCommand(std::make_unique<TCanonGetDeviceInfo>(camera));
    executor.AddCommand(std::make_unique<TCanonSetSpecialPropertiesBeforeSession>(camera));
    executor.AddCommand(std::make_unique<TCanonOpenSession>(camera));
    executor.AddCommand(std::make_unique<TCanonSetPictureDestination>(camera));
    executor.AddCommand(std::make_unique<TCanonSetCameraStateEventHandler>(camera));
    executor.AddCommand(std::make_unique<TCanonSetCameraObjectEventHandler>(camera));
    executor.AddCommand(std::make_unique<TCanonSetCameraPropertyEventHandler>(camera));
    return camera;
}

void TCanonCameraDetector::OnTimer()
{
    TCameraManager* manager = CameraManager();
    if (!manager)
        return;
    std::lock_guard<std::recursive_mutex> guard(CameraCriticalSection());

    for (std::int32_t i = manager->GetCameraCount() - 1; i >= 0; --i) {
        auto* camera = dynamic_cast<TCanonCamera*>(manager->GetCameraByIndex(i));
        if (!camera || camera->State() != TCamera::StateNotConnected)
            continue;
        TCameraCommandExecutor* executor = camera->CommandExecutor();
        if (executor && executor->Busy())
            executor->Timer().stop();  // removed at a later poll, once its command has ended
        else
            manager->RemoveCameraByIndex(i);
    }

    for (EdsCameraRef ref : GetCameraRefs())
        AddNewCamera(ref);

    if (!manager->IsAnyCameraConnected()) {
        EdsCameraRef first = GetFirstCameraRef();
        if (!first)
            return;
        const bool known = manager->FindCameraByName(TCanonCamera::MakeCameraName(first)) != nullptr;
        EdsRelease(first);
        if (known)
            return;
        if (TCanonCamera* camera = AddNewCamera(GetFirstCameraRef()))
            camera->CommandExecutor()->AddCommand(std::make_unique<TCanonSetSpecialPropertiesBeforeSession>(camera));
    }
}

TCanonCameraDetector* CanonCameraDetector()
{
    return gDetector.get();
}

void InitCanonCameraDetector()
{
    eds::sim::SetDeliveryHook([](eds::sim::Task task) {
        if (QCoreApplication* application = QCoreApplication::instance())
            QMetaObject::invokeMethod(application, [task = std::move(task)] { task(); }, Qt::QueuedConnection);
    });
    // What the real bodies' connections have to tell goes into the program's log.
    gphoto::SetLogSink([](const std::string& line) { LogNoThrow(nullptr, line); });
    gDetector = std::make_unique<TCanonCameraDetector>();
}

void FinalizeCanonCameraDetector()
{
    gDetector.reset();
    eds::sim::SetDeliveryHook(nullptr);
    gphoto::SetLogSink(nullptr);
}
