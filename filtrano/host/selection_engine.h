// The selection engine: draws a tool's shape, merges it with the current selection mask and builds the
// outline list the views draw. All its matrices are one-channel 8-bit; the bordered ones have a frame of
// one pixel around the picture.
#pragma once

#include "host/selection_tools.h"

#include <QVariantList>

#include <opencv2/core.hpp>

class ProjectData;

class SelectionEngine {
public:
    // The filtered picture (BGRA); renews the bordered matrices.
    void setPicture(cv::Mat* thePicture);
    void setSelectionMask(cv::Mat* mask) { selectionMask = mask; }
    // The product tool follows the project's editor mask.
    void followProjectData(ProjectData* theProject);
    // Draws the tool's shape from the points (picture pixels) and merges it into the selection mask.
    void computeSelection(const QVariantList& points, SelectionTools::ToolType tool, SelectionTools::MergeMode merge,
                          SelectionTools::ShapeModifier modifier);

    // Marker x of a contour's entry in the outline list; its y is the contour's point count.
    static constexpr int ContourMarker = -10;

    QVariantList outline;
    cv::Mat* picture = nullptr;
    cv::Mat* selectionMask = nullptr;
    cv::Mat* productMask = nullptr;
    cv::Mat shapeMask;
    cv::Mat mergeMask;
    cv::Mat productWorkMask;
    cv::Rect pictureRect;
    int fixedRange = 1;
    int lowerDifference = 20;
    int upperDifference = 20;
    int connectivity = 4;
    int fillValue = 255;
    int pictureWidth = 0;
    int pictureHeight = 0;
    ProjectData* project = nullptr;

private:
    bool drawShape(const QVariantList& points, SelectionTools::ToolType tool, SelectionTools::ShapeModifier modifier);
    // False when the seed lies outside the picture.
    bool magicWand(const cv::Point& seed);
    void applyResult(const cv::Mat& result);
    void appendContour(std::vector<cv::Point> contour);
    bool hasPicture() const;
};
