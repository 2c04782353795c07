// The colour levels: the table and its application in the selection, the histograms, the automatic
// levels, and the built plug-in.
#include "gradafilter/color_levels_model.h"
#include "host_model_stub.h"
#include "interface/project_data.h"
#include "plugin_loading.h"

#include <gtest/gtest.h>

#include <opencv2/imgproc.hpp>

#include <cmath>

#include <QQmlContext>
#include <QQmlEngine>
#include <QSignalSpy>
#include <QtQml>

namespace {

struct Levels {
    cv::Mat source, target, selection;
    int feather = 0;
    ColorLevelsModel model;
    Levels(const cv::Vec4b& pixel, uchar selected) {
        source = cv::Mat(3, 3, CV_8UC4, cv::Scalar(pixel[0], pixel[1], pixel[2], pixel[3]));
        target = cv::Mat(3, 3, CV_8UC4, cv::Scalar(100, 100, 100, 9));
        selection = cv::Mat(3, 3, CV_8UC1, cv::Scalar(selected));
        model.setImages(&source, &target);
        model.setSelection(&selection, &feather);
    }
    cv::Vec4b apply(double inBlack, double inWhite, double gamma, double outBlack, double outWhite, int channel) {
        model.setParameters(inBlack, inWhite, gamma, outBlack, outWhite, channel);
        model.applyLevels();
        return target.at<cv::Vec4b>(1, 1);
    }
};

} // namespace

TEST(ColorLevels, TableAndSelection) {
    struct Case {
        cv::Vec4b source;
        uchar selected;
        double inBlack, inWhite, gamma, outBlack, outWhite;
        int channel;
        cv::Vec4b expected;
    };
    const Case cases[] = {
        {{100, 150, 200, 7}, 255, 100, 200, 1, 0, 255, 0, {0, 127, 255, 9}},
        {{250, 10, 0, 7}, 255, 100, 200, 1, 0, 255, 0, {255, 0, 0, 9}},
        {{255, 200, 30, 7}, 255, 0, 255, 1, 0, 200, 0, {200, 156, 23, 9}},
        {{200, 200, 200, 7}, 255, 0, 100, 1, 0, 200, 0, {255, 255, 255, 9}},
        {{10, 20, 30, 7}, 255, 0, 255, 1, 0, 255, 0, {10, 20, 30, 9}},
        {{10, 20, 30, 7}, 255, 0, 255, 1, 50, 255, 1, {100, 100, 74, 9}},
        {{10, 20, 30, 7}, 255, 0, 255, 1, 50, 255, 3, {58, 100, 100, 9}},
        {{10, 20, 30, 7}, 0, 0, 255, 1, 50, 255, 0, {100, 100, 100, 9}},
        {{200, 200, 200, 7}, 128, 0, 255, 1, 0, 255, 0, {150, 150, 150, 9}},
    };
    for (const Case& c : cases) {
        Levels levels(c.source, c.selected);
        EXPECT_EQ(levels.apply(c.inBlack, c.inWhite, c.gamma, c.outBlack, c.outWhite, c.channel), c.expected)
            << "source " << c.source << " selection " << int(c.selected) << " channel " << c.channel;
    }
    Levels same({1, 2, 3, 4}, 255);
    same.apply(1, 1, 1, 0, 255, 0);
    EXPECT_EQ(same.model.levelsTable()[2], 255.0) << "equal points divide by one level, not by zero";
}

TEST(ColorLevels, FeatherSoftensTheSelectionEdge) {
    Levels levels({200, 200, 200, 7}, 0);
    levels.source = cv::Mat(9, 9, CV_8UC4, cv::Scalar(200, 200, 200, 7));
    levels.target = cv::Mat(9, 9, CV_8UC4, cv::Scalar(0, 0, 0, 9));
    levels.selection = cv::Mat(9, 9, CV_8UC1, cv::Scalar(0));
    levels.selection.colRange(0, 4).setTo(255);
    levels.feather = 3;
    levels.apply(0, 255, 1, 0, 255, 0);
    EXPECT_GT(levels.target.at<cv::Vec4b>(4, 5)[0], 0) << "blurred beyond the edge";
    EXPECT_LT(levels.target.at<cv::Vec4b>(4, 4)[0], 200);
    EXPECT_EQ(levels.target.at<cv::Vec4b>(4, 0)[0], 200);
}

TEST(ColorLevels, HistogramsAndAutomaticLevels) {
    Levels levels({10, 20, 30, 255}, 255);
    levels.target = cv::Mat(4, 6, CV_8UC4, cv::Scalar(10, 20, 30, 255));
    levels.model.calculateHistogram();
    const QList<int> blue = levels.model.getHistogram(3);
    ASSERT_EQ(blue.size(), 256);
    EXPECT_EQ(blue[10], 24);
    EXPECT_EQ(blue[11], 0);
    const QList<int> mean = levels.model.getHistogram(0);
    EXPECT_EQ(mean[10], 8);
    EXPECT_EQ(mean[20], 8);
    EXPECT_EQ(mean[30], 8);
    EXPECT_EQ(levels.model.getHistogram(4)[255], 24);
    EXPECT_EQ(levels.model.maxValue(), 24);
    EXPECT_EQ(levels.model.minValue(), 0);
    EXPECT_TRUE(levels.model.getHistogram(5).isEmpty());
    EXPECT_EQ(levels.model.getAutoCorrection(3), (QList<double>{10, 2.25, -1}));

    // A picture of many rows, counted in bands side by side, counts as the image library does.
    cv::Mat noise(613, 331, CV_8UC4);
    cv::randu(noise, cv::Scalar::all(0), cv::Scalar::all(256));
    levels.target = noise;
    levels.model.calculateHistogram();
    for (const int channel : {0, 3}) {
        cv::Mat expected;
        const int size = 256;
        const float range[] = {0, 256};
        const float* ranges[] = {range};
        cv::calcHist(&noise, 1, &channel, cv::Mat(), expected, 1, &size, ranges);
        const QList<int> counted = levels.model.getHistogram(channel == 0 ? 3 : 4);
        for (int v = 0; v < 256; ++v) {
            ASSERT_EQ(counted[v], std::lround(expected.at<float>(v))) << channel << " " << v;
        }
    }
}

TEST(GradafilterPlugin, AppliesOnlyOnceActivated) {
    LoadedPlugin loaded("gradafilter");
    EXPECT_EQ(loaded.metaData().value("IID"), "vorn360.plugins");
    EXPECT_EQ(loaded.metaData().value("className"), "Gradafilter");
    ASSERT_NE(loaded.plugin, nullptr) << loaded.errorString().toStdString();
    PluginInterface& plugin = *loaded.plugin;
    EXPECT_EQ(plugin.pluginId(), "levels");
    EXPECT_EQ(plugin.filterName(), "Color Levels Filter");

    ProjectData project;
    cv::Mat original(4, 4, CV_8UC4, cv::Scalar(100, 150, 200, 255));
    cv::Mat filtered = original.clone();
    cv::Mat* originalCell = &original;
    cv::Mat* filteredCell = &filtered;
    project.setSelectionMask(cv::Mat(4, 4, CV_8UC1, cv::Scalar(255)));
    plugin.originalImageCell = &originalCell;
    plugin.filteredImageCell = &filteredCell;
    plugin.projectData = &project;
    ASSERT_TRUE(plugin.initPlugin());
    HostModelStub host;
    QQmlEngine engine;
    engine.rootContext()->setContextProperty("filterHostModel", &host);
    qmlRegisterSingletonInstance("vorn360.Filtrano", 1, 0, "ProjectData", &project);
    plugin.createPluginUi(&engine, nullptr);
    ASSERT_NE(plugin.panelItem, nullptr) << "the panel loads";

    QSignalSpy applied(loaded.root, SIGNAL(filterApplied(bool, bool)));
    const auto apply = [&] {
        QMetaObject::invokeMethod(loaded.root, "onApplyFilter", Q_ARG(int, 100), Q_ARG(int, 200), Q_ARG(double, 1.0),
                                  Q_ARG(int, 0), Q_ARG(int, 255), Q_ARG(int, 0));
    };
    apply();
    EXPECT_EQ(applied.count(), 0) << "never activated";
    plugin.activate();
    apply();
    ASSERT_EQ(applied.count(), 1);
    EXPECT_EQ(applied.at(0), (QList<QVariant>{true, false}));
    EXPECT_EQ(filtered.at<cv::Vec4b>(0, 0), cv::Vec4b(0, 127, 255, 255));
    QMetaObject::invokeMethod(loaded.root, "onReset");
    EXPECT_EQ(applied.at(1), (QList<QVariant>{false, false}));
    EXPECT_EQ(cv::norm(filtered, original, cv::NORM_INF), 0);
}
