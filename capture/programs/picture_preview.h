// The captured-picture preview's logic: the picture shown and its place in the picture area, the window
// size that fits it, the magnifier's region, renaming and deleting the picture with its mask, and handing
// it to the picture editor or the image-tools host. The mask edit of its work folder comes with it.
#pragma once

#include "bgra/bgra_bitmap.h"
#include "core/geometry.h"
#include "core/records.h"
#include "programs/mask_edit.h"

#include <functional>
#include <memory>
#include <string>

struct TFiltranoParams;
class TUIModel;

// Where a picture is drawn in the picture area: fitted with its aspect ratio and centred.
struct TPreviewDrawArea {
    int Left = 0;
    int Top = 0;
    int Width = 0;
    int Height = 0;
    double Scale = 0; // picture pixels per screen pixel
};
TPreviewDrawArea FitPictureInArea(int pictureWidth, int pictureHeight, int areaWidth, int areaHeight);

// The preview window's size for a picture: as high as the area's width gives, else 500 high, and 500 wide
// when wider than the screen.
TSize FitPreviewWindow(int pictureWidth, int pictureHeight, int areaWidth, int formWidth, int bottomBarHeight,
                       int screenWidth, int screenHeight);

// The picture region the magnifier shows 1:1: centred on the point under the mouse (outside: the centre).
TRect MagnifierRegion(int mouseX, int mouseY, const TPreviewDrawArea& area, int pictureWidth, int pictureHeight,
                      int magnifierWidth, int magnifierHeight);

class TPicturePreview {
public:
    explicit TPicturePreview(TUIModel& model);

    void SetPictureStream(const TBytes& stream);
    void SetPictureFileName(const std::string& fileName);
    const std::string& FileName() const { return fileName_; }
    // "Picture Preview" until a file is shown, then "<file name> - Preview".
    std::string Caption() const;

    // The name edit (without extension) and the extension label.
    std::string EditedName;
    std::string Extension;
    // Renames to EditedName (with its mask). False when nothing was renamed.
    bool ChangeName();
    // Asks and deletes the picture with its mask; true when deleted (the preview then closes).
    bool DeletePicture();
    // The picture editor (the main window's) and the image-tools host with the mask editor.
    void EditPicture();
    void OpenImageTools();
    // Whether a key may be typed into the name edit.
    static bool AcceptNameKey(char key) { return key == 27 || key == 13 || IsNameKey(key); }

    TBGRABitmap PictureBitmap;
    TMaskEdit MaskEdit;
    std::function<void()> OnPictureDeleted;
    std::function<void()> OnPictureRenamed;
    std::function<void()> OnPictureChanged; // fit the window and paint again
    std::function<void()> OnClose;
    // Opens the picture in the picture editor; by default the program's.
    std::function<void(const std::string& fileName)> OpenInEditor;
    // Starts the image-tools host; by default on its own thread.
    std::function<void(std::unique_ptr<TFiltranoParams>)> StartImageTools;

private:
    static bool IsNameKey(char key);
    void Close();

    TUIModel& model_;
    std::string fileName_;
    TBytes stream_;
};
