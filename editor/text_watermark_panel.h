// TTextWatermarkPanel: the text and watermark pages of the extra features: their overlays over the image
// view, the controls that style them, and burning an overlay into the picture.
#pragma once

#include "bgra/bgra_bitmap.h"

#include <QComboBox>
#include <QFont>
#include <QLabel>
#include <QObject>
#include <QPlainTextEdit>

#include <map>
#include <memory>
#include <string>

class TBCButton;
class TCDCheckBox;
class TCDSpinEdit;
class TCDTrackBar;
class TForm1;
class TPanel;
class TTextAndWatermarkWidget;

class TTextWatermarkPanel : public QObject {
    Q_OBJECT

public:
    TTextWatermarkPanel(TForm1& form, QWidget* featureArea);
    ~TTextWatermarkPanel() override;

    // Text page (tag 466).
    TPanel* pnlTextWatermarkText = nullptr;
    QPlainTextEdit* mmoText = nullptr;
    TBCButton* btnFontSelect = nullptr;
    TPanel* pnlFontColor = nullptr;
    TCDSpinEdit* edtFontSize = nullptr;
    QComboBox* cbTextAlign = nullptr;
    TCDTrackBar* tbTextOpacity = nullptr;
    TCDTrackBar* tbTextRotation = nullptr;
    TCDCheckBox* cbAddText = nullptr;
    TBCButton* lblTextApply = nullptr;
    // Watermark page (tag 386).
    TPanel* pnlTextWatermarkWatermark = nullptr;
    TBCButton* btnSelectWatermark = nullptr;
    TCDTrackBar* _tbWatermerkOpacity = nullptr;
    TCDTrackBar* _tbWatermerkRotation = nullptr;
    TCDCheckBox* cbGreyscale = nullptr;
    TBCButton* lblWatermarkApply = nullptr;
    TBCButton* btnRemoveWatermark = nullptr;
    TCDCheckBox* cbAddWatermark = nullptr;
    TBCButton* btnShowTextSettings = nullptr;
    TBCButton* btnShowWatermarkSettings = nullptr;

    QFont Font;
    TBGRAPixel FontColor = BGRABlack;
    std::string TextOverlayID;
    std::string WatermarkOverlayID;
    // The selected watermark file (the action's hint); empty when none.
    std::string WatermarkFile;
    bool AddWatermarkEnabled = false;
    bool RemoveWatermarkEnabled = false;

    TTextAndWatermarkWidget* FindOverlay(const std::string& id) const;
    int OverlayCount() const { return int(overlays_.size()); }
    // The font controls show the text font (when the tool opens).
    void ShowFont();
    // The tool opens: the font shows and the text panel takes its height.
    void OpenTool();
    void UpdateTextOverlay();
    void UpdateWatermarkOverlay(bool resize);
    void cbAddTextChange();
    void btnFontSelectClick();
    void pnlFontColorClick();
    void cbTextAlignChange();
    void actAddWatermarkExecute();
    void actRemoveWatermarkExecute();
    void btnShowTextWatermarkSettingsClick(TBCButton* sender);
    void ApplyOverlay(const std::string& id, bool text);
    // Blends an open overlay into a full-size copy of the picture.
    void RenderOverlay(TBGRABitmap& target, const std::string& id) const;
    // The overlay's position over the view bitmap.
    TPoint OverlayPosition(const TTextAndWatermarkWidget& overlay) const;
    // Enables the watermark action once a picture is loaded.
    void PictureLoaded();

private:
    TTextAndWatermarkWidget* CreateOverlay(std::string& idField);
    void RemoveOverlay(const std::string& id);
    void UpdateWatermarkActions();
    TForm1& form_;
    std::map<std::string, std::unique_ptr<TTextAndWatermarkWidget>> overlays_;
};
