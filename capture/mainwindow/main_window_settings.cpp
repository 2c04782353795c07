#include "mainwindow/main_window_settings.h"

#include "core/logger.h"
#include "core/xml_prop_storage.h"

TCameraVendor ReadCameraVendorSetting(const std::string& settingsFileName) {
    TXMLPropStorage storage;
    storage.SetFileName(settingsFileName);
    storage.SetRootNodePath(MainWindowSettingsRoot);
    if (!storage.Restore()) {
        Log(nullptr, "Settings file cannot be read, camera vendor not restored: " + settingsFileName);
        return cvNone;
    }
    switch (storage.ReadInteger(CameraVendorKey, cvNone)) {
    case cvCanon:
        return cvCanon;
    case cvNikon:
        return cvNikon;
    default:
        return cvNone;
    }
}
