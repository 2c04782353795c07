// Writes seed operation files for the operation file fuzzer into <folder>/operations: one with a command
// of every kind the file holds, side files beside it.
#include "imageview/tests/every_kind.h"

#include <filesystem>
#include <iostream>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: imageview_fuzz_seeds <folder>\n";
        return 2;
    }
    const std::filesystem::path folder = std::filesystem::path(argv[1]) / "operations";
    std::filesystem::create_directories(folder);
    TUndoRedo h(false, -1);
    h.AddOriginalBitmap(NoisePicture(40, 30, 5));
    AddEveryKind(h);
    h.SaveOperationsToFile((folder / "every_kind.json").string());
    return 0;
}
