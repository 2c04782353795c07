// TUndoRedo: the parametric edit history of a picture: the unedited picture, the applied and the
// undone commands, and the picture with the applied commands.
#pragma once

#include "bgra/bgra_bitmap.h"
#include "bgra/geometry.h"
#include "core/object.h"
#include "imageview/effect_commands.h"
#include "imaging/colour_adjustment.h"
#include "imaging/edit_command.h"
#include "imaging/edit_commands.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class TUndoRedo;

using TURCommandList = std::vector<TURCommandPtr>;
// Called with the history, an action (a command kind or a notification) and the command or null.
using TUndoRedoEvent =
    std::function<void(TUndoRedo& sender, TUndoRedoAction action, const TURCommandPtr& command)>;

// One entry of an operation list: the command's name and ID, and for the multi-picture list whether
// it is applied to the other pictures.
struct TOperationListItem {
    std::string Name;
    std::string ID;
    bool Checked = false;

    friend bool operator==(const TOperationListItem& a, const TOperationListItem& b) {
        return a.Name == b.Name && a.ID == b.ID && a.Checked == b.Checked;
    }
};
using TOperationList = std::vector<TOperationListItem>;

class TUndoRedo : public TObject {
public:
    // Applied commands, oldest first.
    TURCommandList UndoList;
    // Undone commands, the next one to redo last.
    TURCommandList RedoList;
    // Null until AddOriginalBitmap. CurrentBitmap is OriginalBitmap with the UndoList applied.
    std::unique_ptr<TBGRABitmap> OriginalBitmap;
    std::unique_ptr<TBGRABitmap> CurrentBitmap;
    TUndoRedoEvent OnStateChange;
    TUndoRedoEvent OnExecute;
    TUndoRedoEvent OnUnExecute;
    // -1: no limit; otherwise the oldest command beyond it is folded into OriginalBitmap.
    std::int32_t MaxCount;
    // At most one command per action (and ID): a new one replaces the old.
    bool UniqueKind;
    // Set by AddCommand, cleared by SortByOrder.
    bool NeedsSort = false;
    // Raised by AddCommand, lowered only by DeleteCommand: the number of commands the owners replay.
    std::int32_t AddedCount = 0;
    // Handed to every Execute (the ghost command reads the picture size from it).
    std::int64_t Context = 0;
    bool ShowOriginalEntry = false;
    // The name of the original picture's entry, "<original>" in the current language.
    static std::string OriginalName();

    TUndoRedo(bool uniqueKind, std::int32_t maxCount);

    // Starts a new history on a copy of the bitmap. The copies share the bitmap's pixels until they are
    // changed (TBGRABitmap::SharedCopy), so a new history costs no memory of its own.
    void AddOriginalBitmap(const TBGRABitmap& bitmap);
    void AddCommand(const TURCommandPtr& command, TUndoRedoAction action, bool execute,
                    const std::string& id);
    // With UniqueKind only: removes the first matching command of UndoList.
    void DeleteCommand(TUndoRedoAction action, const std::string& id);
    // Removes the first matching command of each list.
    void RemoveCommand(TUndoRedoAction action, const std::string& id);
    void Undo();
    void Redo();
    // Drops every command; the original stays.
    void Clear();
    // Makes the first `level` commands of both lists the applied ones; nothing for 0 or less.
    void SetUndoLevel(std::int32_t level);
    // The exchange sort by default order over the first AddedCount commands (not stable).
    void SortByOrder();

    std::int32_t GetCount() const { return std::int32_t(UndoList.size() + RedoList.size()); }
    std::int32_t GetUndoCount() const { return std::int32_t(UndoList.size()); }
    std::int32_t GetRedoCount() const { return std::int32_t(RedoList.size()); }
    bool IsNextRedoAction(TUndoRedoAction action) const;

    // Name and ID of every command of UndoList, then of RedoList in stored order.
    TOperationList GetOperationNames() const;
    // With clear: empties the list and, with ShowOriginalEntry, starts it with OriginalName.
    void FillOperationList(TOperationList& list, bool clear) const;
    // The multi-picture capable commands, checked when active.
    void FillMultiPicturesOperationList(TOperationList& list, bool clear) const;
    // Appends the multi-picture active commands of UndoList, then of RedoList.
    void GetMultiPicturesCommands(TURCommandList& list) const;
    void SetMultiPicturesExcluded(const std::string& id, bool excluded);

    // Add operations: each creates its command with UniqueKind, an empty ID and the order.
    void AddRotate(float angle, std::uint8_t red, std::uint8_t green, std::uint8_t blue, std::uint8_t alpha,
                   bool execute, std::int16_t order = -1);
    void AddTransparent(std::int32_t tolerance, std::uint8_t red, std::uint8_t green, std::uint8_t blue,
                        std::uint8_t backgroundRed, std::uint8_t backgroundGreen, std::uint8_t backgroundBlue,
                        std::uint8_t backgroundAlpha, bool execute, std::int16_t order = -1);
    void AddObjectDetection(std::int32_t value, const TObjectDetectionPoints& points, bool keepTransparency,
                            std::uint8_t backgroundRed, std::uint8_t backgroundGreen,
                            std::uint8_t backgroundBlue, std::uint8_t backgroundAlpha, bool execute,
                            std::int16_t order = -1, const TBGRABitmap* brushMask = nullptr);
    void AddAdjust(const TColorAdjustRecord& adjust, bool execute, std::int16_t order = -1);
    void AddCrop(const TRect& rect, bool removeBackgroundOnly, bool execute, std::int16_t order = -1);
    void AddResize(const TRect& target, TPoint previousResolution, TPoint newResolution, bool execute,
                   std::int16_t order = -1);
    // The command carries the ID (an overlay's name), so a later one of that ID replaces it.
    void AddTextAndWatermark(TPoint position, const TBGRABitmap& overlay, bool execute, const std::string& id,
                             std::int16_t order = -1);
    // Drops any background-type command of either list first.
    void AddBackgroundType(TBGRAPixel color, std::int32_t backgroundType, bool execute,
                           std::int16_t order = -1);
    void AddShadow(const TShadowParameters& parameters, bool execute, std::int16_t order = -1);
    void AddTexture(const TBGRABitmap* texture, const TTextureParameters& parameters, bool execute,
                    std::int16_t order = -1);
    void AddReflection(const TReflectionParameters& parameters, bool execute, std::int16_t order = -1);
    // Brush strokes: the picture after the stroke, against CurrentBitmap (the picture before it).
    void AddCloneStamp(const TBGRABitmap& after, bool execute, std::int16_t order = -1);
    void AddSmudge(const TBGRABitmap& after, bool execute, std::int16_t order = -1);
    void AddEraser(const TBGRABitmap& after, bool execute, std::int16_t order = -1);

    // The capture program's own operations.
    // The first command of UndoList of that kind, whatever UniqueKind says; null when there is none.
    TURCommandPtr FindCommandByKind(TUndoRedoAction kind) const;
    // With UniqueKind: whether UndoList holds a ghost command.
    bool HasGhost() const;
    void AddGhost(const TBGRABitmap& ghost, bool execute);
    std::shared_ptr<TURMaskAndPictureCommand> AddMaskAndPicture(std::int32_t mode);
    std::shared_ptr<TURBackgroundRemovalCommand> AddBackgroundRemoval();
    // With UniqueKind: every Transparent and ObjectDetection command is replaced by a copy with the
    // new background colour (packed BGRA, alpha in the high byte).
    void ChangeBackgroundColor(std::uint32_t color);

    // The operation file. Saving an empty history writes nothing; otherwise the file is replaced only
    // by a completely written one. Throws TOperationFileException.
    void SaveOperationsToFile(const std::string& fileName);
    // Replaces the commands by the file's, applying each. A file that cannot be read or parsed throws
    // before anything changes; a damaged operation throws after the ones before it were added. The
    // result lists what was passed over (unknown operations, missing side files); each is logged.
    std::vector<std::string> LoadOperationsFromFile(const std::string& fileName);

private:
    void StateChange(TUndoRedoAction action, const TURCommandPtr& command = nullptr);
    void ExecuteOn(std::unique_ptr<TBGRABitmap>& bitmap, const TURCommandPtr& command);
    void RestartFromOriginal();
    void AddStroke(const TURCommandPtr& command, TUndoRedoAction action, bool execute);
};
