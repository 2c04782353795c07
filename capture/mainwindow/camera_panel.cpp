#include "mainwindow/camera_panel.h"

#include "camera/camera.h"
#include "camera/camera_manager.h"
#include "core/format.h"
#include "core/message_box.h"
#include "core/resource_strings.h"
#include "core/text_helpers.h"
#include "core/ui_model.h"
#include "core/uievents.h"
#include "look/components.h"
#include "mainwindow/preset_record.h"
#include "mainwindow/tool_image.h"
#include "platform/platform.h"
#include "platform/platform_manager.h"
#include "toolbars/tool_bar_controls.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QHelpEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>

#include <cmath>
#include <tuple>

namespace {

constexpr TResourceString rsApplyOptimalSettings{"mainunit.rsapplyoptimalsettings",
                                                 "Do you want to apply optimal settings?"};
constexpr double ScaleUnit = 10000.0;

double AxisSteps(int steps, std::int64_t scale) {
    const double s = scale == 0 ? ScaleUnit : double(scale);
    return double(steps) / (s / ScaleUnit);
}

int RoundInt(double value) {
    return static_cast<int>(std::nearbyint(value));
}

QComboBox* MakeList(QWidget* parent, const char* name, const QString& hint) {
    auto* list = new QComboBox(parent);
    list->setObjectName(name);
    list->setToolTip(hint);
    list->setEnabled(false);
    AddToParentLayout(list);
    return list;
}

} // namespace

TWhiteBalanceGrid WhiteBalanceGrid(const TCameraWhiteBalanceResolution& r, int width, int height) {
    TWhiteBalanceGrid grid;
    if (r.Steps == 0) {
        return grid;
    }
    const double gx = AxisSteps(r.Steps, r.ScaleA);
    const double gy = AxisSteps(r.Steps, r.ScaleB);
    grid.CellsX = static_cast<int>(gx) + 1;
    grid.CellsY = static_cast<int>(gy) + 1;
    grid.CellWidth = RoundInt(double(width) / grid.CellsX);
    grid.CellHeight = RoundInt(double(height) / grid.CellsY);
    grid.OffsetX = (static_cast<int>(std::trunc(gx)) / 2) * grid.CellWidth;
    grid.OffsetY = (static_cast<int>(std::trunc(gy)) / 2) * grid.CellHeight;
    return grid;
}

TPoint WhiteBalanceShiftAt(const TCameraWhiteBalanceResolution& r, int width, int height, int x, int y) {
    auto axis = [&r](int steps, std::int64_t scale, int size, int at) {
        const double g = AxisSteps(steps, scale);
        const int cell = std::max(1, RoundInt(double(size) / (g + 1)));
        const int position = at == 0 ? 1 : at;
        return static_cast<int>(std::ceil(double(position) / cell)) - static_cast<int>(std::trunc(g)) / 2 - 1;
    };
    return TPoint{axis(r.Steps, r.ScaleA, width, x), axis(r.Steps, r.ScaleB, height, y)};
}

TWhiteBalancePicker::TWhiteBalancePicker(QWidget* parent) : QWidget(parent) {
    setObjectName("imgWhiteBalancePicker");
    setMinimumSize(114, 114);
}

void TWhiteBalancePicker::paintEvent(QPaintEvent*) {
    const TWhiteBalanceGrid grid = WhiteBalanceGrid(Resolution, width(), height());
    if (grid.CellsX == 0) {
        return;
    }
    QPainter painter(this);
    // Amber to blue from left to right, green to magenta from top to bottom.
    QLinearGradient horizontal(0, 0, width(), 0);
    horizontal.setColorAt(0, QColor(0x3C, 0x7C, 0xE0));
    horizontal.setColorAt(1, QColor(0xE0, 0xA0, 0x3C));
    painter.fillRect(rect(), horizontal);
    QLinearGradient vertical(0, 0, 0, height());
    vertical.setColorAt(0, QColor(0x40, 0xC0, 0x40, 90));
    vertical.setColorAt(1, QColor(0xC0, 0x40, 0xC0, 90));
    painter.fillRect(rect(), vertical);
    painter.setPen(QColor(0, 0, 0, 60));
    painter.drawLine(grid.OffsetX + grid.CellWidth / 2, 0, grid.OffsetX + grid.CellWidth / 2, height());
    painter.drawLine(0, grid.OffsetY + grid.CellHeight / 2, width(), grid.OffsetY + grid.CellHeight / 2);
    if (Shift.NotAvailable || grid.CellsX <= 1) {
        return;
    }
    painter.setPen(QPen(Qt::white, 2));
    painter.drawRect(Shift.ShiftA * grid.CellWidth + grid.OffsetX, Shift.ShiftB * grid.CellHeight + grid.OffsetY,
                     grid.CellWidth, grid.CellHeight);
}

void TWhiteBalancePicker::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && OnLeftClick) {
        OnLeftClick(event->x(), event->y());
    }
    QWidget::mouseReleaseEvent(event);
}

TCameraPanel::TCameraPanel(QWidget* parent, const TMainWindowDevices& devices, TCurrentPresetRecord* preset)
    : QObject(parent), devices_(devices), preset_(preset) {
    Build(parent);
}

void TCameraPanel::Build(QWidget* parent) {
    CameraControlPanel = MakePanel(parent, "CameraControlPanel");
    SetComponentTag(CameraControlPanel, 710);
    auto* header = MakePanel(CameraControlPanel, "pnlCameraHeader", false, 4, 0);
    MakeTitle(header, "lblCameraTitle", tr("CAMERA"));
    imgCameraActive = new TToolImage(header, "imgCameraActive");
    imgCameraActive->setFixedSize(12, 12);
    AddToParentLayout(imgCameraActive);
    imgTakePictureTool = new TToolImage(header, "imgTakePictureTool");
    imgTakePictureTool->setFixedSize(40, 40);
    imgTakePictureTool->setToolTip(tr("Take Picture"));
    imgTakePictureTool->hide();
    AddToParentLayout(imgTakePictureTool);

    pnlExposureTriangle = MakePanel(CameraControlPanel, "pnlExposureTriangle");
    MakeLabel(pnlExposureTriangle, "lblShutterSpeed", tr("Shutter speed"));
    cbShutterSpeed = MakeList(pnlExposureTriangle, "cbShutterSpeed", tr("Shutter speed"));
    MakeLabel(pnlExposureTriangle, "lblApertureValue", tr("Aperture"));
    cbApertureValue = MakeList(pnlExposureTriangle, "cbApertureValue", tr("Aperture"));
    MakeLabel(pnlExposureTriangle, "lblISOSpeed", tr("ISO speed"));
    cbISOSpeed = MakeList(pnlExposureTriangle, "cbISOSpeed", tr("ISO speed"));
    MakeLabel(CameraControlPanel, "lblImageSize", tr("Image size"));
    cbImageSize = MakeList(CameraControlPanel, "cbImageSize", tr("Image size"));
    lblImageQuality = MakeLabel(CameraControlPanel, "lblImageQuality", tr("Image quality"));
    cbImageQuality = MakeList(CameraControlPanel, "cbImageQuality", tr("Image quality"));
    lblImageQuality->hide();
    cbImageQuality->hide();
    MakeLabel(CameraControlPanel, "lblWhiteBalanceProgram", tr("White balance"));
    cbWhiteBalanceProgramList = MakeList(CameraControlPanel, "cbWhiteBalanceProgramList", tr("White balance"));

    lblWhiteBalance = MakeLabel(CameraControlPanel, "lblWhiteBalance", tr("White balance shift"));
    auto* picker = MakePanel(CameraControlPanel, "pnlWhiteBalancePicker", false, 4, 0);
    lblWB_AmberBlueInfo = MakeLabel(picker, "lblWB_AmberBlueInfo", "AB:\r\n-");
    imgWhiteBalancePicker = new TWhiteBalancePicker(picker);
    AddToParentLayout(imgWhiteBalancePicker);
    lblWB_GreenMagentaInfo = MakeLabel(picker, "lblWB_GreenMagentaInfo", "GM:\r\n-");
    bcbWhiteBalanceReset = MakeButton(CameraControlPanel, "bcbWhiteBalanceReset", tr("Reset"));
    bcbResetToOptimal = MakeButton(CameraControlPanel, "bcbResetToOptimal", tr("Reset to optimal"));
    bcbResetToOptimal->setEnabled(false);

    auto* liveView = MakePanel(CameraControlPanel, "pnlLiveViewButtons", false, 4, 0);
    bcbRotateLiveViewLeft = MakeButton(liveView, "bcbRotateLiveViewLeft", "⟲", tr("Rotate live view"));
    bcbStartStopLiveView = MakeButton(liveView, "bcbStartStopLiveView", tr("Live View"), tr("Start/Stop Live View"));
    bcbRotateLiveViewRight = MakeButton(liveView, "bcbRotateLiveViewRight", "⟳", tr("Rotate live view"));
    bcbDOFPreview = MakeButton(CameraControlPanel, "bcbDOFPreview", tr("DOF"),
                               tr("Click and hold for Depth Of Field preview"));
    cbShowHideLVOverlayControls = MakeCheckBox(CameraControlPanel, "cbShowHideLVOverlayControls",
                                               tr("Show/Hide Controls"));
    cbShowHideLVOverlayControls->setEnabled(false);
    static_cast<QBoxLayout*>(CameraControlPanel->layout())->addStretch(1);

    connect(cbShutterSpeed, QOverload<int>::of(&QComboBox::activated), this, [this] { cbShutterSpeedChange(); });
    connect(cbApertureValue, QOverload<int>::of(&QComboBox::activated), this, [this] { cbApertureValueChange(); });
    connect(cbISOSpeed, QOverload<int>::of(&QComboBox::activated), this, [this] { cbISOSpeedChange(); });
    connect(cbImageSize, QOverload<int>::of(&QComboBox::activated), this, [this] { cbImageSizeChange(); });
    connect(cbImageQuality, QOverload<int>::of(&QComboBox::activated), this, [this] { cbImageQualityChange(); });
    connect(cbWhiteBalanceProgramList, QOverload<int>::of(&QComboBox::activated), this,
            [this] { cbWhiteBalanceProgramListChange(); });
    imgWhiteBalancePicker->OnLeftClick = [this](int x, int y) { imgWhiteBalancePickerMouseUp(x, y); };
    bcbWhiteBalanceReset->OnClick = [this](TBCButton*) { bcbWhiteBalanceResetClick(); };
    bcbResetToOptimal->OnClick = [this](TBCButton*) { ApplyOptimalSettings(true); };
    bcbStartStopLiveView->OnClick = [this](TBCButton*) { bcbStartStopLiveViewClick(); };
    bcbRotateLiveViewLeft->OnClick = [this](TBCButton*) { bcbRotateLiveViewClick(true); };
    bcbRotateLiveViewRight->OnClick = [this](TBCButton*) { bcbRotateLiveViewClick(false); };
    bcbDOFPreview->installEventFilter(this);
    cbImageSize->installEventFilter(this);
}

int TCameraPanel::CurrentPort() const {
    return devices_.Cameras.GetCurrentCameraPortNumber();
}

void TCameraPanel::ListChange(QComboBox* list, const TPropertyList& items) {
    const QSignalBlocker block(list);
    list->clear();
    for (const TPropertyListItem& item : items) {
        list->addItem(QString::fromStdString(item.Text), QVariant::fromValue<qlonglong>(item.Value));
    }
    list->setCurrentIndex(-1);
    list->setEnabled(list->count() > 0);
    if (list == cbImageQuality) {
        lblImageQuality->show();
        cbImageQuality->show();
    }
}

void TCameraPanel::SetPresetField(const char* field, const std::string& text) {
    if (preset_ && preset_->HasField(field) && preset_->FieldText(field) != text) {
        preset_->SetFieldText(field, text);
    }
}

void TCameraPanel::ValueChange(QComboBox* list, std::int64_t value, const char* field) {
    const QSignalBlocker block(list);
    list->setCurrentIndex(list->findData(QVariant::fromValue<qlonglong>(value)));
    if (list->currentIndex() >= 0) {
        SetPresetField(field, list->currentText().toStdString());
    }
    if (list == cbWhiteBalanceProgramList) {
        devices_.Cameras.SendEvent(std::make_unique<TCameraGetWhiteBalanceEvent>());
    }
}

void TCameraPanel::ClearLists() {
    for (QComboBox* list : {cbShutterSpeed, cbApertureValue, cbISOSpeed, cbImageSize, cbImageQuality,
                            cbWhiteBalanceProgramList}) {
        ListChange(list, TPropertyList());
    }
    lblImageQuality->hide();
    cbImageQuality->hide();
}

void TCameraPanel::ShowPortLists(std::int32_t port) {
    const TUIModel& model = devices_.Model;
    // The current preset takes the values shown, as it does from the camera's own reports.
    const std::tuple<QComboBox*, const TPropertyList&, std::int32_t, const char*> lists[] = {
        {cbShutterSpeed, model.GetShutterSpeedList(port), model.GetShutterSpeedIndex(port), ShutterSpeedField},
        {cbApertureValue, model.GetApertureList(port), model.GetApertureIndex(port), ApertureField},
        {cbISOSpeed, model.GetISOSpeedList(port), model.GetISOSpeedIndex(port), ISOSpeedField},
    };
    for (const auto& [list, items, value, field] : lists) {
        ListChange(list, items);
        ValueChange(list, value, field);
    }
}

bool TCameraPanel::SendChoice(QComboBox* list, std::int64_t current, TCameraEventType type, std::int64_t& value) {
    list->setEnabled(list->count() > 0);
    if (list->currentIndex() < 0) {
        return false;
    }
    value = list->currentData().toLongLong();
    if (value == current) {
        return false;
    }
    devices_.Cameras.SendEvent(TCameraEvent::CreateWithParam(type, value));
    return true;
}

void TCameraPanel::cbShutterSpeedChange() {
    const int port = CurrentPort();
    std::int64_t value = 0;
    if (port > 0 &&
        SendChoice(cbShutterSpeed, devices_.Model.GetShutterSpeedIndex(port), CEV_SET_CAMERA_SHUTTER_SPEED, value)) {
        devices_.Model.SetShutterSpeedIndex(port, static_cast<std::int32_t>(value));
    }
}

void TCameraPanel::cbApertureValueChange() {
    const int port = CurrentPort();
    std::int64_t value = 0;
    if (port > 0 &&
        SendChoice(cbApertureValue, devices_.Model.GetApertureIndex(port), CEV_SET_CAMERA_APERTURE_VALUE, value)) {
        devices_.Model.SetApertureIndex(port, static_cast<std::int32_t>(value));
    }
}

void TCameraPanel::cbISOSpeedChange() {
    const int port = CurrentPort();
    std::int64_t value = 0;
    if (port > 0 && SendChoice(cbISOSpeed, devices_.Model.GetISOSpeedIndex(port), CEV_SET_CAMERA_ISO_SPEED, value)) {
        devices_.Model.SetISOSpeedIndex(port, static_cast<std::int32_t>(value));
    }
}

void TCameraPanel::cbImageSizeChange() {
    std::int64_t value = 0;
    if (SendChoice(cbImageSize, devices_.Model.ImageSizeIndex(), CEV_SET_CAMERA_IMAGE_SIZE, value)) {
        devices_.Cameras.UIEventManager().DispatchEvent(std::make_unique<TResetImageDimensionUIEvent>(nullptr));
        devices_.Model.SetImageSizeIndex(static_cast<std::int32_t>(value));
    }
}

void TCameraPanel::cbImageQualityChange() {
    std::int64_t value = 0;
    if (SendChoice(cbImageQuality, devices_.Model.ImageQualityIndex(), CEV_SET_CAMERA_IMAGE_QUALITY, value)) {
        devices_.Model.SetImageQualityIndex(static_cast<std::int32_t>(value));
    }
}

void TCameraPanel::cbWhiteBalanceProgramListChange() {
    std::int64_t value = 0;
    if (SendChoice(cbWhiteBalanceProgramList, devices_.Model.WhiteBalanceProgramIndex(),
                   CEV_SET_CAMERA_WHITE_BALANCE_PROGRAM, value)) {
        devices_.Model.SetWhiteBalanceProgramIndex(static_cast<std::int32_t>(value));
    }
}

void TCameraPanel::UIModelWhiteBalanceShiftChange(const TCameraWhiteBalanceShift& shift) {
    if (shift.NotAvailable) {
        lblWB_AmberBlueInfo->setText("AB:\r\n-");
        lblWB_GreenMagentaInfo->setText("GM:\r\n-");
    } else {
        lblWB_AmberBlueInfo->setText(QString("AB:\r\n%1").arg(shift.ShiftA));
        lblWB_GreenMagentaInfo->setText(QString("GM:\r\n%1").arg(shift.ShiftB));
    }
    imgWhiteBalancePicker->Shift = shift;
    imgWhiteBalancePicker->Resolution = devices_.Model.WhiteBalanceResolution;
    imgWhiteBalancePicker->update();
    SetPresetField(WhiteBalanceField, FORMAT("%d|%d", shift.ShiftA, shift.ShiftB));
}

void TCameraPanel::SendWhiteBalanceShift(int ab, int gm) {
    devices_.Cameras.SendEvent(std::make_unique<TCameraWhiteBalanceChangeEvent>(ab, gm));
}

void TCameraPanel::imgWhiteBalancePickerMouseUp(int x, int y) {
    const TCameraWhiteBalanceResolution& resolution = devices_.Model.WhiteBalanceResolution;
    if (resolution.Steps == 0) {
        return;
    }
    const TPoint shift =
        WhiteBalanceShiftAt(resolution, imgWhiteBalancePicker->width(), imgWhiteBalancePicker->height(), x, y);
    SendWhiteBalanceShift(shift.x, shift.y);
}

void TCameraPanel::bcbWhiteBalanceResetClick() {
    SendWhiteBalanceShift(0, 0);
}

void TCameraPanel::SelectByText(QComboBox* list, const std::string& text, const std::function<void()>& changed) {
    const int index = list->findText(QString::fromStdString(text));
    if (index >= 0 && index != list->currentIndex()) {
        {
            const QSignalBlocker block(list);
            list->setCurrentIndex(index);
        }
        changed();
    }
}

void TCameraPanel::CurrentPresetFieldChange(const std::string& fieldName) {
    if (!preset_) {
        return;
    }
    const std::string text = preset_->FieldText(fieldName);
    if (fieldName == WhiteBalanceField) {
        const std::vector<std::string> parts = SplitText('|', text);
        auto part = [&parts](std::size_t i) {
            try {
                return i < parts.size() ? std::stoi(parts[i]) : 0;
            } catch (const std::exception&) {
                return 0;
            }
        };
        SendWhiteBalanceShift(part(0), part(1));
    } else if (fieldName == WhiteBalanceProgramField) {
        SelectByText(cbWhiteBalanceProgramList, text, [this] { cbWhiteBalanceProgramListChange(); });
    } else if (fieldName == ShutterSpeedField) {
        SelectByText(cbShutterSpeed, text, [this] { cbShutterSpeedChange(); });
    } else if (fieldName == ImageSizeField) {
        SelectByText(cbImageSize, text, [this] { cbImageSizeChange(); });
    } else if (fieldName == ImageQualityField) {
        SelectByText(cbImageQuality, text, [this] { cbImageQualityChange(); });
    } else if (fieldName == ISOSpeedField) {
        SelectByText(cbISOSpeed, text, [this] { cbISOSpeedChange(); });
    } else if (fieldName == ApertureField) {
        SelectByText(cbApertureValue, text, [this] { cbApertureValueChange(); });
    }
}

void TCameraPanel::ApplyOptimalSettings(bool ask) {
    TUIModel& model = devices_.Model;
    if (ask && AppMessageBox(rsApplyOptimalSettings.Text(), std::string(), MB_YESNO | MB_ICONQUESTION, true) != IDYES) {
        return;
    }
    if (TCamera* camera = devices_.Cameras.GetCurrentCamera()) {
        const int port = camera->GetPortNumber();
        struct TValue {
            std::string Name;
            const TPropertyList& List;
            std::int32_t Current;
            TCameraEventType Type;
            std::function<void(std::int32_t)> Store;
        };
        const TValue values[] = {
            {camera->GetOptimalApertureValue(), model.GetApertureList(port), model.GetApertureIndex(port),
             CEV_SET_CAMERA_APERTURE_VALUE, [&model, port](std::int32_t v) { model.SetApertureIndex(port, v); }},
            {camera->GetOptimalISOSpeed(), model.GetISOSpeedList(port), model.GetISOSpeedIndex(port),
             CEV_SET_CAMERA_ISO_SPEED, [&model, port](std::int32_t v) { model.SetISOSpeedIndex(port, v); }},
            {camera->GetOptimalShutterSpeed(), model.GetShutterSpeedList(port), model.GetShutterSpeedIndex(port),
             CEV_SET_CAMERA_SHUTTER_SPEED, [&model, port](std::int32_t v) { model.SetShutterSpeedIndex(port, v); }},
        };
        for (const TValue& v : values) {
            for (const TPropertyListItem& item : v.List) {
                if (item.Text == v.Name) {
                    if (item.Value != v.Current) {
                        devices_.Cameras.SendEvent(TCameraEvent::CreateWithParam(v.Type, item.Value));
                        v.Store(static_cast<std::int32_t>(item.Value));
                    }
                    break;
                }
            }
        }
    }
    SendWhiteBalanceShift(0, 0);
    const TPlatform* platform = devices_.Platforms.ConnectedPlatform();
    const std::string lights = platform ? platform->GetDefaultLights() : TPlatform::DefaultLights();
    if (!lights.empty()) {
        if (platform) {
            if (OnAllLightsOff) {
                OnAllLightsOff();
            }
            DelayWithMessages(1000);
        }
        model.SetPlatformLightsState(lights);
    } else {
        std::vector<std::string> items = SplitText(',', model.PlatformLightsState());
        for (std::string& item : items) {
            item = item.substr(0, item.find('=')) + "=100";
        }
        std::string text;
        for (const std::string& item : items) {
            text += (text.empty() ? "" : ",") + item;
        }
        model.SetPlatformLightsState(text);
    }
    SetPresetField("PlatformLights", model.PlatformLightsState());
    if (OnResetColorAdjustment) {
        OnResetColorAdjustment();
    }
}

void TCameraPanel::bcbStartStopLiveViewClick() {
    TCamera* camera = devices_.Cameras.GetCurrentCamera();
    if (!camera) {
        return;
    }
    devices_.Cameras.SendEvent(
        std::make_unique<TCameraEvent>(camera->IsLiveViewActive() ? CEV_STOP_LIVE_VIEW : CEV_START_LIVE_VIEW));
}

void TCameraPanel::bcbRotateLiveViewClick(bool left) {
    TUIModel& model = devices_.Model;
    model.SetLiveViewRotation(((model.LiveViewRotation() + (left ? -1 : 1)) % 4 + 4) % 4);
}

QString TCameraPanel::ImageSizeHint() const {
    const QString selected = cbImageSize->currentText();
    return selected.isEmpty() ? cbImageSize->toolTip() : cbImageSize->toolTip() + ": " + selected;
}

bool TCameraPanel::eventFilter(QObject* watched, QEvent* event) {
    // The image size's hint names the chosen size, which a narrow list may cut.
    if (watched == cbImageSize && event->type() == QEvent::ToolTip) {
        QToolTip::showText(static_cast<QHelpEvent*>(event)->globalPos(), ImageSizeHint(), cbImageSize);
        return true;
    }
    if (watched == bcbDOFPreview && bcbDOFPreview->isEnabled()) {
        if (event->type() == QEvent::MouseButtonPress) {
            bcbDOFPreviewMouseDown();
        } else if (event->type() == QEvent::MouseButtonRelease) {
            bcbDOFPreviewMouseUp();
        }
    }
    return QObject::eventFilter(watched, event);
}

void TCameraPanel::bcbDOFPreviewMouseDown() {
    devices_.Cameras.SendEvent(std::make_unique<TCameraEvent>(CEV_DOF_PREVIEW_ON));
}

void TCameraPanel::bcbDOFPreviewMouseUp() {
    devices_.Cameras.SendEvent(std::make_unique<TCameraEvent>(CEV_DOF_PREVIEW_OFF));
}
