#include "artwork_table.h"

#include <gtest/gtest.h>

TEST(ArtworkTable, ReadsColoursSizesLayersAndComments) {
    const auto entries = ParseArtworkTable("# a comment\n"
                                           "colour accent #EB8D36   # trailing comment\n"
                                           "colour backing #000000A8\n"
                                           "colour text #E6E6E6\n"
                                           "\n"
                                           "ZoomOverlay 32x64 frame@backing mdi:magnify@accent*0.8 # zoom\n"
                                           "imgError 64 breeze:status/64/dialog-error@own\n"
                                           "imgCameraTool 40 mdi:camera\n");
    ASSERT_EQ(entries.size(), 3u);
    const TArtworkEntry& zoom = entries[0];
    EXPECT_EQ(zoom.Name, "ZoomOverlay");
    EXPECT_EQ(zoom.Width, 32);
    EXPECT_EQ(zoom.Height, 64);
    EXPECT_EQ(zoom.Line, 6);
    ASSERT_EQ(zoom.Layers.size(), 2u);
    EXPECT_EQ(zoom.Layers[0].Kind, "frame");
    EXPECT_EQ(zoom.Layers[0].Color, QColor(0, 0, 0, 0xA8));
    EXPECT_EQ(zoom.Layers[1].Source, "magnify");
    EXPECT_EQ(zoom.Layers[1].Color, QColor(0xEB, 0x8D, 0x36));
    EXPECT_DOUBLE_EQ(zoom.Layers[1].Scale, 0.8);
    EXPECT_FALSE(entries[1].Layers[0].Color.isValid()) << "own colours";
    EXPECT_EQ(entries[1].Layers[0].Source, "status/64/dialog-error");
    EXPECT_EQ(entries[2].Width, 40);
    EXPECT_EQ(entries[2].Layers[0].Color, QColor(0xE6, 0xE6, 0xE6)) << "text is the default colour";
}

TEST(ArtworkTable, RejectsWhatItCannotReadNamingTheLine) {
    const char* bad[] = {
        "colour text #E6E6E6\nimgA 40 mdi:camera@nosuch\n",   // unknown colour
        "colour text #E6E6E6\nimgA 40 star:camera\n",          // unknown kind
        "colour text #E6E6E6\nimgA 40 mdi\n",                  // glyph without a source
        "colour text #E6E6E6\nimgA 0 mdi:camera\n",            // bad size
        "colour text #E6E6E6\nimgA 40x mdi:camera\n",          // bad size
        "colour text #E6E6E6\nimgA 40\n",                      // no layer
        "colour text #E6E6E6\nimgA 40 mdi:a\nIMGA 40 mdi:b\n", // same name in another case
        "colour text #E6E6E6\nimgA 40 mdi:camera*9\n",         // scale out of range
        "colour text E6E6E6\n",                                // colour without #
    };
    for (const char* text : bad) {
        try {
            ParseArtworkTable(text);
            ADD_FAILURE() << "accepted: " << text;
        } catch (const TArtworkTableError& error) {
            EXPECT_NE(std::string(error.what()).find("line "), std::string::npos) << error.what();
        }
    }
}
