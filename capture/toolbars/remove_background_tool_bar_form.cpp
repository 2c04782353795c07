#include "toolbars/remove_background_tool_bar_form.h"

#include "core/format.h"
#include "core/logger.h"
#include "core/resource_strings.h"
#include "imageview/image_view.h"
#include "look/components.h"
#include "toolbars/tool_bar_controls.h"

#include <QBoxLayout>

namespace {

constexpr TResourceString rsManualInfoWithApply{"removebackgroundtoolbarformunit.rsmanualinfowithapply",
    "Click on the picture to choose the color to remove and set the tolerance. "
    "Click \"Apply\" to apply changes to the image."};

} // namespace

TRemoveBackgroundToolBarForm::TRemoveBackgroundToolBarForm(QWidget* owner,
                                                           TVyxBGRAImageManipulation* imageManipulation)
    : TBaseToolBarForm(owner, imageManipulation) {
    pnlBackgroundToolbar = MakePanel(pnlContainer, "pnlBackgroundToolbar");
    SetComponentTag(pnlBackgroundToolbar, 700);
    lblBackgroundTitle = MakeTitle(pnlBackgroundToolbar, "lblBackgroundTitle", "REMOVE BACKGROUND");
    TPanel* modes = MakePanel(pnlBackgroundToolbar, "pnlBackgroundModes", false, 2, 0);
    bcbBackgroundAutomatic = MakeButton(modes, "bcbBackgroundAutomatic", "Automatic");
    bcbBackgroundManual = MakeButton(modes, "bcbBackgroundManual", "Manual");
    bcbBackgroundObjectDetection = MakeButton(modes, "bcbBackgroundObjectDetection", "Object detection");

    // One choice a row: side by side they do not fit the tool area.
    pnlBackgroundType = MakePanel(pnlBackgroundToolbar, "pnlBackgroundType", true, 2, 0);
    rbtnTransparent = MakeRadioButton(pnlBackgroundType, "rbtnTransparent", "Transparent", 10);
    rbtnColor = MakeRadioButton(pnlBackgroundType, "rbtnColor", "Color", 10);
    pnlBackgroundColor = MakePanel(pnlBackgroundType, "pnlBackgroundColor");
    pnlBackgroundColor->setFixedSize(40, 22);
    static_cast<QBoxLayout*>(pnlBackgroundType->layout())->setAlignment(pnlBackgroundColor, Qt::AlignLeft);
    rbtnTransparent->SetChecked(true);

    pnlBackgroundAutomatic = MakePanel(pnlBackgroundToolbar, "pnlBackgroundAutomatic");
    lblBackgroundAutomaticInfo = MakeLabel(pnlBackgroundAutomatic, "lblBackgroundAutomaticInfo",
                                           "Click one of the buttons to automatically remove the background");
    for (int row = 0; row < 3; ++row) {
        TPanel* buttons = MakePanel(pnlBackgroundAutomatic, "pnlBackgroundProgRow", false, 2, 0);
        for (int column = 0; column < 2; ++column) {
            const int i = row * 2 + column;
            const std::string name = "btnBackgroundProg" + std::to_string(i + 1);
            btnBackgroundProg[std::size_t(i)] =
                MakeButton(buttons, name.c_str(), QString("Prog.%1").arg(i + 1));
        }
    }
    TPanel* automaticButtons = MakePanel(pnlBackgroundAutomatic, "pnlAutomaticButtons", false, 2, 0);
    lblApplyAutomaticTransparency = MakeButton(automaticButtons, "lblApplyAutomaticTransparency", "Apply");
    lblCancelAutomaticTransparency = MakeButton(automaticButtons, "lblCancelAutomaticTransparency", "Cancel");

    pnlBackgroundManual = MakePanel(pnlBackgroundToolbar, "pnlBackgroundManual");
    lblManualInfo = MakeLabel(pnlBackgroundManual, "lblManualInfo",
                              "Click on the picture to choose the color to remove and set the tolerance");
    TPanel* colorRow = MakePanel(pnlBackgroundManual, "pnlManualColor", false, 4, 0);
    shpBackgroundTransparentColor = new TShape(colorRow);
    shpBackgroundTransparentColor->setObjectName("shpBackgroundTransparentColor");
    shpBackgroundTransparentColor->setFixedSize(24, 24);
    AddToParentLayout(shpBackgroundTransparentColor);
    lblColorRGB = MakeLabel(colorRow, "lblColorRGB", RGBCaption(0, 0, 0));
    MakeLabel(pnlBackgroundManual, "lblTolerance", "Tolerance");
    tbTolerance = MakeTrackBar(pnlBackgroundManual, "tbTolerance", 0, 200, 10);
    TPanel* manualButtons = MakePanel(pnlBackgroundManual, "pnlManualButtons", false, 2, 0);
    lblApplyManualTransparency = MakeButton(manualButtons, "lblApplyManualTransparency", "Apply");
    lblCancelManualTransparency = MakeButton(manualButtons, "lblCancelManualTransparency", "Cancel");

    pnlBackgroundObjectDetection = MakePanel(pnlBackgroundToolbar, "pnlBackgroundObjectDetection");
    rbObjectDetection =
        MakeRadioButton(pnlBackgroundObjectDetection, "rbObjectDetection", "Object detection", 20);
    rbMarkBackground =
        MakeRadioButton(pnlBackgroundObjectDetection, "rbMarkBackground", "Mark background", 20);
    rbMarkObject = MakeRadioButton(pnlBackgroundObjectDetection, "rbMarkObject", "Mark object", 20);
    rbObjectDetection->SetChecked(true);
    lblObjectDetectionBrushSize =
        MakeLabel(pnlBackgroundObjectDetection, "lblObjectDetectionBrushSize", "Brush size");
    tbObjectDetectionBrushSize =
        MakeTrackBar(pnlBackgroundObjectDetection, "tbObjectDetectionBrushSize", 2, 300, 100);
    MakeLabel(pnlBackgroundObjectDetection, "lblObjectDetectionTolerance", "Tolerance");
    tbObjectDetectionTolerance =
        MakeTrackBar(pnlBackgroundObjectDetection, "tbObjectDetectionTolerance", 0, 255, 40);
    lbObjectDetectionPointsList = new QListWidget(pnlBackgroundObjectDetection);
    lbObjectDetectionPointsList->setObjectName("lbObjectDetectionPointsList");
    lbObjectDetectionPointsList->setFixedHeight(80);
    AddToParentLayout(lbObjectDetectionPointsList);
    TPanel* pointButtons = MakePanel(pnlBackgroundObjectDetection, "pnlPointButtons", false, 2, 0);
    btnAddObjectDetectionPoint = MakeButton(pointButtons, "btnAddObjectDetectionPoint", "Add");
    btnDeleteObjectDetectionPoint = MakeButton(pointButtons, "btnDeleteObjectDetectionPoint", "Delete");
    TPanel* channels = MakePanel(pnlBackgroundObjectDetection, "pnlDetectionType", false, 2, 0);
    rbDetectionTypeFull = MakeRadioButton(channels, "rbDetectionTypeFull", "Full", 30);
    rbDetectionTypeRed = MakeRadioButton(channels, "rbDetectionTypeRed", "R", 30);
    rbDetectionTypeGreen = MakeRadioButton(channels, "rbDetectionTypeGreen", "G", 30);
    rbDetectionTypeBlue = MakeRadioButton(channels, "rbDetectionTypeBlue", "B", 30);
    rbDetectionTypeFull->SetChecked(true);
    TPanel* detectionButtons = MakePanel(pnlBackgroundObjectDetection, "pnlDetectionButtons", false, 2, 0);
    lblApplyObjectDetectionTransparency =
        MakeButton(detectionButtons, "lblApplyObjectDetectionTransparency", "Apply");
    lblCancelObjectDetectionTransparency =
        MakeButton(detectionButtons, "lblCancelObjectDetectionTransparency", "Cancel");

    pnlBackgroundToolbarReset = MakePanel(pnlBackgroundToolbar, "pnlBackgroundToolbarReset");
    lblRemoveBackgroundReset = MakeButton(pnlBackgroundToolbarReset, "lblRemoveBackgroundReset", "Reset");
    static_cast<QBoxLayout*>(pnlBackgroundToolbar->layout())->addStretch();
    pnlContainer->layout()->addWidget(pnlBackgroundToolbar);
    SetBackgroundColor(BGRAWhite);

    for (TBCButton* mode : {bcbBackgroundAutomatic, bcbBackgroundManual, bcbBackgroundObjectDetection})
        mode->OnClick = [this](TBCButton* sender) { BtnBackgroundClick(sender); };
    for (TCDRadioButton* method : {rbObjectDetection, rbMarkBackground, rbMarkObject})
        method->OnChange = [this](TCDButtonControl*) { UpdateMarkMode(); };
    btnAddObjectDetectionPoint->OnClick = [this](TBCButton*) { btnAddObjectDetectionPointClick(); };
    btnDeleteObjectDetectionPoint->OnClick = [this](TBCButton*) { btnDeleteObjectDetectionPointClick(); };
    tbObjectDetectionTolerance->OnChange = [this](TCDControl*) { tbObjectDetectionToleranceChange(); };
    for (TCDRadioButton* channel :
         {rbDetectionTypeFull, rbDetectionTypeRed, rbDetectionTypeGreen, rbDetectionTypeBlue})
        channel->OnChange = [this](TCDButtonControl*) { rbDetectionTypeChange(); };
    tbObjectDetectionBrushSize->OnChangeByUser = [this](TCDControl*) {
        tbObjectDetectionBrushSizeChangeByUser();
    };
    BtnBackgroundClick(bcbBackgroundAutomatic);
    UpdateMarkMode();
}

TRemoveBackgroundToolBarForm::~TRemoveBackgroundToolBarForm() {
    points_.clear();
}

void TRemoveBackgroundToolBarForm::SetupForKind() {
    const bool live = Kind() == ToolBarKindLive;
    pnlBackgroundToolbarReset->setVisible(live);
    for (TBCButton* button : {lblApplyAutomaticTransparency, lblCancelAutomaticTransparency,
                              lblApplyManualTransparency, lblCancelManualTransparency,
                              lblApplyObjectDetectionTransparency, lblCancelObjectDetectionTransparency})
        button->setVisible(!live);
    for (QWidget* control : std::initializer_list<QWidget*>{
             lbObjectDetectionPointsList, btnAddObjectDetectionPoint, btnDeleteObjectDetectionPoint})
        control->setVisible(true);
    if (live) {
        for (TCDRadioButton* method : {rbObjectDetection, rbMarkBackground, rbMarkObject})
            method->setVisible(false);
    } else {
        lblManualInfo->setText(QString::fromStdString(rsManualInfoWithApply.Text()));
    }
}

void TRemoveBackgroundToolBarForm::BtnBackgroundClick(TBCButton* sender) {
    if (sender != bcbBackgroundAutomatic && sender != bcbBackgroundManual &&
        sender != bcbBackgroundObjectDetection)
        return;
    rbObjectDetection->SetChecked(true);
    bcbBackgroundAutomatic->SetDown(sender == bcbBackgroundAutomatic);
    bcbBackgroundManual->SetDown(sender == bcbBackgroundManual);
    bcbBackgroundObjectDetection->SetDown(sender == bcbBackgroundObjectDetection);
    pnlBackgroundAutomatic->setVisible(sender == bcbBackgroundAutomatic);
    pnlBackgroundManual->setVisible(sender == bcbBackgroundManual);
    pnlBackgroundObjectDetection->setVisible(sender == bcbBackgroundObjectDetection);
    if (sender == bcbBackgroundObjectDetection)
        UpdateMarkMode();
}

int TRemoveBackgroundToolBarForm::GetDetectionChannel() const {
    if (rbDetectionTypeFull->GetChecked())
        return 0;
    if (rbDetectionTypeRed->GetChecked())
        return 1;
    if (rbDetectionTypeGreen->GetChecked())
        return 2;
    return 3;
}

QString TRemoveBackgroundToolBarForm::PointText(const TObjectDetectionPoint& point) {
    return QString::fromStdString(FORMAT("x:%d, y:%d, t:%d", point.X, point.Y, point.Tolerance));
}

void TRemoveBackgroundToolBarForm::AddObjectDetectionPoint(const TObjectDetectionPoint& point) {
    TVyxBGRAImageManipulation* view = ImageManipulation();
    if (!view || view->Empty())
        return;
    points_.push_back(point);
    lbObjectDetectionPointsList->addItem(PointText(point));
    lbObjectDetectionPointsList->setCurrentRow(int(points_.size()) - 1);
    Log(this,
        FORMAT("Added new object detection point - x:%d, y:%d, t:%d", point.X, point.Y, point.Tolerance));
}

void TRemoveBackgroundToolBarForm::AddObjectDetectionPointIfEmpty(const TObjectDetectionPoint& point) {
    if (points_.empty())
        AddObjectDetectionPoint(point);
}

void TRemoveBackgroundToolBarForm::UpdateObjectDetectionPoint(const TObjectDetectionPoint& point,
                                                              bool toleranceAndTypeOnly) {
    const int index = lbObjectDetectionPointsList->currentRow();
    if (index < 0 || index >= int(points_.size())) {
        AddObjectDetectionPoint(point);
        return;
    }
    TObjectDetectionPoint& selected = points_[std::size_t(index)];
    if (toleranceAndTypeOnly) {
        selected.Tolerance = point.Tolerance;
        selected.RGBChannel = point.RGBChannel;
    } else {
        selected = point;
    }
    lbObjectDetectionPointsList->item(index)->setText(PointText(selected));
    Log(this, FORMAT("Update object detection point - index:%d, x:%d, y:%d, t:%d", index, selected.X,
                     selected.Y, selected.Tolerance));
}

void TRemoveBackgroundToolBarForm::ClearObjectDetectionPoints() {
    points_.clear();
    lbObjectDetectionPointsList->clear();
    if (TVyxBGRAImageManipulation* view = ImageManipulation())
        view->DetectionMask = TBGRABitmap();
    Log(this, "Clear object detection points list");
}

TObjectDetectionPoint TRemoveBackgroundToolBarForm::GetSelectedObjectDetectionPoint() const {
    TObjectDetectionPoint point{-1, -1, -1, TSize{-1, -1}, TPoint{-1, -1}, 0};
    const int index = lbObjectDetectionPointsList->currentRow();
    if (index >= 0 && index < int(points_.size()))
        point = points_[std::size_t(index)];
    Log(this,
        FORMAT("Get selected object detection point - x:%d, y:%d, t:%d", point.X, point.Y, point.Tolerance));
    return point;
}

TObjectDetectionPoints TRemoveBackgroundToolBarForm::ObjectDetectionPoints() const {
    TObjectDetectionPoints points;
    for (const TObjectDetectionPoint& point : points_)
        points.push_back(TObjectDetectionPointItem{PointText(point).toStdString(), point});
    return points;
}

TObjectDetectionPoint TRemoveBackgroundToolBarForm::MakeCurrentPoint(int x, int y, TSize imageSize,
                                                                     TPoint imagePoint) const {
    return MakeObjectDetectionPoint(x, y, tbObjectDetectionTolerance->Position(), imageSize, imagePoint,
                                    GetDetectionChannel());
}

void TRemoveBackgroundToolBarForm::SetBackgroundTransparentColor(TBGRAPixel pixel) {
    transparentPixel_ = pixel;
    shpBackgroundTransparentColor->SetBrushColor(RGBToColor(pixel.red, pixel.green, pixel.blue));
    lblColorRGB->setText(RGBCaption(pixel.red, pixel.green, pixel.blue));
    Log(this, FORMAT("Set background transparent color - r:%d, g:%d, b:%d", int(pixel.red), int(pixel.green),
                     int(pixel.blue)));
}

TBGRAPixel TRemoveBackgroundToolBarForm::BackgroundColor() const {
    return backgroundColor_;
}

void TRemoveBackgroundToolBarForm::SetBackgroundColor(TBGRAPixel color) {
    backgroundColor_ = BGRA(color.red, color.green, color.blue);
    SetControlColor(pnlBackgroundColor, RGBToColor(color.red, color.green, color.blue));
    pnlBackgroundColor->setToolTip(RGBCaption(color.red, color.green, color.blue));
}

void TRemoveBackgroundToolBarForm::UpdateMarkMode() {
    const bool marking = rbMarkBackground->GetChecked() || rbMarkObject->GetChecked();
    tbObjectDetectionBrushSize->setVisible(marking);
    lblObjectDetectionBrushSize->setVisible(marking);
    if (TVyxBGRAImageManipulation* view = ImageManipulation())
        view->ColorPicker = rbObjectDetection->GetChecked();
}

void TRemoveBackgroundToolBarForm::btnAddObjectDetectionPointClick() {
    TVyxBGRAImageManipulation* view = ImageManipulation();
    const TSize size = view ? view->GetResampledSize() : TSize{};
    AddObjectDetectionPoint(MakeCurrentPoint(0, 0, size, TPoint{0, 0}));
}

void TRemoveBackgroundToolBarForm::btnDeleteObjectDetectionPointClick() {
    const int index = lbObjectDetectionPointsList->currentRow();
    if (index < 0 || index >= int(points_.size()))
        return;
    points_.erase(points_.begin() + index);
    delete lbObjectDetectionPointsList->takeItem(index);
    const int count = int(points_.size());
    lbObjectDetectionPointsList->setCurrentRow(count == 0 ? -1 : std::min(index, count - 1));
}

void TRemoveBackgroundToolBarForm::tbObjectDetectionToleranceChange() {
    UpdateObjectDetectionPoint(MakeCurrentPoint(0, 0, TSize{}, TPoint{}), true);
}

void TRemoveBackgroundToolBarForm::rbDetectionTypeChange() {
    UpdateObjectDetectionPoint(MakeCurrentPoint(0, 0, TSize{}, TPoint{}), true);
}

void TRemoveBackgroundToolBarForm::tbObjectDetectionBrushSizeChangeByUser() {
    if (TVyxBGRAImageManipulation* view = ImageManipulation()) {
        view->BrushShapeSize = tbObjectDetectionBrushSize->Position();
        view->ShowBrushPreview(true);
    }
}
