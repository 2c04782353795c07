// TTexturePanel: the texture page of the extra features: the texture picture with its preview square,
// stretched, centred or tiled, grey or not, with an opacity and an optional colour under it, and the
// texture laid under the picture.
#pragma once

#include "bgra/bgra_pixel.h"
#include "bgra/geometry.h"

#include <QObject>
#include <QPixmap>
#include <QTimer>

#include <string>

class TBCButton;
class TCDCheckBox;
class TCDRadioButton;
class TCDTrackBar;
class TForm1;
class TImage;
class TPanel;

// Where a texture of Width x Height lands in a preview of PreviewWidth x PreviewHeight, keeping its ratio.
TRect TexturePreviewRect(int width, int height, int previewWidth, int previewHeight);

class TTexturePanel : public QObject {
    Q_OBJECT

public:
    TTexturePanel(TForm1& form, QWidget* featureArea);

    TPanel* pnlTexture = nullptr;
    TCDCheckBox* cbTexture = nullptr;
    TBCButton* btnSelectTexture = nullptr;
    TBCButton* btnRemoveTexture = nullptr;
    TImage* imgTexturePreview = nullptr;
    TCDRadioButton* rbTextureStretch = nullptr;
    TCDRadioButton* rbTextureCenter = nullptr;
    TCDRadioButton* rbTextureTile = nullptr;
    TCDCheckBox* cbTextureGrayscale = nullptr;
    TPanel* _pnlTextureColor = nullptr;
    TBCButton* btnRemoveTextureColor = nullptr;
    TCDTrackBar* _tbTextureOpacity = nullptr;
    TBCButton* TextureApply = nullptr;
    QTimer tmrTextureCommand;
    TBGRAPixel TextureColor = BGRAWhite;
    // What the settings save writes as "TextureFileName": the loaded texture's path, else a hint text.
    std::string TextureHint = "Select texture";

    void LoadTexture(const std::string& fileName);
    void btnSelectTextureClick();
    void btnRemoveTextureClick();
    void DrawPreview();
    void cbTextureChange();
    void cbTextureGrayscaleChange();
    void TextureParametersChange();
    void _pnlTextureColorClick();
    void btnRemoveTextureColorClick();
    void _tbTextureOpacityChange();
    void tmrTextureCommandTimer();
    void ShowParameters();
    void TextureApplyClick();

private:
    TForm1& form_;
    bool showing_ = false;
};
