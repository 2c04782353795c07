#include "mainwindow/tests/ptpip_road.h"

#include "camera/camera_manager.h"
#include "core/app_paths.h"
#include "core/logger.h"
#include "core/ui_model.h"
#include "core/xml_prop_storage.h"
#include "look/start_program_form.h"
#include "mainwindow/camera_panel.h"
#include "mainwindow/main_actions.h"
#include "mainwindow/main_window_settings.h"
#include "platform/platform_manager.h"

#include <QComboBox>

#include <algorithm>
#include <fstream>
#include <iterator>

namespace fs = std::filesystem;

std::vector<uint8_t> FileBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

THangWatch::THangWatch() {
    QObject::connect(&timer_, &QTimer::timeout, [this] { longest_ = std::max(longest_, clock_.restart()); });
    clock_.start();
    timer_.start(20);
}

void PtpIpRoad::SetUp() {
    RoadWindow::SetUp();
    answers->ThinkMs = 50;
}

void PtpIpRoad::StartWith(const std::string& address, ptpip::Maker maker, bool withTurntable) {
    TXMLPropStorage settings;
    settings.SetFileName(GetAppSettingsFileName());
    settings.SetRootNodePath(MainWindowSettingsRoot);
    settings.Restore();
    settings.WriteString("PtpIpCameras", address);
    settings.Save();
    answers->Vendor = maker == ptpip::Maker::Canon ? cvCanon : cvNikon;
    if (withTurntable) {
        AttachTurntable();
    }
    StartWindow();
}

void PtpIpRoad::StartWith(ptpip::StandIn& standIn, bool withTurntable) {
    StartWith(standIn.Address(), standIn.Vendor(), withTurntable);
}

TCamera* PtpIpRoad::Camera() const { return CameraManager()->GetCameraByPortNumber(1); }

bool PtpIpRoad::Connected() {
    // The lists come one after the other; the white balance is the last.
    return WaitForCameras(1) &&
           WaitFor([this] { return form->CameraPanel().cbWhiteBalanceProgramList->count() > 0; });
}

bool PtpIpRoad::Disconnected() {
    // The camera leaves the manager first; its event reaches the window after.
    const bool gone = WaitFor(
        [this] { return CameraManager()->GetCameraCount() == 0 && cameraEvents->Count(UEV_CAMERA_DISCONNECTED) > 0; },
        30000);
    Pause(500);
    return gone;
}

void PtpIpRoad::Pick(QComboBox* box, const std::string& text) {
    const int index = box->findText(QString::fromStdString(text));
    ASSERT_GE(index, 0) << text;
    box->setCurrentIndex(index);
    emit box->activated(index);
}

bool PtpIpRoad::StartSeries() {
    // The turntable's step program has reached the window (a series started before it is another one).
    if (!WaitFor([] { return PlatformManager()->IsConnected() && UIModel()->PlatformSteps() == 8; })) {
        return false;
    }
    AnswerModal<TStartProgramForm>([](TStartProgramForm& dialog) { dialog.btnOkClick(); });
    form->Actions().Execute("actPlatformProgramStart");
    return WaitFor([] { return PlatformManager()->IsProgramRunning(); });
}

bool PtpIpRoad::RunSeries() {
    const int ends = platformEvents->Count(UEV_PLATFORM_PROGRAM_END);
    return StartSeries() &&
           WaitFor([this, ends] { return platformEvents->Count(UEV_PLATFORM_PROGRAM_END) > ends; }, 120000) &&
           WaitFor([this] { return ImageProcessorIdle(); });
}

std::vector<std::string> PtpIpRoad::SeriesFiles() const {
    for (const fs::directory_entry& entry : fs::directory_iterator(Pictures())) {
        if (entry.is_directory()) {
            return Files(entry.path());
        }
    }
    return {};
}

std::string PtpIpRoad::ProgramLog() {
    const std::vector<uint8_t> bytes = Logger() ? FileBytes(Logger()->FileName()) : std::vector<uint8_t>{};
    return std::string(bytes.begin(), bytes.end());
}

void PrintTo(const Personality& personality, std::ostream* out) {
    *out << (personality.Maker == ptpip::Maker::Canon ? "Canon EOS" : "Nikon");
}

::testing::internal::ParamGenerator<Personality> BothMakers() {
    return ::testing::Values(Personality{ptpip::Maker::Canon, "1: EOS 80D", "1/60", "1/125",
                                         ptpip::prop::CanonShutterSpeed, 0x70, ptpip::op::GetPartialObject,
                                         ptpip::op::CanonSetPropValue},
                             Personality{ptpip::Maker::Nikon, "1: D750", "1/60", "1/125",
                                         ptpip::prop::NikonExposureTime, (1u << 16) | 125, ptpip::op::GetObject,
                                         ptpip::op::SetDevicePropValue});
}

std::string MakerName(const ::testing::TestParamInfo<Personality>& param) {
    return param.param.Maker == ptpip::Maker::Canon ? "CanonEos" : "Nikon";
}
