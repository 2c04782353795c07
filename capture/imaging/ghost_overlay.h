// TTotalGhost: a faint composite of the pictures already taken in a folder, drawn over live pictures.
#pragma once

#include "bgra/bgra_bitmap.h"
#include "core/object.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// File masks: a star, a dot and an extension each.
class TTotalGhostMasks {
public:
    std::vector<std::string> Masks;
    char Separator = '|';

    // "*.jpg|*.jpeg|*.png|*.bmp".
    TTotalGhostMasks();
    // Replaces the masks by the parts of the text; a part beginning with "." gets "*" in front.
    void SetMasks(const std::string& text);
};

class TTotalGhost : public TObject {
public:
    std::unique_ptr<TBGRABitmap> Composite; // built on first use
    std::int32_t MaxPictures = 12;
    bool Disabled = true;
    std::unique_ptr<TBGRABitmap> Overlay; // the copy of the composite that is drawn
    std::string Folder;
    std::uint8_t Opacity = 70;
    TTotalGhostMasks FileMasks;

    explicit TTotalGhost(const std::string& folder);

    // The overlay, built first when there is none.
    TBGRABitmap& GetGhostBitmap();
    void BuildGhostBitmap();
    // Draws the overlay over the picture with Opacity, stretched to its size; nothing while Disabled.
    void Apply(TBGRABitmap& picture);

    // The folder's pictures matching the masks (extensions without regard to case), mask by mask,
    // each folder's names in order.
    std::vector<std::string> ListPictures() const;

private:
    void BuildComposite(TBGRABitmap& composite) const;
};
