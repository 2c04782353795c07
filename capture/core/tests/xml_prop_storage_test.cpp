#include "core/file_utils.h"
#include "core/testing/temp_home.h"
#include "core/xml_prop_storage.h"

#include <gtest/gtest.h>

#include <fstream>

namespace {

void WriteText(const std::filesystem::path& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

} // namespace

TEST(XMLPropStorage, SavesItsOwnNodeAndKeepsWhatOthersStoredInTheFile) {
    TTempHome home;
    const std::string file = (home.Path() / "Kavenda.xml").string();
    WriteText(file, "<?xml version=\"1.0\"?><CONFIG><Settings><AppVersion Value=\"5.1\"/>"
                    "<AutoCrop><Border Value=\"7\"/></AutoCrop></Settings></CONFIG>");

    TXMLPropStorage form;
    form.SetFileName(file);
    form.SetRootNodePath("TVideoCreatorForm");
    ASSERT_TRUE(form.Restore());
    EXPECT_FALSE(form.HasValue("VideoCreatorForm_Top"));
    form.WriteInteger("VideoCreatorForm_Top", 120);
    form.WriteString("chbAuto_Checked", "True");
    form.Save();

    TXMLPropStorage settings;
    settings.SetFileName(file);
    settings.SetRootNodePath("Settings");
    ASSERT_TRUE(settings.Restore());
    EXPECT_EQ(settings.ReadString("AppVersion", ""), "5.1");
    EXPECT_EQ(settings.ReadInteger("AutoCrop.Border", 0), 7);
    EXPECT_FALSE(settings.HasValue("VideoCreatorForm_Top"));

    TXMLPropStorage again;
    again.SetFileName(file);
    again.SetRootNodePath("TVideoCreatorForm");
    ASSERT_TRUE(again.Restore());
    EXPECT_EQ(again.ReadInteger("VideoCreatorForm_Top", -1), 120);
    EXPECT_EQ(again.ReadString("chbAuto_Checked", ""), "True");
    EXPECT_NE(ReadFileText(file).find("<VideoCreatorForm_Top Value=\"120\""), std::string::npos);
    // The file holds account tokens: only its owner may read it, also when it was readable before.
    EXPECT_EQ(std::filesystem::status(file).permissions() & std::filesystem::perms::all,
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
}

TEST(XMLPropStorage, WritesBetweenRestoreAndSaveOfAnotherStorageAreNotLost) {
    TTempHome home;
    const std::string file = (home.Path() / "Kavenda.xml").string();
    TXMLPropStorage first;
    TXMLPropStorage second;
    for (TXMLPropStorage* storage : {&first, &second}) {
        storage->SetFileName(file);
        storage->SetRootNodePath("Settings");
        storage->Restore();
    }
    first.WriteString("A", "1");
    second.WriteString("B", "2");
    first.Save();
    second.Save();

    TXMLPropStorage reader;
    reader.SetFileName(file);
    reader.SetRootNodePath("Settings");
    reader.Restore();
    EXPECT_EQ(reader.ReadString("A", ""), "1");
    EXPECT_EQ(reader.ReadString("B", ""), "2");
}

TEST(XMLPropStorage, MissingAndDamagedFilesGiveNoValuesAndADamagedOneIsNotOverwritten) {
    TTempHome home;
    const std::string file = (home.Path() / "Kavenda.xml").string();
    TXMLPropStorage storage;
    storage.SetFileName(file);
    storage.SetRootNodePath("TInfoWindowForm");
    EXPECT_TRUE(storage.Restore());
    EXPECT_EQ(storage.ReadInteger("InfoWindowForm_Top", -1), -1);

    for (const std::string damaged : {"<CONFIG><Settings>", "<other/>"}) {
        WriteText(file, damaged);
        EXPECT_FALSE(storage.Restore()) << damaged;
        storage.WriteInteger("InfoWindowForm_Top", 5);
        EXPECT_THROW(storage.Save(), std::runtime_error) << damaged;
        EXPECT_EQ(ReadFileText(file), damaged);
    }
}

TEST(XMLPropStorage, AValueThatIsNoIntegerReadsAsTheDefault) {
    TTempHome home;
    const std::string file = (home.Path() / "Kavenda.xml").string();
    WriteText(file, "<CONFIG><F><A Value=\"12x\"/><B Value=\"\"/><C Value=\"-3\"/></F></CONFIG>");
    TXMLPropStorage storage;
    storage.SetFileName(file);
    storage.SetRootNodePath("F");
    storage.Restore();
    EXPECT_EQ(storage.ReadInteger("A", -1), -1);
    EXPECT_EQ(storage.ReadInteger("B", -1), -1);
    EXPECT_EQ(storage.ReadInteger("C", -1), -3);
}

TEST(XMLPropStorage, KeysDifferingOnlyInLetterCaseNameTheSameValue) {
    TTempHome home;
    const std::string file = (home.Path() / "Kavenda.xml").string();
    WriteText(file, "<CONFIG><Settings><UseStandby Value=\"False\"/><AutoCrop><Border Value=\"7\"/></AutoCrop>"
                    "</Settings></CONFIG>");
    TXMLPropStorage storage;
    storage.SetFileName(file);
    storage.SetRootNodePath("settings");
    ASSERT_TRUE(storage.Restore());
    EXPECT_EQ(storage.ReadString("USESTANDBY", ""), "False");
    EXPECT_EQ(storage.ReadInteger("autocrop.border", 0), 7);
    EXPECT_TRUE(storage.HasValue("useStandby"));

    storage.WriteString("usestandby", "True");
    storage.WriteInteger("AUTOCROP.BORDER", 9);
    storage.WriteString("NewKey", "x");
    storage.WriteString("NEWKEY", "y");
    storage.Save();
    const std::string text = ReadFileText(file);
    EXPECT_NE(text.find("<UseStandby Value=\"True\""), std::string::npos) << text;
    EXPECT_NE(text.find("<Border Value=\"9\""), std::string::npos) << text;
    EXPECT_NE(text.find("<NewKey Value=\"y\""), std::string::npos) << text;
    EXPECT_EQ(text.find("usestandby"), std::string::npos) << text;
    EXPECT_EQ(text.find("NEWKEY"), std::string::npos) << text;
    EXPECT_EQ(text.find("<settings"), std::string::npos) << text;
}
