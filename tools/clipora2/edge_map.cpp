// Edge maps: strongest Sobel response over the colour channels of a bilateral-smoothed picture, thresholded.
#include "clipora2/edge_map.hpp"

#include <opencv2/imgproc.hpp>

#include <future>

namespace clipora2 {
namespace Graphics {

cv::Mat sobelTask(const cv::Mat& picture, int xOrder, int yOrder, double factor)
{
    cv::Mat derivative;
    cv::Sobel(picture, derivative, CV_8U, xOrder, yOrder, 7, factor, 0);
    return derivative;
}

cv::Mat edgeMapTask(const cv::Mat& picture, int threshold)
{
    cv::Mat smoothed;
    cv::bilateralFilter(picture, smoothed, 5, 75, 75);

    // The rising side downwards weighs more than the other three.
    const struct {
        int x, y;
        double factor;
    } derivatives[] = {{1, 0, -0.008}, {1, 0, 0.008}, {0, 1, -0.008}, {0, 1, 0.012}};
    std::vector<std::future<cv::Mat>> tasks;
    for (const auto& d : derivatives)
        tasks.push_back(std::async(std::launch::async, sobelTask, std::cref(smoothed), d.x, d.y, d.factor));
    for (auto& task : tasks)
        task.wait();
    std::vector<cv::Mat> parts;
    for (auto& task : tasks)
        parts.push_back(task.get());

    cv::Mat horizontal, vertical, total;
    cv::add(parts[0], parts[1], horizontal);
    cv::add(parts[2], parts[3], vertical);
    cv::add(horizontal, vertical, total);

    cv::Mat strongest;
    if (total.channels() == 1) {
        strongest = total;
    } else {
        std::vector<cv::Mat> channels;
        cv::split(total, channels);
        strongest = channels[0];
        for (std::size_t c = 1; c < channels.size(); ++c)
            cv::max(strongest, channels[c], strongest);
    }
    cv::Mat result;
    cv::threshold(strongest, result, threshold, 255, cv::THRESH_BINARY);
    return result;
}

void edgeMap(const cv::Mat& picture, int threshold, cv::Mat& out)
{
    out = edgeMapTask(picture, threshold);
}

cv::Mat combinedEdgeMap(const cv::Mat& first, int firstThreshold, const cv::Mat& second, int secondThreshold)
{
    auto a = std::async(std::launch::async, edgeMapTask, std::cref(first), firstThreshold);
    auto b = std::async(std::launch::async, edgeMapTask, std::cref(second), secondThreshold);
    a.wait();
    b.wait();
    const cv::Mat firstMap = a.get();
    const cv::Mat secondMap = b.get();
    cv::Mat sum;
    cv::add(firstMap, secondMap, sum);
    return sum;
}

cv::Mat resize(const cv::Mat& picture, int height, int width)
{
    cv::Mat result;
    cv::resize(picture, result, cv::Size(width, height), 0, 0, cv::INTER_LINEAR);
    return result;
}

} // namespace Graphics
} // namespace clipora2
