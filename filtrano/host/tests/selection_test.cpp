// The selection engine's shapes, merges and outline list, the undo commands and the hue picker.
#include "host/hue_picker.h"
#include "host/selection_commands.h"
#include "host/selection_engine.h"

#include "message_capture.h"

#include <gtest/gtest.h>

#include <QPoint>

#include <opencv2/imgproc.hpp>

using namespace SelectionTools;

namespace {

class Selection : public ::testing::Test {
protected:
    Selection() {
        engine.setPicture(&picture);
        engine.setSelectionMask(&mask);
    }
    // Computes with the two points and returns the selection's bounding box.
    cv::Rect select(QPoint a, QPoint b, ToolType tool, MergeMode merge = Replace, ShapeModifier modifier = Free) {
        engine.computeSelection({a, b}, tool, merge, modifier);
        return cv::boundingRect(mask);
    }

    cv::Mat picture = cv::Mat(60, 80, CV_8UC4, cv::Scalar(10, 10, 10, 255));
    cv::Mat mask = cv::Mat(60, 80, CV_8UC1, cv::Scalar(255));
    SelectionEngine engine;
};

} // namespace

TEST_F(Selection, RectanglesAndEllipses) {
    EXPECT_EQ(select({10, 10}, {30, 20}, Rectangle), cv::Rect(10, 10, 21, 11)) << "both corners included";
    EXPECT_EQ(cv::countNonZero(mask), 21 * 11);
    EXPECT_EQ(select({30, 20}, {10, 10}, Rectangle), cv::Rect(10, 10, 21, 11)) << "drawn the other way";
    EXPECT_EQ(select({10, 10}, {50, 30}, Rectangle, Replace, Fixed), cv::Rect(10, 10, 21, 21));
    // A circle in the corner of the box at the first point, dragged up and to the left.
    EXPECT_EQ(select({40, 40}, {10, 20}, Ellipse, Replace, Fixed), cv::Rect(20, 20, 21, 21));
    EXPECT_EQ(select({10, 10}, {40, 10}, Ellipse, Replace, Fixed), cv::Rect(0, 0, 0, 0)) << "no ratio to keep";
    const cv::Rect oval = select({10, 10}, {50, 30}, Ellipse);
    EXPECT_EQ(oval, cv::Rect(10, 10, 41, 21));
}

TEST_F(Selection, MergeModesAndInverse) {
    select({0, 0}, {39, 59}, Rectangle);
    select({60, 0}, {79, 10}, Rectangle, Subtract);
    EXPECT_EQ(cv::countNonZero(mask), 40 * 60) << "subtracting outside changes nothing";
    select({30, 0}, {49, 59}, Rectangle, Intersect);
    EXPECT_EQ(cv::boundingRect(mask), cv::Rect(30, 0, 10, 60));
    select({70, 0}, {79, 59}, Rectangle, Add);
    EXPECT_EQ(cv::countNonZero(mask), 20 * 60);

    mask.setTo(0);
    mask(cv::Rect(0, 0, 10, 10)).setTo(255);
    mask.at<uchar>(30, 30) = 100;
    engine.computeSelection({}, Inverse, Add, Free);
    EXPECT_EQ(mask.at<uchar>(5, 5), 0);
    EXPECT_EQ(mask.at<uchar>(20, 20), 255);
    EXPECT_EQ(mask.at<uchar>(30, 30), 0) << "a partly selected pixel is unselected";
}

TEST_F(Selection, OutlineListOfARectangleAndOfOnePixel) {
    select({10, 10}, {30, 30}, Rectangle);
    const QVariantList expected = {QPoint(-10, 4), QPoint(10, 10), QPoint(10, 30), QPoint(30, 30),
                                   QPoint(30, 10), QPoint(10, 10)};
    EXPECT_EQ(engine.outline, expected);
    select({5, 5}, {5, 5}, Rectangle);
    EXPECT_EQ(engine.outline, QVariantList({QPoint(-10, 1), QPoint(5, 5)}));
    engine.computeSelection({QPoint(0, 0), QPoint(70, 0), QPoint(70, 50)}, Polygon, Replace, Free);
    ASSERT_FALSE(engine.outline.isEmpty());
    EXPECT_EQ(engine.outline.first().toPoint().x(), SelectionEngine::ContourMarker);
    mask.setTo(0);
    engine.computeSelection({}, Restore, Replace, Free);
    EXPECT_TRUE(engine.outline.isEmpty()) << "an empty selection has no outline";
}

TEST_F(Selection, MagicWandFillsSimilarColoursAndRefusesOutsidePoints) {
    picture(cv::Rect(40, 0, 40, 60)).setTo(cv::Scalar(200, 200, 200, 255));
    engine.computeSelection({QPoint(5, 5)}, MagicWand, Replace, Free);
    const cv::Rect area = cv::boundingRect(mask);
    EXPECT_EQ(area.x, 0);
    EXPECT_GE(area.width, 40);
    EXPECT_LE(area.width, 42) << "grown by the dilation only";
    const cv::Mat before = mask.clone();
    MessageCapture messages;
    engine.computeSelection({QPoint(80, 5)}, MagicWand, Replace, Free);
    EXPECT_TRUE(messages.contains("warning: Magicwand points outside picture"));
    EXPECT_EQ(cv::norm(mask, before, cv::NORM_INF), 0);
}

TEST_F(Selection, ProductToolTakesTheEditorMaskWhateverItsChannels) {
    cv::Mat product(60, 80, CV_8UC4, cv::Scalar(0, 0, 0, 0));
    product(cv::Rect(20, 20, 10, 10)).setTo(cv::Scalar(255, 255, 255, 255));
    engine.productMask = &product;
    engine.computeSelection({}, Product, Replace, Free);
    EXPECT_EQ(cv::boundingRect(mask), cv::Rect(20, 20, 10, 10));
    cv::Mat none;
    engine.productMask = &none;
    engine.computeSelection({}, Product, Replace, Free);
    EXPECT_EQ(cv::countNonZero(mask), 0) << "without a product mask the shape is empty";
}

TEST_F(Selection, CommandsUndoAndRedoExactly) {
    QVariantList points = {QPoint(10, 10), QPoint(20, 20)};
    QVariantList outline;
    int updates = 0;
    const auto update = [&] { ++updates; };
    mask.at<uchar>(0, 0) = 17;
    const cv::Mat before = mask.clone();
    AddSelectionComand add(&points, &outline, &mask, &engine, update, Rectangle, Replace, Free);
    EXPECT_EQ(add.text(), "Add Selection(Rectangle; Replace; Free)");
    add.redo();
    EXPECT_TRUE(points.isEmpty());
    EXPECT_EQ(outline.first(), QVariant(QPoint(-10, 4)));
    const cv::Mat after = mask.clone();
    add.undo();
    EXPECT_EQ(cv::norm(mask, before, cv::NORM_INF), 0);
    EXPECT_EQ(outline, QVariantList({QPoint(-10, 4), QPoint(0, 0), QPoint(0, 59), QPoint(79, 59), QPoint(79, 0),
                                     QPoint(0, 0)}))
        << "the outline rebuilt from the mask";
    add.redo();
    EXPECT_EQ(cv::norm(mask, after, cv::NORM_INF), 0);

    cv::Mat full(60, 80, CV_8UC1, cv::Scalar(255));
    ClearSelectionCommand clear(&points, &outline, &mask, &engine, update, &full);
    EXPECT_EQ(clear.text(), "Clear Selection");
    clear.redo();
    EXPECT_EQ(cv::countNonZero(mask), 80 * 60);
    EXPECT_TRUE(outline.isEmpty());
    clear.undo();
    EXPECT_EQ(cv::norm(mask, after, cv::NORM_INF), 0);
    EXPECT_EQ(updates, 5);
}

TEST(SelectionTools, NamesOfValues) {
    EXPECT_EQ(toolTypeName(MagicWand), "MagicWand");
    EXPECT_EQ(mergeModeName(Intersect), "Intersect");
    EXPECT_EQ(shapeModifierName(9), "ShapeModifier unknown: 9");
}

TEST(HuePicker, DominantHueRange) {
    cv::Mat hsv(50, 50, CV_8UC3, cv::Scalar(0, 0, 128));
    HuePicker picker;
    picker.setPicture(&hsv, 49, 49);
    EXPECT_EQ(picker.pick(QPoint(25, 25), 3, 2), QList<int>({-2, 2})) << "grey: run [0, 1]";
    hsv.at<cv::Vec3b>(25, 25)[0] = 60;
    EXPECT_EQ(picker.pick(QPoint(25, 25), 0, 2), QList<int>({118, 122})) << "radius 0 counts one pixel";
    cv::Mat wrapping(17, 16, CV_8UC3, cv::Scalar(90, 200, 200));
    wrapping.row(16).setTo(cv::Scalar(30, 200, 200));
    picker.setPicture(&wrapping, 15, 16);
    // The 256 pixels of hue 90 outweigh the sixteen of hue 30.
    EXPECT_EQ(picker.pick(QPoint(8, 8), 40, 0), QList<int>({178, 182}));
    EXPECT_TRUE(HuePicker().pick(QPoint(0, 0), 5, 2).isEmpty());
}

TEST(HuePicker, JoinsRunsAcrossSmallGapsAndTheWrap) {
    using Range = HuePicker::Range;
    const auto joined = [](std::vector<Range> runs, int gap) {
        std::vector<std::array<int, 3>> result;
        for (const Range& r : HuePicker::joinRuns(runs, gap)) {
            result.push_back({r.start, r.end, r.sum});
        }
        return result;
    };
    using Rows = std::vector<std::array<int, 3>>;
    EXPECT_EQ(joined({{10, 20, 5}}, 2), Rows({{10, 20, 5}}));
    EXPECT_EQ(joined({{10, 20, 5}, {23, 30, 4}}, 2), Rows({{10, 30, 9}}));
    EXPECT_EQ(joined({{10, 20, 5}, {24, 30, 4}}, 2), Rows({{10, 20, 5}, {24, 30, 4}}));
    EXPECT_EQ(joined({{1, 5, 3}, {90, 100, 1}, {176, 178, 2}}, 2), Rows({{90, 100, 1}, {176, 5, 5}}));
}
