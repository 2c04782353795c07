#include "programs/mem_table.h"

#include "core/file_utils.h"
#include "core/format.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstring>
#include <limits>

namespace {

constexpr std::int32_t MarkFields = 1;
constexpr std::int32_t MarkRecords = 2;
constexpr std::int32_t MarkEnd = 0;
constexpr std::int32_t MaxFields = 4096;
constexpr std::int32_t MaxFieldSize = 1 << 20;

bool SameText(const std::string& a, const std::string& b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

bool ParseInteger(const std::string& text, std::int32_t& value) {
    const char* first = text.data();
    const char* last = first + text.size();
    if (first != last && *first == '+') {
        ++first;
    }
    const auto result = std::from_chars(first, last, value);
    return first != last && result.ec == std::errc() && result.ptr == last;
}

// The longest prefix of at most Size bytes that does not end inside a UTF-8 character.
std::string CutUtf8(const std::string& text, std::size_t size) {
    if (text.size() <= size) {
        return text;
    }
    std::size_t end = size;
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) {
        --end;
    }
    return text.substr(0, end);
}

std::size_t FieldBytes(const TMemFieldDef& field) {
    switch (field.Type) {
    case mftString:
        return static_cast<std::size_t>(field.Size) + 1;
    case mftInteger:
        return 4;
    case mftBoolean:
        return 2;
    }
    return 0;
}

void PutInt(std::string& out, std::int32_t value) {
    const auto u = static_cast<std::uint32_t>(value);
    for (int i = 0; i < 4; ++i) {
        out.push_back(static_cast<char>((u >> (8 * i)) & 0xFF));
    }
}

class TReader {
public:
    TReader(const std::string& bytes, const std::string& source) : bytes_(bytes), source_(source) {}
    std::int32_t Int() {
        Need(4);
        std::uint32_t u = 0;
        for (int i = 0; i < 4; ++i) {
            u |= static_cast<std::uint32_t>(static_cast<unsigned char>(bytes_[pos_ + i])) << (8 * i);
        }
        pos_ += 4;
        return static_cast<std::int32_t>(u);
    }
    std::string Bytes(std::size_t count) {
        Need(count);
        std::string text = bytes_.substr(pos_, count);
        pos_ += count;
        return text;
    }
    [[noreturn]] void Fail() const {
        throw std::runtime_error(FORMAT("\"%s\" is not a valid table file.", source_));
    }
    void Need(std::size_t count) const {
        if (count > bytes_.size() - pos_) {
            Fail();
        }
    }
    bool AtEnd() const { return pos_ == bytes_.size(); }

private:
    const std::string& bytes_;
    const std::string& source_;
    std::size_t pos_ = 0;
};

} // namespace

void TMemTable::AddField(const std::string& name, TMemFieldType type, std::int32_t size) {
    if (name.empty() || HasField(name)) {
        throw std::runtime_error(FORMAT("Duplicate or empty field name \"%s\"", name));
    }
    fields_.push_back(TMemFieldDef{name, type, type == mftString ? std::max(size, 1) : 0});
    for (TRecord& record : records_) {
        record.emplace_back();
    }
    if (state_ == mtsEdit || state_ == mtsInsert) {
        buffer_.emplace_back();
    }
}

int TMemTable::FindField(const std::string& name) const {
    for (std::size_t i = 0; i < fields_.size(); ++i) {
        if (SameText(fields_[i].Name, name)) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

void TMemTable::Open() {
    if (Active()) {
        return;
    }
    state_ = mtsBrowse;
    current_ = records_.empty() ? -1 : 0;
    eof_ = bof_ = records_.empty();
    NotifyActiveChanged();
}

void TMemTable::Close() {
    if (!Active()) {
        return;
    }
    if (state_ == mtsEdit || state_ == mtsInsert) {
        Cancel();
    }
    state_ = mtsInactive;
    NotifyActiveChanged();
}

void TMemTable::CheckActive() const {
    if (!Active()) {
        throw std::runtime_error("Operation not allowed on a closed dataset");
    }
}

void TMemTable::CheckEditing(const char* operation) const {
    if (state_ != mtsEdit && state_ != mtsInsert) {
        throw std::runtime_error(std::string("Dataset not in edit or insert mode") +
                                 (operation ? std::string(": ") + operation : std::string()));
    }
}

void TMemTable::SetRecNo(int recNo) {
    CheckActive();
    Post();
    if (records_.empty()) {
        current_ = -1;
        eof_ = bof_ = true;
    } else {
        current_ = std::clamp(recNo, 1, RecordCount()) - 1;
        eof_ = bof_ = false;
    }
    NotifyDataSetChanged();
}

void TMemTable::First() {
    SetRecNo(1);
    bof_ = true;
}

void TMemTable::Last() {
    SetRecNo(RecordCount());
    eof_ = true;
}

void TMemTable::Next() {
    CheckActive();
    Post();
    if (current_ + 1 < RecordCount()) {
        ++current_;
        bof_ = false;
        NotifyDataSetChanged();
    } else {
        eof_ = true;
    }
}

void TMemTable::Prior() {
    CheckActive();
    Post();
    if (current_ > 0) {
        --current_;
        eof_ = false;
        NotifyDataSetChanged();
    } else {
        bof_ = true;
    }
}

bool TMemTable::Append() {
    CheckActive();
    Post();
    try {
        if (BeforeInsert) {
            BeforeInsert(*this);
        }
    } catch (const TMemTableAbort&) {
        return false;
    }
    beforeInsert_ = current_;
    buffer_.assign(fields_.size(), std::string());
    state_ = mtsInsert;
    current_ = RecordCount(); // the new record stands behind the last one
    eof_ = bof_ = false;
    try {
        if (OnNewRecord) {
            OnNewRecord(*this);
        }
    } catch (const TMemTableAbort&) {
        Cancel();
        return false;
    }
    NotifyDataSetChanged();
    return true;
}

void TMemTable::Edit() {
    CheckActive();
    if (state_ == mtsEdit || state_ == mtsInsert) {
        return;
    }
    if (records_.empty()) {
        throw std::runtime_error("Cannot edit an empty dataset");
    }
    buffer_ = records_[static_cast<std::size_t>(current_)];
    state_ = mtsEdit;
}

void TMemTable::Post() {
    if (state_ == mtsInsert) {
        records_.push_back(buffer_);
        current_ = RecordCount() - 1;
    } else if (state_ == mtsEdit) {
        records_[static_cast<std::size_t>(current_)] = buffer_;
    } else {
        return;
    }
    state_ = mtsBrowse;
    buffer_.clear();
    NotifyRecordChanged(-1);
}

void TMemTable::Cancel() {
    if (state_ == mtsInsert) {
        current_ = records_.empty() ? -1 : std::clamp(beforeInsert_, 0, RecordCount() - 1);
    } else if (state_ != mtsEdit) {
        return;
    }
    state_ = mtsBrowse;
    buffer_.clear();
    eof_ = bof_ = records_.empty();
    NotifyDataSetChanged();
}

void TMemTable::Delete() {
    CheckActive();
    if (state_ == mtsInsert) {
        Cancel();
        return;
    }
    state_ = mtsBrowse;
    buffer_.clear();
    if (records_.empty()) {
        return;
    }
    records_.erase(records_.begin() + current_);
    if (current_ >= RecordCount()) {
        current_ = RecordCount() - 1;
    }
    eof_ = bof_ = records_.empty();
    NotifyDataSetChanged();
    if (AfterDelete) {
        AfterDelete(*this);
    }
}

void TMemTable::EmptyTable() {
    if (state_ == mtsEdit || state_ == mtsInsert) {
        state_ = mtsBrowse;
        buffer_.clear();
    }
    records_.clear();
    current_ = -1;
    eof_ = bof_ = true;
    NotifyDataSetChanged();
}

const TMemTable::TRecord* TMemTable::CurrentRecord() const {
    if (state_ == mtsEdit || state_ == mtsInsert) {
        return &buffer_;
    }
    if (current_ < 0 || current_ >= RecordCount()) {
        return nullptr;
    }
    return &records_[static_cast<std::size_t>(current_)];
}

std::string TMemTable::FieldText(int fieldIndex) const {
    const TRecord* record = CurrentRecord();
    if (!record || fieldIndex < 0 || fieldIndex >= FieldCount()) {
        return std::string();
    }
    return (*record)[static_cast<std::size_t>(fieldIndex)];
}

std::string TMemTable::FieldText(const std::string& name) const {
    const int index = FindField(name);
    if (index < 0) {
        throw std::runtime_error(FORMAT("Field not found: \"%s\"", name));
    }
    return FieldText(index);
}

std::int32_t TMemTable::FieldInteger(const std::string& name, std::int32_t fallback) const {
    std::int32_t value = 0;
    return ParseInteger(FieldText(name), value) ? value : fallback;
}

std::string TMemTable::Normalized(int fieldIndex, const std::string& value) const {
    const TMemFieldDef& field = fields_[static_cast<std::size_t>(fieldIndex)];
    if (value.empty()) {
        return value;
    }
    switch (field.Type) {
    case mftString:
        return CutUtf8(value, static_cast<std::size_t>(field.Size));
    case mftInteger: {
        std::int32_t number = 0;
        if (!ParseInteger(value, number)) {
            break;
        }
        return std::to_string(number);
    }
    case mftBoolean:
        if (SameText(value, "True")) {
            return "True";
        }
        if (SameText(value, "False")) {
            return "False";
        }
        break;
    }
    throw std::runtime_error(FORMAT("\"%s\" is not a valid value for field %s", value, field.Name));
}

void TMemTable::SetFieldText(int fieldIndex, const std::string& value) {
    CheckEditing(nullptr);
    if (fieldIndex < 0 || fieldIndex >= FieldCount()) {
        throw std::runtime_error(FORMAT("Field index %d out of range", fieldIndex));
    }
    buffer_[static_cast<std::size_t>(fieldIndex)] = Normalized(fieldIndex, value);
    NotifyRecordChanged(fieldIndex);
}

void TMemTable::SetFieldText(const std::string& name, const std::string& value) {
    const int index = FindField(name);
    if (index < 0) {
        throw std::runtime_error(FORMAT("Field not found: \"%s\"", name));
    }
    SetFieldText(index, value);
}

void TMemTable::SetFieldInteger(const std::string& name, std::int32_t value) {
    SetFieldText(name, std::to_string(value));
}

std::string TMemTable::RecordFieldText(int record, int fieldIndex) const {
    if (record < 0 || record >= RecordCount() || fieldIndex < 0 || fieldIndex >= FieldCount()) {
        return std::string();
    }
    return records_[static_cast<std::size_t>(record)][static_cast<std::size_t>(fieldIndex)];
}

void TMemTable::AddLink(TMemTableLink* link) {
    if (link && std::find(links_.begin(), links_.end(), link) == links_.end()) {
        links_.push_back(link);
    }
}

void TMemTable::RemoveLink(TMemTableLink* link) {
    links_.erase(std::remove(links_.begin(), links_.end(), link), links_.end());
}

void TMemTable::DisableControls() {
    ++disabled_;
}

void TMemTable::EnableControls() {
    if (disabled_ > 0 && --disabled_ == 0) {
        NotifyDataSetChanged();
    }
}

void TMemTable::NotifyDataSetChanged() {
    if (disabled_ > 0) {
        return;
    }
    const std::vector<TMemTableLink*> links = links_;
    for (TMemTableLink* link : links) {
        link->DataSetChanged(*this);
    }
}

void TMemTable::NotifyActiveChanged() {
    const std::vector<TMemTableLink*> links = links_;
    for (TMemTableLink* link : links) {
        link->ActiveChanged(*this);
    }
}

void TMemTable::NotifyRecordChanged(int fieldIndex) {
    if (disabled_ > 0) {
        return;
    }
    const std::vector<TMemTableLink*> links = links_;
    for (TMemTableLink* link : links) {
        link->RecordChanged(*this, fieldIndex);
    }
}

std::string TMemTable::SaveToBytes() const {
    std::string out;
    PutInt(out, MarkFields);
    PutInt(out, FieldCount());
    std::size_t recordSize = fields_.size();
    for (const TMemFieldDef& field : fields_) {
        PutInt(out, static_cast<std::int32_t>(field.Name.size()));
        out += field.Name;
        PutInt(out, field.Type);
        PutInt(out, field.Size);
        PutInt(out, 0);
        recordSize += FieldBytes(field);
    }
    std::vector<TRecord> records = records_;
    if (state_ == mtsInsert) {
        records.push_back(buffer_);
    } else if (state_ == mtsEdit) {
        records[static_cast<std::size_t>(current_)] = buffer_;
    }
    PutInt(out, MarkRecords);
    PutInt(out, static_cast<std::int32_t>(recordSize * records.size()));
    for (const TRecord& record : records) {
        for (const std::string& value : record) {
            out.push_back(value.empty() ? 1 : 0);
        }
        for (std::size_t i = 0; i < fields_.size(); ++i) {
            const std::string& value = record[i];
            switch (fields_[i].Type) {
            case mftString: {
                std::string cell(FieldBytes(fields_[i]), '\0');
                std::memcpy(cell.data(), value.data(), std::min(value.size(), cell.size() - 1));
                out += cell;
                break;
            }
            case mftInteger: {
                std::int32_t number = 0;
                ParseInteger(value, number);
                PutInt(out, number);
                break;
            }
            case mftBoolean:
                out.push_back(value == "True" ? 1 : 0);
                out.push_back(0);
                break;
            }
        }
    }
    PutInt(out, MarkEnd);
    return out;
}

void TMemTable::SaveToFile(const std::string& fileName) const {
    if (ReplaceFileContent(fileName, SaveToBytes())) {
        throw std::runtime_error(FORMAT("Unable to create file \"%s\"", fileName));
    }
}

void TMemTable::LoadFromBytes(const std::string& bytes, const std::string& sourceName) {
    TReader reader(bytes, sourceName);
    if (reader.Int() != MarkFields) {
        reader.Fail();
    }
    const std::int32_t count = reader.Int();
    if (count < 0 || count > MaxFields) {
        reader.Fail();
    }
    std::vector<TMemFieldDef> fields;
    std::size_t recordSize = static_cast<std::size_t>(count);
    for (std::int32_t i = 0; i < count; ++i) {
        const std::int32_t length = reader.Int();
        if (length <= 0 || length > 1024) {
            reader.Fail();
        }
        TMemFieldDef field;
        field.Name = reader.Bytes(static_cast<std::size_t>(length));
        const std::int32_t type = reader.Int();
        field.Size = reader.Int();
        reader.Int();
        if (type != mftString && type != mftInteger && type != mftBoolean) {
            reader.Fail();
        }
        field.Type = static_cast<TMemFieldType>(type);
        if (field.Type == mftString ? field.Size <= 0 || field.Size > MaxFieldSize : field.Size != 0) {
            reader.Fail();
        }
        for (const TMemFieldDef& other : fields) {
            if (SameText(other.Name, field.Name)) {
                reader.Fail();
            }
        }
        recordSize += FieldBytes(field);
        fields.push_back(field);
    }
    if (reader.Int() != MarkRecords) {
        reader.Fail();
    }
    const std::int32_t dataLength = reader.Int();
    if (dataLength < 0 || (recordSize == 0 ? dataLength != 0 : dataLength % recordSize != 0)) {
        reader.Fail();
    }
    reader.Need(static_cast<std::size_t>(dataLength));
    std::vector<TRecord> records;
    const std::size_t recordCount = recordSize == 0 ? 0 : static_cast<std::size_t>(dataLength) / recordSize;
    for (std::size_t r = 0; r < recordCount; ++r) {
        const std::string nulls = reader.Bytes(fields.size());
        TRecord record;
        for (std::size_t i = 0; i < fields.size(); ++i) {
            const std::string cell = reader.Bytes(FieldBytes(fields[i]));
            if (nulls[i] != 0) {
                record.emplace_back();
                continue;
            }
            switch (fields[i].Type) {
            case mftString:
                record.push_back(cell.substr(0, std::min(cell.find('\0'), cell.size())));
                break;
            case mftInteger: {
                std::uint32_t u = 0;
                for (int b = 0; b < 4; ++b) {
                    u |= static_cast<std::uint32_t>(static_cast<unsigned char>(cell[b])) << (8 * b);
                }
                record.push_back(std::to_string(static_cast<std::int32_t>(u)));
                break;
            }
            case mftBoolean:
                record.emplace_back(cell[0] != 0 ? "True" : "False");
                break;
            }
        }
        records.push_back(std::move(record));
    }
    if (reader.Int() != MarkEnd || !reader.AtEnd()) {
        reader.Fail();
    }
    const bool wasActive = Active();
    state_ = mtsInactive;
    buffer_.clear();
    fields_ = std::move(fields);
    records_ = std::move(records);
    current_ = -1;
    if (wasActive) {
        NotifyActiveChanged();
    }
    Open();
}

void TMemTable::LoadFromFile(const std::string& fileName) {
    if (!IsFile(fileName)) {
        throw std::runtime_error(FORMAT("Unable to open file \"%s\"", fileName));
    }
    LoadFromBytes(ReadFileText(fileName), fileName);
}
