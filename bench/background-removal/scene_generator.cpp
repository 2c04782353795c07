// Synthetic turntable scenes for the background-removal benchmark: front-lit, backlit and shadow shots
// with their ground-truth alpha.
#include "scene_generator.hpp"

#include <opencv2/imgproc.hpp>

#include <algorithm>

namespace bench {

namespace {

// One object layer: coverage (0..1) and its colour in the front-lit and in the backlit shot.
struct Layer {
    cv::Mat coverage; // CV_32F at the render size
    cv::Scalar front;
    cv::Scalar backlit;
    double opacity = 1.0;
};

cv::Mat verticalGradient(cv::Size size, double top, double bottom)
{
    cv::Mat picture(size, CV_32FC3);
    for (int y = 0; y < size.height; ++y) {
        const double level = top + (bottom - top) * y / std::max(1, size.height - 1);
        picture.row(y).setTo(cv::Scalar::all(level));
    }
    return picture;
}

void composite(cv::Mat& picture, const cv::Mat& coverage, const cv::Scalar& colour, double opacity)
{
    const cv::Mat solid(picture.size(), CV_32FC3, colour);
    cv::Mat weight;
    cv::cvtColor(coverage * opacity, weight, cv::COLOR_GRAY2BGR);
    picture = picture.mul(cv::Scalar::all(1) - weight) + solid.mul(weight);
}

cv::Mat finish(const cv::Mat& render, int supersample, unsigned seed)
{
    cv::Mat small;
    cv::resize(render, small, render.size() / supersample, 0, 0, cv::INTER_AREA);
    cv::Mat noise(small.size(), CV_32FC3);
    cv::RNG rng(seed);
    rng.fill(noise, cv::RNG::NORMAL, 0, 2.0);
    small += noise;
    cv::Mat bytes;
    small.convertTo(bytes, CV_8UC3);
    return bytes;
}

} // namespace

std::vector<std::string> sceneKinds()
{
    return {"plain", "horizon", "holes", "wires", "glass", "white-on-white", "soft-shadow"};
}

BenchScene renderScene(const std::string& kind, cv::Size size, int supersample, unsigned seed)
{
    const cv::Size big = size * supersample;
    const int w = big.width;
    const int h = big.height;
    const cv::Point centre(w / 2, h * 11 / 20);
    const cv::Size axes(w / 6, h / 4);
    const auto blank = [&] { return cv::Mat(cv::Mat::zeros(big, CV_32F)); };

    std::vector<Layer> layers;
    Layer body{blank(), cv::Scalar(40, 90, 180), cv::Scalar(28, 28, 32)};
    cv::ellipse(body.coverage, centre, axes, 0, 0, 360, cv::Scalar(1), cv::FILLED, cv::LINE_8);
    if (kind == "holes") {
        cv::circle(body.coverage, centre + cv::Point(-axes.width / 3, -axes.height / 4), axes.height / 5,
                   cv::Scalar(0), cv::FILLED);
        cv::ellipse(body.coverage, centre + cv::Point(axes.width / 3, axes.height / 5),
                    cv::Size(axes.width / 6, axes.height / 3), 0, 0, 360, cv::Scalar(0), cv::FILLED);
    }
    if (kind == "white-on-white")
        body.front = cv::Scalar(242, 242, 240);
    if (kind == "glass") {
        // A clear body (a little over half opaque) inside an opaque rim.
        body.front = cv::Scalar(170, 190, 180);
        body.backlit = cv::Scalar(40, 40, 40);
        body.opacity = 0.6;
        Layer rim{blank(), cv::Scalar(60, 70, 60), cv::Scalar(25, 25, 25)};
        cv::ellipse(rim.coverage, centre, axes, 0, 0, 360, cv::Scalar(1), std::max(2, w / 150), cv::LINE_8);
        layers.push_back(body);
        layers.push_back(rim);
    } else {
        layers.push_back(body);
    }
    if (kind == "wires") {
        Layer wires{blank(), cv::Scalar(50, 50, 50), cv::Scalar(20, 20, 20)};
        const int thickness = std::max(1, supersample * std::max(1, size.height / 600));
        for (const cv::Point end : {cv::Point(w / 8, h / 10), cv::Point(w * 7 / 8, h / 8), cv::Point(w / 2, h / 20)})
            cv::line(wires.coverage, centre, end, cv::Scalar(1), thickness, cv::LINE_8);
        layers.push_back(wires);
    }

    cv::Mat front = verticalGradient(big, 196, 214);
    cv::Mat backlit = verticalGradient(big, 238, 250);
    cv::Mat backlit2 = verticalGradient(big, 232, 246);
    cv::Mat shadowShot = verticalGradient(big, 222, 230);
    BenchScene scene;
    scene.name = kind;

    // The turntable's far edge: a thin grey band across the whole picture behind the object.
    if (kind == "horizon") {
        const int bandTop = centre.y + axes.height / 2;
        const int thickness = std::max(2, h / 200);
        cv::Mat band = blank();
        band.rowRange(bandTop, bandTop + thickness).setTo(1);
        composite(front, band, cv::Scalar(150, 150, 150), 1.0);
        composite(backlit, band, cv::Scalar(95, 95, 95), 1.0);
        composite(backlit2, band, cv::Scalar(100, 100, 100), 1.0);
        scene.horizon = cv::Rect(0, bandTop / supersample, size.width, std::max(1, thickness / supersample));
    }
    // A soft shadow below the object: strong in the front-lit and shadow shots, faint when backlit.
    cv::Mat shade = blank();
    cv::ellipse(shade, centre + cv::Point(axes.width / 3, axes.height), cv::Size(axes.width, axes.height / 4), 0, 0,
                360, cv::Scalar(1), cv::FILLED);
    cv::GaussianBlur(shade, shade, cv::Size(0, 0), h / 60.0);
    composite(shadowShot, shade, cv::Scalar::all(80), 0.7);
    if (kind == "soft-shadow") {
        composite(front, shade, cv::Scalar::all(90), 0.6);
        composite(backlit, shade, cv::Scalar::all(200), 0.3);
        composite(backlit2, shade, cv::Scalar::all(200), 0.3);
    }

    cv::Mat alpha = blank();
    for (const Layer& layer : layers) {
        composite(front, layer.coverage, layer.front, layer.opacity);
        composite(backlit, layer.coverage, layer.backlit, layer.opacity);
        composite(backlit2, layer.coverage, layer.backlit, layer.opacity);
        composite(shadowShot, layer.coverage, layer.front, layer.opacity);
        alpha = alpha + layer.coverage * layer.opacity - alpha.mul(layer.coverage * layer.opacity);
    }

    scene.front = finish(front, supersample, seed);
    scene.backlit = finish(backlit, supersample, seed + 1);
    scene.backlit2 = finish(backlit2, supersample, seed + 2);
    scene.shadow = finish(shadowShot, supersample, seed + 3);
    cv::Mat smallAlpha;
    cv::resize(alpha, smallAlpha, size, 0, 0, cv::INTER_AREA);
    smallAlpha.convertTo(scene.alpha, CV_8U, 255);
    return scene;
}

} // namespace bench
