#include "camera/tests/fake_camera.h"
#include "platform/platform_camera_manager_link.h"

#include <gtest/gtest.h>

namespace {

TFakeListener& ListenerOf(TCamera* camera) {
    return static_cast<TFakeListener&>(*camera->EventListener());
}

TEST(PlatformCameraLink, RequestsBecomeCameraEvents) {
    TCameraManager manager;
    TCameraManagerLink link([&] { return &manager; });
    TFakeCamera* camera = AddFakeCamera(manager, "a");
    link.SetPictureName("shoe");
    link.SetPicturePath("/pictures");
    link.TakePicture();
    EXPECT_TRUE(link.VideoRecording(TPlatformVideoRequest::Initialize));
    link.VideoRecording(TPlatformVideoRequest::Cancel);
    EXPECT_EQ(ListenerOf(camera).Seen,
              (std::vector<TCameraEventType>{CEV_SET_CAMERA_PICTURE_NAME, CEV_SET_CAMERA_PICTURE_PATH,
                                             CEV_TAKE_PICTURE, CEV_INITIALIZE_VIDEO_RECORDING,
                                             CEV_CANCEL_VIDEO_RECORDING}));

    ListenerOf(camera).Answer = false;
    EXPECT_FALSE(link.VideoRecording(TPlatformVideoRequest::Initialize)) << "a refusing camera is passed on";
    TCameraManagerLink nowhere([] { return static_cast<TCameraManager*>(nullptr); });
    EXPECT_FALSE(nowhere.VideoRecording(TPlatformVideoRequest::Initialize));
    nowhere.TakePicture();
}

} // namespace
