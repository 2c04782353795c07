#include "core/testing/temp_home.h"
#include "imageview/operation_file.h"
#include "imageview/tests/file_text.h"

#include <gtest/gtest.h>

namespace fs = std::filesystem;

namespace {

// The message of the exception the call throws, empty when it throws none.
template <class E, class F> std::string ErrorOf(F&& call) {
    try {
        call();
    } catch (const E& e) {
        return e.what();
    }
    return "";
}

} // namespace

TEST(OperationFile, WritesOneLineAndReadsTheFirstMemberBack) {
    TTempHome dir;
    const std::string name = (dir.Path() / "operations.json").string();
    TJSONObject operations = TJSONObject::array();
    operations.push_back(TJSONObject{{"Name", "Reflection"}, {"PositionFromTop", 0.5}, {"Intensity", 1}});
    WriteOperationFile(name, operations);
    EXPECT_EQ(ReadAll(name), R"({"Operations":[{"Name":"Reflection","PositionFromTop":0.5,"Intensity":1}]})");
    EXPECT_EQ(ReadOperationFile(name), operations);
    // Key order is kept on reading, and the root's member may have any name.
    WriteAll(name, "\xEF\xBB\xBF{ \"Other\" : [ {\"Name\":\"B\", \"A\":1} ] }");
    EXPECT_EQ(ReadOperationFile(name)[0].begin().key(), "Name");
    EXPECT_EQ(fs::directory_iterator(dir.Path())->path().filename(), "operations.json"); // no leftovers
}

TEST(OperationFile, UnreadableFilesSayWhy) {
    TTempHome dir;
    const std::string name = (dir.Path() / "operations.json").string();
    EXPECT_NE(ErrorOf<TOperationFileException>([&] { ReadOperationFile(name); }).find("cannot be opened"),
              std::string::npos);
    const std::pair<const char*, const char*> cases[] = {
        {"{\"Operations\": [", "is not valid JSON"},
        {"", "is not valid JSON"},
        {"[1, 2]", "holds no list of operations"},
        {"{}", "holds no list of operations"},
        {"{\"Operations\": {\"Name\": \"Crop\"}}", "holds no list of operations"},
    };
    for (const auto& [text, expected] : cases) {
        WriteAll(name, text);
        const std::string error = ErrorOf<TOperationFileException>([&] { ReadOperationFile(name); });
        EXPECT_NE(error.find(expected), std::string::npos) << text << ": " << error;
        EXPECT_NE(error.find(name), std::string::npos) << error;
    }
}

TEST(OperationFile, AFailedWriteLeavesTheOldFile) {
    TTempHome dir;
    const fs::path name = dir.Path() / "operations.json";
    WriteAll(name, "old");
    TJSONObject bad = TJSONObject::array();
    bad.push_back(TJSONObject{{"FileName", "\xFF\xFE"}}); // not UTF-8: cannot be written as JSON
    EXPECT_THROW(WriteOperationFile(name.string(), bad), TOperationFileException);
    EXPECT_EQ(ReadAll(name), "old");

    // A target the system refuses to replace (a folder).
    fs::create_directories(dir.Path() / "taken" / "inside");
    EXPECT_THROW(WriteOperationFile((dir.Path() / "taken").string(), TJSONObject::array()),
                 TOperationFileException);
    EXPECT_TRUE(fs::is_directory(dir.Path() / "taken" / "inside"));
    EXPECT_THROW(
        WriteOperationFile((dir.Path() / "missing" / "operations.json").string(), TJSONObject::array()),
        TOperationFileException);
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.Path()), fs::directory_iterator()), 2); // nothing left
}

TEST(OperationKeys, ColourText) {
    EXPECT_EQ(ColorToText(BGRA(150, 150, 150, 255)), "969696FF");
    EXPECT_EQ(ColorToText(BGRA(1, 0xAB, 0, 0x0F)), "01AB000F");
    EXPECT_EQ(TextToColor("01ab000F", BGRABlack), BGRA(1, 0xAB, 0, 0x0F));
    for (const char* bad : {"", "969696", "969696FF0", "96969GFF", " 969696F"})
        EXPECT_EQ(TextToColor(bad, BGRA(1, 2, 3, 4)), BGRA(1, 2, 3, 4)) << bad;
}
