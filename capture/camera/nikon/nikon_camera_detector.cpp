// TNikonCameraDetector: loads the camera modules of the module list and starts their connections.
#include "nikon/nikon_camera_detector.h"

#include "camera/camera_command_executor.h"
#include "camera/camera_manager.h"
#include "camera/network_cameras.h"
#include "core/app_paths.h"
#include "core/logger.h"
#include "maid/module_host.h"
#include "maid/module_library.h"
#include "nikon/nikon_camera_commands.h"
#include "nikon/nikon_module_list.h"
#include "nikon/nikon_object.h"

#include <fstream>
#include <sstream>
#include <stdexcept>

namespace {

std::unique_ptr<TNikonCameraDetector> gDetector;

std::string ReadWholeFile(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    if (!file)
        return {};
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

std::string Describe(const char* failure, const maid::LoadError& error)
{
    return std::string(failure) + std::to_string(error.number) + " (" + error.text + ")";
}

}  // namespace

TNikonCameraDetector::TNikonCameraDetector() = default;

TNikonCameraDetector::~TNikonCameraDetector()
{
    UnloadModules();
}

bool TNikonCameraDetector::CommandRunning() const
{
    const auto running = [](const TNikonObject* object) {
        return object->CommandExecutor() && object->CommandExecutor()->Busy();
    };
    for (const auto& module : modules_) {
        if (running(module.get()))
            return true;
    }
    if (TCameraManager* manager = CameraManager()) {
        for (std::int32_t i = manager->GetCameraCount() - 1; i >= 0; --i) {
            const auto* source = dynamic_cast<const TNikonObject*>(manager->GetCameraByIndex(i));
            if (source && running(source))
                return true;
        }
    }
    return false;
}

void TNikonCameraDetector::Initialize()
{
    // A command that opened a box pumps the event loop; the detect button must not free its objects.
    if (CommandRunning()) {
        Log(this, "Nikon modules are busy with a command; they are not loaded again now");
        throw std::runtime_error("Can not initialize Nikon SDK");
    }
    UnloadModules();
    initialized_ = LoadModules();
    if (!initialized_)
        throw std::runtime_error("Can not initialize Nikon SDK");
    for (const auto& module : modules_) {
        TCameraCommandExecutor& executor = *module->CommandExecutor();
        executor.AddCommand(std::make_unique<TNikonOpenCommand>(module.get(), 0));
        executor.AddCommand(std::make_unique<TNikonGetDeviceInfoCommand>(module.get()));
        executor.AddCommand(std::make_unique<TNikonSetEventProcCommand>(module.get()));
        currentModule_ = module.get();
        module->EnumChildren();
    }
}

bool TNikonCameraDetector::LoadModules()
{
    for (const std::string& name : NikonModuleNames(ReadWholeFile(GetNikonModulesListPath())))
        InitializeNikonModules(name);
    return true;
}

void TNikonCameraDetector::InitializeNikonModules(const std::string& name)
{
    try {
        maid::LoadError error;
        std::unique_ptr<maid::ModuleLibrary> library = maid::ModuleLibrary::Open(name + ".md3", GetAppDir(), error);
        if (!library)
            throw std::runtime_error(Describe("LoadLibrary Failed. GetLastError: ", error));
        const MaidEntryPointProc entryPoint = library->EntryPoint(error);
        if (!entryPoint)
            throw std::runtime_error(Describe("GetProcAddress Failed. GetLastError: ", error));
        // A module that reaches bodies on the network takes the user's addresses and writes to the log.
        maid::LoadError none;
        if (auto host = reinterpret_cast<MaidModuleHostProc>(library->Find(kModuleHostSymbol, none))) {
            const std::string addresses = NetworkCameras();
            const MaidModuleHost offer{addresses.c_str(), [](const char* line) { LogNoThrow(nullptr, line); }};
            host(&offer);
        }
        Log(this, "InitializeNikonModules: loading module \"" + name + "\" success");
        auto module = std::make_unique<TNikonObject>(CameraManager(), nullptr, 1);
        module->EntryPoint = entryPoint;
        module->SetState(TNikonObject::StateConnected);
        libraries_.push_back(std::move(library));
        modules_.push_back(std::move(module));
    } catch (const std::exception& e) {
        Log(this, "InitializeNikonModules: exception loading module \"" + name + "\"!: " + e.what());
    }
}

void TNikonCameraDetector::UnloadModules()
{
    // The cameras a module announced call into its library: they go first.
    if (TCameraManager* manager = CameraManager()) {
        for (std::int32_t i = manager->GetCameraCount() - 1; i >= 0; --i) {
            auto* source = dynamic_cast<TNikonObject*>(manager->GetCameraByIndex(i));
            if (!source)
                continue;
            for (const auto& module : modules_) {
                if (source->Parent() == module.get()) {
                    manager->RemoveCameraByIndex(i);
                    break;
                }
            }
        }
    }
    currentModule_ = nullptr;
    modules_.clear();
    libraries_.clear();
}

TNikonCameraDetector* NikonCameraDetector()
{
    return gDetector.get();
}

void InitNikonCameraDetector()
{
    gDetector = std::make_unique<TNikonCameraDetector>();
}

void FinalizeNikonCameraDetector()
{
    gDetector.reset();
}
