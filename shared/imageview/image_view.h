// TVyxBGRAImageManipulation: the picture view of both GUI programs, without the widget: the picture
// fitted into the control, its crop area and mouse handling, zoom and pan, the composed screen with
// its overlays and effect previews, the brushes and the live-view frames. A host widget
// (image_view_widget.h) shows the composed screen and forwards the mouse; tests drive it directly.
//
// Coordinates: control coordinates are the widget's; display coordinates are relative to the
// work rectangle's top-left corner (equal while BorderSize is 0) and cover the fitted picture;
// picture coordinates are pixels of FullPicture. Rectangles exclude right and bottom. Rounding is
// to the nearest integer with halves to even.
#pragma once

#include "bgra/bgra_bitmap.h"
#include "bgra/geometry.h"
#include "core/object.h"
#include "core/resource_strings.h"
#include "core/ui_model.h"
#include "imageview/camera_image_dimension.h"
#include "imageview/image_view_types.h"
#include "imageview/reflection.h"
#include "imaging/image_operations.h"
#include "imaging/picture_compositing.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>

class TUndoRedo;
class TTotalGhost;

// The view's messages.
inline constexpr TResourceString sAnchorSizeIsTooLarge{
    "vyxbgraimagemanipulation.sanchorsizeistoolarge",
    "Anchor size is too large. %d is not within the valid range of %d..%d"};
inline constexpr TResourceString sAnchorSizeIsTooSmall{
    "vyxbgraimagemanipulation.sanchorsizeistoosmall",
    "Anchor size is too small. %d is not within the valid range of %d..%d"};
inline constexpr TResourceString sAnchorSizeIsNotOdd{"vyxbgraimagemanipulation.sanchorsizeisnotodd",
                                                     "Anchor size is invalid. %d is not an odd number."};
inline constexpr TResourceString sBorderSizeIsTooLarge{
    "vyxbgraimagemanipulation.sbordersizeistoolarge",
    "Border size is too large. %d is not within the valid range of %d..%d"};
inline constexpr TResourceString sBorderSizeIsTooSmall{
    "vyxbgraimagemanipulation.sbordersizeistoosmall",
    "Border size is too small. %d is not within the valid range of %d..%d"};
inline constexpr TResourceString sAspectRatioIsNotValid{"vyxbgraimagemanipulation.saspectratioisnotvalid",
                                                        "Aspect ratio value is invalid. %s contain invalid number."};

class TVyxBGRAImageManipulation : public TObject, public IPictureResolution {
public:
    explicit TVyxBGRAImageManipulation(IImageViewHost* host = nullptr);
    ~TVyxBGRAImageManipulation() override;
    TVyxBGRAImageManipulation(const TVyxBGRAImageManipulation&) = delete;
    TVyxBGRAImageManipulation& operator=(const TVyxBGRAImageManipulation&) = delete;

    // --- The control.
    void SetHost(IImageViewHost* host) { host_ = host; }
    int Left() const { return left_; }
    int Top() const { return top_; }
    int Width() const { return width_; }
    int Height() const { return height_; }
    // Stores the bounds, tells the host and runs Resize when they changed.
    void SetBounds(int left, int top, int width, int height);
    TCursor Cursor() const { return cursor_; }
    bool Visible() const { return visible_; }
    void SetVisible(bool visible);
    // The control's colour, which fills the background without the checkerboard.
    TBGRAPixel Color = BGRA(240, 240, 240);
    void Invalidate();
    // The widget paints the virtual screen, then calls Paint (OnPaint).
    void Paint();

    // --- Pictures.
    TBGRABitmap FullPicture;
    // The shown picture: FullPicture or its part in the zoom rectangle, at full resolution. Assigning
    // it directly has no side effects (the Bitmap3 property).
    TBGRABitmap Bitmap;
    // Bitmap resampled to its fitted size: the pixels the user sees.
    TBGRABitmap ResampledBitmap;
    TBGRABitmap BackgroundBitmap;
    // Shown instead of FullPicture by the next ResetZoom, zoom step or pan, then made transparent.
    TBGRABitmap AlternativeBitmap;
    std::unique_ptr<TBGRABitmap> TextureBitmap; // none until loaded
    TBGRABitmap ShadowCacheBitmap;
    TBGRABitmap DetectionMarks;
    TBGRABitmap DetectionMask;
    // The composed image, of the control's size (the Bitmap2 property).
    const TBGRABitmap& VirtualScreen() const { return virtualScreen_; }
    // Every pixel has alpha 0 (a bitmap without pixels too).
    static bool IsEmptyBitmap(const TBGRABitmap& bitmap);
    bool Empty() const { return IsEmptyBitmap(Bitmap); }

    // Shows a new picture; the view keeps copies. Ignored while it runs, for the Bitmap object itself,
    // for null, empty or zero-sized pictures. In live view: a frame.
    void SetBitmap(const TBGRABitmap* bitmap);
    // The same for the capture program's picture display.
    void ShowBitmap(const TBGRABitmap* bitmap) { SetBitmap(bitmap); }
    // Loads the file (the registered picture readers) as a new full picture.
    void LoadFromFile(const std::string& fileName);
    // The next SetBitmap adopts its picture as the full picture.
    void ClearOriginalBitmap();
    // Shows the attached image engine's history's current picture after an undo, redo or clear.
    void ReloadFromUndoRedo();
    // Applies the preview angle: to Bitmap (shown, FullPicture follows), or only to FullPicture.
    void RotateImage(bool onlyFullPicture);
    void SetRotation(double angle);
    double RotationAngle() const { return rotateAngle_; }

    // --- Geometry.
    TRect GetWorkRect() const;
    static TRect GetFittedImageRect(int bitmapWidth, int bitmapHeight, int workWidth, int workHeight);
    // Sizes and centres the control in its parent.
    void AdjustBoundsToImage();
    void Resize();
    void GetSizeRatio(TPrecisionRatio& ratio) const;
    TPrecisionRatio GetSizeRatio() const;
    TPoint ViewToBitmapPoint(TPoint p) const;
    TPoint BitmapToOriginalPoint(TPoint p) const;
    TPoint ViewToFullBitmapPoint(TPoint p) const;
    TSize GetBitmapSize() const { return TSize{Bitmap.Width(), Bitmap.Height()}; }
    TSize GetResampledSize() const { return TSize{ResampledBitmap.Width(), ResampledBitmap.Height()}; }
    TCameraImageDimension& GetCameraImageDimension() { return *cameraDimension_; }
    TVyxImageInfo& ImageInfo() { return *imageInfo_; }
    void SetImageOperations(TImageOperations* imageOperations) { imageOperations_ = imageOperations; }
    TImageOperations* ImageOperations() const { return imageOperations_; }
    // The owner's edit history (the image engine's, which lies above the engine library here).
    void SetUndoRedo(TUndoRedo* undoRedo) { undoRedo_ = undoRedo; }
    TTotalGhost& Ghost() { return *ghost_; }

    // IPictureResolution: the saving resolution through ImageInfo.
    std::int32_t GetResolutionX() const override { return imageInfo_->CurrentX; }
    void SetResolution(std::int32_t x, std::int32_t y) override { imageInfo_->SetResolution(TPoint{x, y}); }

    // --- Published values.
    std::uint8_t AnchorSize() const { return std::uint8_t(2 * anchorHalfSize_ + 1); }
    // Odd, 3 to 9; ERangeError or EInvalidArgument otherwise.
    void SetAnchorSize(std::uint8_t value);
    std::uint8_t BorderSize() const { return borderSize_; }
    // 2 to 10; ERangeError otherwise.
    void SetBorderSize(std::uint8_t value);
    std::uint8_t BackgroundCheckersSize = 8;
    bool BrushShape = false;
    bool ColorPicker = false;
    bool LiveViewMode = false;
    // Fine instead of simple resampling of live-view frames.
    bool LiveViewQuality = false;
    std::int32_t BrushShapeSize = 0;
    TCursor ColorPickerCursor = crCross;
    // The editor's pan mode: the view only shows the move cursor and leaves panning to the owner.
    bool ZoomMoveEnable = false;
    bool ShadowCacheDirty = true;
    TPoint LastMousePoint;
    std::int32_t ParentMarginX = 0;
    std::int32_t ParentMarginY = 0;
    TPrecisionRatio SizeRatio;

    // --- Events and hooks.
    TDoubleStateChangeEvent OnRotateChanges;
    TCropAreaChangeEvent OnCropAreaChanges;
    TResizeCropEvent OnResizeCrop;
    TCropStatusChangeEvent OnCropStatusChanges;
    TImageResizeEvent OnImageResize;
    TImageZoomEvent OnImageZoom;
    TSetBitmap OnSetBitmap;
    TMouseEvent OnMouseDown;
    TMouseEvent OnMouseUp;
    TMouseMoveEvent OnMouseMove;
    TNotifyEvent OnMouseEnter;
    TNotifyEvent OnMouseLeave;
    TMouseWheelEvent OnMouseWheel;
    TMouseWheelUpDownEvent OnMouseWheelDown;
    TMouseWheelUpDownEvent OnMouseWheelUp;
    TNotifyEvent OnPaint;
    void AddRenderHook(TVyxBGRARenderEvent handler) { renderHooks_.push_back(std::move(handler)); }
    void AddMouseMoveHook(TVyxBGRAMouseMoveEvent handler) { mouseMoveHooks_.push_back(std::move(handler)); }

    // --- Mouse (control coordinates).
    void MouseDown(TMouseButton button, TShiftState shift, int x, int y);
    void MouseMove(TShiftState shift, int x, int y);
    void MouseUp(TMouseButton button, TShiftState shift, int x, int y);
    void MouseEnter();
    void MouseLeave();
    // Returns whether a handler took the wheel.
    bool MouseWheel(TShiftState shift, int wheelDelta, TPoint mousePos);

    // --- Crop area (display coordinates).
    bool CropSelection() const { return cropSelection_; }
    void SetCropSelection(bool value);
    TRect CropArea() const { return cropArea_; }
    // Clamped into the fitted picture; no render, no event.
    void SetCropArea(const TRect& rect);
    // Swaps the crop area's width and height, keeping its top-left corner; clamped like SetCropArea.
    void TransposeCropArea();
    // Unchecked; no render, no event.
    void AssignCropArea(const TRect& rect) { cropArea_ = rect; }
    // The size of the crop applied on the live view, in camera pixels; (0, 0) while none is applied.
    TPoint CameraCropSize{0, 0};
    void SelectWholeImage(bool fireEvent);
    void ResetCropArea(bool fireEvent);
    // Centres the crop area in the view horizontally and/or vertically, keeping its size; repaints.
    void CenterCropArea(bool horizontally, bool vertically);
    // Changed 0: the width field changed, 1: the height field.
    void SetCropSize(const std::string& widthText, const std::string& heightText, int changed);
    const std::string& AspectRatio() const { return aspectRatio_; }
    // Digits and ':' are kept; EInvalidArgument for a text without a usable ratio, EConvertError for
    // a second ':'. The old ratio stays on errors.
    void SetAspectRatio(const std::string& value);
    bool KeepAspectRatio() const { return keepAspectRatio_; }
    void SetKeepAspectRatio(bool value);
    std::int32_t MinWidth() const { return minWidth_; }
    std::int32_t MinHeight() const { return minHeight_; }
    void SetMinWidth(std::int32_t value);
    void SetMinHeight(std::int32_t value);
    // "?" is the current ratio; two parts at ':' (a part that is no integer gives 1), else (1, 1).
    TPoint ParseAspectRatio(const std::string& text) const;
    static std::string GetDefaultAspectRatio() { return "3:2"; }
    // The crop tool's proportion presets in list order: the free one (no ratio), then the fixed ratios.
    static constexpr const char* FreeProportionCaption = "<free>";
    static constexpr std::array<const char*, 7> ProportionPresetRatios{"1:1", "3:2", "2:3", "4:3",
                                                                      "3:4", "16:9", "9:16"};
    // Around the object FastAutoCrop finds on the display picture; nothing without image engine.
    void GetAutoCropArea(TRect& rect, const TAutoCropParameters& parameters);
    // In pixels of Bitmap (in live view of the camera picture).
    void GetCropAreaInOriginalScale(TRect& rect);
    TRect GetCropAreaInOriginalScale();
    // In pixels of FullPicture (in live view of the camera picture).
    void GetCropAreaInOriginalImage(TRect& rect) const;
    TRect GetCropAreaInOriginalImage() const;
    std::int32_t ActiveAnchor() const { return activeAnchor_; }
    bool Dragging() const { return dragging_; }
    TPoint MoveOffset() const { return moveOffset_; }

    // --- Zoom, pan and painting.
    // A zoom step, or a percentage ("WINDOW" fits the picture), about the display point (-1, -1: none).
    void Zoom(TZoomType zoomType, const std::string& percentText, int x, int y);
    std::int32_t GetZoomPercent() const;
    void GetZoomRatio(TPrecisionRatio& ratio) const;
    TPrecisionRatio GetZoomRatio() const;
    TRect ZoomRect() const { return zoomRect_; }
    void ResetZoom();
    void MoveZoomArea(TPoint offset, bool absolute);
    void ApplyBitmapChanges(const TBGRABitmap& fullSizeBitmap);
    void Render();
    void RenderAndRepaint();
    void RenderBackground();
    bool BackgroundCheckers() const { return backgroundCheckers_; }
    void SetBackgroundCheckers(bool on);
    // Hides or shows the controls placed over the picture; nothing happens when unchanged.
    void ShowObjects(bool show);
    bool ObjectsShown() const { return objectsShown_; }
    void ShowBrushPreview(bool on);
    bool RotateSelection() const { return rotateSelection_; }
    void SetRotateSelection(bool value);
    bool ShadowSelection() const { return shadowSelection_; }
    void SetShadowSelection(bool value);
    bool TextureSelection() const { return textureSelection_; }
    void SetTextureSelection(bool value);
    const TShadowParameters& ShadowParameters() const { return shadowParameters_; }
    void SetShadowParameters(const TShadowParameters& parameters);
    const TTextureParameters& TextureParameters() const { return textureParameters_; }
    void SetTextureParameters(const TTextureParameters& parameters);
    const TReflectionParameters& ReflectionParameters() const { return reflectionParameters_; }
    void SetReflectionParameters(const TReflectionParameters& parameters);
    void LoadTextureFromFile(const std::string& fileName);
    void SetTexture(const TBGRABitmap& texture);
    void ClearTexture();
    TPoint BrushCenter() const { return brushCenter_; }

    // --- Brushes (display coordinates; Size is the diameter in FullPicture pixels).
    void CloneStamp(int x, int y, int opacity, int size);
    void Smudge(int x, int y, int opacity, int size);
    void Erase(int x, int y, int opacity, int size);
    void MarkDetectionArea(int x, int y, int size, bool black);
    void SetCloneSourcePoint(TPoint p);
    TPoint CloneSourcePoint() const { return cloneSourceFull_; }

    // --- Live view.
    bool ApplyImageOperationsOnLiveView() const { return applyImageOperationsOnLiveView_; }
    void SetApplyImageOperationsOnLiveView(bool value);
    TUndoRedo& LiveViewOperations() { return *liveViewOperations_; }
    // Display coordinates, (0, 0, 0, 0) for none; taken by the next resize instead of the rescaled area.
    TRect SavedCropArea;

    // --- The capture program's additions.
    // From a rectangle in FullPicture pixels (camera pixels in live view); sends OnResizeCrop.
    void SetImageCropRect(const TRect& rect);
    std::string GetImageInfoText(const std::string& cropSizeText) const;
    TPoint GetImageCenter() const;

private:
    // Geometry helpers.
    TRect FittedRect(const TBGRABitmap& bitmap) const;
    TRect FittedCameraRect() const;
    const TBGRABitmap& ShownPicture() const { return LiveViewMode ? ResampledBitmap : Bitmap; }
    void SetCursor(TCursor cursor);
    void Repaint();

    // Crop helpers.
    TRect CalcDefaultCropArea();
    TRect ApplyRatioToCropArea(TPoint p1, TPoint p2, std::int32_t dir, const TRect& picture,
                               std::int32_t anchor) const;
    TRect ApplyMinimumCropSize(TPoint a, TPoint b, std::int32_t dir, const TRect& picture) const;
    void ApplySquareRule(TRect& rect) const;
    TPoint AnchorPoint(std::int32_t code) const;
    void CropAreaChanged(TCropAreaChangeType type);

    // Painting helpers.
    void ZoomTo(TZoomType zoomType, std::int32_t percent, int x, int y);
    void LimitZoomRect();
    void FitZoomRectToControl();
    void DrawWithEffects(const TBGRABitmap& bitmap, int x, int y);
    void DrawCropOverlay();
    void DrawBrushOutline();
    void DrawColorPickerInfo(int x, int y);
    void ShowScreenLayers();
    // Live view.
    void SetLiveViewFrame(const TBGRABitmap& frame);
    void ApplyLiveViewOperations();

    IImageViewHost* host_ = nullptr;
    int left_ = 0, top_ = 0, width_ = 320, height_ = 240;
    TCursor cursor_ = crDefault;
    bool visible_ = true;

    TBGRABitmap virtualScreen_;
    std::unique_ptr<TTotalGhost> ghost_;
    std::unique_ptr<TVyxImageInfo> imageInfo_;
    std::unique_ptr<TUndoRedo> liveViewOperations_;
    std::unique_ptr<TCameraImageDimension> cameraDimension_;
    TImageOperations* imageOperations_ = nullptr;
    TUndoRedo* undoRedo_ = nullptr;
    TEventList<TVyxBGRARenderEvent> renderHooks_;
    TEventList<TVyxBGRAMouseMoveEvent> mouseMoveHooks_;

    std::uint8_t anchorHalfSize_ = 5;
    std::uint8_t borderSize_ = 0;

    // Crop.
    TRect cropArea_;
    TRect cropAreaAtPress_;
    std::int32_t activeAnchor_ = 0;
    bool dragging_ = false;
    TPoint moveOffset_;
    TPoint pressPoint_;
    TPoint currentPoint_;
    std::string aspectRatio_ = "3:2";
    TPoint ratio_{3, 2};
    std::int32_t ratioDivisor_ = 1;
    TPoint reducedRatio_{3, 2};
    bool keepAspectRatio_ = true;
    std::int32_t minWidth_ = 0, minHeight_ = 0;
    std::int32_t minWidthLow_ = 0, minWidthHigh_ = 0, minHeightLow_ = 0, minHeightHigh_ = 0;
    bool cropSelection_ = false;

    // Zoom and rotation.
    TRect zoomRect_;
    double rotateAngle_ = 0;
    TPoint rotationDragPoint_{-1, -1};
    bool rotateSelection_ = false;

    // Brushes and picker.
    TPoint brushCenter_;
    bool showBrushOnce_ = false;
    TPoint cloneSourceControl_;
    TPoint cloneSourceFull_;
    TPoint lastMoveMousePoint_;

    // Layout.
    TRect lastBounds_;
    bool layoutEnabled_ = true;
    TRect previousDisplayRect_;
    bool mouseInside_ = false;
    bool leftMouseDown_ = false;
    bool settingBitmap_ = false;

    // Effect previews and background.
    bool shadowSelection_ = false;
    bool textureSelection_ = false;
    TShadowParameters shadowParameters_;
    TTextureParameters textureParameters_;
    TReflectionParameters reflectionParameters_{1.0, 1.0, 0.0};
    bool backgroundCheckers_ = false;
    bool objectsShown_ = true;
    TBGRAPixel checkerColor1_ = BGRA(255, 255, 255);
    TBGRAPixel checkerColor2_ = BGRA(220, 220, 220);

    // Live view.
    bool applyImageOperationsOnLiveView_ = true;
};
