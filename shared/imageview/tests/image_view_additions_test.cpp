#include "imageview/preview_grid.h"
#include "imageview/tests/image_view_fixture.h"
#include "imaging/ratio_text.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

namespace {

// Whether the column holds grid-line pixels (black or white) at the row.
bool LineAt(const QImage& image, int x, int y) {
    const QRgb p = image.pixel(x, y);
    return p == qRgb(0, 0, 0) || p == qRgb(255, 255, 255);
}

QImage Grid(int step) {
    QImage image(200, 100, QImage::Format_RGB32);
    image.fill(qRgb(128, 128, 128));
    QPainter painter(&image);
    TPreviewGrid::DrawGrid(painter, step, 200, 100);
    return image;
}

} // namespace

TEST(PreviewGrid, DrawsLinesOutFromTheCentreWhileTheyFit) {
    const QImage grid = Grid(60);
    for (const int x : {40, 100, 160})
        EXPECT_TRUE(LineAt(grid, x, 60)) << x;
    EXPECT_FALSE(LineAt(grid, 70, 60));
    EXPECT_FALSE(LineAt(grid, 100, 82)); // the vertical lines end 20 pixels before the edge
    EXPECT_TRUE(LineAt(grid, 60, 50));   // the centre horizontal line
    EXPECT_FALSE(LineAt(grid, 60, 80));  // no other: 50 + 60 + 20 is past the height

    const QImage centre = Grid(150); // larger than half the canvas: the centre lines only
    EXPECT_TRUE(LineAt(centre, 100, 60));
    EXPECT_FALSE(LineAt(centre, 40, 60));
    EXPECT_TRUE(LineAt(Grid(0), 100, 60)); // a zero step still ends
}

TEST(ImageViewAdditions, SetsTheCropAreaFromPicturePixels) {
    TVyxBGRAImageManipulation view;
    view.SetBounds(0, 0, 300, 200);
    const TBGRABitmap picture = Gradient(600, 400);
    view.SetBitmap(&picture);
    std::vector<std::string> events;
    view.OnResizeCrop = [&](TVyxBGRAImageManipulation&, TRect area, TPoint size) {
        events.push_back(std::to_string(area.Left) + "," + std::to_string(area.Top) + "," +
                         std::to_string(area.Right) + "," + std::to_string(area.Bottom) + " " +
                         std::to_string(size.x) + "x" + std::to_string(size.y));
    };
    view.SetImageCropRect(TRect{100, 50, 300, 251});
    EXPECT_EQ(events, std::vector<std::string>{"50,25,150,126 200x201"});
    view.SetImageCropRect(view.GetCropAreaInOriginalImage()); // unchanged: nothing happens
    EXPECT_EQ(events.size(), 1u);
}

TEST(ImageViewAdditions, InformationTextAndCentre) {
    TVyxBGRAImageManipulation view;
    view.LiveViewMode = true;
    EXPECT_EQ(view.GetImageInfoText(""), "Unknown Image Size and Aspect Ratio (click to detect).");
    view.GetCameraImageDimension().SetDimension(6000, 4000);
    EXPECT_EQ(view.GetImageInfoText(""), "Image Size: 6000x4000, Aspect Ratio: 1.5:1 (3:2)");
    EXPECT_EQ(view.GetImageInfoText("100x50"),
              "Image Size: 6000x4000, Aspect Ratio: 1.5:1 (3:2), Crop Size: 100x50");

    TVyxBGRAImageManipulation shown;
    shown.SetBounds(0, 0, 101, 51);
    const TBGRABitmap picture = Gradient(101, 51);
    shown.SetBitmap(&picture);
    EXPECT_EQ(shown.GetImageCenter(), (TPoint{50, 26}));
    EXPECT_EQ(shown.GetImageInfoText(""),
              "Image Size: 101x51, Aspect Ratio: " + AspectRatioToStr(101, 51, false));
}
