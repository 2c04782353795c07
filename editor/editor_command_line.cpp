#include "editor/editor_command_line.h"

#include "core/format.h"
#include "core/text_helpers.h"

#include <cstddef>

namespace {

bool IsLanguageOption(const std::string& argument) {
    return argument == "--LANG" || argument == "-l" || argument == "--lang";
}

// The argument at the 1-based position, or empty.
std::string Argument(const std::vector<std::string>& positions, std::size_t number) {
    return number >= 1 && number <= positions.size() ? positions[number - 1] : std::string();
}

} // namespace

std::string ExtractFileFolder(const std::string& path) {
    const std::size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

TEditorCommandLine ParseEditorCommandLine(const std::string& programPath,
                                          const std::vector<std::string>& arguments) {
    TEditorCommandLine result;
    if (arguments.empty())
        return result;
    result.LogLines.push_back(FORMAT("Param %d: \"%s\"", 1, programPath));
    for (std::size_t i = 0; i < arguments.size(); ++i)
        result.LogLines.push_back(FORMAT("Param %d: \"%s\"", int(i + 2), arguments[i]));

    std::vector<std::string> positions;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        if (IsLanguageOption(arguments[i])) {
            ++i; // its value
            continue;
        }
        positions.push_back(arguments[i]);
    }

    result.Mode = UpperCase(Argument(positions, 1));
    result.PicturePath = Argument(positions, 2);
    if (result.Mode == "TG" || result.Mode == "TGE") {
        std::size_t writeArgument = 3;
        if (result.Mode == "TGE") {
            result.OperationsFileToLoad = TrimText(Argument(positions, 3));
            writeArgument = 4;
        }
        const std::string write = Argument(positions, writeArgument);
        result.OperationsFileToSave = TrimText(write).empty()
                                          ? ExtractFileFolder(result.PicturePath) + DefaultOperationsFileName
                                          : write;
        result.EditorMode = emVideoCreator;
    } else if (result.Mode == "MIM") {
        result.OperationsFileToSave = Argument(positions, 3);
        result.EditorMode = emMultiImage;
    }
    return result;
}
