#include "imaging/ghost_overlay.h"

#include "core/file_utils.h"
#include "core/logger.h"
#include "core/picture_files.h"
#include "core/text_helpers.h"
#include "imaging/picture_files.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <exception>

TTotalGhostMasks::TTotalGhostMasks() {
    SetMasks("*.jpg|*.jpeg|*.png|*.bmp");
}

void TTotalGhostMasks::SetMasks(const std::string& text) {
    Masks.clear();
    for (const std::string& part : SplitText(Separator, text))
        Masks.push_back(!part.empty() && part[0] == '.' ? "*" + part : part);
}

TTotalGhost::TTotalGhost(const std::string& folder) : Folder(folder) {}

std::vector<std::string> TTotalGhost::ListPictures() const {
    std::vector<std::string> files;
    if (Folder.empty())
        return files;
    const std::vector<std::string> names = FileNamesIn(Folder);
    for (const std::string& mask : FileMasks.Masks)
        for (const std::string& name : names)
            if (MatchesFileMask(LowerCase(name), LowerCase(mask)))
                files.push_back(IncludeTrailingPathDelimiter(Folder) + name);
    return files;
}

void TTotalGhost::BuildComposite(TBGRABitmap& composite) const {
    const std::vector<std::string> files = ListPictures();
    if (files.empty())
        return;
    TPoint resolution;
    const auto load = [&](const std::string& file, TBGRABitmap& into) {
        try {
            LoadPictureWithResolution(file, into, resolution);
            return true;
        } catch (const std::exception& error) {
            Log(this, std::string("Loading or Blending error: \"\"") + error.what() + "\"");
            return false;
        }
    };
    load(files[0], composite);
    const int count = int(files.size());
    int n = count - 1;
    double step = 1;
    if (count > MaxPictures && MaxPictures > 1) {
        n = MaxPictures - 1;
        step = std::nearbyint(double(count - 1) / (MaxPictures - 1) * 10000) / 10000;
    }
    for (int i = 1; i <= n; ++i) {
        const int index = std::clamp(int(std::nearbyint(step * i)), 0, count - 1);
        TBGRABitmap picture;
        if (load(files[size_t(index)], picture))
            composite.BlendImage(0, 0, picture, TBlendOperation::boDarken);
    }
}

void TTotalGhost::BuildGhostBitmap() {
    if (!Overlay)
        Overlay = std::make_unique<TBGRABitmap>();
    if (!Composite) {
        Composite = std::make_unique<TBGRABitmap>();
        BuildComposite(*Composite);
    }
    *Overlay = *Composite;
}

TBGRABitmap& TTotalGhost::GetGhostBitmap() {
    if (!Overlay)
        BuildGhostBitmap();
    return *Overlay;
}

void TTotalGhost::Apply(TBGRABitmap& picture) {
    if (Disabled)
        return;
    TBGRABitmap& overlay = GetGhostBitmap();
    if (overlay.Empty() || picture.Empty())
        return;
    overlay.AlphaFillRect(TRect{0, 0, overlay.Width() - 2, overlay.Height() - 2}, Opacity);
    const TBGRABitmap stretched =
        overlay.Resample(picture.Width(), picture.Height(), TResampleMode::rmSimpleStretch);
    picture.PutImage(0, 0, stretched, TDrawMode::dmDrawWithTransparency);
}
