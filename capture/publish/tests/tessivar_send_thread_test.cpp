#include "publish/tessivar_client.h"
#include "publish/tessivar_ftp_client.h"
#include "publish/tessivar_send_thread.h"
#include "tessivar_test_support.h"

#include "core/testing/temp_home.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <thread>

namespace {

namespace fs = std::filesystem;

TSendProcessUIInfo Row(std::int32_t state, const TTessivarPackageCounts& counts = {},
                       const TSendProcessUIInfo& previous = {"old", 7, 3, 1, 0}) {
    TTessivarEventInfo event;
    event.State = state;
    event.Counts = counts;
    return TTessivarSendProcessHelper::GetSendProcessUIInfo(event, previous);
}

} // namespace

TEST(TessivarStatus, EveryStateGivesItsRow) {
    TTessivarEventInfo failed;
    failed.State = 0;
    failed.ErrorCode = 18;
    failed.Message = "Sending aborted";
    EXPECT_EQ(TTessivarSendProcessHelper::GetSendProcessUIInfo(failed, {}),
              (TSendProcessUIInfo{"Sending aborted", 1, 1, 4737279, 6}));
    failed.ErrorCode = 8;
    failed.Message = "File transfer error: 553";
    EXPECT_EQ(TTessivarSendProcessHelper::GetSendProcessUIInfo(failed, {}).Text,
              "Sending error - Code: 8, Message: File transfer error: 553");
    EXPECT_EQ(Row(1), (TSendProcessUIInfo{"Success! Your package has been sent :)", 7, 7, 7136355, 5}));
    EXPECT_EQ(Row(2), (TSendProcessUIInfo{"old", 7, 3, 1, 0}));
    EXPECT_EQ(Row(3), (TSendProcessUIInfo{"old", 0, 0, 1, 3}));
    EXPECT_EQ(Row(4), (TSendProcessUIInfo{"Veryfiyng account...", 4, 1, 14852966, 1}));
    EXPECT_EQ(Row(6), (TSendProcessUIInfo{"old", 7, 3, 1, 1}));
    EXPECT_EQ(Row(7), (TSendProcessUIInfo{"old", 7, 7, 7136355, 1}));

    TTessivarPackageCounts preparing;
    preparing.PackagePhotos = 5;
    preparing.PreparedPhotos = 2;
    preparing.CurrentPhotoName = "Photo0003.jpg";
    EXPECT_EQ(Row(9, preparing), (TSendProcessUIInfo{"Preparing package...", 5, 0, 14852966, 1}));
    EXPECT_EQ(Row(10, preparing), (TSendProcessUIInfo{"Preparing photo Photo0003.jpg (3 of 5)", 5, 3, 1, 1}));
    TTessivarPackageCounts done = preparing;
    done.PreparedPhotos = 5;
    EXPECT_EQ(Row(11, done), (TSendProcessUIInfo{"old", 5, 5, 1, 1}));
    EXPECT_EQ(Row(10, done).Text, "Preparing photo Photo0003.jpg (5 of 5)");

    TTessivarPackageCounts zip;
    zip.ZipEntries = 6;
    zip.ZipEntryIndex = 2;
    zip.ZipEntryPercent = 40;
    EXPECT_EQ(Row(13, zip), (TSendProcessUIInfo{"Preparing zip package...", 600, 0, 14852966, 1}));
    EXPECT_EQ(Row(14, zip), (TSendProcessUIInfo{"old", 600, 240, 1, 1}));

    TTessivarEventInfo ftp;
    ftp.State = 18;
    ftp.FTPProgress = {5, 1000, 0};
    EXPECT_EQ(TTessivarSendProcessHelper::GetSendProcessUIInfo(ftp, {}),
              (TSendProcessUIInfo{"Sending package...", 1000, 0, 14852966, 1}));
    ftp.FTPProgress = {7, 1000, 300};
    EXPECT_EQ(TTessivarSendProcessHelper::GetSendProcessUIInfo(ftp, {"t", 1, 1, 0, 0}),
              (TSendProcessUIInfo{"t", 1000, 300, 14852966, 1}));
    ftp.FTPProgress = {1, 0, 0};
    EXPECT_EQ(TTessivarSendProcessHelper::GetSendProcessUIInfo(ftp, {"t", 1, 1, 0, 0}),
              (TSendProcessUIInfo{"t", 1, 1, 0, 1}));
}

TEST(TessivarSendThread, ASinglePhotoIsSentAloneAndTheLastEventReachesTheWindow) {
    TTempHome home;
    TLoopbackServiceForTest service;
    TFakeFTPServer& ftp = service.ftp;
    const std::string photo = (home.Path() / "single.jpg").string();
    WriteJPEGForTest(photo, 64, 48);
    WriteJPEGForTest((home.Path() / "other.jpg").string(), 64, 48);

    TTessivarSendProcessThreadParams params;
    params.ServiceURL = service.URL();
    params.IsPresentation = 0;
    params.Photos = {(home.Path() / "other.jpg").string()};
    params.PhotoPath = photo;
    params.AccountKey = "K1";
    params.PackageName = "One";
    params.Description = "line one\r\nline two";
    params.VerticalSteps = 4;
    params.HorizontalSteps = 9;
    TTessivarSendProcessThread thread(params);
    thread.EndPauseMs = 0;
    std::atomic<bool> terminated{false};
    thread.OnTerminate = [&](TTessivarSendProcessThread&) { terminated = true; };
    thread.Start();

    TSendProcessUIInfo row;
    std::vector<std::int32_t> phases;
    while (!thread.Finished() || thread.Published()) {
        TTessivarEventInfo event;
        if (thread.TakeEvent(event)) {
            row = TTessivarSendProcessHelper::GetSendProcessUIInfo(event, row);
            phases.push_back(row.State);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_TRUE(terminated);
    EXPECT_EQ(row.Text, "Success! Your package has been sent :)");
    EXPECT_EQ(row.State, 5);
    ASSERT_FALSE(phases.empty());
    EXPECT_EQ(phases.front(), 3);

    const auto files = ftp.Files();
    ASSERT_EQ(files.size(), 2u);
    for (const auto& [name, content] : files) {
        if (name.size() > 4 && name.substr(name.size() - 4) == ".csv") {
            EXPECT_EQ(content.substr(32), ";K1;1;1;One;\"line one\\nline two\"\r\n");
        }
    }
}

TEST(TessivarSendThread, CancelDuringTheFTPUploadEndsTheRowWithTheAbort) {
    TTempHome home;
    TLoopbackServiceForTest service;
    TFakeFTPServer& ftp = service.ftp;
    TTessivarSendProcessThreadParams params;
    params.ServiceURL = service.URL();
    params.IsPresentation = 1;
    for (int i = 1; i <= 3; ++i) {
        params.Photos.push_back((home.Path() / ("big" + std::to_string(i) + ".jpg")).string());
        WriteJPEGForTest(params.Photos.back(), 2400, 1600);
    }
    params.AccountKey = "K1";
    params.PackageName = "Three";
    params.VerticalSteps = 1;
    params.HorizontalSteps = 3;
    TTessivarSendProcessThread thread(params);
    thread.EndPauseMs = 0;
    thread.Client().FTPClient().ProgressIntervalMs = 0;
    thread.Start();

    TSendProcessUIInfo row;
    bool cancelled = false;
    while (!thread.Finished() || thread.Published()) {
        TTessivarEventInfo event;
        if (thread.TakeEvent(event)) {
            row = TTessivarSendProcessHelper::GetSendProcessUIInfo(event, row);
            if (!cancelled && event.State == 18 && event.FTPProgress.Kind == 7) {
                thread.Abort(); // the window's Cancel while the bar moves
                cancelled = true;
            }
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_TRUE(cancelled);
    EXPECT_EQ(row.Text, "Sending aborted");
    EXPECT_EQ(row.State, RowStateFailed);
    EXPECT_LT(ftp.Files().size(), 2u);
}
