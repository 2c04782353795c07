#include "look/md_label.h"

#include <gtest/gtest.h>

#include <QTest>

#include <string>
#include <vector>

namespace {

constexpr TColor LabelColor = 0x123456;

TMDParseResult Parse(const QString& caption) {
    return ParseMarkup(caption, 0, LabelColor, 9, TMDLinkFont{}, TMDLinkFont{});
}

// The texts of the words; spaces as "_", breaks as "|", tabs as "\t", digit spaces as "#".
std::vector<std::string> Texts(const std::vector<TWordInfo>& words) {
    std::vector<std::string> texts;
    for (const TWordInfo& word : words) {
        switch (word.Kind) {
        case TMDWordKind::Space:
            texts.push_back("_");
            break;
        case TMDWordKind::Break:
            texts.push_back("|");
            break;
        case TMDWordKind::Tab:
            texts.push_back("\t" + std::to_string(word.TabPosition));
            break;
        case TMDWordKind::DigitSpace:
            texts.push_back("#");
            break;
        default:
            texts.push_back(word.Text.toStdString());
            break;
        }
    }
    return texts;
}

using Strings = std::vector<std::string>;

TEST(MarkupParser, WordsSpacesAndStyles) {
    const TMDParseResult styled = Parse("a<b>b</b>c");
    EXPECT_EQ(Texts(styled.Words), (Strings{"a", "b", "c"}));
    EXPECT_EQ(styled.Words[1].Style, fsBold);
    EXPECT_EQ(styled.Words[2].Style, 0u);
    EXPECT_EQ(Texts(Parse("a b").Words), (Strings{"a", "_", "b"}));
    EXPECT_EQ(Texts(Parse("a\r\n\tb").Words), (Strings{"a", "_", "b"}));
    EXPECT_EQ(Parse("a\r\n\tb").Words[1].Text, " \t"); // line feed as a space, carriage return dropped
    const TMDParseResult nested = Parse("<b><b>x</b>y");
    EXPECT_EQ(nested.Words[1].Style, 0u); // no nesting
    EXPECT_EQ(Parse("<I><u><s>z").Words[0].Style, fsItalic | fsUnderline | fsStrikeOut);
}

TEST(MarkupParser, TagsThatBreakTheirSyntaxShowLiterally) {
    struct TCase {
        const char* Caption;
        Strings Texts;
    };
    const TCase cases[] = {
        {"<x>", {"<x>"}},
        {"<b x>", {"<b", "_", "x>"}},
        {"<b >", {"<b", "_", ">"}},
        {"<c:nonsense>x", {"<c:nonsense>x"}},
        {"< b>y", {"y"}}, // a blank after "<" is allowed
        {"</ b>y", {"y"}},
        {"<tF:20>x", {"<tF:20>x"}}, // the f of "tf" is lower case
        {"abc<b", {"abc"}},         // an unfinished tag at the end is dropped
        {"x<br>", {"x", "|"}},
        {"x<dsp>", {"x"}}, // decided after ">" at the very end: no token
        {"<dsp>x", {"#", "x"}},
        {"<t:12345>x", {"", "x"}}, // too many digits: the tag disappears
        {"<t:$20>x", {"\t32", "x"}},
        {"<tf:40>x", {"\t40", "x"}},
        {"<c:clRed >x", {"x"}}, // one blank before ">" after a value
        {"<c:clRed  >x", {"<c:clRed", "_", ">x"}},
    };
    for (const TCase& c : cases) {
        EXPECT_EQ(Texts(Parse(c.Caption).Words), c.Texts) << c.Caption;
    }
    EXPECT_TRUE(Parse("<tf:40>x").Words[0].TabMargin);
}

TEST(MarkupParser, ColoursSizesAndBackgrounds) {
    const TMDParseResult colours = Parse("<c:$FF>red</c> <c:clBlue>blue</c>");
    EXPECT_EQ(colours.Words.front().FontColor, 0x0000FFu);
    EXPECT_EQ(colours.Words.back().FontColor, 0xFF0000u);
    EXPECT_EQ(colours.Words[1].FontColor, LabelColor);
    EXPECT_EQ(Parse("<c:$1234567>x</c>").Words.back().FontColor, LabelColor);
    EXPECT_EQ(Parse("</c>x").Words.back().FontColor, LabelColor);
    EXPECT_EQ(Parse("<fc:255>x").Words.back().FontColor, 0x0000FFu);
    EXPECT_EQ(Parse("<c:$FF0000>x").Words.back().FontColor, 0xFF0000u);
    EXPECT_EQ(Parse("<c:$ABC>x").Words.back().FontColor, 0x0ABCu);
    EXPECT_EQ(Parse("<c:123456789>x").Words.back().FontColor, LabelColor); // nine digits

    const TMDParseResult sized = Parse("<fs:14>big</fs>small<bc:clYellow>marked</bc>");
    EXPECT_EQ(sized.Words[0].FontSize, 14);
    EXPECT_EQ(sized.Words[1].FontSize, 9);
    EXPECT_EQ(sized.Words[2].BackgroundColor, 0x00FFFFu);
    EXPECT_EQ(sized.Words[0].BackgroundColor, clNone);
    EXPECT_EQ(Texts(Parse("<fs:1234>x").Words), (Strings{"", "x"}));
}

TEST(MarkupParser, CharacterReferences) {
    struct TCase {
        const char* Text;
        const char16_t* Decoded;
    };
    const TCase cases[] = {
        {"&lt;b&gt;", u"<b>"},   {"&AMP;", u"&"},  {"&unknown;", u"unknown"},
        {"&&amp;", u"&&"},       {"a&;b", u"ab"},  {"x&y", u"x&y"},
        {"&euro;5", u"\u20AC5"}, {"&nbsp;", u" "}, {"&copy;&reg;", u"\u00A9\u00AE"},
    };
    for (const TCase& c : cases) {
        EXPECT_EQ(DecodeCharacterReferences(c.Text), QString::fromUtf16(c.Decoded)) << c.Text;
    }
    EXPECT_EQ(Parse("&lt;b&gt;").Words[0].Text, "<b>");
}

TEST(MarkupParser, LinksCountUpAndKeepTheirTargets) {
    const TMDParseResult parsed = Parse("see <a:mail>Write</a> or <a>Help me</a> <a: x >y<a>z</a>");
    ASSERT_EQ(parsed.Links.size(), 4u);
    EXPECT_EQ(parsed.Links[0].Target, "mail");
    EXPECT_EQ(parsed.Links[1].Target, "");
    EXPECT_EQ(parsed.Links[2].Target, "x");
    EXPECT_EQ(parsed.Links[3].Id, 4);
    EXPECT_EQ(parsed.Words[0].LinkId, 0);
    EXPECT_EQ(parsed.Words[2].LinkId, 1);
}

// Ten pixels a character, ten high, two of them below the baseline.
class TFixedMeasurer : public IMDTextMeasurer {
public:
    TExtent Measure(const QString& text, const TWordInfo* word) override {
        const int height = word && word->FontSize > 9 ? 20 : 10;
        return TExtent{10 * static_cast<int>(text.size()), height, height / 5};
    }
};

struct TLaidOut {
    std::vector<TWordInfo> Words;
    TMDLayoutResult Result;
};

TLaidOut LayOut(const QString& caption, TMDLayoutOptions options) {
    TLaidOut laidOut{Parse(caption).Words, {}};
    TFixedMeasurer measurer;
    laidOut.Result = LayOutWords(laidOut.Words, options, measurer);
    return laidOut;
}

TMDLayoutOptions Fixed(int width) {
    TMDLayoutOptions options;
    options.Width = width;
    options.AutoSizeWidth = false;
    return options;
}

TEST(MarkupLayout, BreaksTabsAndBaselines) {
    const TLaidOut lines = LayOut("one<br><br>two", Fixed(200));
    ASSERT_EQ(lines.Result.Lines.size(), 3u);
    EXPECT_TRUE(lines.Result.Lines[1].Words.empty());
    EXPECT_EQ(lines.Result.Lines[1].Height, 10); // as high as a space
    EXPECT_EQ(lines.Result.TextHeight, 30);

    EXPECT_EQ(LayOut("<t>x", Fixed(200)).Words[1].Rect.Left, 50);
    const TLaidOut dropped = LayOut("abc<t:20>x", Fixed(200));
    EXPECT_EQ(dropped.Result.Lines[0].Words.size(), 2u); // the tab is dropped
    EXPECT_EQ(dropped.Words[2].Rect.Left, 30);
    EXPECT_EQ(LayOut("<t:300>x", Fixed(200)).Words[1].Rect.Left, 0); // beyond the width without autosize

    const TLaidOut baseline = LayOut("a<fs:14>B", Fixed(200));
    EXPECT_EQ(baseline.Words[0].Rect.Bottom, 20 - (4 - 2));
    EXPECT_EQ(baseline.Words[1].Rect.Bottom, 20);
}

TEST(MarkupLayout, SpacesCompressedOrCountedWithTabs) {
    TMDLayoutOptions compress = Fixed(200);
    compress.CompressSpaces = true;
    const TLaidOut compressed = LayOut("   a   b", compress);
    EXPECT_EQ(compressed.Words[1].Rect.Left, 0);  // leading spaces take no room
    EXPECT_EQ(compressed.Words[3].Rect.Left, 20); // "a b"
    TMDLayoutOptions tabs = Fixed(400);
    tabs.TabWidth = 4;
    EXPECT_EQ(LayOut("a\t b", tabs).Words[2].Rect.Left, 10 + 50);
}

TEST(MarkupLayout, WrappingWidthLimitAndAlignment) {
    TMDLayoutOptions automatic;
    automatic.Width = 20;
    const TLaidOut unlimited = LayOut("a long line of words", automatic);
    EXPECT_EQ(unlimited.Result.Lines.size(), 1u);
    EXPECT_EQ(unlimited.Result.Width, 200);

    automatic.MaxWidth = 100;
    const TLaidOut cut = LayOut("abcdefghijklmnop", automatic);
    EXPECT_EQ(cut.Words[0].Text, "abcdefg...");
    EXPECT_LE(cut.Words[0].Rect.Right, 100);
    EXPECT_EQ(cut.Result.Width, 100);

    const TLaidOut wrapped = LayOut("aaa bbb ccc", Fixed(75));
    ASSERT_EQ(wrapped.Result.Lines.size(), 2u);
    EXPECT_EQ(wrapped.Result.Lines[0].Width, 70); // the trailing space left the line
    EXPECT_EQ(wrapped.Words[4].Rect.Left, 0);
    EXPECT_EQ(wrapped.Words[4].Rect.Top, 10);

    const TLaidOut indented = LayOut("1.<tf:30>aaa bbb", Fixed(80));
    EXPECT_EQ(indented.Words[4].Rect.Left, 30); // a wrapped line starts at the margin
    EXPECT_EQ(indented.Words[4].Rect.Top, 10);

    TMDLayoutOptions centred = Fixed(100);
    centred.Alignment = taCenter;
    EXPECT_EQ(LayOut("abcd", centred).Words[0].Rect.Left, 30);
    centred.Alignment = taRightJustify;
    EXPECT_EQ(LayOut("abcd", centred).Words[0].Rect.Left, 60);
}

TEST(MarkupLabel, ClickedLinksReportTheirTargetOrText) {
    TMDLabel label;
    label.SetCaptionUTF8("Mail: <a:mail>Write</a> or <a>Help</a>");
    std::vector<std::pair<int, std::string>> clicks;
    label.OnLinkClicked = [&](TMDLabel*, int id, const QString& text) {
        clicks.emplace_back(id, text.toStdString());
    };
    ASSERT_EQ(label.Links().size(), 2u);
    EXPECT_EQ(label.Links()[1].Text, "Help");
    auto centreOf = [&](const QString& text) {
        for (const TWordInfo& word : label.Words()) {
            if (word.Text == text) {
                return QPoint((word.Rect.Left + word.Rect.Right) / 2, (word.Rect.Top + word.Rect.Bottom) / 2);
            }
        }
        return QPoint(-1, -1);
    };
    QTest::mouseClick(&label, Qt::LeftButton, Qt::NoModifier, centreOf("Write"));
    QTest::mouseClick(&label, Qt::LeftButton, Qt::NoModifier, centreOf("Help"));
    QTest::mousePress(&label, Qt::LeftButton, Qt::NoModifier, centreOf("Write"));
    QTest::mouseRelease(&label, Qt::LeftButton, Qt::NoModifier, centreOf("Help")); // another link: nothing
    QTest::mouseClick(&label, Qt::LeftButton, Qt::NoModifier, centreOf("Mail:"));
    EXPECT_EQ(clicks, (std::vector<std::pair<int, std::string>>{{1, "mail"}, {2, "Help"}}));
}

TEST(MarkupLabel, SizesFollowTheTextAndBadUtf8IsShown) {
    TMDLabel label;
    int heightChanges = 0;
    label.OnHeightChanged = [&](TMDLabel*) { ++heightChanges; };
    label.SetCaptionUTF8("one<br>two");
    const int twoLines = label.height();
    EXPECT_EQ(label.TextHeight(), twoLines);
    label.SetCaptionUTF8("one<br>two<br>three");
    EXPECT_GT(label.height(), twoLines);
    EXPECT_EQ(heightChanges, 2);
    EXPECT_GT(label.width(), 0);

    label.SetCaptionUTF8("\xC3\x28");
    EXPECT_EQ(label.Caption(), "invalid UTF8");
    label.SetCaption(QString::fromUtf8("Zażółć"));
    EXPECT_EQ(label.CaptionUTF8(), "Zażółć");

    TMDLabel fixed;
    fixed.SetAutoSizeWidth(false);
    fixed.resize(60, 10);
    fixed.SetCaptionUTF8("some words that wrap");
    EXPECT_EQ(fixed.width(), 60);
    EXPECT_GT(fixed.Lines().size(), 1u);
    EXPECT_TRUE(fixed.hasHeightForWidth());
    EXPECT_EQ(fixed.heightForWidth(60), fixed.height());
    EXPECT_LT(fixed.heightForWidth(1000), fixed.height());
}

} // namespace
