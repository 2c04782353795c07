// What the camera layers share of libgphoto2 in one process: its lists of camera drivers and ports,
// its value names kept untranslated, the PTP result code of a failed call and the log.
#pragma once

#include <gphoto2/gphoto2-abilities-list.h>
#include <gphoto2/gphoto2-port-info-list.h>

#include <cstdint>
#include <functional>
#include <string>

namespace gphoto {

using LogSink = std::function<void(const std::string& line)>;

// Where the layers' log lines go; standard error until a sink is set (null goes back to it).
void SetLogSink(LogSink sink);
void LogLine(const std::string& line);

// Loads libgphoto2's camera drivers and ports once per process. It also keeps libgphoto2's value
// names in English, whatever the user's language, since the layers read them, and stops a peer that
// closes its network connection from ending the process (libgphoto2 writes to its sockets plainly).
void Prepare();

// Fills the abilities of the driver that serves the model ("PTP/IP Camera" for a network body);
// false when no driver knows it.
bool AbilitiesOf(const std::string& model, CameraAbilities& abilities);
// Fills the port information of a path such as "usb:001,005" or "ptpip:10.0.0.2"; false when none.
bool PortInfoOf(const std::string& path, GPPortInfo& info);

// libgphoto2's own PTP codes for a transfer that failed: no answer in time, a broken connection.
constexpr uint16_t kPtpTimeout = 0x02FA;
constexpr uint16_t kPtpIoError = 0x02FF;

// The PTP result code that libgphoto2 reported in its error log for the last failed call on this
// thread, 0 when it reported none. Clear it before a call to read the call's own code afterwards.
uint16_t LastPtpResult();
void ClearPtpResult();

}  // namespace gphoto
