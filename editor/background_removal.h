// TBackgroundRemoval: the editor's background work on the open picture (colour removal, the choice of
// the colour to remove, the background fill and the object detection over the detection points) and
// the handlers of the remove-background panel that decide when it runs and which commands it records.
#pragma once

#include "bgra/bgra_pixel.h"

#include <QObject>

#include <cstdint>

class TBCButton;
class TForm1;
class TRemoveBackgroundToolBarForm;

class TBackgroundRemoval : public QObject {
    Q_OBJECT

public:
    // Binds the remove-background panel's controls to the handlers below.
    explicit TBackgroundRemoval(TForm1& form);

    // The pixel work.
    void RemoveColor(std::int16_t tolerance, TBGRAPixel color, bool apply);
    void PickRemovalColor(std::int16_t tolerance, bool asPercent, int x, int y);
    // Kind 0 transparent, 1 the colour.
    void FillBackground(int kind, TBGRAPixel color);
    void RunObjectDetection(bool apply, bool scalePointsToPicture, bool showThroughPicture,
                            bool useStoredMask);

    // The tool opens: the brush size, the colour picker, the colour caption and object detection.
    void OpenTool();
    // The tools close: the detection points and their preview go while object detection shows.
    void CloseTool();

    // Where the panel stands.
    bool ToolbarShowing() const;
    bool ObjectDetectionShowing() const;
    bool ManualShowing() const;
    bool AutomaticShowing() const;

    // The panel's handlers.
    void BtnBackgroundClick(TBCButton* sender);
    void BtnBackgroundProgClick(int program);
    void ApplyTransparencyClick();
    void CancelTransparencyClick();
    void ToleranceChange();
    void ObjectDetectionToleranceChange();
    void DetectionTypeChange();
    void ApplyObjectDetectionClick();
    void AddObjectDetectionPointClick();
    void DeleteObjectDetectionPointClick();
    void TransparentChange();
    void BackgroundColorClick();
    // The Delete key: the object-detection apply while its panel shows.
    void RemoveDetectionObjectsActionExecute();
    // The preview of the shown method, called after zooms, moves, tool changes and fills.
    void PreviewRefresh();
    // The detection preview after the tolerance or the channel changed.
    void DetectionRefresh();
    // The percentages of the six programme buttons.
    static int ProgramPercentage(int program);

private:
    TRemoveBackgroundToolBarForm& Toolbar() const;
    void ShowOriginal();
    TForm1& form_;
};
