#include "camera/camera.h"
#include "core/common_exceptions.h"
#include "core/app_paths.h"
#include "core/config_folder.h"
#include "core/file_utils.h"
#include "core/init_list.h"
#include "core/single_instance.h"
#include "camera/camera_command_executor.h"
#include "camera/simulated/mock_camera_detector.h"
#include "core/logger.h"
#include "core/testing/full_folder.h"
#include "core/testing/log_capture.h"
#include "core/testing/temp_home.h"
#include "core/uievents.h"
#include "mainwindow/capture_program_start.h"
#include "mainwindow/close_handshake.h"
#include "mainwindow/error_panel.h"
#include "mainwindow/form1.h"
#include "mainwindow/kavenda_application.h"
#include "mainwindow/picture_taking.h"
#include "mainwindow/tests/program_fixture.h"

#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <QEvent>
#include <QLabel>
#include <QTimer>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>

namespace {

TKavendaApplication* app = nullptr;

class TThrowingObject : public QObject {
public:
    bool event(QEvent* e) override {
        if (e->type() == QEvent::User) {
            throw TIntendedException("refused");
        }
        return QObject::event(e);
    }
};

namespace fs = std::filesystem;
using MainWindow = ProgramFixture;

} // namespace

TEST_F(MainWindow, CarriesTheCaptionThatALaterStartLooksFor) {
    TForm1 form(nullptr, answers);
    EXPECT_EQ(form.windowTitle().toStdString(), "Kavenda v. 5.1  [64bit]");
}

TEST_F(MainWindow, RestoreBringsBackTheWindowWithThatCaptionOnly) {
    TForm1 form(nullptr, answers);
    QWidget other;
    other.setWindowTitle("Kavenda v. 5.1  [64bit] (copy)");
    form.showMinimized();
    other.showMinimized();
    ASSERT_TRUE(form.isMinimized());

    EXPECT_TRUE(RestoreTopLevelWindow("Kavenda v. 5.1  [64bit]"));
    EXPECT_FALSE(form.isMinimized());
    EXPECT_TRUE(form.isVisible());
    EXPECT_TRUE(other.isMinimized());
    EXPECT_FALSE(RestoreTopLevelWindow("Kavenda"));
}

TEST_F(MainWindow, AnExceptionLeavingAnEventHandlerIsShownInAnInformationWindow) {
    TForm1 form(nullptr, answers);
    TThrowingObject object;
    QEvent event(QEvent::User);
    EXPECT_NO_THROW(QApplication::sendEvent(&object, &event));
    ASSERT_EQ(dialogs->Boxes.size(), 1u);
    EXPECT_EQ(dialogs->Boxes[0].Text, "refused");
    EXPECT_EQ(dialogs->Boxes[0].Caption, "Kavenda");
    EXPECT_EQ(dialogs->Boxes[0].Icon, "imgError");
}

TEST_F(MainWindow, ExceptionsAreShownByTheirClass) {
    TForm1 form(nullptr, answers);
    TLogCapture log;
    form.HandleApplicationException(std::make_exception_ptr(TServerConnectionException("no answer")));
    EXPECT_EQ(form.ErrorPanel().lblErrorMessage()->text().toStdString(), "no answer");
    EXPECT_TRUE(dialogs->Boxes.empty());

    form.HandleApplicationException(std::make_exception_ptr(TInvalidCharactersInPathException()));
    ASSERT_EQ(dialogs->Boxes.size(), 1u);
    EXPECT_EQ(dialogs->Boxes.back().Text.rfind("The selected dirctory name contains invalid characters.", 0), 0u);

    form.HandleApplicationException(std::make_exception_ptr(TImageProcessorException("no memory")));
    EXPECT_NE(dialogs->Boxes.back().Text.find("Error details: \r\n[no memory]"), std::string::npos);
    form.HandleApplicationException(std::make_exception_ptr(std::runtime_error("odd")));
    EXPECT_NE(dialogs->Boxes.back().Text.find("(Message: odd)"), std::string::npos);
    EXPECT_EQ(dialogs->Boxes.back().Icon, "imgExclamation");
    EXPECT_EQ(dialogs->Boxes.size(), 3u);
    EXPECT_EQ(log.Count("no memory"), 1);
}

TEST(ErrorPanelTiming, ShownThreeSecondsThenSlidesAwayInOne) {
    struct TCase {
        std::int64_t Elapsed;
        int Top;
        bool Finished;
    };
    for (const TCase& c : {TCase{0, 0, false}, TCase{2999, 0, false}, TCase{3000, 0, false},
                           TCase{3500, -16, false}, TCase{3999, -32, false}, TCase{4000, -32, true},
                           TCase{9000, -32, true}}) {
        bool finished = false;
        EXPECT_EQ(ErrorPanelTop(c.Elapsed, 32, finished), c.Top) << c.Elapsed;
        EXPECT_EQ(finished, c.Finished) << c.Elapsed;
    }
}

TEST_F(MainWindow, TheErrorPanelSlidesAwayUnlessTheMouseHoldsIt) {
    TForm1 form(nullptr, answers);
    TErrorPanel& panel = form.ErrorPanel();
    std::int64_t now = 1000;
    panel.TickCount = [&now] { return now; };
    panel.ShowErrorPanel("Camera access failed", TErrorPanel::KindError);
    EXPECT_TRUE(panel.tmrErrorMessage().isActive());
    EXPECT_EQ(panel.y(), -panel.height());
    panel.AnimateErrorPanel();
    EXPECT_EQ(panel.y(), 0);
    now += 3500;
    panel.lblErrorMessageMouseEnter();
    EXPECT_EQ(panel.y(), 0);
    EXPECT_FALSE(panel.tmrErrorMessage().isActive());
    now += 10000;
    panel.lblErrorMessageMouseLeave();
    now += 2900;
    panel.AnimateErrorPanel();
    EXPECT_EQ(panel.y(), 0);
    now += 1200;
    panel.AnimateErrorPanel();
    EXPECT_EQ(panel.y(), -panel.height());
    EXPECT_FALSE(panel.tmrErrorMessage().isActive());

    panel.ShowErrorPanel("shown", TErrorPanel::KindWarning);
    panel.ShowErrorPanel("hidden", TErrorPanel::KindNone);
    EXPECT_FALSE(panel.tmrErrorMessage().isActive());
    EXPECT_EQ(panel.y(), -panel.height());
}

TEST_F(MainWindow, AFullLogFolderKeepsTheShotAndIsShownOnce) {
    const TFullFolder full(home.ConfigFolder() / "log");
    InitLogger();
    {
        TForm1 form(nullptr, answers);
        form.show();
        StartMockCameraDetector()->OnTimer();
        ASSERT_EQ(CameraManager()->GetCameraCount(), 1);
        TCamera* camera = CameraManager()->GetCameraByIndex(0);
        camera->CommandExecutor()->Timer().stop();
        auto settle = [&] {
            for (int i = 0; i < 20; ++i) {
                camera->CommandExecutor()->OnTimer();
                while (CameraManager()->UIEventManager().QueuedCount() > 0) {
                    CameraManager()->UIEventManager().OnTimer();
                }
                QCoreApplication::processEvents();
            }
        };
        settle();
        QLabel* shown = form.ErrorPanel().lblErrorMessage();
        EXPECT_EQ(shown->text().toStdString(), LogFailureText());
        shown->clear();

        auto stored = [&] {
            std::vector<std::string> pictures;
            for (const auto& entry : fs::recursive_directory_iterator(home.Path() / "Pictures")) {
                if (entry.is_regular_file()) {
                    pictures.push_back(entry.path().filename().string());
                }
            }
            return pictures;
        };
        for (int shot = 1; shot <= 2; ++shot) {
            form.PictureTaking().actTakePictureExecute();
            // The image processor stores the picture on its worker thread.
            for (int wait = 0; wait < 500 && stored().size() < std::size_t(shot); ++wait) {
                settle();
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            }
        }
        EXPECT_EQ(stored().size(), 2u);
        EXPECT_EQ(shown->text(), "") << "shown once";
        EXPECT_GT(LostLogLineCount(), 10);
        for (const TRecordingDialogs::TBox& box : dialogs->Boxes) {
            EXPECT_EQ(box.Text.find("log"), std::string::npos) << "shown in a box: " << box.Text;
        }
    }
    FinalizeLogger();
}

TEST(ProgramStart, ALaterStartCreatesNoWindowAndEnds) {
    TTempHome home;
    const auto dialogs = std::make_shared<TRecordingDialogs>();
    SetDialogService(dialogs);
    TSingleInstance running(GetAppConfigDirectory());
    ASSERT_EQ(running.Acquire(), TSingleInstance::Taken);
    ASSERT_TRUE(running.Listen([](const std::string&) {}));
    // The running instance's presets, in a state the start list would "repair".
    SetProgramFolder(KAVENDA_PROGRAM_DIR);
    const std::string presets = GetAppConfigDirectory() + "MPPresets.json";
    std::ofstream(presets) << R"({"presets": []})";

    TInitList program;
    AddCaptureProgramStart(program, dialogs);
    EXPECT_EQ(RunCaptureProgram(*app, program), 0);
    SetDialogService(nullptr);
    for (QWidget* window : QApplication::topLevelWidgets()) {
        EXPECT_EQ(qobject_cast<TForm1*>(window), nullptr);
    }
    EXPECT_TRUE(dialogs->Boxes.empty());
    std::ifstream in(presets);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), R"({"presets": []})")
        << "the running instance's file";
    SetProgramFolder({});
}

TEST(ProgramStart, ALockHeldByAProcessThatDoesNotAnswerEndsTheStartWithAMessage) {
    TTempHome home;
    const auto dialogs = std::make_shared<TRecordingDialogs>();
    SetDialogService(dialogs);
    // What another user could do to a lock file open to others: hold a shared lock on it.
    const std::string lockFile = GetAppConfigDirectory() + "mutex";
    std::ofstream(lockFile).put('x');
    const int fd = ::open(lockFile.c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::flock(fd, LOCK_SH), 0);

    TInitList program;
    EXPECT_EQ(RunCaptureProgram(*app, program), 1);
    ::close(fd);
    SetDialogService(nullptr);
    ASSERT_EQ(dialogs->Boxes.size(), 1u);
    EXPECT_NE(dialogs->Boxes[0].Text.find("\"" + lockFile + "\" is held by a process that does not answer"),
              std::string::npos)
        << dialogs->Boxes[0].Text;
    EXPECT_EQ(dialogs->Boxes[0].Flags, MB_OK | MB_ICONERROR);
    for (QWidget* window : QApplication::topLevelWidgets()) {
        EXPECT_EQ(qobject_cast<TForm1*>(window), nullptr);
    }
}

TEST(ProgramStart, AnUnusableConfigurationFolderEndsTheStartWithAMessage) {
    TTempHome home;
    const auto dialogs = std::make_shared<TRecordingDialogs>();
    SetDialogService(dialogs);
    std::ofstream(home.Path() / ".config").put('x');
    TInitList program;
    EXPECT_EQ(RunCaptureProgram(*app, program), 1);
    SetDialogService(nullptr);
    ASSERT_EQ(dialogs->Boxes.size(), 1u);
    EXPECT_EQ(dialogs->Boxes[0].Text.rfind("The configuration folder cannot be used: ", 0), 0u) << dialogs->Boxes[0].Text;
    EXPECT_EQ(dialogs->Boxes[0].Flags, MB_OK | MB_ICONERROR);
}

int main(int argc, char** argv) {
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    TKavendaApplication application(argc, argv);
    app = &application;
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
