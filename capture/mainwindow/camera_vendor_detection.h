// Starts the camera detection of the configured camera vendor.
#pragma once

#include "core/records.h"

// Starts the detector of Vendor only: the Canon or the Nikon detector, none for cvNone (logged). A
// detector that does not exist is skipped; a detector that cannot start throws its error.
void StartCameraVendorDetector(TCameraVendor vendor);
