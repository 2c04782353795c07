// TMemTable: an in-memory table of typed fields with a record cursor, edit states, data links and its own
// file format; the presets store and the preset windows keep their records in it.
#pragma once

#include "core/object.h"

#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

// Field types, numbered as the table's file stores them.
enum TMemFieldType : std::int32_t { mftString = 1, mftInteger = 3, mftBoolean = 5 };

struct TMemFieldDef {
    std::string Name;
    TMemFieldType Type = mftString;
    std::int32_t Size = 0; // bytes of a string field; 0 for the others
};

enum TMemTableState { mtsInactive, mtsBrowse, mtsEdit, mtsInsert };

// A handler that refuses an insert silently (the record is not appended, nothing is raised further).
class TMemTableAbort : public std::runtime_error {
public:
    TMemTableAbort() : std::runtime_error("Operation aborted") {}
};

class TMemTable;

// What a control bound to the table hears: the table opened or closed, the whole table changed (records
// added, deleted, moved to), or one field (-1: the record) of the current record changed.
class TMemTableLink {
public:
    virtual ~TMemTableLink() = default;
    virtual void ActiveChanged(TMemTable& /*table*/) {}
    virtual void DataSetChanged(TMemTable& /*table*/) {}
    virtual void RecordChanged(TMemTable& /*table*/, int /*fieldIndex*/) {}
};

// Values are held as text: an integer field holds a decimal text, a Boolean field "True" or "False", and the
// empty text stands for no value in every type. A string value longer than its field is cut to the field's
// size (at a character boundary). Everything runs on one thread.
//
// The file: 32-bit little-endian integers and bytes:
//   1, field count, then per field: name length, name bytes, type, size, 0;
//   2, byte length of the record data, the records; 0.
// A record is a null-flag byte per field (1: no value) followed by the fields in order: a string field as
// Size + 1 bytes (the text, zero-filled), an integer field as 4 bytes, a Boolean field as 2 bytes (0 or 1).
class TMemTable : public TObject {
public:
    using TNotify = std::function<void(TMemTable& table)>;

    TMemTable() = default;
    TMemTable(const TMemTable&) = delete;
    TMemTable& operator=(const TMemTable&) = delete;

    // ---- fields ----
    // Appends a field; existing records get no value in it. Throws for a name already present.
    void AddField(const std::string& name, TMemFieldType type, std::int32_t size = 0);
    const std::vector<TMemFieldDef>& Fields() const { return fields_; }
    int FieldCount() const { return static_cast<int>(fields_.size()); }
    // The field's index, ignoring letter case; -1 when absent.
    int FindField(const std::string& name) const;
    bool HasField(const std::string& name) const { return FindField(name) >= 0; }

    // ---- state ----
    void Open();
    void Close();
    bool Active() const { return state_ != mtsInactive; }
    TMemTableState State() const { return state_; }

    // ---- records and the cursor ----
    int RecordCount() const { return static_cast<int>(records_.size()); }
    bool IsEmpty() const { return records_.empty(); }
    // 1-based; 0 when the table is empty.
    int RecNo() const { return current_ + 1; }
    // Moves to the record (1-based, clamped); posts a pending edit first.
    void SetRecNo(int recNo);
    void First();
    void Last();
    void Next();
    void Prior();
    // After Next on the last record (or on an empty table).
    bool Eof() const { return eof_; }
    bool Bof() const { return bof_; }

    // Appends a record at the end and edits it: BeforeInsert may refuse (TMemTableAbort), then OnNewRecord
    // fills it. A refused insert leaves the table as it was and returns false.
    bool Append();
    // Edits the current record; nothing when already editing or inserting. Throws on an empty table.
    void Edit();
    // Stores the edited record; nothing in browse state.
    void Post();
    void Cancel();
    // Deletes the current record (a pending insert is cancelled instead), then calls AfterDelete.
    void Delete();
    // Deletes every record.
    void EmptyTable();

    // ---- values of the current record (the edited one while editing) ----
    std::string FieldText(int fieldIndex) const;
    std::string FieldText(const std::string& name) const; // throws for an unknown field
    bool FieldIsNull(const std::string& name) const { return FieldText(name).empty(); }
    std::int32_t FieldInteger(const std::string& name, std::int32_t fallback = 0) const;
    // Needs edit or insert state; throws "Dataset not in edit or insert mode" otherwise. An integer or
    // Boolean field refuses a text that is no such value with "\"<text>\" is not a valid value for field
    // <name>".
    void SetFieldText(int fieldIndex, const std::string& value);
    void SetFieldText(const std::string& name, const std::string& value);
    void SetFieldInteger(const std::string& name, std::int32_t value);
    // The value of a record by its 0-based position, without moving the cursor.
    std::string RecordFieldText(int record, int fieldIndex) const;

    // ---- controls ----
    void AddLink(TMemTableLink* link);
    void RemoveLink(TMemTableLink* link);
    // While disabled (counted), the links hear nothing; enabling tells them the table changed.
    void DisableControls();
    void EnableControls();
    bool ControlsDisabled() const { return disabled_ > 0; }

    TNotify BeforeInsert;
    TNotify OnNewRecord;
    TNotify AfterDelete;

    // ---- file ----
    // Writes the fields and records; throws std::runtime_error "Unable to create file \"<path>\"" (an
    // existing file then stays as it was).
    void SaveToFile(const std::string& fileName) const;
    // Replaces the fields and records with the file's and opens the table on its first record. Throws
    // std::runtime_error "Unable to open file \"<path>\"" or "\"<path>\" is not a valid table file." (the
    // table then stays as it was).
    void LoadFromFile(const std::string& fileName);
    // The same on bytes.
    std::string SaveToBytes() const;
    void LoadFromBytes(const std::string& bytes, const std::string& sourceName);

private:
    using TRecord = std::vector<std::string>;

    void CheckActive() const;
    void CheckEditing(const char* operation) const;
    std::string Normalized(int fieldIndex, const std::string& value) const;
    const TRecord* CurrentRecord() const;
    void NotifyDataSetChanged();
    void NotifyActiveChanged();
    void NotifyRecordChanged(int fieldIndex);

    std::vector<TMemFieldDef> fields_;
    std::vector<TRecord> records_;
    TRecord buffer_;
    int current_ = -1;
    int beforeInsert_ = -1;
    bool eof_ = true;
    bool bof_ = true;
    TMemTableState state_ = mtsInactive;
    int disabled_ = 0;
    std::vector<TMemTableLink*> links_;
};
