// TRemoveBackgroundToolBarForm: the remove-background toolbar: the automatic, manual and
// object-detection methods, their detection points, and the transparent or coloured background.
#pragma once

#include "bgra/bgra_pixel.h"
#include "imaging/image_operations.h"
#include "imaging/object_detection_point.h"
#include "toolbars/base_tool_bar_form.h"

#include <QLabel>
#include <QListWidget>

#include <array>
#include <vector>

class TBCButton;
class TCDRadioButton;
class TCDTrackBar;
class TShape;

class TRemoveBackgroundToolBarForm : public TBaseToolBarForm {
    Q_OBJECT

public:
    TRemoveBackgroundToolBarForm(QWidget* owner, TVyxBGRAImageManipulation* imageManipulation);
    ~TRemoveBackgroundToolBarForm() override;

    TPanel* pnlBackgroundToolbar = nullptr;
    QLabel* lblBackgroundTitle = nullptr;
    TBCButton* bcbBackgroundAutomatic = nullptr;
    TBCButton* bcbBackgroundManual = nullptr;
    TBCButton* bcbBackgroundObjectDetection = nullptr;
    TPanel* pnlBackgroundAutomatic = nullptr;
    QLabel* lblBackgroundAutomaticInfo = nullptr;
    std::array<TBCButton*, 6> btnBackgroundProg{};
    TBCButton* lblApplyAutomaticTransparency = nullptr;
    TBCButton* lblCancelAutomaticTransparency = nullptr;
    TPanel* pnlBackgroundManual = nullptr;
    QLabel* lblManualInfo = nullptr;
    TCDTrackBar* tbTolerance = nullptr;
    TShape* shpBackgroundTransparentColor = nullptr;
    QLabel* lblColorRGB = nullptr;
    TBCButton* lblApplyManualTransparency = nullptr;
    TBCButton* lblCancelManualTransparency = nullptr;
    TPanel* pnlBackgroundObjectDetection = nullptr;
    TCDRadioButton* rbObjectDetection = nullptr;
    TCDRadioButton* rbMarkBackground = nullptr;
    TCDRadioButton* rbMarkObject = nullptr;
    QLabel* lblObjectDetectionBrushSize = nullptr;
    TCDTrackBar* tbObjectDetectionBrushSize = nullptr;
    TCDTrackBar* tbObjectDetectionTolerance = nullptr;
    QListWidget* lbObjectDetectionPointsList = nullptr;
    TBCButton* btnAddObjectDetectionPoint = nullptr;
    TBCButton* btnDeleteObjectDetectionPoint = nullptr;
    TCDRadioButton* rbDetectionTypeFull = nullptr;
    TCDRadioButton* rbDetectionTypeRed = nullptr;
    TCDRadioButton* rbDetectionTypeGreen = nullptr;
    TCDRadioButton* rbDetectionTypeBlue = nullptr;
    TBCButton* lblApplyObjectDetectionTransparency = nullptr;
    TBCButton* lblCancelObjectDetectionTransparency = nullptr;
    TPanel* pnlBackgroundType = nullptr;
    TCDRadioButton* rbtnTransparent = nullptr;
    TCDRadioButton* rbtnColor = nullptr;
    TPanel* pnlBackgroundColor = nullptr;
    TPanel* pnlBackgroundToolbarReset = nullptr;
    TBCButton* lblRemoveBackgroundReset = nullptr;

    void SetupForKind() override;
    void ResetTool() override {}

    // The pressed mode button stays down, the other two go up, and its method's panel shows.
    void BtnBackgroundClick(TBCButton* sender);
    // 0 all channels, 1 red, 2 green, 3 blue.
    int GetDetectionChannel() const;
    void AddObjectDetectionPoint(const TObjectDetectionPoint& point);
    void AddObjectDetectionPointIfEmpty(const TObjectDetectionPoint& point);
    // The selected point takes the point (only its tolerance and channel when asked); without a
    // selection the point is added.
    void UpdateObjectDetectionPoint(const TObjectDetectionPoint& point, bool toleranceAndTypeOnly);
    void ClearObjectDetectionPoints();
    // A copy of the selected point; all -1 with channel 0 when none is selected.
    TObjectDetectionPoint GetSelectedObjectDetectionPoint() const;
    int GetObjectDetectionPointsCount() const { return int(points_.size()); }
    // The points with their list texts, in list order.
    TObjectDetectionPoints ObjectDetectionPoints() const;
    // A point from the current tolerance and channel.
    TObjectDetectionPoint MakeCurrentPoint(int x, int y, TSize imageSize, TPoint imagePoint) const;

    // The colour to remove; the fully transparent pixel (or any with alpha 0) is none.
    TBGRAPixel BackgroundTransparentColor() const { return transparentPixel_; }
    bool HasTransparentColor() const { return transparentPixel_.alpha != 0; }
    void SetBackgroundTransparentColor(TBGRAPixel pixel);
    // The colour of the background swatch.
    TBGRAPixel BackgroundColor() const;
    void SetBackgroundColor(TBGRAPixel color);

    // The toolbar's own handlers, which the main windows call first from theirs.
    void UpdateMarkMode();
    void btnAddObjectDetectionPointClick();
    void btnDeleteObjectDetectionPointClick();
    void tbObjectDetectionToleranceChange();
    void rbDetectionTypeChange();
    void tbObjectDetectionBrushSizeChangeByUser();

private:
    static QString PointText(const TObjectDetectionPoint& point);
    void PlaceResetPanel();
    std::vector<TObjectDetectionPoint> points_;
    TBGRAPixel transparentPixel_ = BGRAPixelTransparent;
    TBGRAPixel backgroundColor_ = BGRAWhite;
};
