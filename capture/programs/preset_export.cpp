#include "programs/preset_export.h"

#include "core/app_paths.h"
#include "core/format.h"
#include "core/logger.h"
#include "core/message_box.h"
#include "core/resource_strings.h"
#include "core/shipped_files.h"
#include "programs/presets_manager.h"

#include <zip.h>

#include <nlohmann/json.hpp>

#include <stdexcept>

namespace {

constexpr TResourceString rsNoPresetsSelectedForExport{"presetexport.rsnopresetsselectedforexport",
    "No presets selected for export."};
constexpr TResourceString rsPresetsImportCaption{"presetexport.rspresetsimportcaption", "Presets Import"};
constexpr TResourceString rsPresetsExportCaption{"presetexport.rspresetsexportcaption", "Presets Export"};
constexpr TResourceString rsPresetsExported{"presetexport.rspresetsexported", "%d preset(s) successfully exported."};
constexpr TResourceString rsPresetsImported{"presetexport.rspresetsimported", "%d preset(s) successfully imported."};

void AddPresetFields(TMemTable& table) {
    DefineSavedPresetsFields(table);
}

} // namespace

std::string TPresetsPEXFile::ReadPresetsJson() const {
    return ReadZipFileEntry(fileName_, "presets.json").value_or(std::string());
}

void WritePresetsPEXFile(const std::string& fileName, const std::string& json) {
    int code = 0;
    zip_t* archive = zip_open(fileName.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &code);
    if (!archive) {
        zip_error_t error;
        zip_error_init_with_code(&error, code);
        const std::string text = zip_error_strerror(&error);
        zip_error_fini(&error);
        throw std::runtime_error(text);
    }
    // The buffer is read when the archive is closed.
    zip_source_t* source = zip_source_buffer(archive, json.data(), json.size(), 0);
    if (!source || zip_file_add(archive, "presets.json", source, ZIP_FL_ENC_UTF_8 | ZIP_FL_OVERWRITE) < 0) {
        const std::string text = zip_strerror(archive);
        if (source) {
            zip_source_free(source);
        }
        zip_discard(archive);
        throw std::runtime_error(text);
    }
    if (zip_close(archive) != 0) {
        const std::string text = zip_strerror(archive);
        zip_discard(archive);
        throw std::runtime_error(text);
    }
}

TPresetsImportExport::TPresetsImportExport(TPresetsManager& manager) : manager_(manager) {
    export_.AddField(CheckField, mftBoolean);
    AddPresetFields(export_);
    export_.AddField(ActionField, mftString, 100);
    export_.OnNewRecord = [](TMemTable& t) {
        t.SetFieldText(CheckField, "False");
        t.SetFieldText(ActionField, "append");
    };
    import_.AddField(ActionField, mftString, 100);
    AddPresetFields(import_);
    manager_.CopyPresetsToTable(export_);
    import_.Open();
}

std::string TPresetsImportExport::Caption() const {
    return (ImportMode ? rsPresetsImportCaption : rsPresetsExportCaption).Text();
}

void TPresetsImportExport::SetAllChecked(bool checked) {
    export_.Post();
    for (int r = 1; r <= export_.RecordCount(); ++r) {
        export_.SetRecNo(r);
        export_.Edit();
        export_.SetFieldText(CheckField, checked ? "True" : "False");
        export_.Post();
    }
    if (!export_.IsEmpty()) {
        export_.First();
    }
}

void TPresetsImportExport::ExportPresets() {
    const std::string json = manager_.ExportPresetsJson(export_, CheckField);
    if (json.empty()) {
        AppMessageBox(rsNoPresetsSelectedForExport.Text(), Caption(), MB_ICONEXCLAMATION, true);
        return;
    }
    if (!SaveDialog) {
        return;
    }
    TPresetsFileDialog dialog;
    dialog.Title = "Save exported presets as";
    dialog.InitialFolder = GetDesktopDir();
    dialog.FileName = "PresetExport_" + manager_.TimeStamp();
    const std::string fileName = SaveDialog(dialog);
    if (fileName.empty()) {
        return;
    }
    try {
        WritePresetsPEXFile(fileName, json);
    } catch (const std::exception& e) {
        Log(nullptr, std::string("ExportPresets exception: ") + e.what());
        AppMessageBox(e.what(), Caption(), MB_ICONERROR, true);
        return;
    }
    const std::size_t count = nlohmann::ordered_json::parse(json)["presets"].size();
    AppMessageBox(FORMAT(rsPresetsExported.Text(), static_cast<int>(count)), Caption(),
                  MB_ICONINFORMATION, true);
}

void TPresetsImportExport::SelectImportFile() {
    if (!OpenDialog) {
        return;
    }
    TPresetsFileDialog dialog;
    dialog.Title = "Open preset export file";
    const std::string fileName = OpenDialog(dialog);
    if (!fileName.empty()) {
        OpenPresetsImportFile(fileName);
    }
}

void TPresetsImportExport::OpenPresetsImportFile(const std::string& fileName) {
    try {
        const std::string text = TPresetsPEXFile(fileName).ReadPresetsJson();
        if (text.empty()) {
            import_.EmptyTable();
            throw std::runtime_error("Empty \"presets.json\" in " + fileName);
        }
        manager_.ImportPresetsJson(text, import_);
    } catch (const std::exception& e) {
        import_.EmptyTable(); // rows read before the failure, a half-filled one among them, are not imported
        Log(nullptr, std::string("OpenPresetsImportFile exception: ") + e.what());
        AppMessageBox(e.what(), Caption(), MB_ICONERROR, true);
    }
}

void TPresetsImportExport::ImportPresets() {
    try {
        manager_.MergeImportedPresets(import_, ActionField, "delete");
        manager_.CopyPresetsToTable(export_);
        AppMessageBox(FORMAT(rsPresetsImported.Text(), import_.RecordCount()), Caption(),
                      MB_ICONINFORMATION, true);
    } catch (const std::exception& e) {
        Log(nullptr, std::string("ImportPresets exception: ") + e.what());
        AppMessageBox(e.what(), Caption(), MB_ICONERROR, true);
    }
}
