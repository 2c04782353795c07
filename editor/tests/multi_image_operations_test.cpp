#include "core/testing/temp_home.h"
#include "editor/editor_image_operations.h"
#include "imaging/object_detection_point.h"
#include "imaging/picture_files.h"
#include "imaging/picture_transparency.h"
#include "imaging/tests/sample_pictures.h"

#include <gtest/gtest.h>

#include <QImage>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <set>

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

void WriteBytes(const fs::path& path, const std::vector<uint8_t>& bytes) {
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

std::string FileBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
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
    // Each run into a folder of its own: a run never replaces what stands in its target.
    const auto fresh = [this](const char* name) {
        fs::create_directory(Folder() / name);
        return Folder() / name;
    };

    operations_.PictureBackgroundColor = BGRAPixelTransparent;
    operations_.RunMultiImageOperations(fresh("transparent").string(), {(Folder() / "half.png").string()},
                                        history, msfPNG);
    TPoint density;
    TBGRABitmap png = Read((Folder() / "transparent") / "half.png", &density);
    EXPECT_EQ(png.Width(), 20);
    EXPECT_EQ(density, (TPoint{300, 300})) << "the resize's resolution is written";
    EXPECT_TRUE(HasTransparency(png)) << "a transparent background colour leaves the picture as it is";

    operations_.PictureBackgroundColor = BGRA(0, 255, 0);
    operations_.RunMultiImageOperations(fresh("filled").string(), {(Folder() / "half.png").string()}, history,
                                        msfPNG);
    png = Read((Folder() / "filled") / "half.png");
    EXPECT_FALSE(HasTransparency(png));
    EXPECT_EQ(png.GetPixel(1, 10), BGRA(0, 255, 0));

    operations_.RunMultiImageOperations(fresh("jpeg").string(), {(Folder() / "half.png").string()}, history,
                                        msfJPEG);
    EXPECT_EQ(Read((Folder() / "jpeg") / "half.jpg").Width(), 20);

    history.AddOriginalBitmap(half);
    history.AddRotate(45, 0, 0, 0, 0, true);
    operations_.RunMultiImageOperations(fresh("rotated").string(), {(Folder() / "half.png").string()},
                                        history, msfPNG);
    EXPECT_EQ(Read((Folder() / "rotated") / "half.png").Width(), 14)
        << "the batch never keeps the size when rotating";
}

TEST_F(MultiImageOperations, AResizeFromTheOperationFileKeepsEachFramesDensity) {
    // The operation file carries no resolution: the frames keep their own.
    Write(Folder() / "f1.jpg", Picture(40, 30, BGRAWhite), 300);
    Write(Folder() / "f2.png", Picture(40, 30, BGRAWhite), 150);
    TEditorImageOperations recorder;
    recorder.UndoRedo().AddOriginalBitmap(Read(Folder() / "f1.jpg"));
    recorder.UndoRedo().AddResize(TRect{0, 0, 20, 15}, TPoint{300, 300}, TPoint{300, 300}, true);
    const fs::path operationsFile = Folder() / "operations.json";
    recorder.UndoRedo().SaveOperationsToFile(operationsFile.string());

    ApplyOperationsToFolder(operations_, (Folder() / "f1.jpg").string(), operationsFile.string());

    for (const auto& [frame, dpi] : {std::pair<const char*, int>{"f1.jpg", 300}, {"f2.png", 150}}) {
        TPoint density;
        EXPECT_EQ(Read(Folder() / frame, &density).Width(), 20) << frame;
        EXPECT_EQ(density, (TPoint{dpi, dpi})) << frame;
    }
}

TEST_F(MultiImageOperations, ADamagedOrMissingFrameFailsNamingItBeforeAnyFrameIsReplaced) {
    Write(Folder() / "f1.jpg", Picture(40, 30, BGRA(200, 20, 20)));
    WriteBytes(Folder() / "f2.jpg", sample_pictures::CutJpeg());
    Write(Folder() / "f3.jpg", Picture(40, 30, BGRA(20, 20, 200)));
    TEditorImageOperations recorder;
    recorder.UndoRedo().AddOriginalBitmap(Read(Folder() / "f1.jpg"));
    recorder.UndoRedo().AddCrop(TRect{0, 0, 20, 10}, false, true);
    const fs::path operationsFile = Folder() / "operations.json";
    recorder.UndoRedo().SaveOperationsToFile(operationsFile.string());
    std::map<std::string, std::string> before;
    for (const char* frame : {"f1.jpg", "f2.jpg", "f3.jpg"})
        before[frame] = FileBytes(Folder() / frame);

    const struct {
        std::string picture;
        std::string named;
        std::string says;
    } cases[] = {
        {(Folder() / "f1.jpg").string(), (Folder() / "f2.jpg").string(), "JPEG data ends early"},
        {(Folder() / "nothere.JPG").string(), (Folder() / "nothere.JPG").string(), "File not found"},
        {(Folder() / "f2.jpg").string(), (Folder() / "f2.jpg").string(), "JPEG data ends early"},
    };
    for (const auto& c : cases) {
        try {
            ApplyOperationsToFolder(operations_, c.picture, operationsFile.string());
            ADD_FAILURE() << c.picture << ": no error";
        } catch (const std::exception& error) {
            const std::string text = error.what();
            EXPECT_NE(text.find(c.named), std::string::npos) << text;
            EXPECT_NE(text.find(c.says), std::string::npos) << text;
        }
        for (const auto& [frame, bytes] : before)
            EXPECT_EQ(FileBytes(Folder() / frame), bytes) << frame << " must stay as it was";
        EXPECT_TRUE(fs::exists(operationsFile)) << "the run can be repeated";
    }
}

// A frame with an object on a plain background and a soft edge between them.
TBGRABitmap ObjectPicture() {
    TBGRABitmap picture(40, 30, BGRA(240, 240, 240));
    picture.FillRect(TRect{10, 8, 30, 22}, BGRA(30, 90, 160));
    picture.FillRect(TRect{10, 8, 30, 9}, BGRA(200, 200, 205));
    return picture;
}

TEST_F(MultiImageOperations, TheBatchAppliesTransparencyAndObjectDetectionAsEditingDid) {
    TBGRABitmap brush(40, 30, BGRA(255, 0, 0));
    brush.FillRect(TRect{0, 0, 6, 30}, BGRAWhite);
    brush.FillRect(TRect{26, 12, 30, 16}, BGRABlack);
    TObjectDetectionPoints points{{"p", MakeObjectDetectionPoint(2, 2, 20, {40, 30}, {2, 2}, 0)}};
    const std::function<void(TUndoRedo&)> programs[] = {
        [](TUndoRedo& h) { h.AddTransparent(30, 240, 240, 240, 0, 0, 0, 0, true); },
        [&](TUndoRedo& h) { h.AddObjectDetection(20, points, true, 0, 0, 0, 0, true, -1, &brush); },
        [&](TUndoRedo& h) { h.AddObjectDetection(20, points, false, 200, 30, 30, 254, true, -1, &brush); },
    };
    operations_.PictureBackgroundColor = BGRAPixelTransparent;
    for (size_t i = 0; i < std::size(programs); ++i) {
        SCOPED_TRACE(i);
        Write(Folder() / "f1.png", ObjectPicture());
        Write(Folder() / "f2.png", ObjectPicture());
        TEditorImageOperations editor;
        editor.UndoRedo().AddOriginalBitmap(Read(Folder() / "f1.png"));
        programs[i](editor.UndoRedo());
        const TBGRABitmap edited = *editor.UndoRedo().CurrentBitmap;
        const fs::path operationsFile = Folder() / "operations.json";
        editor.UndoRedo().SaveOperationsToFile(operationsFile.string());

        ApplyOperationsToFolder(operations_, (Folder() / "f1.png").string(), operationsFile.string());
        EXPECT_EQ(Read(Folder() / "f1.png"), edited);
        EXPECT_EQ(Read(Folder() / "f2.png"), edited);
        EXPECT_EQ(ListMultiImageFrames(Folder().string()),
                  (std::vector<std::string>{(Folder() / "f1.png").string(), (Folder() / "f2.png").string()}))
            << "the brush mask beside the operation file is no frame";
    }
}

TEST_F(MultiImageOperations, ACropWithoutAreaIsRefusedAndTheFramesStay) {
    Write(Folder() / "f1.jpg", Picture(40, 30, BGRA(200, 20, 20)));
    const std::string before = FileBytes(Folder() / "f1.jpg");
    const fs::path operationsFile = Folder() / "operations.json";
    for (const char* area : {R"("Left":30,"Top":5,"Right":10,"Bottom":20)", R"("Left":5,"Top":5,"Right":5,"Bottom":20)",
                             R"("Left":50,"Top":40,"Right":60,"Bottom":50)"}) {
        std::ofstream(operationsFile) << R"({"Operations":[{"Name":"Crop","CropArea":{)" << area
                                      << R"(,"RemoveBackgroundOnly":false}}]})";
        try {
            ApplyOperationsToFolder(operations_, (Folder() / "f1.jpg").string(), operationsFile.string());
            ADD_FAILURE() << area << ": no error";
        } catch (const std::exception& error) {
            EXPECT_NE(std::string(error.what()).find("Cannot crop: the rectangle "), std::string::npos)
                << error.what();
        }
        EXPECT_EQ(FileBytes(Folder() / "f1.jpg"), before) << area;
    }
}

TEST_F(MultiImageOperations, EveryFormatOfAFolderIsProcessedAndAGIFBecomesAPNGBesideIt) {
    const sample_pictures::Bytes gif = sample_pictures::Gif(16, 12, BGRA(200, 60, 30));
    WriteBytes(Folder() / "a.gif", gif);
    WriteBytes(Folder() / "b.gif", gif);
    Write(Folder() / "b.png", Picture(16, 12, BGRA(20, 200, 20)));
    Write(Folder() / "c.jpg", Picture(16, 12, BGRA(20, 20, 200)));
    QImage tiff(16, 12, QImage::Format_RGB32);
    tiff.fill(qRgb(90, 90, 90));
    ASSERT_TRUE(tiff.save(QString::fromStdString((Folder() / "d.tif").string()), "tiff"));
    const std::vector<std::string> pictures = {(Folder() / "a.gif").string(), (Folder() / "b.gif").string(),
                                               (Folder() / "b.png").string(), (Folder() / "c.jpg").string(),
                                               (Folder() / "d.tif").string()};
    TUndoRedo& history = operations_.UndoRedo();
    history.AddOriginalBitmap(Picture(16, 12, BGRAWhite));
    history.AddCrop(TRect{0, 0, 8, 6}, false, true);

    // Into a new folder and over the pictures themselves.
    const fs::path out = Folder() / "out";
    fs::create_directory(out);
    for (const fs::path& target : {out, Folder()}) {
        SCOPED_TRACE(target.string());
        steps_ = 0;
        const TMultiImageRunSummary summary =
            operations_.RunMultiImageOperations(target.string(), pictures, history, msfOriginal);
        EXPECT_EQ(steps_, 5);
        EXPECT_EQ(summary.Written, 5);
        EXPECT_EQ(summary.Converted, 2);
        EXPECT_EQ(summary.Skipped, 0);
        // b.png is a picture of the run itself: b.gif's result takes the whole name.
        for (const char* result : {"a.png", "b.gif.png", "b.png", "c.jpg", "d.tif"})
            EXPECT_EQ(Read(target / result).Width(), 8) << result;
        EXPECT_EQ(Read(target / "b.png").GetPixel(2, 2), BGRA(20, 200, 20));
    }
    EXPECT_EQ(FileBytes(Folder() / "a.gif"), std::string(gif.begin(), gif.end())) << "the GIF stays";
}

TEST_F(MultiImageOperations, NoOutputReplacesAnotherPictureOrAnotherOutput) {
    // Each picture has its own colour; the history halves the width, so a picture edited twice shows.
    const std::map<std::string, TBGRAPixel> colors = {{"shoe.jpg", BGRA(200, 20, 20)},
                                                      {"shoe.png", BGRA(20, 200, 20)},
                                                      {"other.jpg", BGRA(20, 20, 200)},
                                                      {"shoe.jpg.png", BGRA(200, 200, 20)}};
    const struct {
        const char* what;
        std::vector<std::string> folder; // the pictures there; the run takes those of Run
        std::vector<std::string> run;
        bool newFolder;
        int format;
        std::map<std::string, std::string> results; // output name -> the picture it was made of
        int renamed;
    } cases[] = {
        {"PNG over the pictures",
         {"shoe.jpg", "shoe.png", "other.jpg"},
         {"shoe.jpg", "shoe.png", "other.jpg"},
         false,
         msfPNG,
         {{"shoe.png", "shoe.png"}, {"shoe.jpg.png", "shoe.jpg"}, {"other.png", "other.jpg"}},
         1},
        {"PNG into a new folder",
         {"shoe.jpg", "shoe.png", "other.jpg"},
         {"shoe.jpg", "shoe.png", "other.jpg"},
         true,
         msfPNG,
         {{"shoe.png", "shoe.png"}, {"shoe.jpg.png", "shoe.jpg"}, {"other.png", "other.jpg"}},
         1},
        {"JPEG over the pictures",
         {"shoe.png", "shoe.jpg"},
         {"shoe.png", "shoe.jpg"},
         false,
         msfJPEG,
         {{"shoe.jpg", "shoe.jpg"}, {"shoe.png.jpg", "shoe.png"}},
         1},
        {"a picture outside the run keeps its place",
         {"shoe.jpg", "shoe.png"},
         {"shoe.jpg"},
         false,
         msfPNG,
         {{"shoe.jpg.png", "shoe.jpg"}},
         1},
        {"the whole name is taken too",
         {"shoe.jpg", "shoe.png", "shoe.jpg.png"},
         {"shoe.jpg"},
         false,
         msfPNG,
         {{"shoe_2.png", "shoe.jpg"}},
         1},
        {"no clash",
         {"shoe.jpg", "other.jpg"},
         {"shoe.jpg", "other.jpg"},
         false,
         msfPNG,
         {{"shoe.png", "shoe.jpg"}, {"other.png", "other.jpg"}},
         0},
    };
    TUndoRedo& history = operations_.UndoRedo();
    history.AddOriginalBitmap(Picture(16, 12, BGRAWhite));
    history.AddCrop(TRect{0, 0, 8, 12}, false, true);
    operations_.PictureBackgroundColor = BGRAPixelTransparent;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path folder = Folder() / "pictures";
        fs::remove_all(folder);
        fs::create_directories(folder);
        for (const std::string& name : c.folder)
            Write(folder / name, Picture(16, 12, colors.at(name)));
        std::map<std::string, std::string> before;
        for (const std::string& name : c.folder)
            before[name] = FileBytes(folder / name);
        std::vector<std::string> pictures;
        for (const std::string& name : c.run)
            pictures.push_back((folder / name).string());
        const fs::path target = c.newFolder ? folder / "out" : folder;
        fs::create_directories(target);

        const TMultiImageRunSummary summary =
            operations_.RunMultiImageOperations(target.string(), pictures, history, c.format);

        EXPECT_EQ(summary.Written, int(c.run.size()));
        EXPECT_EQ(summary.Renamed, c.renamed);
        for (const auto& [output, source] : c.results) {
            const TBGRABitmap result = Read(target / output);
            EXPECT_EQ(result.Width(), 8) << output << " is made of " << source << " once";
            const TBGRAPixel pixel = result.GetPixel(2, 2), color = colors.at(source);
            EXPECT_TRUE(std::abs(pixel.red - color.red) < 8 && std::abs(pixel.green - color.green) < 8 &&
                        std::abs(pixel.blue - color.blue) < 8)
                << output << " is not made of " << source;
            EXPECT_EQ(summary.OutputOf((folder / source).string()), (target / output).string());
        }
        for (const std::string& name : c.folder) {
            const bool input = std::find(c.run.begin(), c.run.end(), name) != c.run.end();
            const bool replaced = !c.newFolder && c.results.count(name);
            if (!input || !replaced)
                EXPECT_EQ(FileBytes(folder / name), before[name]) << name << " must stay as it was";
        }
        std::set<std::string> expected;
        for (const auto& [output, source] : c.results)
            expected.insert(output);
        if (!c.newFolder)
            expected.insert(c.folder.begin(), c.folder.end());
        std::set<std::string> files;
        for (const fs::directory_entry& entry : fs::directory_iterator(target)) {
            if (entry.is_regular_file())
                files.insert(entry.path().filename().string());
        }
        EXPECT_EQ(files, expected) << "every result has its own file";
    }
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
    try {
        operations_.RunMultiImageOperations(
            out.string(),
            {(Folder() / "a.png").string(), (Folder() / "b.png").string(), (Folder() / "c.png").string()},
            history, msfOriginal);
        ADD_FAILURE() << "no error";
    } catch (const std::exception& error) {
        EXPECT_NE(std::string(error.what()).find((Folder() / "b.png").string()), std::string::npos)
            << error.what();
    }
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
