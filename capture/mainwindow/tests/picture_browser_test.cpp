#include "core/format.h"
#include "core/message_box.h"
#include "core/testing/bounded_run.h"
#include "core/testing/temp_home.h"
#include "core/ui_model.h"
#include "imaging/tests/decoder_bombs.h"
#include "imageview/image_view.h"
#include "imageview/image_view_widget.h"
#include "imageview/undo_redo.h"
#include "look/standard_controls.h"
#include "mainwindow/picture_browser.h"
#include "mainwindow/picture_browser_panel.h"
#include "mainwindow/tests/program_fixture.h"
#include "mainwindow/thumbnail_list.h"
#include "toolbars/tool_bar_controls.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <QAction>
#include <QCoreApplication>
#include <QImage>
#include <QMenu>
#include <QScrollBar>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <thread>

namespace fs = std::filesystem;

namespace {

void WritePicture(const fs::path& path, int width = 40, int height = 30, QColor color = Qt::red) {
    QImage image(width, height, QImage::Format_ARGB32);
    image.fill(color);
    ASSERT_TRUE(image.save(QString::fromStdString(path.string()), "PNG"));
}

void WriteText(const fs::path& path, const std::string& text) {
    std::ofstream(path) << text;
}

std::vector<std::string> TileNames(const TThumbnailList& list) {
    std::vector<std::string> names;
    for (int i = 0; i < list.Count(); ++i) {
        names.push_back(list.Thumbnail(i)->FileName());
    }
    return names;
}

std::vector<std::string> MenuItems(const TThumbnail& tile) {
    std::vector<std::string> items;
    for (QAction* action : tile.PopupMenu()->actions()) {
        if (!action->isSeparator()) {
            items.push_back(action->text().toStdString());
        }
    }
    return items;
}

class PictureBrowserTest : public ProgramFixture {
protected:
    void SetUp() override {
        ProgramFixture::SetUp();
        folder = home.Path() / "Shots";
        fs::create_directories(folder);
        list = std::make_unique<TThumbnailList>(nullptr);
        list->resize(800, 400);
        browser.SetThumbnailList(list.get());
    }
    void TearDown() override {
        browser.SetThumbnailList(nullptr);
        list.reset();
        ProgramFixture::TearDown();
    }
    void Open() {
        browser.SetActive(true);
        browser.SetFolder(folder.string());
    }
    // Renders the queued jobs and delivers them to their tiles.
    void RenderAll() {
        while (browser.CreatorThread().ProcessJob()) {
        }
        QCoreApplication::processEvents();
    }

    fs::path folder;
    std::unique_ptr<TThumbnailList> list;
    TPictureBrowser browser{false};
};

TEST_F(PictureBrowserTest, AFullScanListsPicturesMoviesAndPresentationsByName) {
    WritePicture(folder / "b.PNG");
    WritePicture(folder / "a.jpg");
    WriteText(folder / "notes.txt", "x");
    WriteText(folder / "Spin.mp4", "movie");
    fs::create_directories(folder / "empty_folder");
    fs::create_directories(folder / "Shoe" / "Presentation_for_Local_Computer");
    WriteText(folder / "Shoe" / "Presentation_for_Local_Computer" / "index.html", "<html>QUILLANE</html>");
    Open();

    EXPECT_EQ(TileNames(*list), (std::vector<std::string>{"a.jpg", "b.PNG", "Shoe", "Spin.mp4"}));
    EXPECT_EQ(browser.Folder(), folder.string() + "/");
    const TThumbnail* shoe = list->FindByName("Shoe");
    ASSERT_NE(shoe, nullptr);
    EXPECT_EQ(shoe->GetKind(), tkPresentation);
    EXPECT_EQ(shoe->FilePath, (folder / "Shoe" / "Presentation_for_Local_Computer" / "index.html").string());
    EXPECT_EQ(list->FindByName("Spin.mp4")->GetKind(), tkMovie);
    EXPECT_EQ(list->FindByName("a.jpg")->GetKind(), tkPicture);
    EXPECT_EQ(browser.CreatorThread().JobCount(), 4u);
}

TEST_F(PictureBrowserTest, AnIncrementalScanRendersOnlyChangedFilesAndDropsVanishedOnes) {
    WritePicture(folder / "a.jpg");
    WritePicture(folder / "b.jpg");
    WritePicture(folder / "c.jpg");
    Open();
    RenderAll();
    TThumbnail* b = list->FindByName("b.jpg");
    list->SelectThumbnail(list->FindByName("c.jpg"));
    ASSERT_EQ(b->Image().Width(), 132);

    const auto written = fs::last_write_time(folder / "a.jpg");
    WritePicture(folder / "a.jpg", 40, 30, Qt::blue);
    fs::last_write_time(folder / "a.jpg", written + std::chrono::seconds(5));
    fs::remove(folder / "c.jpg");
    browser.SelectNewest = false;
    browser.RefreshIncremental();

    EXPECT_EQ(TileNames(*list), (std::vector<std::string>{"a.jpg", "b.jpg"}));
    EXPECT_EQ(list->FindByName("b.jpg"), b) << "an unchanged file keeps its tile";
    EXPECT_EQ(browser.CreatorThread().JobCount(), 1u) << "only the rewritten file is rendered again";
    EXPECT_EQ(list->FindByName("a.jpg")->PendingJob != nullptr, true);
    EXPECT_EQ(list->Selected(), nullptr) << "the vanished tile was the selected one";
}

TEST_F(PictureBrowserTest, TheNewestTileIsSelectedOnceWhenAsked) {
    WritePicture(folder / "a.jpg");
    WritePicture(folder / "m.jpg");
    Open();
    // Whatever order the folder lists its files in, the new one is the one selected.
    WritePicture(folder / "z.jpg");
    browser.SelectNewest = true;
    browser.RefreshIncremental();
    EXPECT_EQ(list->Selected(), list->FindByName("z.jpg"));
    EXPECT_FALSE(browser.SelectNewest);
    EXPECT_EQ(list->FindByName("z.jpg")->SelectionState, 1);
    EXPECT_EQ(list->FindByName("a.jpg")->SelectionState, 2);
}

// A capture into a large folder: the scan after it adds and renders just the new picture, in its place by
// name, and still drops a picture that went meanwhile.
TEST_F(PictureBrowserTest, AScanAfterACaptureIntoALargeFolderTouchesOnlyWhatChanged) {
    WritePicture(folder / "Photo0001.jpg");
    for (int i = 2; i <= 4000; ++i) {
        fs::copy_file(folder / "Photo0001.jpg", folder / FORMAT("Photo%.4d.jpg", i));
    }
    Open();
    ASSERT_EQ(list->Count(), 4000);
    browser.CreatorThread().ClearJobs();
    TThumbnail* first = list->FindByName("Photo0001.jpg");

    fs::copy_file(folder / "Photo0001.jpg", folder / "Photo4001.jpg");
    fs::copy_file(folder / "Photo0001.jpg", folder / "Photo2000a.jpg");
    fs::remove(folder / "Photo0500.jpg");
    browser.SelectNewest = true;
    browser.RefreshIncremental();

    const std::vector<std::string> names = TileNames(*list);
    ASSERT_EQ(names.size(), 4001u);
    EXPECT_TRUE(std::is_sorted(names.begin(), names.end()));
    EXPECT_EQ(names.back(), "Photo4001.jpg");
    EXPECT_EQ(list->FindByName("Photo0500.jpg"), nullptr);
    EXPECT_EQ(list->FindByName("Photo0001.jpg"), first) << "unchanged pictures keep their tiles";
    EXPECT_EQ(browser.CreatorThread().JobCount(), 2u) << "only the new pictures are rendered";
    EXPECT_NE(list->Selected(), nullptr);
}

TEST_F(PictureBrowserTest, ThumbnailsFallBackToProgramPicturesForFilesThatCannotBeShown) {
    const TBGRABitmap picture = RenderThumbnail((folder / "missing.jpg").string(), 66, 75);
    EXPECT_EQ(picture.Width(), 66);
    EXPECT_EQ(picture.Height(), 75);
    WriteText(folder / "broken.jpg", "not a picture");
    WritePicture(folder / "real.png", 20, 10, QColor(0, 0, 255));
    const TBGRABitmap broken = RenderThumbnail((folder / "broken.jpg").string(), 66, 75);
    const TBGRABitmap real = RenderThumbnail((folder / "real.png").string(), 66, 75);
    EXPECT_EQ(broken.Width(), 66);
    // The picture itself fills the thumbnail's width and keeps its proportions.
    EXPECT_EQ(real.Width(), 66);
    EXPECT_EQ(real.Height(), 33);
    for (const auto& [x, y] : {std::pair{0, 0}, std::pair{65, 32}, std::pair{33, 16}}) {
        const TBGRAPixel pixel = real.GetPixel(x, y);
        EXPECT_EQ(pixel.blue, 255);
        EXPECT_EQ(pixel.red, 0);
    }
    EXPECT_NE(broken, real);
}

// Bombs in the pictures folder are refused for their tiles before they are decoded, within 200 MB.
TEST(PictureBrowserTiles, APictureOverTheSizeLimitIsRefusedBeforeItIsDecoded) {
    const TTempHome home;
    const fs::path& folder = home.Path();
    for (const decoder_bombs::TBomb& bomb : decoder_bombs::Bombs()) {
        const std::string extension = fs::path(bomb.Name).extension().string();
        if (extension != ".png" && extension != ".jpg" && extension != ".tif")
            continue; // the browser shows no other pictures
        SCOPED_TRACE(bomb.Name);
        const fs::path file = folder / bomb.Name;
        std::ofstream(file, std::ios::binary)
            .write(reinterpret_cast<const char*>(bomb.Data.data()), std::streamsize(bomb.Data.size()));
        const std::string answer = bounded_run::RunWithMemoryBound(
            [&] {
                const TBGRABitmap tile = FilePicture(file.string(), 66, 75);
                return "decoded " + std::to_string(tile.Width());
            },
            200u << 20);
        EXPECT_NE(answer.find(decoder_bombs::TooLarge()), std::string::npos) << answer;
        const TBGRABitmap tile = RenderThumbnail(file.string(), 66, 75);
        EXPECT_EQ(tile.Width(), 66) << "the tile shows the placeholder";
    }
}

TEST_F(PictureBrowserTest, ADeletedTileNeverReceivesItsPicture) {
    WritePicture(folder / "a.jpg");
    Open();
    ASSERT_EQ(browser.CreatorThread().JobCount(), 1u);
    list->Clear();
    EXPECT_TRUE(browser.CreatorThread().ProcessJob());
    QCoreApplication::processEvents();
    EXPECT_EQ(list->Count(), 0);
}

TEST_F(PictureBrowserTest, TheWorkerThreadDeliversThumbnails) {
    TPictureBrowser threaded;
    threaded.SetThumbnailList(list.get());
    WritePicture(folder / "a.jpg");
    threaded.SetActive(true);
    threaded.SetFolder(folder.string());
    TThumbnail* tile = list->FindByName("a.jpg");
    ASSERT_NE(tile, nullptr);
    const TBGRABitmap placeholder = tile->Image();
    for (int round = 0; round < 2000 && tile->Image() == placeholder; ++round) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        std::this_thread::yield();
    }
    EXPECT_NE(tile->Image(), placeholder);
    threaded.SetThumbnailList(nullptr);
}

TEST(PictureBrowserRules, HistoryAndTileSizes) {
    std::vector<std::string> history;
    for (int i = 0; i < 12; ++i) {
        PushBrowserHistory(history, "/f" + std::to_string(i));
    }
    ASSERT_EQ(history.size(), 10u);
    EXPECT_EQ(history.front(), "/f11");
    EXPECT_EQ(history.back(), "/f2");
    PushBrowserHistory(history, "/f5");
    EXPECT_EQ(history.size(), 10u);
    EXPECT_EQ(history.front(), "/f5");
    EXPECT_EQ(std::count(history.begin(), history.end(), "/f5"), 1);

    int width = 0;
    int height = 0;
    BrowserTileSize(5, width, height);
    EXPECT_EQ(width, 66);
    EXPECT_EQ(height, 75);
    BrowserTileSize(10, width, height);
    EXPECT_EQ(width, 132);
    EXPECT_EQ(height, 150);
}

TEST_F(PictureBrowserTest, TheMenuOffersWhatTheKindAllows) {
    WritePicture(folder / "a.jpg");
    WriteText(folder / "b.NEF", "raw");
    WriteText(folder / "c.mov", "movie");
    Open();
    const std::vector<std::string> picture = MenuItems(*list->FindByName("a.jpg"));
    EXPECT_EQ(picture.front(), "Preview");
    EXPECT_NE(std::find(picture.begin(), picture.end(), "Set ghost on this file"), picture.end());
    EXPECT_EQ(picture.back(), "Open Video Creator");
    EXPECT_EQ(MenuItems(*list->FindByName("b.NEF")),
              (std::vector<std::string>{"Delete", "Rename...", "Multiple files rename..."}));
    EXPECT_EQ(
        MenuItems(*list->FindByName("c.mov")),
        (std::vector<std::string>{"Delete", "Rename...", "Multiple files rename...", "Open Video Creator"}));

    TThumbnail* tile = list->FindByName("a.jpg");
    tile->OnGhostState = [](TThumbnail&) { return true; };
    tile->PopupMenuPopup();
    EXPECT_EQ(tile->GhostMenuItem->text().toStdString(), "Unset ghost");
}

TEST_F(PictureBrowserTest, TheGridLaysOutColumnsAndParksHiddenTiles) {
    for (int i = 0; i < 12; ++i) {
        list->CreateThumbnail()->SetFileName(std::to_string(i));
    }
    list->resize(132 + 20 + 20 + 19, 400);
    list->UpdateScrollBar();
    EXPECT_EQ(list->ColumnCount(), 0) << "narrower than one tile and its margins";
    list->resize(20 + 20 + 3 * 152, 400);
    list->UpdateScrollBar();
    EXPECT_EQ(list->ColumnCount(), 3);
    EXPECT_EQ(list->Thumbnail(4)->pos(), QPoint(20 + 152, 20 + 170));
    // Four rows of 170 and the top margin do not fit in 400: the bar scrolls the rest.
    EXPECT_TRUE(list->ScrollBar()->isVisibleTo(list.get()));
    EXPECT_EQ(list->ScrollBar()->maximum(), 4 * 170 + 20 - 400);
    list->ScrollBar()->setValue(list->ScrollBar()->maximum());
    EXPECT_EQ(list->Thumbnail(0)->y(), -10 - 170) << "a tile scrolled out of sight is parked above";
    EXPECT_EQ(list->Thumbnail(3)->y(), 20 + 170 - 300) << "a tile partly in sight is shown";

    TThumbnail* first = list->Thumbnail(0);
    list->SelectThumbnail(first);
    list->SelectThumbnail(first);
    EXPECT_EQ(first->SelectionState, 1);
    list->SelectThumbnail(nullptr);
    EXPECT_EQ(first->SelectionState, 2);
    EXPECT_EQ(list->Selected(), nullptr);
}

TEST(GhostPicture, TheMarginsRepeatTheOutermostLines) {
    TBGRABitmap ghost(2, 2);
    ghost.SetPixel(0, 0, TBGRAPixel{1, 0, 0, 255});
    ghost.SetPixel(1, 0, TBGRAPixel{2, 0, 0, 255});
    ghost.SetPixel(0, 1, TBGRAPixel{3, 0, 0, 255});
    ghost.SetPixel(1, 1, TBGRAPixel{4, 0, 0, 255});
    const TBGRABitmap centred = CenterGhostPicture(ghost, 6, 4);
    // x0 = 2, y0 = 1: the top row copies the first row, the sides the outer columns.
    const int expected[4][6] = {
        {1, 1, 1, 2, 2, 2}, {1, 1, 1, 2, 2, 2}, {3, 3, 3, 4, 4, 4}, {3, 3, 3, 4, 4, 4}};
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 6; ++x) {
            EXPECT_EQ(centred.GetPixel(x, y).blue, expected[y][x]) << x << "," << y;
        }
    }
}

class PictureBrowserPanelTest : public ProgramFixture {
protected:
    void SetUp() override {
        ProgramFixture::SetUp();
        folder = home.Path() / "Shots";
        fs::create_directories(folder);
        UIModel()->SetApplicationPicturesPath(folder.string());
        window = std::make_unique<QWidget>();
        browserPanel = MakePanel(window.get(), "PanelBrowser", true, 0, 0);
        holder = MakePanel(browserPanel, "PanelBrowserMainHolder", true, 0, 0);
        viewWidget = new TImageViewWidget(window.get());
        panel = std::make_unique<TPictureBrowserPanel>(browserPanel, holder, *UIModel(), *CameraManager(),
                                                       viewWidget->View(), false);
        UIModel()->OnPictureExplorerPathChange = [this](TUIModel&) {
            panel->UIModelPictureExplorerPathChange();
        };
        window->resize(900, 600);
    }
    void TearDown() override {
        UIModel()->OnPictureExplorerPathChange = nullptr;
        panel.reset();
        window.reset();
        ProgramFixture::TearDown();
    }

    fs::path folder;
    std::unique_ptr<QWidget> window;
    TPanel* browserPanel = nullptr;
    TPanel* holder = nullptr;
    TImageViewWidget* viewWidget = nullptr;
    std::unique_ptr<TPictureBrowserPanel> panel;
};

TEST_F(PictureBrowserPanelTest, ANewExplorerPathOpensThePanelAndJoinsTheHistory) {
    WritePicture(folder / "a.jpg");
    const fs::path created = folder / "new" / "deeper";
    UIModel()->SetPictureExplorerPath(created.string());
    EXPECT_TRUE(fs::is_directory(created));
    EXPECT_TRUE(panel->IsOpen());
    EXPECT_EQ(panel->Browser().Folder(), created.string() + "/");
    UIModel()->SetPictureExplorerPath(folder.string());
    EXPECT_EQ(UIModel()->PictureBrowserHistory,
              (std::vector<std::string>{folder.string(), created.string()}));
    EXPECT_EQ(TileNames(panel->List()), std::vector<std::string>{"a.jpg"});
    panel->_lblBrowserDirButtonClick();
    ASSERT_EQ(panel->HistoryMenu()->actions().size(), 2);
    EXPECT_TRUE(panel->HistoryMenu()->actions()[0]->isChecked());
    panel->HistoryMenu()->actions()[1]->trigger();
    EXPECT_EQ(UIModel()->PictureExplorerPath(), created.string());

    panel->actOpenClosePictureBrowserExecute();
    EXPECT_FALSE(panel->IsOpen());
    EXPECT_FALSE(panel->Browser().Active());
}

TEST_F(PictureBrowserPanelTest, DeletingAPictureTakesItsMaskAndItsTile) {
    WritePicture(folder / "a.jpg");
    WriteText(folder / "a.jpg.mask", "mask");
    UIModel()->SetPictureExplorerPath(folder.string());
    TThumbnail* tile = panel->List().FindByName("a.jpg");
    ASSERT_NE(tile, nullptr);

    dialogs->Answers = {IDNO};
    panel->ThumbnailDelete(*tile);
    EXPECT_TRUE(fs::exists(folder / "a.jpg"));

    dialogs->Answers = {IDYES};
    panel->ThumbnailDelete(*panel->List().FindByName("a.jpg"));
    EXPECT_FALSE(fs::exists(folder / "a.jpg"));
    EXPECT_EQ(panel->List().Count(), 0);
    EXPECT_EQ(dialogs->Boxes.back().Text,
              "Are you sure you want to delete selected photo?\r\n\r\n" + (folder / "a.jpg").string());
    EXPECT_EQ(dialogs->Boxes.back().Caption, "Delete");
}

TEST_F(PictureBrowserPanelTest, RenamingAPresentationRenamesItsFolder) {
    const fs::path pages = folder / "Shoe" / "Presentation_for_Local_Computer";
    fs::create_directories(pages);
    WriteText(pages / "index.html", "QUILLANE");
    WritePicture(folder / "a.jpg");
    UIModel()->SetPictureExplorerPath(folder.string());
    std::string asked;
    panel->AskNewName = [&asked](const std::string&, std::string& value) {
        asked = value;
        value = value == "Shoe" ? "Boot" : "b";
        return true;
    };
    panel->ThumbnailRename(*panel->List().FindByName("Shoe"));
    EXPECT_EQ(asked, "Shoe") << "the presentation's own folder, named like its tile";
    EXPECT_TRUE(fs::exists(folder / "Boot" / "Presentation_for_Local_Computer" / "index.html"));
    panel->ThumbnailRename(*panel->List().FindByName("a.jpg"));
    EXPECT_EQ(asked, "a");
    EXPECT_TRUE(fs::exists(folder / "b.jpg"));
    std::vector<std::string> names = TileNames(panel->List());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"Boot", "b.jpg"}));

    // A name already taken is refused and the picture stays.
    WritePicture(folder / "c.jpg");
    panel->Browser().RefreshIncremental();
    panel->AskNewName = [](const std::string&, std::string& value) {
        value = "b";
        return true;
    };
    EXPECT_THROW(panel->ThumbnailRename(*panel->List().FindByName("c.jpg")), std::exception);
    EXPECT_TRUE(fs::exists(folder / "c.jpg"));
}

TEST_F(PictureBrowserPanelTest, DeletingAPresentationTakesItsWholeFolder) {
    const fs::path pages = folder / "Shoe" / "Presentation_for_Local_Computer";
    fs::create_directories(pages);
    fs::create_directories(folder / "Shoe" / "Presentation_for_Web");
    WriteText(pages / "index.html", "QUILLANE");
    UIModel()->SetPictureExplorerPath(folder.string());
    dialogs->Answers = {IDYES};
    panel->ThumbnailDelete(*panel->List().FindByName("Shoe"));
    EXPECT_EQ(dialogs->Boxes.back().Text, "Are you sure you want to delete selected object?\r\n\r\nShoe");
    EXPECT_FALSE(fs::exists(folder / "Shoe"));
    EXPECT_EQ(panel->List().Count(), 0);
}

TEST_F(PictureBrowserPanelTest, TheGhostIsSetCentredAndUnsetAgain) {
    WritePicture(folder / "small.png", 10, 10);
    UIModel()->SetPictureExplorerPath(folder.string());
    TVyxBGRAImageManipulation& view = viewWidget->View();
    TThumbnail& tile = *panel->List().FindByName("small.png");
    EXPECT_THROW(panel->ThumbnailSetGhost(tile), std::exception) << "the camera picture size is unknown";
    view.GetCameraImageDimension().SetDimension(40, 30);
    dialogs->Answers = {IDYES};
    panel->ThumbnailSetGhost(tile);
    EXPECT_TRUE(panel->ThumbnailGhostState(tile));
    EXPECT_EQ(dialogs->Boxes.back().Text, "Ghost image is smaller than Live View. Do you want to center it?");
    panel->ThumbnailSetGhost(tile);
    EXPECT_FALSE(panel->ThumbnailGhostState(tile));
    dialogs->Answers = {IDCANCEL};
    panel->ThumbnailSetGhost(tile);
    EXPECT_FALSE(panel->ThumbnailGhostState(tile));
}

} // namespace
