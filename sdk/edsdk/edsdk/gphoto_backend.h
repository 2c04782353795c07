// The Canon SDK layer's real bodies: Canon bodies on USB and at the PTP/IP addresses, driven through
// libgphoto2 (sdk/gphoto). The layer's calls on their references come here; the calls that wait for a
// body wait a bounded time and never with the layer's lock held. Callbacks reach the delivery hook
// of edsdk/simulator.h like those of the simulated bodies. Internal to kv_edsdk.
#pragma once

#include "edsdk/edsdk.h"

#include <vector>

namespace eds::gp {

// Begins and ends looking for bodies (EdsInitializeSDK, EdsTerminateSDK). Stop waits for the bodies'
// threads; call it without the layer's lock.
void Start();
void Stop();

// Appends the real bodies that are connected, each with a reference for the list. Under the lock.
void ListCameras(std::vector<EdsObject*>& cameras);

// A camera, volume or directory item of a real body.
bool Owns(EdsBaseRef ref);

EdsError GetChildCount(EdsBaseRef parent, uint32_t* count);
EdsError GetChildAtIndex(EdsBaseRef parent, int32_t index, EdsBaseRef* child);
EdsError GetDeviceInfo(EdsCameraRef camera, EdsDeviceInfo* info);
EdsError GetVolumeInfo(EdsVolumeRef volume, EdsVolumeInfo* info);
EdsError OpenSession(EdsCameraRef camera);
EdsError CloseSession(EdsCameraRef camera);
EdsError GetPropertySize(EdsBaseRef ref, uint32_t propertyId, EdsDataType* type, uint32_t* size);
EdsError GetPropertyData(EdsBaseRef ref, uint32_t propertyId, uint32_t size, void* data);
EdsError SetPropertyData(EdsBaseRef ref, uint32_t propertyId, uint32_t size, const void* data);
EdsError GetPropertyDesc(EdsBaseRef ref, uint32_t propertyId, EdsPropertyDesc* desc);
EdsError SendCommand(EdsCameraRef camera, uint32_t command, int32_t param);
EdsError SendStatusCommand(EdsCameraRef camera, uint32_t command);
EdsError SetCapacity(EdsCameraRef camera);
EdsError GetDirectoryItemInfo(EdsDirectoryItemRef item, EdsDirectoryItemInfo* info);
EdsError Download(EdsDirectoryItemRef item, uint64_t size, EdsStreamRef stream);
EdsError DownloadComplete(EdsDirectoryItemRef item);
EdsError DeleteDirectoryItem(EdsDirectoryItemRef item);
EdsError DownloadEvfImage(EdsCameraRef camera, EdsEvfImageRef image);
EdsError SetStateHandler(EdsCameraRef camera, uint32_t event, EdsStateEventHandler handler, void* context);
EdsError SetObjectHandler(EdsCameraRef camera, uint32_t event, EdsObjectEventHandler handler, void* context);
EdsError SetPropertyHandler(EdsCameraRef camera, uint32_t event, EdsPropertyEventHandler handler, void* context);

}  // namespace eds::gp
