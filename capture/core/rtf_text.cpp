#include "core/rtf_text.h"

#include <QByteArray>
#include <QString>
#include <QTextCodec>

#include <cctype>
#include <cstdlib>
#include <set>
#include <vector>

namespace {

struct TGroupState {
    bool Bold = false;
    bool Italic = false;
    bool Underline = false;
    bool Skip = false; // a destination that is not shown
    int UnicodeSkip = 1;
};

const std::set<std::string>& SkippedDestinations() {
    static const std::set<std::string> names = {
        "fonttbl",      "colortbl",  "stylesheet",        "info",    "pict",      "object",
        "header",       "footer",    "headerl",           "headerr", "footerl",   "footerr",
        "generator",    "listtable", "listoverridetable", "rsidtbl", "themedata", "colorschememapping",
        "latentstyles", "datastore", "xmlnstbl",          "mmathPr", "filetbl"};
    return names;
}

std::string EscapeHtml(const std::string& text) {
    std::string out;
    for (const char c : text) {
        switch (c) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '"':
            out += "&quot;";
            break;
        default:
            out += c;
            break;
        }
    }
    return out;
}

class TRtfReader {
public:
    explicit TRtfReader(const std::string& rtf) : rtf_(rtf) {}

    std::string Html() {
        groups_.push_back(TGroupState());
        while (at_ < rtf_.size()) {
            const char c = rtf_[at_++];
            if (c == '{') {
                FlushBytes();
                groups_.push_back(groups_.back());
            } else if (c == '}') {
                FlushBytes();
                if (groups_.size() > 1) {
                    groups_.pop_back();
                }
            } else if (c == '\\') {
                ControlSymbol();
            } else if (c != '\r' && c != '\n') {
                AddByte(c);
            }
        }
        FlushBytes();
        CloseRun();
        return html_;
    }

private:
    TGroupState& State() { return groups_.back(); }

    void ControlSymbol() {
        if (at_ >= rtf_.size()) {
            return;
        }
        const char c = rtf_[at_];
        if (std::isalpha(static_cast<unsigned char>(c))) {
            ControlWord();
            return;
        }
        ++at_;
        switch (c) {
        case '\\':
        case '{':
        case '}':
            AddByte(c);
            break;
        case '~':
            AddText("\xC2\xA0");
            break;
        case '_':
            AddText("-");
            break;
        case '*':
            State().Skip = true;
            break;
        case '\'': {
            const std::string hex = rtf_.substr(at_, 2);
            at_ += hex.size();
            if (pendingSkip_ > 0) {
                --pendingSkip_;
            } else {
                AddByte(static_cast<char>(std::strtol(hex.c_str(), nullptr, 16)));
            }
            break;
        }
        case '\r':
        case '\n':
            Break();
            break;
        default:
            break; // "\-" and other optional symbols
        }
    }

    void ControlWord() {
        std::string word;
        while (at_ < rtf_.size() && std::isalpha(static_cast<unsigned char>(rtf_[at_]))) {
            word += rtf_[at_++];
        }
        bool hasValue = false;
        int value = 0;
        bool negative = false;
        if (at_ < rtf_.size() && rtf_[at_] == '-') {
            negative = true;
            ++at_;
        }
        while (at_ < rtf_.size() && std::isdigit(static_cast<unsigned char>(rtf_[at_]))) {
            hasValue = true;
            value = value * 10 + (rtf_[at_++] - '0');
        }
        value = negative ? -value : value;
        if (at_ < rtf_.size() && rtf_[at_] == ' ') {
            ++at_;
        }
        const bool on = !hasValue || value != 0;
        if (SkippedDestinations().count(word)) {
            State().Skip = true;
        } else if (word == "par" || word == "line") {
            Break();
        } else if (word == "tab") {
            AddText("\t");
        } else if (word == "b") {
            SetStyle(State().Bold, on);
        } else if (word == "i") {
            SetStyle(State().Italic, on);
        } else if (word == "ul") {
            SetStyle(State().Underline, on);
        } else if (word == "ulnone") {
            SetStyle(State().Underline, false);
        } else if (word == "plain") {
            SetStyle(State().Bold, false);
            SetStyle(State().Italic, false);
            SetStyle(State().Underline, false);
        } else if (word == "uc") {
            State().UnicodeSkip = value;
        } else if (word == "u") {
            FlushBytes();
            const char16_t unit = static_cast<char16_t>(value < 0 ? value + 65536 : value);
            AddText(QString(QChar(unit)).toStdString());
            pendingSkip_ = State().UnicodeSkip;
        } else if (word == "ansicpg") {
            FlushBytes();
            codec_ = QTextCodec::codecForName(QByteArray("windows-") + QByteArray::number(value));
        }
    }

    void SetStyle(bool& style, bool on) {
        FlushBytes();
        style = on;
    }

    void AddByte(char c) {
        if (State().Skip) {
            return;
        }
        if (pendingSkip_ > 0) {
            --pendingSkip_;
            return;
        }
        bytes_ += c;
    }

    // Text of the page's code page, decoded once a run of it ends.
    void FlushBytes() {
        if (bytes_.empty()) {
            return;
        }
        QTextCodec* codec = codec_ ? codec_ : QTextCodec::codecForName("windows-1252");
        const std::string text =
            codec ? codec->toUnicode(bytes_.data(), int(bytes_.size())).toStdString() : bytes_;
        bytes_.clear();
        AddText(text);
    }

    void AddText(const std::string& text) {
        const TGroupState& state = State();
        if (state.Skip) {
            return;
        }
        if (!runOpen_ || state.Bold != runBold_ || state.Italic != runItalic_ ||
            state.Underline != runUnderline_) {
            CloseRun();
            runBold_ = state.Bold;
            runItalic_ = state.Italic;
            runUnderline_ = state.Underline;
            html_ += runBold_ ? "<b>" : "";
            html_ += runItalic_ ? "<i>" : "";
            html_ += runUnderline_ ? "<u>" : "";
            runOpen_ = true;
        }
        html_ += EscapeHtml(text);
    }

    void CloseRun() {
        if (!runOpen_) {
            return;
        }
        html_ += runUnderline_ ? "</u>" : "";
        html_ += runItalic_ ? "</i>" : "";
        html_ += runBold_ ? "</b>" : "";
        runOpen_ = false;
    }

    void Break() {
        FlushBytes();
        if (State().Skip) {
            return;
        }
        CloseRun();
        html_ += "<br>\n";
    }

    const std::string& rtf_;
    std::size_t at_ = 0;
    std::vector<TGroupState> groups_;
    std::string bytes_;
    std::string html_;
    QTextCodec* codec_ = nullptr;
    int pendingSkip_ = 0;
    bool runOpen_ = false;
    bool runBold_ = false;
    bool runItalic_ = false;
    bool runUnderline_ = false;
};

} // namespace

std::string RtfToHtml(const std::string& rtf) {
    if (rtf.compare(0, 5, "{\\rtf") != 0) {
        std::string html = EscapeHtml(rtf);
        std::string withBreaks;
        for (const char c : html) {
            withBreaks += c == '\n' ? std::string("<br>\n") : std::string(1, c);
        }
        return withBreaks;
    }
    return TRtfReader(rtf).Html();
}
