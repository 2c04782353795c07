// The simulated camera module's control interface for tests, and its cameras at load time.
#include "maid/simulated_module.h"

#include "module/module_state.h"

#include <cstdlib>

namespace maidsim {

namespace {

class ControlImpl final : public maid::sim::Control {
public:
    void Reset(const std::string& moduleName) override { ResetModule(moduleName); }

    uint32_t AttachCamera(const CameraConfig& config) override { return AddCamera(config); }

    void DetachCamera(uint32_t cameraId) override { RemoveCamera(cameraId); }

    void FailNext(uint32_t command, uint32_t capability, int32_t result, int count) override
    {
        for (int i = 0; i < count; ++i)
            State().faults.push_back(Fault{command, capability, result});
    }

    uint32_t UnsignedValue(uint32_t cameraId, uint32_t capability) const override
    {
        const Camera* camera = FindCamera(cameraId);
        if (!camera)
            return 0;
        auto found = camera->unsignedValues.find(capability);
        return found == camera->unsignedValues.end() ? 0 : found->second;
    }

    uint32_t EnumIndex(uint32_t cameraId, uint32_t capability) const override
    {
        const Camera* camera = FindCamera(cameraId);
        return camera && camera->enums.count(capability) ? camera->enums.at(capability).current : 0;
    }

    uint32_t RangeIndex(uint32_t cameraId, uint32_t capability) const override
    {
        const Camera* camera = FindCamera(cameraId);
        return camera && camera->ranges.count(capability) ? camera->ranges.at(capability).valueIndex : 0;
    }

    MaidPoint ZoomCentre(uint32_t cameraId) const override
    {
        const Camera* camera = FindCamera(cameraId);
        return camera ? camera->zoomCentre : MaidPoint{};
    }

    int FocusPosition(uint32_t cameraId) const override
    {
        const Camera* camera = FindCamera(cameraId);
        return camera ? camera->focusPosition : 0;
    }

    int ShotsTaken(uint32_t cameraId) const override
    {
        const Camera* camera = FindCamera(cameraId);
        return camera ? camera->shots : 0;
    }

    int ShotsWaiting(uint32_t cameraId) const override
    {
        const Camera* camera = FindCamera(cameraId);
        return camera ? static_cast<int>(camera->waiting.size()) : 0;
    }

    size_t OpenObjects() const override { return State().tree.Size(); }

    size_t OutstandingWork() const override { return State().work.Size(); }

    std::vector<maid::sim::CallRecord> Calls() const override { return State().calls; }

    void ClearCalls() override { State().calls.clear(); }
};

// The cameras that are plugged in when the module is loaded.
struct AtLoad {
    AtLoad()
    {
        ResetModule(maid::sim::kDefaultModuleName);
        const char* text = std::getenv(maid::sim::kCamerasVariable);
        const int cameras = text && *text ? std::atoi(text) : 1;
        for (int i = 0; i < cameras; ++i)
            AddCamera(CameraConfig{});
    }
};

const AtLoad atLoad;

}  // namespace

}  // namespace maidsim

extern "C" __attribute__((visibility("default"))) maid::sim::Control* KavendaSimulatedModuleControl()
{
    static maidsim::ControlImpl control;
    return &control;
}
