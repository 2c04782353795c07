// Fuzzes operation files: the input is read as the operation file of a small picture, and every command
// it holds is applied to the picture, as the editor does when it opens one.
#include "imageview/operation_file.h"
#include "imageview/undo_redo.h"
#include "imaging/image_handler.h"

#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

namespace fs = std::filesystem;

namespace {

const fs::path& OperationFile() {
    static const fs::path file = [] {
        std::string pattern = (fs::temp_directory_path() / "kv-operations-fuzz-XXXXXX").string();
        return fs::path(::mkdtemp(pattern.data())) / "operations.json";
    }();
    return file;
}

TBGRABitmap Picture() {
    TBGRABitmap picture(24, 16);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 24; ++x)
            picture.SetPixel(x, y, BGRA(uint8_t(x * 10), uint8_t(y * 15), uint8_t(x * y), x < 4 ? 0 : 255));
    return picture;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const TBGRABitmap original = [] {
        SetMaxDecodedPixels(1 << 20); // side files and resized pictures stay small
        return Picture();
    }();
    std::ofstream(OperationFile(), std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), std::streamsize(size));
    TUndoRedo history(false, -1);
    history.AddOriginalBitmap(original);
    try {
        history.LoadOperationsFromFile(OperationFile().string());
    } catch (const std::exception&) {
    }
    return 0;
}
