// The process-wide turntable layer: one turntable manager, one camera-arm manager and the detector,
// created by the start-up list after the application object and freed in reverse order.
#pragma once

class TPlatformManager;
class TBoomtrakManager;
class TPlatformDetector;

void InitPlatformLayer();
void FinalizePlatformLayer();

// Null outside InitPlatformLayer .. FinalizePlatformLayer.
TPlatformManager* PlatformManager();
TBoomtrakManager* BoomtrakManager();
TPlatformDetector* PlatformDetector();
