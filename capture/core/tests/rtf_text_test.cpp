#include "core/rtf_text.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

TEST(RtfText, ShowsTextStylesAndCharactersAndLeavesTablesOut) {
    struct TCase {
        const char* Rtf;
        const char* Html;
    };
    const TCase cases[] = {
        {"{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}{\\colortbl;\\red0\\green0\\blue0;}Plain\\par next}",
         "Plain<br>\nnext"},
        {"{\\rtf1 a {\\b bold} \\i it\\i0  b}", "a <b>bold</b> <i>it</i> b"},
        {"{\\rtf1\\uc1 Zdj\\u281?cie \\u-3913?}", "Zdjęcie \xEF\x82\xB7"},
        {"{\\rtf1\\ansi\\ansicpg1250 \\'b9\\'e6}", "ąć"},
        {"{\\rtf1 \\{x\\} a\\\\b <&>}", "{x} a\\b &lt;&amp;&gt;"},
        {"{\\rtf1{\\*\\generator Writer;}{\\info{\\title T}}shown}", "shown"},
        {"not rtf\n<b>", "not rtf<br>\n&lt;b&gt;"},
    };
    for (const TCase& c : cases) {
        EXPECT_EQ(RtfToHtml(c.Rtf), c.Html) << c.Rtf;
    }
}

TEST(RtfText, TheAboutBoxPagesOfTheProgramFolderReadInBothLanguages) {
    for (const char* page : {"license", "credits", "changelog"}) {
        for (const std::string lang : {"en", "pl"}) {
            const std::string file = std::string(KAVENDA_PROGRAM_DIR) + "/" + page + "_" + lang + ".rtf";
            std::ifstream in(file, std::ios::binary);
            ASSERT_TRUE(in) << file;
            std::ostringstream rtf;
            rtf << in.rdbuf();
            const std::string html = RtfToHtml(rtf.str());
            EXPECT_EQ(html.find('\\'), std::string::npos) << file;
            EXPECT_EQ(html.rfind("<b>", 0), 0u) << "opens with its bold title: " << file;
            if (lang == "pl") {
                EXPECT_NE(html.find("ę"), std::string::npos) << file;
            }
        }
    }
}
