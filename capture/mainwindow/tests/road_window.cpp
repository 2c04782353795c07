#include "mainwindow/tests/road_window.h"

#include "camera/camera_manager.h"
#include "core/app_paths.h"
#include "core/message_box.h"
#include "edsdk/simulator.h"
#include "imaging/image_processor.h"
#include "look/custom_drawn_check_boxes.h"
#include "look/start_program_form.h"
#include "mainwindow/camera_tabs.h"
#include "mainwindow/capture_program_start.h"
#include "mainwindow/main_actions.h"
#include "mainwindow/tool_switcher.h"
#include "platform/platform_manager.h"
#include "platform/platform_runtime.h"
#include "simbody/studio.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDialog>
#include <QMessageBox>
#include <QMouseEvent>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <chrono>

namespace fs = std::filesystem;

namespace {

// The event loop runs while a window is open, as under a modal window.
void KeepOpen(int ms) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (std::chrono::steady_clock::now() < end) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(2);
    }
}

} // namespace

void TRoadQuestions::Think(const std::string& question) {
    asked_.push_back(question);
    Open = true;
    KeepOpen(ThinkMs);
    Open = false;
}

bool TRoadQuestions::AskPicturesPath(QWidget* owner, std::string& folder) {
    Think("pictures folder");
    return TStartUpAnswers::AskPicturesPath(owner, folder);
}

bool TRoadQuestions::AskCameraVendor(QWidget* owner, TUIModel& model) {
    Think("camera model");
    return TStartUpAnswers::AskCameraVendor(owner, model);
}

int TRoadDialogs::MessageBox(const std::string& text, const std::string& caption, int flags) {
    asked_.push_back((questions_ && questions_->Open ? "over a question: " : "") + text);
    TRecordingDialogs::MessageBox(text, caption, flags);
    for (const auto& [key, answer] : AnswersByText) {
        if (text.find(key) != std::string::npos) {
            return answer;
        }
    }
    return (flags & 0x0F) == MB_YESNO ? IDYES : IDOK;
}

int TRoadDialogs::ShowInfoWindow(const TInfoWindowRequest& request) {
    asked_.push_back((questions_ && questions_->Open ? "over a question: " : "") + request.Text);
    KeepOpen(InfoWindowThinkMs);
    return TRecordingDialogs::ShowInfoWindow(request);
}

void RoadWindow::SetUp() {
    openQuestions = answers.get();
    // Fresh simulated devices: an empty studio, and the Canon body (attached by the SDK when bodies are
    // simulated) just out of its box, not in the mode or with the card an earlier road left it in.
    simbody::TheStudio().Reset();
    eds::sim::Reset();
    SetProgramFolder(KAVENDA_PROGRAM_DIR);
    adapter = d2xx::UseSimulatedAdapter();
    AddCaptureProgramStart(program, dialogs);
    ASSERT_TRUE(program.Run());
    answers->PicturesPath = Pictures().string();
    answers->Vendor = cvCanon;
    CameraManager()->UIEventManager().AddListener(cameraEvents);
    PlatformManager()->EventManager->AddListener(platformEvents);
    modalTimer_ = std::make_unique<QTimer>();
    modalTimer_->setInterval(50);
    QObject::connect(modalTimer_.get(), &QTimer::timeout, [this] { AnswerOpenModal(); });
    modalTimer_->start();
}

void RoadWindow::TearDown() {
    modalTimer_.reset();
    form.reset();
    QCoreApplication::removePostedEvents(QCoreApplication::instance(), QEvent::MetaCall);
    if (CameraManager()) {
        CameraManager()->UIEventManager().RemoveListener(cameraEvents);
    }
    if (PlatformManager()) {
        PlatformManager()->EventManager->RemoveListener(platformEvents);
    }
    program.Finalize();
    SetDialogService(nullptr);
    d2xx::SetBackend(nullptr);
    SetProgramFolder({});
}

void RoadWindow::AttachTurntable(const std::string& profile) {
    turntable = adapter->Attach("SIM1001", d2xx::ProfileByName(profile));
    std::lock_guard<std::recursive_mutex> lock(turntable->Mutex);
    turntable->SetTimeFactor(TurntableTimeFactor);
}

void RoadWindow::StartWindow() {
    form = std::make_unique<TForm1>(nullptr, answers);
    form->show();
    QCoreApplication::processEvents();
}

bool RoadWindow::WaitFor(const std::function<bool()>& done, int timeoutMs) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (!done()) {
        if (std::chrono::steady_clock::now() > end) {
            return false;
        }
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(2);
    }
    return true;
}

void RoadWindow::Pause(int ms) {
    WaitFor([] { return false; }, ms);
}

void RoadWindow::Click(QWidget* widget, QPoint at) {
    if (at == QPoint(-1, -1)) {
        at = widget->rect().center();
    }
    const QPoint global = widget->mapToGlobal(at);
    QMouseEvent press(QEvent::MouseButtonPress, at, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, at, global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &release);
}

void RoadWindow::AnswerOpenModal() {
    QWidget* window = QApplication::activeModalWidget();
    if (!window || !window->isVisible()) {
        return;
    }
    for (auto it = modalAnswers_.begin(); it != modalAnswers_.end(); ++it) {
        if ((*it)(window)) {
            modalAnswers_.erase(it);
            return;
        }
    }
    // A window no test answers is noted and closed, so a road never hangs in it.
    const auto* box = qobject_cast<QMessageBox*>(window);
    OtherModals.push_back(box ? box->text().toStdString() : std::string(window->metaObject()->className()));
    if (auto* dialog = qobject_cast<QDialog*>(window)) {
        dialog->reject();
    } else {
        window->close();
    }
}

bool RoadWindow::WaitForCameras(int count) {
    return WaitFor([this, count] { return CameraManager()->GetCameraCount() >= count; }) && WaitFor([this] {
               for (std::int32_t i = 0; i < CameraManager()->GetCameraCount(); ++i) {
                   if (CameraManager()->GetCameraByIndex(i)->State() != TCamera::StateConnected) {
                       return false;
                   }
               }
               return true;
           });
}

bool RoadWindow::StartWithAllDevices() {
    AttachTurntable();
    StartWindow();
    return WaitForCameras(2) && WaitFor([] { return PlatformManager()->IsConnected(); });
}

void RoadWindow::SelectCamera(int port) {
    form->CameraTabs().setCurrentIndex(port == 0 ? TCameraTabsModel::AllCamerasTab : port - 1);
    QCoreApplication::processEvents();
}

bool RoadWindow::RunSeries(std::size_t pictures) {
    const int ends = platformEvents->Count(UEV_PLATFORM_PROGRAM_END);
    const std::size_t saved = cameraEvents->SavedFiles.size();
    AnswerModal<TStartProgramForm>([](TStartProgramForm& dialog) { dialog.btnOkClick(); });
    form->Actions().Execute("actPlatformProgramStart");
    return WaitFor([this, ends] { return platformEvents->Count(UEV_PLATFORM_PROGRAM_END) > ends; }, 180000) &&
           WaitFor(
               [this, saved, pictures] {
                   return cameraEvents->SavedFiles.size() >= saved + pictures && WindowIdle();
               },
               120000);
}

void RoadWindow::SwitchSecondBackgroundRemoval(bool on) {
    TToolSwitcher& tools = form->Tools();
    TToolSwitcher::TTool* tool = tools.FindTool("imgCliporaNewTool");
    tools.ActivateTool(tool->Icon, false);
    auto* box = tool->Content->findChild<TCDCheckBox*>("_chbCliporaNew");
    ASSERT_NE(box, nullptr);
    // Through the event loop, as a click comes, so a refusal reaches the window's exception handler.
    QMetaObject::invokeMethod(
        box, [box, on] { box->SetChecked(on); }, Qt::QueuedConnection);
    QCoreApplication::processEvents();
}

bool RoadWindow::TakePicture() {
    const std::size_t before = cameraEvents->SavedFiles.size();
    form->Actions().Execute("actTakePicture");
    return WaitFor([this, before] { return cameraEvents->SavedFiles.size() > before; });
}

int RoadWindow::CameraPort(const std::string& vendor) const {
    for (std::int32_t i = 0; i < CameraManager()->GetCameraCount(); ++i) {
        TCamera* camera = CameraManager()->GetCameraByIndex(i);
        if (camera->GetVendorName() == vendor) {
            return camera->GetPortNumber();
        }
    }
    return 0;
}

bool RoadWindow::ImageProcessorIdle() const {
    return form->ImageProcessor().GetQueueCount() == 0 && form->ImageProcessor().RunningCount == 0;
}

bool RoadWindow::WindowIdle() const {
    return !PlatformManager()->IsProgramRunning() && !UIModel()->PlatformProgramRunning() && !UIModel()->Busy() &&
           ImageProcessorIdle();
}

std::vector<std::string> RoadWindow::Files(const fs::path& folder) const {
    std::vector<std::string> names;
    std::error_code error;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder, error)) {
        if (entry.is_regular_file()) {
            names.push_back(entry.path().filename().string());
        }
    }
    std::sort(names.begin(), names.end());
    return names;
}

std::vector<std::string> RoadWindow::SeriesFolders() const {
    std::vector<std::string> names;
    for (const fs::directory_entry& entry : fs::directory_iterator(Pictures())) {
        if (entry.is_directory()) {
            names.push_back(entry.path().filename().string());
        }
    }
    std::sort(names.begin(), names.end());
    return names;
}

int RoadWindow::BoxesWith(const std::string& text) const {
    return static_cast<int>(std::count_if(dialogs->Boxes.begin(), dialogs->Boxes.end(), [&](const auto& box) {
        return box.Text.find(text) != std::string::npos;
    }));
}
