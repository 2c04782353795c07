#include "editor/editor_command_line.h"

#include <gtest/gtest.h>

namespace {

struct TCase {
    std::vector<std::string> Arguments;
    TEditorMode Mode;
    std::string Picture;
    std::string Load;
    std::string Save;
};

const TCase Cases[] = {

    TCase{{}, emNormal, "", "", ""}, TCase{{"e", "/p/a.jpg", "extra", "more"}, emNormal, "/p/a.jpg", "", ""},
    TCase{{"whatever", "/p/a.jpg"}, emNormal, "/p/a.jpg", "", ""},
    TCase{{"mim", "/w/f1.JPG", "/w/operations.json"}, emMultiImage, "/w/f1.JPG", "", "/w/operations.json"},
    TCase{{"MIM", "/w/f1.jpg"}, emMultiImage, "/w/f1.jpg", "", ""},
    TCase{{"tg", "/w/f1.jpg"}, emVideoCreator, "/w/f1.jpg", "", "/w/operations.json"},
    TCase{{"tg", "/w/f1.jpg", "   "}, emVideoCreator, "/w/f1.jpg", "", "/w/operations.json"},
    TCase{{"Tg", "/w/f1.jpg", " /x/ops.json"}, emVideoCreator, "/w/f1.jpg", "", " /x/ops.json"},
    TCase{{"tge", "/w/f1.jpg", " /w/operations.json "},
          emVideoCreator,
          "/w/f1.jpg",
          "/w/operations.json",
          "/w/operations.json"},
    TCase{{"tge", "/w/f1.jpg", "/w/in.json", "/w/out.json"},
          emVideoCreator,
          "/w/f1.jpg",
          "/w/in.json",
          "/w/out.json"},
    // The translation service's options are no positions, wherever they stand.
    TCase{{"tg", "/w/f1.jpg", "--lang", "pl"}, emVideoCreator, "/w/f1.jpg", "", "/w/operations.json"},
    TCase{{"-l", "pl", "mim", "/w/f1.jpg", "/w/o.json"}, emMultiImage, "/w/f1.jpg", "", "/w/o.json"}};

TEST(EditorCommandLine, ModesAndFiles) {
    for (const TCase& c : Cases) {
        std::string arguments;
        for (const std::string& argument : c.Arguments)
            arguments += "[" + argument + "]";
        SCOPED_TRACE(arguments);
        const TEditorCommandLine line = ParseEditorCommandLine("/opt/Imprella", c.Arguments);
        EXPECT_EQ(line.EditorMode, c.Mode);
        EXPECT_EQ(line.PicturePath, c.Picture);
        EXPECT_EQ(line.OperationsFileToLoad, c.Load);
        EXPECT_EQ(line.OperationsFileToSave, c.Save);
    }
}

TEST(EditorCommandLine, EveryArgumentIsLoggedNumberedFromTheProgram) {
    const TEditorCommandLine line =
        ParseEditorCommandLine("/opt/Imprella", {"e", "/p/a b.jpg", "--lang", "pl"});
    EXPECT_EQ(line.Mode, "E");
    EXPECT_EQ(line.LogLines, (std::vector<std::string>{"Param 1: \"/opt/Imprella\"", "Param 2: \"e\"",
                                                       "Param 3: \"/p/a b.jpg\"", "Param 4: \"--lang\"",
                                                       "Param 5: \"pl\""}));
    EXPECT_TRUE(ParseEditorCommandLine("/opt/Imprella", {}).LogLines.empty());
}

} // namespace
