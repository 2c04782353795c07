// The studio's picture: light on the set, the body's exposure and white balance, the lens's blur, the tone
// curve.
#include "simbody/scene.h"

#include <opencv2/core/utility.hpp>
#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace simbody {

namespace {

// The turntable's lamps at full power light a white card near mid grey at f/11, 1/60 s and ISO 100, as
// studio lamps do; the glowing backdrop and base are white at f/16 to f/22.
constexpr double kLampPower = 4;

struct Lamp {
    cv::Vec3f toLight;
    float power = 0;  // the lamp's strength times its level
    bool shadowLight = false;
};

std::vector<Lamp> Lamps(const Lights& lights)
{
    const std::array<std::pair<LightRole, double>, 4> directed{
        {{LightRole::FrontLeft, 0.55 * kLampPower * lights.frontLeft},
         {LightRole::FrontRight, 0.55 * kLampPower * lights.frontRight},
         {LightRole::Top, 0.5 * kLampPower * lights.top},
         {LightRole::Shadow, 0.6 * kLampPower * lights.shadow}}};
    std::vector<Lamp> lamps;
    for (const auto& [role, power] : directed) {
        if (!(power > 0))
            continue;
        Lamp lamp;
        lamp.toLight = cv::Vec3f(LightDirection(role));
        lamp.power = static_cast<float>(power);
        lamp.shadowLight = role == LightRole::Shadow;
        lamps.push_back(lamp);
    }
    return lamps;
}

double Positive(double value)
{
    return std::isfinite(value) && value > 0 ? value : 0;
}

// Radiance of every pixel, blue, green and red (1 is white at the reference exposure).
cv::Mat LightTheSet(const SceneView& view, const Lights& lights)
{
    const std::vector<Lamp> lamps = Lamps(lights);
    const float backdrop = static_cast<float>(6.0 * Positive(lights.backdrop));
    const float base = static_cast<float>(4.5 * Positive(lights.base));
    const cv::Vec3f toCamera = cv::normalize(cv::Vec3f(0, 0.1f, 1));
    cv::Mat radiance(view.kind.size(), CV_32FC3);
    cv::parallel_for_(cv::Range(0, view.kind.rows), [&](const cv::Range& rows) {
        for (int j = rows.start; j < rows.end; ++j) {
            const std::uint8_t* kind = view.kind.ptr<std::uint8_t>(j);
            const cv::Vec3f* albedo = view.albedo.ptr<cv::Vec3f>(j);
            const cv::Vec3f* normal = view.normal.ptr<cv::Vec3f>(j);
            const float* gloss = view.gloss.ptr<float>(j);
            const float* sweep = view.sweep.ptr<float>(j);
            const float* shadow = view.shadow.ptr<float>(j);
            const float* contact = view.contact.ptr<float>(j);
            cv::Vec3f* out = radiance.ptr<cv::Vec3f>(j);
            for (int i = 0; i < view.kind.cols; ++i) {
                const cv::Vec3f& n = normal[i];
                if (kind[i] == SceneView::Object) {
                    // What the glowing tent throws back onto the object.
                    float diffuse = 0.02f * (backdrop + base);
                    float specular = 0;
                    for (const Lamp& lamp : lamps) {
                        const float facing = n.dot(lamp.toLight);
                        if (facing <= 0)
                            continue;
                        diffuse += lamp.power * facing;
                        if (gloss[i] > 0) {
                            const float half = std::max(0.0f, n.dot(cv::normalize(lamp.toLight + toCamera)));
                            specular += lamp.power * 0.9f * std::pow(half, 80.0f);
                        }
                    }
                    if (gloss[i] > 0) {
                        // What the polished surface mirrors of the tent: little face-on, more at its rim.
                        const float cosine = std::max(0.0f, n.dot(toCamera));
                        const cv::Vec3f mirrored = n * (2 * cosine) - toCamera;
                        const float fresnel = 0.04f + 0.25f * std::pow(1 - cosine, 5.0f);
                        specular += fresnel * (backdrop * std::clamp(-2 * mirrored[2], 0.0f, 1.0f) +
                                               base * std::clamp(-2 * mirrored[1], 0.0f, 1.0f));
                        specular *= gloss[i];
                    }
                    out[i] = albedo[i] * diffuse + cv::Vec3f(specular, specular, specular);
                    continue;
                }
                // The tent glows under the back and base lights and reflects the lamps in front.
                const float s = sweep[i];
                float glow = backdrop * (s >= 0 ? 1.0f : 0.85f + 0.15f * std::exp(s / 0.3f)) +
                             base * (s <= 0 ? 1.0f : 0.65f + 0.35f * std::exp(-s / 0.3f));
                float lit = 0;
                for (const Lamp& lamp : lamps) {
                    const float facing = n.dot(lamp.toLight);
                    if (facing <= 0)
                        continue;
                    const float hidden = lamp.shadowLight ? shadow[i] : 0.5f * contact[i];
                    lit += lamp.power * facing * (1 - hidden);
                }
                out[i] = albedo[i] * lit + cv::Vec3f(glow, glow, glow);
            }
        }
    });
    return radiance;
}

// The radius (pixels) of the circle a point spreads into, by its depth; the blur of nearer, out-of-focus
// object parts spills over what lies behind them.
cv::Mat BlurRadii(const SceneView& view, const Exposure& exposure)
{
    const double focus = FocusDistance(exposure.focus);
    const double fNumber = std::isfinite(exposure.fNumber) && exposure.fNumber > 0 ? exposure.fNumber : 5.6;
    const float scale = static_cast<float>(150 * 5.6 / fNumber * view.kind.rows / 640.0);
    const float largest = static_cast<float>(50 * view.kind.rows / 640.0);
    cv::Mat radius(view.kind.size(), CV_32F);
    cv::Mat spilling = cv::Mat::zeros(view.kind.size(), CV_32F);
    for (int j = 0; j < radius.rows; ++j) {
        const float* depth = view.depth.ptr<float>(j);
        const std::uint8_t* kind = view.kind.ptr<std::uint8_t>(j);
        float* r = radius.ptr<float>(j);
        float* spill = spilling.ptr<float>(j);
        for (int i = 0; i < radius.cols; ++i) {
            const float z = depth[i];
            r[i] = std::min(largest, scale * std::abs(z - static_cast<float>(focus)) / z);
            if (kind[i] == SceneView::Object && z < focus)
                spill[i] = r[i];
        }
    }
    double most = 0;
    cv::minMaxLoc(spilling, nullptr, &most);
    for (float reach = static_cast<float>(most); reach >= 1.5f; reach *= 0.7f) {
        // Wide reaches are found on a smaller copy.
        const int shrink = std::max(1, static_cast<int>(reach / 4));
        cv::Mat reaching = spilling >= reach;
        if (shrink > 1)
            cv::resize(reaching, reaching, cv::Size((reaching.cols + shrink - 1) / shrink, (reaching.rows + shrink - 1) / shrink), 0,
                       0, cv::INTER_AREA);
        const int size = 2 * static_cast<int>(std::ceil(reach / shrink)) + 1;
        cv::dilate(reaching > 0, reaching, cv::getStructuringElement(cv::MORPH_ELLIPSE, cv::Size(size, size)));
        if (shrink > 1)
            cv::resize(reaching, reaching, radius.size(), 0, 0, cv::INTER_NEAREST);
        radius.setTo(reach, reaching & (radius < reach));
    }
    return radius;
}

const float kBlurLevels[] = {0, 0.75f, 1.5f, 2.5f, 3.75f, 5.5f, 8, 11.5f, 16, 23, 32, 45, 64};
constexpr int kLevelCount = sizeof kBlurLevels / sizeof kBlurLevels[0];

// The picture through a lens that spreads every point into a disc of `radius` pixels (a Gaussian of the
// disc's spread); wide blurs are made on a smaller copy.
cv::Mat BlurBy(const cv::Mat& picture, float radius)
{
    const double sigma = 0.5 * radius;
    cv::Mat out;
    if (sigma <= 2.5) {
        cv::GaussianBlur(picture, out, cv::Size(), sigma, sigma, cv::BORDER_REPLICATE);
        return out;
    }
    const int shrink = std::max(1, static_cast<int>(sigma / 2));
    cv::Mat small;
    cv::resize(picture, small, cv::Size(std::max(1, picture.cols / shrink), std::max(1, picture.rows / shrink)), 0, 0,
               cv::INTER_AREA);
    cv::GaussianBlur(small, small, cv::Size(), sigma / shrink, sigma / shrink, cv::BORDER_REPLICATE);
    cv::resize(small, out, picture.size(), 0, 0, cv::INTER_LINEAR);
    return out;
}

cv::Mat Defocus(const cv::Mat& picture, const cv::Mat& radius)
{
    double most = 0;
    cv::minMaxLoc(radius, nullptr, &most);
    int top = 0;
    while (top < kLevelCount - 1 && kBlurLevels[top] < most)
        ++top;
    std::vector<cv::Mat> levels(static_cast<size_t>(top) + 1);
    levels[0] = picture;
    cv::parallel_for_(cv::Range(1, top + 1), [&](const cv::Range& range) {
        for (int k = range.start; k < range.end; ++k)
            levels[static_cast<size_t>(k)] = BlurBy(picture, kBlurLevels[k]);
    });
    cv::Mat out(picture.size(), CV_32FC3);
    cv::parallel_for_(cv::Range(0, picture.rows), [&](const cv::Range& rows) {
        for (int j = rows.start; j < rows.end; ++j) {
            const float* r = radius.ptr<float>(j);
            cv::Vec3f* o = out.ptr<cv::Vec3f>(j);
            for (int i = 0; i < picture.cols; ++i) {
                int k = 0;
                while (k < top && kBlurLevels[k + 1] <= r[i])
                    ++k;
                const cv::Vec3f& low = levels[static_cast<size_t>(k)].at<cv::Vec3f>(j, i);
                if (k == top) {
                    o[i] = low;
                    continue;
                }
                const float w = (r[i] - kBlurLevels[k]) / (kBlurLevels[k + 1] - kBlurLevels[k]);
                o[i] = low * (1 - w) + levels[static_cast<size_t>(k) + 1].at<cv::Vec3f>(j, i) * w;
            }
        }
    });
    return out;
}

// Linear light to 8-bit values through a display gamma; what is brighter than white clips.
cv::Mat Develop(const cv::Mat& linear)
{
    static const std::vector<std::uint8_t> curve = [] {
        std::vector<std::uint8_t> table(4096);
        for (size_t k = 0; k < table.size(); ++k)
            table[k] = static_cast<std::uint8_t>(std::nearbyint(255 * std::pow(k / 4095.0, 1 / 2.2)));
        return table;
    }();
    cv::Mat out(linear.size(), CV_8UC3);
    cv::parallel_for_(cv::Range(0, linear.rows), [&](const cv::Range& rows) {
        for (int j = rows.start; j < rows.end; ++j) {
            const float* in = linear.ptr<float>(j);
            std::uint8_t* o = out.ptr<std::uint8_t>(j);
            for (int i = 0; i < linear.cols * 3; ++i) {
                const float v = in[i];
                o[i] = curve[v >= 1 ? 4095 : v > 0 ? static_cast<size_t>(v * 4095 + 0.5f) : 0];
            }
        }
    });
    return out;
}

}  // namespace

cv::Mat Render(const Scene& scene, const Exposure& exposure, int width, int height, bool allInFocus)
{
    const std::shared_ptr<const SceneView> view = ViewScene(scene.angleDegrees, width, height);
    cv::Mat linear = LightTheSet(*view, scene.lights);
    const cv::Vec3f gains = WhiteBalanceGains(exposure) * static_cast<float>(ExposureFactor(exposure));
    cv::multiply(linear, cv::Scalar(gains[0], gains[1], gains[2]), linear);
    if (!allInFocus)
        linear = Defocus(linear, BlurRadii(*view, exposure));
    return Develop(linear);
}

}  // namespace simbody
