// The host model's selection entry points, colour picker and pixel ratio.
#include "host/filter_host_model.h"

#include "host/selection_commands.h"
#include "interface/project_data.h"

#include <QDebug>
#include <QGuiApplication>
#include <QScreen>
#include <QUndoStack>

#include <cmath>

std::function<void()> FilterHostModel::selectionCallback() {
    return [this] { emit selectionUpdated(); };
}

void FilterHostModel::setPoint(const QPoint& value) {
    point_ = value;
    points_.append(QVariant(value));
}

void FilterHostModel::setPosition(const QPoint& value) {
    if (value != position_) {
        position_ = value;
        emit positionChanged();
    }
}

void FilterHostModel::setMagicPoint(const QPoint& value) {
    if (!selectionMaskMade()) {
        return;
    }
    points_.append(QVariant(value));
    undoStack_->push(new AddSelectionComand(&points_, &outline_, selectionMask_, &engine_, selectionCallback(),
                                            SelectionTools::MagicWand, mergeMode_, shapeModifier_));
}

void FilterHostModel::setSensivity(int value) {
    engine_.lowerDifference = value;
    engine_.upperDifference = value;
}

void FilterHostModel::setSelectionActive(bool value) {
    selectionActive_ = value;
    emit selectionActiveChanged();
}

void FilterHostModel::addSelection() {
    if (!selectionMaskMade()) {
        return;
    }
    undoStack_->push(new AddSelectionComand(&points_, &outline_, selectionMask_, &engine_, selectionCallback(), type_,
                                            mergeMode_, shapeModifier_));
}

void FilterHostModel::clearSelections() {
    if (!selectionMaskMade()) {
        return;
    }
    fullMask();
    undoStack_->push(
        new ClearSelectionCommand(&points_, &outline_, selectionMask_, &engine_, selectionCallback(), &fullMask_));
}

void FilterHostModel::invertSelections() {
    if (!selectionMaskMade()) {
        return;
    }
    undoStack_->push(new AddSelectionComand(&points_, &outline_, selectionMask_, &engine_, selectionCallback(),
                                            SelectionTools::Inverse, SelectionTools::Replace, SelectionTools::Free));
}

void FilterHostModel::productSelection() {
    qDebug() << "Product selection";
    if (!selectionMaskMade()) {
        return;
    }
    undoStack_->push(
        new AddProductSelectionCommand(&points_, &outline_, selectionMask_, &engine_, selectionCallback()));
}

void FilterHostModel::breakSelections() {
    points_.clear();
}

void FilterHostModel::storeSelection() {
    if (!selectionMaskMade()) {
        return;
    }
    storedSelections_ = {selectionMask_->clone()};
}

void FilterHostModel::restoreSelection() {
    if (!selectionMaskMade() || storedSelections_.isEmpty() ||
        storedSelections_.first().size() != selectionMask_->size()) {
        return;
    }
    const cv::Mat previous = selectionMask_->clone();
    storedSelections_.first().copyTo(*selectionMask_);
    auto* command = new AddSelectionComand(&points_, &outline_, selectionMask_, &engine_, selectionCallback(),
                                           SelectionTools::Restore, SelectionTools::Replace, SelectionTools::Free);
    // Undo goes back to the selection in force before the stored one came back.
    command->setMaskBefore(previous);
    undoStack_->push(command);
}

void FilterHostModel::setColorPickerPoint(const QPoint& value) {
    colorPickerPoint_ = value;
    if (project_ != nullptr) {
        // The HSV form of the working picture is made at the first pick.
        const cv::Mat& hsv = project_->filteredImageHSV();
        huePicker_.setPicture(&hsv, hsv.cols - 1, hsv.rows - 1);
    }
    const QList<int> range = huePicker_.pick(value, colorPickerRadius_, colorPickerGapSize_);
    if (!range.isEmpty()) {
        colorPickerRange_ = range;
        emit colorPickerRangeChanged();
    }
}

void FilterHostModel::setColorPickerGapSize(int value) {
    if (value != colorPickerGapSize_) {
        colorPickerGapSize_ = value;
        emit colorPickerGapSizeChanged();
    }
}

void FilterHostModel::setSelectionMask(cv::Mat* mask) {
    selectionMask_ = mask;
    // Made when a clear or a solid background needs it.
    fullMask_.release();
    engine_.setSelectionMask(mask);
}

bool FilterHostModel::selectionMaskMade() {
    // The project makes its selection of the whole picture when it is first read.
    if (selectionMask_ != nullptr && project_ != nullptr) {
        project_->selectionMask();
    }
    return selectionMask_ != nullptr;
}

const cv::Mat& FilterHostModel::fullMask() {
    const cv::Size size = selectionMask_ != nullptr ? selectionMask_->size() : cv::Size();
    if (fullMask_.size() != size || fullMask_.empty()) {
        fullMask_ = cv::Mat(size, CV_8UC1, cv::Scalar(255));
    }
    return fullMask_;
}

void FilterHostModel::setWorkImages(cv::Mat* filtered) {
    engine_.setPicture(filtered);
}

double FilterHostModel::pixelRatioForHeight(int height) {
    if (height > 1440) {
        return 1.4;
    }
    if (height > 1080) {
        return height / 1080.0;
    }
    return 1.0;
}

void FilterHostModel::updateWindowPosition(int theX, int theY) {
    QScreen* screen = QGuiApplication::screenAt(QPoint(theX, theY));
    if (screen == nullptr) {
        return;
    }
    setPixelRatio(pixelRatioForHeight(screen->availableGeometry().height()));
}

void FilterHostModel::setPixelRatio(double value) {
    const double difference = std::abs(pixelRatio_ - value);
    if (difference <= 0.01) {
        return;
    }
    qInfo() << "New pixelRatio:" << value << difference;
    pixelRatio_ = value;
    emit pixelRatioChanged();
}
