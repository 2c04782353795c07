// The colour levels computations: the 256-entry levels table applied inside the feathered selection, the
// picture's histograms and the automatic input levels.
#pragma once

#include <QList>
#include <QObject>

#include <opencv2/core.hpp>

#include <vector>

class ColorLevelsModel : public QObject {
    Q_OBJECT
    Q_PROPERTY(int maxValue READ maxValue NOTIFY maxValueChanged)
    Q_PROPERTY(int minValue READ minValue NOTIFY minValueChanged)
public:
    explicit ColorLevelsModel(QObject* parent = nullptr) : QObject(parent) {}

    int maxValue() const { return maxValue_; }
    int minValue() const { return minValue_; }

    // The pictures (BGRA) and the selection the model works on; not owned.
    void setImages(cv::Mat* source, cv::Mat* target) {
        source_ = source;
        target_ = target;
    }
    void setSelection(cv::Mat* selectionMask, int* feather) {
        selectionMask_ = selectionMask;
        feather_ = feather;
    }
    // Channel 0: blue, green and red; 1 red; 2 green; 3 blue.
    void setParameters(double inBlack, double inWhite, double gamma, double outBlack, double outWhite, int channel);
    // Remaps the source through the levels table into the target, weighted by the feathered selection.
    void applyLevels();
    const std::vector<double>& levelsTable() const { return table_; }

    Q_INVOKABLE void calculateHistogram();
    // 0 colour mean, 1 red, 2 green, 3 blue, 4 alpha; any other index gives an empty list.
    Q_INVOKABLE QList<int> getHistogram(int theIndex) const;
    // Black point, middle value and white point of channel 0..3 on the 0..255 scale.
    Q_INVOKABLE QList<double> getAutoCorrection(int channel) const;

signals:
    void maxValueChanged();
    void minValueChanged();

private:
    void buildTable();

    int maxValue_ = 0;
    int minValue_ = 0;
    QList<int> histograms_[5];
    int lowerSums_[4] = {0, 0, 0, 0};
    int upperSums_[4] = {0, 0, 0, 0};
    double inBlack_ = 0, inWhite_ = 255, gamma_ = 127.5, outBlack_ = 0, outWhite_ = 255;
    int channel_ = 0;
    cv::Mat* selectionMask_ = nullptr;
    int* feather_ = nullptr;
    cv::Mat workingMask_;
    cv::Mat* source_ = nullptr;
    cv::Mat* target_ = nullptr;
    std::vector<double> table_ = std::vector<double>(256, 0.0);
};
