#include "mainwindow/live_view_overlays.h"

#include "camera/camera_manager.h"
#include "core/message_box.h"
#include "core/resource_strings.h"
#include "core/ui_model.h"
#include "imageview/image_view.h"
#include "imageview/preview_grid.h"
#include "imaging/image_operations.h"
#include "imaging/live_view_images.h"
#include "mainwindow/theme_colors.h"
#include "mainwindow/tool_image.h"

#include <QPainter>
#include <QTimer>
#include <QWidget>

#include <chrono>
#include <cmath>

namespace {

constexpr TResourceString rsAutoFocusDisabled{"mainunit.rsautofocusdisabled",
                                              "This function is disabled. Check AF camera switch position."};
constexpr TResourceString rsSuperFocusActive{
    "mainunit.rssuperfocusactive",
    "This function is disabled when Super Focus function is active.\r\nPlease use the Super Focus controls instead."};
constexpr TResourceString rsCameraAutoFocus{"mainunit.rscameraautofocus", "Camera Auto Focus"};

constexpr int CentreLine = 50;
constexpr int GridCell = 60;
constexpr std::int64_t StatusRefreshInterval = 500;

std::int64_t SteadyMilliseconds() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

int RoundInt(double value) {
    return static_cast<int>(std::nearbyint(value));
}

// The camera's zoom rectangle in the live view's pixels.
TRect ZoomRectOnView(const TUIModel& model) {
    double scaleX = 1;
    double scaleY = 1;
    model.GetLiveViewScale(scaleX, scaleY);
    const TRect& zoom = model.ZoomRect();
    return TRect{RoundInt(zoom.Left / scaleX), RoundInt(zoom.Top / scaleY), RoundInt(zoom.Right / scaleX),
                 RoundInt(zoom.Bottom / scaleY)};
}

// Solid black first, then dotted in Color.
void StrokeTwice(QPainter& painter, const QColor& color, const std::function<void()>& draw,
                 Qt::PenStyle style = Qt::DotLine) {
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(Qt::black, 1, Qt::SolidLine));
    draw();
    painter.setPen(QPen(color, 1, style));
    draw();
}

} // namespace

int NextGridMode(int mode) {
    switch (mode > 3 ? 0 : mode) {
    case 0:
        return 1;
    case 1:
        return 3;
    case 3:
        return 2;
    default:
        return 0;
    }
}

std::string GridModePicture(int mode) {
    switch (mode) {
    case 1:
        return "GridP1Overlay";
    case 3:
        return "GridP2Overlay";
    case 2:
        return "GridP3Overlay";
    default:
        return "GridOverlay";
    }
}

int ManualFocusRepeatStep(std::int64_t heldMilliseconds) {
    return heldMilliseconds > 500 ? 3 : 2;
}

std::array<QRect, 8> OverlayPlaces(const QRect& p) {
    // Each button inside the picture: the right-hand ones end on its last column.
    const QRect zoom(p.left(), p.top(), 32, 64);
    const QRect focus(p.left() + p.width() - 32, p.top(), 32, 64);
    return {zoom,
            QRect(zoom.left() + 31, p.top(), 32, 32),
            QRect(zoom.left() + 31, p.top() + 32, 32, 32),
            focus,
            QRect(focus.left() - 32 + 1, p.top(), 32, 32),
            QRect(focus.left() - 32 + 1, p.top() + 32, 32, 32),
            QRect(p.left(), p.top() + p.height() - 64, 64, 64),
            QRect(p.left() + p.width() - 64, p.top() + p.height() - 64, 64, 64)};
}

TPoint TurnPoint(TPoint point, TPoint centre, double degrees) {
    const double a = degrees * M_PI / 180.0;
    const double dx = point.x - centre.x;
    const double dy = point.y - centre.y;
    return TPoint{centre.x + RoundInt(dx * std::cos(a) - dy * std::sin(a)),
                  centre.y + RoundInt(dx * std::sin(a) + dy * std::cos(a))};
}

TRect ZoomDragTarget(const TRect& view, TPoint travel, TPoint centre, double angle, double scaleX, double scaleY) {
    TPoint corner = TurnPoint(TPoint{view.Left, view.Top}, centre, angle);
    corner.x += travel.x;
    corner.y += travel.y;
    const TPoint moved = TurnPoint(corner, centre, -angle);
    const int right = view.Right + (moved.x - view.Left);
    const int bottom = view.Bottom + (moved.y - view.Top);
    return TRect{RoundInt(moved.x * scaleX), RoundInt(moved.y * scaleY), RoundInt(right * scaleX),
                 RoundInt(bottom * scaleY)};
}

TLiveViewOverlays::TLiveViewOverlays(QWidget* parent, QWidget* viewWidget, TVyxBGRAImageManipulation& view,
                                     TImageOperations& imageOperations, const TMainWindowDevices& devices)
    : QObject(parent), TickCount(SteadyMilliseconds), parent_(parent), viewWidget_(viewWidget), view_(view),
      imageOperations_(imageOperations), devices_(devices), focusPlusTimer_(std::make_unique<QTimer>()),
      focusMinusTimer_(std::make_unique<QTimer>()) {
    imgZoomOverlay = MakeOverlay(parent, "imgZoomOverlay", 32, 64, "Reset zoom", "ZoomOverlay");
    imgZoomPlusOverlay = MakeOverlay(parent, "imgZoomPlusOverlay", 32, 32, "Increase zoom", "PlusOverlay");
    imgZoomMinusOverlay = MakeOverlay(parent, "imgZoomMinusOverlay", 32, 32, "Decrease Zoom", "MinusOverlay");
    imgFocusOverlay = MakeOverlay(parent, "imgFocusOverlay", 32, 64, "Hold to use camera autofocus", "FocusOverlay");
    imgFocusPlusOverlay = MakeOverlay(parent, "imgFocusPlusOverlay", 32, 32,
                                      "Increase focus (hold for faster increase)", "PlusOverlay");
    imgFocusMinusOverlay = MakeOverlay(parent, "imgFocusMinusOverlay", 32, 32,
                                       "Decrease focus (hold for faster decrease)", "MinusOverlay");
    imgGridOverlay = MakeOverlay(parent, "imgGridOverlay", 64, 64, "Display grid and/or center point", "GridOverlay");
    imgTakePictureOverlay =
        MakeOverlay(parent, "imgTakePictureOverlay", 64, 64, "Take picture", "TakePictureOverlay");

    for (TToolImage* zoom : {imgZoomOverlay, imgZoomPlusOverlay, imgZoomMinusOverlay}) {
        zoom->OnMouseDown = [this](TToolImage* sender, Qt::MouseButton, Qt::KeyboardModifiers) {
            sender->ShowPicture(BasePicture(sender) + "Clicked");
        };
        zoom->OnClick = [this](TImage* sender) { ZoomClick(static_cast<TToolImage*>(sender)); };
    }
    for (TToolImage* focus : {imgFocusOverlay, imgFocusPlusOverlay, imgFocusMinusOverlay}) {
        focus->OnMouseDown = [this](TToolImage* sender, Qt::MouseButton, Qt::KeyboardModifiers) {
            FocusMouseDown(sender);
        };
        focus->OnClick = [this](TImage* sender) { FocusClick(static_cast<TToolImage*>(sender)); };
        focus->OnMouseUp = [this](TToolImage* sender, Qt::MouseButton) { FocusMouseUp(sender); };
    }
    imgGridOverlay->OnMouseDown = [this](TToolImage* sender, Qt::MouseButton, Qt::KeyboardModifiers) {
        sender->ShowPicture(GridModePicture(devices_.Model.GridOverlayMode) + "Clicked");
    };
    imgGridOverlay->OnClick = [this](TImage*) { GridClick(); };
    imgTakePictureOverlay->OnClick = [this](TImage*) {
        if (OnTakePicture) {
            OnTakePicture();
        }
    };
    // Hover pictures; the focus overlays only while autofocus is on, take picture only while enabled.
    for (TToolImage* overlay : All()) {
        overlay->OnMouseEnter = [this](TToolImage* sender) {
            const bool focus =
                sender == imgFocusOverlay || sender == imgFocusPlusOverlay || sender == imgFocusMinusOverlay;
            if ((focus && !devices_.Model.AutoFocusStatus()) || !sender->isEnabled()) {
                return;
            }
            sender->ShowPicture(BasePicture(sender) + "Hover");
        };
        overlay->OnMouseLeave = [this](TToolImage* sender) {
            const bool focus =
                sender == imgFocusOverlay || sender == imgFocusPlusOverlay || sender == imgFocusMinusOverlay;
            if ((focus && !devices_.Model.AutoFocusStatus()) || !sender->isEnabled()) {
                return;
            }
            sender->ShowPicture(BasePicture(sender));
        };
    }
    focusPlusTimer_->setInterval(ManualFocusInterval);
    focusMinusTimer_->setInterval(ManualFocusInterval);
    connect(focusPlusTimer_.get(), &QTimer::timeout, this, [this] { ManualFocusTimer(true); });
    connect(focusMinusTimer_.get(), &QTimer::timeout, this, [this] { ManualFocusTimer(false); });
}

TLiveViewOverlays::~TLiveViewOverlays() = default;

std::array<TToolImage*, 8> TLiveViewOverlays::All() const {
    return {imgZoomOverlay,       imgZoomPlusOverlay,   imgZoomMinusOverlay, imgFocusOverlay,
            imgFocusPlusOverlay,  imgFocusMinusOverlay, imgGridOverlay,      imgTakePictureOverlay};
}

TToolImage* TLiveViewOverlays::MakeOverlay(QWidget* parent, const char* name, int width, int height,
                                           const char* hint, const std::string& picture) {
    auto* overlay = new TToolImage(parent, name);
    overlay->resize(width, height);
    overlay->setToolTip(tr(hint));
    overlay->ShowPicture(picture);
    overlay->hide();
    return overlay;
}

std::string TLiveViewOverlays::BasePicture(TToolImage* overlay) const {
    if (overlay == imgZoomOverlay) {
        return "ZoomOverlay";
    }
    if (overlay == imgZoomPlusOverlay || overlay == imgFocusPlusOverlay) {
        return "PlusOverlay";
    }
    if (overlay == imgZoomMinusOverlay || overlay == imgFocusMinusOverlay) {
        return "MinusOverlay";
    }
    if (overlay == imgFocusOverlay) {
        return devices_.Model.AutoFocusStatus() ? "FocusOverlay" : "NoFocusOverlay";
    }
    if (overlay == imgGridOverlay) {
        return GridModePicture(devices_.Model.GridOverlayMode);
    }
    return "TakePictureOverlay";
}

bool TLiveViewOverlays::SingleCamera() const {
    return !devices_.Cameras.AllCamerasSelected();
}

bool TLiveViewOverlays::CameraConnected() const {
    return devices_.Model.ConnectedCameraCount() > 0;
}

void TLiveViewOverlays::UIModelLiveView(int port) {
    TUIModel& model = devices_.Model;
    TLiveViewFrames frames{};
    for (int i = 0; i < 5; ++i) {
        frames[static_cast<std::size_t>(i)] = &model.GetLiveViewStream(i + 1);
    }
    const bool all = devices_.Cameras.AllCamerasSelected();
    const TSize viewSize{std::max(1, parent_->width()), std::max(1, parent_->height())};
    const QColor caption = ThemeQColor("CHERRY_COLOR", 0x3C14C8);
    const TBGRABitmap picture =
        ComposeLiveViewImages(frames, port, model.LiveViewQuality == 1, model.LiveViewRotation(), all, viewSize,
                              BGRA(uint8_t(caption.red()), uint8_t(caption.green()), uint8_t(caption.blue())));
    if (picture.Width() == 0 || picture.Height() == 0) {
        return;
    }
    view_.LiveViewMode = true;
    view_.LiveViewQuality = model.LiveViewQuality == 1;
    view_.SetBitmap(&picture);
    view_.SetVisible(true);
    imageOperations_.LiveViewImageShown = true;
    model.LiveViewImageWidth = picture.Width();
    model.LiveViewImageHeight = picture.Height();
}

void TLiveViewOverlays::UIModelAutoFocusStatusChange() {
    imgFocusOverlay->ShowPicture(devices_.Model.AutoFocusStatus() ? "FocusOverlay" : "NoFocusOverlay");
}

void TLiveViewOverlays::UIModelZoomDragEnd() {
    TUIModel& model = devices_.Model;
    if (!model.ZoomRectValid) {
        return;
    }
    double scaleX = 1;
    double scaleY = 1;
    model.GetLiveViewScale(scaleX, scaleY);
    const TRect viewRect = ZoomRectOnView(model);
    const TPoint travel{MousePosition.x - model.MouseDownPoint().x, MousePosition.y - model.MouseDownPoint().y};
    const TPoint centre{viewWidget_->width() / 2, viewWidget_->height() / 2};
    devices_.Cameras.SendEvent(std::make_unique<TCameraZoomMoveToEvent>(
        ZoomDragTarget(viewRect, travel, centre, view_.RotationAngle(), scaleX, scaleY)));
}

void TLiveViewOverlays::PlaceOverlays() {
    // The picture as painted: the view's widget may keep bounds a few pixels larger than its picture.
    const TSize shown = view_.GetResampledSize();
    const int width = shown.cx > 0 ? std::min(viewWidget_->width(), shown.cx) : viewWidget_->width();
    const int height = shown.cy > 0 ? std::min(viewWidget_->height(), shown.cy) : viewWidget_->height();
    const QRect picture(viewWidget_->x(), viewWidget_->y(), width, height);
    const std::array<QRect, 8> places = OverlayPlaces(picture);
    const std::array<TToolImage*, 8> overlays = All();
    for (std::size_t i = 0; i < overlays.size(); ++i) {
        overlays[i]->setGeometry(places[i]);
        overlays[i]->raise();
    }
    for (QWidget* above : KeepAbove) {
        if (above->isVisible()) {
            above->raise();
        }
    }
}

void TLiveViewOverlays::UIModelShowLVOverlayControlsChange() {
    const bool show = devices_.Model.ShowLVOverlayControls();
    PlaceOverlays();
    for (TToolImage* overlay : All()) {
        overlay->setVisible(show && (overlay == imgTakePictureOverlay || SingleCamera()));
    }
}

void TLiveViewOverlays::DrawCentreFrame(QPainter& painter, const QRect& picture) {
    const QPoint c = picture.center();
    StrokeTwice(painter, Qt::white, [&] {
        painter.drawLine(c, c + QPoint(0, -CentreLine));
        painter.drawLine(c, c + QPoint(0, CentreLine));
        painter.drawLine(c, c + QPoint(-CentreLine, 0));
        painter.drawLine(c, c + QPoint(CentreLine, 0));
        painter.drawRect(c.x() - CentreLine / 2, c.y() - CentreLine / 2, CentreLine, CentreLine);
    });
}

void TLiveViewOverlays::DrawZoomArea(QPainter& painter, const QRect& picture) {
    TUIModel& model = devices_.Model;
    const TRect r = ZoomRectOnView(model);
    const TPoint centre{picture.width() / 2, picture.height() / 2};
    const double angle = view_.RotationAngle();
    auto polygon = [&](TPoint offset) {
        QPolygon corners;
        for (const TPoint& p : {TPoint{r.Left, r.Top}, TPoint{r.Right, r.Top}, TPoint{r.Right, r.Bottom},
                                TPoint{r.Left, r.Bottom}}) {
            const TPoint turned = TurnPoint(p, centre, angle);
            corners << QPoint(turned.x + offset.x, turned.y + offset.y);
        }
        return corners;
    };
    StrokeTwice(painter, Qt::white, [&] { painter.drawPolygon(polygon(TPoint{0, 0})); });
    if (!LeftButtonDown) {
        return;
    }
    const TPoint press = TurnPoint(model.MouseDownPoint(), centre, -angle);
    if (press.x > r.Left && press.x < r.Right && press.y > r.Top && press.y < r.Bottom) {
        painter.setPen(QPen(Qt::red, 1));
        painter.drawPolygon(polygon(TPoint{MousePosition.x - model.MouseDownPoint().x,
                                           MousePosition.y - model.MouseDownPoint().y}));
        model.SetZoomDragging(true);
    }
}

void TLiveViewOverlays::DrawFocusPoints(QPainter& painter) {
    TUIModel& model = devices_.Model;
    double scaleX = 1;
    double scaleY = 1;
    model.GetLiveViewScale(scaleX, scaleY);
    const TCameraFocusInfo& info = model.FocusInfo();
    for (int i = 0; i < std::min(info.Count, TCameraFocusInfo::MaxPoints); ++i) {
        const TCameraFocusPoint& p = info.Points[static_cast<std::size_t>(i)];
        auto scaled = [](int v, double s) { return s == 0 ? 0 : RoundInt(v / s); };
        const QRect r(QPoint(scaled(p.Left, scaleX), scaled(p.Top, scaleY)),
                      QPoint(scaled(p.Right, scaleX), scaled(p.Bottom, scaleY)));
        QColor color(Qt::green);
        Qt::PenStyle style = Qt::DotLine;
        if (p.State == 1) {
            style = Qt::DashDotLine;
        } else if (p.State == 2) {
            color = Qt::red;
        } else if (p.State == 4) {
            color = Qt::yellow;
        }
        StrokeTwice(painter, color, [&] { painter.drawRect(r); }, style);
    }
}

void TLiveViewOverlays::PictureViewAfterPaint(QPainter& painter) {
    TUIModel& model = devices_.Model;
    const QRect picture(0, 0, viewWidget_->width(), viewWidget_->height());
    const bool connected = CameraConnected();
    if ((model.GridOverlayMode == 1 || model.GridOverlayMode == 2) && connected) {
        DrawCentreFrame(painter, picture);
    }
    if (model.ZoomRectValid && !model.OverlaySuppressed && connected && SingleCamera()) {
        DrawZoomArea(painter, picture);
    }
    if (model.FocusInfoValid && !model.OverlaySuppressed && connected && SingleCamera()) {
        DrawFocusPoints(painter);
    }
    if (model.ShowLVOverlayControls()) {
        PlaceOverlays();
        for (TToolImage* overlay : All()) {
            overlay->setVisible(overlay == imgTakePictureOverlay || SingleCamera());
        }
    }
    if ((model.GridOverlayMode == 2 || model.GridOverlayMode == 3) && SingleCamera()) {
        TPreviewGrid::DrawGrid(painter, model.LiveViewGridSize() * GridCell, picture.width(), picture.height());
    }
    const std::int64_t now = TickCount();
    if (now - statusRefreshTick_ > StatusRefreshInterval) {
        statusRefreshTick_ = now;
        if (OnStatusRefresh) {
            OnStatusRefresh();
        }
    }
}

void TLiveViewOverlays::ZoomClick(TToolImage* overlay) {
    const TCameraEventType type = overlay == imgZoomOverlay       ? CEV_ZOOM_RESET
                                  : overlay == imgZoomPlusOverlay ? CEV_ZOOM_IN
                                                                  : CEV_ZOOM_OUT;
    devices_.Cameras.SendEvent(std::make_unique<TCameraEvent>(type));
    overlay->ShowPicture(BasePicture(overlay) + "Hover");
}

bool TLiveViewOverlays::FocusAllowed(bool message) const {
    const TUIModel& model = devices_.Model;
    if (model.AutoFocusStatus() && !model.SuperFocusActive()) {
        return true;
    }
    if (message) {
        AppMessageBox(model.AutoFocusStatus() ? rsSuperFocusActive.Text() : rsAutoFocusDisabled.Text(),
                      rsCameraAutoFocus.Text(), MB_ICONEXCLAMATION, true);
    }
    return false;
}

void TLiveViewOverlays::FocusMouseDown(TToolImage* overlay) {
    if (!FocusAllowed(false)) {
        return;
    }
    if (overlay == imgFocusOverlay) {
        devices_.Cameras.SendEvent(std::make_unique<TCameraEvent>(CEV_AUTOFOCUS_START));
    } else {
        focusPressTick_ = TickCount();
        (overlay == imgFocusPlusOverlay ? focusPlusTimer_ : focusMinusTimer_)->start();
    }
    overlay->ShowPicture(BasePicture(overlay) + "Clicked");
}

void TLiveViewOverlays::FocusClick(TToolImage* overlay) {
    if (!FocusAllowed(true)) {
        return;
    }
    if (overlay == imgFocusPlusOverlay) {
        devices_.Cameras.SendEvent(TCameraEvent::CreateWithParam(CEV_SET_CAMERA_FOCUS_NEAR, 1));
    } else if (overlay == imgFocusMinusOverlay) {
        devices_.Cameras.SendEvent(TCameraEvent::CreateWithParam(CEV_SET_CAMERA_FOCUS_FAR, 1));
    }
    overlay->ShowPicture(BasePicture(overlay) + "Hover");
}

void TLiveViewOverlays::FocusMouseUp(TToolImage* overlay) {
    if (!devices_.Model.AutoFocusStatus()) {
        return;
    }
    if (overlay == imgFocusOverlay) {
        devices_.Cameras.SendEvent(std::make_unique<TCameraEvent>(CEV_AUTOFOCUS_STOP));
    } else {
        (overlay == imgFocusPlusOverlay ? focusPlusTimer_ : focusMinusTimer_)->stop();
    }
}

void TLiveViewOverlays::ManualFocusTimer(bool plus) {
    const int step = ManualFocusRepeatStep(TickCount() - focusPressTick_);
    devices_.Cameras.SendEvent(
        TCameraEvent::CreateWithParam(plus ? CEV_SET_CAMERA_FOCUS_NEAR : CEV_SET_CAMERA_FOCUS_FAR, step));
}

void TLiveViewOverlays::GridClick() {
    TUIModel& model = devices_.Model;
    model.GridOverlayMode = NextGridMode(model.GridOverlayMode);
    imgGridOverlay->ShowPicture(GridModePicture(model.GridOverlayMode) + "Hover");
    viewWidget_->update();
}

void TLiveViewOverlays::SetGridMode(int mode) {
    devices_.Model.GridOverlayMode = mode;
    imgGridOverlay->ShowPicture(GridModePicture(mode));
    viewWidget_->update();
}

void TLiveViewOverlays::SetTakePictureEnabled(bool enabled) {
    imgTakePictureOverlay->setEnabled(enabled);
    imgTakePictureOverlay->ShowPicture(enabled ? "TakePictureOverlay" : "TakePictureOverlayClicked");
}
