#include "mainwindow/turntable_logic.h"

#include "core/format.h"
#include "core/ui_utils.h"

#include <cmath>

namespace {

constexpr int ShadowChannel = 116;

// "0.0" left-padded with blanks to 6 characters.
std::string AngleText(double degrees) {
    std::string text = FORMAT("%.1f", degrees);
    while (text.size() < 6) {
        text.insert(text.begin(), ' ');
    }
    return text;
}

} // namespace

std::vector<TStepAngleEntry> StepAngleList(int steps, int workAngle) {
    std::vector<TStepAngleEntry> entries;
    if (steps <= 0) {
        return entries;
    }
    double offset = 0;
    double step = 0;
    if (workAngle >= 360) {
        step = double(workAngle) / steps;
    } else {
        offset = double(workAngle) / 2;
        step = steps == 1 ? 1 : double(workAngle) / (steps - 1);
    }
    for (int i = 0; i < steps; ++i) {
        // Kept to four decimals of a degree, then rounded to tenths.
        const double fourDecimals = std::nearbyint((step * i - offset) * 10000.0) / 10000.0;
        const int tenths = static_cast<int>(std::nearbyint(fourDecimals * 10.0));
        entries.push_back(TStepAngleEntry{FORMAT("%3d. %s°", i + 1, AngleText(tenths / 10.0)), tenths});
    }
    return entries;
}

std::vector<int> SphericalAngles(int series, int armAngle) {
    std::vector<int> angles;
    const int a = series == 1 ? armAngle : static_cast<int>(std::nearbyint(90.0 / (series + 1)));
    for (int r = 0; r < series; ++r) {
        angles.push_back((r + 1) * a);
    }
    return angles;
}

std::string BuildLightsText(const std::vector<TLightImageState>& lights) {
    std::string text;
    for (const TLightImageState& light : lights) {
        if (light.SectionCode.empty()) {
            continue;
        }
        const std::string level =
            light.Level == -1
                ? LightPercentagesToStr(std::vector<std::int32_t>(light.Sections.begin(), light.Sections.end()))
                : std::to_string(light.Level);
        text += (text.empty() ? "" : ",") + light.SectionCode + "=" + level;
    }
    return text;
}

int CommonLightLevel(const std::vector<TLightImageState>& lights) {
    int common = 0;
    for (const TLightImageState& light : lights) {
        if (light.Channel == ShadowChannel || light.Level == 0) {
            continue;
        }
        if (common == 0) {
            common = light.Level;
        } else if (light.Level != common) {
            return 0;
        }
    }
    return common < 0 ? 0 : common;
}

bool LightRequestChangesLight(const TPlatformLight* light, const TRequestedLightState& request,
                              bool newCommunication, int reactionPercentage) {
    if (!light) {
        return true;
    }
    if (newCommunication) {
        if (request.Level != light->Level) {
            return true;
        }
        for (std::size_t i = 0; i < request.Sections.size(); ++i) {
            if (request.Sections[i] != light->Sections[i]) {
                return true;
            }
        }
        return false;
    }
    return (request.Level >= reactionPercentage) != light->IsOn(reactionPercentage);
}

int LightSliderMaximum(int reactionPercentage) {
    return static_cast<int>(std::trunc((100 - reactionPercentage) / 10.0)) + 1;
}

TArmButtonState ArmButtonState(int angularState, int verticalState, int angleEdit, int armAngle, int heightEdit,
                               int armHeight) {
    TArmButtonState state;
    const bool needsCalibration = angularState == 0 || angularState == 3 || verticalState == 0 || verticalState == 3;
    if (angularState == 1 || verticalState == 1) {
        state.Enabled = false;
    } else {
        state.Enabled = needsCalibration || angleEdit != armAngle || heightEdit != armHeight * 2;
    }
    state.Caption = needsCalibration ? "✓ Calibrate" : "✓ Execute";
    return state;
}
