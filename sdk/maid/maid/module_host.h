// What the program offers a camera module beyond the module interface: the network (PTP/IP)
// addresses of the user's camera bodies and the program's log. A module that wants them exports
// kModuleHostSymbol; the program calls it once after loading the library, before the entry point.
#pragma once

struct MaidModuleHost {
    const char* networkCameras;     // the setting's addresses, separated by commas; never null
    void (*log)(const char* line);  // null: the module writes to standard error
};

constexpr const char* kModuleHostSymbol = "KavendaModuleHost";
using MaidModuleHostProc = void (*)(const MaidModuleHost* host);
