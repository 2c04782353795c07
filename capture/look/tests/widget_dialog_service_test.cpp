#include "core/embedded_resources.h"
#include "core/testing/temp_home.h"
#include "look/info_window_form.h"
#include "look/widget_dialog_service.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include <utility>

namespace {

TInfoWindowForm* OpenInfoWindow() {
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (auto* form = qobject_cast<TInfoWindowForm*>(window); form && form->isVisible()) {
            return form;
        }
    }
    return nullptr;
}

} // namespace

TEST(DialogService, InformationWindowsShowTextCaptionButtonsAndIconOfTheirFlags) {
    TTempHome home;
    InitDialogService();
    TSettingsList settings{"Hint=-1"};
    struct TCase {
        int Flags;
        bool Cancel;
    };
    for (const TCase& c : {TCase{MB_ICONEXCLAMATION, false}, TCase{MB_OKCANCEL | MB_ICONINFORMATION, true}}) {
        EXPECT_EQ(InfoMessageDlg("Line one\r\nLine two", "Note", c.Flags, &settings, "Hint", false, false, 0,
                                 0, false),
                  IDOK);
        TInfoWindowForm* form = OpenInfoWindow();
        ASSERT_NE(form, nullptr);
        EXPECT_EQ(form->windowTitle().toStdString(), "Note");
        EXPECT_EQ(form->lblInfo->text().toStdString(), "Line one\r\nLine two");
        EXPECT_EQ(form->btnCancel->isVisible(), c.Cancel) << c.Flags;
        EXPECT_NE(form->findChild<QLabel*>("imgIcon"), nullptr);
        EXPECT_GE(form->height(), 120);
        form->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(OpenInfoWindow(), nullptr);
    }
    FinalizeDialogService();
}

TEST(DialogService, MessageBoxesShowTheProgramsIconOfTheirFlags) {
    RegisterEmbeddedResources();
    TWidgetDialogService service;
    for (const auto& [flags, picture] : {std::pair{MB_ICONERROR, "imgError"}, std::pair{MB_ICONEXCLAMATION, "imgExclamation"},
                                         std::pair{MB_YESNO | MB_ICONQUESTION, "imgQuestion"},
                                         std::pair{MB_ICONINFORMATION, "imgInformation"}}) {
        QImage shown;
        QTimer::singleShot(0, [&shown] {
            for (QWidget* window : QApplication::topLevelWidgets()) {
                if (auto* box = qobject_cast<QMessageBox*>(window); box && box->isVisible()) {
                    shown = box->iconPixmap().toImage();
                    box->done(QMessageBox::Ok);
                }
            }
        });
        service.MessageBox("The turntable does not answer.", "Kavenda", flags);
        const TResourceEntry* entry = Resources().Find(picture, "PNG");
        ASSERT_NE(entry, nullptr) << picture;
        const QImage expected = QImage::fromData(entry->Data.data(), static_cast<int>(entry->Data.size()), "PNG")
                                    .scaledToWidth(48, Qt::SmoothTransformation);
        EXPECT_EQ(shown.convertToFormat(QImage::Format_ARGB32), expected.convertToFormat(QImage::Format_ARGB32))
            << picture;
    }
}
