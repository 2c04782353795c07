// TRemoveBackgroundTool: the main window's side of the remove-background toolbar: every change of its
// method, tolerance, picked colour, background or detection points becomes the Transparent or the
// ObjectDetection command of the live-view editing program.
#pragma once

#include "bgra/bgra_pixel.h"

#include <QObject>

#include <functional>

class TBCButton;
class TCameraManager;
class TImageOperations;
class TRemoveBackgroundToolBarForm;
class TVyxBGRAImageManipulation;

class TRemoveBackgroundTool : public QObject {
    Q_OBJECT

public:
    TRemoveBackgroundTool(TRemoveBackgroundToolBarForm& toolbar, TVyxBGRAImageManipulation& view,
                          TImageOperations& operations, TCameraManager& cameras);

    // Handlers, callable by tests.
    void BtnBackgroundClick(TBCButton* sender);
    // Index 0 to 5: 10, 15, 30, 50, 80 and 100 per cent of the tolerance.
    void BtnBackgroundProgClick(int index);
    void AutoRemove(int percentage, bool scale, int x, int y);
    void tbToleranceChange();
    void rbtnTransparentChange();
    void rbtnColorChange();
    void pnlBackgroundColorClick();
    void ObjectDetectionChanged();
    void Reset();
    // A press on the view while it picks: the colour under the mouse, or a detection point (Shift adds).
    void ViewMouseDown(int x, int y, bool shift);
    // The tool opens: the view picks unless the automatic method is shown.
    void ToolOpened();

    std::function<bool(TBGRAPixel& color)> ChooseColor;

private:
    void ApplyTransparentColor(int tolerance, TBGRAPixel picked, TBGRAPixel background);
    void ApplyObjectDetection();
    bool ColorBackground() const;

    TRemoveBackgroundToolBarForm& toolbar_;
    TVyxBGRAImageManipulation& view_;
    TImageOperations& operations_;
    TCameraManager& cameras_;
};
