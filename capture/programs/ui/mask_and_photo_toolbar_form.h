// The Mask & Photo toolbar: the mode drop-down, the scrolling list of preset tiles, the current preset's
// name, description and tile picture, the Picture and Mask tabs, and the preset commands.
#pragma once

#include "programs/mask_and_photo_toolbar.h"
#include "toolbars/base_tool_bar_form.h"

#include <QImage>
#include <QTimer>

#include <memory>
#include <vector>

class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class TBCButton;
class TCDTrackBar;
class TImage;
class TUIModel;

// One tile of the preset list: the preset's picture and name on the list's background.
class TPresetTile : public QWidget {
    Q_OBJECT

public:
    TPresetTile(QWidget* parent, int index);
    void SetTile(const QImage& picture, const QString& name, bool selected, const QImage& background);
    int Index() const { return index_; }
    std::function<void(int index)> OnClick;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    int index_;
    QImage picture_;
    QImage background_;
    QString name_;
    bool selected_ = false;
};

class TMaskAndPhotoToolbarForm : public TBaseToolBarForm {
    Q_OBJECT

public:
    // Makes its own logic (and with it the background-removal capture driver).
    TMaskAndPhotoToolbarForm(QWidget* owner, TVyxBGRAImageManipulation* imageManipulation, TUIModel* uiModel,
                             const TImageOperations* imageOperations);
    // Shows logic that the caller owns; the logic may outlive the form, which unhooks itself when it goes.
    TMaskAndPhotoToolbarForm(QWidget* owner, TVyxBGRAImageManipulation* imageManipulation,
                             TMaskAndPhotoToolbar& logic);
    ~TMaskAndPhotoToolbarForm() override;

    void ResetTool() override {}
    TMaskAndPhotoToolbar& Logic() { return *logic_; }

    // ---- controls ----
    TPanel* pnlMaskAndPhotoPresetsToolbar = nullptr;
    QComboBox* _cbMaskAndPictureMode = nullptr;
    TImage* imgMaskAndPictureQuestion = nullptr;
    TBCButton* btnMaskAndPhotoNew = nullptr;
    QWidget* pnlPresetContainer = nullptr;
    QWidget* pnlPresetsPanel = nullptr;
    TCDTrackBar* _tbPresetContainerTrackBar = nullptr;
    TPanel* pnlMaskAndPhotoSettingsToolbar = nullptr;
    QWidget* pnlMaskAndPhotoFields = nullptr;
    QLineEdit* edtPresetName = nullptr;
    QPlainTextEdit* mmPresetDescription = nullptr;
    TImage* imgMaskAndPicturePresetImage = nullptr;
    TImage* imgMaskAndPicturePresetImageClose = nullptr;
    TBCButton* btnPictureMode = nullptr;
    TBCButton* btnMaskMode = nullptr;
    TBCButton* btnMaskAndPhotoSave = nullptr;
    TBCButton* btnMaskAndPhotoCancel = nullptr;
    TBCButton* btnMaskAndPhotoClone = nullptr;
    TBCButton* btnMaskAndPhotoDelete = nullptr;
    TBCButton* btnMaskAndPhotoRestore = nullptr;
    TBCButton* btnMaskAndPhotoExport = nullptr;
    TBCButton* btnMaskAndPhotoImport = nullptr;
    QTimer tmrHideImagePresetClose;
    QTimer tmrPictureMaskTabsDisabledWait;
    const std::vector<TPresetTile*>& Tiles() const { return tiles_; }

    // ---- handlers ----
    void RebuildTiles();
    void ScrollPresets(int position, bool setTrackBar);
    void ShowFields();
    void ShowTabs();
    // The tile picture's close icon shows while the mouse is over a set picture, for the timer's time.
    void ImageMouseEnter();
    void ImageMouseLeave();

protected:
    // The tile picture's mouse enter and leave; a resized tile area scrolls to the start of the list.
    bool eventFilter(QObject* watched, QEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void Run(void (TMaskAndPhotoToolbar::*command)());
    void DrawTile(int index, bool selected);
    QImage TilePicture(const std::string& base64) const;

    TMaskAndPhotoToolbarForm(QWidget* owner, TVyxBGRAImageManipulation* imageManipulation,
                             std::unique_ptr<TMaskAndPhotoToolbar> owned, TMaskAndPhotoToolbar* logic);

    std::unique_ptr<TMaskAndPhotoToolbar> ownedLogic_;
    TMaskAndPhotoToolbar* logic_ = nullptr;
    std::vector<TPresetTile*> tiles_;
    QImage gradient_;
    bool showing_ = false;
};
