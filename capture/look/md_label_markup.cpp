#include "look/md_label_markup.h"

#include <algorithm>
#include <utility>

namespace {

bool IsWhite(QChar c) {
    const ushort u = c.unicode();
    return u == 9 || u == 10 || u == 13 || u == 32;
}

// ASCII letters; characters beyond ASCII count as letters too.
bool IsLetter(QChar c) {
    const ushort u = c.unicode();
    return (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || u > 127;
}

bool IsDigit(QChar c) {
    return c.unicode() >= '0' && c.unicode() <= '9';
}

bool IsHexDigit(QChar c) {
    const ushort u = c.unicode();
    return IsDigit(c) || (u >= 'a' && u <= 'f') || (u >= 'A' && u <= 'F');
}

struct TNamedColor {
    const char* Name;
    TColor Color;
};
constexpr TNamedColor NamedColors[] = {
    {"clblack", 0x000000},   {"clmaroon", 0x000080},  {"clgreen", 0x008000},   {"clolive", 0x008080},
    {"clnavy", 0x800000},    {"clpurple", 0x800080},  {"clteal", 0x808000},    {"clgray", 0x808080},
    {"clsilver", 0xC0C0C0},  {"clred", 0x0000FF},     {"cllime", 0x00FF00},    {"clyellow", 0x00FFFF},
    {"clblue", 0xFF0000},    {"clfuchsia", 0xFF00FF}, {"clmagenta", 0xFF00FF}, {"claqua", 0xFFFF00},
    {"clltgray", 0xC0C0C0},  {"cldkgray", 0x808080},  {"clwhite", 0xFFFFFF},   {"clmoneygreen", 0xC0DCC0},
    {"clskyblue", 0xF0CAA6}, {"clcream", 0xF0FBFF},   {"clmedgray", 0xA4A0A0}, {"clbrown", 0x17335C},
    {"clorange", 0x008CFF},  {"clpink", 0x9314FF},
};

struct TNamedReference {
    const char* Name;
    char16_t Text;
};
constexpr TNamedReference NamedReferences[] = {
    {"amp", u'&'},        {"lt", u'<'},        {"gt", u'>'},         {"nbsp", u' '},
    {"bull", u'\u2022'},  {"cent", u'\u00A2'}, {"copy", u'\u00A9'},  {"euro", u'\u20AC'},
    {"ndash", u'\u2013'}, {"reg", u'\u00AE'},  {"trade", u'\u2122'},
};

// A tab or size value: "$" and hexadecimal digits (tabs only) or decimal digits, at most MaxDigits.
bool ParseNumber(const QString& value, bool allowHex, int maxDigits, std::int32_t& number) {
    const bool hex = allowHex && value.startsWith('$');
    const QString digits = hex ? value.mid(1) : value;
    if (digits.isEmpty() || digits.size() > maxDigits) {
        return false;
    }
    bool ok = false;
    number = static_cast<std::int32_t>(digits.toInt(&ok, hex ? 16 : 10));
    return ok;
}

} // namespace

QString DecodeCharacterReferences(const QString& text) {
    const int first = text.indexOf('&');
    if (first < 0) {
        return text;
    }
    QString out = text.left(first);
    int i = first;
    while (i < text.size()) {
        if (text[i] != '&') {
            out += text[i++];
            continue;
        }
        const int semicolon = text.indexOf(';', i + 1);
        const int ampersand = text.indexOf('&', i + 1);
        if (semicolon < 0) {
            out += text.mid(i);
            break;
        }
        if (ampersand >= 0 && ampersand < semicolon) {
            out += text.mid(i, ampersand - i);
            i = ampersand;
            continue;
        }
        const QString name = text.mid(i + 1, semicolon - i - 1);
        const std::string lower = name.toLower().toStdString();
        QString replacement = name;
        for (const TNamedReference& reference : NamedReferences) {
            if (lower == reference.Name) {
                replacement = QString(QChar(static_cast<ushort>(reference.Text)));
                break;
            }
        }
        out += replacement;
        i = semicolon + 1;
    }
    return out;
}

bool ParseMarkupColor(const QString& value, TColor& color) {
    if (value.startsWith('$')) {
        QString digits = value.mid(1);
        if (digits.isEmpty() || digits.size() > 6) {
            return false;
        }
        if (digits.size() % 2 == 1) {
            digits.prepend('0');
        }
        TColor result = 0;
        for (int i = 0; i < digits.size(); i += 2) {
            bool ok = false;
            result = result * 256 + static_cast<TColor>(digits.mid(i, 2).toUInt(&ok, 16));
            if (!ok) {
                return false;
            }
        }
        color = result;
        return true;
    }
    if (!value.isEmpty() && IsDigit(value[0])) {
        if (value.size() > 8) {
            return false;
        }
        color = static_cast<TColor>(value.toULongLong()) & 0xFFFFFF;
        return true;
    }
    const std::string lower = value.toLower().toStdString();
    for (const TNamedColor& named : NamedColors) {
        if (lower == named.Name) {
            color = named.Color;
            return true;
        }
    }
    return false;
}

// ---- tokenizer ----

void TMDTokenizer::ReadText(TMDToken& token) {
    const int start = pos_;
    if (pos_ < caption_.size() && caption_[pos_] == '<') {
        ++pos_;
    }
    while (pos_ < caption_.size() && !IsWhite(caption_[pos_]) && caption_[pos_] != '<') {
        ++pos_;
    }
    token = TMDToken{};
    token.Kind = mtWord;
    token.Text = DecodeCharacterReferences(caption_.mid(start, pos_ - start));
}

TMDTokenizer::TTagResult TMDTokenizer::ReadTag(TMDToken& token) {
    const int n = caption_.size();
    int p = pos_ + 1;
    auto skipWhite = [&] {
        while (p < n && IsWhite(caption_[p])) {
            ++p;
        }
    };
    skipWhite();
    bool closing = false;
    if (p < n && caption_[p] == '/') {
        closing = true;
        ++p;
        skipWhite();
    }
    const int nameStart = p;
    while (p < n && IsLetter(caption_[p])) {
        ++p;
    }
    if (p >= n) {
        pos_ = n; // an unfinished tag at the end
        return trDropped;
    }
    const QString name = caption_.mid(nameStart, p - nameStart);
    const QString lower = name.toLower();
    token = TMDToken{};

    if (caption_[p] == '>') {
        int kind = 0;
        bool decidedAfter = false;
        if (closing) {
            kind = lower == "b"                    ? mtBoldOff
                   : lower == "i"                  ? mtItalicOff
                   : lower == "u"                  ? mtUnderlineOff
                   : lower == "s"                  ? mtStrikeOff
                   : lower == "c" || lower == "fc" ? mtColorPop
                   : lower == "a"                  ? mtLinkEnd
                   : lower == "fs"                 ? mtSizePop
                   : lower == "bc"                 ? mtBackgroundPop
                                                   : 0;
        } else {
            kind = lower == "b"     ? mtBoldOn
                   : lower == "i"   ? mtItalicOn
                   : lower == "u"   ? mtUnderlineOn
                   : lower == "s"   ? mtStrikeOn
                   : lower == "br"  ? mtBreak
                   : lower == "t"   ? mtTab
                   : lower == "dsp" ? mtDigitSpace
                   : lower == "a"   ? mtLinkStart
                                    : 0;
            decidedAfter = kind == mtTab || kind == mtDigitSpace;
        }
        if (kind == 0) {
            return trLiteral;
        }
        if (decidedAfter && p == n - 1) {
            pos_ = n;
            return trDropped;
        }
        pos_ = p + 1;
        token.Kind = kind;
        return trToken;
    }
    if (caption_[p] != ':' || closing) {
        return trLiteral;
    }
    ++p;

    // A link: its target runs up to ">".
    if (lower == "a") {
        const int end = caption_.indexOf('>', p);
        if (end < 0) {
            pos_ = n;
            return trDropped;
        }
        token.Kind = mtLinkStart;
        token.Target = caption_.mid(p, end - p).trimmed().toStdString();
        pos_ = end + 1;
        return trToken;
    }

    const bool colour = lower == "c" || lower == "fc" || lower == "bc";
    const bool tab = lower == "t" || (lower == "tf" && name[1] == 'f');
    const bool size = lower == "fs";
    if (!colour && !tab && !size) {
        return trLiteral;
    }
    if (p >= n) {
        pos_ = n;
        return trDropped;
    }
    const int valueStart = p;
    if (caption_[p] == '$' && (colour || tab)) {
        ++p;
        while (p < n && IsHexDigit(caption_[p])) {
            ++p;
        }
    } else if (IsDigit(caption_[p])) {
        while (p < n && IsDigit(caption_[p])) {
            ++p;
        }
    } else if (colour && caption_[p].toLower() == 'c') {
        ++p;
        while (p < n && IsLetter(caption_[p])) {
            ++p;
        }
    } else {
        return trLiteral;
    }
    const QString value = caption_.mid(valueStart, p - valueStart);
    if (p < n && IsWhite(caption_[p])) {
        ++p; // one blank may stand before ">"
    }
    if (p >= n) {
        pos_ = n;
        return trDropped;
    }
    if (caption_[p] != '>') {
        return trLiteral;
    }
    if (p == n - 1) {
        pos_ = n; // decided only after ">", which ends the caption
        return trDropped;
    }
    pos_ = p + 1;
    bool accepted = false;
    if (colour) {
        TColor color = 0;
        accepted = ParseMarkupColor(value, color);
        token.Kind = lower == "bc" ? mtBackgroundPush : mtColorPush;
        token.Value = static_cast<std::int32_t>(color);
    } else {
        accepted = ParseNumber(value, tab, tab ? 4 : 3, token.Value);
        token.Kind = size ? mtSizePush : lower == "tf" ? mtTabMargin : mtTab;
    }
    if (!accepted) {
        token = TMDToken{}; // a refused value: the tag leaves an empty word
        token.Kind = mtWord;
    }
    return trToken;
}

bool TMDTokenizer::Next(TMDToken& token) {
    const int n = caption_.size();
    while (pos_ < n) {
        const QChar c = caption_[pos_];
        if (IsWhite(c)) {
            QString text;
            while (pos_ < n && IsWhite(caption_[pos_])) {
                const ushort u = caption_[pos_].unicode();
                if (u == 10) {
                    text += ' ';
                } else if (u != 13) {
                    text += caption_[pos_];
                }
                ++pos_;
            }
            token = TMDToken{};
            token.Kind = mtSpace;
            token.Text = text;
            return true;
        }
        if (c == '<') {
            const int start = pos_;
            const TTagResult result = ReadTag(token);
            if (result == trToken) {
                return true;
            }
            if (result == trDropped) {
                continue;
            }
            pos_ = start;
        }
        ReadText(token);
        return true;
    }
    return false;
}

// ---- parser ----

TMDParseResult ParseMarkup(const QString& caption, unsigned baseStyle, TColor baseColor, int baseSize,
                           const TMDLinkFont& linkNormal, const TMDLinkFont& linkHover) {
    TMDParseResult result;
    unsigned style = baseStyle;
    std::vector<TColor> colors{baseColor};
    std::vector<TColor> backgrounds{clNone};
    std::vector<int> sizes{baseSize};
    int linkCounter = 0;
    bool inLink = false;

    auto addWord = [&](TMDWordKind kind, const QString& text) {
        TWordInfo word;
        word.Kind = kind;
        word.Text = text;
        word.Style = style;
        word.FontColor = colors.back();
        word.BackgroundColor = backgrounds.back();
        word.FontSize = sizes.back();
        word.LinkId = inLink ? linkCounter : 0;
        result.Words.push_back(word);
    };
    auto setStyle = [&](unsigned bit, bool on) { style = on ? (style | bit) : (style & ~bit); };
    auto pop = [](auto& stack) {
        if (stack.size() > 1) {
            stack.pop_back();
        }
    };

    TMDTokenizer tokenizer(caption);
    TMDToken token;
    while (tokenizer.Next(token)) {
        switch (token.Kind) {
        case mtWord:
            addWord(TMDWordKind::Word, token.Text);
            break;
        case mtSpace:
            addWord(TMDWordKind::Space, token.Text);
            break;
        case mtDigitSpace:
            addWord(TMDWordKind::DigitSpace, QStringLiteral("  "));
            break;
        case mtBreak: {
            TWordInfo word;
            word.Kind = TMDWordKind::Break;
            word.FontColor = baseColor;
            word.FontSize = baseSize;
            result.Words.push_back(word);
            break;
        }
        case mtTab:
        case mtTabMargin: {
            TWordInfo word;
            word.Kind = TMDWordKind::Tab;
            word.FontColor = baseColor;
            word.FontSize = baseSize;
            word.TabPosition = token.Value;
            word.TabMargin = token.Kind == mtTabMargin;
            result.Words.push_back(word);
            break;
        }
        case mtBoldOn:
        case mtBoldOff:
            setStyle(fsBold, token.Kind == mtBoldOn);
            break;
        case mtItalicOn:
        case mtItalicOff:
            setStyle(fsItalic, token.Kind == mtItalicOn);
            break;
        case mtUnderlineOn:
        case mtUnderlineOff:
            setStyle(fsUnderline, token.Kind == mtUnderlineOn);
            break;
        case mtStrikeOn:
        case mtStrikeOff:
            setStyle(fsStrikeOut, token.Kind == mtStrikeOn);
            break;
        case mtColorPush:
            colors.push_back(static_cast<TColor>(token.Value));
            break;
        case mtColorPop:
            pop(colors);
            break;
        case mtSizePush:
            sizes.push_back(token.Value);
            break;
        case mtSizePop:
            pop(sizes);
            break;
        case mtBackgroundPush:
            backgrounds.push_back(static_cast<TColor>(token.Value));
            break;
        case mtBackgroundPop:
            pop(backgrounds);
            break;
        case mtLinkStart:
            ++linkCounter;
            inLink = true;
            result.Links.push_back(TLink{linkCounter, QString(), token.Target, linkNormal, linkHover});
            break;
        case mtLinkEnd:
            inLink = false;
            break;
        default:
            break;
        }
    }
    return result;
}

// ---- layout ----

TMDLayoutResult LayOutWords(std::vector<TWordInfo>& words, const TMDLayoutOptions& options,
                            IMDTextMeasurer& measurer) {
    TMDLayoutResult result;
    result.Lines.emplace_back();
    int x = 0;
    int margin = 0;
    const QString tabText(options.TabWidth > 0 ? options.TabWidth : 0, ' ');
    const int emptyLineHeight = measurer.Measure(QStringLiteral(" "), nullptr).Height;
    auto isSpacing = [&](std::size_t i) {
        const TMDWordKind kind = words[i].Kind;
        return kind == TMDWordKind::Space || kind == TMDWordKind::Tab || kind == TMDWordKind::DigitSpace;
    };

    for (std::size_t i = 0; i < words.size(); ++i) {
        TWordInfo& word = words[i];
        word.Rect = TRect{};
        TLineInfo* line = &result.Lines.back();
        if (word.Kind == TMDWordKind::Break) {
            line->Width = x;
            result.Lines.emplace_back();
            x = 0;
            margin = 0;
            continue;
        }
        if (word.Kind == TMDWordKind::Tab) {
            int target = word.TabPosition;
            if (word.TabPosition > 0) {
                if (word.TabMargin) {
                    margin = word.TabPosition;
                }
            } else {
                target = (x / 50 + 1) * 50;
            }
            if (x < target && (target <= options.Width || options.AutoSizeWidth)) {
                word.Rect = TRect{x, 0, target, 0};
                word.Width = target - x;
                word.Height = 0;
                word.Descent = 0;
                x = target;
                line->Words.push_back(i);
            }
            continue;
        }

        // The measured text.
        QString measured;
        if (word.Kind == TMDWordKind::Space || word.Kind == TMDWordKind::DigitSpace) {
            if (options.CompressSpaces) {
                measured = line->Words.empty() ? QString() : QStringLiteral(" ");
            } else {
                for (const QChar c : word.Text) {
                    measured += c == '\t' ? tabText : QString(c);
                }
            }
        } else {
            measured = word.Text;
        }
        if (measured.isEmpty()) {
            continue;
        }
        const IMDTextMeasurer::TExtent extent =
            measurer.Measure(word.Kind == TMDWordKind::DigitSpace ? QStringLiteral("0") : measured, &word);
        word.Width = extent.Width;
        word.Height = extent.Height;
        word.Descent = extent.Descent;
        word.Rect = TRect{x, 0, x + extent.Width, extent.Height};

        const int right = word.Rect.Right;
        const bool wraps = right > options.Width &&
                           (!options.AutoSizeWidth || (options.MaxWidth != 0 && right > options.MaxWidth));
        if (!wraps) {
            line->Words.push_back(i);
            x = right;
            continue;
        }
        // 1. Trailing spacing leaves the line.
        while (!line->Words.empty() && isSpacing(line->Words.back())) {
            line->Words.pop_back();
        }
        // 2. A blank word is dropped; another one moves on.
        const bool moves = !measured.trimmed().isEmpty();
        // 3.
        line->Width = line->Words.empty() ? 0 : words[line->Words.back()].Rect.Right;
        if (moves && !line->Words.empty()) {
            result.Lines.emplace_back();
            line = &result.Lines.back();
        }
        if (!moves) {
            word.Rect = TRect{};
            x = line->Words.empty() ? margin : words[line->Words.back()].Rect.Right;
            continue;
        }
        // 4.
        word.Rect = TRect{margin, 0, margin + extent.Width, extent.Height};
        line->Words.push_back(i);
        x = word.Rect.Right;
        // 5. Too wide even alone: cut with an ellipsis.
        if (options.AutoSizeWidth && options.MaxWidth != 0 && x > options.MaxWidth) {
            QString text = word.Text;
            const QString ellipsis = QStringLiteral("...");
            while (!text.isEmpty() &&
                   word.Rect.Left + measurer.Measure(text + ellipsis, &word).Width > options.MaxWidth) {
                text.chop(1);
            }
            word.Text = text + ellipsis;
            const IMDTextMeasurer::TExtent cut = measurer.Measure(word.Text, &word);
            word.Width = cut.Width;
            word.Height = cut.Height;
            word.Descent = cut.Descent;
            word.Rect.Right = word.Rect.Left + cut.Width;
            x = word.Rect.Right;
        }
    }
    result.Lines.back().Width = x;

    // Lines from the top, on a common baseline.
    int y = 0;
    for (TLineInfo& line : result.Lines) {
        int height = 0;
        int descent = 0;
        for (const std::size_t index : line.Words) {
            height = std::max(height, words[index].Height);
            descent = std::max(descent, words[index].Descent);
        }
        if (height == 0) {
            height = emptyLineHeight;
        }
        line.Height = height;
        line.Descent = descent;
        for (const std::size_t index : line.Words) {
            TWordInfo& word = words[index];
            word.Rect.Bottom = y + height - (descent - word.Descent);
            word.Rect.Top = word.Rect.Bottom - word.Height;
        }
        y += height;
        result.WidestLine = std::max(result.WidestLine, line.Width);
    }
    result.TextHeight = y;

    result.Width = options.Width;
    if (options.AutoSizeWidth && result.WidestLine != options.Width) {
        result.Width =
            options.MaxWidth != 0 ? std::min(result.WidestLine, options.MaxWidth) : result.WidestLine;
    }
    if (options.Alignment != taLeftJustify) {
        for (const TLineInfo& line : result.Lines) {
            const int shift = options.Alignment == taRightJustify ? result.Width - line.Width
                                                                  : (result.Width - line.Width) / 2;
            for (const std::size_t index : line.Words) {
                words[index].Rect.Left += shift;
                words[index].Rect.Right += shift;
            }
        }
    }
    return result;
}
