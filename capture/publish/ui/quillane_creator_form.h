// TQuillaneCreatorForm: the web presentation creator: picture sizes, rows, viewer options and the
// presentation's name, with a summary and an estimate of the result; creates the folder and shows it.
#pragma once

#include "core/ui/kavenda_form.h"
#include "publish/please_wait.h"
#include "publish/quillane_presentation.h"

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSlider;
class QSpinBox;
class QStackedWidget;
class QWidget;

// Drives the progress window: a text, the estimated time to the end and a bar of per cent.
class TQuillanePleaseWaitForm {
public:
    explicit TQuillanePleaseWaitForm(TPleaseWaitFactory factory,
                                     std::function<std::chrono::steady_clock::time_point()> clock = nullptr);
    void Show(const std::string& text);
    void ShowMessage(const std::string& text);
    void SetProgress(double percent);
    void Complete(bool hide);
    // The second line as last written; shown only while the time to the end is above 5 s.
    std::string SecondLine;
    bool SecondLineVisible = false;

private:
    TPleaseWaitFactory factory_;
    std::function<std::chrono::steady_clock::time_point()> clock_;
    std::unique_ptr<IPleaseWait> window_;
    std::chrono::steady_clock::time_point started_;
};

class TQuillaneCreatorForm : public TKavendaForm {
    Q_OBJECT

public:
    TQuillaneCreatorForm(QWidget* owner, std::string startPicture, TPleaseWaitFactory pleaseWait = nullptr);
    ~TQuillaneCreatorForm() override;

    // Set by the main window before showing.
    TQuillaneStoredSettings* StoredSettings = nullptr;
    std::function<void()> RefreshPictureBrowser;

    // Handlers, callable by tests.
    void FormShow();
    bool btnCreateClick();
    void btnPreviewClick();
    void bcbQuillaneShowInFolderClick();
    void cbSettingsChange();
    void cbUseAsSphericalPresentationChange();
    void NumberOfPartsOrSphericalsChange();
    void lblSummaryClick();
    void seQuillaneImageWidthChange(bool fromWidth);
    void seQuillaneImageDimensionsExit();
    void btnQuillaneRestore22Click();
    void edtDirectoryNameChange();
    void btnQuillaneTabClick(QPushButton* tab);
    void RestoreOption(int row);
    void OptionChanged();
    // The estimates and the weight text.
    void EstimateWeight();
    void ShowWeight();
    const std::string& PreviewFile() const { return previewFile_; }
    TQuillaneImagesGenerator& Generator() { return generator_; }
    TQuillaneSize DefaultSize() const { return default_; }
    TQuillaneSize MediumSize() const { return medium_; }
    TQuillaneSize LargeSize() const { return large_; }

    QCheckBox *_cbSettings500CheckBox, *_cbSettings1360CheckBox, *_cbSettingsOriginalCheckBox;
    QLabel *cbSettings500, *cbSettings1360, *cbSettingsOriginal;
    QSpinBox *seQuillaneImageWidth, *seQuillaneImageHeight, *_seNumberOfSphericals;
    QCheckBox* cbUseAsSphericalPresentation;
    QLabel *lblSphericals, *lblSummary, *lblPartsSummary, *lblNumberOfImages, *lblImagesDimensions, *_lblPluginWeight;
    QLineEdit* edtDirectoryName;
    QPushButton *btnCreate, *btnPreview, *bcbQuillaneShowInFolder, *btnExit, *btnQuillaneBasic, *btnQuillaneExtended;
    std::vector<QLabel*> Thumbnails;
    QStackedWidget* Pages;
    QWidget* pnlAdvancedRows;
    QSlider* _tbAdvencedSettingsParametersTrackBar;
    struct TOptionRow {
        TQuillaneOption Option;
        QComboBox* List = nullptr;
        QLabel* Label = nullptr;
        QPushButton* Restore = nullptr;
    };
    std::vector<TOptionRow> OptionRows;

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildControls();
    void BuildOptionRows();
    void AnalyseSeries();
    void RefreshSizeLabels();
    void Preview();
    void Guard(const std::function<void()>& action);
    TQuillanePageSettings PageSettings() const;
    std::string Base() const;
    std::int32_t Rows() const;

    std::string startPicture_;
    TQuillaneImagesGenerator generator_;
    TQuillanePleaseWaitForm progress_;
    TQuillaneSize default_, medium_, large_;
    bool largeAllowed_ = true;
    std::string previewFile_;
    std::int64_t defaultEstimate_ = 0, mediumEstimate_ = 0, largeEstimate_ = 0, bundleWeight_ = 0;
    bool shown_ = false;
    bool updating_ = false;
};
