#include "core/uievents.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

using Factory = std::function<std::unique_ptr<TUIEvent>()>;

template <class T, class... Args>
Factory Make(Args... args) {
    return [=] { return std::make_unique<T>(nullptr, args...); };
}

} // namespace

TEST(UIEventCatalogue, EveryMemberHasItsName) {
    EXPECT_EQ(UIEventTypeName(UEV_NONE), "UEV_NONE");
    EXPECT_EQ(UIEventTypeName(UEV_PLATFORM_BUSY), "UEV_PLATFORM_BUSY");
    EXPECT_EQ(static_cast<int>(UEV_PLATFORM_BUSY), 40);
    EXPECT_EQ(static_cast<int>(UEV_APPLICATION_CLOSE), 61);
    EXPECT_EQ(UIEventTypeName(UEV_MASK_AND_PICTURE_READY_FOR_PROCESSING), "UEV_MASK_AND_PICTURE_READY_FOR_PROCESSING");
    EXPECT_EQ(static_cast<int>(UEV_MASK_AND_PICTURE_READY_FOR_PROCESSING), 65);
    EXPECT_EQ(UIEventTypeName(static_cast<TUIEventType>(66)), "66");
}

TEST(UIEventCatalogue, EachClassCarriesItsEventType) {
    const TBytes bytes{1};
    const struct {
        Factory make;
        const char* name;
    } cases[] = {
        {Make<TCameraConnectedUIEvent>("c", 1), "UEV_CAMERA_CONNECTED"},
        {Make<TCameraDisconnectedUIEvent>("c", 1), "UEV_CAMERA_DISCONNECTED"},
        {Make<TCameraDownloadPictureSuccessUIEvent>(bytes, 5), "UEV_DOWNLOAD_PICTURE_SUCCESS"},
        {Make<TCameraDownloadMovieSuccessUIEvent>("m"), "UEV_DOWNLOAD_MOVIE_SUCCESS"},
        {Make<TCameraDownloadSamplePictureSuccessUIEvent>(), "UEV_DOWNLOAD_SAMPLE_PICTURE_SUCCESS"},
        {Make<TCameraBeforeProcessingOriginalPictureUIEvent>(5), "UEV_BEFORE_PROCESSING_ORIGINAL_PICTURE"},
        {Make<TCameraSavePictureSuccessUIEvent>(bytes, "f", false), "UEV_SAVE_PICTURE_SUCCESS"},
        {Make<TCameraSaveMovieSuccessUIEvent>(bytes, "f"), "UEV_SAVE_MOVIE_SUCCESS"},
        {Make<TLiveViewUIEvent>(bytes), "UEV_LIVE_VIEW"},
        {Make<TBeginLiveViewUIEvent>(), "UEV_BEGIN_LIVE_VIEW"},
        {Make<TCameraZoomInfoUIEvent>(true, false, false), "UEV_ZOOM_INFO"},
        {Make<TCameraDrawCenterFrameUIEvent>(true), "UEV_DRAW_CENTER_FRAME"},
        {Make<TCameraTakePictureSuccessUIEvent>(), "UEV_TAKE_PICTURE_SUCCESS"},
        {Make<TCameraBeforeTakePictureUIEvent>(), "UEV_BEFORE_TAKE_PICTURE"},
        {Make<TCameraChangeModeUIEvent>(), "UEV_CHANGE_CAMERA_MODE"},
        {Make<TCameraPictureSizeInfoUIEvent>(1, 1), "UEV_CAMERA_PICTURE_SIZE_INFO"},
        {Make<TCameraPictureZoomInfoUIEvent>(0, 0, 1, 1), "UEV_CAMERA_PICTURE_ZOOM_INFO"},
        {Make<TCameraPictureFocusInfoUIEvent>(TCameraFocusInfo{}), "UEV_CAMERA_PICTURE_FOCUS_INFO"},
        {Make<TCameraPositionInfoUIEvent>(0, 0, 1, 1), "UEV_CAMERA_POSITION_INFO"},
        {Make<TCameraAutoFocusStatusInfoUIEvent>(true), "UEV_CAMERA_AF_STATUS_INFO"},
        {Make<TCameraWhiteBalanceValueUIEvent>(TCameraWhiteBalanceShift{}), "UEV_CAMERA_WHITE_BALANCE_SHIFT_VALUE"},
        {Make<TCameraWhiteBalanceResolutionUIEvent>(TCameraWhiteBalanceResolution{}),
         "UEV_CAMERA_WHITE_BALANCE_RESOLUTION"},
        {Make<TCameraCommandErrorUIEvent>(TCameraCommandResult{}), "UEV_CAMERA_COMMAND_ERROR"},
        {Make<TCameraItemAvailableUIEvent>(5), "UEV_CAMERA_ITEM_AVAILABLE"},
        {Make<TCameraItemCancelledUIEvent>(), "UEV_CAMERA_ITEM_CANCELLED"},
        {Make<TPlatformAllLightsTurnedOn100PercentUIEvent>(), "UEV_PLATFORM_ALL_LIGHTS_ON_100_PERCENT_STATUS"},
        {Make<TPlatformAllLightsTurnedOffUIEvent>(), "UEV_PLATFORM_ALL_LIGHTS_OFF_STATUS"},
        {Make<TPlatformAllLightsSetUIEvent>(), "UEV_PLATFORM_ALL_LIGHTS_SET"},
        {Make<TPlatformConnectedUIEvent>(), "UEV_PLATFORM_CONNECTED"},
        {Make<TPlatformDisconnectedUIEvent>(pfLumio), "UEV_PLATFORM_DISCONNECTED"},
        {Make<TPlatformUpdateLightStatusUIEvent>(static_cast<TPlatformLight*>(nullptr)),
         "UEV_PLATFORM_UPDATE_LIGHT_STATUS"},
        {Make<TPlatformUpdateStepsUIEvent>(24), "UEV_PLATFORM_UPDATE_STEPS"},
        {Make<TPlatformUpdateWorkAngleUIEvent>(15), "UEV_PLATFORM_UPDATE_WORK_ANGLE"},
        {Make<TPlatformSendInfoUIEvent>("t"), "UEV_PLATFORM_SEND_INFO"},
        {Make<TPlatformProgramStartUIEvent>(), "UEV_PLATFORM_PROGRAM_START"},
        {Make<TPlatformProgramEndUIEvent>(), "UEV_PLATFORM_PROGRAM_END"},
        {Make<TPlatformFreeRotateStartUIEvent>(), "UEV_PLATFORM_FREE_ROTATE_START"},
        {Make<TPlatformFreeRotateEndUIEvent>(), "UEV_PLATFORM_FREE_ROTATE_END"},
        {Make<TPlatformProgramSerieStartUIEvent>(), "UEV_PLATFORM_PROGRAM_SERIE_START"},
        {Make<TPlatformProgramSerieEndUIEvent>(), "UEV_PLATFORM_PROGRAM_SERIE_END"},
        {Make<TPlatformUpdateProgramSeriesUIEvent>(2), "UEV_PLATFORM_UPDATE_PROGRAM_SERIES"},
        {Make<TPlatformCalibrationDoneUIEvent>(), "UEV_PLATFORM_CALIBRATION_DONE"},
        {Make<TPlatformCommandErrorUIEvent>(TPlatformCommandResult{}), "UEV_PLATFORM_COMMAND_ERROR"},
        {Make<TPlatformPauseOnUIEvent>(), "UEV_PLATFORM_PAUSE_ON"},
        {Make<TPlatformPauseOffUIEvent>(), "UEV_PLATFORM_PAUSE_OFF"},
        {Make<TPlatformPausedUIEvent>(), "UEV_PLATFORM_PAUSED"},
        {Make<TPlatformLaserCenteringStatusUIEvent>(1), "UEV_PLATFORM_LASER_CENTERING_STATUS"},
        {Make<TPlatformStandbyStatusUIEvent>(1), "UEV_PLATFORM_STANDBY_STATUS"},
        {Make<TPlatformArmAngleUIEvent>(1), "UEV_PLATFORM_ARM_ANGLE"},
        {Make<TPlatformArmHeightUIEvent>(1), "UEV_PLATFORM_ARM_HEIGHT"},
        {Make<TPlatformArmAngularStateUIEvent>(1), "UEV_PLATFORM_ARM_ANGULAR_STATE"},
        {Make<TPlatformArmVerticalStateUIEvent>(1), "UEV_PLATFORM_ARM_VERTICAL_STATE"},
        {Make<TApplicationCloseUIEvent>(), "UEV_APPLICATION_CLOSE"},
        {Make<TResetImageDimensionUIEvent>(), "UEV_RESET_IMAGE_DIMENSION"},
        {Make<TRefreshPictureBrowserUIEvent>(), "UEV_REFRESH_PICTURE_BROWSER"},
        {Make<TImageProcessorCommandFinishedUIEvent>(1, 0, TPictureInfo{}, TImageProgramCommandAdditionalInfo{}),
         "UEV_IMAGEPROCESSOR_COMMAND_FINISHED"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.make()->GetEventTypeName(), c.name);
    }
}

TEST(UIEventCatalogue, PropertyListEventsOwnTheirListAndTakeTheRaisersType) {
    auto list = std::make_unique<TPropertyList>(TPropertyList{{"1/100", 0x6d}, {"1/125", 0x70}});
    TCameraPropertiesListUIEvent iso(nullptr, std::move(list), 0x70, UEV_CAMERA_ISO_SPEED_LIST);
    EXPECT_EQ(iso.GetEventTypeName(), "UEV_CAMERA_ISO_SPEED_LIST");
    ASSERT_NE(iso.DataObject, nullptr);
    EXPECT_EQ(iso.DataObject->at(1).Text, "1/125");

    const TCameraPropertiesListUIEvent empty(nullptr, nullptr, -1, UEV_CAMERA_WHITE_BALANCE_PROGRAM_LIST);
    EXPECT_EQ(empty.DataObject, nullptr);
}

TEST(UIEventCatalogue, PayloadsAreCopiesTheRaiserMayChangeOrDrop) {
    auto source = std::make_unique<TBytes>(TBytes{0xff, 0xd8, 0x00, 0xd9});
    TCameraSavePictureSuccessUIEvent saved(nullptr, *source, "/pictures/a.jpg", true);
    (*source)[0] = 0;
    source.reset();
    EXPECT_EQ(saved.DataObject, (TBytes{0xff, 0xd8, 0x00, 0xd9}));

    TImageProgramCommandAdditionalInfo info;
    info.BackgroundRemovalInfo.TurntableName = "lumio";
    info.BackgroundRemovalInfo.Params.ExtraParams = "-x";
    TImageProcessorCommandFinishedUIEvent finished(nullptr, 1, 0, TPictureInfo{"name[C]", 5, "/p", 10, 20}, info);
    info.BackgroundRemovalInfo.TurntableName = "changed";
    info.BackgroundRemovalInfo.Params.ExtraParams.clear();
    EXPECT_EQ(finished.AdditionalInfo.BackgroundRemovalInfo.TurntableName, "lumio");
    EXPECT_EQ(finished.AdditionalInfo.BackgroundRemovalInfo.Params.ExtraParams, "-x");
    EXPECT_EQ(finished.PictureInfo.Name, "name[C]");
}

TEST(SharedRecords, EmptyCropAndTransparentBackgroundMeanNone) {
    TBackgroundRemovalInfo info;
    EXPECT_FALSE(info.HasCrop());
    EXPECT_FALSE(info.HasBackgroundColor());
    info.CropRect = TRect{0, 0, 0, 1};
    info.BackgroundColor = TColorBGRA{255, 255, 255, 0};
    EXPECT_TRUE(info.HasCrop());
    EXPECT_FALSE(info.HasBackgroundColor());
    info.BackgroundColor.Alpha = 255;
    EXPECT_TRUE(info.HasBackgroundColor());
}
