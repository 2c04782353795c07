#include "simbody/movie_recorder.h"
#include "simbody/studio.h"

#include <gtest/gtest.h>

#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>
#include <opencv2/videoio.hpp>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <fstream>
#include <thread>

namespace {

using namespace simbody;

constexpr int kWidth = 480;
constexpr int kHeight = 320;

// The lights of the backlight shot of a background-removal set, and its exposure.
Lights Backlight()
{
    Lights lights;
    lights.base = 0.6;
    lights.backdrop = 0.4;
    return lights;
}

Exposure MaskExposure()
{
    Exposure exposure;
    exposure.fNumber = 16;
    exposure.iso = 200;
    return exposure;
}

// The exposure the studio's lamps are made for: f/11, 1/60 s, ISO 100.
Exposure Reference()
{
    Exposure exposure;
    exposure.fNumber = 11;
    return exposure;
}

Lights FrontOnly()
{
    Lights lights;
    lights.frontLeft = 0.8;
    lights.frontRight = 0.8;
    return lights;
}

cv::Mat Grey(const cv::Mat& picture)
{
    cv::Mat grey;
    cv::cvtColor(picture, grey, cv::COLOR_BGR2GRAY);
    return grey;
}

double MeanIn(const cv::Mat& picture, const cv::Mat& mask)
{
    return cv::mean(Grey(picture), mask)[0];
}

cv::Mat Not(const cv::Mat& mask)
{
    cv::Mat inverse;
    cv::bitwise_not(mask, inverse);
    return inverse;
}

double IoU(const cv::Mat& a, const cv::Mat& b)
{
    return static_cast<double>(cv::countNonZero(a & b)) / cv::countNonZero(a | b);
}

double Psnr(const cv::Mat& a, const cv::Mat& b, const cv::Mat& mask)
{
    cv::Mat difference;
    cv::absdiff(a, b, difference);
    difference.convertTo(difference, CV_32F);
    difference = difference.mul(difference);
    const cv::Scalar mean = cv::mean(difference, mask);
    const double mse = (mean[0] + mean[1] + mean[2]) / 3;
    return 10 * std::log10(255.0 * 255.0 / std::max(mse, 1e-6));
}

// The object cut into `count` slices of its depth at that angle, each without its outline (where the blur
// of what lies in front spills over it).
std::vector<cv::Mat> DepthSlices(double angle, int count)
{
    const std::shared_ptr<const SceneView> view = ViewScene(angle, kWidth, kHeight);
    const cv::Mat object = view->kind == SceneView::Object;
    double nearest = 0, farthest = 0;
    cv::minMaxLoc(view->depth, &nearest, &farthest, nullptr, nullptr, object);
    std::vector<cv::Mat> slices;
    for (int k = 0; k < count; ++k) {
        const double from = nearest + (farthest - nearest) * k / count;
        const double to = nearest + (farthest - nearest) * (k + 1) / count + (k + 1 == count ? 1e-3 : 0);
        cv::Mat slice = object & (view->depth >= from) & (view->depth < to);
        cv::erode(slice, slice, cv::Mat(), cv::Point(-1, -1), 4);
        slices.push_back(slice);
    }
    return slices;
}

TEST(StudioLight, BacklightFrontLightAndTheShadowLightLightTheSetAsInAStudio)
{
    const cv::Mat object = ObjectMask(0, kWidth, kHeight);
    Scene scene;
    scene.lights = Backlight();
    const cv::Mat backlit = Render(scene, MaskExposure(), kWidth, kHeight);
    EXPECT_LT(MeanIn(backlit, object), 60) << "a dark object";
    EXPECT_GT(MeanIn(backlit, Not(object)), 215) << "in front of a bright backdrop";

    scene.lights = FrontOnly();
    const cv::Mat front = Render(scene, Reference(), kWidth, kHeight);
    EXPECT_GT(MeanIn(front, object), 110) << "the front lights light the object";
    EXPECT_LT(MeanIn(front, Not(object)), MeanIn(backlit, Not(object))) << "and not the backdrop as much";

    // The shadow light throws the object's soft shadow on the floor; the front lights barely do.
    const std::shared_ptr<const SceneView> view = ViewScene(0, kWidth, kHeight);
    const cv::Mat floor = view->kind == SceneView::Floor;
    const cv::Mat shaded = floor & (view->shadow > 0.6f);
    const cv::Mat open = floor & (view->shadow < 0.01f) & (view->contact < 0.01f);
    ASSERT_GT(cv::countNonZero(shaded), 200) << "the shadow falls into the picture";
    scene.lights = Lights{};
    scene.lights.shadow = 1;
    const cv::Mat shadowShot = Render(scene, Reference(), kWidth, kHeight);
    const double underShadowLight = MeanIn(shadowShot, shaded) / MeanIn(shadowShot, open);
    EXPECT_LT(underShadowLight, 0.7);
    EXPECT_LT(underShadowLight + 0.15, MeanIn(front, shaded) / MeanIn(front, open));
}

TEST(StudioLight, ExposureAndLightLevelsChangeBrightnessAsAPhotographerExpects)
{
    const cv::Mat object = ObjectMask(0, kWidth, kHeight);
    Scene scene;
    scene.lights = FrontOnly();
    scene.lights.frontLeft = scene.lights.frontRight = 0.4;
    const double reference = MeanIn(Render(scene, Reference(), kWidth, kHeight), object);
    struct Case {
        const char* change;
        double shutter, fNumber, iso, lights;
        bool brighter;
    };
    const Case cases[] = {
        {"twice the shutter time", 1.0 / 30, 11, 100, 1, true},
        {"half the shutter time", 1.0 / 125, 11, 100, 1, false},
        {"a wider aperture", 1.0 / 60, 8, 100, 1, true},
        {"a narrower aperture", 1.0 / 60, 16, 100, 1, false},
        {"a higher ISO", 1.0 / 60, 11, 200, 1, true},
        {"brighter lights", 1.0 / 60, 11, 100, 2, true},
        {"dimmer lights", 1.0 / 60, 11, 100, 0.5, false},
    };
    for (const Case& c : cases) {
        Exposure exposure;
        exposure.shutterSeconds = c.shutter;
        exposure.fNumber = c.fNumber;
        exposure.iso = c.iso;
        Scene changed = scene;
        changed.lights.frontLeft *= c.lights;
        changed.lights.frontRight *= c.lights;
        const double mean = MeanIn(Render(changed, exposure, kWidth, kHeight, true), object);
        if (c.brighter)
            EXPECT_GT(mean, reference * 1.15) << c.change;
        else
            EXPECT_LT(mean, reference / 1.15) << c.change;
    }
}

TEST(StudioLight, DarknessOddExposuresAndWhiteBalanceGiveWhatACameraWould)
{
    Scene scene;
    scene.lights = Lights{};
    double most = 0;
    cv::minMaxLoc(Grey(Render(scene, Reference(), kWidth, kHeight)), nullptr, &most);
    EXPECT_LE(most, 1) << "all lights off: black";

    scene.lights = Studio::RoomLights();
    for (const double shutter : {0.0, -1.0, std::nan("")}) {
        Exposure exposure;
        exposure.shutterSeconds = shutter;
        cv::minMaxLoc(Grey(Render(scene, exposure, kWidth, kHeight)), nullptr, &most);
        EXPECT_LE(most, 1) << "no exposure at " << shutter << " s";
    }
    Exposure longest;
    longest.shutterSeconds = 30;
    double least = 0;
    cv::minMaxLoc(Grey(Render(scene, longest, kWidth, kHeight)), &least);
    EXPECT_GE(least, 250) << "30 s in a lit studio: blown out";

    // Under daylight lamps a body set to daylight sees what the automatic balance sees, one set to
    // tungsten sees it bluer, one set to shade warmer.
    const cv::Mat object = ObjectMask(0, kWidth, kHeight);
    auto blueness = [&](double kelvin) {
        Exposure exposure = Reference();
        exposure.shutterSeconds = 1.0 / 250;
        exposure.whiteBalanceKelvin = kelvin;
        const cv::Scalar mean = cv::mean(Render(scene, exposure, kWidth, kHeight, true), object);
        return mean[0] - mean[2];
    };
    const double automatic = blueness(0);
    EXPECT_NEAR(blueness(kStudioLightKelvin), automatic, 1);
    EXPECT_GT(blueness(3200), automatic + 15);
    EXPECT_LT(blueness(7500), automatic - 8);
}

TEST(StudioLens, EachFocusPositionHasItsPlaneAndBlurGrowsWithDistanceFromIt)
{
    Scene scene;
    scene.angleDegrees = 180;
    scene.lights = Studio::RoomLights();
    const std::vector<cv::Mat> slices = DepthSlices(scene.angleDegrees, 5);
    const cv::Mat& nearPart = slices.front();
    const cv::Mat& farPart = slices.back();
    const cv::Mat truth = Render(scene, Reference(), kWidth, kHeight, true);
    auto sharpness = [&](double focus, const cv::Mat& part) {
        Exposure exposure = Reference();
        exposure.focus = focus;
        return Psnr(Render(scene, exposure, kWidth, kHeight), truth, part);
    };
    // Sweep the lens: the near part is sharpest at a nearer focus than the far part, and both blur away
    // from their best focus.
    double bestNear = -1, bestFar = -1, nearPeak = 0, farPeak = 0;
    std::vector<double> nearCurve, farCurve;
    for (int step = 0; step <= 20; ++step) {
        const double focus = 0.40 + step * 0.01;
        nearCurve.push_back(sharpness(focus, nearPart));
        farCurve.push_back(sharpness(focus, farPart));
        if (nearCurve.back() > nearPeak) {
            nearPeak = nearCurve.back();
            bestNear = focus;
        }
        if (farCurve.back() > farPeak) {
            farPeak = farCurve.back();
            bestFar = focus;
        }
    }
    EXPECT_LT(bestNear + 0.04, bestFar);
    EXPECT_GT(nearPeak, 35);
    EXPECT_GT(farPeak, 35);
    EXPECT_LT(nearCurve.back(), nearPeak - 15) << "the near part blurs when the lens focuses far";
    EXPECT_LT(farCurve.front(), farPeak - 15) << "the far part blurs when the lens focuses near";
    EXPECT_GT(sharpness(bestNear + 0.02, nearPart), sharpness(bestNear + 0.06, nearPart) + 2);
    EXPECT_GT(sharpness(bestFar - 0.02, farPart), sharpness(bestFar - 0.06, farPart) + 2);

    // Beyond either end the lens stands at that end: the object is a blur.
    const cv::Mat object = ObjectMask(scene.angleDegrees, kWidth, kHeight);
    for (const double focus : {-1.0, 0.0, 1.0, 2.0})
        EXPECT_LT(sharpness(focus, object), 16) << focus;
    Exposure beyond = Reference();
    beyond.focus = -3;
    Exposure end = Reference();
    end.focus = 0;
    EXPECT_EQ(cv::norm(Render(scene, beyond, kWidth, kHeight), Render(scene, end, kWidth, kHeight), cv::NORM_INF), 0);
}

TEST(StudioLens, AFocusSeriesHasEveryPartSharpInSomeShotAndNoShotSharpEverywhere)
{
    for (const double angle : {60.0, 180.0, 315.0}) {
        SCOPED_TRACE(angle);
        Scene scene;
        scene.angleDegrees = angle;
        scene.lights = Studio::RoomLights();
        const cv::Mat truth = Render(scene, Reference(), kWidth, kHeight, true);
        const std::vector<cv::Mat> slices = DepthSlices(angle, 5);
        // PSNR against the all-in-focus truth, by shot and slice.
        std::vector<std::vector<double>> psnr;
        std::vector<double> bestOfSlice(slices.size(), 0);
        for (int step = 0; step <= 12; ++step) {
            Exposure exposure = Reference();
            exposure.focus = 0.42 + step * 0.01;
            const cv::Mat shot = Render(scene, exposure, kWidth, kHeight);
            psnr.emplace_back();
            for (size_t k = 0; k < slices.size(); ++k) {
                psnr.back().push_back(cv::countNonZero(slices[k]) < 100 ? 99 : Psnr(shot, truth, slices[k]));
                bestOfSlice[k] = std::max(bestOfSlice[k], psnr.back().back());
            }
        }
        for (size_t k = 0; k < slices.size(); ++k)
            EXPECT_GT(bestOfSlice[k], 35) << "slice " << k << " is sharp in some shot";
        for (size_t shot = 0; shot < psnr.size(); ++shot) {
            bool blurred = false;
            for (size_t k = 0; k < slices.size(); ++k)
                blurred = blurred || psnr[shot][k] < bestOfSlice[k] - 6;
            EXPECT_TRUE(blurred) << "shot " << shot << " is not sharp everywhere";
        }
    }
}

TEST(StudioTruth, TheMaskIsExactTurnsWithTheTurntableAndShowsInTheBacklitPicture)
{
    const cv::Mat front = ObjectMask(0, kWidth, kHeight);
    EXPECT_EQ(cv::norm(front, ObjectMask(360, kWidth, kHeight), cv::NORM_INF), 0);
    EXPECT_EQ(cv::norm(front, ObjectMask(-720, kWidth, kHeight), cv::NORM_INF), 0);
    EXPECT_LT(IoU(front, ObjectMask(45, kWidth, kHeight)), 0.85) << "turning turns it";
    // Through the hole (its inside counted from the mask's own outline) the backdrop shows.
    std::vector<std::vector<cv::Point>> outlines;
    std::vector<cv::Vec4i> nesting;
    cv::findContours(front.clone(), outlines, nesting, cv::RETR_CCOMP, cv::CHAIN_APPROX_NONE);
    int holes = 0;
    for (const cv::Vec4i& n : nesting)
        holes += n[3] >= 0 && cv::contourArea(outlines[&n - &nesting[0]]) > 500 ? 1 : 0;
    EXPECT_EQ(holes, 1);
    // The antenna: a column a few pixels wide above the body.
    const cv::Mat band = front.rowRange(kHeight / 8, kHeight / 8 + 10);
    int widest = 0;
    for (int j = 0; j < band.rows; ++j)
        widest = std::max(widest, cv::countNonZero(band.row(j)));
    EXPECT_GE(widest, 1);
    EXPECT_LE(widest, 4) << "thin";

    Scene scene;
    scene.lights = Backlight();
    const cv::Mat dark = Grey(Render(scene, MaskExposure(), kWidth, kHeight, true)) < 128;
    EXPECT_GT(IoU(dark, front), 0.95) << "but for the glossy ball's bright rim";
}

TEST(StudioState, TheTurntableAndItsLightsDriveTheStudio)
{
    Studio studio;
    const int source = 0;
    const int other = 0;
    EXPECT_EQ(studio.Now().lights.frontLeft, Studio::RoomLights().frontLeft) << "room lights without a turntable";
    studio.SetLight(&source, 1, LightRole::FrontLeft, 50);
    studio.SetLight(&source, 2, LightRole::FrontLeft, 30);
    studio.SetLight(&source, 4, LightRole::Base, 200);
    EXPECT_DOUBLE_EQ(studio.Now().lights.frontLeft, 0.8) << "lamps of one role add up";
    EXPECT_DOUBLE_EQ(studio.Now().lights.base, 1.0);
    EXPECT_DOUBLE_EQ(studio.Now().lights.backdrop, 0) << "a turntable's lights replace the room lights";
    studio.SetLight(&other, 1, LightRole::Shadow, 0);
    studio.ForgetLights(&source);
    EXPECT_DOUBLE_EQ(studio.Now().lights.frontLeft, 0) << "the other device's lights still count";
    studio.ForgetLights(&other);
    EXPECT_DOUBLE_EQ(studio.Now().lights.frontLeft, 0.8);

    studio.SetAngle(-45);
    EXPECT_DOUBLE_EQ(studio.Now().angleDegrees, 315);
    const std::int64_t start = Studio::NowMs();
    studio.Turn(90);
    EXPECT_NEAR(studio.AngleAt(start), 315, 1);
    EXPECT_NEAR(studio.AngleAt(start + 1000), 45, 2);
    EXPECT_DOUBLE_EQ(studio.AngleAt(start - 60000), 0) << "the past stays as it was";
    studio.Turn(0);
    const double stopped = studio.Now().angleDegrees;
    EXPECT_DOUBLE_EQ(studio.AngleAt(Studio::NowMs() + 5000), stopped);
    // A turn of known length ends on time, however late the next call comes.
    const std::int64_t turn = Studio::NowMs();
    studio.Turn(-90, 500);
    EXPECT_NEAR(studio.AngleAt(turn + 250), stopped - 22.5, 1);
    EXPECT_NEAR(studio.AngleAt(turn + 5000), stopped - 45, 1);

    const Exposure exposure = Reference();
    EXPECT_EQ(studio.Photograph(exposure, 64, 40, "body").size(), cv::Size(64, 40));
    studio.LiveViewJpeg(exposure, 64, 40);
    ASSERT_EQ(studio.Shots().size(), 1u) << "live view is not logged";
    EXPECT_EQ(studio.Shots()[0].body, "body");
    EXPECT_DOUBLE_EQ(studio.Shots()[0].scene.angleDegrees, stopped);
    EXPECT_THROW(studio.Photograph(exposure, 0, 40, "body"), std::invalid_argument);
    studio.Reset();
    EXPECT_TRUE(studio.Shots().empty());
    EXPECT_DOUBLE_EQ(studio.Now().angleDegrees, 0);
}

TEST(StudioMovie, AMovieShowsTheTurntableTurning)
{
    Studio& studio = TheStudio();
    studio.Reset();
    studio.Turn(180);
    MovieRecorder recorder(Reference(), 241, 160, 10);
    std::this_thread::sleep_for(std::chrono::milliseconds(600));
    const std::vector<std::uint8_t> movie = recorder.Finish();
    studio.Reset();
    ASSERT_GT(movie.size(), 1000u);
    EXPECT_EQ(std::string(movie.begin() + 4, movie.begin() + 8), "ftyp");

    const std::string file = ::testing::TempDir() + "studio_movie.mov";
    std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(movie.data()),
                                                static_cast<std::streamsize>(movie.size()));
    cv::VideoCapture capture(file);
    std::vector<cv::Mat> frames;
    for (cv::Mat frame; capture.read(frame);)
        frames.push_back(frame.clone());
    ASSERT_GE(frames.size(), 5u);
    EXPECT_EQ(frames[0].size(), cv::Size(240, 160)) << "an even size";
    // The first frame shows the object at the start, a later one turned by 180 degrees a second.
    auto objectOf = [](const cv::Mat& frame) { return Grey(frame) < 200; };
    const size_t later = frames.size() - 1;
    EXPECT_GT(IoU(objectOf(frames[0]), ObjectMask(0, 240, 160)), 0.8);
    EXPECT_GT(IoU(objectOf(frames[later]), ObjectMask(later * 18.0, 240, 160)), 0.8);
    EXPECT_LT(IoU(objectOf(frames[later]), ObjectMask(0, 240, 160)), 0.8);
    std::remove(file.c_str());
}

}  // namespace
