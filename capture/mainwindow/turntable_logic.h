// The rules of the turntable panels that need no widgets: the step-angle list, the spherical rows' arm
// angles, the lights' texts and common level, when a preset changes a light, and the camera arm's button.
#pragma once

#include "platform/platform_light.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

// One entry of the step-angle list: "%3d. %s°" and the angle in tenths of a degree.
struct TStepAngleEntry {
    std::string Text;
    int Tenths = 0;
};
// N steps over the work angle A: a full turn from 0 in A / N steps; a work angle below 360 from -A / 2 in
// A / (N - 1) steps (1 for one step). Empty for no steps.
std::vector<TStepAngleEntry> StepAngleList(int steps, int workAngle);
// The camera-arm angle of each of Series rows: (r + 1) * a with a the arm angle for one row, else
// 90 / (Series + 1) rounded halves to even.
std::vector<int> SphericalAngles(int series, int armAngle);

// What the lights panel keeps of one light picture.
struct TLightImageState {
    std::string Name; // "LIGHT_<channel>"
    int Channel = 0;
    std::string SectionCode;
    int Level = 0; // -1 when the sections differ
    std::array<int, 5> Sections{};
};
// "BB=40,L1=100;80;80;80;80": the lights with a section code in list order.
std::string BuildLightsText(const std::vector<TLightImageState>& lights);
// The level all lit lights share (the shadow channel 116 left out); 0 when two differ or none is lit.
int CommonLightLevel(const std::vector<TLightImageState>& lights);
// Whether a preset's request changes the light: always for a light the turntable lacks; on the new
// communication when the level or a section differs; on the old one when its on/off state differs.
bool LightRequestChangesLight(const TPlatformLight* light, const TRequestedLightState& request,
                              bool newCommunication, int reactionPercentage);
// The light slider's maximum for a reaction percentage.
int LightSliderMaximum(int reactionPercentage);

// The camera arm's Execute / Calibrate button.
struct TArmButtonState {
    bool Enabled = false;
    std::string Caption;
};
TArmButtonState ArmButtonState(int angularState, int verticalState, int angleEdit, int armAngle, int heightEdit,
                               int armHeight);
