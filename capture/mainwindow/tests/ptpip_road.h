// The main window with a real camera body: the PTP/IP stand-in reached by the real libgphoto2 at the
// address of the user's setting, as a Canon EOS body or as a Nikon body.
#pragma once

#include "camera/camera.h"
#include "mainwindow/tests/road_window.h"
#include "standin/ptpip_standin.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QTimer>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

class QComboBox;

std::vector<uint8_t> FileBytes(const std::filesystem::path& path);

// The longest time the event loop went without running, while it was watched.
class THangWatch {
public:
    THangWatch();
    qint64 LongestMs() const { return longest_; }

private:
    QTimer timer_;
    QElapsedTimer clock_;
    qint64 longest_ = 0;
};

class PtpIpRoad : public RoadWindow {
protected:
    void SetUp() override;

    // The user's setting names the address; the window starts with the maker's vendor.
    void StartWith(const std::string& address, ptpip::Maker maker, bool withTurntable = false);
    void StartWith(ptpip::StandIn& standIn, bool withTurntable = false);
    TCamera* Camera() const;
    // The body on port 1 with all its lists.
    bool Connected();
    // The body gone from the manager and its disconnected event in the window.
    bool Disconnected();
    // Picks a value in a list as the user does.
    static void Pick(QComboBox* box, const std::string& text);
    // Waits for the turntable and its step program, then starts a series and answers its dialog.
    bool StartSeries();
    // A whole series: started and ended, its pictures processed.
    bool RunSeries();
    std::vector<std::string> SeriesFiles() const;
    // What the program wrote into its log so far.
    static std::string ProgramLog();
};

// What differs between the makers' bodies on the same roads.
struct Personality {
    ptpip::Maker Maker;
    std::string TabCaption;
    std::string ShutterNow;
    std::string ShutterPicked;
    uint16_t ShutterProperty;
    uint32_t ShutterPickedValue;
    // Operations of the maker's road: the picture download, the setting write.
    uint16_t Download;
    uint16_t SetSetting;
};

void PrintTo(const Personality& personality, std::ostream* out);
::testing::internal::ParamGenerator<Personality> BothMakers();
std::string MakerName(const ::testing::TestParamInfo<Personality>& param);

class PtpIpRoadOfMaker : public PtpIpRoad, public ::testing::WithParamInterface<Personality> {};
