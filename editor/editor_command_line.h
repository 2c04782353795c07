// The picture editor's command line: the mode word, the picture and the operation files of each mode.
#pragma once

#include <string>
#include <vector>

// What the editor does with its picture.
enum TEditorMode { emNormal = 0, emVideoCreator = 1, emMultiImage = 2 };

// The operation file the video creator mode writes when its command line names none.
inline constexpr const char* DefaultOperationsFileName = "operations.json";

struct TEditorCommandLine {
    // The mode word in upper case; empty without arguments.
    std::string Mode;
    TEditorMode EditorMode = emNormal;
    std::string PicturePath;
    // "TGE": the operation file to load.
    std::string OperationsFileToLoad;
    // "TG"/"TGE": the operation file to write; "MIM": the operation file to apply.
    std::string OperationsFileToSave;
    // "Param <n>: "<argument>"" for the program path (1) and every argument, as the start-up logs them.
    std::vector<std::string> LogLines;
};

// Reads the arguments after the program path. The language options "--LANG", "-l" and "--lang" with
// their value belong to the translation service and are left out of the positions, wherever they stand.
// Mode words are compared in upper case; any word but "TG", "TGE" and "MIM" means normal editing.
TEditorCommandLine ParseEditorCommandLine(const std::string& programPath,
                                          const std::vector<std::string>& arguments);

// The folder of a path with a trailing delimiter; empty for a bare file name.
std::string ExtractFileFolder(const std::string& path);
