#include "bgra/tests/test_pictures.h"
#include "core/testing/temp_home.h"
#include "imageview/operation_file.h"
#include "imageview/tests/every_kind.h"
#include "imageview/tests/file_text.h"
#include "imageview/tests/step_command.h"
#include "imageview/undo_redo.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

namespace fs = std::filesystem;

namespace {

TBGRABitmap Original() {
    TBGRABitmap b = NoisePicture(40, 30, 5);
    b.FillRect(Rect(0, 0, 40, 5), BGRAPixelTransparent);
    return b;
}

// A history on Original() that records the actions of its notifications.
struct THistory {
    explicit THistory(bool uniqueKind) : History(uniqueKind, -1) {
        History.AddOriginalBitmap(Original());
        History.OnStateChange = [this](TUndoRedo&, TUndoRedoAction action, const TURCommandPtr&) {
            Actions.push_back(action);
        };
    }
    TUndoRedo History;
    std::vector<TUndoRedoAction> Actions;
};

std::string ErrorOf(const std::function<void()>& call) {
    try {
        call();
    } catch (const TOperationFileException& e) {
        return e.what();
    }
    return "";
}

bool Contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

} // namespace

TEST(OperationFileHistory, EveryKindGoesBothWaysBetweenCaptureAndEditorHistories) {
    TTempHome dir;
    const fs::path first = dir.Path() / "operations.json", second = dir.Path() / "again.json";
    THistory capture(true);
    AddEveryKind(capture.History);
    ASSERT_EQ(capture.History.GetUndoCount(), 11);
    const TBGRABitmap& edited = *capture.History.CurrentBitmap;
    EXPECT_NE(edited.Width(), 40);
    EXPECT_GT(std::count_if(edited.Data(), edited.Data() + edited.NbPixels(),
                            [&edited](TBGRAPixel p) { return p.alpha == 255 && p != edited.Data()[0]; }),
              100);
    capture.History.SaveOperationsToFile(first.string());
    EXPECT_TRUE(fs::exists(dir.Path() / "_watermark_bitmap6.png"));
    EXPECT_TRUE(fs::exists(dir.Path() / "_detection_mask_bitmap4.png"));
    EXPECT_TRUE(fs::exists(dir.Path() / "_texture_bitmap9.png"));

    THistory editor(false);
    editor.History.Context = 1; // read by no command here
    EXPECT_TRUE(editor.History.LoadOperationsFromFile(first.string()).empty());
    EXPECT_EQ(Names(editor.History.UndoList), Names(capture.History.UndoList));
    EXPECT_EQ(*editor.History.CurrentBitmap, *capture.History.CurrentBitmap);
    std::vector<TUndoRedoAction> added;
    for (const TURCommandPtr& command : capture.History.UndoList)
        added.push_back(command->GetAction());
    EXPECT_EQ(editor.Actions, added);
    for (size_t i = 0; i < added.size(); ++i)
        EXPECT_NE(editor.History.UndoList[i]->GetID(), capture.History.UndoList[i]->GetID());

    // Written again from the editor's side, the file is the same; read by the capture side, the same
    // commands again.
    editor.History.SaveOperationsToFile(second.string());
    EXPECT_EQ(ReadAll(second), ReadAll(first));
    THistory back(true);
    back.History.LoadOperationsFromFile(second.string());
    EXPECT_EQ(*back.History.CurrentBitmap, *capture.History.CurrentBitmap);
}

// The brush mask the editor's object detection records: white keeps, black removes, red leaves the fill.
TBGRABitmap BrushMask() {
    TBGRABitmap mask(40, 30, BGRA(255, 0, 0));
    mask.FillRect(Rect(0, 0, 12, 30), BGRAWhite);
    mask.FillRect(Rect(30, 10, 40, 20), BGRABlack);
    return mask;
}

TEST(OperationFileHistory, AnObjectDetectionReplaysAsItWasEdited) {
    TTempHome dir;
    const fs::path file = dir.Path() / "operations.json";
    TObjectDetectionPoints points{{"p", MakeObjectDetectionPoint(20, 2, 30, {40, 30}, {20, 2}, 0)}};
    const TBGRABitmap mask = BrushMask();
    for (const bool keep : {true, false}) {
        SCOPED_TRACE(keep);
        THistory edited(false);
        edited.History.AddObjectDetection(7, points, keep, 200, 30, 30, 254, true, -1, &mask);
        THistory withoutMask(false);
        withoutMask.History.AddObjectDetection(7, points, keep, 200, 30, 30, 254, true);
        ASSERT_NE(*edited.History.CurrentBitmap, *withoutMask.History.CurrentBitmap) << "the mask counts";
        edited.History.SaveOperationsToFile(file.string());
        EXPECT_TRUE(fs::exists(dir.Path() / "_detection_mask_bitmap0.png"));

        THistory replayed(false);
        EXPECT_TRUE(replayed.History.LoadOperationsFromFile(file.string()).empty());
        EXPECT_EQ(*replayed.History.CurrentBitmap, *edited.History.CurrentBitmap);
    }

    // Without its side file the detection is replayed without a mask, and that is told.
    fs::remove(dir.Path() / "_detection_mask_bitmap0.png");
    THistory replayed(false);
    const std::vector<std::string> notes = replayed.History.LoadOperationsFromFile(file.string());
    ASSERT_EQ(notes.size(), 1u);
    EXPECT_TRUE(Contains(notes[0], "_detection_mask_bitmap0.png\" of the operation \"Object Detection\" is missing"))
        << notes[0];
}

TEST(OperationFileHistory, WrittenKeysAndStrokesThatAreNotReadBack) {
    TTempHome dir;
    const fs::path file = dir.Path() / "operations.json";
    THistory h(false);
    h.History.AddReflection(TReflectionParameters{1.0, 1.0, 0.5}, true);
    TShadowParameters shadow;
    h.History.AddShadow(shadow, true);
    h.History.AddBackgroundType(BGRA(1, 2, 3), 0, true);
    h.History.AddCloneStamp(NoisePicture(40, 30, 8), true);
    h.History.AddReflection(TReflectionParameters{0.5, 2.0, 1.0}, false);
    h.History.Undo(); // undone commands are not written
    h.History.SaveOperationsToFile(file.string());
    EXPECT_EQ(ReadAll(file),
              R"({"Operations":[)"
              R"({"Name":"Reflection","PositionFromTop":0.5,"Intensity":1.0,"Gamma":1.0},)"
              R"({"Name":"Shadow","OffsetPercent":{"X":0.0,"Y":0.0},"Offset":{"X":0,"Y":0},"Angle":0.0,)"
              R"("Magnification":1.0,"Opacity":100,"Radius":5,"Color":"969696FF"},)"
              R"({"Name":"Background type","BackgroundType":0,)"
              R"("BackgroundColor":{"Red":1,"Green":2,"Blue":3,"Alpha":255}},)"
              R"({"Name":"Clone Stamp"}]})");

    THistory read(false);
    EXPECT_TRUE(read.History.LoadOperationsFromFile(file.string()).empty());
    EXPECT_EQ(Names(read.History.UndoList), "ReflectionShadowBackground type");

    // An empty history leaves the file as it was.
    TUndoRedo empty(false, -1);
    empty.SaveOperationsToFile(file.string());
    EXPECT_EQ(read.History.GetCount(), 3);
    EXPECT_TRUE(Contains(ReadAll(file), "Clone Stamp"));
}

TEST(OperationFileHistory, NamesRootsAndPassedOverEntries) {
    TTempHome dir;
    const fs::path file = dir.Path() / "operations.json";
    WriteAll(file, R"({"Whatever":[)"
                   R"({"Name":"reflection","PositionFromTop":1,"Intensity":1,"Gamma":1},)"
                   R"({"Name":"Sparkle","Strength":3},)"
                   R"({"Name":"ERASER"},)"
                   R"({"Name":"texture","Opacity":255,"Grayscale":false,"BackgroundColor":"00000000",)"
                   R"("FileName":"/nowhere/_texture_bitmap3.png","Mode":"Center"}]})");
    THistory h(false);
    const std::vector<std::string> notes = h.History.LoadOperationsFromFile(file.string());
    EXPECT_EQ(Names(h.History.UndoList), "ReflectionTexture");
    ASSERT_EQ(notes.size(), 2u);
    EXPECT_TRUE(Contains(notes[0], "entry 2: the operation \"Sparkle\" is unknown")) << notes[0];
    EXPECT_TRUE(Contains(notes[1], "entry 4: the picture \"/nowhere/_texture_bitmap3.png\" of the operation "
                                   "\"Texture\" is missing"))
        << notes[1];
    EXPECT_FALSE(dynamic_cast<TURTextureCommand*>(h.History.UndoList[1]->GetSelf())->Texture);
}

TEST(OperationFileHistory, DamagedFilesSayWhereAndKeepWhatCameBefore) {
    TTempHome dir;
    const fs::path file = dir.Path() / "operations.json";
    THistory h(false);
    h.History.AddReflection(TReflectionParameters{1, 1, 1}, true);

    // Unreadable files change nothing.
    WriteAll(file, "{\"Operations\": [");
    EXPECT_TRUE(
        Contains(ErrorOf([&] { h.History.LoadOperationsFromFile(file.string()); }), "is not valid JSON"));
    EXPECT_TRUE(
        Contains(ErrorOf([&] { h.History.LoadOperationsFromFile((dir.Path() / "none.json").string()); }),
                 "cannot be opened"));
    EXPECT_EQ(h.History.GetUndoCount(), 1);

    const std::pair<const char*, const char*> cases[] = {
        {R"({"name":"Shadow"})", "entry 2: An operation without a \"Name\" text cannot be read."},
        {R"(7)", "entry 2: An operation without a \"Name\" text cannot be read."},
        {R"({"Name":"Shadow","OffsetPercent":{"X":0,"Y":0},"Offset":{"X":0,"Y":"0"}})",
         "entry 2: Operation \"Shadow\": \"Offset/Y\" is not a number."},
        {R"({"Name":"Crop","CropArea":{"Left":0}})",
         "entry 2: Operation \"Crop\": \"CropArea/Top\" is missing."},
    };
    for (const auto& [element, expected] : cases) {
        WriteAll(file, std::string(R"({"Operations":[{"Name":"Background type","BackgroundType":1,)"
                                   R"("BackgroundColor":{"Red":9,"Green":9,"Blue":9,"Alpha":255}},)") +
                           element + "]}");
        const std::string error = ErrorOf([&] { h.History.LoadOperationsFromFile(file.string()); });
        EXPECT_TRUE(Contains(error, file.string())) << error;
        EXPECT_TRUE(Contains(error, expected)) << error;
        // The entry before the damaged one is in the history and applied.
        EXPECT_EQ(Names(h.History.UndoList), "Background type");
        EXPECT_EQ(h.History.CurrentBitmap->GetPixel(0, 0), BGRA(9, 9, 9));
    }
}

TEST(OperationFileHistory, SideFilesFollowTheNewPositionsAndFolder) {
    TTempHome dir;
    fs::create_directories(dir.Path() / "a");
    fs::create_directories(dir.Path() / "b");
    THistory h(false);
    h.History.AddReflection(TReflectionParameters{1, 1, 1}, true);
    const TBGRABitmap tile = NoisePicture(4, 4, 3);
    h.History.AddTexture(&tile, TTextureParameters(), true);
    h.History.SaveOperationsToFile((dir.Path() / "a" / "operations.json").string());
    EXPECT_TRUE(fs::exists(dir.Path() / "a" / "_texture_bitmap1.png"));

    THistory read(false);
    read.History.LoadOperationsFromFile((dir.Path() / "a" / "operations.json").string());
    read.History.RemoveCommand(udaReflection, "");
    read.History.SaveOperationsToFile((dir.Path() / "b" / "operations.json").string());
    const fs::path moved = dir.Path() / "b" / "_texture_bitmap0.png";
    EXPECT_TRUE(Contains(ReadAll(dir.Path() / "b" / "operations.json"), "\"FileName\":\"" + moved.string()));
    THistory again(false);
    again.History.LoadOperationsFromFile((dir.Path() / "b" / "operations.json").string());
    EXPECT_EQ(*dynamic_cast<TURTextureCommand*>(again.History.UndoList[0]->GetSelf())->Texture, tile);
}

TEST(OperationFileHistory, AFailedSaveLeavesTheOldFile) {
    struct TUnwritable : TStepCommand {
        TUnwritable() : TStepCommand('X') {}
        TJSONObject SaveToJSON() override { throw std::runtime_error("disk full"); }
    };
    TTempHome dir;
    const fs::path file = dir.Path() / "operations.json";
    WriteAll(file, "old edits");
    THistory h(false);
    h.History.AddReflection(TReflectionParameters{1, 1, 1}, true);
    h.History.AddCommand(std::make_shared<TUnwritable>(), udaRotate, false, "");
    const std::string error = ErrorOf([&] { h.History.SaveOperationsToFile(file.string()); });
    EXPECT_TRUE(Contains(error, "cannot be written: disk full")) << error;
    EXPECT_EQ(ReadAll(file), "old edits");
}
