#include "programs/picture_preview.h"

#include "camera/camera_event.h"
#include "core/app_paths.h"
#include "core/file_utils.h"
#include "core/format.h"
#include "core/message_box.h"
#include "core/logger.h"
#include "core/picture_files.h"
#include "core/resource_strings.h"
#include "core/text_helpers.h"
#include "core/ui_model.h"
#include "imaging/filtrano_launch.h"
#include "imaging/jpeg_codec.h"
#include "imaging/opencv_bridge.h"
#include "imaging/picture_editor_launch.h"
#include "imaging/outside_libraries.h"
#include "imaging/png_codec.h"
#include "programs/capture_devices.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

namespace fs = std::filesystem;

namespace {

constexpr TResourceString rsPicturePreviewCaption{"picturepreview.rspicturepreviewcaption", "Picture Preview"};
constexpr TResourceString rsPicturePreviewOfFile{"picturepreview.rspicturepreviewoffile", "%s - Preview"};
constexpr TResourceString rsInvalidFileName{"picturepreview.rsinvalidfilename",
    "File name contains invalid characters!"};
constexpr TResourceString rsOverwriteQuestion{"picturepreview.rsoverwritequestion",
    "File with that name exists. Should be overwritten?"};
constexpr TResourceString rsThePictureCannotBeRenamed{"picturepreview.rsthepicturecannotberenamed",
    "The picture cannot be renamed."};
constexpr TResourceString rsDeletePictureQuestion{"picturepreview.rsdeletepicturequestion",
    "Are you sure to delete this picture?"};
constexpr TResourceString rsThePictureCannotBeDeleted{"picturepreview.rsthepicturecannotbedeleted",
    "The picture cannot be deleted."};

int RoundHalfEven(double value) {
    return static_cast<int>(std::nearbyint(value));
}

} // namespace

TPreviewDrawArea FitPictureInArea(int pictureWidth, int pictureHeight, int areaWidth, int areaHeight) {
    TPreviewDrawArea area;
    if (pictureWidth <= 0 || pictureHeight <= 0 || areaWidth <= 0 || areaHeight <= 0) {
        return area;
    }
    const double scale = std::min(static_cast<double>(areaWidth) / pictureWidth,
                                  static_cast<double>(areaHeight) / pictureHeight);
    area.Width = std::max(1, RoundHalfEven(pictureWidth * scale));
    area.Height = std::max(1, RoundHalfEven(pictureHeight * scale));
    area.Left = (areaWidth - area.Width) / 2;
    area.Top = (areaHeight - area.Height) / 2;
    area.Scale = static_cast<double>(pictureWidth) / area.Width;
    return area;
}

TSize FitPreviewWindow(int pictureWidth, int pictureHeight, int areaWidth, int formWidth, int bottomBarHeight,
                       int screenWidth, int screenHeight) {
    TSize size{formWidth, 0};
    if (pictureWidth <= 0 || pictureHeight <= 0) {
        return size;
    }
    size.cy = static_cast<int>(static_cast<double>(areaWidth) / pictureWidth * pictureHeight) + bottomBarHeight;
    const double aspect = static_cast<double>(pictureWidth) / pictureHeight;
    if (size.cy > screenHeight - bottomBarHeight) {
        size.cy = 500;
        size.cx = std::max(500, RoundHalfEven(500 * aspect));
    }
    if (size.cx > screenWidth) {
        size.cx = 500;
        size.cy = std::max(200, RoundHalfEven(500 / aspect));
    }
    return size;
}

TRect MagnifierRegion(int mouseX, int mouseY, const TPreviewDrawArea& area, int pictureWidth, int pictureHeight,
                      int magnifierWidth, int magnifierHeight) {
    int x = pictureWidth / 2;
    int y = pictureHeight / 2;
    const bool over = mouseX >= area.Left && mouseY >= area.Top && mouseX < area.Left + area.Width &&
                      mouseY < area.Top + area.Height;
    if (over && mouseX >= 0 && mouseY >= 0) {
        x = static_cast<int>((mouseX - area.Left) * area.Scale);
        y = static_cast<int>((mouseY - area.Top) * area.Scale);
    }
    const int left = x - magnifierWidth / 2;
    const int top = y - magnifierHeight / 2;
    return TRect{left, top, left + magnifierWidth, top + magnifierHeight};
}

TPicturePreview::TPicturePreview(TUIModel& model)
    : MaskEdit(model), OpenInEditor([](const std::string& fileName) { OpenPictureInEditor(fileName); }),
      StartImageTools([](std::unique_ptr<TFiltranoParams> params) { OpenFiltranoHost(std::move(params)); }),
      model_(model) {}

bool TPicturePreview::IsNameKey(char key) {
    return IsValidFileNameChar(key);
}

std::string TPicturePreview::Caption() const {
    return fileName_.empty() ? rsPicturePreviewCaption.Text()
                             : FORMAT(rsPicturePreviewOfFile.Text(), fs::path(fileName_).filename().string());
}

void TPicturePreview::SetPictureStream(const TBytes& stream) {
    stream_ = stream;
    if (stream_.empty()) {
        return;
    }
    static const std::uint8_t pngSignature[] = {0x89, 'P', 'N', 'G'};
    const bool png = stream_.size() >= 4 && std::equal(std::begin(pngSignature), std::end(pngSignature), stream_.begin());
    TBGRABitmap picture;
    try {
        if (png) {
            TVyxReaderPNG().ImageRead(stream_, picture);
        } else {
            TVyxReaderJPEG().ImageRead(stream_, picture);
        }
        PictureBitmap = std::move(picture);
    } catch (const std::exception& e) {
        Log(nullptr, std::string("The previewed picture cannot be read: ") + e.what());
    }
    if (OnPictureChanged) {
        OnPictureChanged();
    }
}

void TPicturePreview::SetPictureFileName(const std::string& fileName) {
    if (fileName == fileName_) {
        return;
    }
    fileName_ = fileName;
    if (stream_.empty()) {
        PictureBitmap = TBGRABitmap();
        if (const TIplImagePtr image = LoadIplImage(fileName, -1)) {
            IplImageToBGRABitmap(*image, PictureBitmap);
        }
        if (OnPictureChanged) {
            OnPictureChanged();
        }
    }
    MaskEdit.LoadMaskAndParams(fileName, &PictureBitmap);
    Extension = fs::path(fileName).extension().string();
    EditedName = fs::path(fileName).stem().string();
}

bool TPicturePreview::ChangeName() {
    if (!IsValidFileName(EditedName, false)) {
        AppMessageBox(rsInvalidFileName.Text(), "", MB_ICONERROR, true);
        return false;
    }
    const std::string target =
        IncludeTrailingPathDelimiter(fs::path(fileName_).parent_path().string()) + EditedName + Extension;
    if (LowerCase(target) == LowerCase(fileName_)) {
        return false;
    }
    if (PathExists(target)) {
        if (AppMessageBox(rsOverwriteQuestion.Text(), "", MB_OKCANCEL | MB_ICONEXCLAMATION,
                          true) != IDOK) {
            return false;
        }
        DeletePictureFile(target);
    }
    if (!RenamePictureFile(fileName_, target)) {
        AppMessageBox(rsThePictureCannotBeRenamed.Text(), "", MB_ICONERROR, true);
        return false;
    }
    SetPictureFileName(target);
    if (OnPictureRenamed) {
        OnPictureRenamed();
    }
    return true;
}

bool TPicturePreview::DeletePicture() {
    TCaptureDevices& devices = CaptureDevices();
    devices.SendCameraEvent(std::make_unique<TCameraEvent>(CEV_STOP_LIVE_VIEW_TIMER));
    bool deleted = false;
    if (AppMessageBox(rsDeletePictureQuestion.Text(), "Delete Picture", MB_OKCANCEL | MB_ICONQUESTION,
                      false) == IDOK) {
        deleted = DeletePictureFile(fileName_);
        if (deleted) {
            if (OnPictureDeleted) {
                OnPictureDeleted();
            }
            Close();
        } else {
            AppMessageBox(rsThePictureCannotBeDeleted.Text(), "Delete Picture", MB_ICONERROR, false);
        }
    }
    devices.SendCameraEvent(std::make_unique<TCameraEvent>(CEV_START_LIVE_VIEW_TIMER));
    return deleted;
}

void TPicturePreview::EditPicture() {
    if (OpenInEditor) {
        OpenInEditor(fileName_);
    }
    Close();
}

void TPicturePreview::OpenImageTools() {
    auto params = std::make_unique<TFiltranoParams>();
    params->SettingsFile = GetToolsHostConfigFileName();
    params->ImagePath = fileName_;
    params->LanguageSuffix = model_.ApplicationLanguage();
    params->PluginId = "maskEditor";
    if (StartImageTools) {
        StartImageTools(std::move(params));
    }
    Close();
}

void TPicturePreview::Close() {
    if (OnClose) {
        OnClose();
    }
}
