// The studio's set as the lens sees it: rays from the camera onto the object, the floor and the backdrop.
#include "simbody/scene.h"

#include <opencv2/core/utility.hpp>
#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <cmath>
#include <limits>
#include <list>
#include <mutex>
#include <stdexcept>
#include <tuple>

namespace simbody {

namespace {

struct Vec {
    double x = 0, y = 0, z = 0;
};
Vec operator+(Vec a, Vec b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
Vec operator-(Vec a, Vec b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
Vec operator*(Vec a, double s) { return {a.x * s, a.y * s, a.z * s}; }
Vec operator-(Vec a) { return {-a.x, -a.y, -a.z}; }
double Dot(Vec a, Vec b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
Vec Cross(Vec a, Vec b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }
Vec Unit(Vec a) { return a * (1 / std::sqrt(Dot(a, a))); }
// Turned about the vertical axis by `radians` (right-handed: +x towards -z).
Vec Turned(Vec a, double cosine, double sine) { return {a.x * cosine + a.z * sine, a.y, -a.x * sine + a.z * cosine}; }

constexpr double kInfinity = std::numeric_limits<double>::infinity();
constexpr double kPi = 3.14159265358979323846;

// The camera: its place, where it looks, and half the height of its view at unit depth.
const Vec kCamera{0, 0.24, 1.25};
const Vec kTarget{0, 0.13, 0};
constexpr double kHalfViewHeight = 0.14;
// The tent: the floor is y = 0 in front of the backdrop, the backdrop the plane z = kBackdropZ.
constexpr double kBackdropZ = -0.55;

// A ray's stretch through a convex solid: where it enters and leaves, with the outward normals there.
struct Span {
    double in = -kInfinity, out = kInfinity;
    Vec inNormal, outNormal;
    bool Empty() const { return !(in < out); }
};

void Clip(Span& span, double in, Vec inNormal, double out, Vec outNormal)
{
    if (in > span.in) {
        span.in = in;
        span.inNormal = inNormal;
    }
    if (out < span.out) {
        span.out = out;
        span.outNormal = outNormal;
    }
}

// Slab of one axis: origin o, direction d along it, bounds lo..hi, unit normal axis.
void Slab(Span& span, double o, double d, double lo, double hi, Vec axis)
{
    if (std::abs(d) < 1e-12) {
        if (o < lo || o > hi)
            span.out = -kInfinity;
        return;
    }
    double t0 = (lo - o) / d;
    double t1 = (hi - o) / d;
    Vec n0 = -axis;
    Vec n1 = axis;
    if (t0 > t1) {
        std::swap(t0, t1);
        std::swap(n0, n1);
    }
    Clip(span, t0, n0, t1, n1);
}

Span Box(Vec o, Vec d, Vec lo, Vec hi)
{
    Span span;
    Slab(span, o.x, d.x, lo.x, hi.x, {1, 0, 0});
    Slab(span, o.y, d.y, lo.y, hi.y, {0, 1, 0});
    Slab(span, o.z, d.z, lo.z, hi.z, {0, 0, 1});
    return span;
}

Span Sphere(Vec o, Vec d, Vec centre, double radius)
{
    Span span;
    const Vec oc = o - centre;
    const double a = Dot(d, d);
    const double b = Dot(oc, d);
    const double c = Dot(oc, oc) - radius * radius;
    const double disc = b * b - a * c;
    if (disc < 0) {
        span.out = -kInfinity;
        return span;
    }
    const double root = std::sqrt(disc);
    span.in = (-b - root) / a;
    span.out = (-b + root) / a;
    span.inNormal = (o + d * span.in - centre) * (1 / radius);
    span.outNormal = (o + d * span.out - centre) * (1 / radius);
    return span;
}

// A round rod along the y axis (axis 1) or the z axis (axis 2), centred on (u, v) across it.
Span Rod(Vec o, Vec d, int axis, double u, double v, double radius, double from, double to)
{
    // Across the rod: (x, z) for a y rod, (x, y) for a z rod.
    const double ou = o.x - u;
    const double ov = (axis == 1 ? o.z : o.y) - v;
    const double du = d.x;
    const double dv = axis == 1 ? d.z : d.y;
    Span span;
    const double a = du * du + dv * dv;
    const double b = ou * du + ov * dv;
    const double c = ou * ou + ov * ov - radius * radius;
    if (a < 1e-18) {
        if (c > 0)
            span.out = -kInfinity;
    } else {
        const double disc = b * b - a * c;
        if (disc < 0) {
            span.out = -kInfinity;
            return span;
        }
        const double root = std::sqrt(disc);
        const double t0 = (-b - root) / a;
        const double t1 = (-b + root) / a;
        auto normal = [&](double t) {
            const double nu = (ou + du * t) / radius;
            const double nv = (ov + dv * t) / radius;
            return axis == 1 ? Vec{nu, 0, nv} : Vec{nu, nv, 0};
        };
        Clip(span, t0, normal(t0), t1, normal(t1));
    }
    if (axis == 1)
        Slab(span, o.y, d.y, from, to, {0, 1, 0});
    else
        Slab(span, o.z, d.z, from, to, {0, 0, 1});
    return span;
}

// The object's parts, in its own coordinates (metres; y up, the turntable's axis through the origin).
enum Part { kBody, kHoleWall, kTower, kBall, kAntenna, kTip, kNone };

const Vec kBodyLow{-0.085, 0, -0.04};
const Vec kBodyHigh{0.045, 0.16, 0.04};
constexpr double kHoleX = -0.02, kHoleY = 0.092, kHoleRadius = 0.03;
const Vec kTowerLow{0.015, 0, -0.14};
const Vec kTowerHigh{0.045, 0.11, -0.04};
const Vec kBallCentre{0.058, 0.04, 0.075};
constexpr double kBallRadius = 0.04;
constexpr double kAntennaX = 0.012, kAntennaZ = 0, kAntennaRadius = 0.0012, kAntennaTop = 0.28;
const Vec kTipCentre{kAntennaX, kAntennaTop, kAntennaZ};
constexpr double kTipRadius = 0.006;

struct Hit {
    double t = kInfinity;
    Vec normal;  // object coordinates
    Part part = kNone;
};

void Take(Hit& hit, double t, Vec normal, Part part, double tMin)
{
    if (t > tMin && t < hit.t) {
        hit.t = t;
        hit.normal = normal;
        hit.part = part;
    }
}

void TakeSpan(Hit& hit, const Span& span, Part part, double tMin)
{
    if (!span.Empty())
        Take(hit, span.in, span.inNormal, part, tMin);
}

// The first surface of the object along o + t d with t > tMin (object coordinates).
Hit HitObject(Vec o, Vec d, double tMin)
{
    Hit hit;
    // The body with the hole taken out: its surface is where the ray enters the box outside the hole, or
    // where it leaves the hole inside the box.
    const Span box = Box(o, d, kBodyLow, kBodyHigh);
    if (!box.Empty()) {
        const Span hole = Rod(o, d, 2, kHoleX, kHoleY, kHoleRadius, -kInfinity, kInfinity);
        if (hole.Empty() || box.in < hole.in || box.in > hole.out)
            Take(hit, box.in, box.inNormal, kBody, tMin);
        else if (hole.out < box.out)
            Take(hit, hole.out, -hole.outNormal, kHoleWall, tMin);
    }
    TakeSpan(hit, Box(o, d, kTowerLow, kTowerHigh), kTower, tMin);
    TakeSpan(hit, Sphere(o, d, kBallCentre, kBallRadius), kBall, tMin);
    TakeSpan(hit, Rod(o, d, 1, kAntennaX, kAntennaZ, kAntennaRadius, kBodyHigh.y - 0.001, kAntennaTop), kAntenna,
             tMin);
    TakeSpan(hit, Sphere(o, d, kTipCentre, kTipRadius), kTip, tMin);
    return hit;
}

// Value noise in 0..1 on a lattice of unit cells.
double Lattice(int x, int y, int z)
{
    std::uint32_t h = static_cast<std::uint32_t>(x) * 374761393u + static_cast<std::uint32_t>(y) * 668265263u +
                      static_cast<std::uint32_t>(z) * 2147483647u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return static_cast<double>((h ^ (h >> 16)) & 0xFFFF) / 65535.0;
}

double Noise(Vec p, double cell)
{
    const double x = p.x / cell, y = p.y / cell, z = p.z / cell;
    const int ix = static_cast<int>(std::floor(x)), iy = static_cast<int>(std::floor(y)),
              iz = static_cast<int>(std::floor(z));
    const double fx = x - ix, fy = y - iy, fz = z - iz;
    auto lerp = [](double a, double b, double t) { return a + (b - a) * t; };
    double value = 0;
    for (int k = 0; k < 2; ++k) {
        const double a = lerp(Lattice(ix, iy, iz + k), Lattice(ix + 1, iy, iz + k), fx);
        const double b = lerp(Lattice(ix, iy + 1, iz + k), Lattice(ix + 1, iy + 1, iz + k), fx);
        value += lerp(a, b, fy) * (k == 0 ? 1 - fz : fz);
    }
    return value;
}

bool Checker(double u, double v, double cell)
{
    return (static_cast<int>(std::floor(u / cell)) + static_cast<int>(std::floor(v / cell))) % 2 != 0;
}

struct Surface {
    cv::Vec3f albedo;  // blue, green, red
    float gloss = 0;
};

cv::Vec3f Rgb(double r, double g, double b) { return {static_cast<float>(b), static_cast<float>(g), static_cast<float>(r)}; }

// The paint of a part at a point (object coordinates) with its normal.
Surface Paint(Part part, Vec p, Vec n)
{
    const double grain = 0.85 + 0.3 * Noise(p, 0.0018);
    Surface s;
    switch (part) {
    case kBody: {
        if (n.z > 0.5) {
            // The front: a blue face with a fine checker, and a white label with a bar code.
            const bool label = p.y > 0.018 && p.y < 0.05 && p.x > -0.075 && p.x < 0.035;
            if (label) {
                const double bar = std::sin(p.x * 2100) + std::sin(p.x * 870 + 1.3);
                s.albedo = bar > 0.4 ? Rgb(0.05, 0.05, 0.05) : Rgb(0.85, 0.85, 0.82);
            } else {
                s.albedo = Checker(p.x, p.y, 0.006) ? Rgb(0.10, 0.22, 0.55) : Rgb(0.30, 0.45, 0.75);
            }
        } else if (n.z < -0.5) {
            s.albedo = Checker(p.x, p.y, 0.006) ? Rgb(0.12, 0.40, 0.12) : Rgb(0.35, 0.62, 0.30);
        } else if (std::abs(n.x) > 0.5) {
            const double stripe = 0.5 + 0.5 * std::sin(p.y * 900 + 6 * Noise(p, 0.01));
            s.albedo = Rgb(0.80, 0.68, 0.45) * static_cast<float>(0.65 + 0.35 * stripe);
        } else {
            s.albedo = Checker(p.x, p.z, 0.005) ? Rgb(0.45, 0.45, 0.45) : Rgb(0.70, 0.70, 0.70);
        }
        break;
    }
    case kHoleWall:
        s.albedo = Rgb(0.22, 0.20, 0.18);
        break;
    case kTower: {
        const double rings = 0.5 + 0.5 * std::sin(p.y * 700 + 25 * Noise(p, 0.02));
        s.albedo = Rgb(0.62, 0.34, 0.13) * static_cast<float>(0.6 + 0.4 * rings);
        break;
    }
    case kBall: {
        // Polished red, printed with a fine net of darker lines.
        const Vec q = p - kBallCentre;
        const double longitude = std::atan2(q.z, q.x);
        const double latitude = std::asin(std::clamp(q.y / kBallRadius, -1.0, 1.0));
        const bool line = std::abs(std::sin(longitude * 24)) < 0.18 || std::abs(std::sin(latitude * 24)) < 0.18;
        s.albedo = line ? Rgb(0.18, 0.02, 0.02) : Rgb(0.55, 0.05, 0.04);
        s.gloss = 1;
        break;
    }
    case kAntenna:
        s.albedo = Rgb(0.30, 0.30, 0.33);
        s.gloss = 0.5;
        break;
    case kTip:
        s.albedo = Rgb(0.85, 0.68, 0.05);
        s.gloss = 0.3;
        break;
    case kNone:
        break;
    }
    s.albedo *= static_cast<float>(grain);
    return s;
}

// How much the object hides each point of the floor from the shadow light, and its soft contact shadow,
// on a grid of floor points around the turntable.
struct FloorShadows {
    static constexpr double kLeft = -0.6, kNear = 0.7, kCell = 0.004;
    static constexpr int kColumns = 300, kRows = 325;  // x from kLeft, z from kNear backwards
    cv::Mat shadow, contact;

    static float Sample(const cv::Mat& map, double x, double z)
    {
        const double c = (x - kLeft) / kCell - 0.5;
        const double r = (kNear - z) / kCell - 0.5;
        if (c < 0 || r < 0 || c >= kColumns - 1 || r >= kRows - 1)
            return 0;
        const int c0 = static_cast<int>(c), r0 = static_cast<int>(r);
        const float fc = static_cast<float>(c - c0), fr = static_cast<float>(r - r0);
        const float* a = map.ptr<float>(r0) + c0;
        const float* b = map.ptr<float>(r0 + 1) + c0;
        return (a[0] * (1 - fc) + a[1] * fc) * (1 - fr) + (b[0] * (1 - fc) + b[1] * fc) * fr;
    }
};

FloorShadows CastFloorShadows(double cosine, double sine)
{
    FloorShadows maps;
    maps.shadow = cv::Mat::zeros(FloorShadows::kRows, FloorShadows::kColumns, CV_32F);
    maps.contact = cv::Mat::zeros(FloorShadows::kRows, FloorShadows::kColumns, CV_32F);
    const cv::Vec3d light = LightDirection(LightRole::Shadow);
    const Vec toLight = Turned(Vec{light[0], light[1], light[2]}, cosine, -sine);
    const Vec up{0, 1, 0};
    cv::parallel_for_(cv::Range(0, FloorShadows::kRows), [&](const cv::Range& rows) {
        for (int r = rows.start; r < rows.end; ++r) {
            float* shadow = maps.shadow.ptr<float>(r);
            float* contact = maps.contact.ptr<float>(r);
            for (int c = 0; c < FloorShadows::kColumns; ++c) {
                const Vec world{FloorShadows::kLeft + (c + 0.5) * FloorShadows::kCell, -0.0005,
                                FloorShadows::kNear - (r + 0.5) * FloorShadows::kCell};
                const Vec p = Turned(world, cosine, -sine);
                shadow[c] = HitObject(p, toLight, 0).part != kNone ? 1.0f : 0.0f;
                const Hit above = HitObject(p, up, 0);
                contact[c] = above.part != kNone && above.t < 0.02 ? 1.0f : 0.0f;
            }
        }
    });
    // An area light: the shadow softens; the contact shadow spreads a little around the object's foot.
    cv::GaussianBlur(maps.shadow, maps.shadow, cv::Size(), 2.5);
    cv::GaussianBlur(maps.contact, maps.contact, cv::Size(), 5);
    maps.contact *= 0.9;
    return maps;
}

struct Camera {
    Vec forward, right, up;
};

Camera TheCamera()
{
    Camera camera;
    camera.forward = Unit(kTarget - kCamera);
    camera.right = Unit(Cross(camera.forward, {0, 1, 0}));
    camera.up = Cross(camera.right, camera.forward);
    return camera;
}

// The ray through the centre of pixel (i, j); its forward component is 1, so t along it is the depth.
Vec RayThrough(const Camera& camera, int i, int j, int width, int height)
{
    const double sy = (1 - (j + 0.5) * 2 / height) * kHalfViewHeight;
    const double sx = ((i + 0.5) * 2 / width - 1) * kHalfViewHeight * width / height;
    return camera.forward + camera.right * sx + camera.up * sy;
}

std::shared_ptr<SceneView> BuildView(double angleDegrees, int width, int height)
{
    auto view = std::make_shared<SceneView>();
    view->kind = cv::Mat::zeros(height, width, CV_8U);
    view->depth = cv::Mat::zeros(height, width, CV_32F);
    view->albedo = cv::Mat::zeros(height, width, CV_32FC3);
    view->normal = cv::Mat::zeros(height, width, CV_32FC3);
    view->gloss = cv::Mat::zeros(height, width, CV_32F);
    view->sweep = cv::Mat::zeros(height, width, CV_32F);
    view->shadow = cv::Mat::zeros(height, width, CV_32F);
    view->contact = cv::Mat::zeros(height, width, CV_32F);

    const double radians = angleDegrees * kPi / 180;
    const double cosine = std::cos(radians), sine = std::sin(radians);
    const FloorShadows floor = CastFloorShadows(cosine, sine);
    const Camera camera = TheCamera();
    const Vec origin = Turned(kCamera, cosine, -sine);
    constexpr double kCove = 0.1;  // radius of the bend between floor and backdrop

    cv::parallel_for_(cv::Range(0, height), [&](const cv::Range& rows) {
        for (int j = rows.start; j < rows.end; ++j) {
            for (int i = 0; i < width; ++i) {
                const Vec d = RayThrough(camera, i, j, width, height);
                const Hit hit = HitObject(origin, Turned(d, cosine, -sine), 0);
                if (hit.part != kNone) {
                    const Vec p = origin + Turned(d, cosine, -sine) * hit.t;
                    const Surface paint = Paint(hit.part, p, hit.normal);
                    const Vec n = Turned(hit.normal, cosine, sine);
                    view->kind.at<std::uint8_t>(j, i) = SceneView::Object;
                    view->depth.at<float>(j, i) = static_cast<float>(hit.t);
                    view->albedo.at<cv::Vec3f>(j, i) = paint.albedo;
                    view->normal.at<cv::Vec3f>(j, i) = cv::Vec3f(static_cast<float>(n.x), static_cast<float>(n.y),
                                                                 static_cast<float>(n.z));
                    view->gloss.at<float>(j, i) = paint.gloss;
                    continue;
                }
                // The tent, in world coordinates: floor first, else the backdrop.
                double t = d.y < 0 ? -kCamera.y / d.y : kInfinity;
                Vec p = kCamera + d * t;
                double sweep = 0;
                bool onFloor = t < kInfinity && p.z > kBackdropZ;
                if (onFloor) {
                    sweep = kBackdropZ - p.z;
                } else {
                    t = (kBackdropZ - kCamera.z) / d.z;
                    p = kCamera + d * t;
                    sweep = std::max(0.0, p.y);
                }
                // The cove turns the normal from up to forward where floor and backdrop meet.
                const double bend = std::clamp((sweep + kCove) / (2 * kCove), 0.0, 1.0) * kPi / 2;
                view->kind.at<std::uint8_t>(j, i) = onFloor ? SceneView::Floor : SceneView::Background;
                view->depth.at<float>(j, i) = static_cast<float>(t);
                view->albedo.at<cv::Vec3f>(j, i) = cv::Vec3f(0.88f, 0.88f, 0.88f);
                view->normal.at<cv::Vec3f>(j, i) =
                    cv::Vec3f(0, static_cast<float>(std::cos(bend)), static_cast<float>(std::sin(bend)));
                view->sweep.at<float>(j, i) = static_cast<float>(sweep);
                if (onFloor) {
                    view->shadow.at<float>(j, i) = FloorShadows::Sample(floor.shadow, p.x, p.z);
                    view->contact.at<float>(j, i) = FloorShadows::Sample(floor.contact, p.x, p.z);
                }
            }
        }
    });
    return view;
}

}  // namespace

cv::Vec3d LightDirection(LightRole role)
{
    Vec d;
    switch (role) {
    case LightRole::Backdrop:
        d = {0, 0, -1};
        break;
    case LightRole::Base:
        d = {0, -1, 0};
        break;
    case LightRole::FrontLeft:
        d = Unit({-0.7, 0.45, 1.0});
        break;
    case LightRole::FrontRight:
        d = Unit({0.7, 0.45, 1.0});
        break;
    case LightRole::Top:
        d = Unit({0, 1, 0.25});
        break;
    case LightRole::Shadow:
        d = Unit({-0.3, 1.0, 0.45});
        break;
    }
    return {d.x, d.y, d.z};
}

std::shared_ptr<const SceneView> ViewScene(double angleDegrees, int width, int height)
{
    if (width <= 0 || height <= 0)
        throw std::invalid_argument("ViewScene: empty picture");
    double angle = std::fmod(angleDegrees, 360.0);
    if (!std::isfinite(angle))
        angle = 0;
    if (angle < 0)
        angle += 360;
    using Key = std::tuple<long long, int, int>;
    const Key key{std::llround(angle * 1000), width, height};
    static std::mutex mutex;
    static std::list<std::pair<Key, std::shared_ptr<const SceneView>>> recent;
    {
        std::lock_guard<std::mutex> lock(mutex);
        for (auto it = recent.begin(); it != recent.end(); ++it) {
            if (it->first == key) {
                recent.splice(recent.begin(), recent, it);
                return recent.front().second;
            }
        }
    }
    std::shared_ptr<const SceneView> view = BuildView(angle, width, height);
    std::lock_guard<std::mutex> lock(mutex);
    recent.emplace_front(key, view);
    if (recent.size() > 6)
        recent.pop_back();
    return view;
}

double FocusDistance(double focus)
{
    const double position = std::isfinite(focus) ? std::clamp(focus, 0.0, 1.0) : 0.5;
    return std::max(0.25, TurntableDepth() + (position - 0.5) * 2.5);
}

double TurntableDepth()
{
    return Dot(Vec{0, 0, 0} - kCamera, TheCamera().forward);
}

cv::Mat ObjectMask(double angleDegrees, int width, int height)
{
    if (width <= 0 || height <= 0)
        throw std::invalid_argument("ObjectMask: empty picture");
    // Only the object's rays: no paint and no floor.
    const double radians = (std::isfinite(angleDegrees) ? angleDegrees : 0) * kPi / 180;
    const double cosine = std::cos(radians), sine = std::sin(radians);
    const Camera camera = TheCamera();
    const Vec origin = Turned(kCamera, cosine, -sine);
    cv::Mat mask = cv::Mat::zeros(height, width, CV_8U);
    cv::parallel_for_(cv::Range(0, height), [&](const cv::Range& rows) {
        for (int j = rows.start; j < rows.end; ++j) {
            std::uint8_t* out = mask.ptr<std::uint8_t>(j);
            for (int i = 0; i < width; ++i) {
                const Vec d = RayThrough(camera, i, j, width, height);
                out[i] = HitObject(origin, Turned(d, cosine, -sine), 0).part != kNone ? 255 : 0;
            }
        }
    });
    return mask;
}

}  // namespace simbody
