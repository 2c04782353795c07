// The current preset as the main window's panels and toolbars see it: the one record of the current-preset
// table, whose field changes are handed to the listeners by field name.
#pragma once

#include "programs/mem_table.h"
#include "toolbars/base_tool_bar_form.h"

#include <functional>
#include <string>
#include <vector>

class TCurrentPresetRecord : public IPresetRecord, public TMemTableLink {
public:
    using TFieldHandler = std::function<void(const std::string& fieldName)>;

    explicit TCurrentPresetRecord(TMemTable& table);
    ~TCurrentPresetRecord() override;
    TCurrentPresetRecord(const TCurrentPresetRecord&) = delete;
    TCurrentPresetRecord& operator=(const TCurrentPresetRecord&) = delete;

    TMemTable& Table() { return table_; }
    // Called with the field's name after each change of one field, in the order added.
    void AddFieldHandler(TFieldHandler handler) { handlers_.push_back(std::move(handler)); }

    // IPresetRecord; a field the table lacks reads as empty and is not written.
    bool HasField(const std::string& name) const override;
    void AddField(const std::string& name, TPresetFieldType type, int size) override;
    std::string FieldText(const std::string& name) const override;
    void SetFieldText(const std::string& name, const std::string& text) override;

    // TMemTableLink
    void RecordChanged(TMemTable& table, int fieldIndex) override;

private:
    TMemTable& table_;
    std::vector<TFieldHandler> handlers_;
};
