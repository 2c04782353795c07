// TViewInput: what the editor's image view does with the mouse and the wheel (moving the view, picking,
// detection points and marks, the three brushes, dragging the picture out), its zoom controls, the zoom
// scroll bars with their delays, and the brush panel.
#pragma once

#include "bgra/geometry.h"
#include "imageview/image_view_types.h"

#include <QLabel>
#include <QObject>
#include <QTimer>

#include <string>

class TBCButton;
class TCDTrackBar;
class TForm1;
class TPanel;

class TViewInput : public QObject {
    Q_OBJECT

public:
    TViewInput(TForm1& form, QWidget* toolArea, QWidget* bottomBar, QWidget* imageRight,
               QWidget* imageBottom);
    ~TViewInput() override;

    // The brush panel ("IMAGE MANIPULATION").
    TPanel* pnlImageManipulationToolbar = nullptr;
    TCDTrackBar* tbBrushSize = nullptr;
    TCDTrackBar* tbBrushOpacity = nullptr;
    TBCButton* btnManipulationSmudge = nullptr;
    TBCButton* btnManipulationClone = nullptr;
    TBCButton* btnManipulationEraser = nullptr;
    TBCButton* btnManipulationColorPicker = nullptr;
    QLabel* lblImageManipulationCloneDescription = nullptr;
    // The zoom controls of the bottom bar and the scroll bars.
    TBCButton* bcbZoomIN = nullptr;
    TBCButton* bcbZoomOUT = nullptr;
    TBCButton* bcbBestFit = nullptr;
    TBCButton* bcb100Percent = nullptr;
    TBCButton* bcbZoomMove = nullptr;
    TPanel* pnlZoom = nullptr;
    QLabel* lblZoomPercentage = nullptr;
    TCDTrackBar* tbPercentageZoom = nullptr;
    TBCButton* bcbZoomInArrow = nullptr;
    TBCButton* bcbZoomOutArrow = nullptr;
    TCDTrackBar* tbZoomHorizontal = nullptr;
    TCDTrackBar* tbZoomVertical = nullptr;
    QTimer tmrPercentageZoom;
    QTimer tmrZoomScrollbars;

    // The view-drag state and the last detection point.
    bool DragOutStarted = false;
    bool ViewDragLeft = false;
    bool ViewDragMiddle = false;
    TPoint ViewDragPrevious{-1, -1};
    TPoint ViewDragCurrent{-1, -1};
    int ViewDragStep = 0;
    TPoint LastDetectionPoint;
    // Starts the system's drag of the picture file (the platform's drag unless replaced).
    std::function<void(const std::string& path)> StartFileDrag;

    void ResetViewDrag();
    // The image manipulation tool opens: the brush or the colour picker, as the panel stands.
    void OpenTool();
    bool BrushPanelVisible() const;
    // The view's events.
    void MouseDown(TMouseButton button, TShiftState shift, int x, int y);
    void MouseMove(TShiftState shift, int x, int y);
    void MouseUp(TMouseButton button, TShiftState shift, int x, int y);
    void MouseWheel(bool up, TShiftState shift, TPoint mousePos);
    void ImageZoom();
    void ImageResize();
    // The brush panel.
    void btnManipulationToolClick(TBCButton* sender);
    void tbBrushSizeChange();
    // The zoom controls.
    void tbPercentageZoomChangeByUser();
    void tmrPercentageZoomTimer();
    void tbZoomScrollbarsChangeByUser();
    void tmrZoomScrollbarsTimer();
    void UpdateScrollBars();
    void bcbZoomMoveClick();

private:
    void MarkDetection(TShiftState shift, int x, int y);
    void StartDragOut(int x, int y);
    void Brush(int x, int y);
    TForm1& form_;
};
