// A picture with its mask folder as the capture program leaves it after a run of the real background-removal
// tool clipora2 with a shadow: the shots, the tool's object and shadow masks (one channel, as the tool writes
// them), its result as the picture and the parameter file written from the tool's argument list.
#pragma once

#include <QString>

#include <opencv2/core.hpp>

struct ToolMaskFolder {
    QString picturePath; // the tool's result beside its mask folder
    QString maskFolder;  // picturePath + ".mask"
    cv::Mat objectMask;  // the tool's files as decoded, unchanged
    cv::Mat shadowMask;
    cv::Point objectCentre; // inside the product
    cv::Point shadowPoint;  // in the shadow, outside the product
};

// Runs the built tool on a generated scene of the size given in the folder; fails the test when it cannot.
ToolMaskFolder writeToolMaskFolder(const QString& folder, const QString& pictureName = "shot.png",
                                   int width = 360, int height = 240);
