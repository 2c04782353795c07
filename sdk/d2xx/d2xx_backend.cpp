#include "d2xx/d2xx_backend.h"

#include "d2xx/libftdi_backend.h"
#include "d2xx/simulated_adapter.h"

#include <cstdlib>
#include <mutex>
#include <sstream>

namespace d2xx {

namespace {

std::mutex gBackendMutex;
std::shared_ptr<Backend> gBackend;

std::string Environment(const char* name, bool& present) {
    const char* value = std::getenv(name);
    present = value != nullptr;
    return value ? value : "";
}

std::shared_ptr<Backend> MakeFromEnvironment() {
    if (BackendKindFromEnvironment() == BackendKind::LibFtdi)
        return std::make_shared<LibFtdiBackend>();
    auto adapter = std::make_shared<SimulatedAdapter>();
    bool present = false;
    std::string names = Environment(kSimulatedDevicesVariable, present);
    if (!present)
        names = "GRANDO3";
    std::istringstream list(names);
    std::string name;
    int number = 0;
    while (std::getline(list, name, ',')) {
        if (name.empty())
            continue;
        try {
            adapter->Attach("SIM" + std::to_string(1000 + ++number), ProfileByName(name));
        } catch (const std::invalid_argument&) {
            // An unknown profile name attaches nothing.
        }
    }
    return adapter;
}

} // namespace

BackendKind BackendKindFromEnvironment() {
    bool present = false;
    const std::string backend = Environment(kBackendVariable, present);
    if (backend == "simulated")
        return BackendKind::Simulated;
    if (backend == "libftdi")
        return BackendKind::LibFtdi;
    return Environment(kSimulateVariable, present) == "1" ? BackendKind::Simulated : BackendKind::LibFtdi;
}

Backend& CurrentBackend() {
    std::lock_guard<std::mutex> lock(gBackendMutex);
    if (!gBackend)
        gBackend = MakeFromEnvironment();
    return *gBackend;
}

void SetBackend(std::shared_ptr<Backend> backend) {
    std::lock_guard<std::mutex> lock(gBackendMutex);
    gBackend = std::move(backend);
}

} // namespace d2xx
