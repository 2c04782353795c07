#include "imageview/brush_commands.h"

#include "core/format.h"
#include "core/logger.h"

namespace {

constexpr TEditCommandKind ImageDiffKind{
    udaBrushColor, "Image Diff", "Image Diff", "commonstringsunit.rscommandimagediff", 1, true};
constexpr TEditCommandKind CloneStampKind{
    udaCloneStamp, "Clone Stamp", "Image Diff", "commonstringsunit.rscommandimagediff", 6, true};
constexpr TEditCommandKind SmudgeKind{
    udaSmudge, "Smudge", "Image Diff", "commonstringsunit.rscommandimagediff", 6, true};
constexpr TEditCommandKind EraserKind{
    udaEraser, "Eraser", "Image Diff", "commonstringsunit.rscommandimagediff", 6, true};

} // namespace

TURImageDiffCommand::TURImageDiffCommand(const TBGRABitmap* before, const TBGRABitmap* after, bool uniqueKind,
                                         const std::string& id, std::int16_t order)
    : TURImageDiffCommand(ImageDiffKind, before, after, uniqueKind, id, order) {}

TURImageDiffCommand::TURImageDiffCommand(const TEditCommandKind& kind, const TBGRABitmap* before,
                                         const TBGRABitmap* after, bool uniqueKind, const std::string& id,
                                         std::int16_t order)
    : TURBaseCommand(kind, uniqueKind, id, order), strokeDiff_(after, before) {
    strokeDiff_.Compress();
}

void TURImageDiffCommand::Execute(TBGRABitmap& bitmap, std::int64_t) {
    const TBGRABitmap before = bitmap;
    bitmap = ApplyImageDiff(&before, &strokeDiff_, true).value_or(TBGRABitmap());
    undoDiff_ = std::make_unique<TImageDiff>(&before, &bitmap);
    undoDiff_->Compress();
    Log(this, FORMAT("UndoRedo - Execute: %s", GetName()));
}

void TURImageDiffCommand::UnExecute(TBGRABitmap& bitmap) {
    bitmap = ApplyImageDiff(&bitmap, undoDiff_.get(), true).value_or(TBGRABitmap());
}

TJSONObject TURImageDiffCommand::SaveToJSON() {
    return TJSONObject{{"Name", GetName()}};
}

TURCloneStampCommand::TURCloneStampCommand(const TBGRABitmap* before, const TBGRABitmap* after,
                                           bool uniqueKind, const std::string& id, std::int16_t order)
    : TURImageDiffCommand(CloneStampKind, before, after, uniqueKind, id, order) {}

TURSmudgeCommand::TURSmudgeCommand(const TBGRABitmap* before, const TBGRABitmap* after, bool uniqueKind,
                                   const std::string& id, std::int16_t order)
    : TURImageDiffCommand(SmudgeKind, before, after, uniqueKind, id, order) {}

TUREraserCommand::TUREraserCommand(const TBGRABitmap* before, const TBGRABitmap* after, bool uniqueKind,
                                   const std::string& id, std::int16_t order)
    : TURImageDiffCommand(EraserKind, before, after, uniqueKind, id, order) {}
