#include "core/testing/temp_home.h"
#include "imageview/operation_file.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <sstream>

namespace fs = std::filesystem;

namespace {

std::string ReadAll(const fs::path& path) {
    std::ifstream file(path, std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

void WriteAll(const fs::path& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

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

TEST(OperationKeys, TypedValuesNameTheKeyThatIsWrong) {
    const TJSONObject o = TJSONObject::parse(
        R"({"Int": 7, "Neg": -3, "Whole": 4.0, "Half": 4.5, "Big": 300, "Text": "x", "Flag": true,
            "Obj": {"X": 1}, "Null": null, "Fixed": 1.2345, "Huge": 1e300})");
    EXPECT_EQ(JSONInteger(o, "Int", 0, 255), 7);
    EXPECT_EQ(JSONInteger(o, "Neg", INT32_MIN, INT32_MAX), -3);
    EXPECT_EQ(JSONInteger(o, "Whole", 0, 255), 4);
    EXPECT_EQ(JSONNumber(o, "Int"), 7.0);
    EXPECT_EQ(JSONText(o, "Text"), "x");
    EXPECT_TRUE(JSONBoolean(o, "Flag"));
    EXPECT_EQ(JSONInteger(JSONObjectMember(o, "Obj"), "X", 0, 1), 1);
    EXPECT_EQ(JSONFixed(o, "Fixed"), 12345);
    EXPECT_EQ(JSONFixed(o, "Int"), 70000);
    EXPECT_EQ(FixedToJSON(12345), 1.2345);

    const std::pair<std::function<void()>, const char*> failures[] = {
        {[&] { JSONInteger(o, "Missing", 0, 1); }, "the key \"Missing\" is missing"},
        {[&] { JSONInteger(o, "Big", 0, 255); }, "the key \"Big\" is out of range (300, expected 0 to 255)"},
        {[&] { JSONInteger(o, "Neg", 0, 255); }, "the key \"Neg\" is out of range"},
        {[&] { JSONInteger(o, "Half", 0, 255); }, "the key \"Half\" is no integer but 4.5"},
        {[&] { JSONInteger(o, "Text", 0, 255); }, "the key \"Text\" is no integer but string"},
        {[&] { JSONNumber(o, "Null"); }, "the key \"Null\" is no number but null"},
        {[&] { JSONBoolean(o, "Int"); }, "the key \"Int\" is no Boolean but number"},
        {[&] { JSONText(o, "Flag"); }, "the key \"Flag\" is no text but boolean"},
        {[&] { JSONObjectMember(o, "Int"); }, "the key \"Int\" is no object but number"},
        {[&] { JSONFixed(o, "Huge"); }, "the key \"Huge\" is out of range"},
        {[&] { JSONMember(TJSONObject::array(), "Name"); }, "the operation is not a JSON object"},
        {[&] { JSONMember(o, "int"); }, "the key \"int\" is missing"}, // keys are case-sensitive
    };
    for (const auto& [call, expected] : failures)
        EXPECT_EQ(ErrorOf<TOperationKeyException>(call).rfind(expected, 0), 0u)
            << ErrorOf<TOperationKeyException>(call);
}

TEST(OperationKeys, ColourText) {
    EXPECT_EQ(ColorToText(BGRA(150, 150, 150, 255)), "969696FF");
    EXPECT_EQ(ColorToText(BGRA(1, 0xAB, 0, 0x0F)), "01AB000F");
    EXPECT_EQ(TextToColor("01ab000F", BGRABlack), BGRA(1, 0xAB, 0, 0x0F));
    for (const char* bad : {"", "969696", "969696FF0", "96969GFF", " 969696F"})
        EXPECT_EQ(TextToColor(bad, BGRA(1, 2, 3, 4)), BGRA(1, 2, 3, 4)) << bad;
}
