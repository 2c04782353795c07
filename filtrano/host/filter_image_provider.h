// The image provider that serves the project's matrices to QML by id, the matrix-to-QImage conversion it
// shares with saving, and the zoom state the views share.
#pragma once

#include <QImage>
#include <QMutex>
#include <QObject>
#include <QPoint>
#include <QQuickImageProvider>
#include <QSize>

#include <opencv2/core.hpp>

#include <vector>

class ProjectData;

namespace FilterHost {
// A QImage of an 8-bit matrix: grey and BGRA share the matrix's pixels, BGR is copied into RGB order; a
// null image (and a warning) for other types.
QImage matToQImage(const cv::Mat& matrix);
// The same, but a shared image holds the matrix's pixels itself: it stays valid after the matrix has
// moved on to other pixels.
QImage sharedQImage(const cv::Mat& matrix);
// The size a picture of the size given is served at for the size asked (Qt's requested size: an empty
// size or side asks for nothing), never larger than the picture, keeping its proportions.
QSize servedSize(const QSize& picture, const QSize& requested);
// The picture averaged down to the size (smaller than the picture), by area.
cv::Mat reduced(const cv::Mat& picture, const QSize& size);
} // namespace FilterHost

// Serves the project's matrices by id. An id may end in "/" and the revision of its pixels the window gives
// it ("filtered/12"): the smaller copies made for such an id are kept and served again while the views ask
// for the same size (they do several times while they lay out), until the id's revision changes. A copy
// serves every name that shows the same pixels.
class FilterImageProvider : public QQuickImageProvider {
public:
    explicit FilterImageProvider(ProjectData* project);
    QImage requestImage(const QString& id, QSize* size, const QSize& requestedSize) override;

private:
    struct SmallerCopy {
        QString name, revision;
        cv::Mat source; // held, so that its pixels cannot be replaced under the same address
        QImage image;
    };

    // The named matrix: a header sharing the project's pixels (empty for an unknown id).
    cv::Mat matrixOf(const QString& id);
    // A smaller copy of matrix at the size, kept for the name and revision when there is a revision.
    QImage smallerCopy(const QString& name, const QString& revision, const cv::Mat& matrix, const QSize& served);

    ProjectData* project_;
    QMutex copiesMutex_;
    std::vector<SmallerCopy> copies_;
};

class FilterImageInfo : public QObject {
    Q_OBJECT
    Q_PROPERTY(double scale READ scale WRITE setScale NOTIFY scaleChanged)
    Q_PROPERTY(int maxSliderValue READ maxSliderValue NOTIFY maxSliderValueChanged)
    Q_PROPERTY(double sliderPosition READ sliderPosition WRITE setSliderPosition NOTIFY sliderPositionChanged)
    Q_PROPERTY(int sliderValue READ sliderValue WRITE setSliderValue NOTIFY sliderValueChanged)

public:
    explicit FilterImageInfo(QObject* parent = nullptr);

    double scale() const { return scale_; }
    void setScale(double value);
    int maxSliderValue() const { return maxSliderValue_; }
    double sliderPosition() const { return sliderPosition_; }
    void setSliderPosition(double value) { sliderPosition_ = value; }
    int sliderValue() const { return static_cast<int>(sliderValue_); }
    void setSliderValue(int value);

    // The number of 1.25 zoom steps from the scale up to 200; resets the slider value.
    Q_INVOKABLE void calculateMaxSliderValue(double theScale);
    Q_INVOKABLE void emitSliderPositionChanged() { emit sliderPositionChanged(); }
    Q_INVOKABLE QPoint getImageSize() const { return QPoint(width_, height_); }
    void setImageSize(int width, int height);

signals:
    void scaleChanged();
    void maxSliderValueChanged();
    void sliderPositionChanged();
    void sliderValueChanged();

private:
    int maxSliderValue_ = 0;
    double sliderPosition_ = 0;
    double sliderValue_ = 0;
    double scale_ = 0;
    int width_ = 0;
    int height_ = 0;
};
