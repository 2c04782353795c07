// TApplicationSettingsForm: the capture program's settings dialog. It copies the UI model's settings into
// its five pages, and back when the user confirms; it rewrites the Nikon module list and sets the camera
// vendor. The caller saves the settings file.
#pragma once

#include "core/records.h"
#include "core/ui/kavenda_form.h"

#include <string>
#include <utility>
#include <vector>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QPushButton;
class QRadioButton;
class QSlider;
class QSpinBox;
class QTreeWidget;
class QWidget;
class TMainActions;
class TUIModel;

// One line of the Nikon module list: "name=value", disabled while the name starts with "#".
struct TNikonModuleLine {
    std::string Name;
    std::string Value;
    bool Enabled = false;
    bool IsEntry = false; // a line without "=" is kept as it is
    std::string Text;     // the line as read
};
std::vector<TNikonModuleLine> ReadNikonModuleList(const std::string& fileName);
// Enables the entries whose flag is set and disables the others; only changed lines are rewritten.
void WriteNikonModuleList(const std::string& fileName, const std::vector<bool>& enabled);

// The standby list's item for a standby time in seconds; "30 min" (8) for long and negative times.
int StandbyItemIndex(int seconds);
// The seconds of a standby item's text ("5 min" gives 300; a text that is no number counts as 1 min).
int StandbySecondsOfItem(const std::string& text);

class TApplicationSettingsForm : public TKavendaForm {
    Q_OBJECT

public:
    explicit TApplicationSettingsForm(QWidget* owner = nullptr);
    ~TApplicationSettingsForm() override;

    // Fills every control from the model; the action list (may be null) fills the shortcuts page.
    void LoadFromUIModel(TMainActions* actions, TUIModel& model);
    void ShowCameraPageOnly();
    void SaveToUIModel(TUIModel& model);
    // False, after the warning, when no camera model is chosen.
    bool ValidateCameraModel();

    // Page switching: the page shown, its button down.
    void ShowPage(QWidget* page);

    // Handlers.
    void cbLanguageListChange();
    void btnOkClick();
    void btnCancelClick();
    void cbCanonModelsChange();
    void clbNikonModelsClickCheck(QListWidgetItem* item);
    void btnDefaultCompressionQualityClick();
    void btnAutoCropDefaultClick();

    // The pages and their buttons.
    QWidget* pnlSettingsTop = nullptr;
    QWidget* pnlGeneral = nullptr;
    QWidget* pnlScrouts = nullptr;
    QWidget* pnlTag = nullptr;
    QWidget* pnlCamera = nullptr;
    QWidget* pnlAdvanced = nullptr;
    QLabel* lblSelectCameraModel = nullptr;
    // General.
    QComboBox* cbLanguageList = nullptr;
    QComboBox* _seStandbyTime = nullptr;
    QCheckBox* cbUseStandby = nullptr;
    QComboBox* cbDPIValue = nullptr;
    QRadioButton* rbSettingsBackgroundColor = nullptr;
    QRadioButton* rbSettingsBackgroundTransparent = nullptr;
    QPushButton* pnlSettingsBackgroundColor = nullptr;
    QSlider* sbJPGCompressionQuality = nullptr;
    QComboBox* cbPNGCpmpressionLevel = nullptr;
    QCheckBox* cbOpenPicturePreview = nullptr;
    QCheckBox* chbShowMacCanonWarning = nullptr;
    QCheckBox* cbDisplayPresetWindow = nullptr;
    QCheckBox* chbShowPictureSizeWarning = nullptr;
    QCheckBox* cbStoreWindowsPosition = nullptr;
    QCheckBox* cbShowOtherHidden = nullptr;
    // Shortcuts.
    QTreeWidget* lvShortcuts = nullptr;
    // Names.
    QLineEdit* edtDefaultSerieFolderPrefix = nullptr;
    QLineEdit* edtDefaultSuperFocusFolderPrefix = nullptr;
    QLabel* lblDefaultSuperFocusFolderPrefix = nullptr;
    QLineEdit* edtDefaultPhotoPrefix = nullptr;
    QLineEdit* edtDefaultVideoPrefix = nullptr;
    QLabel* imgFilenamePatternHelp = nullptr;
    // Camera, live view and turntable.
    QCheckBox* cbCanonModels = nullptr;
    QListWidget* clbNikonModels = nullptr;
    QSlider* _tbLiveViewGridSize = nullptr;
    QSlider* _tbLiveViewSpeed = nullptr;
    QRadioButton* rbLVQualityHigh = nullptr;
    QRadioButton* rbLVQualityOptimized = nullptr;
    QRadioButton* rbLV360Default = nullptr;
    QRadioButton* rbLV360Enable = nullptr;
    QRadioButton* rbLV360Disable = nullptr;
    QSlider* _tbCameraMultiFocusStepSize = nullptr;
    QSpinBox* _edtCameraMultiFocusStepDelay = nullptr;
    QLabel* lblPlatformRotationTime = nullptr;
    QLineEdit* _edtPlatformRotationTime = nullptr;
    QLineEdit* edtVideoRecordingEndDelay = nullptr;
    QLineEdit* edtNextPlatformStepDelayTime = nullptr;
    // Advanced.
    QSlider* _tbImageProcessorThreadPriority = nullptr;
    QSpinBox* _spedImageProcessorThreadMaxCount = nullptr;
    QSpinBox* _spedImageProcessorCommandMaxCount = nullptr;
    QCheckBox* cbPreserveTempImages = nullptr;
    QSlider* _tbCliporaFSAccuracy = nullptr;
    QCheckBox* cbFSUseGPU = nullptr;
    QLineEdit* edtClipora2ExtraParams = nullptr;
    QSpinBox* _spedAutoCropBorder = nullptr;
    QSpinBox* _spedAutoCropPadding = nullptr;
    QSpinBox* _spedAutoCropDiameter = nullptr;
    QSpinBox* _spedAutoCropContrast = nullptr;
    QSpinBox* _spedAutoCropDiffLight = nullptr;

    // The languages.ini lines and the language when the dialog opened.
    std::vector<std::string> FLanguages;
    std::string FOriginalLanguage;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void BuildPages();
    // The lists' texts (shortcut headers and actions, PNG levels) in the current language.
    void ShowListTextsInLanguage();
    QColor BackgroundColor() const;
    void SetBackgroundColor(const QColor& color);
    void UpdateBackgroundControls();
    void EditShortcut(int row);
    void FitShortcutColumns();

    TUIModel* FUIModel = nullptr;
    TMainActions* FActionList = nullptr;
    std::vector<int> languageLines_; // FLanguages line of each list entry
    QColor backgroundColor_;
    std::vector<std::pair<QWidget*, QPushButton*>> pageButtons_;
};
