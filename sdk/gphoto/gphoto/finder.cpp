#include "gphoto/finder.h"

#include "gphoto/library.h"

#include <gphoto2/gphoto2-camera.h>
#include <gphoto2/gphoto2-context.h>
#include <gphoto2/gphoto2-list.h>
#include <gphoto2/gphoto2-result.h>

#include <arpa/inet.h>
#include <netdb.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <mutex>

namespace gphoto {

namespace {

std::mutex& SettingMutex()
{
    static std::mutex mutex;
    return mutex;
}

std::string& Setting()
{
    static std::string addresses;
    return addresses;
}

std::vector<std::string> Split(const std::string& text)
{
    std::vector<std::string> items;
    std::string item;
    for (char c : text + ",") {
        if (c == ',' || c == ' ' || c == '\t' || c == ';' || c == '\n') {
            if (!item.empty())
                items.push_back(item);
            item.clear();
        } else {
            item.push_back(c);
        }
    }
    return items;
}

// The IPv4 address of a host: itself when it is one, else the first the resolver gives.
std::string Ipv4Of(const std::string& host)
{
    in_addr numeric{};
    if (inet_pton(AF_INET, host.c_str(), &numeric) == 1)
        return host;
    addrinfo hints{};
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    if (getaddrinfo(host.c_str(), nullptr, &hints, &found) != 0 || !found)
        return {};
    char text[INET_ADDRSTRLEN] = {};
    inet_ntop(AF_INET, &reinterpret_cast<sockaddr_in*>(found->ai_addr)->sin_addr, text, sizeof text);
    freeaddrinfo(found);
    return text;
}

}  // namespace

void SetPtpIpCameras(const std::string& addresses)
{
    std::lock_guard<std::mutex> lock(SettingMutex());
    Setting() = addresses;
}

std::string PtpIpPort(const std::string& address)
{
    std::string host = address;
    std::string port;
    const size_t colon = address.rfind(':');
    if (colon != std::string::npos) {
        host = address.substr(0, colon);
        port = address.substr(colon + 1);
        if (port.empty() || port.size() > 5 || !std::all_of(port.begin(), port.end(), ::isdigit) ||
            std::atoi(port.c_str()) < 1 || std::atoi(port.c_str()) > 65535)
            return {};
    }
    if (host.empty())
        return {};
    const std::string ip = Ipv4Of(host);
    if (ip.empty())
        return {};
    // libgphoto2 takes the event port apart and would keep the standard one for it otherwise.
    return "ptpip:" + ip + (port.empty() ? std::string() : ":" + port + ":" + port);
}

std::string PortForUser(const std::string& port)
{
    constexpr const char* kPtpIp = "ptpip:";
    if (port.rfind(kPtpIp, 0) != 0)
        return port;
    std::string address = port.substr(std::strlen(kPtpIp));
    const size_t last = address.rfind(':');
    const size_t before = last == std::string::npos || last == 0 ? std::string::npos : address.rfind(':', last - 1);
    if (before != std::string::npos && address.compare(before + 1, last - before - 1, address, last + 1) == 0)
        address.erase(last);
    return address;
}

std::vector<std::string> PtpIpPorts()
{
    std::string addresses;
    {
        std::lock_guard<std::mutex> lock(SettingMutex());
        addresses = Setting();
    }
    if (const char* variable = std::getenv(kPtpIpCamerasVariable))
        addresses += std::string(",") + variable;
    std::vector<std::string> ports;
    for (const std::string& address : Split(addresses)) {
        const std::string port = PtpIpPort(address);
        if (!port.empty() && std::find(ports.begin(), ports.end(), port) == ports.end())
            ports.push_back(port);
    }
    return ports;
}

std::vector<FoundCamera> FindUsbCameras()
{
    std::vector<FoundCamera> cameras;
    if (const char* variable = std::getenv(kUsbCamerasVariable); variable && std::strcmp(variable, "0") == 0)
        return cameras;
    Prepare();
    CameraList* list = nullptr;
    gp_list_new(&list);
    GPContext* context = gp_context_new();
    if (gp_camera_autodetect(list, context) >= GP_OK) {
        const int count = gp_list_count(list);
        for (int i = 0; i < count; ++i) {
            const char* model = nullptr;
            const char* port = nullptr;
            gp_list_get_name(list, i, &model);
            gp_list_get_value(list, i, &port);
            if (model && port && std::strncmp(port, "usb:", 4) == 0)
                cameras.push_back(FoundCamera{model, port});
        }
    }
    gp_context_unref(context);
    gp_list_free(list);
    return cameras;
}

}  // namespace gphoto
