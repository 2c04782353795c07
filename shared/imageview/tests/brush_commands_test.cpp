#include "bgra/tests/test_pictures.h"
#include "imageview/brush_commands.h"
#include "imageview/tests/step_command.h"
#include "imageview/undo_redo.h"

#include <gtest/gtest.h>

namespace {

// The picture with a stroke of changed pixels over part of it.
TBGRABitmap Stroked(const TBGRABitmap& picture) {
    TBGRABitmap b = picture;
    b.FillRect(Rect(3, 2, 40, 9), BGRA(10, 200, 30, 128));
    return b;
}

} // namespace

TEST(BrushCommands, KindsAndFileObject) {
    const TBGRABitmap a(2, 2);
    const TURCloneStampCommand clone(&a, &a, false, "", -1);
    const TURSmudgeCommand smudge(&a, &a, false, "", -1);
    const TUREraserCommand eraser(&a, &a, false, "", -1);
    const TURImageDiffCommand bare(&a, &a, false, "", -1);
    struct Case {
        const TURImageDiffCommand& command;
        TUndoRedoAction action;
        const char* name;
        int order;
    };
    for (const Case& c : {Case{clone, udaCloneStamp, "Clone Stamp", 6}, Case{smudge, udaSmudge, "Smudge", 6},
                          Case{eraser, udaEraser, "Eraser", 6}, Case{bare, udaBrushColor, "Image Diff", 1}}) {
        EXPECT_EQ(c.command.GetAction(), c.action);
        EXPECT_EQ(c.command.GetName(), c.name);
        EXPECT_EQ(c.command.GetDisplayName(), "Image Diff");
        EXPECT_EQ(c.command.GetDefaultOrder(), c.order);
        EXPECT_TRUE(c.command.CanUnExecute());
        EXPECT_FALSE(c.command.IsMultiPicturesCapable());
        EXPECT_FALSE(c.command.IsMultiPicturesActive());
        EXPECT_EQ(const_cast<TURImageDiffCommand&>(c.command).SaveToJSON().dump(),
                  std::string(R"({"Name":")") + c.name + R"("})");
    }
}

TEST(BrushCommands, ExecuteAndUnExecuteAreExactEachTime) {
    const TBGRABitmap before = NoisePicture(48, 32);
    const TBGRABitmap after = Stroked(before);
    TURCloneStampCommand stroke(&before, &after, false, "", -1);
    TBGRABitmap b = before;
    for (int round = 0; round < 2; ++round) {
        stroke.Execute(b, 0);
        EXPECT_EQ(b, after) << round;
        stroke.UnExecute(b);
        EXPECT_EQ(b, before) << round;
    }
}

TEST(BrushCommands, UnchangedStrokesAndSizeChanges) {
    const TBGRABitmap picture = NoisePicture(20, 10);
    TUREraserCommand nothing(&picture, &picture, false, "", -1);
    EXPECT_EQ(nothing.StrokeDiff().GetDiff(), nullptr);
    TBGRABitmap b = picture;
    nothing.UnExecute(b); // before any Execute: a copy
    EXPECT_EQ(b, picture);
    nothing.Execute(b, 0);
    EXPECT_EQ(b, picture);
    nothing.UnExecute(b);
    EXPECT_EQ(b, picture);

    const TBGRABitmap larger = NoisePicture(30, 16, 7);
    TURSmudgeCommand grow(&picture, &larger, false, "", -1);
    b = picture;
    grow.Execute(b, 0);
    EXPECT_EQ(b, larger);
    grow.UnExecute(b);
    EXPECT_EQ(b, picture);
}

TEST(BrushCommands, AStrokeUndoneAndRedoneInTheHistoryIsBitExact) {
    TUndoRedo history(false, -1);
    history.AddOriginalBitmap(NoisePicture(48, 32));
    const auto earlier = Step('A');
    history.AddCommand(earlier, udaRotate, true, "");
    const TBGRABitmap before = *history.CurrentBitmap;
    const TBGRABitmap after = Stroked(before);

    history.AddCloneStamp(after, true);
    EXPECT_EQ(*history.CurrentBitmap, after);
    history.Undo();
    EXPECT_EQ(*history.CurrentBitmap, before);
    EXPECT_EQ(earlier->Executed, 1); // undone in place, nothing replayed
    history.Redo();
    EXPECT_EQ(*history.CurrentBitmap, after);

    history.AddSmudge(Stroked(after), true);
    history.AddEraser(after, true);
    EXPECT_EQ(*history.CurrentBitmap, after);
    EXPECT_EQ(Names(history.UndoList), "AClone StampSmudgeEraser");
    history.Undo();
    history.Undo();
    history.Undo();
    EXPECT_EQ(*history.CurrentBitmap, before);
}
