#include "core/testing/temp_home.h"
#include "editor/editor_image_operations.h"
#include "imaging/picture_files.h"
#include "imaging/picture_transparency.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

namespace {

// Counts what the batch run shows.
class TRecordingWaitWindow : public IWaitWindow {
public:
    explicit TRecordingWaitWindow(int& steps, int& maximum) : steps_(steps), maximum_(maximum) {}
    void SetMessage(const std::string&) override {}
    void SetProgress(int, int maximum, int) override { maximum_ = maximum; }
    void StepProgress() override { ++steps_; }
    void SetMarquee(bool) override {}
    void HideProgress() override {}
    void Show() override {}
    void ProcessMessages() override {}

private:
    int& steps_;
    int& maximum_;
};

TBGRABitmap Picture(int width, int height, TBGRAPixel color) {
    return TBGRABitmap(width, height, color);
}

void Write(const fs::path& path, TBGRABitmap picture, int dpi = 0) {
    SaveImageToFile(picture, path, 95, "default", dpi, dpi);
}

TBGRABitmap Read(const fs::path& path, TPoint* density = nullptr) {
    TBGRABitmap picture;
    TPoint resolution;
    LoadPictureWithResolution(path, picture, resolution);
    if (density)
        *density = resolution;
    return picture;
}

class MultiImageOperations : public ::testing::Test {
protected:
    MultiImageOperations() {
        operations_.WaitWindowFactory = [this] {
            return std::make_unique<TRecordingWaitWindow>(steps_, maximum_);
        };
    }
    fs::path Folder() const { return home_.Path(); }

    TTempHome home_;
    TEditorImageOperations operations_;
    int steps_ = 0;
    int maximum_ = -1;
};

TEST_F(MultiImageOperations, MultiImageModeOverwritesEveryFrameOfTheFolderAndDeletesTheOperationFile) {
    Write(Folder() / "f1.JPG", Picture(40, 30, BGRA(200, 20, 20)));
    Write(Folder() / "f2.png", Picture(40, 30, BGRA(20, 200, 20)));
    Write(Folder() / "f3.jpeg", Picture(40, 30, BGRA(20, 20, 200)));
    Write(Folder() / "x_texture_bitmap0.png", Picture(5, 5, BGRAWhite));
    std::ofstream(Folder() / "notes.txt") << "kept";

    // What the editor recorded in mode "TG" on the first frame.
    TEditorImageOperations recorder;
    recorder.UndoRedo().AddOriginalBitmap(Read(Folder() / "f1.JPG"));
    recorder.UndoRedo().AddCrop(TRect{0, 0, 20, 10}, false, true);
    const fs::path operationsFile = Folder() / "operations.json";
    recorder.UndoRedo().SaveOperationsToFile(operationsFile.string());

    ApplyOperationsToFolder(operations_, (Folder() / "f1.JPG").string(), operationsFile.string());

    for (const char* frame : {"f1.JPG", "f2.png", "f3.jpeg"}) {
        const TBGRABitmap result = Read(Folder() / frame);
        EXPECT_EQ(result.Width(), 20) << frame;
        EXPECT_EQ(result.Height(), 10) << frame;
    }
    EXPECT_EQ(Read(Folder() / "x_texture_bitmap0.png").Width(), 5) << "side files are not frames";
    EXPECT_FALSE(fs::exists(operationsFile));
    EXPECT_EQ(maximum_, 3);
    EXPECT_EQ(steps_, 3);
    EXPECT_EQ(Read(Folder() / "f2.png").GetPixel(3, 3), BGRA(20, 200, 20)) << "a PNG stays a PNG";
}

TEST_F(MultiImageOperations, AMissingOperationFileChangesNothing) {
    Write(Folder() / "f1.jpg", Picture(40, 30, BGRAWhite));
    const auto before = fs::last_write_time(Folder() / "f1.jpg");
    ApplyOperationsToFolder(operations_, (Folder() / "f1.jpg").string(),
                            (Folder() / "operations.json").string());
    EXPECT_EQ(fs::last_write_time(Folder() / "f1.jpg"), before);
    EXPECT_EQ(maximum_, -1) << "no window";
}

TEST_F(MultiImageOperations, WithoutMultiPictureCommandsEveryPictureIsCountedAndNoneWritten) {
    Write(Folder() / "a.png", Picture(8, 8, BGRAWhite));
    Write(Folder() / "b.png", Picture(8, 8, BGRAWhite));
    const auto before = fs::last_write_time(Folder() / "a.png");
    TUndoRedo& history = operations_.UndoRedo();
    history.AddOriginalBitmap(Picture(8, 8, BGRAWhite));
    history.AddCrop(TRect{0, 0, 4, 4}, false, true);
    history.SetMultiPicturesExcluded(history.UndoList.front()->GetID(), true);
    const fs::path out = Folder() / "out";
    fs::create_directory(out);
    operations_.RunMultiImageOperations(out.string() + "/",
                                        {(Folder() / "a.png").string(), (Folder() / "b.png").string()},
                                        history, msfOriginal);
    EXPECT_EQ(steps_, 2);
    EXPECT_TRUE(fs::is_empty(out));
    EXPECT_EQ(fs::last_write_time(Folder() / "a.png"), before);

    steps_ = 0;
    operations_.RunMultiImageOperations((Folder() / "missing").string(), {(Folder() / "a.png").string()},
                                        history, msfOriginal);
    EXPECT_EQ(steps_, 0) << "a missing target folder runs nothing";
}

TEST_F(MultiImageOperations, SaveFormatsBackgroundDensityAndRotation) {
    TBGRABitmap half = Picture(10, 10, BGRA(0, 0, 255));
    half.FillRect(TRect{0, 0, 5, 10}, BGRAPixelTransparent);
    Write(Folder() / "half.png", half);
    TUndoRedo& history = operations_.UndoRedo();
    history.AddOriginalBitmap(half);
    history.AddResize(TRect{0, 0, 20, 20}, TPoint{72, 72}, TPoint{300, 300}, true);
    const fs::path out = Folder() / "out";
    fs::create_directory(out);

    operations_.PictureBackgroundColor = BGRAPixelTransparent;
    operations_.RunMultiImageOperations(out.string(), {(Folder() / "half.png").string()}, history, msfPNG);
    TPoint density;
    TBGRABitmap png = Read(out / "half.png", &density);
    EXPECT_EQ(png.Width(), 20);
    EXPECT_EQ(density, (TPoint{300, 300})) << "the resize's resolution is written";
    EXPECT_TRUE(HasTransparency(png)) << "a transparent background colour leaves the picture as it is";

    operations_.PictureBackgroundColor = BGRA(0, 255, 0);
    operations_.RunMultiImageOperations(out.string(), {(Folder() / "half.png").string()}, history, msfPNG);
    png = Read(out / "half.png");
    EXPECT_FALSE(HasTransparency(png));
    EXPECT_EQ(png.GetPixel(1, 10), BGRA(0, 255, 0));

    operations_.RunMultiImageOperations(out.string(), {(Folder() / "half.png").string()}, history, msfJPEG);
    EXPECT_EQ(Read(out / "half.jpg").Width(), 20);

    history.AddOriginalBitmap(half);
    history.AddRotate(45, 0, 0, 0, 0, true);
    operations_.RunMultiImageOperations(out.string(), {(Folder() / "half.png").string()}, history, msfPNG);
    EXPECT_EQ(Read(out / "half.png").Width(), 14) << "the batch never keeps the size when rotating";
}

TEST_F(MultiImageOperations, AnUnreadablePictureEndsTheRunAndLeavesNoPartialFile) {
    Write(Folder() / "a.png", Picture(8, 8, BGRAWhite));
    std::ofstream(Folder() / "b.png") << "not a picture";
    Write(Folder() / "c.png", Picture(8, 8, BGRAWhite));
    TUndoRedo& history = operations_.UndoRedo();
    history.AddOriginalBitmap(Picture(8, 8, BGRAWhite));
    history.AddCrop(TRect{0, 0, 4, 4}, false, true);
    const fs::path out = Folder() / "out";
    fs::create_directory(out);
    EXPECT_ANY_THROW(operations_.RunMultiImageOperations(
        out.string(),
        {(Folder() / "a.png").string(), (Folder() / "b.png").string(), (Folder() / "c.png").string()},
        history, msfOriginal));
    EXPECT_EQ(Read(out / "a.png").Width(), 4);
    EXPECT_FALSE(fs::exists(out / "b.png"));
    EXPECT_FALSE(fs::exists(out / "c.png"));
    EXPECT_EQ(std::distance(fs::directory_iterator(out), fs::directory_iterator()), 1);
}

} // namespace

namespace {

TEST_F(MultiImageOperations, ATextureWhosePictureIsMissingKeepsEveryFrame) {
    // The side file of the recorded texture is gone: the frames keep their content.
    Write(Folder() / "f1.png", Picture(8, 8, BGRA(200, 20, 20)));
    Write(Folder() / "f2.png", Picture(8, 8, BGRA(20, 200, 20)));
    TEditorImageOperations recorder;
    recorder.UndoRedo().AddOriginalBitmap(Read(Folder() / "f1.png"));
    TBGRABitmap texture(4, 4, BGRA(0, 0, 255));
    TTextureParameters parameters;
    parameters.BackgroundColor = BGRAPixelTransparent;
    recorder.UndoRedo().AddTexture(&texture, parameters, true);
    const fs::path operationsFile = Folder() / "operations.json";
    recorder.UndoRedo().SaveOperationsToFile(operationsFile.string());
    for (const fs::directory_entry& entry : fs::directory_iterator(Folder())) {
        if (entry.path().filename().string().find("_texture_bitmap") != std::string::npos)
            fs::remove(entry.path());
    }

    ApplyOperationsToFolder(operations_, (Folder() / "f1.png").string(), operationsFile.string());

    EXPECT_EQ(Read(Folder() / "f1.png").GetPixel(3, 3), BGRA(200, 20, 20));
    EXPECT_EQ(Read(Folder() / "f2.png").GetPixel(3, 3), BGRA(20, 200, 20));
}

} // namespace
