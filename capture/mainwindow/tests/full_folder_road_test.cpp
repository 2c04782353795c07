// A series whose pictures folder fills up on the way, through the real main window.
#include "camera/camera_manager.h"
#include "core/testing/full_folder.h"
#include "core/ui_model.h"
#include "look/start_program_form.h"
#include "mainwindow/camera_panel.h"
#include "mainwindow/main_actions.h"
#include "mainwindow/program_panel.h"
#include "mainwindow/tests/road_window.h"
#include "mainwindow/tool_image.h"
#include "mainwindow/turntable_panel.h"
#include "platform/platform_manager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <optional>
#include <tuple>

namespace fs = std::filesystem;

namespace {

// The series on the simulated camera's tab, or on "All Cameras" (two pictures at each step); the disk a
// small file system where this process may mount one, or a limit on file sizes, which needs no mount.
class FullPicturesFolder : public RoadWindow, public ::testing::WithParamInterface<std::tuple<bool, TFullDisk>> {
protected:
    // Destroyed before the home it is mounted in.
    std::optional<TFullFolder> disk;
};

// Whole JPEG data: its start and end markers.
bool WholeJpeg(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    return bytes.size() > 4 && bytes.compare(0, 2, "\xFF\xD8") == 0 &&
           bytes.compare(bytes.size() - 2, 2, "\xFF\xD9") == 0;
}

TEST_P(FullPicturesFolder, ASeriesStopsWithOneBoxKeepsItsWholePicturesAndTheWindowIsIdleAgain) {
    const auto [allCameras, how] = GetParam();
    disk.emplace(Pictures(), 64u << 20, how);
    if (allCameras && disk->Limited()) {
        // Without a mount this runs on one camera only: a file size limit fails the first step already,
        // and on all cameras the next step is taken before that failure stops the series.
        GTEST_SKIP() << "no small file system can be mounted here";
    }
    ASSERT_TRUE(StartWithAllDevices());
    const int port = CameraPort("Mock");
    SelectCamera(port);
    ASSERT_TRUE(TakePicture());
    ASSERT_EQ(Files(Pictures()), (std::vector<std::string>{"Photo001.jpg"}));
    // Room for about three pictures of the series; a file size limit lets no picture be written.
    const std::uintmax_t picture = fs::file_size(Pictures() / "Photo001.jpg");
    disk->Fill(disk->Limited() ? 0 : picture * 7 / 2);
    if (allCameras) {
        SelectCamera(0);
    }

    const std::size_t boxes = dialogs->Boxes.size();
    const std::size_t saved = cameraEvents->SavedFiles.size();
    AnswerModal<TStartProgramForm>([](TStartProgramForm& dialog) { dialog.btnOkClick(); });
    form->Actions().Execute("actPlatformProgramStart");
    ASSERT_TRUE(WaitFor([] { return PlatformManager()->IsProgramRunning(); }));
    ASSERT_TRUE(WaitFor([this] { return WindowIdle(); }, 60000));
    ASSERT_TRUE(WaitFor([this, boxes] { return dialogs->Boxes.size() > boxes; }));
    Pause(2000);

    // The error once.
    std::vector<std::string> shown;
    for (std::size_t i = boxes; i < dialogs->Boxes.size(); ++i) {
        shown.push_back(dialogs->Boxes[i].Text);
    }
    ASSERT_EQ(shown.size(), 1u) << ::testing::PrintToString(shown);
    EXPECT_NE(shown.front().find("Saving Picture to disk failed"), std::string::npos) << shown.front();
    EXPECT_TRUE(OtherModals.empty());

    // The pictures written are whole and kept; nothing half-written under any name.
    std::vector<std::string> folders;
    for (const fs::directory_entry& entry : fs::directory_iterator(Pictures())) {
        if (entry.is_directory()) {
            folders.push_back(entry.path().filename().string());
        }
    }
    ASSERT_EQ(folders.size(), 1u);
    const fs::path series = Pictures() / folders.front();
    const std::vector<std::string> files = Files(series);
    EXPECT_GE(files.size(), disk->Limited() ? 0u : 1u);
    EXPECT_LT(files.size(), 8u);
    const std::vector<std::string> reported(cameraEvents->SavedFiles.begin() + std::ptrdiff_t(saved),
                                            cameraEvents->SavedFiles.end());
    EXPECT_EQ(reported.size(), files.size());
    for (const std::string& file : files) {
        EXPECT_TRUE(WholeJpeg(series / file)) << file;
        EXPECT_NE(std::find(reported.begin(), reported.end(), (series / file).string()), reported.end())
            << file;
    }

    // Idle: the program panel can start again, and with room again a single shot is saved.
    EXPECT_FALSE(UIModel()->PlatformProgramRunning());
    EXPECT_FALSE(UIModel()->Busy());
    TProgramPanel& panel = form->TurntablePanel().Program();
    EXPECT_TRUE(!panel.imgPlatformProgramStart->isHidden() && panel.imgPlatformProgramStart->isEnabled());
    EXPECT_FALSE(panel.imgPlatformStop->isEnabled());
    EXPECT_TRUE(form->CameraPanel().CameraControlPanel->isEnabled());
    disk->Free();
    SelectCamera(port);
    ASSERT_TRUE(TakePicture());
    EXPECT_TRUE(fs::exists(Pictures() / "Photo002.jpg"));
    EXPECT_TRUE(WholeJpeg(Pictures() / "Photo002.jpg"));
    EXPECT_EQ(dialogs->Boxes.size(), boxes + 1);
}

INSTANTIATE_TEST_SUITE_P(Cameras, FullPicturesFolder,
                         ::testing::Values(std::tuple{false, TFullDisk::Mount},
                                           std::tuple{false, TFullDisk::FileSizeLimit},
                                           std::tuple{true, TFullDisk::Mount}),
                         [](const ::testing::TestParamInfo<std::tuple<bool, TFullDisk>>& item) {
                             return std::string(std::get<0>(item.param) ? "AllCameras" : "OneCamera") +
                                    (std::get<1>(item.param) == TFullDisk::Mount ? "Mounted" : "FileSizeLimit");
                         });

} // namespace
