// The log archive: the log files of the last days packed into one zip file on the desktop.
#pragma once

#include "core/clock.h"

#include <optional>
#include <string>

// Packs every "*.log" of the configuration folder's "log" folder created at most Days whole days ago into
// "<desktop><Name>.log_<yyyymmdd>.zip" (Days 0) or "<desktop><Name>.log_<first day> - <today>.zip",
// replacing an archive of that name, and tells the user when every file went in. The files are copied
// into a private work folder first (the running program keeps writing its own), which is removed again
// in every case. Without log files nothing is written and nothing shown. A work folder that cannot be
// made, a log file that cannot be copied or an archive that cannot be written throws.
void PackLogsToZipFile(const std::string& name, int days, const TClock& clock = SystemClock());

// When the file was created: its birth time where the file system keeps one, else its last change.
std::optional<std::chrono::system_clock::time_point> FileCreationTime(const std::string& path);
