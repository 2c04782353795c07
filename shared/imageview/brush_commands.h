// Brush strokes in the edit history: each stroke kept as the pixel difference it made, so that it
// can be undone and redone exactly without replaying the other commands.
#pragma once

#include "bgra/bgra_bitmap.h"
#include "imageview/image_diff.h"
#include "imaging/edit_command.h"

#include <cstdint>
#include <memory>
#include <string>

class TURImageDiffCommand : public TURBaseCommand {
public:
    // The stroke's difference between the pictures before and after it (either may be missing).
    TURImageDiffCommand(const TBGRABitmap* before, const TBGRABitmap* after, bool uniqueKind,
                        const std::string& id, std::int16_t order);

    bool IsMultiPicturesCapable() const override { return false; }
    // The stroked picture, at the size of the picture after the stroke; keeps what undoes it.
    void Execute(TBGRABitmap& bitmap, std::int64_t context) override;
    // The picture before the last Execute; a copy when there was none.
    void UnExecute(TBGRABitmap& bitmap) override;
    // Only the "Name": strokes are not stored in the operation file.
    TJSONObject SaveToJSON() override;
    void LoadFromJSON(const TJSONObject&) override {}

    const TImageDiff& StrokeDiff() const { return strokeDiff_; }

protected:
    TURImageDiffCommand(const TEditCommandKind& kind, const TBGRABitmap* before, const TBGRABitmap* after,
                        bool uniqueKind, const std::string& id, std::int16_t order);

private:
    TImageDiff strokeDiff_;
    std::unique_ptr<TImageDiff> undoDiff_;
};

class TURCloneStampCommand : public TURImageDiffCommand {
public:
    TURCloneStampCommand(const TBGRABitmap* before, const TBGRABitmap* after, bool uniqueKind,
                         const std::string& id, std::int16_t order);
};

class TURSmudgeCommand : public TURImageDiffCommand {
public:
    TURSmudgeCommand(const TBGRABitmap* before, const TBGRABitmap* after, bool uniqueKind,
                     const std::string& id, std::int16_t order);
};

class TUREraserCommand : public TURImageDiffCommand {
public:
    TUREraserCommand(const TBGRABitmap* before, const TBGRABitmap* after, bool uniqueKind,
                     const std::string& id, std::int16_t order);
};
