// The waits of the turntable layer. All of them go through one replaceable function, so tests can
// shorten or virtualise them without changing the values the code asks for.
#pragma once

#include <cstdint>
#include <functional>

enum class TPlatformWaitKind {
    // A plain pause of the calling thread (before a send, between retries, during identification).
    Sleep,
    // A wait that keeps the user interface alive by processing pending messages meanwhile.
    WithMessages,
};

using TPlatformWaitFunction = std::function<void(int milliseconds, TPlatformWaitKind kind)>;

void PlatformWait(int milliseconds, TPlatformWaitKind kind = TPlatformWaitKind::Sleep);
// An empty function restores the real waits.
void SetPlatformWaitFunction(TPlatformWaitFunction function);

// Milliseconds of a monotonic clock (the tick count of the light timestamps).
std::uint64_t PlatformTickCount();
