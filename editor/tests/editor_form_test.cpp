#include "core/application_exception.h"
#include "core/embedded_resources.h"
#include "core/testing/full_folder.h"
#include "core/testing/log_capture.h"
#include "core/testing/recording_dialogs.h"
#include "core/testing/temp_home.h"
#include "core/xml_prop_storage.h"
#include "editor/background_removal.h"
#include "editor/crop_panel.h"
#include "editor/reflection_toolbar_form.h"
#include "editor/editor_dialogs.h"
#include "editor/imprella_form.h"
#include "editor/select_multi_pictures_folder_form.h"
#include "editor/shadow_panel.h"
#include "editor/text_watermark_panel.h"
#include "editor/texture_panel.h"
#include "editor/undo_redo_tool_bar_form.h"
#include "editor/view_input.h"
#include "imageview/image_view.h"
#include "imageview/image_view_widget.h"
#include "imaging/edit_commands.h"
#include "imaging/ghost_overlay.h"
#include "imaging/image_handlers_manager.h"
#include "imaging/picture_files.h"
#include "imaging/picture_transparency.h"
#include "imaging/tests/decoder_bombs.h"
#include "imaging/tests/sample_pictures.h"
#include "look/custom_drawn_edits.h"
#include "look/bgra_controls.h"
#include "look/components.h"
#include "look/custom_drawn_check_boxes.h"
#include "look/custom_drawn_track_bars.h"
#include "look/standard_controls.h"
#include "look/theme_manager.h"
#include "publish/ui/quillane_creator_form.h"
#include "toolbars/adjust_colors_tool_bar_form.h"
#include "toolbars/image_resize_tool_bar_form.h"
#include "toolbars/remove_background_tool_bar_form.h"
#include "toolbars/rotate_tool_bar_form.h"

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFileDialog>
#include <QImage>
#include <QImageReader>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QProcess>
#include <QTest>
#include <QTimer>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <regex>
#include <set>
#include <utility>

namespace fs = std::filesystem;

namespace {

// A picture with a white background and a red square in the middle.
TBGRABitmap TestPicture(int width = 300, int height = 200) {
    TBGRABitmap picture(width, height, BGRAWhite);
    picture.FillRect(TRect{width / 3, height / 4, width * 2 / 3, height * 3 / 4}, BGRA(200, 40, 30));
    return picture;
}

void Settle() {
    for (int i = 0; i < 10; ++i)
        QApplication::processEvents();
}

// Answers the real folder choice of apply-to-all once its listing is done; gives up after ten seconds.
class TFolderChoiceAnswer {
public:
    explicit TFolderChoiceAnswer(std::function<void(TSelectMultiPicturesFolderForm&)> answer)
        : answer_(std::move(answer)) {
        poll_.setInterval(10);
        QObject::connect(&poll_, &QTimer::timeout, [this] {
            auto* chooser = qobject_cast<TSelectMultiPicturesFolderForm*>(QApplication::activeModalWidget());
            if (chooser && !chooser->Listing()) {
                Listed = chooser->ListedCount();
                answer_(*chooser);
            } else if (chooser && ++polls_ > 1000) {
                chooser->reject();
            }
        });
        poll_.start();
    }
    int Listed = -1;

private:
    std::function<void(TSelectMultiPicturesFolderForm&)> answer_;
    QTimer poll_;
    int polls_ = 0;
};

class EditorForm : public ::testing::Test {
protected:
    void SetUp() override {
        InitThemeManager();
        RegisterEmbeddedResources();
        RegisterVyxImageHandlers();
        picture_ = (home_.Path() / "photo.png").string();
        TBGRABitmap picture = TestPicture();
        SaveImageToFile(picture, picture_, 90, "default", 300, 300);
    }
    void TearDown() override {
        if (form_)
            form_->ForceClose = true;
        form_.reset();
        FinalizeThemeManager();
    }
    TForm1& Open(std::vector<std::string> arguments) {
        form_ = std::make_unique<TForm1>("/opt/Imprella", arguments);
        form_->WaitWindowFactory = CreateSilentWaitWindow;
        form_->Dialogs.Question = [this](const std::string&, const std::string& text,
                                         const std::vector<std::string>&) {
            questions_.push_back(text);
            return answer_;
        };
        form_->show();
        Settle();
        return *form_;
    }
    TForm1& OpenPicture() { return Open({"e", picture_}); }
    TRecordingDialogs& Boxes() { return *recorder_.operator->(); }

    TTempHome home_;
    TDialogsRecorder recorder_;
    std::string picture_;
    std::unique_ptr<TForm1> form_;
    std::vector<std::string> questions_;
    int answer_ = 0;
};

TEST_F(EditorForm, VideoCreatorModeLocksTheFileActionsAndOffersTheCloseTool) {
    TForm1& form = Open({"tg", picture_, "   "});
    EXPECT_EQ(form.EditorMode, emVideoCreator);
    EXPECT_EQ(form.OperationsFileToSave, (home_.Path() / "operations.json").string());
    EXPECT_FALSE(form.miOpen->isEnabled());
    EXPECT_FALSE(form.miSave->isEnabled());
    EXPECT_FALSE(form.miSaveAs->isEnabled());
    EXPECT_TRUE(form.pnlCloseApplicationTool->isVisible());
    EXPECT_FALSE(form.pnlQuillaneTool->isVisible());
    EXPECT_FALSE(form.pnlMultioperationTool->isVisible());
    EXPECT_FALSE(form.pnlTessivarTool->isVisible());
    EXPECT_FALSE(form.SendPackageToTessivar->isEnabled());
    EXPECT_FALSE(form.ViewInput->bcbZoomIN->isVisible());
    EXPECT_NE(form.windowTitle().toStdString().find(" - Video Creator Mode"), std::string::npos);

    // The three-button question even without edits; Yes writes the operation list.
    form.CropPanel->ApplyCrop();
    Boxes().Answer = IDYES;
    EXPECT_TRUE(form.FormCloseQuery());
    EXPECT_NE(Boxes().Boxes.back().Text.find("YES-Exit and save"), std::string::npos);
    EXPECT_TRUE(fs::exists(home_.Path() / "operations.json"));
}

TEST_F(EditorForm, ReturningWithEveryRecordedEditUndoneLeavesNoOperationFileBehind) {
    // The video creator resumes with the file it finds; the user clears what it held.
    const fs::path operations = home_.Path() / "operations.json";
    TUndoRedo recorded(false, -1);
    recorded.AddOriginalBitmap(TestPicture());
    recorded.AddCrop(TRect{0, 0, 30, 20}, false, true);
    recorded.SaveOperationsToFile(operations.string());
    TForm1& form = Open({"tge", picture_, operations.string()});
    ASSERT_EQ(form.History().GetUndoCount(), 1);
    form.FUndoRedoToolBarForm->bcbUndoRedoClearAllClick();
    Boxes().Answer = IDYES;
    EXPECT_TRUE(form.FormCloseQuery());
    EXPECT_FALSE(fs::exists(operations)) << "the cleared edits must not be replayed on the frames";
}

TEST_F(EditorForm, AnOperationFileTheEditorCouldNotShowStays) {
    const fs::path operations = home_.Path() / "operations.json";
    const struct {
        const char* what;
        std::string picture;
        std::string content;
    } cases[] = {
        {"a damaged file", picture_, "{ not json"},
        {"a frame that cannot be opened", (home_.Path() / "missing.jpg").string(),
         R"({"Operations":[{"Name":"Rotate","RotateAngle":90.0,"BackgroundColorR":0,"BackgroundColorG":0,)"
         R"("BackgroundColorB":0,"BackgroundColorAlfa":0}]})"},
    };
    for (const auto& c : cases) {
        std::ofstream(operations) << c.content;
        TForm1& form = Open({"tge", c.picture, operations.string()});
        Boxes().Answer = IDYES;
        EXPECT_TRUE(form.FormCloseQuery());
        EXPECT_TRUE(fs::exists(operations)) << c.what;
        form.ForceClose = true;
        form_.reset();
    }
}

TEST_F(EditorForm, NormalModeShowsTheAccountToolAndOpensThePicture) {
    TForm1& form = OpenPicture();
    EXPECT_TRUE(form.pnlTessivarTool->isVisible());
    EXPECT_TRUE(form.SendPackageToTessivar->isEnabled());
    EXPECT_FALSE(form.ViewInput->bcbBestFit->Glyph.isNull());
    EXPECT_EQ(form.ViewInput->bcbBestFit->Caption(), "") << "a button with its picture shows only the picture";
    ASSERT_EQ(form.ImageView().ColorPickerCursor, 1) << "the program's colour-picker cursor";
    form.ImageViewWidget->CursorChanged(form.ImageView().ColorPickerCursor);
    EXPECT_EQ(form.ImageViewWidget->cursor().shape(), Qt::BitmapCursor);
    ASSERT_TRUE(form.PictureLoaded());
    EXPECT_EQ(form.ImageView().FullPicture.Width(), 300);
    EXPECT_EQ(form.ImageView().ImageInfo().CurrentX, 300) << "the PNG's density is kept";
    EXPECT_EQ(form.lblImageInfo->text().toStdString(),
              "Width: 300, Height: 200, Aspect Ratio: 1.5:1 (3:2), DPI: 300");
    QListWidget* list = form.FUndoRedoToolBarForm->lboOperationList;
    ASSERT_EQ(list->count(), 1);
    EXPECT_EQ(list->item(0)->text(), "<original>");
    EXPECT_EQ(form.FUndoRedoToolBarForm->lboMultiPicturesOperationList->count(), 0);
    form.LoadPicture(picture_);
    EXPECT_EQ(form.ViewInput->tbPercentageZoom->Min(), form.ImageView().GetZoomPercent())
        << "the zoom slider cannot go below the fitted zoom";
    EXPECT_TRUE(form.FormCloseQuery()) << "a picture without edits asks the plain question";
    EXPECT_EQ(Boxes().Boxes.back().Text, "Are you sure you want to close the application?");
}

TEST_F(EditorForm, APictureNamedWithoutItsFolderKeepsItsFolderForTheBatchRun) {
    const fs::path start = fs::current_path();
    fs::current_path(home_.Path());
    TForm1& form = Open({"e", "photo.png"});
    fs::current_path(start);
    ASSERT_TRUE(form.PictureLoaded());
    EXPECT_EQ(form.FUndoRedoToolBarForm->Folder(), home_.Path().string() + "/")
        << "a new target folder of apply-to-all would otherwise be made in the root folder";
    EXPECT_EQ(form.PicturePath, picture_);
}

TEST_F(EditorForm, PicturesThatCannotBeOpenedAreReportedAndThePictureStays) {
    TForm1& form = OpenPicture();
    form.LoadPicture((home_.Path() / "x.gif").string());
    EXPECT_EQ(Boxes().Boxes.back().Text, "Unable to open. File type not allowed.");
    form.LoadPicture((home_.Path() / "missing.jpg").string());
    EXPECT_EQ(Boxes().Boxes.back().Text, "Unable to open. File not found.");
    EXPECT_EQ(form.PicturePath, picture_);
    const std::string upper = (home_.Path() / "picture.JPEG").string();
    TBGRABitmap small(40, 30, BGRAWhite);
    SaveImageToFile(small, upper, 90, "default", 150, 150);
    form.LoadPicture(upper);
    EXPECT_EQ(form.ImageView().FullPicture.Width(), 40);
    EXPECT_EQ(form.ImageView().ImageInfo().CurrentX, 150);
}

TEST_F(EditorForm, APictureOverTheSizeLimitIsRefusedWithTheReasonAndThePictureStays) {
    TForm1& form = OpenPicture();
    for (const decoder_bombs::TBomb& bomb : decoder_bombs::Bombs()) {
        const std::string extension = fs::path(bomb.Name).extension().string();
        if (extension != ".tif" && extension != ".png" && extension != ".jpg")
            continue; // the editor's file types; a BMP that large is refused by its reader alone
        SCOPED_TRACE(bomb.Name);
        const fs::path file = home_.Path() / bomb.Name;
        std::ofstream(file, std::ios::binary)
            .write(reinterpret_cast<const char*>(bomb.Data.data()), std::streamsize(bomb.Data.size()));
        const std::size_t shown = Boxes().Boxes.size();
        try { // as the application's event dispatch hands it on
            form.LoadPicture(file.string());
        } catch (...) {
            RouteApplicationException(std::current_exception());
        }
        ASSERT_EQ(Boxes().Boxes.size(), shown + 1);
        EXPECT_NE(Boxes().Boxes.back().Text.find(decoder_bombs::TooLarge()), std::string::npos)
            << Boxes().Boxes.back().Text;
        EXPECT_EQ(form.PicturePath, picture_);
    }
}

TEST_F(EditorForm, ToolsOpenOneAtATime) {
    TForm1& form = OpenPicture();
    TVyxBGRAImageManipulation& view = form.ImageView();
    TEditorTool* crop = form.Tool("imgCropTool");
    form.imgToolClick(crop->Image);
    EXPECT_TRUE(view.CropSelection());
    EXPECT_TRUE(form.pnlRightToolbar->isVisible());
    EXPECT_EQ(ComponentTag(crop->Column), 1);
    form.imgToolClick(form.Tool("imgRotateTool")->Image);
    EXPECT_FALSE(view.CropSelection());
    EXPECT_TRUE(view.RotateSelection());
    EXPECT_FALSE(form.CropPanel->pnlCropToolbar->isVisible());
    EXPECT_EQ(ComponentTag(crop->Column), 0);
    form.imgToolClick(form.Tool("imgRotateTool")->Image);
    EXPECT_FALSE(view.RotateSelection());
    EXPECT_FALSE(form.pnlRightToolbar->isVisible()) << "clicking the open tool closes it";
    form.Image3Click();
    EXPECT_TRUE(form.pnlRightToolbar->isVisible());
    EXPECT_EQ(ComponentTag(form.Tool("imgRotateTool")->Column), 0) << "the toggle opens no tool";
    form.Image3Click();
    EXPECT_FALSE(form.pnlRightToolbar->isVisible());

    TEditorTool* web = form.Tool("imgQuillaneTool");
    form.imgToolClick(web->Image);
    EXPECT_EQ(ComponentTag(web->Column), 0) << "the web presentation tool never stays open";

    form.imgToolClick(crop->Image);
    const TColor open = ControlColor(crop->Column);
    form.ToolMouseEnter(crop->Image, false);
    EXPECT_EQ(ControlColor(crop->Column), open) << "hovering the open tool changes nothing";
}

TEST_F(EditorForm, AnAccountRefreshThatFailsLeavesTheViewRendering) {
    TForm1& form = OpenPicture();
    form.AccountKey = "key";
    form.Settings.TessivarURL = "http://127.0.0.1:1/license/index.php"; // nobody listens there
    EXPECT_ANY_THROW(form.imgToolClick(form.Tool("imgTessivarTool")->Image));
    EXPECT_TRUE(form.RenderingEnabled) << "later tool switches must still repaint the view";
    form.imgToolClick(form.Tool("imgCropTool")->Image);
    EXPECT_TRUE(form.ImageView().CropSelection());
}

TEST_F(EditorForm, TheWebPresentationToolOpensTheCreatorOnTheEditorsValues) {
    TForm1& form = OpenPicture();
    form.Settings.Quillane.DirectoryName.clear();
    Boxes().Answer = IDNO;
    form.imgToolClick(form.Tool("imgQuillaneTool")->Image);
    EXPECT_EQ(form.QuillaneCreator, nullptr) << "declining the question opens nothing";

    Boxes().Answer = IDYES;
    form.imgToolClick(form.Tool("imgQuillaneTool")->Image);
    ASSERT_NE(form.QuillaneCreator, nullptr);
    EXPECT_EQ(form.QuillaneCreator->StoredSettings, &form.Settings.Quillane);
    EXPECT_FALSE(form.QuillaneCreator->RefreshPictureBrowser);
    EXPECT_TRUE(form.QuillaneCreator->isVisible());
    EXPECT_FALSE(form.QuillaneCreator->isModal());
    Settle();
    form.QuillaneCreator->close();
    EXPECT_FALSE(form.Settings.Quillane.DirectoryName.empty()) << "the creator writes its values back";
}

TEST_F(EditorForm, CropWithItsPresetsAndTheClearedBackground) {
    TForm1& form = OpenPicture();
    TCropPanel& crop = *form.CropPanel;
    form.imgToolClick(form.Tool("imgCropTool")->Image);
    crop._cbProportionPresets->setCurrentIndex(crop._cbProportionPresets->findData("3:2"));
    crop._cbProportionPresetsSelect();
    crop.bcbCropOrientationClick();
    EXPECT_EQ(crop.SelectedRatio(), "2:3");
    crop._cbProportionPresets->setCurrentIndex(crop._cbProportionPresets->findData("1:1"));
    crop._cbProportionPresetsSelect();
    crop.bcbCropOrientationClick();
    EXPECT_EQ(crop._cbProportionPresets->currentIndex(), 0);
    EXPECT_FALSE(form.ImageView().KeepAspectRatio());

    crop.rbtnClearBackground->SetChecked(true);
    EXPECT_FALSE(crop.rbtnCut->GetChecked());
    form.ImageView().ResetCropArea(false);
    crop.ShowCropSize(100, 80);
    crop.ApplyCrop();
    TUndoRedo& history = form.History();
    ASSERT_EQ(history.UndoList.size(), 1u);
    auto* command = dynamic_cast<TURCropCommand*>(history.UndoList[0]->GetSelf());
    ASSERT_NE(command, nullptr);
    EXPECT_TRUE(command->RemoveBackgroundOnly);
    EXPECT_EQ(command->Rect.Width(), 100);
    EXPECT_EQ(form.ImageView().FullPicture.Width(), 300) << "clearing keeps the size";
    EXPECT_TRUE(HasTransparency(form.ImageView().FullPicture));

    crop.rbtnCut->SetChecked(true);
    form.ImageView().ResetCropArea(false);
    crop.ShowCropSize(100, 80);
    crop.ApplyCrop();
    EXPECT_EQ(form.ImageView().FullPicture.Width(), 100);
    EXPECT_EQ(form.ImageView().FullPicture.Height(), 80);
    EXPECT_EQ(form.FUndoRedoToolBarForm->lboOperationList->count(), 3);
    EXPECT_FALSE(form.FUndoRedoToolBarForm->OperationsSaved);

    form.FUndoRedoToolBarForm->bcbUndoClick();
    EXPECT_EQ(form.ImageView().FullPicture.Width(), 300);
    form.FUndoRedoToolBarForm->lboOperationListClick(0);
    EXPECT_EQ(history.GetUndoCount(), 0) << "the original entry undoes everything";
    EXPECT_FALSE(HasTransparency(form.ImageView().FullPicture));
}

TEST_F(EditorForm, TheDensityShownAndWrittenFollowsTheUnitOfTheFile) {
    const TBGRABitmap picture = TestPicture(40, 30);
    const struct {
        const char* what;
        UINT8 unit;
        UINT16 density;
        int dpi;
    } cases[] = {
        {"aspect ratio only: the default", 0, 1, 72},
        {"dots per centimetre", 2, 37, 94},
        {"dots per inch", 1, 150, 150},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path file = home_.Path() / "dense.jpg";
        const sample_pictures::Bytes bytes = sample_pictures::Jpeg(picture, [&c](jpeg_compress_struct& info) {
            info.density_unit = c.unit;
            info.X_density = c.density;
            info.Y_density = c.density;
        });
        std::ofstream(file, std::ios::binary | std::ios::trunc)
            .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        TForm1& form = Open({"e", file.string()});
        EXPECT_EQ(form.lblImageInfo->text().toStdString(),
                  "Width: 40, Height: 30, Aspect Ratio: 1.33:1 (4:3), DPI: " + std::to_string(c.dpi));
        for (const char* name : {"back.jpg", "back.png", "back.bmp", "back.tif"}) {
            form.SavePicture((home_.Path() / name).string());
            const QImage written(QString::fromStdString((home_.Path() / name).string()));
            EXPECT_NEAR(written.dotsPerMeterX() * 0.0254, c.dpi, 0.5) << name;
        }
        form_->ForceClose = true;
        form_.reset();
    }
}

TEST_F(EditorForm, NumberFieldsTakeTypedKeysAsAnySpinBox) {
    TForm1& form = OpenPicture(); // 300 x 200
    const auto text = [](TCDSpinEdit* edit) { return edit->Lines().join("").toStdString(); };
    // The resize fields open at the picture's size, their maximum: a selection is typed over.
    form.imgToolClick(form.Tool("imgResizeTool")->Image);
    TCDSpinEdit* width = form.FImageResizeToolBarForm->edtWidth;
    ASSERT_EQ(width->Value(), 300);
    width->setFocus();
    QTest::keyClick(width, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(width, "150");
    EXPECT_EQ(width->Value(), 150);

    form.imgToolClick(form.Tool("imgCropTool")->Image);
    TCDSpinEdit* crop = form.CropPanel->edtCropWidth; // 10 to 300
    crop->setFocus();
    QTest::keyClick(crop, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(crop, "24");
    ASSERT_EQ(crop->Value(), 24);
    // Backspace keeps the caret where it was, also when the rest lies below the minimum.
    QTest::keyClick(crop, Qt::Key_End);
    QTest::keyClick(crop, Qt::Key_Backspace);
    EXPECT_EQ(text(crop), "2");
    QTest::keyClicks(crop, "40");
    EXPECT_EQ(crop->Value(), 240);
    // Emptied, the field waits for the new number.
    for (int i = 0; i < 3; ++i)
        QTest::keyClick(crop, Qt::Key_Backspace);
    EXPECT_EQ(text(crop), "");
    QTest::keyClicks(crop, "96");
    EXPECT_EQ(crop->Value(), 96);
    // Delete is the field's, though the window has a Delete short cut.
    QTest::keyClick(crop, Qt::Key_Home);
    QTest::keyClick(crop, Qt::Key_Delete);
    EXPECT_EQ(text(crop), "6");
    QTest::keyClicks(crop, "1");
    EXPECT_EQ(crop->Value(), 16);
    // A number typed past the maximum is capped; one left below the minimum becomes the minimum.
    QTest::keyClicks(crop, "000");
    EXPECT_EQ(crop->Value(), 300);
    QTest::keyClick(crop, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(crop, "4");
    EXPECT_EQ(text(crop), "4");
    QFocusEvent leave(QEvent::FocusOut);
    QApplication::sendEvent(crop, &leave);
    EXPECT_EQ(crop->Value(), 10);
    EXPECT_EQ(text(crop), "10");
}

TEST_F(EditorForm, AfterARotateTheResizeFieldsShowTheRotatedPictureAndApplyResizesToThem) {
    TForm1& form = OpenPicture(); // 300 x 200
    form.imgToolClick(form.Tool("imgRotateTool")->Image);
    form.FRotateToolBarForm->SetAngle(30);
    QTest::mouseClick(form.FRotateToolBarForm->bcbRotateApply, Qt::LeftButton);
    const int width = form.ImageView().FullPicture.Width(), height = form.ImageView().FullPicture.Height();
    ASSERT_GT(width, 300);
    ASSERT_GT(height, 200);
    form.imgToolClick(form.Tool("imgResizeTool")->Image);
    TImageResizeToolBarForm& resize = *form.FImageResizeToolBarForm;
    EXPECT_EQ(resize.edtWidth->Value(), width);
    EXPECT_EQ(resize.edtHeight->Value(), height);
    // Half the width typed: the height follows, and Apply gives that size.
    resize.edtWidth->setFocus();
    QTest::keyClick(resize.edtWidth, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(resize.edtWidth, std::to_string(width / 2).c_str());
    QTest::mouseClick(resize.bcbResize, Qt::LeftButton);
    EXPECT_EQ(form.ImageView().FullPicture.Width(), width / 2);
    EXPECT_EQ(form.ImageView().FullPicture.Height(), int(resize.edtHeight->Value()));
    EXPECT_LT(form.ImageView().FullPicture.Height(), height);
}

TEST_F(EditorForm, TheReflectionLengthBoxShowsItsLongestValueWhole) {
    TForm1& form = OpenPicture();
    form.imgToolClick(form.Tool("imgExtraFeaturesTool")->Image);
    form.cbExtraFeaturesChange(0);
    Settle();
    TCDTrackBar* length = form.FReflectionToolbarForm->_tbReflectionGamma;
    length->SetPosition(1000);
    TCDEdit* box = length->EditBox();
    ASSERT_TRUE(box->isVisible());
    EXPECT_EQ(box->Text(), "1000");
    EXPECT_GE(box->width(), box->fontMetrics().horizontalAdvance("1000") + 4);
}

TEST_F(EditorForm, SavingWritesOverlaysAndAppendsTheExtension) {
    TForm1& form = OpenPicture();
    form.CropPanel->ShowCropSize(150, 100);
    form.CropPanel->ApplyCrop();
    form.imgToolClick(form.Tool("imgExtraFeaturesTool")->Image);
    form.cbExtraFeaturesChange(1);
    ASSERT_EQ(form.TextWatermarkPanel->OverlayCount(), 1);
    const std::string target = (home_.Path() / "saved").string();
    form.SavePicture(target);
    TBGRABitmap saved;
    TPoint density;
    LoadPictureWithResolution(target + ".jpg", saved, density);
    EXPECT_EQ(saved.Width(), 150);
    EXPECT_EQ(density, (TPoint{300, 300}));
    EXPECT_TRUE(form.FUndoRedoToolBarForm->OperationsSaved);
    EXPECT_FALSE(form.ImageView().FullPicture == saved) << "the text is in the file, not in the picture";
    EXPECT_EQ(form.TextWatermarkPanel->OverlayCount(), 1) << "the overlay stays open";

    // Save as: an unknown extension gets the chosen filter's after the whole name.
    form.Dialogs.SavePictureFile = [this](std::string& fileName, const std::string&, const std::string&,
                                          int& filter) {
        fileName = (home_.Path() / "copy.gif").string();
        filter = 3;
        return true;
    };
    form.SaveAsActionExecute();
    EXPECT_TRUE(fs::exists(home_.Path() / "copy.gif.jpg"));
    EXPECT_EQ(form.PicturePath, (home_.Path() / "copy.gif.jpg").string());
}

TEST_F(EditorForm, AFailedSaveKeepsTheEditsUnsaved) {
    TForm1& form = OpenPicture();
    form.CropPanel->ShowCropSize(150, 100);
    form.CropPanel->ApplyCrop();
    std::ofstream(home_.Path() / "file") << "x";
    EXPECT_ANY_THROW(form.SavePicture((home_.Path() / "file" / "saved.png").string()));
    EXPECT_FALSE(form.FUndoRedoToolBarForm->OperationsSaved);
    Boxes().Answer = IDCANCEL;
    EXPECT_FALSE(form.FormCloseQuery());
    EXPECT_NE(Boxes().Boxes.back().Text.find("was modified."), std::string::npos)
        << "closing still offers to save";
}

TEST_F(EditorForm, CtrlSStillSavesAfterTheFileMenuWasOpenedWithNothingToSave) {
    TForm1& form = OpenPicture();
    QMenu* file = form.menuBar()->actions().front()->menu();
    ASSERT_NE(file, nullptr);
    emit file->aboutToShow();
    EXPECT_FALSE(form.miSave->isEnabled()) << "the menu offers no save without edits";
    emit file->aboutToHide();
    form.CropPanel->ShowCropSize(150, 100);
    form.CropPanel->ApplyCrop();
    EXPECT_TRUE(form.miSave->isEnabled()) << "its short cut Ctrl+S must reach the save";
    EXPECT_TRUE(form.miSaveAs->isEnabled());
}

// The first bytes of a file.
std::string FileStart(const fs::path& path, std::size_t count) {
    std::ifstream in(path, std::ios::binary);
    std::string bytes(count, '\0');
    in.read(bytes.data(), std::streamsize(count));
    bytes.resize(std::size_t(in.gcount()));
    return bytes;
}

TEST_F(EditorForm, SaveAsWithABareNameWritesTheTypeChosenInTheFileDialog) {
    const std::string jpeg = (home_.Path() / "photo.jpg").string();
    TBGRABitmap picture = TestPicture();
    SaveImageToFile(picture, jpeg, 90, "default", 0, 0);
    const struct {
        int filter; // 1 all image types, 2 BMP, 3 JPEG, 4 PNG, 5 TIFF
        const char* name;
        const char* written;
        std::string magic;
    } cases[] = {
        {4, "out_png", "out_png.png", "\x89PNG"},
        {2, "out_bmp", "out_bmp.bmp", "BM"},
        {5, "out_tif", "out_tif.tif", "II*"},
        {3, "out_jpg", "out_jpg.jpg", "\xFF\xD8\xFF"},
        {1, "out_own", "out_own.jpg", "\xFF\xD8\xFF"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TForm1& form = Open({"e", jpeg});
        // The platform's dialog, answered as a user does: the type from its list, the name typed.
        bool answered = false;
        int shown = 0;
        QTimer poll;
        poll.setInterval(10);
        QObject::connect(&poll, &QTimer::timeout, [&] {
            auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            // The folder's listing arrives after the dialog shows; a user types once it is there.
            auto* files = dialog ? dialog->findChild<QAbstractItemView*>("listView") : nullptr;
            if (!files || answered || !files->model() || files->model()->rowCount(files->rootIndex()) == 0 ||
                ++shown < 5)
                return;
            answered = true;
            auto* types = dialog->findChild<QComboBox*>("fileTypeCombo");
            auto* name = dialog->findChild<QLineEdit*>("fileNameEdit");
            ASSERT_NE(types, nullptr);
            ASSERT_NE(name, nullptr);
            types->setFocus();
            for (int i = 0; i < 8 && types->currentIndex() != c.filter - 1; ++i)
                QTest::keyClick(types, types->currentIndex() < c.filter - 1 ? Qt::Key_Down : Qt::Key_Up);
            name->setFocus();
            name->selectAll();
            QTest::keyClicks(name, c.name);
            QTest::keyClick(name, Qt::Key_Return);
        });
        poll.start();
        form.SaveAsActionExecute();
        poll.stop();
        ASSERT_TRUE(answered);
        EXPECT_EQ(form.PicturePath, (home_.Path() / c.written).string());
        EXPECT_EQ(FileStart(home_.Path() / c.written, c.magic.size()), c.magic);
        form_->ForceClose = true;
        form_.reset();
    }
}

TEST_F(EditorForm, SaveAsPreselectsTheFilterOfThePicture) {
    const std::string jfif = (home_.Path() / "photo.jfif").string();
    fs::copy_file(fs::path(picture_).replace_extension(".png"), jfif);
    TBGRABitmap picture = TestPicture();
    SaveImageToFile(picture, (home_.Path() / "photo.jpg").string(), 90, "default", 0, 0);
    fs::copy_file(home_.Path() / "photo.jpg", jfif, fs::copy_options::overwrite_existing);
    TForm1& form = Open({"e", jfif});
    int offered = 0;
    form.Dialogs.SavePictureFile = [&](std::string&, const std::string&, const std::string&, int& filter) {
        offered = filter;
        return false;
    };
    form.SaveAsActionExecute();
    EXPECT_EQ(offered, 3);
}

TEST_F(EditorForm, UnsavedEditsAskBeforeClosing) {
    TForm1& form = OpenPicture();
    form.CropPanel->ShowCropSize(150, 100);
    form.CropPanel->ApplyCrop();
    Boxes().Answer = IDCANCEL;
    EXPECT_FALSE(form.FormCloseQuery());
    EXPECT_NE(Boxes().Boxes.back().Text.find("was modified."), std::string::npos);
    Boxes().Answer = IDYES;
    EXPECT_TRUE(form.FormCloseQuery());
    TBGRABitmap saved;
    TPoint density;
    LoadPictureWithResolution(picture_, saved, density);
    EXPECT_EQ(saved.Width(), 150) << "Yes saved the picture";
}

TEST_F(EditorForm, BackgroundRemovalProgrammesAndApplies) {
    TForm1& form = OpenPicture();
    form.imgToolClick(form.Tool("imgBackgroundTool")->Image);
    TRemoveBackgroundToolBarForm& toolbar = *form.FRemoveBackgroundToolBarForm;
    form.BackgroundRemoval->BtnBackgroundProgClick(4);
    EXPECT_EQ(toolbar.tbTolerance->Position(), 100);
    EXPECT_TRUE(toolbar.HasTransparentColor());
    EXPECT_EQ(toolbar.BackgroundTransparentColor(), BGRAWhite) << "the detected background";
    form.BackgroundRemoval->BtnBackgroundProgClick(4);
    EXPECT_EQ(toolbar.tbTolerance->Position(), 100);

    toolbar.rbtnColor->SetChecked(true);
    EXPECT_TRUE(toolbar.pnlBackgroundColor->isVisible());
    ASSERT_EQ(form.History().UndoList.size(), 1u);
    EXPECT_EQ(form.History().UndoList[0]->GetAction(), udaBackgroundType);
    form.BackgroundRemoval->ApplyTransparencyClick();
    ASSERT_EQ(form.History().UndoList.size(), 2u);
    auto* transparent = dynamic_cast<TURTransparentCommand*>(form.History().UndoList[1]->GetSelf());
    ASSERT_NE(transparent, nullptr);
    EXPECT_EQ(transparent->BackgroundColor.alpha, 254);
    EXPECT_EQ(toolbar.tbTolerance->Position(), 0);
    EXPECT_EQ(form.ImageView().FullPicture.GetPixel(2, 2).alpha, 254) << "the removed colour took the swatch";
}

TEST_F(EditorForm, FillingTwiceStartsFromTheSamePicture) {
    TForm1& form = OpenPicture();
    TBGRABitmap half = TestPicture();
    half.FillRect(TRect{0, 0, 50, 200}, BGRA(0, 0, 0, 128));
    form.LoadPictureFromBitmap(half, true);
    form.BackgroundRemoval->FillBackground(1, BGRA(0, 0, 255));
    const TBGRAPixel once = form.ImageView().FullPicture.GetPixel(10, 10);
    form.BackgroundRemoval->FillBackground(1, BGRA(0, 0, 255));
    EXPECT_EQ(form.ImageView().FullPicture.GetPixel(10, 10), once);
    EXPECT_EQ(once.alpha, 255);
}

TEST_F(EditorForm, ObjectDetectionApplyInColourModeLeavesNoTransparentPixel) {
    TForm1& form = OpenPicture();
    form.imgToolClick(form.Tool("imgBackgroundTool")->Image);
    TRemoveBackgroundToolBarForm& toolbar = *form.FRemoveBackgroundToolBarForm;
    form.BackgroundRemoval->BtnBackgroundClick(toolbar.bcbBackgroundObjectDetection);
    toolbar.rbtnColor->SetChecked(true);
    const TSize size = form.ImageView().GetResampledSize();
    toolbar.AddObjectDetectionPoint(toolbar.MakeCurrentPoint(2, 2, size, TPoint{2, 2}));
    const std::size_t before = form.History().UndoList.size();
    form.BackgroundRemoval->ApplyObjectDetectionClick();
    EXPECT_FALSE(HasTransparency(form.ImageView().FullPicture) &&
                 form.ImageView().FullPicture.GetPixel(2, 2).alpha == 0);
    EXPECT_EQ(form.ImageView().FullPicture.GetPixel(2, 2).alpha, 254);
    EXPECT_EQ(form.History().UndoList.size(), before + 1) << "the colour case is recorded too";
    EXPECT_EQ(toolbar.GetObjectDetectionPointsCount(), 0);
}

TEST_F(EditorForm, ColourAdjustmentsShadowTextureAndResizeEachRecordOneCommand) {
    TLogCapture log;
    TForm1& form = OpenPicture();
    Logger()->SetLogTarget(TLogger::TargetStrings);
    TAdjustColorsToolBarForm& adjust = *form.FAdjustColorsToolBarForm;
    form.bcbAdjustColorsApplyClick();
    EXPECT_TRUE(form.History().UndoList.empty()) << "neutral values add nothing";
    adjust.tbContrast->SetPosition(40);
    form.AdjustColors(false);
    EXPECT_EQ(log.Count("AdjustColors - Sharpen"), 1) << "the neutral apply logged, the preview did not";
    form.bcbAdjustColorsApplyClick();
    ASSERT_EQ(form.History().UndoList.size(), 1u);
    EXPECT_EQ(form.History().UndoList[0]->GetAction(), udaAdjust);
    EXPECT_EQ(adjust.tbContrast->Position(), 0) << "the sliders return to neutral";

    form.imgToolClick(form.Tool("imgExtraFeaturesTool")->Image);
    form.cbExtraFeaturesChange(4);
    EXPECT_TRUE(form.ImageView().TextureSelection());
    form.cbExtraFeaturesChange(3);
    EXPECT_FALSE(form.ImageView().TextureSelection()) << "choosing the shadow switches the texture off";
    EXPECT_TRUE(form.ImageView().ShadowSelection());
    form.btnShadowApplyClick();
    EXPECT_EQ(form.History().UndoList.back()->GetAction(), udaShadow);
    EXPECT_FALSE(form.ShadowPanel->cbShadow->GetChecked());

    form.cbExtraFeaturesChange(4);
    form.TexturePanel->TextureApplyClick();
    EXPECT_EQ(form.History().UndoList.back()->GetAction(), udaTexture);
    EXPECT_FALSE(form.TexturePanel->cbTexture->GetChecked());

    const std::size_t before = form.History().UndoList.size();
    form.FImageResizeToolBarFormImageResize(150, 100);
    EXPECT_EQ(form.History().UndoList.size(), before + 1);
    EXPECT_EQ(form.History().UndoList.back()->GetAction(), udaResize);
    EXPECT_EQ(form.ImageView().FullPicture.Width(), 150);
    EXPECT_EQ(form.ImageView().ZoomRect(), (TRect{0, 0, 150, 100}));
}

TEST_F(EditorForm, AnOpenedPictureIsHeldOnceUntilAnEditAndTheOriginalStaysForUndo) {
    TForm1& form = OpenPicture();
    form.LoadPicture(picture_); // from the File menu as well as from the command line
    Settle();
    TVyxBGRAImageManipulation& view = form.ImageView();
    const TBGRAPixel* pixels = std::as_const(view.FullPicture).Data();
    // Shown, painted and in the history: one set of pixels.
    EXPECT_EQ(std::as_const(view.Bitmap).Data(), pixels);
    EXPECT_EQ(std::as_const(*form.History().OriginalBitmap).Data(), pixels);
    EXPECT_EQ(std::as_const(*form.History().CurrentBitmap).Data(), pixels);
    const TBGRABitmap loaded(view.FullPicture);

    form.FAdjustColorsToolBarForm->tbContrast->SetPosition(60);
    form.bcbAdjustColorsApplyClick();
    Settle();
    EXPECT_NE(view.FullPicture, loaded);
    EXPECT_EQ(*form.History().CurrentBitmap, view.FullPicture);
    EXPECT_EQ(*form.History().OriginalBitmap, loaded) << "the edit reached the history's original";
    form.FUndoRedoToolBarForm->bcbUndoClick();
    Settle();
    EXPECT_EQ(view.FullPicture, loaded);
    EXPECT_EQ(view.Bitmap, loaded);
}

TEST_F(EditorForm, UndoingAResizeRestoresThePicturesResolution) {
    TForm1& form = OpenPicture(); // 300 dots per inch
    TVyxImageInfo& info = form.ImageView().ImageInfo();
    ASSERT_EQ(info.CurrentX, 300);
    // The resize panel sets its resolution on the view, then asks for the new size.
    const auto resize = [&](int width, int height, int dpi) {
        info.SetResolution(TPoint{dpi, dpi});
        form.FImageResizeToolBarFormImageResize(width, height);
    };
    resize(150, 100, 300);
    resize(75, 50, 96);
    EXPECT_EQ(info.CurrentX, 96);
    form.FUndoRedoToolBarForm->bcbUndoClick();
    EXPECT_EQ(info.CurrentX, 300);
    form.FUndoRedoToolBarForm->bcbUndoClick();
    EXPECT_EQ(info.CurrentX, 300) << "a resize that kept the resolution gives it back unchanged";
    form.FUndoRedoToolBarForm->bcbRedoClick();
    form.FUndoRedoToolBarForm->bcbRedoClick();
    EXPECT_EQ(info.CurrentX, 96);
}

TEST_F(EditorForm, TheTotalGhostTogglesAndTheAccountKeyIsNeededToSend) {
    TForm1& form = OpenPicture();
    TTotalGhost& ghost = form.ImageView().Ghost();
    form.bcbTotalGhostClick();
    EXPECT_FALSE(ghost.Disabled);
    form.bcbTotalGhostClick();
    EXPECT_TRUE(ghost.Disabled);
    EXPECT_FALSE(form.CropPanel->bcbTotalGhost->Down());

    form.AccountKey.clear();
    form.Dialogs.InputText = [](const std::string&, const std::string&, bool, std::string&) { return false; };
    form.SendPackageToTessivarExecute();
    EXPECT_NE(Boxes().Boxes.back().Text.find("account key"), std::string::npos);
    EXPECT_EQ(form.SendPackageWizzard, nullptr);
}

TEST_F(EditorForm, ApplyToAllOpensTheProcessedCopy) {
    TForm1& form = OpenPicture();
    form.CropPanel->ShowCropSize(150, 100);
    form.CropPanel->ApplyCrop();
    TUndoRedoToolBarForm& undoRedo = *form.FUndoRedoToolBarForm;
    const fs::path out = home_.Path() / "out";
    fs::create_directory(out);
    undoRedo.ChooseMultiPicturesFolder = [&](int& saveFormat) {
        undoRedo.OutputFolder = out.string();
        undoRedo.FileList = {picture_};
        saveFormat = 0;
        return true;
    };
    undoRedo.bcbApplyToAllImagesClick();
    EXPECT_EQ(form.PicturePath, (out / "photo.png").string());
    EXPECT_EQ(form.ImageView().FullPicture.Width(), 150);
}

TEST_F(EditorForm, EveryExtensionTheFileDialogsOfferOpensAndSaves) {
    // The extensions of the open and save filter, each written by Qt's own writer for its format.
    const std::string filter = PictureFileFilter();
    std::set<std::string> extensions;
    const std::regex pattern("\\*(\\.[a-z]+)");
    for (std::sregex_iterator it(filter.begin(), filter.end(), pattern), end; it != end; ++it)
        extensions.insert((*it)[1]);
    ASSERT_EQ(extensions.size(), 8u) << filter;
    const fs::path out = home_.Path() / "saved";
    fs::create_directory(out);
    for (const std::string& extension : extensions) {
        SCOPED_TRACE(extension);
        const std::string format = extension == ".bmp" ? "bmp"
                                   : extension == ".png" ? "png"
                                   : extension.rfind(".tif", 0) == 0 ? "tiff"
                                                                      : "jpg";
        const std::string picture = (home_.Path() / ("picture" + extension)).string();
        QImage image(60, 40, QImage::Format_RGB32);
        image.fill(qRgb(30, 160, 60));
        ASSERT_TRUE(image.save(QString::fromStdString(picture), format.c_str()));

        TForm1& form = Open({"e", picture});
        ASSERT_TRUE(form.PictureLoaded());
        EXPECT_EQ(form.ImageView().FullPicture.Width(), 60);
        EXPECT_NEAR(form.ImageView().FullPicture.GetPixel(5, 5).green, 160, 3);
        EXPECT_TRUE(Boxes().Boxes.empty()) << Boxes().Boxes.front().Text;

        const std::string target = (out / ("copy" + extension)).string();
        form.Dialogs.SavePictureFile = [&](std::string& fileName, const std::string&, const std::string&,
                                           int&) {
            fileName = target;
            return true;
        };
        form.SaveAsActionExecute();
        QImageReader reader(QString::fromStdString(target));
        EXPECT_EQ(reader.format().toStdString(), format == "tiff" ? "tiff" : format == "jpg" ? "jpeg" : format);
        EXPECT_EQ(reader.size(), QSize(60, 40));
        form_->ForceClose = true;
        form_.reset();
    }
}

TEST_F(EditorForm, ApplyToAllOverAFolderOfEveryFormatWritesEachAndTellsOfTheConverted) {
    TForm1& form = OpenPicture();
    form.CropPanel->ShowCropSize(150, 100);
    form.CropPanel->ApplyCrop();
    const fs::path folder = home_.Path() / "mixed";
    fs::create_directory(folder);
    TBGRABitmap picture = TestPicture();
    SaveImageToFile(picture, folder / "a.jpg", 90, "default", 0, 0);
    SaveImageToFile(picture, folder / "b.png", 90, "default", 0, 0);
    SaveImageToFile(picture, folder / "c.tif", 90, "default", 0, 0);
    const sample_pictures::Bytes gif = sample_pictures::Gif(300, 200, BGRA(200, 40, 30));
    std::ofstream(folder / "d.gif", std::ios::binary)
        .write(reinterpret_cast<const char*>(gif.data()), std::streamsize(gif.size()));
    TUndoRedoToolBarForm& undoRedo = *form.FUndoRedoToolBarForm;
    undoRedo.ChooseMultiPicturesFolder = [&](int& saveFormat) {
        undoRedo.OutputFolder = folder.string();
        undoRedo.FileList = {(folder / "a.jpg").string(), (folder / "b.png").string(), (folder / "c.tif").string(),
                             (folder / "d.gif").string()};
        saveFormat = msfOriginal;
        return true;
    };
    undoRedo.bcbApplyToAllImagesClick();
    for (const char* result : {"a.jpg", "b.png", "c.tif", "d.png"}) {
        TBGRABitmap written;
        TPoint density;
        LoadPictureWithResolution(folder / result, written, density);
        EXPECT_EQ(written.Width(), 150) << result;
    }
    EXPECT_TRUE(fs::exists(folder / "d.gif"));
    ASSERT_FALSE(Boxes().Boxes.empty());
    EXPECT_EQ(Boxes().Boxes.back().Text,
              "4 picture(s) written: 1 of them converted to PNG because their own "
              "format cannot be written, 0 renamed because their name was taken; 0 "
              "skipped.");
}

TEST_F(EditorForm, AfterAResizeApplyToAllStillOffersThePicturesOfTheOpenedSize) {
    TBGRABitmap other = TestPicture();
    SaveImageToFile(other, home_.Path() / "other.png", 90, "default", 300, 300);
    TForm1& form = OpenPicture(); // 300 x 200, as every picture of the folder
    form.move(400, 300);
    form.FImageResizeToolBarFormImageResize(150, 100);

    // The real folder choice: once its listing is done, a new target folder.
    QWidget* over = nullptr;
    QPoint middle;
    TFolderChoiceAnswer answer([&over, &middle](TSelectMultiPicturesFolderForm& chooser) {
        over = chooser.parentWidget() ? chooser.parentWidget()->window() : nullptr;
        middle = chooser.frameGeometry().center();
        chooser.btnCreateInNewFolderClick();
    });
    form.FUndoRedoToolBarForm->bcbApplyToAllImagesClick();
    EXPECT_EQ(over, &form) << "the choice belongs to the editor's window";
    EXPECT_TRUE(form.frameGeometry().contains(middle)) << "and opens over it";
    EXPECT_EQ(answer.Listed, 2) << "the history replays on pictures of the size the open one had when opened";
    const std::string output = form.FUndoRedoToolBarForm->OutputFolder;
    ASSERT_FALSE(output.empty());
    TBGRABitmap result;
    TPoint density;
    LoadPictureWithResolution(fs::path(output) / "other.png", result, density);
    EXPECT_EQ(result.Width(), 150);
}

TEST_F(EditorForm, ApplyToAllAsPNGOverAFolderWithANameClashReplacesNoOtherPicture) {
    const fs::path folder = home_.Path() / "shoes";
    fs::create_directory(folder);
    const auto write = [&](const char* name, TBGRAPixel color) {
        TBGRABitmap picture = TestPicture();
        picture.FillRect(TRect{0, 0, 20, 20}, color);
        SaveImageToFile(picture, folder / name, 95, "default", 0, 0);
    };
    write("shoe.jpg", BGRA(250, 0, 0));
    write("shoe.png", BGRA(0, 250, 0)); // another picture of the same size
    write("other.jpg", BGRA(0, 0, 250));
    TForm1& form = Open({"e", (folder / "shoe.jpg").string()});
    form.CropPanel->ShowCropSize(150, 100);
    form.CropPanel->ApplyCrop();
    form.imgToolClick(form.Tool("imgMultioperationTool")->Image);

    Boxes().Answer = IDYES; // "Are you sure you want override existing pictures?"
    TFolderChoiceAnswer answer([](TSelectMultiPicturesFolderForm& chooser) {
        chooser.rbMultiFormatPng->SetChecked(true);
        chooser.btnOverrideExistingClick();
    });
    form.FUndoRedoToolBarForm->bcbApplyToAllImagesClick();
    ASSERT_EQ(answer.Listed, 3);

    const auto corner = [&](const char* name) {
        TBGRABitmap result;
        TPoint density;
        LoadPictureWithResolution(folder / name, result, density);
        EXPECT_EQ(result.Width(), 150) << name << " is edited once";
        return result.GetPixel(5, 5);
    };
    EXPECT_GT(corner("shoe.png").green, 200) << "shoe.png holds its own picture";
    EXPECT_GT(corner("shoe.jpg.png").red, 200) << "the result of shoe.jpg goes beside it";
    EXPECT_GT(corner("other.png").blue, 200);
    EXPECT_EQ(Boxes().Boxes.back().Text,
              "3 picture(s) written: 0 of them converted to PNG because their own "
              "format cannot be written, 1 renamed because their name was taken; 0 "
              "skipped.");
    EXPECT_EQ(form.PicturePath, (folder / "shoe.jpg.png").string()) << "the open picture's result is shown";
}

TEST_F(EditorForm, ApplyToAllWithNothingToApplySaysSo) {
    TForm1& form = OpenPicture();
    form.imgToolClick(form.Tool("imgMultioperationTool")->Image);
    Boxes().Boxes.clear();
    form.FUndoRedoToolBarForm->bcbApplyToAllImagesClick();
    ASSERT_EQ(Boxes().Boxes.size(), 1u);
    EXPECT_EQ(Boxes().Boxes[0].Text.rfind("There is no operation to apply to the other pictures", 0), 0u);
}

TEST_F(EditorForm, ClosingAToolTakesItsMarksOffThePictureAndItsPanelOutOfTheToolArea) {
    TForm1& form = OpenPicture();
    TVyxBGRAImageManipulation& view = form.ImageView();
    TEditorTool* crop = form.Tool("imgCropTool");
    form.imgToolClick(crop->Image);
    form.imgToolClick(crop->Image); // its own icon
    EXPECT_FALSE(view.CropSelection());
    const TBGRABitmap shown = view.VirtualScreen();
    view.RenderAndRepaint();
    EXPECT_TRUE(shown == view.VirtualScreen()) << "the frame, its handles and the dimming are still shown";
    EXPECT_TRUE(crop->Panel->isHidden());

    // A batch run closes the apply-to-all panel with every other tool: the next tool's panel stands alone.
    form.CropPanel->ShowCropSize(150, 100);
    form.CropPanel->ApplyCrop();
    TEditorTool* multi = form.Tool("imgMultioperationTool");
    form.imgToolClick(multi->Image);
    TFolderChoiceAnswer answer(
        [](TSelectMultiPicturesFolderForm& chooser) { chooser.btnCreateInNewFolderClick(); });
    form.FUndoRedoToolBarForm->bcbApplyToAllImagesClick();
    ASSERT_NE(form.PicturePath, picture_) << "the result is open";
    form.imgToolClick(form.Tool("imgResizeTool")->Image);
    Settle();
    EXPECT_TRUE(multi->Panel->isHidden());
    QWidget* apply = form.FImageResizeToolBarForm->bcbResize;
    EXPECT_TRUE(apply->isVisible());
    EXPECT_LE(apply->mapTo(&form, QPoint(0, apply->height())).y(), form.height())
        << "Apply lies in the window";
}

TEST_F(EditorForm, TheViewMovesOnEveryFourthEventAndTheMiddleButtonPansOnlyWhileHeld) {
    TForm1& form = OpenPicture();
    TViewInput& input = *form.ViewInput;
    TVyxBGRAImageManipulation& view = form.ImageView();
    form.ApplyZoom(ztPercent, "400", -1, -1);
    const TRect zoomed = view.ZoomRect();
    ASSERT_LT(zoomed.Width(), 300);

    input.MouseDown(mbMiddle, ssMiddle, 50, 50);
    EXPECT_TRUE(view.ZoomMoveEnable);
    const auto drag = [&](int events) {
        for (int i = 1; i <= events; ++i)
            input.MouseMove(ssMiddle, 50 - 10 * i, 50 - 10 * i);
    };
    drag(7);
    EXPECT_EQ(view.ZoomRect(), zoomed) << "fewer than eight events move nothing";
    drag(1);
    EXPECT_NE(view.ZoomRect(), zoomed);
    input.MouseUp(mbMiddle, 0, 0, 0);
    EXPECT_FALSE(view.ZoomMoveEnable) << "releasing the middle button ends the panning mode";
}

TEST_F(EditorForm, BrushesAndDraggingThePictureOut) {
    TForm1& form = OpenPicture();
    TViewInput& input = *form.ViewInput;
    TVyxBGRAImageManipulation& view = form.ImageView();
    std::vector<std::string> dragged;
    input.StartFileDrag = [&](const std::string& path) { dragged.push_back(path); };

    form.imgToolClick(form.Tool("imgImageManipulationTool")->Image);
    input.btnManipulationToolClick(input.btnManipulationClone);
    input.MouseDown(mbLeft, ssLeft, 0, 0);
    EXPECT_EQ(view.CloneSourcePoint(), (TPoint{0, 0})) << "a press at (0, 0) sets no clone source";
    input.MouseUp(mbLeft, 0, 0, 0);
    input.btnManipulationToolClick(input.btnManipulationEraser);
    input.MouseDown(mbLeft, ssLeft, 100, 60);
    input.MouseUp(mbLeft, 0, 100, 60);
    EXPECT_EQ(form.History().UndoList.back()->GetAction(), udaEraser);
    EXPECT_TRUE(dragged.empty()) << "no drag-out while a tool is open";

    form.imgToolClick(form.Tool("imgImageManipulationTool")->Image);
    answer_ = 2;
    input.MouseDown(mbLeft, ssLeft, 20, 20);
    input.MouseMove(ssLeft, 30, 30);
    ASSERT_EQ(questions_.size(), 1u);
    EXPECT_NE(questions_[0].find("Save changes before copying ?"), std::string::npos);
    EXPECT_TRUE(dragged.empty()) << "Cancel copies nothing";

    answer_ = 0;
    input.MouseDown(mbLeft, ssLeft, 20, 20);
    input.MouseMove(ssLeft, 30, 30);
    input.MouseMove(ssLeft, 40, 40);
    EXPECT_EQ(dragged, std::vector<std::string>{picture_}) << "one drag per press";
    EXPECT_TRUE(form.FUndoRedoToolBarForm->OperationsSaved) << "Yes saves before copying";
}

TEST_F(EditorForm, AnUncheckedOperationStaysInTheHistoryButOutOfApplyToAll) {
    TForm1& form = OpenPicture();
    form.CropPanel->ShowCropSize(150, 100);
    form.CropPanel->ApplyCrop();
    form.FImageResizeToolBarFormImageResize(75, 50);
    QListWidget* multi = form.FUndoRedoToolBarForm->lboMultiPicturesOperationList;
    ASSERT_EQ(multi->count(), 2);
    multi->setCurrentRow(0);
    multi->item(0)->setCheckState(Qt::Unchecked);
    form.FUndoRedoToolBarForm->lboMultiPicturesOperationListClickCheck(multi->item(0));
    TURCommandList active;
    form.History().GetMultiPicturesCommands(active);
    ASSERT_EQ(active.size(), 1u);
    EXPECT_EQ(active[0]->GetAction(), udaResize);
    EXPECT_EQ(form.History().GetCount(), 2);
}

TEST_F(EditorForm, ExtraFeaturesKeepOneLivePreviewAndWatermarksStack) {
    TForm1& form = OpenPicture();
    TVyxBGRAImageManipulation& view = form.ImageView();
    form.imgToolClick(form.Tool("imgExtraFeaturesTool")->Image);
    form.cbExtraFeaturesChange(4);
    EXPECT_TRUE(view.TextureSelection());
    form.cbExtraFeaturesChange(3);
    EXPECT_FALSE(view.TextureSelection()) << "choosing the shadow switches the texture off";
    EXPECT_TRUE(view.ShadowSelection());
    EXPECT_EQ(form._btnExtraFeature->Caption(), "Shadow");

    TTextWatermarkPanel& panel = *form.TextWatermarkPanel;
    form.cbExtraFeaturesChange(2);
    panel.actRemoveWatermarkExecute();
    EXPECT_EQ(panel.OverlayCount(), 0) << "removing without a watermark does nothing";
    const std::string mark = (home_.Path() / "mark.png").string();
    TBGRABitmap markPicture(40, 20, BGRA(0, 0, 255));
    SaveImageToFile(markPicture, mark, 90, "default", 0, 0);
    form.Dialogs.OpenPictureFile = [&](std::string& fileName) {
        fileName = mark;
        return true;
    };
    panel.actAddWatermarkExecute();
    const std::string first = panel.WatermarkOverlayID;
    panel.actAddWatermarkExecute();
    ASSERT_EQ(panel.OverlayCount(), 2);
    panel.actRemoveWatermarkExecute();
    EXPECT_EQ(panel.OverlayCount(), 1) << "only the newer watermark goes";
    EXPECT_NE(panel.FindOverlay(first), nullptr);
}

TEST_F(EditorForm, SettingsAreSavedWhenTheWindowCloses) {
    TForm1& form = OpenPicture();
    form.ImageOperations->SetJPGCompressionQuality(77);
    form.ForceClose = true;
    form.close();
    form_.reset();
    TXMLPropStorage storage;
    storage.SetFileName((home_.Path() / ".config" / "Kavenda" / "Kavenda.xml").string());
    storage.SetRootNodePath("Settings");
    ASSERT_TRUE(storage.Restore());
    EXPECT_EQ(storage.ReadString("JPGCompressionQuality", ""), "77");
    EXPECT_EQ(storage.ReadString("TextureMode", ""), "Stretch");
}

TEST_F(EditorForm, SettingsThatCannotBeSavedAreShownAndTheWindowStillCloses) {
    TForm1& form = OpenPicture();
    form.ForceClose = true;
    const TFullFolder full(home_.Path() / ".config" / "Kavenda");
    Boxes().Boxes.clear();
    EXPECT_TRUE(form.close());
    EXPECT_FALSE(form.isVisible());
    ASSERT_EQ(Boxes().Boxes.size(), 1u);
    EXPECT_EQ(Boxes().Boxes[0].Text.rfind("The settings could not be saved:\r\n\r\n", 0), 0u)
        << Boxes().Boxes[0].Text;
    EXPECT_EQ(Boxes().Boxes[0].Flags, MB_OK | MB_ICONERROR);
}

} // namespace

namespace {

// The built program in its multi-image mode, as the video creator runs it.
class MultiImageProgram : public ::testing::Test {
protected:
    int Run(const std::vector<std::string>& arguments, std::string* errors = nullptr) {
        QProcess process;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("HOME", QString::fromStdString(home_.Path().string()));
        environment.insert("QT_QPA_PLATFORM", "offscreen");
        process.setProcessEnvironment(environment);
        QStringList list;
        for (const std::string& argument : arguments)
            list << QString::fromStdString(argument);
        process.start(KAVENDA_PROGRAM_DIR "/Imprella", list);
        EXPECT_TRUE(process.waitForFinished(60000));
        if (errors)
            *errors = process.readAllStandardError().toStdString();
        return process.exitCode();
    }
    // The frames, of 60 x 40, in the folder "work" and beside them the operation file of a crop to
    // 30 x 20; answers the operation file.
    fs::path WriteFramesAndCrop(const std::vector<std::string>& frames) {
        const fs::path folder = home_.Path() / "work";
        fs::create_directories(folder);
        for (const std::string& frame : frames) {
            TBGRABitmap picture = TestPicture(60, 40);
            SaveImageToFile(picture, folder / frame, 90, "default", 0, 0);
        }
        TUndoRedo history(false, -1);
        history.AddOriginalBitmap(TestPicture(60, 40));
        history.AddCrop(TRect{0, 0, 30, 20}, false, true);
        const fs::path operations = folder / "operations.json";
        history.SaveOperationsToFile(operations.string());
        return operations;
    }
    TTempHome home_;
};

TEST_F(MultiImageProgram, EveryFrameOfTheFolderIsOverwrittenAndTheOperationFileGoes) {
    const fs::path operations = WriteFramesAndCrop({"f1.JPG", "f2.jpg", "f3.png"});
    const fs::path folder = operations.parent_path();

    EXPECT_EQ(Run({"mim", (folder / "f1.JPG").string(), operations.string()}), 0);
    for (const char* frame : {"f1.JPG", "f2.jpg", "f3.png"}) {
        TBGRABitmap result;
        TPoint density;
        LoadPictureWithResolution(folder / frame, result, density);
        EXPECT_EQ(result.Width(), 30) << frame;
    }
    EXPECT_FALSE(fs::exists(operations));
}

TEST_F(MultiImageProgram, ADamagedOperationFileFailsTheRunAndStays) {
    const fs::path folder = home_.Path() / "work";
    fs::create_directories(folder);
    TBGRABitmap picture = TestPicture(60, 40);
    SaveImageToFile(picture, folder / "f1.jpg", 90, "default", 0, 0);
    const fs::path operations = folder / "operations.json";
    std::ofstream(operations) << "{ not json";
    EXPECT_EQ(Run({"MIM", (folder / "f1.jpg").string(), operations.string()}), 1);
    EXPECT_TRUE(fs::exists(operations));
    EXPECT_EQ(Run({"mim", (folder / "f1.jpg").string(), (folder / "missing.json").string()}), 0)
        << "a missing operation file is no error: nothing is applied";
}

} // namespace

namespace {

std::string ProgramFileBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST_F(MultiImageProgram, AMissingOrDamagedFrameFailsOnStandardErrorAndChangesNothing) {
    const fs::path operations = WriteFramesAndCrop({"f1.jpg", "f3.jpg"});
    const fs::path folder = operations.parent_path();
    const std::string first = ProgramFileBytes(folder / "f1.jpg");

    // No window, no box: the message goes to standard error and the log, the exit code tells it.
    std::string errors;
    EXPECT_NE(Run({"mim", (folder / "nothere.JPG").string(), operations.string()}, &errors), 0);
    EXPECT_NE(errors.find("File not found"), std::string::npos) << errors;
    EXPECT_NE(errors.find((folder / "nothere.JPG").string()), std::string::npos) << errors;
    EXPECT_EQ(ProgramFileBytes(folder / "f1.jpg"), first);
    EXPECT_TRUE(fs::exists(operations));

    // A frame cut short in the middle of the folder: named, and no frame is replaced.
    const sample_pictures::Bytes cut = sample_pictures::CutJpeg();
    std::ofstream(folder / "f2.jpg", std::ios::binary)
        .write(reinterpret_cast<const char*>(cut.data()), std::streamsize(cut.size()));
    EXPECT_EQ(Run({"mim", (folder / "f1.jpg").string(), operations.string()}, &errors), 1);
    EXPECT_NE(errors.find((folder / "f2.jpg").string()), std::string::npos) << errors;
    EXPECT_NE(errors.find("JPEG data ends early"), std::string::npos) << errors;
    EXPECT_EQ(ProgramFileBytes(folder / "f1.jpg"), first);
    EXPECT_TRUE(fs::exists(operations));
}

} // namespace

