// The picture strip through the real main window: the tiles' menu as the user clicks it, the tiles'
// pictures and names, and the selection of a newly saved picture.
#include "look/bgra_controls.h"
#include "look/testing/look_check.h"
#include "look/multirename_form.h"
#include "core/ui_model.h"
#include "look/vyx_input_query_form.h"
#include "mainwindow/main_window_settings.h"
#include "mainwindow/picture_browser_panel.h"
#include "mainwindow/tests/road_window.h"
#include "mainwindow/thumbnail_list.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QLineEdit>
#include <QApplication>
#include <QContextMenuEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QImage>
#include <QPointer>

#include <filesystem>

namespace fs = std::filesystem;

namespace {

class PictureStripRoad : public RoadWindow {
protected:
    // The window started and two pictures taken on the first camera; the strip shows both.
    void StartWithTwoPictures() {
        StartWindow();
        ASSERT_TRUE(WaitForCameras(2));
        ASSERT_TRUE(TakePicture());
        ASSERT_TRUE(TakePicture());
        ASSERT_TRUE(WaitFor([this] { return Strip().Count() == 2 && Tile("Photo002.jpg"); }));
    }
    TThumbnailList& Strip() const { return form->PictureBrowser().List(); }
    TThumbnail* Tile(const std::string& name) const { return Strip().FindByName(name); }

    // A right click on the tile opens its menu; a click on the item of that caption chooses it.
    void ChooseFromMenu(TThumbnail* tile, const QString& caption) {
        const QPoint at = tile->rect().center();
        QContextMenuEvent menuClick(QContextMenuEvent::Mouse, at, tile->mapToGlobal(at));
        QApplication::sendEvent(tile, &menuClick);
        QMenu* menu = tile->PopupMenu();
        ASSERT_TRUE(WaitFor([menu] { return menu->isVisible(); }, 5000));
        QAction* item = nullptr;
        for (QAction* action : menu->actions()) {
            if (action->text() == caption) {
                item = action;
            }
        }
        ASSERT_NE(item, nullptr) << caption.toStdString();
        const QPoint point = menu->actionGeometry(item).center();
        QMouseEvent press(QEvent::MouseButtonPress, point, menu->mapToGlobal(point), Qt::LeftButton,
                          Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(menu, &press);
        QPointer<TThumbnail> alive(tile);
        QMouseEvent release(QEvent::MouseButtonRelease, point, menu->mapToGlobal(point), Qt::LeftButton,
                            Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(menu, &release);
        // The menu has finished its click before anything removes the tile it belongs to.
        EXPECT_FALSE(alive.isNull()) << "the tile went inside its own menu's handler";
    }
};

TEST_F(PictureStripRoad, DeleteRenameAndMultipleRenameFromATilesMenuKeepTheWindowRunning) {
    ASSERT_NO_FATAL_FAILURE(StartWithTwoPictures());

    ASSERT_NO_FATAL_FAILURE(ChooseFromMenu(Tile("Photo001.jpg"), "Delete"));
    ASSERT_TRUE(WaitFor([this] { return Strip().Count() == 1; }));
    EXPECT_EQ(BoxesWith("Are you sure you want to delete selected photo?"), 1);
    EXPECT_FALSE(fs::exists(Pictures() / "Photo001.jpg"));

    AnswerModal<TVyxInputQueryForm>([](TVyxInputQueryForm& question) {
        question.edtValue->setText("Shoe");
        question.btnOKClick();
    });
    ASSERT_NO_FATAL_FAILURE(ChooseFromMenu(Tile("Photo002.jpg"), "Rename..."));
    ASSERT_TRUE(WaitFor([this] { return Tile("Shoe.jpg") != nullptr; }));
    EXPECT_EQ(Strip().Count(), 1);

    // The multiple rename, as the user works it: a prefix, Rename once the folder is listed, Close.
    AnswerModal<TMultirenameForm>([this](TMultirenameForm& rename) {
        ASSERT_TRUE(WaitFor([&rename] { return rename.btnRename->isEnabled(); }, 10000));
        for (const TBCButton* button : {rename.btnRename, rename.btnClose}) {
            EXPECT_FALSE(button->StateNormal.FontEx.Italic) << "drawn as enabled";
        }
        rename.edtPrefix->setText("Bag");
        rename.btnRenameClick();
        ASSERT_TRUE(WaitFor([&rename] { return rename.btnClose->isEnabled(); }, 10000));
        rename.btnCloseClick();
    });
    ASSERT_NO_FATAL_FAILURE(ChooseFromMenu(Tile("Shoe.jpg"), "Multiple files rename..."));
    ASSERT_TRUE(WaitFor([this] { return Tile("Bag001.jpg") != nullptr; }));
    EXPECT_EQ(Strip().Count(), 1);
    EXPECT_TRUE(form->isVisible());
}

// The pictures of the simulated camera are 3:2; a tile draws them so, and the name under it, whole or
// elided in the middle, with the whole name in its hint.
TEST_F(PictureStripRoad, TilesKeepThePicturesProportionsAndShowTheirNames) {
    ASSERT_NO_FATAL_FAILURE(StartWithTwoPictures());
    TThumbnail* tile = Tile("Photo001.jpg");
    ASSERT_TRUE(WaitFor([tile] { return tile->PendingJob == nullptr; }));
    QCoreApplication::processEvents();
    const QImage drawn = tile->grab().toImage();
    // The picture is the bright part of the tile above the name.
    QRect picture;
    for (int y = 0; y < drawn.height() - 27; ++y) {
        for (int x = 0; x < drawn.width(); ++x) {
            if (qGray(drawn.pixel(x, y)) > 180) {
                picture |= QRect(x, y, 1, 1);
            }
        }
    }
    ASSERT_FALSE(picture.isEmpty());
    EXPECT_NEAR(double(picture.width()) / picture.height(), 1.5, 0.08)
        << picture.width() << " x " << picture.height();

    EXPECT_EQ(tile->toolTip().toStdString(), "Photo001.jpg");
    // Narrow tiles elide the middle of the name, never its end; in the smallest window no tile's name
    // runs over the strip's edge, at the smallest and the largest tiles.
    form->resize(MainWindowMinWidth, MainWindowMinHeight);
    TLookCheck look;
    Strip().SetThumbnailSize(60, 70);
    QCoreApplication::processEvents();
    const QString shown = tile->ShownName();
    EXPECT_TRUE(shown.startsWith("Ph") && shown.endsWith("pg") && shown.contains(QChar(0x2026)))
        << shown.toStdString();
    look.Visit(form.get(), "narrow-tiles");
    Strip().SetThumbnailSize(200, 220);
    QCoreApplication::processEvents();
    EXPECT_EQ(tile->ShownName().toStdString(), "Photo001.jpg");
    look.Visit(form.get(), "wide-tiles");
    EXPECT_TRUE(look.CutTexts.empty()) << look.CutTextReport();
}

// The strip shows another folder; the next picture goes into the pictures folder, which the strip then
// shows with that picture selected.
TEST_F(PictureStripRoad, APictureSavedIntoAFolderNotOnShowIsSelected) {
    ASSERT_NO_FATAL_FAILURE(StartWithTwoPictures());
    const fs::path other = home.Path() / "Elsewhere";
    fs::create_directories(other);
    UIModel()->SetPictureExplorerPath(other.string());
    ASSERT_TRUE(WaitFor([this] { return Strip().Count() == 0; }));
    ASSERT_TRUE(TakePicture());
    ASSERT_TRUE(WaitFor([this] { return Tile("Photo003.jpg") != nullptr; }));
    QCoreApplication::processEvents();
    EXPECT_EQ(Strip().Count(), 3);
    ASSERT_NE(Strip().Selected(), nullptr);
    EXPECT_EQ(Strip().Selected()->FileName(), "Photo003.jpg");
}

} // namespace
