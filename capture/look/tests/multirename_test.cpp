#include "dialog_fixture.h"
#include "look/bgra_controls.h"
#include "look/form_support.h"
#include "look/multirename_form.h"

#include <QClipboard>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QTreeWidget>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

namespace fs = std::filesystem;

namespace {

using Strings = std::vector<std::string>;

TEST(MultirenameFiles, SizeTexts) {
    const std::pair<std::uint64_t, const char*> cases[] = {
        {0, "0 B"},
        {1023, "1023 B"},
        {1024, "1.00 KB"},
        {1536, "1.50 KB"},
        {1048576, "1.00 MB"},
        {5u * 1073741824ull / 2, "2.50 GB"},
        {1ull << 40, "1.00 TB"},
    };
    for (const auto& [size, text] : cases) {
        EXPECT_EQ(FormatFileSize(size), text) << size;
    }
}

TEST(MultirenameFiles, NewNamesFromPatterns) {
    struct TCase {
        const char* File;
        const char* Name;
        const char* Extension;
        int Digits;
        int Counter;
        const char* Result;
    };
    const TCase cases[] = {
        {"a.JPG", "Ring[c]", "", 3, 1, "Ring001.JPG"},
        {"a.JPG", "Ring[C]", "", 3, 12, "Ring012.JPG"},
        {"IMG_0001.png", "[n]-[c]", "", 4, 7, "IMG_0001-0007.png"},
        {"x.tar.gz", "[c]", "[e]", 3, 1000, "1000.gz"},
        {"shot.jpeg", "[N]", "[E].bak", 3, 1, "shot.jpeg.bak"},
        {"README", "Ring[c]", "", 3, 2, "Ring002"}, // no extension: no trailing dot
    };
    for (const TCase& c : cases) {
        EXPECT_EQ(MakeNewFileName(c.File, c.Name, c.Extension, c.Digits, c.Counter), c.Result) << c.File;
    }
}

std::vector<TRenameRow> RowsOf(int count) {
    std::vector<TRenameRow> rows;
    for (int i = 0; i < count; ++i) {
        rows.push_back({"p" + std::to_string(i) + ".jpg", "", ""});
    }
    return rows;
}

TEST(MultirenameFiles, DigitsFollowTheNumberOfPictures) {
    std::string selectedNew;
    std::vector<TRenameRow> rows = RowsOf(999);
    EXPECT_EQ(UpdateNewNames(rows, "Ring", 1, 1, "p4.jpg", selectedNew), 3);
    EXPECT_EQ(rows.front().NewName, "Ring001.jpg");
    EXPECT_EQ(rows.back().NewName, "Ring999.jpg");
    EXPECT_EQ(selectedNew, "Ring005.jpg");
    rows = RowsOf(1000);
    EXPECT_EQ(UpdateNewNames(rows, "", 1, 1, "", selectedNew), 4);
    EXPECT_EQ(rows.front().NewName, "0001.jpg");
    EXPECT_EQ(rows.back().NewName, "1000.jpg");
    rows = RowsOf(3);
    UpdateNewNames(rows, "S", 10, 5, "", selectedNew);
    EXPECT_EQ(rows[2].NewName, "S020.jpg");
}

struct TPicturesFolder : TDialogFixture {
    std::string folder;
    void SetUp() override {
        TDialogFixture::SetUp();
        folder = Home() + "/shots";
        fs::create_directories(folder);
    }
    void Write(const std::string& name, const std::string& content = "x") {
        std::ofstream(folder + "/" + name) << content;
    }
    Strings Names() const {
        Strings names;
        for (const auto& entry : fs::directory_iterator(folder)) {
            names.push_back(entry.path().filename().string());
        }
        std::sort(names.begin(), names.end());
        return names;
    }
};

TEST_F(TPicturesFolder, ListsPlainVisibleFilesByName) {
    Write("b.jpg", "12345");
    Write("A.jpg");
    Write(".hidden.jpg");
    fs::create_directories(folder + "/c.jpg.mask");
    const std::vector<TFoundFile> files = ListFolderFiles(folder);
    ASSERT_EQ(files.size(), 2u);
    EXPECT_EQ(files[0].FileName, "A.jpg");
    EXPECT_EQ(files[1].FileName, "b.jpg");
    EXPECT_EQ(files[1].Extension, "jpg");
    EXPECT_EQ(files[1].Size, 5u);
    EXPECT_EQ(files[1].FullName, folder + "/b.jpg");
    EXPECT_TRUE(ListFolderFiles(folder + "/missing").empty());
}

TEST_F(TPicturesFolder, RenamesWithMasksAndReplacesNothing) {
    Write("a.jpg");
    Write("b.jpg");
    fs::create_directories(folder + "/b.jpg.mask");
    Write("Ring001.jpg", "kept"); // already bears its new name
    Write("Ring003.jpg", "other");
    std::vector<TRenameRow> rows{{"Ring001.jpg", "Ring001.jpg", ""},
                                 {"a.jpg", "Ring002.jpg", ""},
                                 {"b.jpg", "Ring003.jpg", ""}}; // taken by another picture
    std::vector<std::string> renamed;
    EXPECT_EQ(RenameRows(folder, rows, &renamed), 1);
    EXPECT_EQ(renamed, Strings{"a.jpg"});
    EXPECT_EQ(Names(), (Strings{"Ring001.jpg", "Ring002.jpg", "Ring003.jpg", "b.jpg", "b.jpg.mask"}));
    std::ifstream other(folder + "/Ring003.jpg");
    std::string content;
    other >> content;
    EXPECT_EQ(content, "other");

    rows = {{"b.jpg", "Ring004.jpg", ""}};
    EXPECT_EQ(RenameRows(folder, rows, nullptr), 1);
    EXPECT_TRUE(fs::is_directory(folder + "/Ring004.jpg.mask"));
}

// Waits for the listing thread's reports to arrive.
bool WaitFor(const std::function<bool()>& done) {
    QElapsedTimer clock;
    clock.start();
    while (!done() && clock.elapsed() < 5000) {
        QCoreApplication::processEvents();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return done();
}

TEST_F(TPicturesFolder, DialogListsRenamesAndFollowsThePicture) {
    Write("x.jpg", "abc");
    Write("y.png");
    Write("z.JPG");
    EXPECT_THROW(TMultirenameForm(nullptr, ""), std::invalid_argument);

    auto form = CreateForm<TMultirenameForm>(nullptr, folder + "/y.png");
    EXPECT_EQ(form->Folder, folder);
    EXPECT_EQ(form->SelectedFileName, "y.png");
    // Nothing can be renamed before the whole folder is listed.
    EXPECT_FALSE(form->btnRename->isEnabled());
    EXPECT_FALSE(form->edtPrefix->isEnabled());
    ASSERT_TRUE(
        WaitFor([&] { return form->lvFileList->topLevelItemCount() == 3 && !form->Thread()->Busy(); }));
    ASSERT_TRUE(WaitFor([&] { return form->NewSelectedFileName == "002.png"; }));
    EXPECT_TRUE(form->btnRename->isEnabled());
    form->show();
    EXPECT_EQ(form->StatusPanel->text().toStdString(), "Folder: " + folder);
    EXPECT_EQ(form->lvFileList->topLevelItem(0)->text(2), "3 B");

    QGuiApplication::clipboard()->setText("a/../b");
    QTest::keyClick(form->edtPrefix, Qt::Key_V, Qt::ControlModifier); // no way out of the folder
    EXPECT_EQ(form->edtPrefix->text(), "a..b");
    form->edtPrefix->clear();
    QTest::keyClicks(form->edtPrefix, "Ri ng/");
    EXPECT_EQ(form->edtPrefix->text(), "Ring");
    EXPECT_EQ(form->lvFileList->topLevelItem(2)->text(1), "Ring003.JPG");
    EXPECT_EQ(form->NewSelectedFileName, "Ring002.png");

    Strings followed;
    int completed = -1;
    form->OnSelectedFileRenamed = [&](TMultirenameForm*, const std::string& name) {
        followed.push_back(name);
    };
    form->OnRenameCompleted = [&](TMultirenameForm*, int count) { completed = count; };
    form->btnRenameClick();
    EXPECT_EQ(completed, 3);
    EXPECT_EQ(followed, Strings{folder + "/Ring002.png"});
    EXPECT_EQ(form->SelectedFileName, "Ring002.png");
    EXPECT_EQ(Names(), (Strings{"Ring001.jpg", "Ring002.png", "Ring003.JPG"}));
    EXPECT_EQ(form->StatusPanel->text(), "Completed. You can close the window.");
    EXPECT_TRUE(form->Timer1.isActive());
    EXPECT_FALSE(form->btnRename->isEnabled());
    ASSERT_TRUE(WaitFor([&] { return form->btnRename->isEnabled(); })); // listed again
    EXPECT_EQ(form->lvFileList->topLevelItem(0)->text(0), "Ring001.jpg");
    form->Timer1Timer();
    EXPECT_EQ(form->StatusPanel->text().toStdString(), "Folder: " + folder);
    form->btnCloseClick();
    EXPECT_EQ(form->result(), mrOk);
}

TEST_F(TPicturesFolder, ClosingWithoutRenamingAnswersClose) {
    Write("a.jpg");
    auto form = CreateForm<TMultirenameForm>(nullptr, folder);
    EXPECT_TRUE(form->SelectedFileName.empty());
    form->show();
    form->reject();
    EXPECT_EQ(form->result(), mrClose);
}

} // namespace
