#include "imageview/image_program_snapshot.h"

#include <gtest/gtest.h>

namespace {

std::string Names(const std::vector<TURCommandPtr>& commands) {
    std::string text;
    for (const TURCommandPtr& command : commands) {
        text += command->GetName() + " ";
    }
    return text;
}

TEST(ImageProgramSnapshot, TheSortedProgramIsCopiedAndLaterEditsDoNotReachIt) {
    TUndoRedo history(true, -1);
    history.AddOriginalBitmap(TBGRABitmap(40, 30));
    history.AddRotate(90, 0, 0, 0, 0, false);
    history.AddCrop(TRect{0, 0, 20, 10}, false, false);
    history.AddResize(TRect{0, 0, 20, 15}, TPoint{72, 72}, TPoint{300, 0}, false);
    TImageOperations operations;
    operations.PictureBackgroundColor = BGRA(1, 2, 3);
    operations.SetJPGCompressionQuality(150);

    const TImageProgram program = TakeImageProgram(operations, history, TSize{400, 300}, TPoint{0, 200});
    EXPECT_EQ(Names(program.Commands), "Resize Crop Rotate ");
    EXPECT_EQ(Names(history.UndoList), "Resize Crop Rotate "); // the history is sorted in place
    EXPECT_EQ(program.DisplaySize, (TSize{400, 300}));
    EXPECT_EQ(program.Resolution, (TPoint{72, 200}));
    EXPECT_EQ(program.PictureBackgroundColor, BGRA(1, 2, 3));
    EXPECT_EQ(program.JPGCompressionQuality, 100);

    history.Clear();
    EXPECT_EQ(Names(program.Commands), "Resize Crop Rotate ");
}

} // namespace
