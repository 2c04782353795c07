// The studio's set and how a body's lens sees it: the object on the turntable, the floor and the backdrop.
//
// The object: a box with a round hole through it, a slim tower behind it (its far part), a glossy ball in
// front of it (its near part) and a thin antenna on top, all textured; it stands on the turntable's plate
// in a light tent whose backdrop and floor glow under the back and base lights.
#pragma once

#include "simbody/exposure.h"

#include <opencv2/core.hpp>

#include <cstdint>
#include <memory>

namespace simbody {

// What a turntable lamp lights.
enum class LightRole { Backdrop, Base, FrontLeft, FrontRight, Top, Shadow };

// The light of each role, 1 for one lamp at full power (lamps of one role add up).
struct Lights {
    double backdrop = 0;
    double base = 0;
    double frontLeft = 0;
    double frontRight = 0;
    double top = 0;
    double shadow = 0;
};

struct Scene {
    double angleDegrees = 0;
    Lights lights;
};

// The direction from the object towards a role's lamps (world coordinates: x right, y up, z towards the
// camera).
cv::Vec3d LightDirection(LightRole role);

// What the camera sees in each pixel of a picture at one turntable angle.
struct SceneView {
    enum Kind : std::uint8_t { Background = 0, Floor = 1, Object = 2 };
    cv::Mat kind;      // CV_8U
    cv::Mat depth;     // CV_32F: distance along the optical axis, metres
    cv::Mat albedo;    // CV_32FC3: blue, green, red reflectance
    cv::Mat normal;    // CV_32FC3: world normal of object pixels; for the tent, its normal
    cv::Mat gloss;     // CV_32F: 0 matt .. 1 polished
    cv::Mat sweep;     // CV_32F: tent pixels: metres along the tent from where floor meets backdrop (+ up)
    cv::Mat shadow;    // CV_32F: floor pixels: how much the object hides the shadow light (0..1)
    cv::Mat contact;   // CV_32F: floor pixels: the object's soft contact shadow (0..1)
};

// The view at that angle and size; recent views are kept, so asking again is cheap.
std::shared_ptr<const SceneView> ViewScene(double angleDegrees, int width, int height);

// Where the lens focuses (metres along its axis) at a focus position, and the depth of the turntable's axis.
double FocusDistance(double focus);
double TurntableDepth();

// The picture a body takes, 8-bit BGR; with allInFocus every depth is sharp (the truth for stacks).
cv::Mat Render(const Scene& scene, const Exposure& exposure, int width, int height, bool allInFocus = false);
// The object's exact mask at that angle: 255 where a pixel's centre sees the object, else 0.
cv::Mat ObjectMask(double angleDegrees, int width, int height);

}  // namespace simbody
