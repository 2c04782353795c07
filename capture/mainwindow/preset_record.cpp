#include "mainwindow/preset_record.h"

TCurrentPresetRecord::TCurrentPresetRecord(TMemTable& table) : table_(table) {
    table_.AddLink(this);
}

TCurrentPresetRecord::~TCurrentPresetRecord() {
    table_.RemoveLink(this);
}

bool TCurrentPresetRecord::HasField(const std::string& name) const {
    return table_.HasField(name);
}

void TCurrentPresetRecord::AddField(const std::string& name, TPresetFieldType type, int size) {
    if (!table_.HasField(name)) {
        table_.AddField(name, type == TPresetFieldType::String ? mftString : mftInteger,
                        type == TPresetFieldType::String ? size : 0);
    }
}

std::string TCurrentPresetRecord::FieldText(const std::string& name) const {
    return table_.HasField(name) && table_.Active() && !table_.IsEmpty() ? table_.FieldText(name) : std::string();
}

void TCurrentPresetRecord::SetFieldText(const std::string& name, const std::string& text) {
    if (!table_.HasField(name) || !table_.Active() || table_.IsEmpty()) {
        return;
    }
    if (table_.State() == mtsBrowse) {
        table_.Edit();
    }
    table_.SetFieldText(name, text);
}

void TCurrentPresetRecord::RecordChanged(TMemTable& table, int fieldIndex) {
    if (fieldIndex < 0 || fieldIndex >= table.FieldCount()) {
        return;
    }
    const std::string name = table.Fields()[static_cast<std::size_t>(fieldIndex)].Name;
    for (const TFieldHandler& handler : handlers_) {
        handler(name);
    }
}
