#include "camera/tests/fake_camera.h"
#include "core/common_exceptions.h"
#include "core/message_box.h"
#include "core/ui_model.h"
#include "imageview/image_view.h"
#include "imageview/undo_redo.h"
#include "imaging/image_operations.h"
#include "look/bgra_controls.h"
#include "look/custom_drawn_check_boxes.h"
#include "look/custom_drawn_track_bars.h"
#include "mainwindow/crop_tool_panel.h"
#include "mainwindow/form1.h"
#include "mainwindow/remove_background_tool.h"
#include "mainwindow/tests/program_fixture.h"
#include "mainwindow/text_watermark_tool_panel.h"
#include "mainwindow/tool_image.h"
#include "mainwindow/tool_switcher.h"
#include "programs/mask_and_photo_toolbar.h"
#include "programs/mem_table.h"
#include "programs/ui/picture_preview_form.h"
#include "publish/ui/quillane_creator_form.h"
#include "publish/ui/video_creator_form.h"
#include "toolbars/crop_tool_bar_form.h"
#include "toolbars/remove_background_tool_bar_form.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDialog>
#include <QPointer>
#include <QImage>
#include <QLayout>
#include <QPlainTextEdit>
#include <QTimer>

#include <filesystem>

namespace fs = std::filesystem;

namespace {

using MainWindowTools = ProgramFixture;

TEST_F(MainWindowTools, AnEditingToolWaitsForThePictureSizeAndClosesItsSideOnASecondClick) {
    TForm1 form(nullptr, answers);
    TToolSwitcher& tools = form.Tools();
    TToolImage* rotate = tools.FindTool("imgRotateTool")->Icon;
    tools.imgToolClick(rotate);
    EXPECT_FALSE(tools.IsOpen(rotate));
    ASSERT_FALSE(dialogs->Boxes.empty());
    EXPECT_EQ(dialogs->Boxes.back().Text, "This function is not available. Please connect Camera first.");
    EXPECT_EQ(tools.ActiveRightTool, rotate) << "opened once the sample picture is in";

    form.SetCameraImageDimension(600, 400);
    tools.imgToolClick(rotate);
    EXPECT_TRUE(tools.IsOpen(rotate));
    TToolImage* resize = tools.FindTool("imgResizeTool")->Icon;
    tools.imgToolClick(resize);
    EXPECT_TRUE(tools.IsOpen(resize));
    EXPECT_FALSE(tools.IsOpen(rotate)) << "one tool a side";
    tools.imgToolClick(resize);
    EXPECT_FALSE(tools.IsOpen(resize));
    EXPECT_EQ(tools.ActiveRightTool, nullptr);

    // Beside the open Mask & Photo tool the resize tool does not open.
    UIModel()->OpenToolPanel = 3;
    tools.imgToolClick(resize);
    EXPECT_FALSE(tools.IsOpen(resize));
}

TEST_F(MainWindowTools, NoToolOpensWhileTheFirstPictureIsStillDownloading) {
    TForm1 form(nullptr, answers);
    auto fake = std::make_unique<TFakeCamera>(CameraManager(), "Cam");
    TFakeCamera* camera = fake.get();
    camera->SetState(TCamera::StateConnected);
    CameraManager()->AddCamera(std::move(fake));
    TToolSwitcher& tools = form.Tools();
    TToolImage* rotate = tools.FindTool("imgRotateTool")->Icon;
    TToolImage* platform = tools.FindTool("imgPlatformTool")->Icon;

    camera->DownloadInProgress = true;
    dialogs->Boxes.clear();
    tools.imgToolClick(rotate);
    tools.imgToolClick(platform);
    EXPECT_EQ(tools.ActiveRightTool, nullptr) << "not even noted for later";
    EXPECT_FALSE(tools.IsOpen(platform));
    EXPECT_TRUE(dialogs->Boxes.empty()) << "no sample picture asked for";

    // Once the picture size is known a download no longer holds the tools.
    form.SetCameraImageDimension(600, 400);
    tools.imgToolClick(rotate);
    EXPECT_TRUE(tools.IsOpen(rotate));
}

TEST_F(MainWindowTools, TheShowHideIconShowsTheRightPanelEmptyAndHidesItWithItsTool) {
    TForm1 form(nullptr, answers);
    form.show();
    TToolSwitcher& tools = form.Tools();
    TToolImage* rotate = tools.FindTool("imgRotateTool")->Icon;
    QWidget* panel = form.findChild<QWidget*>("pnlRightToolbar");
    ASSERT_NE(panel, nullptr);
    ASSERT_NE(form.findChild<TToolImage*>("Image3"), nullptr);

    form.Image3Click();
    EXPECT_FALSE(panel->isVisible()) << "an unknown picture size asks for the sample picture first";
    EXPECT_EQ(dialogs->Boxes.back().Text, "This function is not available. Please connect Camera first.");

    form.SetCameraImageDimension(600, 400);
    tools.imgToolClick(rotate);
    ASSERT_TRUE(tools.IsOpen(rotate));
    form.Image3Click();
    EXPECT_FALSE(panel->isVisible());
    EXPECT_FALSE(tools.IsOpen(rotate));
    form.Image3Click();
    EXPECT_TRUE(panel->isVisible());
    for (const auto& tool : tools.Tools()) {
        EXPECT_FALSE(tools.IsOpen(tool)) << tool.Icon->objectName().toStdString();
    }
}

TEST_F(MainWindowTools, RotatingTheLiveViewAddsTheGridUntilTheToolCloses) {
    TForm1 form(nullptr, answers);
    form.SetCameraImageDimension(600, 400);
    TToolSwitcher& tools = form.Tools();
    TToolImage* rotate = tools.FindTool("imgRotateTool")->Icon;
    TUIModel& model = *UIModel();
    // Without a live-view picture the mode stays.
    model.GridOverlayMode = 1;
    tools.imgToolClick(rotate);
    EXPECT_EQ(model.GridOverlayMode, 1);
    tools.imgToolClick(rotate);

    const TBGRABitmap frame(60, 40, TBGRAPixel{200, 200, 200, 255});
    form.ImageView().LiveViewMode = true;
    form.ImageView().SetBitmap(&frame);
    form.ImageOperations().LiveViewImageShown = true;
    for (const auto& [before, rotating] : {std::pair{0, 3}, std::pair{1, 2}, std::pair{2, 2}, std::pair{3, 3}}) {
        model.GridOverlayMode = before;
        tools.imgToolClick(rotate);
        EXPECT_EQ(model.GridOverlayMode, rotating) << before;
        tools.imgToolClick(tools.FindTool("imgResizeTool")->Icon);
        EXPECT_EQ(model.GridOverlayMode, before) << "another tool closes the rotation";
    }
}

TEST_F(MainWindowTools, MaskAndPhotoIsRefusedWhileBackgroundRemovalIsOn) {
    TForm1 form(nullptr, answers);
    TToolSwitcher& tools = form.Tools();
    TToolImage* mask = tools.FindTool("imgMaskTool")->Icon;
    UIModel()->SetBackgroundRemoval(true);
    tools.imgToolClick(mask);
    EXPECT_FALSE(tools.IsOpen(mask));
    ASSERT_FALSE(dialogs->Boxes.empty());
    EXPECT_EQ(dialogs->Boxes.back().Text,
              "Background Removal (CLIPORA) and Mask&&Photo functions cannot be used together!");
    QWidget* exposure = form.findChild<QWidget*>("pnlExposureTriangle");
    QWidget* lights = form.findChild<QWidget*>("PlatformLightsControlPanel");
    ASSERT_TRUE(exposure && lights);
    QWidget* exposureHome = exposure->parentWidget();
    const int exposureIndex = exposureHome->layout()->indexOf(exposure);
    QWidget* lightsHome = lights->parentWidget();
    UIModel()->SetBackgroundRemoval(false);
    tools.imgToolClick(mask);
    EXPECT_TRUE(tools.IsOpen(mask));
    EXPECT_EQ(UIModel()->OpenToolPanel, 3);
    TToolImage* adjust = tools.FindTool("imgAdjustTool")->Icon;
    EXPECT_TRUE(tools.IsOpen(adjust)) << "the colour adjustment opens beside it";
    QWidget* settings = form.findChild<QWidget*>("pnlMaskAndPhotoSettingsToolbar");
    EXPECT_EQ(exposure->parentWidget(), settings) << "the shots' controls move into Mask & Photo";
    EXPECT_EQ(lights->parentWidget(), settings);
    form.MaskAndPhotoToolbar().SetPictureOrMaskMode(TMaskAndPhotoToolbar::MaskTab);
    EXPECT_FALSE(tools.IsOpen(adjust)) << "but not in the mask step";
    form.MaskAndPhotoToolbar().SetPictureOrMaskMode(TMaskAndPhotoToolbar::PictureTab);
    EXPECT_TRUE(tools.IsOpen(adjust));
    tools.imgToolClick(mask);
    EXPECT_FALSE(tools.IsOpen(adjust)) << "closing Mask & Photo closes the right side";

    // Leaving in the mask step holds the left tools for the devices' time.
    tools.imgToolClick(mask);
    form.MaskAndPhotoToolbar().SetPictureOrMaskMode(TMaskAndPhotoToolbar::MaskTab);
    tools.imgToolClick(mask);
    EXPECT_EQ(form.MaskAndPhotoToolbar().ShownTab(), TMaskAndPhotoToolbar::PictureTab);
    EXPECT_FALSE(mask->isEnabled());
    EXPECT_TRUE(form.tmrLeftToolbarsDisabledWait().isActive());
    form.tmrLeftToolbarsDisabledWait().stop();
    QMetaObject::invokeMethod(&form.tmrLeftToolbarsDisabledWait(), "timeout");
    EXPECT_TRUE(mask->isEnabled());

    // Switching background removal on with Mask & Photo as the active tool opens the camera tool instead.
    tools.imgToolClick(mask);
    ASSERT_TRUE(tools.IsOpen(mask));
    UIModel()->SetBackgroundRemoval(true);
    EXPECT_TRUE(UIModel()->BackgroundRemoval());
    EXPECT_FALSE(tools.IsOpen(mask));
    EXPECT_TRUE(tools.IsOpen(tools.FindTool("imgCameraTool")->Icon));
    EXPECT_EQ(exposure->parentWidget(), exposureHome) << "another left tool puts them back";
    EXPECT_EQ(exposureHome->layout()->indexOf(exposure), exposureIndex);
    EXPECT_EQ(lights->parentWidget(), lightsHome);
    UIModel()->SetBackgroundRemoval(false);
    UIModel()->SetMaskAndPictureMode(1);
    EXPECT_THROW(UIModel()->SetBackgroundRemoval(true), TIntendedException);
    EXPECT_FALSE(UIModel()->BackgroundRemoval());
}

TEST_F(MainWindowTools, ACropPresetValueRestoresTheCropOnTheLiveView) {
    QWidget owner;
    TVyxBGRAImageManipulation view;
    view.SetBounds(0, 0, 300, 200);
    view.GetCameraImageDimension().SetDimension(600, 400);
    const TBGRABitmap frame(300, 200, TBGRAPixel{200, 200, 200, 255});
    view.LiveViewMode = true;
    view.SetBitmap(&frame);
    TImageOperations operations;
    operations.LiveViewImageShown = true;
    auto toolbar = TBaseToolBarForm::CreateToolBar<TCropToolBarForm>(&owner, &view, ToolBarKindLive);
    TCropToolPanel crop(&owner, view, operations, *UIModel(), *CameraManager(), *toolbar);

    for (const char* wrong : {"10|20|110", "a|20|110|220|Cut|3:2", "10|20|110|220|Cut|3:2|x"}) {
        toolbar->SetCropPresetValue(wrong);
        EXPECT_EQ(toolbar->GetCropPresetValue(), "") << wrong;
    }
    toolbar->SetCropPresetValue("10|20|110|220|Clear|3:2");
    EXPECT_TRUE(crop.cbApplyCrop->GetChecked());
    EXPECT_TRUE(crop.rbtnClearBackground->GetChecked());
    EXPECT_EQ(crop.SelectedRatio(), "3:2");
    EXPECT_NE(view.LiveViewOperations().FindCommandByKind(udaCrop), nullptr);
    EXPECT_EQ(toolbar->GetCropPresetValue(), "10|20|110|220|Clear|3:2") << "a 100 x 200 area";
    EXPECT_EQ(view.CameraCropSize.x, 100) << "in camera pixels, not the view's";
    EXPECT_EQ(view.CameraCropSize.y, 200);

    // Unchecking removes the command and empties the preset value.
    crop.cbApplyCrop->SetChecked(false);
    EXPECT_EQ(view.LiveViewOperations().FindCommandByKind(udaCrop), nullptr);
    EXPECT_EQ(toolbar->GetCropPresetValue(), "");
    EXPECT_EQ(view.CameraCropSize.x, 0);
    EXPECT_EQ(view.CameraCropSize.y, 0);

    // Showing the crop area hides the live view's zoom area and focus points.
    view.SetCropSelection(true);
    EXPECT_TRUE(UIModel()->OverlaySuppressed);
    view.SetCropSelection(false);
    EXPECT_FALSE(UIModel()->OverlaySuppressed);

    // A rotation refuses the crop.
    view.LiveViewOperations().AddRotate(10, 0, 0, 0, 0, false);
    crop.cbApplyCrop->SetChecked(true);
    EXPECT_FALSE(crop.cbApplyCrop->GetChecked());
    EXPECT_EQ(view.LiveViewOperations().FindCommandByKind(udaCrop), nullptr);
}

TEST_F(MainWindowTools, TheOrientationButtonTurnsTheRatio) {
    TForm1 form(nullptr, answers);
    TCropToolPanel& crop = form.CropPanel();
    crop.SelectProportion("16:9", false);
    crop.bcbCropOrientationClick();
    EXPECT_EQ(crop.SelectedRatio(), "9:16");
    EXPECT_EQ(form.ImageView().AspectRatio(), "9:16");
    crop.SelectProportion("<free>", false);
    EXPECT_FALSE(form.ImageView().KeepAspectRatio());
    EXPECT_EQ(form.ImageView().AspectRatio(), "9:16") << "<free> leaves the ratio";
}

TEST_F(MainWindowTools, TextAndWatermarkBoxesAreRecordedUnderTheirNames) {
    TForm1 form(nullptr, answers);
    TTextWatermarkToolPanel& panel = form.TextWatermarkPanel();
    TUndoRedo& operations = form.ImageView().LiveViewOperations();
    const auto commands = [&operations] { return operations.UndoList.size(); };

    panel.actRemoveWatermarkExecute();
    EXPECT_EQ(panel.btnWatermerk->Caption().toStdString(), "<select watermark>") << "nothing to remove";

    panel.cbAddText->SetChecked(true);
    const std::string text = UIModel()->TextObjectName();
    ASSERT_NE(panel.FindObject(text), nullptr);
    ASSERT_EQ(commands(), 1u);
    panel.mmoText->setPlainText("Shoe");
    EXPECT_EQ(commands(), 1u) << "a change replaces the box's command";

    const fs::path picture = home.Path() / "logo.png";
    QImage logo(40, 20, QImage::Format_ARGB32);
    logo.fill(Qt::blue);
    logo.save(QString::fromStdString(picture.string()), "PNG");
    panel.OpenPictureFile = [&picture](std::string& file) {
        file = picture.string();
        return true;
    };
    panel.cbAddWatermark->SetChecked(true);
    EXPECT_EQ(commands(), 2u);
    EXPECT_EQ(panel.btnWatermerk->Caption().toStdString(), "logo.png");
    EXPECT_TRUE(panel.btnRemoveWatermark->isEnabled());

    dialogs->Answers = {IDYES};
    form.imgUndoRedoToolClick();
    EXPECT_EQ(commands(), 0u) << "the reset removes both boxes";
    EXPECT_EQ(panel.FindObject(text), nullptr);
    EXPECT_FALSE(panel.btnRemoveWatermark->isEnabled());
}

TEST_F(MainWindowTools, TheBackgroundMethodsRecordTheirCommands) {
    TForm1 form(nullptr, answers);
    TRemoveBackgroundToolBarForm& toolbar = form.RemoveBackgroundToolbar();
    TRemoveBackgroundTool& tool = form.RemoveBackgroundTool();
    TUndoRedo& operations = form.ImageView().LiveViewOperations();
    ASSERT_EQ(toolbar.tbTolerance->Max(), 200);
    // The programs scale the tolerance: 10, 15, 30, 50, 80 and 100 per cent of the maximum.
    for (const auto& [index, tolerance] : {std::pair{0, 20}, std::pair{2, 60}, std::pair{5, 200}}) {
        tool.BtnBackgroundProgClick(index);
        EXPECT_EQ(toolbar.tbTolerance->Position(), tolerance) << index;
    }
    EXPECT_NE(operations.FindCommandByKind(udaTransparent), nullptr);

    tool.BtnBackgroundClick(toolbar.bcbBackgroundObjectDetection);
    EXPECT_EQ(toolbar.GetObjectDetectionPointsCount(), 0) << "no point without a picture";
    const TBGRABitmap picture(60, 40, TBGRAPixel{10, 200, 10, 255});
    form.ImageView().SetBitmap(&picture);
    tool.BtnBackgroundClick(toolbar.bcbBackgroundObjectDetection);
    EXPECT_EQ(operations.FindCommandByKind(udaTransparent), nullptr);
    EXPECT_NE(operations.FindCommandByKind(udaObjectDetection), nullptr);
    EXPECT_EQ(toolbar.GetObjectDetectionPointsCount(), 1) << "a first point at the corner";
    EXPECT_TRUE(form.ImageView().ColorPicker);

    tool.BtnBackgroundClick(toolbar.bcbBackgroundAutomatic);
    EXPECT_FALSE(form.ImageView().ColorPicker);
    EXPECT_EQ(operations.FindCommandByKind(udaObjectDetection), nullptr);
    EXPECT_NE(operations.FindCommandByKind(udaTransparent), nullptr);

    tool.Reset();
    EXPECT_EQ(operations.FindCommandByKind(udaTransparent), nullptr);
    EXPECT_EQ(toolbar.GetObjectDetectionPointsCount(), 0);
    EXPECT_EQ(toolbar.tbTolerance->Position(), 10);
}

TEST_F(MainWindowTools, AMovieTileOpensTheVideoCreatorOnThatMovie) {
    TForm1 form(nullptr, answers);
    const std::string movie = (home.Path() / "Spin.mp4").string();
    int mode = -1;
    std::string movieFile;
    // Closes the wizard once it is up, whatever runs the event loop before.
    QTimer closer;
    QObject::connect(&closer, &QTimer::timeout, [&] {
        if (TVideoCreatorForm* creator = form.VideoCreator(); creator && creator->isVisible()) {
            mode = creator->Work().Mode;
            movieFile = creator->Work().MovieFile;
            closer.stop();
            creator->reject();
        }
    });
    closer.start(1);
    const std::string before = UIModel()->PictureExplorerPath();
    form.actVideoProgramStartExecute(true, 1, movie);
    EXPECT_EQ(mode, 1);
    EXPECT_EQ(movieFile, movie);
    EXPECT_EQ(form.VideoCreator(), nullptr) << "the wizard lives only while it is open";
    EXPECT_EQ(UIModel()->PictureExplorerPath(), before) << "a wizard closed early changes no folder";
}

TEST_F(MainWindowTools, TheCurrentPresetStaysOneRecord) {
    TForm1 form(nullptr, answers);
    TMemTable& current = form.CurrentPresetTable();
    ASSERT_EQ(current.RecordCount(), 1);
    EXPECT_FALSE(current.Append());
    EXPECT_EQ(current.RecordCount(), 1);
}

TEST_F(MainWindowTools, TheResetIconAsksAndClearsTheGhost) {
    TForm1 form(nullptr, answers);
    TUndoRedo& operations = form.ImageView().LiveViewOperations();
    operations.AddGhost(TBGRABitmap(4, 4), false);
    ASSERT_TRUE(operations.HasGhost());
    dialogs->Answers = {IDNO};
    form.imgUndoRedoToolClick();
    EXPECT_TRUE(operations.HasGhost());
    EXPECT_EQ(dialogs->Boxes.back().Text, "Are you sure to reset all applied Image Operations?");
    dialogs->Answers = {IDYES};
    form.imgUndoRedoToolClick();
    EXPECT_FALSE(operations.HasGhost());
}

TEST_F(MainWindowTools, AfterASeriesThePresentationCreatorOpensOnItsFirstPicture) {
    TForm1 form(nullptr, answers);
    const fs::path serie = home.Path() / "Pictures" / "Serie_001_1V2H";
    fs::create_directories(serie);
    int asked = 0;
    form.PresentationChoice = [&asked] {
        ++asked;
        return IDNO;
    };
    form.AskPresentationAction(serie.string());
    EXPECT_EQ(asked, 0) << "an empty folder asks nothing";

    for (const char* name : {"b.png", "a.png"}) {
        QImage(20, 10, QImage::Format_ARGB32).save(QString::fromStdString((serie / name).string()), "PNG");
    }
    UIModel()->SetPictureExplorerPath(serie.string());
    form.AskPresentationAction(serie.string());
    EXPECT_EQ(asked, 1);
    ASSERT_NE(form.QuillaneCreator(), nullptr);
    EXPECT_TRUE(form.QuillaneCreator()->isVisible());
    form.QuillaneCreator()->close();
}

TEST_F(MainWindowTools, ThePresentationCreatorEditsTheStoredPresentationValues) {
    TForm1 form(nullptr, answers);
    const fs::path serie = home.Path() / "Pictures" / "Serie_001_1V2H";
    fs::create_directories(serie);
    QImage(20, 10, QImage::Format_ARGB32).save(QString::fromStdString((serie / "a.png").string()), "PNG");
    UIModel()->SetPictureExplorerPath(serie.string());
    TPresentationSettings& stored = form.SettingsState().Presentation;
    stored = TPresentationSettings{true, false, "Shop", 640, "9", "load", "spin", "bounce"};
    form.OpenQuillaneCreator((serie / "a.png").string());
    ASSERT_NE(form.QuillaneCreator(), nullptr);
    TQuillaneStoredSettings& creator = *form.QuillaneCreator()->StoredSettings;
    EXPECT_TRUE(creator.MediumChecked);
    EXPECT_FALSE(creator.LargeChecked);
    EXPECT_EQ(creator.DirectoryName, "Shop");
    EXPECT_EQ(creator.DefaultWidth, 640);
    EXPECT_EQ(creator.TurnTime, "9");
    EXPECT_EQ(creator.AutoLoad, "load");
    EXPECT_EQ(creator.AutoSpin, "spin");
    EXPECT_EQ(creator.Bounce, "bounce");

    form.QuillaneCreator()->close();
    EXPECT_EQ(stored.DirectoryName, creator.DirectoryName) << "closing keeps what the creator wrote back";
    // What a creator writes back on finishing is kept, each value in its own place.
    creator = TQuillaneStoredSettings{false, true, "Store", 800, "spin2", "load2", "bounce2", "12", ""};
    emit form.QuillaneCreator()->finished(QDialog::Accepted);
    EXPECT_FALSE(stored.CheckBox1360);
    EXPECT_TRUE(stored.CheckBoxOrig);
    EXPECT_EQ(stored.DirectoryName, "Store");
    EXPECT_EQ(stored.Width, 800);
    EXPECT_EQ(stored.SingleTurnTime, "12");
    EXPECT_EQ(stored.AutoLoad, "load2");
    EXPECT_EQ(stored.AutoSpin, "spin2");
    EXPECT_EQ(stored.BounceX, "bounce2");
}

} // namespace

namespace {

TEST_F(MainWindowTools, ANewPreviewLetsTheOldOneGoUnlessAQuestionIsOpen) {
    const fs::path picture = home.Path() / "shot.png";
    QImage(40, 30, QImage::Format_RGB32).save(QString::fromStdString(picture.string()));
    TForm1 form(nullptr, answers);
    form.ThumbnailPreview(picture.string());
    QPointer<QWidget> first = form.PicturePreview();
    ASSERT_TRUE(first);

    // A question box is open (the preview may be waiting in it): the old preview stays until closed.
    QDialog question;
    question.setModal(true);
    question.show();
    form.ThumbnailPreview(picture.string());
    QPointer<QWidget> second = form.PicturePreview();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_TRUE(first);
    EXPECT_TRUE(first->isVisible());
    EXPECT_NE(second.data(), first.data());
    question.hide();
    first->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(first) << "freed once the user closed it";

    // Without a question the old preview is closed and freed.
    form.ThumbnailPreview(picture.string());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(second);
    EXPECT_TRUE(form.PicturePreview());
}

} // namespace
