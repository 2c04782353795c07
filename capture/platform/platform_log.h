// Log lines of the turntable layer: printf-style texts written through the global logger. A log that
// cannot be written never stops a device operation.
#pragma once

#include "core/logger.h"

#include <string>

std::string PlatformFormat(const char* format, ...) __attribute__((format(printf, 1, 2)));

inline void PlatformLog(const TLogSender& sender, const std::string& text) {
    LogNoThrow(sender, text);
}
