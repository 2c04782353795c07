#include "imageview/undo_redo.h"

#include "core/resource_strings.h"
#include "imageview/brush_commands.h"

#include <algorithm>
#include <utility>

namespace {

constexpr TResourceString rsCommandOriginal{"commonstringsunit.rscommandoriginal", "<original>"};

bool Matches(const TURCommandPtr& command, TUndoRedoAction action, const std::string& id) {
    return command->GetAction() == action && (id.empty() || command->GetID() == id);
}

// Removes the first matching command; whether there was one.
bool RemoveFirst(TURCommandList& list, TUndoRedoAction action, const std::string& id) {
    const auto found = std::find_if(list.begin(), list.end(),
                                    [&](const TURCommandPtr& c) { return Matches(c, action, id); });
    if (found == list.end())
        return false;
    list.erase(found);
    return true;
}

// The pixels stay shared until a command writes one of the two.
std::unique_ptr<TBGRABitmap> SharedCopyOf(const std::unique_ptr<TBGRABitmap>& bitmap) {
    return bitmap ? std::make_unique<TBGRABitmap>(bitmap->SharedCopy()) : nullptr;
}

} // namespace

TUndoRedo::TUndoRedo(bool uniqueKind, std::int32_t maxCount) : MaxCount(maxCount), UniqueKind(uniqueKind) {}

std::string TUndoRedo::OriginalName() {
    return rsCommandOriginal.Text();
}

void TUndoRedo::StateChange(TUndoRedoAction action, const TURCommandPtr& command) {
    if (OnStateChange)
        OnStateChange(*this, action, command);
}

void TUndoRedo::ExecuteOn(std::unique_ptr<TBGRABitmap>& bitmap, const TURCommandPtr& command) {
    if (bitmap)
        command->Execute(*bitmap, Context);
}

void TUndoRedo::RestartFromOriginal() {
    CurrentBitmap = SharedCopyOf(OriginalBitmap);
}

void TUndoRedo::AddOriginalBitmap(const TBGRABitmap& bitmap) {
    UndoList.clear();
    RedoList.clear();
    OriginalBitmap = std::make_unique<TBGRABitmap>(bitmap.SharedCopy());
    RestartFromOriginal();
    StateChange(udaAddOriginalBitmap);
}

void TUndoRedo::AddCommand(const TURCommandPtr& command, TUndoRedoAction action, bool execute,
                           const std::string& id) {
    DeleteCommand(action, id);
    UndoList.push_back(command);
    NeedsSort = true;
    ++AddedCount;
    if (MaxCount != -1 && std::int64_t(UndoList.size()) > MaxCount) {
        const TURCommandPtr oldest = UndoList.front();
        ExecuteOn(OriginalBitmap, oldest);
        UndoList.erase(UndoList.begin());
    }
    if (execute)
        ExecuteOn(CurrentBitmap, command);
    StateChange(action, command);
    if (!RedoList.empty()) {
        RedoList.clear();
        StateChange(udaReloadCommandsDescription);
    }
}

void TUndoRedo::DeleteCommand(TUndoRedoAction action, const std::string& id) {
    if (UniqueKind && RemoveFirst(UndoList, action, id))
        --AddedCount;
}

void TUndoRedo::RemoveCommand(TUndoRedoAction action, const std::string& id) {
    RemoveFirst(UndoList, action, id);
    RemoveFirst(RedoList, action, id);
    StateChange(udaReloadCommandsDescription);
}

void TUndoRedo::Undo() {
    if (UndoList.empty())
        return;
    const TURCommandPtr command = UndoList.back();
    if (command->CanUnExecute()) {
        if (CurrentBitmap)
            command->UnExecute(*CurrentBitmap);
    } else {
        RestartFromOriginal();
        for (size_t i = 0; i + 1 < UndoList.size(); ++i)
            ExecuteOn(CurrentBitmap, UndoList[i]);
    }
    RedoList.push_back(command);
    UndoList.pop_back();
    if (OnUnExecute)
        OnUnExecute(*this, command->GetAction(), command);
    StateChange(udaUndo);
}

void TUndoRedo::Redo() {
    if (RedoList.empty())
        return;
    const TURCommandPtr command = RedoList.back();
    ExecuteOn(CurrentBitmap, command);
    UndoList.push_back(command);
    RedoList.pop_back();
    if (OnExecute)
        OnExecute(*this, command->GetAction(), command);
    StateChange(udaRedo);
}

void TUndoRedo::Clear() {
    if (UndoList.empty() && RedoList.empty())
        return;
    UndoList.clear();
    RedoList.clear();
    RestartFromOriginal();
    StateChange(udaClear);
}

void TUndoRedo::SetUndoLevel(std::int32_t level) {
    if (level <= 0)
        return;
    const size_t applied = UndoList.size();
    const auto executeWithEvent = [this](const TURCommandPtr& command) {
        ExecuteOn(CurrentBitmap, command);
        if (OnExecute)
            OnExecute(*this, command->GetAction(), command);
    };
    RestartFromOriginal();
    if (size_t(level) > applied) {
        for (const TURCommandPtr& command : UndoList)
            executeWithEvent(command);
        const size_t moved = std::min(size_t(level) - applied, RedoList.size());
        for (size_t i = 0; i < moved; ++i)
            executeWithEvent(RedoList[RedoList.size() - 1 - i]);
        for (size_t i = 0; i < moved; ++i) {
            UndoList.push_back(RedoList.back());
            RedoList.pop_back();
        }
    } else {
        for (size_t i = 0; i < size_t(level); ++i)
            executeWithEvent(UndoList[i]);
        while (UndoList.size() > size_t(level)) {
            RedoList.push_back(UndoList.back());
            UndoList.pop_back();
        }
    }
    StateChange(udaSetUndoLevel);
}

void TUndoRedo::SortByOrder() {
    if (!NeedsSort || UndoList.size() <= 1)
        return;
    // AddedCount equals the list's length in every history that is sorted; never sort beyond it.
    const std::int64_t count = std::min<std::int64_t>(AddedCount, std::int64_t(UndoList.size()));
    for (std::int64_t i = 0; i < count - 1; ++i) {
        for (std::int64_t j = i + 1; j < count; ++j) {
            if (UndoList[j]->GetDefaultOrder() < UndoList[i]->GetDefaultOrder())
                std::swap(UndoList[i], UndoList[j]);
        }
    }
    NeedsSort = false;
}

bool TUndoRedo::IsNextRedoAction(TUndoRedoAction action) const {
    return !RedoList.empty() && RedoList.back()->GetAction() == action;
}

TOperationList TUndoRedo::GetOperationNames() const {
    TOperationList names;
    for (const TURCommandList* list : {&UndoList, &RedoList}) {
        for (const TURCommandPtr& command : *list)
            names.push_back({command->GetName(), command->GetID()});
    }
    return names;
}

void TUndoRedo::FillOperationList(TOperationList& list, bool clear) const {
    if (clear) {
        list.clear();
        if (ShowOriginalEntry)
            list.push_back({OriginalName(), std::string()});
    }
    const TOperationList names = GetOperationNames();
    list.insert(list.end(), names.begin(), names.end());
}

void TUndoRedo::FillMultiPicturesOperationList(TOperationList& list, bool clear) const {
    if (clear)
        list.clear();
    for (const TURCommandList* commands : {&UndoList, &RedoList}) {
        for (const TURCommandPtr& command : *commands) {
            if (command->IsMultiPicturesCapable())
                list.push_back({command->GetName(), command->GetID(), command->IsMultiPicturesActive()});
        }
    }
}

void TUndoRedo::GetMultiPicturesCommands(TURCommandList& list) const {
    for (const TURCommandList* commands : {&UndoList, &RedoList}) {
        for (const TURCommandPtr& command : *commands) {
            if (command->IsMultiPicturesActive())
                list.push_back(command);
        }
    }
}

void TUndoRedo::SetMultiPicturesExcluded(const std::string& id, bool excluded) {
    for (TURCommandList* commands : {&UndoList, &RedoList}) {
        for (const TURCommandPtr& command : *commands) {
            if (command->GetID() == id) {
                command->SetMultiPicturesExcluded(excluded);
                StateChange(udaReloadCommandsDescription);
                return;
            }
        }
    }
}

void TUndoRedo::AddRotate(float angle, std::uint8_t red, std::uint8_t green, std::uint8_t blue,
                          std::uint8_t alpha, bool execute, std::int16_t order) {
    AddCommand(
        std::make_shared<TURRotateCommand>(angle, red, green, blue, alpha, UniqueKind, std::string(), order),
        udaRotate, execute, std::string());
}

void TUndoRedo::AddTransparent(std::int32_t tolerance, std::uint8_t red, std::uint8_t green,
                               std::uint8_t blue, std::uint8_t backgroundRed, std::uint8_t backgroundGreen,
                               std::uint8_t backgroundBlue, std::uint8_t backgroundAlpha, bool execute,
                               std::int16_t order) {
    AddCommand(std::make_shared<TURTransparentCommand>(tolerance, red, green, blue, backgroundRed,
                                                       backgroundGreen, backgroundBlue, backgroundAlpha,
                                                       UniqueKind, std::string(), order),
               udaTransparent, execute, std::string());
}

void TUndoRedo::AddObjectDetection(std::int32_t value, const TObjectDetectionPoints& points,
                                   bool keepTransparency, std::uint8_t backgroundRed,
                                   std::uint8_t backgroundGreen, std::uint8_t backgroundBlue,
                                   std::uint8_t backgroundAlpha, bool execute, std::int16_t order,
                                   const TBGRABitmap* brushMask) {
    AddCommand(std::make_shared<TURObjectDetectionCommand>(value, points, keepTransparency, backgroundRed,
                                                           backgroundGreen, backgroundBlue, backgroundAlpha,
                                                           UniqueKind, std::string(), order, brushMask),
               udaObjectDetection, execute, std::string());
}

void TUndoRedo::AddAdjust(const TColorAdjustRecord& adjust, bool execute, std::int16_t order) {
    AddCommand(std::make_shared<TURAdjustCommand>(adjust, UniqueKind, std::string(), order), udaAdjust,
               execute, std::string());
}

void TUndoRedo::AddCrop(const TRect& rect, bool removeBackgroundOnly, bool execute, std::int16_t order) {
    AddCommand(std::make_shared<TURCropCommand>(rect, removeBackgroundOnly, UniqueKind, std::string(), order),
               udaCrop, execute, std::string());
}

void TUndoRedo::AddResize(const TRect& target, TPoint previousResolution, TPoint newResolution, bool execute,
                          std::int16_t order) {
    AddCommand(std::make_shared<TURResizeCommand>(target, previousResolution, newResolution, UniqueKind,
                                                  std::string(), order),
               udaResize, execute, std::string());
}

void TUndoRedo::AddTextAndWatermark(TPoint position, const TBGRABitmap& overlay, bool execute,
                                    const std::string& id, std::int16_t order) {
    AddCommand(std::make_shared<TURTextAndWatermarkCommand>(position, overlay, UniqueKind, id, order),
               udaTextAndWatermark, execute, id);
}

void TUndoRedo::AddBackgroundType(TBGRAPixel color, std::int32_t backgroundType, bool execute,
                                  std::int16_t order) {
    RemoveCommand(udaBackgroundType, std::string());
    AddCommand(
        std::make_shared<TURBackgroundTypeCommand>(color, backgroundType, UniqueKind, std::string(), order),
        udaBackgroundType, execute, std::string());
}

void TUndoRedo::AddShadow(const TShadowParameters& parameters, bool execute, std::int16_t order) {
    AddCommand(std::make_shared<TURShadowCommand>(parameters, UniqueKind, order), udaShadow, execute,
               std::string());
}

void TUndoRedo::AddTexture(const TBGRABitmap* texture, const TTextureParameters& parameters, bool execute,
                           std::int16_t order) {
    AddCommand(std::make_shared<TURTextureCommand>(texture, parameters, UniqueKind, order), udaTexture,
               execute, std::string());
}

void TUndoRedo::AddReflection(const TReflectionParameters& parameters, bool execute, std::int16_t order) {
    AddCommand(std::make_shared<TURReflectionCommand>(parameters, UniqueKind, order), udaReflection, execute,
               std::string());
}

void TUndoRedo::AddCloneStamp(const TBGRABitmap& after, bool execute, std::int16_t order) {
    AddCommand(
        std::make_shared<TURCloneStampCommand>(CurrentBitmap.get(), &after, UniqueKind, std::string(), order),
        udaCloneStamp, execute, std::string());
}

void TUndoRedo::AddSmudge(const TBGRABitmap& after, bool execute, std::int16_t order) {
    AddCommand(
        std::make_shared<TURSmudgeCommand>(CurrentBitmap.get(), &after, UniqueKind, std::string(), order),
        udaSmudge, execute, std::string());
}

void TUndoRedo::AddEraser(const TBGRABitmap& after, bool execute, std::int16_t order) {
    AddCommand(
        std::make_shared<TUREraserCommand>(CurrentBitmap.get(), &after, UniqueKind, std::string(), order),
        udaEraser, execute, std::string());
}

TURCommandPtr TUndoRedo::FindCommandByKind(TUndoRedoAction kind) const {
    const auto found = std::find_if(UndoList.begin(), UndoList.end(),
                                    [kind](const TURCommandPtr& c) { return c->GetAction() == kind; });
    return found == UndoList.end() ? nullptr : *found;
}

bool TUndoRedo::HasGhost() const {
    return UniqueKind && FindCommandByKind(udaGhost) != nullptr;
}

void TUndoRedo::AddGhost(const TBGRABitmap& ghost, bool execute) {
    AddCommand(std::make_shared<TURGhostCommand>(ghost), udaGhost, execute, std::string());
}

std::shared_ptr<TURMaskAndPictureCommand> TUndoRedo::AddMaskAndPicture(std::int32_t mode) {
    auto command = std::make_shared<TURMaskAndPictureCommand>(mode);
    AddCommand(command, udaMaskAndPicture, false, std::string());
    return command;
}

std::shared_ptr<TURBackgroundRemovalCommand> TUndoRedo::AddBackgroundRemoval() {
    auto command = std::make_shared<TURBackgroundRemovalCommand>();
    AddCommand(command, udaBackgroundRemoval, false, std::string());
    return command;
}

void TUndoRedo::ChangeBackgroundColor(std::uint32_t color) {
    if (!UniqueKind)
        return;
    const TBGRAPixel c = PackedToBGRA(color);
    const TURCommandList present = UndoList;
    for (const TURCommandPtr& command : present) {
        TObject* self = command->GetSelf();
        if (const auto* t = dynamic_cast<TURTransparentCommand*>(self)) {
            AddCommand(std::make_shared<TURTransparentCommand>(t->Tolerance, t->Color.red, t->Color.green,
                                                               t->Color.blue, c.red, c.green, c.blue, c.alpha,
                                                               true, std::string(), -1),
                       udaTransparent, false, t->GetID());
        } else if (const auto* o = dynamic_cast<TURObjectDetectionCommand*>(self)) {
            AddCommand(std::make_shared<TURObjectDetectionCommand>(o->Value, o->Points, c.alpha == 0, c.red,
                                                                   c.green, c.blue, c.alpha, true,
                                                                   std::string(), -1, nullptr),
                       udaObjectDetection, false, o->GetID());
        }
    }
}
