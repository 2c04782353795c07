#include "core/common_exceptions.h"
#include "core/ui_model.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>

namespace {

enum TRule { Always, OnChange, Never };

struct TSetterCase {
    const char* name;
    TRule rule;
    // Attaches a handler that counts into the integer.
    std::function<void(TUIModel&, int&)> attach;
    // Sets a value that differs from the default.
    std::function<void(TUIModel&)> set;
};

TUINotifyEvent Counter(int& n) {
    return [&n](TUIModel&) { ++n; };
}
TUIPortEvent PortCounter(int& n) {
    return [&n](TUIModel&, std::int32_t port) {
        EXPECT_EQ(port, 2);
        ++n;
    };
}

std::vector<TSetterCase> Cases() {
    TBackgroundRemovalParams params;
    params.ExtraParams = "-x";
    const TPropertyList list{{"1/60", 7}};
    return {
        {"ArmAngle", Always, [](TUIModel& m, int& n) { m.OnArmAngleChange = Counter(n); },
         [](TUIModel& m) { m.SetArmAngle(30); }},
        {"ArmHeight", Always, [](TUIModel& m, int& n) { m.OnArmHeightChange = Counter(n); },
         [](TUIModel& m) { m.SetArmHeight(3); }},
        {"PlatformSteps", Always, [](TUIModel& m, int& n) { m.OnPlatformStepsChange = Counter(n); },
         [](TUIModel& m) { m.SetPlatformSteps(24); }},
        {"PlatformWorkAngle", Always, [](TUIModel& m, int& n) { m.OnPlatformWorkAngleChange = Counter(n); },
         [](TUIModel& m) { m.SetPlatformWorkAngle(90); }},
        {"PlatformProgramSeries", Always,
         [](TUIModel& m, int& n) { m.OnPlatformProgramSeriesChange = Counter(n); },
         [](TUIModel& m) { m.SetPlatformProgramSeries(2); }},
        {"PlatformProgramRunning", Always,
         [](TUIModel& m, int& n) { m.OnPlatformProgramRunningChange = Counter(n); },
         [](TUIModel& m) { m.SetPlatformProgramRunning(true); }},
        {"PlatformProgramSerieRunning", Always,
         [](TUIModel& m, int& n) { m.OnPlatformProgramSerieRunningChange = Counter(n); },
         [](TUIModel& m) { m.SetPlatformProgramSerieRunning(true); }},
        {"PlatformProgramSerieEnded", Always,
         [](TUIModel& m, int& n) { m.OnPlatformProgramSerieEndedChange = Counter(n); },
         [](TUIModel& m) { m.SetPlatformProgramSerieEnded(true); }},
        {"PlatformFreeRotation", Always,
         [](TUIModel& m, int& n) { m.OnPlatformFreeRotationChange = Counter(n); },
         [](TUIModel& m) { m.SetPlatformFreeRotation(true); }},
        {"PlatformCalibrationDone", Always,
         [](TUIModel& m, int& n) { m.OnPlatformCalibrationDone = Counter(n); },
         [](TUIModel& m) { m.SetPlatformCalibrationDone(true); }},
        {"CameraZoomed", Always, [](TUIModel& m, int& n) { m.OnCameraZoomedChange = Counter(n); },
         [](TUIModel& m) { m.SetCameraZoomed(true); }},
        {"AutoFocusStatus", Always, [](TUIModel& m, int& n) { m.OnAutoFocusStatusChange = Counter(n); },
         [](TUIModel& m) { m.SetAutoFocusStatus(false); }},
        {"ImageSizeIndex", Always, [](TUIModel& m, int& n) { m.OnImageSizeIndexChange = Counter(n); },
         [](TUIModel& m) { m.SetImageSizeIndex(2); }},
        {"ImageQualityIndex", Always, [](TUIModel& m, int& n) { m.OnImageQualityIndexChange = Counter(n); },
         [](TUIModel& m) { m.SetImageQualityIndex(2); }},
        {"WhiteBalanceProgramIndex", Always,
         [](TUIModel& m, int& n) { m.OnWhiteBalanceProgramIndexChange = Counter(n); },
         [](TUIModel& m) { m.SetWhiteBalanceProgramIndex(2); }},
        {"WhiteBalanceShift", Always,
         [](TUIModel& m, int& n) {
             m.OnWhiteBalanceShiftChange = [&n](TUIModel&, const TCameraWhiteBalanceShift& s) {
                 EXPECT_EQ(s.ShiftA, 3);
                 ++n;
             };
         },
         [](TUIModel& m) {
             m.SetWhiteBalanceShift({3, -2, false});
         }},
        {"ArmVerticalState", OnChange, [](TUIModel& m, int& n) { m.OnArmVerticalStateChange = Counter(n); },
         [](TUIModel& m) { m.SetArmVerticalState(1); }},
        {"ArmAngularState", OnChange, [](TUIModel& m, int& n) { m.OnArmAngularStateChange = Counter(n); },
         [](TUIModel& m) { m.SetArmAngularState(1); }},
        {"LiveViewRotation", OnChange, [](TUIModel& m, int& n) { m.OnLiveViewRotationChange = Counter(n); },
         [](TUIModel& m) { m.SetLiveViewRotation(1); }},
        {"SuperFocusActive", OnChange, [](TUIModel& m, int& n) { m.OnSuperFocusActiveChange = Counter(n); },
         [](TUIModel& m) { m.SetSuperFocusActive(true); }},
        {"LaserCentering", OnChange, [](TUIModel& m, int& n) { m.OnLaserCenteringChange = Counter(n); },
         [](TUIModel& m) { m.SetLaserCentering(true); }},
        {"ShowLVOverlayControls", OnChange,
         [](TUIModel& m, int& n) { m.SetOnShowLVOverlayControlsChange(Counter(n)); },
         [](TUIModel& m) { m.SetShowLVOverlayControls(true); }},
        {"PictureBrowserThumbnailSize", OnChange,
         [](TUIModel& m, int& n) { m.SetOnPictureBrowserThumbnailSizeChange(Counter(n)); },
         [](TUIModel& m) { m.SetPictureBrowserThumbnailSize(128); }},
        {"ImageProcessorCommandsMaxCount", OnChange,
         [](TUIModel& m, int& n) { m.OnImageProcessorSettingsChange = Counter(n); },
         [](TUIModel& m) { m.SetImageProcessorCommandsMaxCount(10); }},
        {"ImageProcessorThreadMaxCount", OnChange,
         [](TUIModel& m, int& n) { m.OnImageProcessorSettingsChange = Counter(n); },
         [](TUIModel& m) { m.SetImageProcessorThreadMaxCount(3); }},
        {"ImageProcessorThreadPriority", OnChange,
         [](TUIModel& m, int& n) { m.OnImageProcessorSettingsChange = Counter(n); },
         [](TUIModel& m) { m.SetImageProcessorThreadPriority(1); }},
        {"ApplicationPicturesPath", OnChange,
         [](TUIModel& m, int& n) { m.OnApplicationPicturesPathChange = Counter(n); },
         [](TUIModel& m) { m.SetApplicationPicturesPath("/pics"); }},
        {"ArmConnected", OnChange, [](TUIModel& m, int& n) { m.OnArmConnected = Counter(n); },
         [](TUIModel& m) { m.SetArmConnected(true); }},
        {"PlatformConnected", OnChange, [](TUIModel& m, int& n) { m.OnPlatformConnected = Counter(n); },
         [](TUIModel& m) { m.SetPlatformConnected(true); }},
        {"Busy", OnChange, [](TUIModel& m, int& n) { m.OnBusyChange.Add(Counter(n)); },
         [](TUIModel& m) { m.SetBusy(true); }},
        {"PlatformLightsState", OnChange,
         [](TUIModel& m, int& n) { m.OnPlatformLightsStateChange.Add(Counter(n)); },
         [](TUIModel& m) { m.SetPlatformLightsState("BB=40"); }},
        {"ShutterSpeedIndex", OnChange,
         [](TUIModel& m, int& n) { m.OnShutterSpeedIndexChange.Add(PortCounter(n)); },
         [](TUIModel& m) { m.SetShutterSpeedIndex(2, 5); }},
        {"ApertureIndex", OnChange, [](TUIModel& m, int& n) { m.OnApertureIndexChange.Add(PortCounter(n)); },
         [](TUIModel& m) { m.SetApertureIndex(2, 5); }},
        {"ISOSpeedIndex", OnChange, [](TUIModel& m, int& n) { m.OnISOSpeedIndexChange.Add(PortCounter(n)); },
         [](TUIModel& m) { m.SetISOSpeedIndex(2, 5); }},
        {"ShutterSpeedList", Always, [](TUIModel& m, int& n) { m.OnShutterSpeedListChange = PortCounter(n); },
         [list](TUIModel& m) { m.SetShutterSpeedList(2, list); }},
        {"ApertureList", Always, [](TUIModel& m, int& n) { m.OnApertureListChange = PortCounter(n); },
         [list](TUIModel& m) { m.SetApertureList(2, list); }},
        {"ISOSpeedList", Always, [](TUIModel& m, int& n) { m.OnISOSpeedListChange = PortCounter(n); },
         [list](TUIModel& m) { m.SetISOSpeedList(2, list); }},
        {"ImageSizeList", Always, [](TUIModel& m, int& n) { m.OnImageSizeListChange = Counter(n); },
         [list](TUIModel& m) { m.SetImageSizeList(list); }},
        {"ImageQualityList", Always, [](TUIModel& m, int& n) { m.OnImageQualityListChange = Counter(n); },
         [list](TUIModel& m) { m.SetImageQualityList(list); }},
        {"WhiteBalanceProgramList", Always,
         [](TUIModel& m, int& n) { m.OnWhiteBalanceProgramListChange = Counter(n); },
         [list](TUIModel& m) { m.SetWhiteBalanceProgramList(list); }},
        {"BackgroundRemoval", OnChange, [](TUIModel& m, int& n) { m.OnBackgroundRemovalChange = Counter(n); },
         [](TUIModel& m) { m.SetBackgroundRemoval(true); }},
        {"BackgroundRemovalType", OnChange,
         [](TUIModel& m, int& n) { m.OnBackgroundRemovalTypeChange = Counter(n); },
         [](TUIModel& m) { m.SetBackgroundRemovalType(brtNew); }},
        {"MaskAndPictureMode", OnChange,
         [](TUIModel& m, int& n) { m.OnMaskAndPictureModeChange = Counter(n); },
         [](TUIModel& m) { m.SetMaskAndPictureMode(2); }},
        {"BackgroundRemovalParams", OnChange,
         [](TUIModel& m, int& n) { m.OnBackgroundRemovalParamsChange = Counter(n); },
         [params](TUIModel& m) { m.SetBackgroundRemovalParams(params); }},
        {"CameraMultiFocus", Always,
         [](TUIModel& m, int& n) {
             m.OnCameraMultiFocusChange = [&n](TUIModel&, std::int32_t index) {
                 EXPECT_EQ(index, -1);
                 ++n;
             };
         },
         [](TUIModel& m) { m.SetCameraMultiFocus(3, 100); }},
        {"LiveViewSpeed", OnChange, [](TUIModel& m, int& n) { m.OnLiveViewSpeedChange = Counter(n); },
         [](TUIModel& m) { m.SetLiveViewSpeed(250); }},
        {"ApplicationLanguage", Always,
         [](TUIModel& m, int& n) { m.OnApplicationLanguageChange = Counter(n); },
         [](TUIModel& m) { m.SetApplicationLanguage("de"); }},
        {"PictureExplorerPath", OnChange,
         [](TUIModel& m, int& n) { m.SetOnPictureExplorerPathChange(Counter(n)); },
         [](TUIModel& m) { m.SetPictureExplorerPath("/pics"); }},
        {"PictureBackgroundColor", OnChange,
         [](TUIModel& m, int& n) { m.OnPictureBackgroundColorChange = Counter(n); },
         [](TUIModel& m) { m.SetPictureBackgroundColor("0,0,0,255"); }},
        {"JPGCompressionQuality", OnChange,
         [](TUIModel& m, int& n) { m.OnJPGCompressionQualityChange = Counter(n); },
         [](TUIModel& m) { m.SetJPGCompressionQuality("80"); }},
        {"PNGCompressionLevel", OnChange,
         [](TUIModel& m, int& n) { m.OnPNGCompressionLevelChange = Counter(n); },
         [](TUIModel& m) { m.SetPNGCompressionLevel("best"); }},
        {"LiveViewStream", Always, [](TUIModel& m, int& n) { m.OnLiveView = PortCounter(n); },
         [](TUIModel& m) {
             m.SetLiveViewStream(2, TBytes{1, 2});
         }},
        {"ZoomDragging", Always, [](TUIModel& m, int& n) { m.OnZoomDraggingChange = Counter(n); },
         [](TUIModel& m) { m.SetZoomDragging(true); }},
        {"PlatformClosed", Always, [](TUIModel& m, int& n) { m.OnCanClose = Counter(n); },
         [](TUIModel& m) { m.SetPlatformClosed(true); }},
        {"LiveViewGridSize", Never, [](TUIModel& m, int& n) { m.OnLiveViewSpeedChange = Counter(n); },
         [](TUIModel& m) { m.SetLiveViewGridSize(3); }},
    };
}

TEST(UIModel, EverySetterFiresByItsRule) {
    for (const TSetterCase& c : Cases()) {
        TUIModel model;
        int fired = 0;
        c.attach(model, fired);
        c.set(model);
        c.set(model);
        const int expected = c.rule == Always ? 2 : c.rule == OnChange ? 1 : 0;
        EXPECT_EQ(fired, expected) << c.name;
    }
}

TEST(UIModel, ConnectCountingAndTheCloseHandshake) {
    TUIModel model;
    EXPECT_TRUE(model.GetCanClose());
    int connected = 0;
    int disconnected = 0;
    int canClose = 0;
    model.OnCameraConnected = [&](TUIModel&, const TCameraConnected& c) {
        EXPECT_EQ(c.Name, "cam");
        ++connected;
    };
    model.OnCameraDisconnected = [&](TUIModel&, const TCameraConnected&) { ++disconnected; };
    model.OnCanClose = Counter(canClose);

    model.SetCameraConnected({true, "cam", 1});
    EXPECT_FALSE(model.CameraClosed());
    EXPECT_EQ(connected, 1);
    model.FocusInfoValid = true;
    model.ZoomRectValid = true;
    model.SetCameraConnected({false, "cam", 1});
    EXPECT_TRUE(model.CameraClosed());
    EXPECT_FALSE(model.FocusInfoValid);
    EXPECT_FALSE(model.ZoomRectValid);
    EXPECT_EQ(disconnected, 1);
    EXPECT_EQ(canClose, 0); // counting alone never fires the close event

    try {
        model.SetCameraConnected({false, "cam", 1});
        ADD_FAILURE();
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "Connected Camera Count < 0!");
    }

    TUIModel five;
    for (int i = 0; i < 5; ++i) {
        five.SetCameraConnected({true, "cam", i + 1});
    }
    int fired = 0;
    five.OnCameraConnected = [&](TUIModel&, const TCameraConnected&) { ++fired; };
    try {
        five.SetCameraConnected({true, "cam", 6});
        ADD_FAILURE();
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "Connected Camera Count > 5!");
    }
    EXPECT_EQ(five.ConnectedCameraCount(), 6);
    EXPECT_EQ(fired, 0);

    // A connected turntable holds up closing until its layer reports closed.
    model.SetPlatformConnected(true);
    EXPECT_FALSE(model.GetCanClose());
    model.SetPlatformClosed(true);
    EXPECT_EQ(canClose, 1);
}

TEST(UIModel, SettersNormaliseTheirValues) {
    TUIModel model;
    int fired = 0;
    model.OnLiveViewSpeedChange = Counter(fired);
    model.SetLiveViewSpeed(50);
    EXPECT_EQ(model.LiveViewSpeed(), 100);
    model.SetLiveViewSpeed(50); // compared before raising: fires again
    EXPECT_EQ(fired, 2);

    fired = 0;
    model.OnApplicationLanguageChange = Counter(fired);
    model.SetApplicationLanguage("");
    EXPECT_EQ(model.ApplicationLanguage(), "en");
    EXPECT_EQ(fired, 1);

    fired = 0;
    model.OnPNGCompressionLevelChange = Counter(fired);
    model.SetPNGCompressionLevel("Default");
    EXPECT_EQ(fired, 0);
    EXPECT_EQ(model.PNGCompressionLevel(), "default");

    model.SetJPGCompressionQuality("abc");
    EXPECT_EQ(model.GetJPGCompressionQuality(), "95");
    model.SetJPGCompressionQuality("300");
    EXPECT_EQ(model.GetJPGCompressionQuality(), "44"); // kept in 8 bits
    model.SetJPGCompressionQuality("");
    EXPECT_EQ(model.GetJPGCompressionQuality(), "95");

    model.SetDefaultPhotoPrefix("");
    EXPECT_EQ(model.DefaultPhotoPrefix(), "Photo");
    model.SetLiveViewGridSize(0);
    EXPECT_EQ(model.LiveViewGridSize(), 1);
    model.SetPictureBackgroundColor("");
    EXPECT_EQ(model.PictureBackgroundColor(), "255,255,255,255");

    // A list resets its index until the index arrives.
    model.SetShutterSpeedIndex(3, 4);
    model.SetShutterSpeedList(3, {{"1/60", 7}});
    EXPECT_EQ(model.GetShutterSpeedIndex(3), -1);
    EXPECT_EQ(model.GetShutterSpeedList(3).at(0).Value, 7);
    EXPECT_THROW(model.SetShutterSpeedList(6, {}), std::out_of_range);

    EXPECT_THROW(model.SetPictureExplorerPath("/a|b"), TInvalidCharactersInPathException);
    EXPECT_EQ(model.PictureExplorerPath(), "");

    model.CameraPictureWidth = 100;
    model.CameraPictureHeight = 50;
    model.SetZoomRect({10, 10, 110, 60});
    EXPECT_FALSE(model.ZoomRectValid);
    model.SetZoomRect({10, 10, 110, 40});
    EXPECT_TRUE(model.ZoomRectValid);
    double x = 0;
    double y = 0;
    model.GetLiveViewScale(x, y);
    EXPECT_EQ(x, 1.0);
    model.LiveViewImageWidth = 50;
    model.GetLiveViewScale(x, y);
    EXPECT_EQ(x, 2.0);
}

TEST(UIModel, BeforeChangeHandlersMayRefuse) {
    TUIModel model;
    int fired = 0;
    model.OnBeforeBackgroundRemovalChange = [](TUIModel&) { throw std::runtime_error("Not now"); };
    model.OnBackgroundRemovalChange = Counter(fired);
    EXPECT_THROW(model.SetBackgroundRemoval(true), std::runtime_error);
    EXPECT_FALSE(model.BackgroundRemoval());
    EXPECT_EQ(fired, 0);

    EXPECT_THROW(model.GetBackgroundRemovalStatusFlags(), std::runtime_error);
    model.OnGetBackgroundRemovalStatus = [](TUIModel&, std::int32_t& status,
                                            TBackgroundRemovalCounts* counts) {
        status = 4;
        if (counts) {
            counts->Ready = 2;
        }
    };
    TBackgroundRemovalCounts counts;
    EXPECT_EQ(model.GetBackgroundRemovalStatus(&counts), 4);
    EXPECT_EQ(counts.Ready, 2);
    EXPECT_EQ(model.BackgroundRemovalParams().Mode, brmStandard);
    EXPECT_EQ(model.BackgroundRemovalParams().Smooth, 2);
}

class TFakeView : public IPictureResolution {
public:
    std::int32_t GetResolutionX() const override { return x; }
    void SetResolution(std::int32_t nx, std::int32_t) override {
        x = nx;
        ++sets;
    }
    std::int32_t x = 72;
    int sets = 0;
};

TEST(UIModel, DpiGoesToTheImageView) {
    TUIModel model;
    TFakeView view;
    model.ImageView = &view;
    model.SetDefaultDPIValue(300);
    EXPECT_EQ(model.GetCurrentDPI(), 300);
    model.ApplyDPIValue(300);
    model.ApplyDPIValue(0);
    EXPECT_EQ(view.sets, 1);
}

} // namespace
