#include "core/testing/temp_home.h"
#include "editor/send_package_wizzard.h"
#include "look/bgra_controls.h"
#include "look/custom_drawn_check_boxes.h"
#include "look/custom_drawn_edits.h"
#include "net/testing/fake_http_server.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>

#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

namespace {

TEST(SendPackageRules, RowMarkers) {
    struct TCase {
        const char* Folder;
        int Vertical;
        int Horizontal;
    };
    for (const TCase& c : {TCase{"/p/SHOE_3V24H", 3, 24}, TCase{"/p/BOX_2V12H_4V6H/", 4, 6},
                           TCase{"/p/BOX_3V24H5", 3, 24}, TCase{"/p/shoe_3v24h", 3, 24},
                           TCase{"/p/PLAIN", 0, 0}, TCase{"/p/A_V24H", 0, 0}, TCase{"/p/A_3.5V2H", 0, 0}}) {
        std::int32_t vertical = -1, horizontal = -1;
        ParseRowMarker(c.Folder, vertical, horizontal);
        EXPECT_EQ(vertical, c.Vertical) << c.Folder;
        EXPECT_EQ(horizontal, c.Horizontal) << c.Folder;
    }
}

TEST(SendPackageRules, FailureTextsAndDescriptions) {
    std::string text = "kept";
    EXPECT_TRUE(SendFailureText(1, "/tmp/x/photo 1.jpg", text));
    EXPECT_EQ(text, "Can't find package photo!: \"photo 1.jpg\"");
    EXPECT_TRUE(SendFailureText(9, "", text));
    EXPECT_EQ(text, "Can't validate your accout!");
    EXPECT_TRUE(SendFailureText(0, "plain", text));
    EXPECT_EQ(text, "plain");
    text = "kept";
    EXPECT_FALSE(SendFailureText(3, "", text));
    EXPECT_EQ(text, "kept");
    EXPECT_EQ(DescriptionForSending("one\ntwo\r\nthree"), "one\\ntwo\\nthree");
}

class SendPackageWizzard : public ::testing::Test {
protected:
    fs::path Presentation(const char* name, int photos) {
        const fs::path folder = home_.Path() / name;
        fs::create_directories(folder);
        for (int i = 0; i < photos; ++i)
            std::ofstream(folder / ("p" + std::to_string(i) + ".jpg")) << "x";
        std::ofstream(folder / "extra.jpeg") << "x";
        std::ofstream(folder / "extra.gif") << "x";
        return folder;
    }
    void WaitForScan() {
        QElapsedTimer timer;
        timer.start();
        while (wizard_.Scanning() && timer.elapsed() < 10000)
            QApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    TTempHome home_;
    TfrmSendPackageWizzard wizard_{nullptr};
};

TEST_F(SendPackageWizzard, APresentationFolderGoesThroughItsPages) {
    const fs::path folder = Presentation("SHOE_3V24H", 72);
    wizard_.StartPath = folder.string();
    wizard_.SetPage(0);
    EXPECT_TRUE(wizard_.rbWizzardTypePresentation->GetChecked());
    wizard_.WizzardNextExecute();
    EXPECT_EQ(wizard_.CurrentPage(), 2);
    EXPECT_EQ(wizard_.edtPresentationPath->text().toStdString(), folder.string());
    wizard_.WizzardNextExecute();
    EXPECT_EQ(wizard_.CurrentPage(), 3);
    WaitForScan();
    EXPECT_EQ(wizard_.Photos.size(), 72u) << "\".jpeg\" and \".gif\" files are no presentation photos";
    EXPECT_EQ(wizard_.edtVerticalSteps->Value(), 3);
    EXPECT_EQ(wizard_.edtHorizontalSteps->Value(), 24);
    wizard_.WizzardNextExecute();
    EXPECT_EQ(wizard_.CurrentPage(), 4);
    EXPECT_EQ(wizard_.BoundAction(wizard_.btnWizzardNextOrSend), waSend);
    EXPECT_THROW(wizard_.WizzardNextExecute(), std::runtime_error) << "the package name is required";
    wizard_.WizzardBackExecute();
    EXPECT_EQ(wizard_.CurrentPage(), 3);

    wizard_.edtPackageName->setText("Shoe");
    wizard_.memPackageDescrption->setPlainText("a\nb");
    const TTessivarSendProcessThreadParams params = wizard_.SendParameters();
    EXPECT_EQ(params.IsPresentation, 1);
    EXPECT_EQ(params.Description, "a\\nb");
    EXPECT_EQ(params.VerticalSteps, 3);
    EXPECT_EQ(params.HorizontalSteps, 24);
}

TEST_F(SendPackageWizzard, StepsThatDoNotMatchThePhotosAreRefused) {
    const fs::path folder = Presentation("SHOE_3V24H", 70);
    wizard_.StartPath = folder.string();
    wizard_.SetPage(0);
    wizard_.WizzardNextExecute();
    wizard_.WizzardNextExecute();
    WaitForScan();
    EXPECT_EQ(wizard_.lblHorizontalSteps->styleSheet(), "color: red");
    EXPECT_THROW(wizard_.WizzardNextExecute(), std::runtime_error);
    EXPECT_EQ(wizard_.CurrentPage(), 3);

    const fs::path plain = Presentation("PLAIN", 36);
    wizard_.WizzardBackExecute();
    wizard_.edtPresentationPath->setText(QString::fromStdString(plain.string()));
    wizard_.WizzardNextExecute();
    WaitForScan();
    EXPECT_EQ(wizard_.edtVerticalSteps->Value(), 1);
    EXPECT_EQ(wizard_.edtHorizontalSteps->Value(), 36);
}

TEST_F(SendPackageWizzard, APictureSelectsTheSinglePhotoAndTheFailureStage) {
    const fs::path folder = Presentation("ONE", 1);
    wizard_.StartPath = (folder / "p0.jpg").string();
    wizard_.SetPage(0);
    EXPECT_TRUE(wizard_.rbWizzardTypePhoto->GetChecked());
    wizard_.WizzardNextExecute();
    EXPECT_EQ(wizard_.CurrentPage(), 1);
    EXPECT_EQ(wizard_.edtPhotoPath->text().toStdString(), (folder / "p0.jpg").string());
    wizard_.SetPage(2);
    EXPECT_EQ(fs::path(wizard_.edtPresentationPath->text().toStdString()), folder);

    wizard_.SetPage(5);
    TSendProcessUIInfo failed;
    failed.Text = "Sending aborted";
    failed.Max = -1;
    failed.Position = -1;
    failed.Color = 0xFFFFFFFFu;
    failed.State = RowStateFailed;
    wizard_.ApplyProgress(failed);
    EXPECT_EQ(wizard_.lblSendingProcessInfo->text(), "Sending aborted");
    EXPECT_EQ(wizard_.BoundAction(wizard_.btnWizzardNextOrSend), waResend);
    EXPECT_EQ(wizard_.BoundAction(wizard_.btnWizzardCancel), waCancel);
    EXPECT_TRUE(wizard_.btnWizzardBack->isEnabled());
}

TEST_F(SendPackageWizzard, AnExpiredAccountOrAUsedUpQuotaShowsItsOwnMessage) {
    const fs::path folder = Presentation("SHOE_1V4H", 4);
    TFakeHTTPServer service;
    const struct {
        const char* fields; // presentations limit and used, photos limit and used, valid until, days, FTP
        const char* shown;
    } cases[] = {
        {"5;0;10;0;2001-01-01;0;x", "Account license has expired."},
        {"5;5;10;0;2999-01-01;9;x", "You can't send any more presentations."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shown);
        service.SetReply("/license/index.php",
                         {200, std::string("<html><body>") + c.fields + "</body></html>", false});
        wizard_.StartPath = folder.string();
        wizard_.AccountKey = "K1";
        wizard_.ServiceURL = service.BaseAddress() + "license/index.php";
        wizard_.SetPage(0);
        wizard_.WizzardNextExecute();
        wizard_.WizzardNextExecute();
        WaitForScan();
        wizard_.WizzardNextExecute();
        ASSERT_EQ(wizard_.CurrentPage(), 4);
        wizard_.edtPackageName->setText("Shoe");
        wizard_.WizzardSendExecute();
        QElapsedTimer timer;
        timer.start();
        while ((wizard_.SendThread() || wizard_.tmrProgressUpdate.isActive()) && timer.elapsed() < 10000)
            QApplication::processEvents(QEventLoop::AllEvents, 20);
        EXPECT_EQ(wizard_.lblSendingProcessInfo->text().toStdString(), c.shown);
        EXPECT_EQ(wizard_.BoundAction(wizard_.btnWizzardNextOrSend), waResend);
    }
}

} // namespace
