// The edit command interface every edit history holds, and the base class of the commands.
#pragma once

#include "bgra/bgra_bitmap.h"
#include "core/object.h"
#include "core/resource_strings.h"
#include "imaging/undo_redo_action.h"

#include <cstdint>
#include <memory>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>

// An object of the operation file; keys keep the order they were written in.
using TJSONObject = nlohmann::ordered_json;

// An operation-file object the command cannot read: a key missing, of the wrong type or out of range.
// The command keeps the parameters it had.
class TEditCommandJSONException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Every list and caller sees a command through this interface; commands are shared (TURCommandPtr)
// and freed with their last reference.
class IURCommand {
public:
    virtual ~IURCommand() = default;

    virtual TUndoRedoAction GetAction() const = 0;
    // The kind's fixed name: the operation file's "Name" and the name in log lines.
    virtual std::string GetName() const = 0;
    // The kind's name shown in lists, in the current language (DisplayNameKey() in TURBaseCommand is its
    // translation key).
    virtual std::string GetDisplayName() const = 0;
    virtual bool CanUnExecute() const = 0;
    virtual bool IsMultiPicturesActive() const = 0;
    virtual bool IsMultiPicturesCapable() const = 0;
    // The implementing object, for reading the kind's fields (dynamic_cast to the class).
    virtual TObject* GetSelf() = 0;
    virtual std::string GetID() const = 0;
    virtual std::int16_t GetOrder() const = 0;
    // The kind's replay order: the sort key of the edit history.
    virtual std::int16_t GetDefaultOrder() const = 0;
    virtual void SetMultiPicturesExcluded(bool excluded) = 0;
    // Applies the command to the bitmap in place (the bitmap may be replaced by a new picture).
    virtual void Execute(TBGRABitmap& bitmap, std::int64_t context) = 0;
    virtual void UnExecute(TBGRABitmap& bitmap) = 0;
    // The command as an object of the operation file; a null value for kinds the file does not hold.
    virtual TJSONObject SaveToJSON() = 0;
    // Reads the parameters back; a bad object raises TEditCommandJSONException and changes nothing.
    virtual void LoadFromJSON(const TJSONObject& object) = 0;
};
using TURCommandPtr = std::shared_ptr<IURCommand>;

// What a kind has in common: its action, names, default order and whether it can be undone in place.
struct TEditCommandKind {
    TUndoRedoAction Action;
    const char* Name;
    const char* DisplayName;
    const char* DisplayNameKey;
    std::int16_t DefaultOrder;
    bool CanUnExecute;
};

class TURBaseCommand : public TObject, public IURCommand {
public:
    std::string ID;
    std::int16_t Order = 0;
    bool UniqueKind = false;
    bool MultiPicturesExcluded = false;

    TUndoRedoAction GetAction() const override { return kind_.Action; }
    std::string GetName() const override { return kind_.Name; }
    std::string GetDisplayName() const override {
        return TResourceString{kind_.DisplayNameKey, kind_.DisplayName}.Text();
    }
    std::string DisplayNameKey() const { return kind_.DisplayNameKey; }
    bool CanUnExecute() const override { return kind_.CanUnExecute; }
    bool IsMultiPicturesActive() const override { return IsMultiPicturesCapable() && !MultiPicturesExcluded; }
    bool IsMultiPicturesCapable() const override { return true; }
    TObject* GetSelf() override { return this; }
    std::string GetID() const override { return ID; }
    std::int16_t GetOrder() const override { return Order; }
    std::int16_t GetDefaultOrder() const override { return kind_.DefaultOrder; }
    void SetMultiPicturesExcluded(bool excluded) override { MultiPicturesExcluded = excluded; }
    void UnExecute(TBGRABitmap&) override {}

protected:
    // An empty identifier becomes a new GUID text, order -1 the kind's default order.
    TURBaseCommand(const TEditCommandKind& kind, bool uniqueKind, const std::string& id, std::int16_t order);

private:
    const TEditCommandKind& kind_;
};

// A new GUID in its text form with braces and upper-case digits.
std::string NewGUIDText();
