// TEditorImageOperations: the picture editor's picture operations object: the image engine's
// operations with the editor's saving settings, the open picture's state, the edit history it owns and
// the batch run of that history over a list of pictures.
#pragma once

#include "editor/wait_window.h"
#include "imageview/undo_redo.h"
#include "imaging/image_operations.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

// A batch run or the multi-image mode failed; the text names the picture.
class TMultiImageRunException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The output of a batch run.
enum TMultiImageSaveFormat { msfPNG = 0, msfJPEG = 1, msfOriginal = 2 };

// Where a batch run writes one picture: Converted when its own format cannot be written (GIF) and it
// goes as PNG, Renamed when the name of its format was taken and it goes by another.
struct TMultiImageOutput {
    std::string Picture;
    std::string Output;
    bool Converted = false;
    bool Renamed = false;
};

// What a batch run did: pictures written (Converted and Renamed of them as in TMultiImageOutput) and
// pictures skipped because no command of the history takes part in batch runs; Outputs holds where
// each written picture went.
struct TMultiImageRunSummary {
    int Written = 0;
    int Converted = 0;
    int Renamed = 0;
    int Skipped = 0;
    std::vector<TMultiImageOutput> Outputs;
    // The output of Picture, empty when it was not written.
    std::string OutputOf(const std::string& picture) const;
};

class TEditorImageOperations : public TImageOperations {
public:
    TEditorImageOperations();
    ~TEditorImageOperations() override;

    // The picture's history: one command per edit (commands of one kind pile up), no limit.
    TUndoRedo& UndoRedo() { return *undoRedo_; }

    bool ImageLoaded = false;
    std::uint16_t ImageWidth = 0;
    std::uint16_t ImageHeight = 0;
    // The wait window of the batch run; none shows nothing.
    TWaitWindowFactory WaitWindowFactory;

    // Replays the history's multi-picture commands on every picture and writes each result into the
    // target folder (an existing folder; otherwise nothing happens) by the save format and the names of
    // MultiImageOutputs. A picture is written completely or not at all. An error ends the run and
    // reaches the caller naming the picture; the pictures written before stay written. A run that writes
    // over its own pictures first reads every one of them, so a damaged picture fails it before anything
    // is replaced.
    TMultiImageRunSummary RunMultiImageOperations(const std::string& targetFolder,
                                                  const std::vector<std::string>& pictures,
                                                  const TUndoRedo& history, int saveFormat);
    // Applies one command of a batch run to the working picture; the density follows a resize that
    // recorded one (a resolution of 0 keeps the picture's own).
    static void ApplyMultiImageCommand(IURCommand& command, TBGRABitmap& bitmap, TPoint& density);
    // Writes one result of a batch run to the output path.
    void SaveMultiImageResult(const std::string& output, TBGRABitmap& bitmap, TPoint density) const;

private:
    std::unique_ptr<TUndoRedo> undoRedo_;
};

// The frames of a folder that the multi-image mode overwrites: "*.jpg", "*.png" and "*.jpeg" (any
// case), without the side files of the texture and watermark commands.
std::vector<std::string> ListMultiImageFrames(const std::string& folder);

// Where a batch run writes each picture, in list order: into the target folder under the picture's name
// with the extension of the save format (its own with format 2; ".png" for a format that cannot be
// written). No two pictures share an output, and no output replaces an existing file other than the
// picture itself: a picture whose name by its format is taken goes by its whole name with the new
// extension ("shoe.jpg.png"), else by a numbered one ("shoe_2.png"). A picture written over itself
// keeps its name.
std::vector<TMultiImageOutput> MultiImageOutputs(const std::string& targetFolder,
                                                 const std::vector<std::string>& pictures, int saveFormat);

// The multi-image mode: when the operation file exists, opens the picture (openPicture; without one the
// picture becomes the history's original), loads the file into the history (then operationsLoaded),
// runs the history over the picture folder's frames, overwriting them in their own format, and deletes
// the operation file. A missing or unreadable picture, and every other error, reaches the caller naming
// the file before any frame is replaced; the operation file then stays.
void ApplyOperationsToFolder(TEditorImageOperations& operations, const std::string& picturePath,
                             const std::string& operationsFile,
                             const std::function<void(const std::string&)>& openPicture = {},
                             const std::function<void()>& operationsLoaded = {});
