// Preset export files (".pex": a zip archive with the one entry "presets.json") and the import and export
// window's logic: its two tables, the export of the ticked presets and the review and import of a file.
#pragma once

#include "programs/mem_table.h"

#include <functional>
#include <string>

class TPresetsManager;

// Reads a preset export file. Its entries are never written to disk.
class TPresetsPEXFile {
public:
    explicit TPresetsPEXFile(std::string fileName) : fileName_(std::move(fileName)) {}
    // The text of "presets.json"; empty when the archive has no such entry. Throws when the file is no
    // readable zip archive.
    std::string ReadPresetsJson() const;

private:
    std::string fileName_;
};

// Writes a zip archive with the entry "presets.json" holding Json, replacing FileName. Throws
// std::runtime_error with the zip library's text.
void WritePresetsPEXFile(const std::string& fileName, const std::string& json);

// What a file dialog of the window is asked.
struct TPresetsFileDialog {
    std::string Title;
    std::string Filter = "Preset export file|*.pex";
    std::string DefaultExtension = ".pex";
    std::string InitialFolder;
    std::string FileName;
};

class TPresetsImportExport {
public:
    static constexpr const char* CheckField = "mdsExportChecked";
    static constexpr const char* ActionField = "action";

    // Fills the export table from the saved presets.
    explicit TPresetsImportExport(TPresetsManager& manager);

    TMemTable& ExportTable() { return export_; }
    TMemTable& ImportTable() { return import_; }
    bool ImportMode = false;
    // "Presets Import" or "Presets Export".
    std::string Caption() const;
    bool ImportEnabled() const { return !import_.IsEmpty(); }

    // "All": ticks or clears every export row.
    void SetAllChecked(bool checked);
    // "Export Presets".
    void ExportPresets();
    // "Select File": reads a file into the import table.
    void SelectImportFile();
    void OpenPresetsImportFile(const std::string& fileName);
    // "Import Presets".
    void ImportPresets();

    // The dialogs: the chosen file, empty when cancelled.
    std::function<std::string(const TPresetsFileDialog& dialog)> SaveDialog;
    std::function<std::string(const TPresetsFileDialog& dialog)> OpenDialog;

private:
    TPresetsManager& manager_;
    TMemTable export_;
    TMemTable import_;
};
