// Where the camera layers look for bodies: the USB bodies libgphoto2 detects and the network (PTP/IP)
// addresses the user named.
#pragma once

#include <string>
#include <vector>

namespace gphoto {

// PTP/IP addresses for tests and for runs without the program's setting, in the setting's form.
constexpr const char* kPtpIpCamerasVariable = "KAVENDA_PTPIP_CAMERAS";
// "0" turns the search on USB off (the tests set it, so they never reach a body plugged into the machine).
constexpr const char* kUsbCamerasVariable = "KAVENDA_USB_CAMERAS";

// The user's PTP/IP bodies: addresses separated by commas or blanks, each an IPv4 address or a host
// name with an optional port ("192.168.1.20", "camera.local:15740"). Replaces what was set before.
void SetPtpIpCameras(const std::string& addresses);
// The libgphoto2 ports of the setting's addresses followed by those of the environment variable,
// each once; addresses that do not resolve are left out.
std::vector<std::string> PtpIpPorts();
// The port of one address ("ptpip:192.168.1.20", "ptpip:192.168.1.20:5000:5000"); empty when the
// address is not one.
std::string PtpIpPort(const std::string& address);
// A port as the user names it: "192.168.1.20:5000" for "ptpip:192.168.1.20:5000:5000"; a USB port as
// it is.
std::string PortForUser(const std::string& port);

struct FoundCamera {
    std::string model;  // as libgphoto2's driver list names it, "Canon EOS 80D"
    std::string port;   // "usb:001,005"
};

// The bodies on USB now; none when kUsbCamerasVariable is "0". Blocks while libgphoto2 looks.
std::vector<FoundCamera> FindUsbCameras();

}  // namespace gphoto
