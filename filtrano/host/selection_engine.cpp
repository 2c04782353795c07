#include "host/selection_engine.h"

#include "interface/mat_helpers.h"
#include "interface/project_data.h"

#include <QDebug>
#include <QPoint>

#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace {

cv::Point pointAt(const QVariantList& points, int index) {
    const QPoint point = points.value(index).toPoint();
    return cv::Point(point.x(), point.y());
}

bool onOneLine(const cv::Point& a, const cv::Point& b, const cv::Point& c) {
    return static_cast<long long>(b.x - a.x) * (c.y - a.y) - static_cast<long long>(b.y - a.y) * (c.x - a.x) == 0;
}

} // namespace

void SelectionEngine::setPicture(cv::Mat* thePicture) {
    picture = thePicture;
    pictureWidth = picture != nullptr ? picture->cols : 0;
    pictureHeight = picture != nullptr ? picture->rows : 0;
    const cv::Size bordered(pictureWidth + 2, pictureHeight + 2);
    shapeMask.create(bordered, CV_8UC1);
    mergeMask.create(bordered, CV_8UC1);
    productWorkMask.create(bordered, CV_8UC1);
    pictureRect = cv::Rect(1, 1, pictureWidth, pictureHeight);
}

void SelectionEngine::followProjectData(ProjectData* theProject) {
    if (theProject == project || theProject == nullptr) {
        return;
    }
    project = theProject;
    productMask = &project->filteredEditorMask();
    QObject::connect(project, &ProjectData::filteredEditorMaskChanged, project,
                     [this, theProject] { productMask = &theProject->filteredEditorMask(); });
}

bool SelectionEngine::hasPicture() const {
    return picture != nullptr && selectionMask != nullptr && pictureWidth > 0 && pictureHeight > 0 &&
           selectionMask->size() == cv::Size(pictureWidth, pictureHeight) && selectionMask->type() == CV_8UC1;
}

void SelectionEngine::computeSelection(const QVariantList& points, SelectionTools::ToolType tool,
                                       SelectionTools::MergeMode merge, SelectionTools::ShapeModifier modifier) {
    if (!hasPicture()) {
        qWarning() << "selection without a picture";
        return;
    }
    shapeMask.setTo(0);
    mergeMask.setTo(0);
    productWorkMask.setTo(0);
    if (tool == SelectionTools::Inverse) {
        selectionMask->copyTo(shapeMask(pictureRect));
        cv::bitwise_not(shapeMask, shapeMask);
        applyResult(shapeMask == 255);
        return;
    }
    if (!drawShape(points, tool, modifier)) {
        return;
    }
    cv::Mat result;
    switch (merge) {
    case SelectionTools::Add:
        qInfo() << "add operation";
        selectionMask->copyTo(mergeMask(pictureRect));
        cv::bitwise_or(mergeMask, shapeMask, result);
        break;
    case SelectionTools::Subtract:
        qInfo() << "remove operation";
        selectionMask->copyTo(mergeMask(pictureRect));
        cv::bitwise_and(mergeMask, ~shapeMask, result);
        break;
    case SelectionTools::Intersect:
        qInfo() << "common part operation";
        selectionMask->copyTo(mergeMask(pictureRect));
        cv::bitwise_and(mergeMask, shapeMask, result);
        break;
    case SelectionTools::Replace:
    default:
        qInfo() << "replace operation";
        result = shapeMask;
        break;
    }
    applyResult(result);
}

bool SelectionEngine::drawShape(const QVariantList& points, SelectionTools::ToolType tool,
                                SelectionTools::ShapeModifier modifier) {
    const cv::Point shift(1, 1);
    switch (tool) {
    case SelectionTools::Polygon: {
        std::vector<cv::Point> corners;
        for (int i = 0; i < points.size(); ++i) {
            corners.push_back(pointAt(points, i) + shift);
        }
        if (!corners.empty()) {
            cv::fillPoly(shapeMask, std::vector<std::vector<cv::Point>>{corners}, cv::Scalar(255), cv::LINE_8);
        }
        return true;
    }
    case SelectionTools::Rectangle: {
        if (points.size() < 2) {
            return true;
        }
        const cv::Point a = pointAt(points, 0);
        const cv::Point b = pointAt(points, 1);
        const int left = std::min(a.x, b.x);
        const int top = std::min(a.y, b.y);
        int right = std::max(a.x, b.x);
        int bottom = std::max(a.y, b.y);
        if (modifier == SelectionTools::Fixed) {
            const int side = std::min(right - left, bottom - top);
            right = left + side;
            bottom = top + side;
        }
        cv::rectangle(shapeMask, cv::Point(left, top) + shift, cv::Point(right, bottom) + shift, cv::Scalar(255),
                      cv::FILLED, cv::LINE_8);
        return true;
    }
    case SelectionTools::Ellipse: {
        if (points.size() < 2) {
            return true;
        }
        const cv::Point first = pointAt(points, 0);
        const cv::Point second = pointAt(points, 1);
        int dx = second.x - first.x;
        int dy = second.y - first.y;
        if (modifier == SelectionTools::Fixed) {
            const int side = std::min(std::abs(dx), std::abs(dy));
            if (side == 0) {
                // A drag without width or height has no ratio to keep: no shape.
                return true;
            }
            dx = dx < 0 ? -side : side;
            dy = dy < 0 ? -side : side;
        }
        const cv::Point half(dx / 2, dy / 2);
        cv::ellipse(shapeMask, first + half + shift, cv::Size(std::abs(half.x), std::abs(half.y)), 0, 0, 360,
                    cv::Scalar(255), cv::FILLED, cv::LINE_8);
        return true;
    }
    case SelectionTools::Product: {
        qDebug() << "Product selection";
        if (productMask == nullptr || !Filtrano::isNotEmpty(*productMask)) {
            return true;
        }
        const cv::Mat product = Filtrano::singleChannelMask(*productMask);
        if (product.size() != pictureRect.size() || product.depth() != CV_8U) {
            qWarning() << "product mask does not fit the picture";
            return true;
        }
        qDebug() << "Apply Product selection mask";
        product.copyTo(productWorkMask(pictureRect));
        product.copyTo(shapeMask(pictureRect));
        return true;
    }
    case SelectionTools::MagicWand:
        qInfo() << "magic wand selection";
        if (!magicWand(pointAt(points, 0))) {
            qWarning() << "Magicwand points outside picture";
            return false;
        }
        return true;
    case SelectionTools::Restore:
        selectionMask->copyTo(shapeMask(pictureRect));
        return true;
    case SelectionTools::Inverse:
        return true;
    }
    return true;
}

bool SelectionEngine::magicWand(const cv::Point& seed) {
    if (seed.x < 0 || seed.y < 0 || seed.x >= pictureWidth || seed.y >= pictureHeight) {
        return false;
    }
    cv::Mat working = shapeMask.clone();
    cv::Mat colours;
    if (picture->channels() == 4) {
        cv::cvtColor(*picture, colours, cv::COLOR_BGRA2BGR);
    } else {
        colours = picture->clone();
    }
    const int flags = connectivity | (fillValue << 8) | cv::FLOODFILL_MASK_ONLY |
                      (fixedRange == 1 ? cv::FLOODFILL_FIXED_RANGE : 0);
    cv::floodFill(colours, working, seed, cv::Scalar(), nullptr, cv::Scalar::all(lowerDifference),
                  cv::Scalar::all(upperDifference), flags);
    const cv::Mat element = cv::getStructuringElement(cv::MORPH_ELLIPSE, cv::Size(4, 4));
    cv::dilate(working, working, element, cv::Point(-1, -1), 1, cv::BORDER_CONSTANT, cv::Scalar(0));
    working(pictureRect).copyTo(shapeMask(pictureRect));
    cv::threshold(shapeMask, shapeMask, 128, 255, cv::THRESH_BINARY);
    return true;
}

void SelectionEngine::applyResult(const cv::Mat& result) {
    std::vector<std::vector<cv::Point>> contours;
    std::vector<cv::Vec4i> hierarchy;
    cv::findContours(result.clone(), contours, hierarchy, cv::RETR_TREE, cv::CHAIN_APPROX_SIMPLE);
    result(pictureRect).copyTo(*selectionMask);
    outline.clear();
    if (contours.empty() || hierarchy.empty()) {
        return;
    }
    qInfo() << "number of selection contours" << contours.size();
    for (std::vector<cv::Point>& contour : contours) {
        appendContour(std::move(contour));
    }
}

void SelectionEngine::appendContour(std::vector<cv::Point> contour) {
    const std::size_t count = contour.size();
    if (count == 0) {
        return;
    }
    // Which points the view reaches by a move instead of a line.
    std::vector<bool> flagged(count, false);
    if (count > 2) {
        for (cv::Point& point : contour) {
            point.x = std::clamp(point.x, 1, std::max(1, pictureWidth));
            point.y = std::clamp(point.y, 1, std::max(1, pictureHeight));
        }
        for (std::size_t i = 2; i < count; ++i) {
            flagged[i - 1] = onOneLine(contour[i - 2], contour[i - 1], contour[i]);
        }
    }
    outline.append(QPoint(ContourMarker, static_cast<int>(count)));
    const auto written = [&](std::size_t i) {
        const int y = contour[i].y - 1;
        return QPoint(contour[i].x - 1, flagged[i] ? -y : y);
    };
    for (std::size_t i = 0; i < count; ++i) {
        outline.append(written(i));
    }
    if (count >= 2) {
        const bool closingOnLine = onOneLine(contour[count - 1], contour[0], contour[1]);
        outline.append(closingOnLine ? QPoint(contour[1].x - 1, contour[1].y - 1) : written(0));
    }
}
