#include "mainwindow/camera_vendor_detection.h"

#include "camera/canon/canon_camera_detector.h"
#include "camera/nikon/nikon_camera_detector.h"
#include "core/logger.h"

void StartCameraVendorDetector(TCameraVendor vendor) {
    switch (vendor) {
    case cvCanon:
        if (TCanonCameraDetector* detector = CanonCameraDetector()) {
            detector->Initialize();
        }
        break;
    case cvNikon:
        if (TNikonCameraDetector* detector = NikonCameraDetector()) {
            detector->Initialize();
        }
        break;
    case cvNone:
        Log(nullptr, "Camera vendor not set - no camera detector started");
        break;
    }
}
