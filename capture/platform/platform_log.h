// Log lines of the turntable layer, written through the global logger. A log that cannot be written
// never stops a device operation.
#pragma once

#include "core/format.h"
#include "core/logger.h"

#include <string>

inline void PlatformLog(const TLogSender& sender, const std::string& text) {
    LogNoThrow(sender, text);
}
