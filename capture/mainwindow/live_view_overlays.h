// The live view in the picture view: the frames of the current camera or of all cameras, the drawing over
// them (centre frame, camera zoom area, focus points, grid) and the eight overlay buttons at the picture's
// corners: zoom, zoom in and out, autofocus with manual focus near and far, the grid switch and take picture.
#pragma once

#include "core/geometry.h"
#include "mainwindow/main_form.h"

#include <QObject>
#include <QRect>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class QPainter;
class QTimer;
class QWidget;
class TToolImage;
class TImageOperations;
class TVyxBGRAImageManipulation;

// Grid modes: 0 none, 1 centre frame, 2 centre frame and grid, 3 grid. A click goes 0, 1, 3, 2, 0.
int NextGridMode(int mode);
// The base picture of a grid mode.
std::string GridModePicture(int mode);
// The focus step of a held focus button: 3 after more than 500 ms, else 2.
int ManualFocusRepeatStep(std::int64_t heldMilliseconds);
// The overlays' places around a picture at Picture (in the overlays' parent), in the order zoom, zoom
// plus, zoom minus, focus, focus plus, focus minus, grid, take picture.
std::array<QRect, 8> OverlayPlaces(const QRect& picture);
// A point turned about Centre by Degrees, rounded.
TPoint TurnPoint(TPoint point, TPoint centre, double degrees);
// The camera's zoom target after dragging its area: View is the area in view coordinates, Travel the
// mouse's travel, Angle the view's rotation; the result is in camera coordinates (scaled by ScaleX/Y).
TRect ZoomDragTarget(const TRect& view, TPoint travel, TPoint centre, double angle, double scaleX, double scaleY);

class TLiveViewOverlays : public QObject {
public:
    static constexpr int ManualFocusInterval = 500; // ms

    // The overlays are children of Parent, above the view's widget.
    TLiveViewOverlays(QWidget* parent, QWidget* viewWidget, TVyxBGRAImageManipulation& view,
                      TImageOperations& imageOperations, const TMainWindowDevices& devices);
    ~TLiveViewOverlays() override;

    // The take-picture overlay's click (the main window's take-picture action).
    std::function<void()> OnTakePicture;
    // Refreshes the status line, at most every 500 ms from the paint.
    std::function<void()> OnStatusRefresh;
    // Siblings that stay above the overlays while shown (the information page, the error panel).
    std::vector<QWidget*> KeepAbove;
    // A seam for the tests: milliseconds of a steady clock.
    std::function<std::int64_t()> TickCount;
    // The mouse over the picture view, kept by the view's mouse handlers (view coordinates).
    TPoint MousePosition;
    bool LeftButtonDown = false;

    TToolImage* imgZoomOverlay = nullptr;
    TToolImage* imgZoomPlusOverlay = nullptr;
    TToolImage* imgZoomMinusOverlay = nullptr;
    TToolImage* imgFocusOverlay = nullptr;
    TToolImage* imgFocusPlusOverlay = nullptr;
    TToolImage* imgFocusMinusOverlay = nullptr;
    TToolImage* imgGridOverlay = nullptr;
    TToolImage* imgTakePictureOverlay = nullptr;
    std::array<TToolImage*, 8> All() const;
    QTimer& ManualFocusPlusTimer() const { return *focusPlusTimer_; }
    QTimer& ManualFocusMinusTimer() const { return *focusMinusTimer_; }

    // A live-view frame of the port arrived in the model.
    void UIModelLiveView(int port);
    void UIModelAutoFocusStatusChange();
    // The zoom area was dragged: the camera moves its zoom there.
    void UIModelZoomDragEnd();
    // Shows or hides the overlays as the model's overlay switch says, moved to their places.
    void UIModelShowLVOverlayControlsChange();
    // Draws over the picture after each paint of the view.
    void PictureViewAfterPaint(QPainter& painter);
    // Places the overlays at the corners of the shown picture.
    void PlaceOverlays();

    // The overlays' handlers.
    void ZoomClick(TToolImage* overlay);
    void FocusMouseDown(TToolImage* overlay);
    void FocusClick(TToolImage* overlay);
    void FocusMouseUp(TToolImage* overlay);
    void GridClick();
    // Puts the grid mode into the model and shows it on the icon and the view.
    void SetGridMode(int mode);
    void ManualFocusTimer(bool plus);
    void SetTakePictureEnabled(bool enabled);

private:
    TToolImage* MakeOverlay(QWidget* parent, const char* name, int width, int height, const char* hint,
                            const std::string& picture);
    std::string BasePicture(TToolImage* overlay) const;
    bool SingleCamera() const;
    bool CameraConnected() const;
    // Autofocus on and super focus off; otherwise the message when Message is set.
    bool FocusAllowed(bool message) const;
    void DrawCentreFrame(QPainter& painter, const QRect& picture);
    void DrawZoomArea(QPainter& painter, const QRect& picture);
    void DrawFocusPoints(QPainter& painter);

    QWidget* parent_;
    QWidget* viewWidget_;
    TVyxBGRAImageManipulation& view_;
    TImageOperations& imageOperations_;
    TMainWindowDevices devices_;
    std::unique_ptr<QTimer> focusPlusTimer_;
    std::unique_ptr<QTimer> focusMinusTimer_;
    std::int64_t focusPressTick_ = 0;
    std::int64_t statusRefreshTick_ = 0;
};
