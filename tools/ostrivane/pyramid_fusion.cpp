// Band-by-band fusion: at every coefficient the picture with the highest local band energy wins.
#include "ostrivane/pyramid_fusion.hpp"

#include "ostrivane/banded_filters.hpp"
#include "ostrivane/worker_pool.hpp"

#include <opencv2/imgproc.hpp>

#include <algorithm>

namespace ostrivane {

namespace {

const cv::Size kEnergyWindow(55, 55);

// A matrix of this size over a buffer allocated for the largest level. It owns no parent matrix, so
// filters treat its own edges as the picture's edges.
cv::Mat levelView(const cv::Mat& store, cv::Size size, int type) {
    return cv::Mat(size, type, store.data);
}

} // namespace

Pyramid energyPyramid(const cv::Mat& grey, int levels) {
    Pyramid pyramid = laplacianPyramid(grey, levels);
    for (int level = 0; level < levels - 1; ++level) {
        cv::Mat squared;
        cv::multiply(pyramid[level], pyramid[level], squared);
        cv::GaussianBlur(squared, pyramid[level], kEnergyWindow, 0, 0, cv::BORDER_REFLECT_101);
    }
    return pyramid;
}

void mergeLevel(cv::Mat& accBand, const cv::Mat& candBand, cv::Mat& accEnergy, const cv::Mat& candEnergy,
                cv::Mat& indexLevel, int candidateIndex) {
    if (accBand.size() != candBand.size() || accEnergy.size() != candEnergy.size() ||
        accBand.size() != accEnergy.size() || indexLevel.size() != accEnergy.size())
        CV_Error(cv::Error::StsUnmatchedSizes, "pyramid levels of different sizes");
    cv::Mat wins;
    cv::compare(accEnergy, candEnergy, wins, cv::CMP_LE);
    candBand.copyTo(accBand, wins);
    candEnergy.copyTo(accEnergy, wins);
    indexLevel.setTo(candidateIndex, wins);
}

FusionState::FusionState(cv::Size padded, int levelTotal) : levels(levelTotal) {
    index = zeroPyramid(padded, levels);
    for (const cv::Mat& level : index) {
        accumulated.emplace_back(level.size(), CV_16SC3);
        energy.emplace_back(level.size(), CV_16S);
        colour_.emplace_back(level.size(), CV_8UC3);
        grey_.emplace_back(level.size(), CV_8U);
    }
    colourUpStore_.create(padded, CV_8UC3);
    energyStore_.create(padded, CV_16S);
}

void FusionState::buildGaussians(const cv::Mat& picture) {
    const cv::Size padded = colour_[0].size();
    if (pictureSize_.empty())
        pictureSize_ = picture.size(); // the reference's
    if (picture.type() != CV_8UC3 || picture.size() != pictureSize_ || picture.cols > padded.width ||
        picture.rows > padded.height)
        CV_Error(cv::Error::StsUnmatchedSizes, "picture and pyramid of different sizes");
    cv::copyMakeBorder(picture, colour_[0], 0, padded.height - picture.rows, 0, padded.width - picture.cols,
                       cv::BORDER_REFLECT);
    buildLevels();
}

cv::Mat FusionState::input(cv::Size candidateSize) {
    if (candidateSize != pictureSize_)
        CV_Error(cv::Error::StsUnmatchedSizes, "picture and pyramid of different sizes");
    return colour_[0](cv::Rect(cv::Point(0, 0), pictureSize_));
}

void FusionState::padInput() {
    cv::Mat& padded = colour_[0];
    const int right = padded.cols - pictureSize_.width, bottom = padded.rows - pictureSize_.height;
    // The mirror (edge pixel included) of the picture's last columns and rows; a margin wider than
    // the picture mirrors more than once, which the border function does.
    if (right > pictureSize_.width || bottom > pictureSize_.height) {
        const cv::Mat picture = padded(cv::Rect(cv::Point(0, 0), pictureSize_)).clone();
        cv::copyMakeBorder(picture, padded, 0, bottom, 0, right, cv::BORDER_REFLECT);
    } else {
        if (right > 0) {
            cv::Mat target = padded(cv::Rect(pictureSize_.width, 0, right, pictureSize_.height));
            cv::flip(padded(cv::Rect(pictureSize_.width - right, 0, right, pictureSize_.height)), target, 1);
        }
        if (bottom > 0) {
            cv::Mat target = padded(cv::Rect(0, pictureSize_.height, padded.cols, bottom));
            cv::flip(padded(cv::Rect(0, pictureSize_.height - bottom, padded.cols, bottom)), target, 0);
        }
    }
}

void FusionState::buildLevels() {
    greyInBands(colour_[0], grey_[0]);
    // Reductions of 8-bit pictures round exactly as those of their 16-bit copies.
    for (int level = 0; level + 1 < levels; ++level) {
        pyrDownInBands(colour_[level], colour_[level + 1]);
        pyrDownInBands(grey_[level], grey_[level + 1]);
    }
}

void FusionState::mergeBandLevel(int level, int candidateIndex) {
    const cv::Size size = colour_[level].size();
    // Two buffers serve in turn: the grey expansion lies where the energy will, the squared bands
    // where the colour expansion will; each is read for the last time before it is overwritten.
    cv::Mat greyUp = levelView(energyStore_, size, CV_8U);
    cv::Mat squared = levelView(colourUpStore_, size, CV_16S);
    cv::Mat candEnergy = levelView(energyStore_, size, CV_16S);
    cv::Mat colourUp = levelView(colourUpStore_, size, CV_8UC3);
    // Expansions stay within 0..255, so the 8-bit ones equal the 16-bit ones.
    pyrUpInBands(grey_[level + 1], greyUp);
    const cv::Mat& grey = grey_[level];
    forEachBand(size.height, 32, [&](int top, int bottom) {
        for (int y = top; y < bottom; ++y) {
            const uchar* g = grey.ptr<uchar>(y);
            const uchar* u = greyUp.ptr<uchar>(y);
            short* out = squared.ptr<short>(y);
            for (int x = 0; x < size.width; ++x) {
                const int band = static_cast<int>(g[x]) - static_cast<int>(u[x]);
                out[x] = cv::saturate_cast<short>(band * band);
            }
        }
    });
    // Each band of the blur filters the 27 rows above and below it across again: bands of 128 rows
    // and more keep that repeated work within a fifth, and still give a 3 MP picture a dozen bands.
    forEachBand(size.height, 128, [&](int top, int bottom) {
        const cv::Range rows(top, bottom);
        cv::Mat blurred = candEnergy.rowRange(rows);
        cv::GaussianBlur(squared.rowRange(rows), blurred, kEnergyWindow, 0, 0, cv::BORDER_REFLECT_101);
    });
    pyrUpInBands(colour_[level + 1], colourUp);
    const bool store = candidateIndex < 0;
    const short winner = static_cast<short>(candidateIndex);
    const cv::Mat& colour = colour_[level];
    forEachBand(size.height, 32, [&](int top, int bottom) {
        for (int y = top; y < bottom; ++y) {
            const uchar* c = colour.ptr<uchar>(y);
            const uchar* u = colourUp.ptr<uchar>(y);
            const short* e = candEnergy.ptr<short>(y);
            short* band = accumulated[level].ptr<short>(y);
            short* kept = energy[level].ptr<short>(y);
            short* from = index[level].ptr<short>(y);
            for (int x = 0; x < size.width; ++x) {
                if (!store && kept[x] > e[x])
                    continue;
                for (int k = 3 * x; k < 3 * x + 3; ++k)
                    band[k] = static_cast<short>(static_cast<int>(c[k]) - static_cast<int>(u[k]));
                kept[x] = e[x];
                if (!store)
                    from[x] = winner;
            }
        }
    });
}

void FusionState::start(const cv::Mat& reference) {
    buildGaussians(reference);
    for (int level = 0; level + 1 < levels; ++level)
        mergeBandLevel(level, -1);
    colour_[levels - 1].convertTo(accumulated[levels - 1], CV_16SC3);
    for (cv::Mat& level : index)
        level.setTo(0);
}

void FusionState::fuse(cv::Mat candidate, int candidateIndex, const std::function<void()>& step) {
    buildGaussians(candidate);
    candidate.release();
    for (int level = 0; level + 1 < levels; ++level) {
        mergeBandLevel(level, candidateIndex);
        step();
    }
    step();
}

void FusionState::fuseInput(int candidateIndex, const std::function<void()>& step) {
    padInput();
    buildLevels();
    for (int level = 0; level + 1 < levels; ++level) {
        mergeBandLevel(level, candidateIndex);
        step();
    }
    step();
}

void FusionState::releaseWorkBuffers() {
    energy.clear();
    colour_.clear();
    grey_.clear();
    colourUpStore_.release();
    energyStore_.release();
}

} // namespace ostrivane
