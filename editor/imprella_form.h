// TForm1: the picture editor's main window: the image view with its bottom bar, the tool column on the
// right and the tool area beside it, the menu, and the wiring of the tool panels, the edit history and
// the settings. The panels' own work lies in their classes (crop, text and watermark, shadow, texture,
// view input, background removal).
#pragma once

#include "core/xml_prop_storage.h"
#include "editor/editor_command_line.h"
#include "editor/editor_dialogs.h"
#include "editor/editor_image_operations.h"
#include "editor/editor_settings.h"
#include "editor/wait_window.h"

#include <QMainWindow>
#include <QTimer>

#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class QAction;
class QLabel;
class QMenu;
class TAdjustColorsToolBarForm;
class TBackgroundRemoval;
class TBCButton;
class TCDTrackBar;
class TCropPanel;
class TExtraFeatureReflectionToolbarForm;
class THistogramImage;
class TImage;
class TImageResizeToolBarForm;
class TImageViewWidget;
class TPanel;
class TQuillaneCreatorForm;
class TRemoveBackgroundToolBarForm;
class TRotateToolBarForm;
class TShadowPanel;
class TTessivarToolBarForm;
class TTextWatermarkPanel;
class TTexturePanel;
class TUndoRedoToolBarForm;
class TViewInput;
class TVyxBGRAImageManipulation;
class TfrmSendPackageWizzard;

// One tool of the tool column: its button picture on its column panel and the panel it shows.
struct TEditorTool {
    TImage* Image = nullptr;
    TPanel* Column = nullptr;
    QWidget* Panel = nullptr; // none for the web presentation tool
    std::string LogLine;
    bool Fills = false;
};

class TForm1 : public QMainWindow {
    Q_OBJECT

public:
    // Creates the window and everything in it (FormCreate); Arguments are those after the program path.
    TForm1(const std::string& programPath, const std::vector<std::string>& arguments,
           QWidget* parent = nullptr);
    ~TForm1() override;

    // --- Start-up and the modes.
    TEditorCommandLine CommandLine;
    std::string PicturePath;
    std::string OperationsFileToSave;
    std::string OperationsFileToLoad;
    int EditorMode = emNormal;
    bool RenderingEnabled = true;
    bool ZoomInProgress = false;
    int CurrentExtraFeature = 0;
    bool ForceClose = false;
    // The first showing (FormShow); the multi-image mode runs RunMultiImageMode instead.
    void FormShow();
    // Mode "MIM": opens the picture, applies the operation file to the folder and ends with the exit
    // code (0 done, 1 failed).
    int RunMultiImageMode();
    void ApplyOperationsToFolder(const std::string& operationsFile);
    void SaveOperationsFile();
    void LockDownForVideoCreator();
    void FormDropFiles(const std::vector<std::string>& fileNames);
    void miFileClick();

    // --- The picture and the view.
    TImageViewWidget* ImageViewWidget = nullptr;
    TVyxBGRAImageManipulation& ImageView();
    std::unique_ptr<TEditorImageOperations> ImageOperations;
    TUndoRedo& History() { return ImageOperations->UndoRedo(); }
    bool PictureLoaded() const { return ImageOperations->ImageLoaded; }
    // The view bitmap without previews, and the picture before the first background fill.
    TBGRABitmap ViewBackupBitmap;
    TBGRABitmap BackgroundWorkBitmap;
    // The picture's resolution as loading, a resize or a history step left it (the resize panel changes
    // the view's before it asks for the resize).
    TPoint PictureResolution{72, 72};
    void LoadPicture(const std::string& fileName);
    void LoadPictureFromBitmap(const TBGRABitmap& bitmap, bool addOriginal);
    void SavePicture(const std::string& fileName);
    void RefreshImageInfo();
    void RefreshTotalGhost();
    // The history's current picture follows the picture an edit applied outside the history.
    void SyncHistoryPicture();
    // Shows the picture as the view's whole picture (an applied edit).
    void ShowEditedPicture(const TBGRABitmap& picture);

    // --- Tools.
    std::vector<TEditorTool> Tools;
    TEditorTool* FindTool(const QObject* image);
    bool CropToolOpen = false;
    bool RotateToolOpen = false;
    void imgToolClick(QObject* sender);
    void ShowToolPanel(bool show, QObject* tool, bool changeToolArea);
    // The hidden "Show/Hide Toolbar" button: shows or hides the tool area with no tool open.
    void Image3Click();
    void OpenTool(QObject* sender, bool show);
    void CloseAllTools(bool reset);
    void ShowRightToolbar(bool show);
    void ToolMouseEnter(QObject* sender, bool entered);
    void OpenQuillaneTool(const std::string& picturePath);
    void actRefreshTessivarStatusExecute();

    // --- Zoom (the view input's entry points).
    void ApplyZoom(int zoomType, const std::string& percent, int x, int y);
    void FitToWindow();

    // --- Colours and effects.
    void AdjustColors(bool apply);
    void ApplyColorPipeline(int sharpen, int saturation, int saturationMin, int saturationMax, int brightness,
                            int brightnessMin, int brightnessMax, int gammaRed, int gammaGreen, int gammaBlue,
                            int gammaMin, int gammaMax, int contrast, bool apply);
    void btnShadowApplyClick();
    void cbExtraFeaturesChange(int index);
    void bcbTotalGhostClick();
    void bcbAutoCropClick();
    void FImageResizeToolBarFormImageResize(int width, int height);
    void bcbAdjustColorsApplyClick();

    // --- History.
    void FUndoRedoToolBarFormAfterUndoRedo();
    // The resize fields and the crop fields' maxima follow the picture's size.
    void ShowPictureSizeInFields();
    void FUndoRedoToolBarFormChangeNameOfTheOpenFile(const std::string& newName);
    void ImageOperationsImageUndoRedoExecute(TUndoRedoAction action, const TURCommandPtr& command,
                                             bool undone);

    // --- Files and closing.
    void OpenActionExecute();
    void SaveActionExecute();
    void SaveAsActionExecute();
    void CloseActionExecute() { close(); }
    void imgCloseApplicationToolClick();
    void ShowLogFolderActionExecute();
    void actPackToZipLogsActionExecute(int days);
    void lblImagePathClick();
    void SendPackageToTessivarExecute();
    void SetCaption(const std::string& fileName);
    // The close question; true when the window may close.
    bool FormCloseQuery();
    // Logs the exception's report and shows its message.
    void HandleApplicationException(const std::exception_ptr& error);

    // --- Settings.
    TXMLPropStorage XMLPropStorage;
    TEditorSettings Settings;
    void XMLPropStorageRestoreProperties();
    void XMLPropStorageSavingProperties();
    // The program's pictures on the zoom, undo, crop and menu buttons.
    void LoadButtonPictures();
    // The account key of the presentation service.
    std::string AccountKey;
    bool EnsureAccountKey();

    // --- Seams.
    TEditorDialogs Dialogs;
    TWaitWindowFactory WaitWindowFactory;
    void RunWithWait(const std::function<void()>& step, bool marquee = false,
                     const std::string& message = PleaseWaitMessage);
    // Opens the web presentation creator on the picture's folder with the editor's stored values; the
    // program's creator window unless replaced.
    std::function<void(const std::string& path, TQuillaneStoredSettings& values)> OpenQuillaneCreator;
    // The creator window opened last; it stays open beside the editor.
    std::unique_ptr<TQuillaneCreatorForm> QuillaneCreator;

    // --- Tool panel forms and panels.
    std::unique_ptr<TRemoveBackgroundToolBarForm> FRemoveBackgroundToolBarForm;
    std::unique_ptr<TRotateToolBarForm> FRotateToolBarForm;
    std::unique_ptr<TUndoRedoToolBarForm> FUndoRedoToolBarForm;
    std::unique_ptr<TAdjustColorsToolBarForm> FAdjustColorsToolBarForm;
    std::unique_ptr<TImageResizeToolBarForm> FImageResizeToolBarForm;
    std::unique_ptr<TTessivarToolBarForm> FTessivarToolBarForm;
    std::unique_ptr<TExtraFeatureReflectionToolbarForm> FReflectionToolbarForm;
    std::unique_ptr<TCropPanel> CropPanel;
    std::unique_ptr<TTextWatermarkPanel> TextWatermarkPanel;
    std::unique_ptr<TShadowPanel> ShadowPanel;
    std::unique_ptr<TTexturePanel> TexturePanel;
    std::unique_ptr<TViewInput> ViewInput;
    std::unique_ptr<TBackgroundRemoval> BackgroundRemoval;
    std::unique_ptr<TfrmSendPackageWizzard> SendPackageWizzard;
    THistogramImage* HistogramImage = nullptr;
    QTimer FFormResizeTimer;
    void FFormResizeTimerTimer();

    // --- Controls of the window.
    TPanel* PanelImageHolder = nullptr;
    TPanel* PanelImage = nullptr;
    TImage* imgBackground = nullptr;
    TPanel* pnlImageRight = nullptr;
    TPanel* pnlImageBottom = nullptr;
    TPanel* pnlRightToolbar = nullptr;
    TPanel* pnlRightToolsContainer = nullptr;
    TPanel* pnlRightTools = nullptr;
    TPanel* pnlBottom = nullptr;
    TPanel* pnlZoom = nullptr;
    QLabel* lblImageInfo = nullptr;
    QLabel* lblImagePath = nullptr;
    TBCButton* bcbMainUndo = nullptr;
    TBCButton* bcbMainRedo = nullptr;
    TPanel* pnlTextWatermarkToolbar = nullptr;
    TPanel* pnlCloseApplicationTool = nullptr;
    TPanel* Panel4 = nullptr;
    TPanel* pnlQuillaneTool = nullptr;
    TPanel* pnlTessivarTool = nullptr;
    TPanel* pnlMultioperationTool = nullptr;
    TBCButton* _btnExtraFeature = nullptr;
    QMenu* pmExtraFeatures = nullptr;
    QAction* miOpen = nullptr;
    QAction* miSave = nullptr;
    QAction* miSaveAs = nullptr;
    QAction* miClose = nullptr;
    QAction* miUndo = nullptr;
    QAction* miRedo = nullptr;
    QAction* actRefreshTessivarStatus = nullptr;
    QAction* SendPackageToTessivar = nullptr;
    QAction* RemoveDetectionObjectsAction = nullptr;
    // Tool column entries by their image's name.
    TEditorTool* Tool(const std::string& imageName);

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void FormCreate(const std::string& programPath, const std::vector<std::string>& arguments);
    void BuildWindow();
    void BuildToolColumn();
    void BuildBottomBar();
    void BuildMenu();
    void CreateToolPanels();
    void BindToolPanels();
    void ReadCommandLine(const std::string& programPath, const std::vector<std::string>& arguments);
    void ApplyResetToPanels();
    // The tools' pictures: the program's, else a picture with the tool's initials.
    void EnsureToolPictures();
    bool shown_ = false;
    bool closing_ = false;
    // The operation file named by "TGE" is in the history and is the one the edits are saved to.
    bool operationsFileResumed_ = false;
};
