// The captured-picture preview window with its magnifier and the mask-edit panel, which an overlay that
// points to the image-tools host covers.
#pragma once

#include "core/message_box.h"
#include "programs/picture_preview.h"

#include <QDialog>
#include <QPointer>
#include <QTimer>

#include <array>
#include <cstdint>
#include <functional>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QToolButton;
class TUIModel;

class TPicturePreviewForm;

// The picture area: paints the picture (or the mask) on a checkerboard and follows the mouse.
class TPreviewArea : public QWidget {
    Q_OBJECT

public:
    explicit TPreviewArea(TPicturePreviewForm& form);
    TPreviewDrawArea Drawn;
    TBGRABitmap DisplayBitmap; // the area's rendering: the checkerboard with the picture on it
    int MouseX = -1;
    int MouseY = -1;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    TPicturePreviewForm& form_;
};

class TPicturePreviewForm : public QDialog {
    Q_OBJECT

public:
    // Settings: the list whose "OpenPicturePreview" the do-not-show box writes; null hides the box.
    TPicturePreviewForm(QWidget* owner, TUIModel& model, TSettingsList* settings = nullptr);
    ~TPicturePreviewForm() override;

    TPicturePreview& Logic() { return logic_; }
    void SetPictureStream(const TBytes& stream) { logic_.SetPictureStream(stream); }
    void SetPictureFileName(const std::string& fileName);
    // The bitmap the picture area shows: the picture, or the mask while "Mask" is chosen.
    const TBGRABitmap& ShownBitmap();
    void FitToPicture();

    TPreviewArea* pnlInfo = nullptr;
    QPushButton* stClose = nullptr;
    QPushButton* stDelete = nullptr;
    QPushButton* stEdit = nullptr;
    QLineEdit* edtFileName = nullptr;
    QLabel* _lblFileExt = nullptr;
    QPushButton* stChangeName = nullptr;
    QCheckBox* chbMagnifier = nullptr;
    QCheckBox* chbDoNotShowAgain = nullptr;
    QWidget* pnlMaskEdit = nullptr;
    QWidget* pnlMaskEditOverlay = nullptr;
    QPushButton* btnFiltrano = nullptr;
    // "A", "B", "C": their drop-down part offers "Restore Preset %s" and "Save Preset %s"; no action yet.
    std::array<QToolButton*, 3> PresetButtons{};
    QComboBox* cbProduct = nullptr;
    QSpinBox* tbOpacity = nullptr;
    QSpinBox* tbDensity = nullptr;
    QSpinBox* tbSmooth = nullptr;
    QCheckBox* cbCliporaHDetector = nullptr;
    QRadioButton* rbBackgroundTransparent = nullptr;
    QRadioButton* rbBackgroundColor = nullptr;
    QPushButton* pnlBackgroundColor = nullptr; // shows the background colour; a click offers another
    QRadioButton* rbImage = nullptr;
    QRadioButton* rbMask = nullptr;
    QPushButton* btnSaveToDisk = nullptr;
    QPushButton* btnApplyToDirectory = nullptr;
    QTimer tmrMaskEdit;
    QWidget* Magnifier() const { return magnifier_; }
    void MagnifierClick();
    void BackgroundColorClick();
    // The colour dialog: true with Color (0xRRGGBB) set when the user chose one. Tests replace it.
    std::function<bool(std::uint32_t& color)> ChooseColor;

protected:
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void ShowMaskEdit();
    void ControlsToLogic();

    TPicturePreview logic_;
    QPointer<QWidget> magnifier_;
    TSettingsList* settings_;
    bool showing_ = false;
};
