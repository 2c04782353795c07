#include "camera/network_cameras.h"

#include <mutex>

namespace {

std::mutex& AddressesMutex() {
    static std::mutex mutex;
    return mutex;
}

std::string& Addresses() {
    static std::string addresses;
    return addresses;
}

} // namespace

void SetNetworkCameras(const std::string& addresses) {
    std::lock_guard<std::mutex> lock(AddressesMutex());
    Addresses() = addresses;
}

std::string NetworkCameras() {
    std::lock_guard<std::mutex> lock(AddressesMutex());
    return Addresses();
}
