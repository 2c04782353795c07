// The markup of the markup label: the tokenizer, the parser into styled words and links, and the layout of
// the words into lines, independent of any widget (text is measured through an interface).
#pragma once

#include "core/geometry.h"
#include "look/components.h"

#include <QColor>
#include <QFont>
#include <QString>

#include <cstdint>
#include <string>
#include <vector>

// Font style bits of a word.
inline constexpr unsigned fsBold = 1u << 0;
inline constexpr unsigned fsItalic = 1u << 1;
inline constexpr unsigned fsUnderline = 1u << 2;
inline constexpr unsigned fsStrikeOut = 1u << 3;

// A font links are drawn in: the font and its colour.
struct TMDLinkFont {
    QFont Font;
    QColor Color;
};

enum class TMDWordKind {
    Word,       // text
    Space,      // a run of spaces and tabs
    DigitSpace, // as wide as "0"
    Break,      // a line break
    Tab,        // a tab stop
};

struct TWordInfo {
    TMDWordKind Kind = TMDWordKind::Word;
    QString Text;
    TRect Rect; // set by the layout
    unsigned Style = 0;
    int LinkId = 0; // 0: not in a link
    TColor FontColor = clBlack;
    TColor BackgroundColor = clNone;
    int FontSize = 0;
    int Height = 0; // the last three set by the layout
    int Width = 0;
    int Descent = 0;
    int TabPosition = 0; // a tab's target in pixels; 0: the next default stop
    bool TabMargin = false;
};

struct TLink {
    int Id = 0;
    QString Text;       // the texts of the words inside the link
    std::string Target; // after "a:", trimmed; empty for a plain "<a>"
    TMDLinkFont FontNormal;
    TMDLinkFont FontHover;
};

// Token kinds, as the markup defines them.
enum TMDTokenKind {
    mtWord = 1,
    mtBoldOn = 2,
    mtBoldOff = 3,
    mtItalicOn = 4,
    mtItalicOff = 5,
    mtUnderlineOn = 6,
    mtUnderlineOff = 7,
    mtStrikeOn = 8,
    mtStrikeOff = 9,
    mtColorPush = 10,
    mtColorPop = 11,
    mtLinkStart = 12,
    mtLinkEnd = 13,
    mtSpace = 14,
    mtBreak = 15,
    mtTab = 16,
    mtTabMargin = 17,
    mtDigitSpace = 18,
    mtSizePush = 19,
    mtSizePop = 20,
    mtBackgroundPush = 21,
    mtBackgroundPop = 22,
};

struct TMDToken {
    int Kind = mtWord;
    QString Text;           // words and spaces; a tag that was refused gives a word without text
    std::int32_t Value = 0; // colour, size or tab position
    std::string Target;     // a link's target
};

// Reads a caption one token at a time.
class TMDTokenizer {
public:
    explicit TMDTokenizer(QString caption) : caption_(std::move(caption)) {}
    // The next token; false at the end.
    bool Next(TMDToken& token);

private:
    // A tag at pos_ ("<" there): a token, a refused tag (an empty word), nothing (dropped at the end) or a
    // syntax break, which makes the text from "<" on an ordinary word.
    enum TTagResult { trToken, trDropped, trLiteral };
    TTagResult ReadTag(TMDToken& token);
    void ReadText(TMDToken& token);

    QString caption_;
    int pos_ = 0;
};

// Named character references of a word decoded ("&lt;" is "<", an unknown "&name;" is "name").
QString DecodeCharacterReferences(const QString& text);
// A colour value of a tag: "$" with up to 6 hexadecimal digits, up to 8 decimal digits, or a colour name.
bool ParseMarkupColor(const QString& value, TColor& color);

// The words and links of a caption.
struct TMDParseResult {
    std::vector<TWordInfo> Words;
    std::vector<TLink> Links;
};
TMDParseResult ParseMarkup(const QString& caption, unsigned baseStyle, TColor baseColor, int baseSize,
                           const TMDLinkFont& linkNormal, const TMDLinkFont& linkHover);

// Measures single-line texts as the label draws them.
class IMDTextMeasurer {
public:
    virtual ~IMDTextMeasurer() = default;
    struct TExtent {
        int Width = 0;
        int Height = 0;
        int Descent = 0;
    };
    // A word's text in its font (its style, size and link); the label's own font for an empty-line height.
    virtual TExtent Measure(const QString& text, const TWordInfo* word) = 0;
};

struct TLineInfo {
    std::vector<std::size_t> Words; // indexes into the word list
    int Width = 0;
    int Height = 0;
    int Descent = 0;
};

struct TMDLayoutOptions {
    int Width = 100;
    bool AutoSizeWidth = true;
    int MaxWidth = 0;
    TAlignment Alignment = taLeftJustify;
    bool CompressSpaces = false;
    int TabWidth = 8;
};

struct TMDLayoutResult {
    std::vector<TLineInfo> Lines;
    int TextHeight = 0; // the sum of the line heights
    int WidestLine = 0;
    int Width = 0; // the width after the automatic width
};

// Lays the words out into lines (their rectangles, sizes and, for ellipsis cuts, their texts change).
TMDLayoutResult LayOutWords(std::vector<TWordInfo>& words, const TMDLayoutOptions& options,
                            IMDTextMeasurer& measurer);
