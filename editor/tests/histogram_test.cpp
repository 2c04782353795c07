#include "editor/histogram.h"

#include <gtest/gtest.h>

namespace {

THistogramBins Bins(std::initializer_list<std::pair<int, std::uint64_t>> values) {
    THistogramBins bins{};
    for (const auto& [index, count] : values)
        bins[std::size_t(index)] = count;
    return bins;
}

TEST(HistogramSmoothing, GapsAreFilledAndCloseNeighboursAveraged) {
    THistogramBins bins = Bins({{9, 10}, {10, 0}, {11, 30}});
    SmoothHistogramBins(bins);
    EXPECT_EQ(bins[10], 20u) << "a gap between two counts takes their average";

    bins = Bins({{9, 10}, {10, 50}, {11, 30}});
    SmoothHistogramBins(bins);
    EXPECT_EQ(bins[10], 50u) << "20 is not below 30 % of the average 20";

    bins = Bins({{9, 100}, {10, 50}, {11, 110}});
    SmoothHistogramBins(bins);
    EXPECT_EQ(bins[10], 105u);

    bins = Bins({{0, 7}, {1, 0}, {2, 9}, {5, 40}, {6, 3}});
    SmoothHistogramBins(bins);
    EXPECT_EQ(bins[0], 7u) << "the first bin never changes";
    EXPECT_EQ(bins[1], 8u);
    EXPECT_EQ(bins[4], 0u) << "a bin next to a zero count stays";
    EXPECT_EQ(bins[6], 3u);

    bins = Bins({{100, 5}, {101, 0}, {102, 0}, {103, 5}});
    SmoothHistogramBins(bins);
    EXPECT_EQ(bins[101], 0u) << "the smoothed bin is the left neighbour of the next, in place";
}

TEST(HistogramCounts, OneGreyValueAndAnEmptyPicture) {
    THistogramCounts counts;
    CountHistogram(TBGRABitmap(4, 5, BGRA(10, 20, 31)), counts);
    EXPECT_EQ(counts.Luminance[20], 20u);
    EXPECT_EQ(counts.Red[10], 20u);
    EXPECT_EQ(counts.Alpha[255], 20u);
    EXPECT_EQ(counts.ScaleFactor, 50000) << "round(100 / 20 * 10000)";

    counts.Red[3] = 77;
    CountHistogram(TBGRABitmap(), counts);
    EXPECT_EQ(counts.Red[3], 77u) << "an empty picture leaves the counts";
}

TEST(HistogramDrawing, AOneValuePictureReachesTheTopAndTheRestStaysOnTheBaseLine) {
    THistogram histogram;
    histogram.ClearOptions();
    histogram.IncludeOptions({hoLuminance});
    EXPECT_EQ(histogram.Flags(), 1u << hoLuminance);
    const TBGRABitmap source(8, 8, BGRA(128, 128, 128));
    histogram.SetSource(&source);
    histogram.SetOutputSize(256, 50);
    const TBGRABitmap& picture = histogram.GetPicture();
    ASSERT_EQ(picture.Width(), 256);
    const TBGRAPixel line = histogram.Style.LuminanceColor;
    EXPECT_EQ(picture.GetPixel(128, 0), line) << "the full count leaves the picture at the top";
    EXPECT_EQ(picture.GetPixel(128, 48), line);
    EXPECT_EQ(picture.GetPixel(10, 48), histogram.Style.BackgroundColor) << "no other value rises";
    EXPECT_EQ(picture.GetPixel(255, 10).alpha, 0) << "the last column stays transparent";

    histogram.IncludeOptions({hoUnused11});
    EXPECT_EQ(histogram.Flags(), 1u << hoLuminance) << "element 11 has no flag";
}

} // namespace
