// The capture program's real main window for the road tests: the program's own start-up list, a
// temporary home, the simulated devices (the simulated camera, the Canon simulated body and a simulated
// turntable behind the USB adapter layer) and the dialog service answering the boxes.
#pragma once

#include "camera/tests/fake_camera.h"
#include "core/init_list.h"
#include "core/testing/temp_home.h"
#include "d2xx/simulated_adapter.h"
#include "mainwindow/form1.h"
#include "mainwindow/tests/program_fixture.h"
#include "platform/tests/platform_test_support.h"

#include <gtest/gtest.h>

#include <QPoint>
#include <QWidget>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

// A user answering the first-run questions: each question stays open a while with the event loop
// running, as a modal window does; every question and box is noted in the order asked, with a mark when
// it opened while a question was still open.
class TRoadQuestions : public TStartUpAnswers {
public:
    explicit TRoadQuestions(std::vector<std::string>& asked) : asked_(asked) {}
    bool AskPicturesPath(QWidget* owner, std::string& folder) override;
    bool AskCameraVendor(QWidget* owner, TUIModel& model) override;
    int ThinkMs = 2500;
    bool Open = false;

private:
    void Think(const std::string& question);
    std::vector<std::string>& asked_;
};

class TRoadDialogs : public TRecordingDialogs {
public:
    TRoadDialogs(std::vector<std::string>& asked, const TRoadQuestions*& questions)
        : asked_(asked), questions_(questions) {}
    int MessageBox(const std::string& text, const std::string& caption, int flags) override;
    int ShowInfoWindow(const TInfoWindowRequest& request) override;
    // Answers boxes whose text contains the key; the others get IDOK, "Yes/No" boxes IDYES.
    std::vector<std::pair<std::string, int>> AnswersByText;
    // How long the user takes over an information window, with the event loop running as it does
    // under a modal window.
    int InfoWindowThinkMs = 0;

private:
    std::vector<std::string>& asked_;
    const TRoadQuestions*& questions_;
};

class RoadWindow : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Attaches a simulated turntable before the start; its moves take TurntableTimeFactor of a real one's
    // time.
    void AttachTurntable(const std::string& profile = "GRANDO3");
    double TurntableTimeFactor = 0.05;
    // Creates and shows the window as the program does; the first-run questions are answered by Answers.
    void StartWindow();
    // Runs the event loop until Done or, failing, after TimeoutMs of waiting.
    bool WaitFor(const std::function<bool()>& done, int timeoutMs = 30000);
    void Pause(int ms);
    // A press and release of the left button at At (the middle of the widget when not given), as the user
    // clicks it: what the widget does not take goes on to its parents.
    static void Click(QWidget* widget, QPoint at = QPoint(-1, -1));
    // Answers the next modal window of class T that opens, with Answer (run inside its event loop).
    template <class T> void AnswerModal(std::function<void(T&)> answer) {
        modalAnswers_.push_back([answer](QWidget* window) {
            if (T* modal = qobject_cast<T*>(window)) {
                answer(*modal);
                return true;
            }
            return false;
        });
    }
    // Waits until both simulated cameras are connected and their questions are answered.
    bool WaitForCameras(int count = 2);
    // A simulated turntable attached, the window started, both cameras and the turntable connected.
    bool StartWithAllDevices();
    // Selects a camera tab by port (0: "All Cameras").
    void SelectCamera(int port);
    // Takes one picture through the window's action and waits for it to be saved.
    bool TakePicture();
    // Starts an 8-step series with START in the start-of-series dialog; waits for its end, for Pictures
    // more pictures saved and for the window to be idle again.
    bool RunSeries(std::size_t pictures = 0);
    // The second background-removal tool's switch, as the user clicks it.
    void SwitchSecondBackgroundRemoval(bool on);
    // The port of the first camera of that vendor ("Canon", "Mock"), 0 when none.
    int CameraPort(const std::string& vendor) const;
    // No picture of the image processor is waiting or being processed.
    bool ImageProcessorIdle() const;
    // No program runs, nothing is busy and the image processor is idle.
    bool WindowIdle() const;
    std::vector<std::string> Files(const std::filesystem::path& folder) const;
    // The series folders made so far in the pictures folder, by name.
    std::vector<std::string> SeriesFolders() const;
    std::filesystem::path Pictures() const { return home.Path() / "Pictures"; }
    int BoxesWith(const std::string& text) const;

    TTempHome home;
    TInitList program;
    std::shared_ptr<d2xx::SimulatedAdapter> adapter;
    std::shared_ptr<d2xx::SimDevice> turntable;
    // The first-run questions and the boxes, in the order they were asked.
    std::vector<std::string> asked;
    const TRoadQuestions* openQuestions = nullptr;
    std::shared_ptr<TRoadDialogs> dialogs = std::make_shared<TRoadDialogs>(asked, openQuestions);
    std::shared_ptr<TRoadQuestions> answers = std::make_shared<TRoadQuestions>(asked);
    std::unique_ptr<TForm1> form;
    // The modal windows that opened without an answer waiting for them (a box's text or the class name),
    // closed unanswered.
    std::vector<std::string> OtherModals;
    // Every camera UI event, from the start of the window on.
    std::shared_ptr<TUIRecorder> cameraEvents = std::make_shared<TUIRecorder>();
    std::shared_ptr<platform_test::RecordingListener> platformEvents =
        std::make_shared<platform_test::RecordingListener>();

private:
    void AnswerOpenModal();
    std::vector<std::function<bool(QWidget*)>> modalAnswers_;
    std::unique_ptr<QTimer> modalTimer_;
};
