// TTextWatermarkToolPanel: the capture program's text-and-watermark tool: one text and one watermark box
// laid over the live view, each recorded as a text-and-watermark command of the live-view editing program
// under its name whenever it changes or moves.
#pragma once

#include "bgra/bgra_bitmap.h"
#include "bgra/geometry.h"

#include <QFont>
#include <QObject>

#include <functional>
#include <map>
#include <memory>
#include <string>

class QComboBox;
class QPlainTextEdit;
class TBCButton;
class TCameraManager;
class TCDCheckBox;
class TCDSpinEdit;
class TCDTrackBar;
class TImageOperations;
class TImageViewWidget;
class TPanel;
class TTextAndWatermarkWidget;
class TUIModel;

class TTextWatermarkToolPanel : public QObject {
    Q_OBJECT

public:
    TTextWatermarkToolPanel(QWidget* toolArea, TImageViewWidget& view, TImageOperations& operations,
                            TUIModel& model, TCameraManager& cameras);
    ~TTextWatermarkToolPanel() override;

    TPanel* pnlTextWatermarkToolbar = nullptr; // tag 466
    TCDCheckBox* cbAddText = nullptr;
    QPlainTextEdit* mmoText = nullptr;
    TBCButton* btnFontSelect = nullptr;
    TCDSpinEdit* edtFontSize = nullptr;
    QWidget* pnlFontColor = nullptr;
    QComboBox* cbTextAlign = nullptr;
    TCDTrackBar* tbTextOpacity = nullptr;
    TCDSpinEdit* edtTextRotation = nullptr;
    TCDCheckBox* cbAddWatermark = nullptr;
    TBCButton* btnWatermerk = nullptr;
    TBCButton* btnRemoveWatermark = nullptr;
    TCDTrackBar* tbWatermarkOpacity = nullptr;
    TCDCheckBox* cbGreyscale = nullptr;
    TCDSpinEdit* edtWatermarkRotation = nullptr;

    // Handlers, callable by tests.
    void cbAddTextChange();
    void cbAddWatermarkChange();
    void actAddWatermarkExecute();
    void actRemoveWatermarkExecute();
    void btnFontSelectClick();
    void pnlFontColorClick();
    void UpdateTextObject();
    void UpdateWatermarkObject();
    // The editing program's reset: both boxes unchecked, and the text and the watermark gone also when
    // they came from the watermark button rather than the box.
    void Reset();
    // Shows or hides the text and the watermark over the picture; their commands stay.
    void SetObjectsVisible(bool visible);
    // The object of that name; null when there is none.
    TTextAndWatermarkWidget* FindObject(const std::string& name) const;
    // Where a box stands over the picture view, as its command records it.
    TPoint ObjectPosition(TTextAndWatermarkWidget& object) const;

    // The dialogs; tests replace them. Each answers false when cancelled.
    std::function<bool(QFont& font)> ChooseFont;
    std::function<bool(TBGRAPixel& color)> ChooseColor;
    std::function<bool(std::string& fileName)> OpenPictureFile;

    QFont Font{"Arial", 10};
    TBGRAPixel FontColor{0, 0, 0, 255};
    std::string WatermarkFile;

private:
    TTextAndWatermarkWidget* CreateObject(bool text);
    void RemoveObject(const std::string& name);
    void RecordCommand(TTextAndWatermarkWidget& object);
    void ShowFont();
    // Runs a dialog with the live-view timer standing still.
    template <class Dialog> bool WithLiveViewStopped(Dialog&& dialog);

    TImageViewWidget& view_;
    TImageOperations& operations_;
    TUIModel& model_;
    TCameraManager& cameras_;
    std::map<std::string, std::unique_ptr<TTextAndWatermarkWidget>> objects_;
};
