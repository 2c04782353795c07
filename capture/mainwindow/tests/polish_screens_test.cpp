// The capture program in Polish as a user sees it: every window, dialog, message box and file dialog it
// opens, walked on the screen in English and in Polish; a text that stayed English fails, and so does
// one that the way back to English does not bring back.
#include "camera/camera_manager.h"
#include "core/app_paths.h"
#include "core/config_folder.h"
#include "core/message_box.h"
#include "core/testing/translation_check.h"
#include "core/translations.h"
#include "core/ui/kavenda_form.h"
#include "look/app_info_form.h"
#include "look/preset_details_form.h"
#include "look/info_window_form.h"
#include "look/multirename_form.h"
#include "look/please_wait_form.h"
#include "look/select_application_pictures_path.h"
#include "look/start_program_form.h"
#include "look/take_sample_picture_form.h"
#include "look/testing/look_check.h"
#include "look/testing/screen_texts.h"
#include "look/vyx_input_query_form.h"
#include "look/vyx_select_directory_dialog.h"
#include "look/widget_dialog_service.h"
#include "mainwindow/application_settings_form.h"
#include "mainwindow/camera_tabs.h"
#include "mainwindow/form1.h"
#include "mainwindow/main_actions.h"
#include "mainwindow/platform_calibration_form.h"
#include "mainwindow/presets_panel.h"
#include "mainwindow/tests/road_window.h"
#include "mainwindow/tool_image.h"
#include "mainwindow/tool_switcher.h"
#include "platform/platform_manager.h"
#include "platform/platform_runtime.h"
#include "programs/ui/preset_dialog_forms.h"
#include "publish/ui/quillane_creator_form.h"
#include "publish/ui/video_creator_form.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFileDialog>
#include <QImage>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include <filesystem>
#include <fstream>
#include <functional>

namespace fs = std::filesystem;

namespace {

class PolishScreens : public RoadWindow {
protected:
    void SetUp() override {
        if (StartInPolish) {
            fs::create_directories(home.ConfigFolder());
            std::ofstream(home.ConfigFolder() / "Kavenda.xml")
                << "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<CONFIG><Settings><ApplicationLanguage "
                   "Value=\"pl\"/></Settings></CONFIG>\n";
        }
        RoadWindow::SetUp();
        SetProgramFolder(ProgramFolderFor("Kavenda", KAVENDA_PROGRAM_DIR, home.Path() / "program").string());
        fs::create_directories(Pictures());
        sample_ = (Pictures() / "Product-001.jpg").string();
        QImage picture(640, 480, QImage::Format_RGB32);
        picture.fill(QColor(210, 120, 60));
        picture.save(QString::fromStdString(sample_), "JPG");
    }

    // A place's text is data: a path, a file, a number with its unit, a name of a product, a camera, a
    // preset or a group, a value a camera offers, a key of a shortcut, a folder's entries.
    static bool IsData(const std::string& place, const std::string& text) {
        if (IsDataText(text)) {
            return true;
        }
        for (const char* owner : {"cbShutter", "cbAperture", "cbISO", "cbImageSize", "cbImageQuality",
                                  "cbWhiteBalance", "PresetButton", "dbgPresets", "dbgExport[", "dbgImport[",
                                  "dbgPresetGroups[", "cbPresets", "clbNikonModels", "lvShortcuts[",
                                  "folder-dialog: splitter", "lblCameraMode", "lblWB_"}) {
            if (place.find(owner) != std::string::npos) {
                return true;
            }
        }
        return false;
    }

    // Chooses the language in the settings form as the user does, and says OK.
    void ChooseLanguage(const QString& shown) {
        bool chosen = false;
        AnswerModal<TApplicationSettingsForm>([&](TApplicationSettingsForm& settings) {
            const int index = settings.cbLanguageList->findText(shown);
            ASSERT_GE(index, 0) << shown.toStdString();
            settings.cbLanguageList->setCurrentIndex(index);
            emit settings.cbLanguageList->activated(index);
            chosen = true;
            settings.accept();
        });
        form->Actions().Execute("actOpenSettings");
        EXPECT_TRUE(WaitFor([&] { return chosen; }, 10000));
        Pause(300);
    }

    // Records what Window shows and, in a walk that looks for cut texts, what it cuts.
    void See(TScreenTexts& screens, QWidget* window, const std::string& name) {
        screens.Visit(window, name);
        // Qt's file dialog is laid out by Qt; its side bar shows the test's long folder names.
        if (look_ && name != "folder-dialog") {
            look_->Visit(window, name);
        }
    }

    // Runs Open, visits the modal window of class T that it opens once it is up, then closes it.
    template <class T>
    void VisitModal(TScreenTexts& screens, const std::string& name, const std::function<void()>& open) {
        auto visited = std::make_shared<bool>(false);
        AnswerModal<T>([this, &screens, name, visited](T& window) {
            See(screens, &window, name);
            *visited = true;
            if (auto* dialog = qobject_cast<QDialog*>(&window)) {
                dialog->reject();
            } else {
                window.close();
            }
        });
        open();
        EXPECT_TRUE(WaitFor([visited] { return *visited; }, 5000)) << name << " did not open";
    }

    // Every window and dialog of the program, walked as it is shown.
    void Walk(TScreenTexts& screens) {
        form->setWindowState(Qt::WindowNoState);
        form->resize(1700, 1000);
        SelectCamera(1);
        Pause(500);
        See(screens, form.get(), "main");
        TToolSwitcher& tools = form->Tools();
        std::vector<std::string> names;
        for (const TToolSwitcher::TTool& tool : tools.Tools()) {
            names.push_back(tool.Icon->objectName().toStdString());
        }
        for (const std::string& name : names) {
            TToolSwitcher::TTool* tool = tools.FindTool(name);
            if (!tool || tool->Information) {
                continue;
            }
            if (!tools.IsOpen(*tool)) {
                tools.imgToolClick(tool->Icon);
            }
            Pause(200);
            if (tools.IsOpen(*tool)) {
                See(screens, form.get(), "main-" + name);
                tools.imgToolClick(tool->Icon);
                Pause(100);
            }
        }
        SelectCamera(0);
        Pause(300);
        See(screens, form.get(), "main-all-cameras");
        SelectCamera(1);
        Pause(300);

        QWidget* owner = form.get();
        {
            auto settings = CreateForm<TApplicationSettingsForm>(owner);
            settings->LoadFromUIModel(&form->Actions(), *UIModel());
            for (QWidget* page : {settings->pnlGeneral, settings->pnlScrouts, settings->pnlTag, settings->pnlCamera,
                                  settings->pnlAdvanced}) {
                settings->ShowPage(page);
                See(screens, settings.get(), "settings-" + page->objectName().toStdString());
            }
        }
        {
            TAppInfoForm about(owner, TAppInfoContentType{0, UIModel()->ApplicationLanguage()});
            See(screens, &about, "about");
        }
        {
            TMultirenameForm rename(owner, Pictures().string());
            See(screens, &rename, "rename");
        }
        {
            TTakeSamplePictureForm sample(owner);
            See(screens, &sample, "sample-picture");
        }
        {
            TSelectApplicationPicturesPathForm path(owner);
            See(screens, &path, "pictures-folder");
        }
        {
            TPlatformCalibrationForm calibration(owner, *PlatformManager());
            See(screens, &calibration, "calibration");
        }
        {
            TPleaseWaitForm wait(owner);
            See(screens, &wait, "please-wait");
        }
        // The start of a series, as the turntable's start opens it.
        VisitModal<TStartProgramForm>(screens, "start-series",
                                      [this] { form->Actions().Execute("actPlatformProgramStart"); });
        // The preset windows.
        VisitModal<TPresetDetailsForm>(screens, "preset-new", [this] { form->Presets().bcbCreatePresetClick(); });
        VisitModal<TPresetGroupsManagerForm>(screens, "preset-groups",
                                             [&] { ShowPresetGroupsManager(owner, form->Presets().Manager()); });
        VisitModal<TPresetsImportExportForm>(screens, "preset-export",
                                             [&] { ShowImportExport(owner, form->Presets().Manager(), false); });
        // The presentation creator and the video creator on the sample picture.
        form->OpenQuillaneCreator(sample_);
        if (form->QuillaneCreator()) {
            See(screens, form->QuillaneCreator(), "presentation-creator");
            form->QuillaneCreator()->close();
        }
        VisitModal<TVideoCreatorForm>(screens, "video-creator", [this] {
            form->actVideoProgramStartExecute(true, 1, (home.Path() / "Spin.mp4").string());
        });
        form->ThumbnailPreview(sample_);
        Pause(500);
        for (QWidget* window : QApplication::topLevelWidgets()) {
            if (window->isVisible() && window->inherits("TPicturePreviewForm")) {
                See(screens, window, "picture-preview");
                window->close();
            }
        }
        // Boxes: a question, the question after a series, a file dialog.
        VisitModal<QMessageBox>(screens, "question-box", [] {
            TWidgetDialogService().MessageBox("Kavenda", "Kavenda", MB_YESNOCANCEL | MB_ICONQUESTION);
        });
        VisitModal<QMessageBox>(screens, "after-series", [this] { form->AskPresentationAction(Pictures().string()); });
        VisitModal<QFileDialog>(screens, "folder-dialog", [&] {
            TVyxSelectDirectoryDialog chooser(owner);
            chooser.SetInitialDir(Pictures().string());
            chooser.Execute();
        });
    }

    std::vector<std::string> Untranslated(const TScreenTexts& english, const TScreenTexts& polish) {
        return UnchangedTexts(english, polish, IsData,
                              SameInLanguageFile((fs::path(KAVENDA_PROGRAM_DIR) / "languages" / "Kavenda.pl.po").string()));
    }

    static std::string Lines(const std::vector<std::string>& lines) {
        std::string text;
        for (const std::string& line : lines) {
            text += "  " + line + "\n";
        }
        return text;
    }

    bool StartInPolish = false;
    TLookCheck* look_ = nullptr;
    std::string sample_;
};

class PolishScreensStartedInPolish : public PolishScreens {
protected:
    PolishScreensStartedInPolish() { StartInPolish = true; }
};

} // namespace

TEST_F(PolishScreens, ChoosingPolishShowsEveryWindowInPolishAndEnglishBringsEnglishBack) {
    ASSERT_TRUE(StartWithAllDevices());
    TScreenTexts english;
    Walk(english);
    ChooseLanguage("Polski");
    ASSERT_EQ(UIModel()->ApplicationLanguage(), "pl");
    TScreenTexts polish;
    TLookCheck look;
    look_ = &look;
    Walk(polish);
    look_ = nullptr;
    const std::vector<std::string> untranslated = Untranslated(english, polish);
    EXPECT_TRUE(untranslated.empty()) << untranslated.size() << " texts stayed English:\n" << Lines(untranslated);
    EXPECT_TRUE(look.CutTexts.empty()) << "Polish texts cut by their control:\n" << look.CutTextReport();

    ChooseLanguage("English");
    TScreenTexts back;
    Walk(back);
    const std::vector<std::string> left = TextsLeftTranslated(english, polish, back, IsData);
    EXPECT_TRUE(left.empty()) << left.size() << " texts did not come back to English:\n" << Lines(left);
}

TEST_F(PolishScreensStartedInPolish, EveryWindowIsPolishFromTheStart) {
    ASSERT_TRUE(StartWithAllDevices());
    ASSERT_EQ(UIModel()->ApplicationLanguage(), "pl");
    TScreenTexts polish;
    Walk(polish);
    ChooseLanguage("English");
    TScreenTexts english;
    Walk(english);
    const std::vector<std::string> untranslated = Untranslated(english, polish);
    EXPECT_TRUE(untranslated.empty()) << untranslated.size() << " texts were English:\n" << Lines(untranslated);
}
