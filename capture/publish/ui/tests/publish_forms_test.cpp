#include "publish/ui/quillane_creator_form.h"
#include "publish/ui/sprite_animation.h"
#include "publish/ui/video_creator_form.h"
#include "publish/video_recording_devices.h"
#include "publish/video_tools.h"

#include "core/application_exception.h"
#include "core/child_process.h"
#include "core/embedded_resources.h"
#include "core/file_utils.h"
#include "core/testing/recording_dialogs.h"
#include "core/testing/temp_home.h"
#include "imaging/frame_extraction.h"
#include "imaging/jpeg_codec.h"
#include "imaging/picture_files.h"
#include "imageview/undo_redo.h"
#include "../../tests/tessivar_test_support.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <thread>

namespace {

namespace fs = std::filesystem;

class TNoDevices : public IVideoRecordingDevices {
public:
    bool PlatformConnected() override { return false; }
    bool CameraConnected() override { return false; }
    void SetLiveViewTimerEnabled(bool) override {}
    void SetCameraPictureNameAndPath(const std::string&, const std::string&) override {}
    bool StartVideoProgram() override { return false; }
    bool VideoProgramRunning() override { return false; }
    void StopVideoProgram() override {}
    void CancelVideoProgram() override {}
    void SetVideoStepHook(std::function<void(int)>) override {}
};

// A turntable and a camera that record until they are stopped or cancelled.
class TRecordingDevices : public IVideoRecordingDevices {
public:
    bool PlatformConnected() override { return true; }
    bool CameraConnected() override { return true; }
    void SetLiveViewTimerEnabled(bool) override {}
    void SetCameraPictureNameAndPath(const std::string&, const std::string&) override {}
    bool StartVideoProgram() override {
        Calls.push_back("start");
        running_ = true;
        return true;
    }
    bool VideoProgramRunning() override { return running_; }
    void StopVideoProgram() override {
        Calls.push_back("stop");
        running_ = false;
    }
    void CancelVideoProgram() override {
        Calls.push_back("cancel");
        running_ = false;
    }
    void SetVideoStepHook(std::function<void(int)>) override {}

    std::vector<std::string> Calls;

private:
    bool running_ = false;
};

void MakeMovie(const fs::path& path, const std::string& source = "testsrc=size=64x48:rate=5:duration=2") {
    TChildProcess ffmpeg;
    ffmpeg.Executable = FFmpegPath();
    ffmpeg.Parameters = {"-nostdin", "-y", "-loglevel", "error", "-f", "lavfi", "-i",
                         source, "-pix_fmt", "yuv420p", path.string()};
    ffmpeg.UsePipes = false;
    ffmpeg.Start();
    ffmpeg.WaitForExit(-1);
}

void WriteJPEG(const fs::path& path, int width, int height) {
    const auto bytes = TVyxWriterJPEG().ImageWrite(TBGRABitmap(width, height, TBGRAPixel{10, 90, 200, 255}));
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

TVideoCreatorParams MovieParams(const fs::path& folder, const fs::path& movie) {
    TVideoCreatorParams params;
    params.Mode = 1;
    params.MovieFile = movie.string();
    params.PresentationName = "Video";
    params.DestinationFolder = folder.string() + "/";
    return params;
}

// Ticks the output page's timer until the outputs have ended.
void RunOutputsToTheirEnd(TVideoCreatorForm& form) {
    form.actNextExecute();
    for (int i = 0; i < 3000 && form.tmrProgressUpdate.isActive(); ++i) {
        form.tmrProgressUpdateTimer();
        QApplication::processEvents();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    EXPECT_FALSE(form.tmrProgressUpdate.isActive());
}

} // namespace

TEST(VideoCreatorForm, AMovieOpensOnTheEditingPageAndTheOutputsRunToTheirEnd) {
    TTempHome home;
    TDialogsRecorder dialogs;
    dialogs->Answer = IDYES;
    const fs::path folder = home.Path() / "Pics";
    fs::create_directories(folder);
    MakeMovie(folder / "My_Video_original.mp4");
    TVideoCreatorForm form(nullptr, MovieParams(folder, folder / "My_Video_original.mp4"), std::make_shared<TNoDevices>());
    form.show();
    EXPECT_EQ(form.Step(), 3);
    EXPECT_TRUE(form.pnlStep3->isVisible());
    EXPECT_EQ(form.edtNameOfPresentation->text(), "My");
    EXPECT_EQ(form.btnNext->text(), "Next");
    EXPECT_TRUE(form._lblmovieSize->text().startsWith("Video size: "));
    EXPECT_FALSE(form.btnOpenImprella->icon().isNull());

    form._cbFramesForExtraction->setCurrentText("30");
    form._cbFramesForExtractionChange();
    EXPECT_EQ(form._cbFramesForTessivar->currentText(), "30");
    form._cbFramesForTessivar->setCurrentText("150");
    form._cbFramesForTessivarChange();
    EXPECT_EQ(dialogs->Boxes.back().Text, "Number of frames for Tessivar cannot be bigger than number of extracted frames.");
    EXPECT_EQ(form._cbFramesForTessivar->currentText(), "30");
    form._cbFramesForExtraction->setCurrentText("Max");

    form.btnBackClick();
    EXPECT_TRUE(form.pnlStep1->isVisible());
    EXPECT_EQ(form.Step(), 1);
    form.actNextExecute(); // confirms the set-up and goes to the editing page again
    EXPECT_EQ(form.Step(), 3);
    form.actNextExecute(); // the output page
    EXPECT_EQ(form.Step(), 4);
    EXPECT_EQ(form.btnNext->text(), "Run");
    EXPECT_FALSE(form.btnNext->isEnabled());
    form.cbSaveFrames->setChecked(true);
    EXPECT_TRUE(form.btnNext->isEnabled());
    RunOutputsToTheirEnd(form);
    EXPECT_EQ(form.btnCancel->text(), "Close");
    EXPECT_EQ(form.lblSavingFrames->text(), "Finished");
    EXPECT_TRUE(fs::exists(folder / "Photo001.jpg"));
    form.close(); // Yes: the work folder stays for later
    EXPECT_FALSE(form.Cancelled());
    EXPECT_TRUE(fs::exists(folder / "My_Video_original_tmp"));
}

// The width of a frame as the picture file holds it.
int FrameWidth(const fs::path& frame) {
    TBGRABitmap picture;
    TPoint density;
    LoadPictureWithResolution(frame, picture, density);
    return picture.Width();
}

// The wizard opened on a movie of the pictures folder, on its editing page; every question answered Yes.
class VideoCreatorOnAMovie : public ::testing::Test {
protected:
    VideoCreatorOnAMovie() {
        dialogs->Answer = IDYES;
        fs::create_directories(folder);
        MakeMovie(folder / "Video_original.mp4");
        form.show();
    }
    TTempHome home;
    TDialogsRecorder dialogs;
    const fs::path folder = home.Path() / "Pics";
    TVideoCreatorForm form{nullptr, MovieParams(folder, folder / "Video_original.mp4"), std::make_shared<TNoDevices>()};
};

TEST_F(VideoCreatorOnAMovie, AFailedEditOfTheFramesStopsTheWizardWithTheEditorsMessage) {
    SetImageEditorPath(KAVENDA_PROGRAM_DIR "/Imprella");
    ASSERT_EQ(form.Step(), 3);
    // The frames and what the editor recorded for them: a crop to half the width.
    form.Work().ExtractFrames(std::string(), "Max");
    const std::vector<std::string> frames = form.Work().ListWorkPictures();
    ASSERT_GE(frames.size(), 3u);
    TUndoRedo history(false, -1);
    history.AddOriginalBitmap(TBGRABitmap(64, 48, BGRA(0, 0, 0)));
    history.AddCrop(TRect{0, 0, 32, 48}, false, true);
    history.SaveOperationsToFile(form.Work().OperationsFile());
    // One frame is damaged.
    const fs::path damaged = frames[1];
    const std::string whole = [&] {
        std::ifstream in(damaged, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }();
    std::ofstream(damaged, std::ios::binary | std::ios::trunc) << whole.substr(0, whole.size() / 2);

    std::vector<std::string> errors; // what the program's exception handler shows
    SetApplicationExceptionHandler([&errors](const std::exception_ptr& error) {
        errors.push_back(DecideApplicationExceptionAction(error, false).Text);
    });
    form.btnNext->click();
    ASSERT_EQ(errors.size(), 1u) << "the failure is told";
    EXPECT_EQ(errors[0], "Cannot read picture \"" + damaged.string() + "\": JPEG data ends early");
    EXPECT_EQ(form.Step(), 3);
    EXPECT_TRUE(form.pnlStep3->isVisible());
    EXPECT_TRUE(form.isEnabled());
    EXPECT_EQ(FrameWidth(frames[0]), 64) << "no frame is edited";
    EXPECT_TRUE(fs::exists(form.Work().OperationsFile()));

    // Mended, the next try edits every frame and reaches the output page.
    std::ofstream(damaged, std::ios::binary | std::ios::trunc) << whole;
    form.btnNext->click();
    EXPECT_EQ(errors.size(), 1u);
    EXPECT_EQ(form.Step(), 4);
    for (const std::string& frame : frames)
        EXPECT_EQ(FrameWidth(frame), 32) << frame;
    SetApplicationExceptionHandler(nullptr);
    SetImageEditorPath(std::string());
}

TEST_F(VideoCreatorOnAMovie, RunCanBeStartedAgainAfterBackAndNext) {
    form.actNextExecute(); // the output page
    ASSERT_EQ(form.Step(), 4);
    form.cbSaveToFile->setChecked(true);
    RunOutputsToTheirEnd(form);
    EXPECT_EQ(form.Outputs().MovieRow.State, RowStateFinished);
    EXPECT_TRUE(form.btnNext->isEnabled());
    form.btnBackClick();
    ASSERT_EQ(form.Step(), 3);
    form.actNextExecute();
    ASSERT_EQ(form.Step(), 4);
    EXPECT_EQ(form.btnNext->text(), "Run");
    EXPECT_TRUE(form.btnNext->isEnabled());
    RunOutputsToTheirEnd(form);
    EXPECT_EQ(form.Outputs().MovieRow.State, RowStateFinished);
    EXPECT_TRUE(fs::exists(folder / "Video_002.mov")) << "the second run builds its own movie";
}

TEST_F(VideoCreatorOnAMovie, TheAuthorizationPanelScrollsWithTheRowsAndTheWindowKeepsItsSize) {
    std::vector<std::string> opened;
    SetDocumentOpener([&opened](const std::string& target) {
        opened.push_back(target);
        return true;
    });
    form.actNextExecute(); // the output page
    ASSERT_EQ(form.Step(), 4);
    QApplication::processEvents();
    const int height = form.height();
    form.cbSaveFrames->setChecked(true);
    form.cbSendToYouTube->setChecked(true); // with the movie saved first
    form.actNextExecute();                   // Run
    for (int i = 0; i < 3000 && !(form.pnlYouTubeInput && form.pnlYouTubeInput->isVisible()); ++i) {
        form.tmrProgressUpdateTimer();
        QApplication::processEvents();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    ASSERT_TRUE(form.pnlYouTubeInput && form.pnlYouTubeInput->isVisible()) << "no user has authorized yet";
    QApplication::processEvents();
    EXPECT_EQ(form.height(), height);
    EXPECT_TRUE(form._tbContainerPosition->isVisible()) << "the rows are taller than their page";
    for (QWidget* button : {static_cast<QWidget*>(form.btnBack), static_cast<QWidget*>(form.btnCancel)})
        EXPECT_LE(button->mapTo(&form, QPoint(0, button->height())).y(), form.height());
    // The track bar brings the panel into view.
    form._tbContainerPosition->setValue(0);
    form._tbContainerPositionChangeByUser();
    const QPoint panel = form.pnlYouTubeInput->mapTo(form.pnlVideoCreatorView, QPoint(0, 0));
    EXPECT_LE(panel.y() + form.pnlYouTubeInput->height(), form.pnlVideoCreatorView->height());
    form.actAbortProcessingExecute();
    SetDocumentOpener(nullptr);
}

TEST(VideoCreatorForm, ACameraFailureWhileRecordingStopsItShowsTheErrorAndKeepsTheMovie) {
    TTempHome home;
    TDialogsRecorder dialogs;
    const fs::path folder = home.Path() / "Pics";
    fs::create_directories(folder);
    for (const bool disconnected : {false, true}) {
        auto devices = std::make_shared<TRecordingDevices>();
        TVideoCreatorParams params;
        params.Mode = 0;
        params.PresentationName = disconnected ? "Gone" : "Card";
        params.DestinationFolder = folder.string() + "/";
        TVideoCreatorForm form(nullptr, params, devices);
        form.show();
        ASSERT_TRUE(form.pnlStep1->isVisible());
        form.actNextExecute(); // START
        ASSERT_EQ(devices->Calls, (std::vector<std::string>{"start"}));
        ASSERT_TRUE(form.pnlStep2->isVisible());
        // The recording page plays its animation and its buttons say what they do.
        EXPECT_TRUE(form.videoAnimation->Active());
        EXPECT_GT(form.videoAnimation->FrameCount(), 1);
        EXPECT_EQ(form.btnNext->toolTip(), "Stop video recording and continue");
        EXPECT_EQ(form.btnCancel->toolTip(), "Cancel video recording and go back");
        const std::size_t boxes = dialogs->Boxes.size();

        if (disconnected) {
            form.CameraDisconnected();
        } else {
            TCameraCommandResult result;
            result.ErrorText = "Card full";
            form.CameraError(result);
        }
        EXPECT_EQ(devices->Calls, (std::vector<std::string>{"start", "stop"})) << "stopped, not cancelled";
        EXPECT_FALSE(form.videoAnimation->Active());
        ASSERT_EQ(dialogs->Boxes.size(), boxes + 1);
        EXPECT_EQ(dialogs->Boxes.back().Text,
                  disconnected ? "Camera is disconnected!" : "Camera error occured:\r\n\"Card full\"");
        EXPECT_TRUE(form.pnlStep1->isVisible());

        // What the camera recorded before it failed still arrives: the wizard goes on with it.
        const fs::path movie = folder / (params.PresentationName + "_original.mp4");
        MakeMovie(movie);
        form.VideoDownloaded(movie.string());
        EXPECT_EQ(form.Work().MovieFile, movie.string());
        EXPECT_TRUE(form.pnlStep3->isVisible());
        EXPECT_TRUE(fs::exists(movie));
        form.CameraDisconnected();
        EXPECT_EQ(devices->Calls.size(), 2u) << "after the recording nothing is stopped again";
        EXPECT_TRUE(form.pnlStep3->isVisible());
        form.hide();
    }
}

TEST(VideoCreatorForm, ACheckedServiceBoxSendsTheFramesToTheService) {
    TTempHome home;
    TDialogsRecorder dialogs;
    dialogs->Answer = IDYES;
    const fs::path folder = home.Path() / "Pics";
    fs::create_directories(folder);
    MakeMovie(folder / "Video_original.mp4");
    TVideoCreatorParams params = MovieParams(folder, folder / "Video_original.mp4");
    params.AccountKey = "account";
    params.ServiceAddress = "http://127.0.0.1:1/license/index.php"; // nothing listens there
    TVideoCreatorForm form(nullptr, params, std::make_shared<TNoDevices>());
    form.show();
    form.actNextExecute(); // the output page
    ASSERT_EQ(form.Step(), 4);
    ASSERT_TRUE(form.cbSendToTessivar->isEnabled());
    form.cbSendToTessivar->setChecked(true);
    RunOutputsToTheirEnd(form);
    // The sending ran and ended at the account request.
    EXPECT_EQ(form.Outputs().ServiceRow.State, RowStateFailed);
    EXPECT_EQ(form.lblTessivarSending->text().toStdString().rfind("Sending error - Code: 9", 0), 0u);
}

// The service's server stops reading after its first megabyte: the window's bar stays there. Read on,
// the row ends in success; cancelled there, in the abort, and the server keeps nothing.
TEST(VideoCreatorForm, TheServiceRowShowsWhatTheServerHasReceived) {
    for (const bool cancel : {false, true}) {
        TTempHome home;
        TDialogsRecorder dialogs;
        dialogs->Answer = IDYES;
        TLoopbackServiceForTest service(32 << 10);
        const std::size_t pauseAt = 1u << 20;
        service.ftp.SetPauseAt(pauseAt);
        const fs::path folder = home.Path() / "Pics";
        fs::create_directories(folder);
        // Noise: frames that hardly shrink in the package.
        MakeMovie(folder / "Video_original.mp4", "color=c=gray:size=640x480:rate=5:duration=2,noise=alls=100:allf=t");
        TVideoCreatorParams params = MovieParams(folder, folder / "Video_original.mp4");
        params.AccountKey = "account";
        params.ServiceAddress = service.URL();
        TVideoCreatorForm form(nullptr, params, std::make_shared<TNoDevices>());
        form.show();
        form.actNextExecute(); // the output page
        ASSERT_EQ(form.Step(), 4);
        form.cbSaveToFile->setChecked(false);
        form.cbSendToTessivar->setChecked(true);
        form.actNextExecute();
        const auto tick = [&form] {
            form.tmrProgressUpdateTimer();
            QApplication::processEvents();
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        };
        for (int i = 0; i < 6000 && service.ftp.BodyRead() < pauseAt; ++i) {
            tick();
        }
        ASSERT_GE(service.ftp.BodyRead(), pauseAt) << form.lblTessivarSending->text().toStdString();
        for (int i = 0; i < 500; ++i) { // more than two seconds: a progress report has come since
            tick();
        }
        EXPECT_EQ(form.lblTessivarSending->text().toStdString(), "Sending package...");
        const QProgressBar& bar = *form.pbTessivarSending;
        ASSERT_GT(bar.maximum(), static_cast<int>(4 * pauseAt)) << "the package is large enough to tell";
        EXPECT_GE(bar.value(), static_cast<int>(pauseAt * 95 / 100)) << bar.value() << " of " << bar.maximum();
        EXPECT_LE(bar.value(), static_cast<int>(pauseAt + (256 << 10))) << bar.value() << " of " << bar.maximum();
        if (cancel) {
            form.btnCancel->click();
        }
        service.ftp.ResumeReading();
        for (int i = 0; i < 6000 && form.tmrProgressUpdate.isActive(); ++i) {
            tick();
        }
        EXPECT_FALSE(form.tmrProgressUpdate.isActive());
        if (cancel) {
            EXPECT_EQ(form.lblTessivarSending->text().toStdString(), "Sending aborted");
            EXPECT_EQ(form.Outputs().ServiceRow.State, RowStateFailed);
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            EXPECT_TRUE(service.ftp.Files().empty());
        } else {
            EXPECT_EQ(form.lblTessivarSending->text().toStdString(), "Success! Your package has been sent :)");
            EXPECT_EQ(bar.value(), bar.maximum());
            EXPECT_EQ(service.ftp.Files().size(), 2u);
        }
        form.hide();
    }
}

TEST(VideoCreatorForm, UncheckingTheSaveOfACameraRecordingForTheUploadAsksFirst) {
    TTempHome home;
    TDialogsRecorder dialogs;
    const fs::path folder = home.Path() / "Pics";
    fs::create_directories(folder);
    std::ofstream(folder / "Video_original.mov") << "m";
    TVideoCreatorForm form(nullptr, MovieParams(folder, folder / "Video_original.mov"), std::make_shared<TNoDevices>());
    form.cbSendToYouTube->setChecked(true);
    EXPECT_TRUE(form.cbSaveToFile->isChecked());
    dialogs->Answer = IDNO;
    form.cbSaveToFile->setChecked(false);
    EXPECT_TRUE(form.cbSaveToFile->isChecked());
    EXPECT_EQ(dialogs->Boxes.back().Text.rfind("Warning! Choosing not to save to file", 0), 0u);
}

TEST(QuillaneCreatorForm, TheSeriesIsSummedUpAndAPresentationCreatedAndShown) {
    TTempHome home;
    TDialogsRecorder dialogs;
    const fs::path folder = home.Path() / "Shoe_001_1V60H";
    for (int i = 1; i <= 60; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "Shoe_%03d.jpg", i);
        WriteJPEG(folder / name, 80, 60);
    }
    fs::create_directories(folder / "QUILLANE_Presentation");
    std::vector<std::string> opened;
    SetDocumentOpener([&](const std::string& target) {
        opened.push_back(target);
        return true;
    });
    TQuillaneStoredSettings stored;
    stored.DefaultWidth = 40;
    {
        TQuillaneCreatorForm form(nullptr, (folder / "Shoe_001.jpg").string(), [] { return nullptr; });
        form.StoredSettings = &stored;
        form.show();
        EXPECT_EQ(form.lblNumberOfImages->text(), "Number of images: 60");
        EXPECT_EQ(form.lblPartsSummary->text(), "Summary: 60 images (5 parts with 12 images each)");
        EXPECT_EQ(form.lblImagesDimensions->text(), "Images dimensions: 80px x 60px");
        EXPECT_EQ(form.edtDirectoryName->text(), "QUILLANE_Presentation2");
        // 80 x 60 pictures: Medium (900 x 675) is larger, so it becomes the pictures' size and large is off.
        EXPECT_EQ(form.MediumSize(), (TQuillaneSize{80, 60}));
        EXPECT_EQ(form.DefaultSize(), (TQuillaneSize{40, 30}));
        EXPECT_FALSE(form._cbSettingsOriginalCheckBox->isEnabled());
        EXPECT_FALSE(form._lblPluginWeight->text().isEmpty());

        form.edtDirectoryName->setText("??");
        EXPECT_FALSE(form.btnCreateClick());
        EXPECT_EQ(dialogs->Boxes.back().Text, "Invalid QUILLANE Presentation name");
        form.edtDirectoryName->setText("Shoe360");
        ASSERT_TRUE(form.btnCreateClick());
        const fs::path base = folder / "Shoe360";
        EXPECT_TRUE(fs::exists(base / "Presentation_for_WEB" / "images" / "40x30" / "0060.jpg"));
        EXPECT_TRUE(fs::exists(base / "Presentation_for_WEB" / "quillane_files" / "quillane.js"));
        ASSERT_EQ(opened.size(), 1u);
        EXPECT_EQ(opened[0], (base / "Presentation_for_Local_Computer" / "QuillanePreview.html").string());
        EXPECT_TRUE(form.btnPreview->isEnabled());
        form.edtDirectoryName->setText("Other");
        EXPECT_FALSE(form.btnPreview->isEnabled());
        form.OptionRows[1].List->setCurrentIndex(1); // auto spin off
        form.close();
    }
    EXPECT_EQ(stored.DirectoryName, "Other");
    EXPECT_EQ(stored.AutoSpin, "false");
    EXPECT_EQ(stored.DefaultWidth, 40);
    SetDocumentOpener(nullptr);
}

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    RegisterEmbeddedResources(); // the program's pictures, as at its start
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
