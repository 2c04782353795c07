#include "core/file_utils.h"
#include "core/testing/temp_home.h"
#include "imaging/filtrano_launch.h"
#include "imaging/picture_editor_launch.h"
#include "programs/picture_preview.h"
#include "programs/tests/capture_test_support.h"
#include "programs/tests/scripted_dialogs.h"

#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <cstdlib>
#include <fstream>

using namespace capture_test;
namespace fs = std::filesystem;

namespace {

TEST(PreviewGeometry, TheWindowFitsThePictureAndTheMagnifierFollowsTheMouse) {
    EXPECT_EQ(FitPreviewWindow(6000, 4000, 1000, 1000, 60, 1366, 700), (TSize{750, 500}));
    EXPECT_EQ(FitPreviewWindow(1000, 4000, 1000, 1000, 60, 1366, 700), (TSize{500, 500}));
    EXPECT_EQ(FitPreviewWindow(4000, 1000, 1900, 2000, 60, 1366, 700), (TSize{500, 200}));
    EXPECT_EQ(FitPreviewWindow(600, 400, 900, 900, 60, 1920, 1080), (TSize{900, 660}));

    const TPreviewDrawArea area = FitPictureInArea(400, 200, 100, 100);
    EXPECT_EQ(area.Width, 100);
    EXPECT_EQ(area.Height, 50);
    EXPECT_EQ(area.Top, 25);
    EXPECT_DOUBLE_EQ(area.Scale, 4.0);
    EXPECT_EQ(MagnifierRegion(-1, -1, area, 400, 200, 200, 200), (TRect{100, 0, 300, 200})) << "the centre";
    EXPECT_EQ(MagnifierRegion(10, 30, area, 400, 200, 20, 20), (TRect{30, 10, 50, 30}));
    EXPECT_EQ(MagnifierRegion(10, 10, area, 400, 200, 20, 20), (TRect{190, 90, 210, 110}))
        << "above the picture";
}

class PreviewTest : public CaptureFixture {
protected:
    void SetUp() override {
        CaptureFixture::SetUp();
        SetDialogService(dialogs);
        folder = home.Path() / "pictures";
        fs::create_directories(folder);
        devices->AddCamera("cam");
    }
    void TearDown() override {
        SetDialogService(nullptr);
        CaptureFixture::TearDown();
    }
    // A picture whose background-removal work folder holds its shots, mask and parameter file.
    std::string PictureWithWorkFolder(const std::string& name, bool withWorkFolder = true) {
        cv::Mat front(40, 60, CV_8UC3, cv::Scalar(235, 235, 235));
        cv::ellipse(front, cv::Point(30, 20), cv::Size(14, 10), 0, 0, 360, cv::Scalar(40, 90, 180),
                    cv::FILLED);
        cv::Mat back(40, 60, CV_8UC3, cv::Scalar(250, 250, 250));
        cv::ellipse(back, cv::Point(30, 20), cv::Size(14, 10), 0, 0, 360, cv::Scalar(10, 10, 10), cv::FILLED);
        const fs::path picture = folder / name;
        cv::imwrite(picture.string(), front);
        if (!withWorkFolder) {
            return picture.string();
        }
        const fs::path work = picture.string() + ".mask";
        fs::create_directories(work);
        cv::imwrite((work / "shot0.png").string(), front);
        cv::imwrite((work / "shot1.png").string(), back);
        cv::imwrite((work / "mask.png").string(), cv::Mat(40, 60, CV_8UC1, cv::Scalar(0)));
        std::ofstream(work / "run.par")
            << "-i0\r\n/elsewhere/shot0.png\r\n-i1\r\nshot1.png\r\n-m_o\r\nmask.png\r\n"
               "-p_id\r\n1\r\n-opa\r\n40\r\n-den\r\n200\r\n-sm\r\n3\r\n-hd\r\n1\r\n"
               "-x\r\n7\r\n";
        return picture.string();
    }

    TTempHome home;
    fs::path folder;
    std::shared_ptr<TScriptedDialogs> dialogs = std::make_shared<TScriptedDialogs>();
};

TEST_F(PreviewTest, RenamingKeepsTheMaskFolderAndAsksBeforeReplacingAFile) {
    const std::string picture = PictureWithWorkFolder("Shoe_001.png");
    TPicturePreview preview(model);
    int renamed = 0;
    preview.OnPictureRenamed = [&] { ++renamed; };
    preview.SetPictureFileName(picture);
    EXPECT_EQ(preview.Caption(), "Shoe_001.png - Preview");
    EXPECT_EQ(preview.EditedName, "Shoe_001");
    EXPECT_EQ(preview.PictureBitmap.Width(), 60);

    preview.EditedName = "shoe_001";
    EXPECT_FALSE(preview.ChangeName()) << "the same name in other letter case";
    preview.EditedName = "bad/name";
    EXPECT_FALSE(preview.ChangeName());
    EXPECT_EQ(dialogs->Texts.back(), "File name contains invalid characters!");

    std::ofstream(folder / "Boot.png") << "old";
    preview.EditedName = "Boot";
    dialogs->Answers = {IDCANCEL};
    EXPECT_FALSE(preview.ChangeName());
    EXPECT_EQ(ReadFileText((folder / "Boot.png").string()), "old");
    EXPECT_TRUE(preview.ChangeName()) << "OK replaces it";
    EXPECT_TRUE(fs::is_directory(folder / "Boot.png.mask"));
    EXPECT_FALSE(fs::exists(picture));
    EXPECT_EQ(preview.FileName(), (folder / "Boot.png").string());
    EXPECT_EQ(renamed, 1);
}

TEST_F(PreviewTest, DeletingAsksAndTheLiveViewTimerRunsAgainEitherWay) {
    const std::string picture = PictureWithWorkFolder("Ring.png");
    TPicturePreview preview(model);
    int deleted = 0;
    int closed = 0;
    preview.OnPictureDeleted = [&] { ++deleted; };
    preview.OnClose = [&] { ++closed; };
    preview.SetPictureFileName(picture);
    dialogs->Answers = {IDCANCEL};
    EXPECT_FALSE(preview.DeletePicture());
    EXPECT_TRUE(fs::exists(picture));
    EXPECT_EQ(dialogs->Captions.back(), "Delete Picture");
    EXPECT_TRUE(preview.DeletePicture());
    EXPECT_FALSE(fs::exists(picture));
    EXPECT_FALSE(fs::exists(picture + ".mask"));
    EXPECT_EQ(deleted, 1);
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(devices->Count(CEV_STOP_LIVE_VIEW_TIMER), 2);
    EXPECT_EQ(devices->Count(CEV_START_LIVE_VIEW_TIMER), 2);

    // The image tools open the picture with the mask editor.
    std::unique_ptr<TFiltranoParams> started;
    preview.StartImageTools = [&](std::unique_ptr<TFiltranoParams> params) { started = std::move(params); };
    preview.OpenImageTools();
    ASSERT_NE(started, nullptr);
    EXPECT_EQ(started->PluginId, "maskEditor");
    EXPECT_EQ(started->ImagePath, picture);
}

TEST_F(PreviewTest, EditOpensThePictureInTheEditorAndCloses) {
    SetPictureEditorPath((home.Path() / "no-editor").string());
    TPicturePreview preview(model);
    int closed = 0;
    preview.OnClose = [&] { ++closed; };
    preview.SetPictureFileName(PictureWithWorkFolder("Mug.png", false));
    preview.EditPicture();
    SetPictureEditorPath("");
    ASSERT_FALSE(dialogs->Texts.empty()) << "the editor was asked for";
    EXPECT_EQ(dialogs->Texts.back(), "Imprella Error - There is no editor!!!");
    EXPECT_EQ(closed, 1);
}

TEST_F(PreviewTest, TheStoredParametersFillThePanelAndTheExtraParametersKeepTheToolsOthers) {
    const std::string plain = PictureWithWorkFolder("Plain.png", false);
    TPicturePreview preview(model);
    preview.SetPictureFileName(plain);
    EXPECT_FALSE(preview.MaskEdit.PanelVisible);
    EXPECT_TRUE(preview.MaskEdit.CloseQuery());
    EXPECT_TRUE(dialogs->Texts.empty()) << "no question without a work folder";

    TPicturePreview edited(model);
    edited.SetPictureFileName(PictureWithWorkFolder("Cup.png"));
    TMaskEdit& edit = edited.MaskEdit;
    ASSERT_TRUE(edit.PanelVisible);
    EXPECT_EQ(edit.ProductId, 1);
    EXPECT_EQ(edit.Opacity, 40);
    EXPECT_EQ(edit.Smooth, 3);
    EXPECT_TRUE(edit.HDetector);
    EXPECT_TRUE(edit.TransparentBackground);
    EXPECT_TRUE(edit.OpacityEnabled);
    EXPECT_EQ(edit.FileList().at("-i0"), (folder / "Cup.png.mask" / "shot0.png").string());
    edit.ProductId = 2;
    edit.UpdateProductControls();
    EXPECT_FALSE(edit.OpacityEnabled) << "Extra Edges";

    edit.TransparentBackground = false;
    edit.BackgroundColor = 0x10A0FF;
    edit.HDetector = false;
    edit.PreviewScale = 0.5;
    edit.SetParam("-c", "10,10,50,30,True", false);
    EXPECT_EQ(edit.BuildExtraParams(true), "-hd 0 -x 7 -c 5,5,25,15,True -bg 10A0FF");
    EXPECT_EQ(edit.GetParam("-bg"), "10A0FF");
    edit.SetParam("-c", "", true);
    EXPECT_EQ(edit.GetParam("-c"), "");

    // Three changes before the timer fires recompute once.
    for (int i = 0; i < 3; ++i) {
        edit.ControlChanged();
    }
    EXPECT_TRUE(edit.TimerEnabled());
    edit.TimerTick();
    EXPECT_FALSE(edit.TimerEnabled());
    EXPECT_TRUE(edit.MaskModified);
    EXPECT_TRUE(fs::exists(edit.TemporaryMask()));
    dialogs->Answers = {IDCANCEL};
    EXPECT_FALSE(edit.CloseQuery());
    EXPECT_TRUE(edit.CloseQuery());
    EXPECT_FALSE(fs::exists(edit.TemporaryMask()));
}

TEST_F(PreviewTest, WithShiftHeldTheResultIsCopiedToTheTemporaryFolderWithoutWritingThroughALink) {
    const fs::path temp = home.Path() / "tmp";
    fs::create_directories(temp);
    const char* oldTemp = std::getenv("TMPDIR");
    const std::string kept = oldTemp ? oldTemp : "";
    setenv("TMPDIR", temp.c_str(), 1);
    const fs::path victim = home.Path() / "victim.txt";
    std::ofstream(victim) << "keep";
    fs::create_symlink(victim, temp / "maskedit.jpg");

    TPicturePreview preview(model);
    preview.SetPictureFileName(PictureWithWorkFolder("Cup.png"));
    preview.MaskEdit.ShiftHeld = [] { return true; };
    preview.MaskEdit.ApplyMaskEdit(false);
    oldTemp ? setenv("TMPDIR", kept.c_str(), 1) : unsetenv("TMPDIR");

    EXPECT_EQ(ReadFileText(victim.string()), "keep");
    EXPECT_FALSE(fs::is_symlink(temp / "maskedit.jpg"));
    EXPECT_FALSE(cv::imread((temp / "maskedit.jpg").string()).empty());
    EXPECT_FALSE(cv::imread((temp / "maskeditmask.png").string(), cv::IMREAD_UNCHANGED).empty());
    std::vector<std::string> left;
    for (const auto& entry : fs::directory_iterator(folder / "Cup.png.mask")) {
        left.push_back(entry.path().filename().string());
    }
    EXPECT_EQ(std::count_if(left.begin(), left.end(),
                            [](const std::string& n) { return n.find("maskedit") != std::string::npos; }),
              0)
        << "no scratch file stays in the work folder";
}

TEST_F(PreviewTest, AJpegPictureCannotTakeATransparentBackgroundAndAFolderWithoutParametersIsAnError) {
    const fs::path jpeg = folder / "Shot.jpg";
    cv::imwrite(jpeg.string(), cv::Mat(20, 20, CV_8UC3, cv::Scalar(1, 2, 3)));
    fs::create_directories(jpeg.string() + ".mask");
    TPicturePreview preview(model);
    EXPECT_THROW(
        {
            try {
                preview.SetPictureFileName(jpeg.string());
            } catch (const std::runtime_error& e) {
                EXPECT_STREQ(e.what(), "CLIPORA Params file is missing!");
                throw;
            }
        },
        std::runtime_error);
    std::ofstream(jpeg.string() + ".mask/a.par") << "-p_id\r\n0\r\n";
    TPicturePreview again(model);
    again.SetPictureFileName(jpeg.string());
    EXPECT_FALSE(again.MaskEdit.TransparentEnabled);
    EXPECT_FALSE(again.MaskEdit.OpacityEnabled);
}

TEST_F(PreviewTest, SavingWritesPictureMaskAndParametersAndAFolderRunSkipsPicturesWithoutWorkFolder) {
    const std::string first = PictureWithWorkFolder("A.png");
    PictureWithWorkFolder("B.png");
    PictureWithWorkFolder("C.png", false);
    auto refreshes = std::make_shared<TUIRecorder>();
    devices->Manager.UIEventManager().AddListener(refreshes);

    TPicturePreview preview(model);
    preview.SetPictureFileName(first);
    TMaskEdit& edit = preview.MaskEdit;
    edit.Opacity = 60;
    edit.Density = 150;
    edit.SaveToDisk();
    EXPECT_EQ(dialogs->Texts.back(), "Modified CLIPORA Image and Mask files have been successfully saved.");
    EXPECT_FALSE(edit.MaskModified);
    const std::string par = ReadFileText((folder / "A.png.mask" / "run.par").string());
    EXPECT_NE(par.find("-opa\r\n60\r\n"), std::string::npos);
    EXPECT_NE(par.find("-den\r\n150\r\n"), std::string::npos);
    EXPECT_NE(par.find("-x\r\n7\r\n"), std::string::npos) << "the tool's other arguments stay";
    EXPECT_EQ(model.BackgroundRemovalParams().Opacity, 60);
    const cv::Mat mask = cv::imread((folder / "A.png.mask" / "mask.png").string(), cv::IMREAD_UNCHANGED);
    EXPECT_GT(mask.at<std::uint8_t>(20, 30), 200) << "the object";

    edit.Smooth = 5;
    dialogs->Answers = {IDCANCEL};
    edit.ApplyToDirectory("");
    EXPECT_EQ(dialogs->Texts.back(), "Following files from directory \"" + folder.string() +
                                         "\" will be modified:\r\n\r\nA.png, B.png\r\n\r\nPlease confirm.");
    EXPECT_EQ(ReadFileText((folder / "B.png.mask" / "run.par").string()).find("-sm\r\n5"), std::string::npos);
    edit.ApplyToDirectory("");
    for (const char* name : {"A.png.mask", "B.png.mask"}) {
        EXPECT_NE(ReadFileText((folder / name / "run.par").string()).find("-sm\r\n5\r\n"), std::string::npos)
            << name;
    }
    EXPECT_EQ(refreshes->Count(UEV_REFRESH_PICTURE_BROWSER), 3);
}

TEST_F(PreviewTest, AFolderRunKeepsEachPicturesSizeAndItsTransparency) {
    // A cut-out saved with its alpha and cropped to the object, beside the full-size shots.
    const std::string picture = PictureWithWorkFolder("Cut.png");
    cv::imwrite(picture, cv::Mat(30, 50, CV_8UC4, cv::Scalar(40, 90, 180, 255)));
    TPicturePreview preview(model);
    preview.SetPictureFileName(picture);
    preview.MaskEdit.TransparentBackground = true;
    preview.MaskEdit.ApplyToDirectory("");

    const cv::Mat result = cv::imread(picture, cv::IMREAD_UNCHANGED);
    ASSERT_FALSE(result.empty());
    EXPECT_EQ(result.channels(), 4) << "the transparency stays";
    EXPECT_EQ(result.cols, 50);
    EXPECT_EQ(result.rows, 30);
    const cv::Mat mask = cv::imread((folder / "Cut.png.mask" / "mask.png").string(), cv::IMREAD_UNCHANGED);
    EXPECT_EQ(mask.size(), result.size()) << "the mask matches the picture";
    std::vector<std::string> left;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        left.push_back(fs::relative(entry.path(), folder).string());
    }
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left, (std::vector<std::string>{"Cut.png", "Cut.png.mask", "Cut.png.mask/mask.png",
                                              "Cut.png.mask/run.par", "Cut.png.mask/shot0.png",
                                              "Cut.png.mask/shot1.png"}))
        << "no scratch file stays";
}

} // namespace
