// The capture program's windows as a user sees them: the main window with each tool open and every
// dialog, looked at for blank buttons, missing pictures and cut or faint texts. With KAVENDA_SCREENSHOTS
// set, the same walk writes the screenshots.
#include "bgra/qt/bgra_qimage.h"
#include "camera/simulated/mock_camera_detector.h"
#include "imageview/image_view.h"
#include "core/ui/kavenda_form.h"
#include "look/app_info_form.h"
#include "look/info_window_form.h"
#include "look/multirename_form.h"
#include "look/please_wait_form.h"
#include "look/select_application_pictures_path.h"
#include "look/start_program_form.h"
#include "look/take_sample_picture_form.h"
#include "look/testing/look_check.h"
#include "look/vyx_input_query_form.h"
#include "look/widget_dialog_service.h"
#include "mainwindow/application_settings_form.h"
#include "mainwindow/form1.h"
#include "mainwindow/tests/program_fixture.h"
#include "mainwindow/tool_image.h"
#include "mainwindow/tool_switcher.h"
#include "publish/ui/quillane_creator_form.h"
#include "publish/ui/video_creator_form.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QImage>
#include <QLabel>
#include <QMessageBox>
#include <QPainter>
#include <QRadialGradient>
#include <QTimer>

#include <algorithm>
#include <filesystem>

namespace fs = std::filesystem;

namespace {

using LookTour = ProgramFixture;

// A product on a white sweep: a sample picture the tools can work on.
QImage SamplePicture(int width, int height) {
    QImage picture(width, height, QImage::Format_ARGB32);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    QLinearGradient sweep(0, 0, 0, height);
    sweep.setColorAt(0, QColor(250, 250, 250));
    sweep.setColorAt(1, QColor(214, 214, 218));
    painter.fillRect(picture.rect(), sweep);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0, 0, 0, 50));
    painter.drawEllipse(QRectF(width * 0.3, height * 0.78, width * 0.4, height * 0.08));
    QRadialGradient body(width * 0.45, height * 0.4, height * 0.45);
    body.setColorAt(0, QColor(235, 141, 54));
    body.setColorAt(1, QColor(150, 60, 20));
    painter.setBrush(body);
    painter.drawRoundedRect(QRectF(width * 0.36, height * 0.2, width * 0.28, height * 0.62), 30, 30);
    return picture;
}

// The window at its own size: a screen smaller than that (the headless one) would squeeze it.
void ShowAtDefaultSize(QWidget& window) {
    window.show();
    QApplication::processEvents();
    window.setWindowState(Qt::WindowNoState);
    window.resize(window.minimumSize().expandedTo(window.size()));
}

void Wait(int milliseconds) {
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < milliseconds) {
        QApplication::processEvents(QEventLoop::AllEvents, 10);
    }
}

TEST_F(LookTour, TheMainWindowWithEachToolOpenShowsEveryPictureAndReadableTexts) {
    TForm1 form(nullptr, answers);
    ShowAtDefaultSize(form);
    StartMockCameraDetector();
    Wait(1500);
    const QImage sample = SamplePicture(900, 600);
    const TBGRABitmap picture = BitmapFromQImage(sample);
    form.ImageView().SetBitmap(&picture);
    form.SetCameraImageDimension(sample.width(), sample.height());

    TLookCheck look;
    look.Visit(&form, "capture-main-window");
    TToolSwitcher& tools = form.Tools();
    std::vector<std::string> names;
    for (const TToolSwitcher::TTool& tool : tools.Tools()) {
        names.push_back(tool.Icon->objectName().toStdString());
    }
    for (const std::string& name : names) {
        TToolSwitcher::TTool* tool = tools.FindTool(name);
        ASSERT_NE(tool, nullptr) << name;
        if (tool->Information) {
            continue;
        }
        // A camera that connected asks for a new sample picture: the sample stands in for it.
        form.SetCameraImageDimension(sample.width(), sample.height());
        if (!tools.IsOpen(*tool)) {
            tools.imgToolClick(tool->Icon);
        }
        Wait(200);
        if (tools.IsOpen(*tool)) {
            look.Visit(&form, "capture-tool-" + name.substr(3));
            tools.imgToolClick(tool->Icon);
            Wait(100);
        }
    }
    EXPECT_TRUE(look.Faults.empty()) << look.Report();
    EXPECT_TRUE(look.CutTexts.empty()) << "Texts cut by their control:\n" << look.CutTextReport();
}

TEST_F(LookTour, EveryDialogTakesTheThemeAndShowsReadableTexts) {
    TForm1 form(nullptr, answers);
    ShowAtDefaultSize(form);
    TLookCheck look;
    {
        // The first-run question for the camera model.
        auto settings = CreateForm<TApplicationSettingsForm>(&form);
        settings->LoadFromUIModel(nullptr, *UIModel());
        settings->ShowCameraPageOnly();
        look.Visit(settings.get(), "dialog-camera-model");
    }
    {
        auto settings = CreateForm<TApplicationSettingsForm>(&form);
        settings->LoadFromUIModel(nullptr, *UIModel());
        look.Visit(settings.get(), "dialog-application-settings");
    }
    {
        TSelectApplicationPicturesPathForm path(&form);
        look.Visit(&path, "dialog-pictures-folder");
    }
    {
        TSettingsList settings;
        auto info = CreateForm<TInfoWindowForm>(&form, &settings, std::string("ShowTestMessage"));
        info->lblInfo->setText("The turntable was not found. Check its cable and press Detect.");
        info->setWindowTitle("Information");
        look.Visit(info.get(), "dialog-information-window");
    }
    {
        TAppInfoForm about(&form);
        look.Visit(&about, "dialog-about");
    }
    {
        TTakeSamplePictureForm sample(&form);
        look.Visit(&sample, "dialog-take-sample-picture");
    }
    {
        TPleaseWaitForm wait(&form);
        look.Visit(&wait, "dialog-please-wait");
    }
    {
        TVyxInputQueryForm query(&form, "New preset", "Name of the preset:", "Preset 1");
        look.Visit(&query, "dialog-input-query");
    }
    {
        TStartProgramForm start(&form, (home.Path() / "Pictures").string(), "Serie", "Picture", 1, 8);
        look.Visit(&start, "dialog-start-program");
    }
    {
        // A question box, as the dialog service shows it.
        QTimer::singleShot(0, [&look] {
            for (QWidget* window : QApplication::topLevelWidgets()) {
                if (auto* box = qobject_cast<QMessageBox*>(window); box && box->isVisible()) {
                    look.Visit(box, "dialog-question-box");
                    box->done(QMessageBox::No);
                }
            }
        });
        TWidgetDialogService().MessageBox("Do you want to remove the background of all pictures of the series?",
                                          "Kavenda", MB_YESNO | MB_ICONQUESTION);
    }
    {
        TMultirenameForm rename(&form, home.Path().string());
        look.Visit(&rename, "dialog-rename-files");
    }
    {
        const fs::path serie = home.Path() / "Pictures" / "Serie_001_1V2H";
        fs::create_directories(serie);
        // Pictures of a large camera: the size labels name five-digit sizes.
        for (const char* name : {"a.jpg", "b.jpg"}) {
            SamplePicture(5472, 3648).save(QString::fromStdString((serie / name).string()), "JPG", 50);
        }
        UIModel()->SetPictureExplorerPath(serie.string());
        form.OpenQuillaneCreator((serie / "a.jpg").string());
        ASSERT_NE(form.QuillaneCreator(), nullptr);
        look.Visit(form.QuillaneCreator(), "dialog-presentation-creator");
        for (const std::string& cut : look.CutTexts) {
            EXPECT_EQ(cut.find("dialog-presentation-creator"), std::string::npos) << cut;
        }
        form.QuillaneCreator()->close();
    }
    {
        // The video creator is modal: it is looked at once it is up, then closed.
        bool saveRowCut = true;
        int saveRowWidth = 0;
        bool saveRowFits = false;
        QTimer closer;
        QObject::connect(&closer, &QTimer::timeout, [&] {
            if (TVideoCreatorForm* creator = form.VideoCreator(); creator && creator->isVisible()) {
                closer.stop();
                look.Visit(creator, "dialog-video-creator");
                // The output page, as the wizard shows it after the editing page.
                for (QWidget* page : {creator->pnlStep1, creator->pnlStep2, creator->pnlStep3}) {
                    page->hide();
                }
                creator->pnlStep4->setEnabled(true);
                creator->pnlStep4->show();
                creator->LayoutOutputRows();
                look.Visit(creator, "dialog-video-creator-output");
                saveRowCut = std::any_of(look.CutTexts.begin(), look.CutTexts.end(), [](const std::string& cut) {
                    return cut.find("Save video to file") != std::string::npos;
                });
                saveRowWidth = creator->cbSaveToFile->width();
                saveRowFits = creator->pnlSaveToFile->height() >= creator->pnlSaveToFile->sizeHint().height();
                creator->reject();
            }
        });
        closer.start(1);
        form.actVideoProgramStartExecute(true, 1, (home.Path() / "Spin.mp4").string());
        EXPECT_FALSE(saveRowCut) << "the \"Save video to file\" row is cut at " << saveRowWidth << " px";
        EXPECT_TRUE(saveRowFits) << "the \"Save video to file\" row is lower than its check box and buttons";
    }
    EXPECT_TRUE(look.Faults.empty()) << look.Report();
    EXPECT_TRUE(look.CutTexts.empty()) << "Texts cut by their control:\n" << look.CutTextReport();
}

} // namespace
