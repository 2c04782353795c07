#include "core/testing/fake_tool.h"
#include "core/testing/recording_dialogs.h"
#include "core/testing/temp_home.h"
#include "imaging/picture_editor_launch.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

namespace {

namespace fs = std::filesystem;

class PictureEditorLaunch : public ::testing::Test {
protected:
    void SetUp() override {
        editor_ = home_.Path() / "bin" / "Imprella";
        arguments_ = home_.Path() / "arguments.txt";
        InstallFakeTool(editor_, {"args " + arguments_.string()});
        SetPictureEditorPath(editor_.string());
    }
    void TearDown() override { SetPictureEditorPath(std::string()); }

    // The editor is not waited for: its arguments appear once it has run.
    std::vector<std::string> EditorArguments() {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (std::chrono::steady_clock::now() < deadline) {
            std::ifstream in(arguments_);
            std::vector<std::string> lines;
            for (std::string line; std::getline(in, line);)
                lines.push_back(line);
            if (lines.size() >= 2)
                return lines;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return {};
    }

    TTempHome home_;
    TDialogsRecorder recorder_;
    fs::path editor_;
    fs::path arguments_;
};

TEST_F(PictureEditorLaunch, StartsTheEditorInItsEditModeOnThePicture) {
    const std::string picture = (home_.Path() / "Shoe 01.jpg").string();
    EXPECT_TRUE(OpenPictureInEditor(picture));
    EXPECT_EQ(EditorArguments(), (std::vector<std::string>{"e", picture}));
    EXPECT_TRUE(recorder_->Boxes.empty());
}

TEST_F(PictureEditorLaunch, RawPicturesAndAMissingEditorAreRefused) {
    struct TCase {
        std::string Picture;
        bool EditorPresent;
        std::string Message;
    };
    const TCase cases[] = {
        {"shot.cr2", true, ".CR2 files are not supported by Imprella!"},
        {"shot.NEF", true, ".NEF files are not supported by Imprella!"},
        {"shot.jpg", false, "Imprella Error - There is no editor!!!"},
    };
    for (const TCase& c : cases) {
        if (!c.EditorPresent)
            SetPictureEditorPath((home_.Path() / "missing" / "Imprella").string());
        recorder_->Boxes.clear();
        EXPECT_FALSE(OpenPictureInEditor((home_.Path() / c.Picture).string())) << c.Picture;
        ASSERT_EQ(recorder_->Boxes.size(), 1u) << c.Picture;
        EXPECT_EQ(recorder_->Boxes[0].Text, c.Message);
        EXPECT_EQ(recorder_->Boxes[0].Caption, "Kavenda");
    }
    EXPECT_FALSE(fs::exists(arguments_)) << "nothing was started";
}

} // namespace
