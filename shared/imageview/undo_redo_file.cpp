// TUndoRedo's operation file: writing the applied commands and reading them back.
#include "core/format.h"
#include "core/logger.h"
#include "core/picture_files.h"
#include "core/text_helpers.h"
#include "imageview/operation_file.h"
#include "imageview/undo_redo.h"

#include <filesystem>

namespace fs = std::filesystem;

namespace {

// Names the file writes but does not read back: brush strokes keep no parameters.
bool IsStrokeName(const std::string& upperName) {
    return upperName == "CLONE STAMP" || upperName == "SMUDGE" || upperName == "ERASER";
}

// The side file the element names under the key, when it names one that is not there.
std::string MissingSideFile(const TJSONObject& element, const char* key) {
    const auto found = element.find(key);
    if (found == element.end() || !found->is_string() || found->get<std::string>().empty())
        return std::string();
    std::error_code error;
    const std::string name = found->get<std::string>();
    return fs::exists(name, error) ? std::string() : name;
}

} // namespace

void TUndoRedo::SaveOperationsToFile(const std::string& fileName) {
    if (UndoList.empty())
        return;
    TJSONObject operations = TJSONObject::array();
    try {
        const std::string folder =
            IncludeTrailingPathDelimiter(fs::absolute(fileName).parent_path().string());
        for (size_t i = 0; i < UndoList.size(); ++i) {
            TObject* self = UndoList[i]->GetSelf();
            if (auto* texture = dynamic_cast<TURTextureCommand*>(self)) {
                texture->SideFilePosition = std::int32_t(i);
                texture->SideFileFolder = folder;
            } else if (auto* watermark = dynamic_cast<TURTextAndWatermarkCommand*>(self)) {
                watermark->BitmapIndex = std::int32_t(i);
                watermark->BitmapFolder = folder;
            } else if (auto* detection = dynamic_cast<TURObjectDetectionCommand*>(self)) {
                detection->BrushMaskIndex = std::int32_t(i);
                detection->BrushMaskFolder = folder;
            }
            TJSONObject object = UndoList[i]->SaveToJSON();
            if (!object.is_null())
                operations.push_back(std::move(object));
        }
    } catch (const std::exception& e) {
        throw TOperationFileException("The operation file \"" + fileName +
                                      "\" cannot be written: " + e.what());
    }
    WriteOperationFile(fileName, operations);
}

std::vector<std::string> TUndoRedo::LoadOperationsFromFile(const std::string& fileName) {
    const TJSONObject operations = ReadOperationFile(fileName);
    Clear();
    std::vector<std::string> notes;
    const auto note = [&](const std::string& text) {
        notes.push_back(text);
        LogNoThrow(this, text);
    };
    for (size_t i = 0; i < operations.size(); ++i) {
        const TJSONObject& element = operations[i];
        const std::string where = FORMAT("The operation file \"%s\", entry %d: ", fileName, int(i + 1));
        TURCommandPtr command;
        try {
            command = CreateEditCommandFromJSON(element, false);
            if (!command)
                command = CreateEffectCommandFromJSON(element);
            if (!command) {
                const std::string name = element["Name"].get<std::string>();
                if (!IsStrokeName(UpperCase(name)))
                    note(where + "the operation \"" + name + "\" is unknown and was passed over.");
                continue;
            }
            AddCommand(command, command->GetAction(), true, std::string());
        } catch (const std::exception& e) {
            throw TOperationFileException(where + e.what());
        }
        for (const char* key : {"FileName", "BitmapFile", "BrushMaskFile"}) {
            const std::string missing = MissingSideFile(element, key);
            if (!missing.empty())
                note(where + "the picture \"" + missing + "\" of the operation \"" + command->GetName() +
                     "\" is missing; the operation is applied without it.");
        }
    }
    return notes;
}
