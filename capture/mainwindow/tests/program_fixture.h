// The process-wide objects the main window needs, as the program's start-up list makes them, in a
// temporary home; the dialogs and the first-run questions answered by the test.
#pragma once

#include "camera/camera_manager.h"
#include "camera/simulated/mock_camera_detector.h"
#include "core/app_paths.h"
#include "core/config_folder.h"
#include "core/embedded_resources.h"
#include "core/message_box.h"
#include "core/testing/temp_home.h"
#include "core/ui_model.h"
#include "look/theme_manager.h"
#include "mainwindow/start_up_questions.h"
#include "platform/platform_runtime.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QEvent>

#include <filesystem>

#include <memory>
#include <string>
#include <vector>

// Records the boxes and information windows and answers them.
class TRecordingDialogs : public IDialogService {
public:
    int MessageBox(const std::string& text, const std::string& caption, int flags) override {
        Boxes.push_back(TBox{text, caption, flags, std::string()});
        return Answers.empty() ? IDOK : Next();
    }
    int ShowInfoWindow(const TInfoWindowRequest& request) override {
        Boxes.push_back(TBox{request.Text, request.Caption, 0, request.IconName});
        return IDOK;
    }
    void SetWaitCursor(bool) override {}
    int Next() {
        const int answer = Answers.front();
        Answers.erase(Answers.begin());
        return answer;
    }

    struct TBox {
        std::string Text;
        std::string Caption;
        int Flags = 0;
        std::string Icon;
    };
    std::vector<TBox> Boxes;
    std::vector<int> Answers; // given to the message boxes in turn, then IDOK
};

// Answers the first-run questions without windows and starts no update check.
class TStartUpAnswers : public IStartUpQuestions {
public:
    bool AskPicturesPath(QWidget*, std::string& folder) override {
        ++PathQuestions;
        folder = PicturesPath;
        return !PicturesPath.empty();
    }
    bool AskCameraVendor(QWidget*, TUIModel& model) override {
        ++VendorQuestions;
        model.CameraVendor = Vendor;
        return Vendor != cvNone;
    }
    void StartUpdateCheck(TUIModel&) override { ++UpdateChecks; }
    void RunUpdateCheck(TUIModel& model) override {
        ++UpdateChecks;
        model.NewVersionStatus = Status;
    }

    std::string PicturesPath;
    TCameraVendor Vendor = cvNone;
    TNewVersionStatus Status;
    int PathQuestions = 0;
    int VendorQuestions = 0;
    int UpdateChecks = 0;
};

// Copies the program folder's files (not its programs) and its languages to To: a program folder whose
// seeds a test may damage.
inline void CopyProgramFolderFiles(const std::filesystem::path& from, const std::filesystem::path& to) {
    namespace fs = std::filesystem;
    fs::create_directories(to);
    for (const auto& entry : fs::directory_iterator(from)) {
        const bool program = (fs::status(entry).permissions() & fs::perms::owner_exec) != fs::perms::none;
        if (entry.is_regular_file() && !program) {
            fs::copy_file(entry.path(), to / entry.path().filename());
        }
    }
    fs::copy(from / "languages", to / "languages", fs::copy_options::recursive);
}

class ProgramFixture : public ::testing::Test {
protected:
    void SetUp() override {
        SetProgramFolder(KAVENDA_PROGRAM_DIR);
        RegisterEmbeddedResources();
        InitPlatformLayer();
        InitCameraManager();
        InitUIModel();
        InitThemeManager();
        SetDialogService(dialogs);
        answers->PicturesPath = (home.Path() / "Pictures").string();
        answers->Vendor = cvCanon;
    }
    void TearDown() override {
        // A start that ended asks the application to quit through a queued call: dropped here, it
        // would otherwise end every later event loop of the process at once.
        QCoreApplication::removePostedEvents(QCoreApplication::instance(), QEvent::MetaCall);
        SetDialogService(nullptr);
        FinalizeMockCameraDetectors();
        FinalizeThemeManager();
        FinalizeUIModel();
        FinalizeCameraManager();
        FinalizePlatformLayer();
        SetProgramFolder({});
    }

    TTempHome home;
    std::shared_ptr<TRecordingDialogs> dialogs = std::make_shared<TRecordingDialogs>();
    std::shared_ptr<TStartUpAnswers> answers = std::make_shared<TStartUpAnswers>();
};
