#include "artwork_table.h"

#include <QRegularExpression>
#include <QStringList>

#include <set>

namespace {

[[noreturn]] void Fail(int line, const QString& message) {
    throw TArtworkTableError(("line " + QString::number(line) + ": " + message).toStdString());
}

QColor ParseColor(const QString& text, const std::map<QString, QColor>& palette, int line) {
    if (text == "own") {
        return QColor();
    }
    if (const auto found = palette.find(text); found != palette.end()) {
        return found->second;
    }
    // #RRGGBB or #RRGGBBAA; Qt reads eight digits as #AARRGGBB.
    static const QRegularExpression hex("^#([0-9A-Fa-f]{6})([0-9A-Fa-f]{2})?$");
    const QRegularExpressionMatch match = hex.match(text);
    if (!match.hasMatch()) {
        Fail(line, "unknown colour " + text);
    }
    QColor color("#" + match.captured(1));
    if (!match.captured(2).isEmpty()) {
        color.setAlpha(match.captured(2).toInt(nullptr, 16));
    }
    return color;
}

TArtworkLayer ParseLayer(const QString& text, const std::map<QString, QColor>& palette, int line) {
    static const QRegularExpression layerForm(R"(^([a-z]+)(?::([^@*]+))?(?:@([A-Za-z0-9-]+))?(?:\*([0-9.]+))?$)");
    const QRegularExpressionMatch match = layerForm.match(text);
    if (!match.hasMatch()) {
        Fail(line, "unreadable layer " + text);
    }
    static const std::set<QString> kinds = {"breeze", "mdi", "disc", "ring", "frame", "text"};
    TArtworkLayer layer;
    layer.Kind = match.captured(1);
    if (!kinds.count(layer.Kind)) {
        Fail(line, "unknown layer kind " + layer.Kind);
    }
    layer.Source = match.captured(2);
    if ((layer.Kind == "breeze" || layer.Kind == "mdi" || layer.Kind == "text") && layer.Source.isEmpty()) {
        Fail(line, layer.Kind + " needs a source");
    }
    layer.Color = ParseColor(match.captured(3).isEmpty() ? "text" : match.captured(3), palette, line);
    if (!match.captured(4).isEmpty()) {
        bool ok = false;
        layer.Scale = match.captured(4).toDouble(&ok);
        if (!ok || layer.Scale <= 0 || layer.Scale > 4) {
            Fail(line, "bad scale in " + text);
        }
    }
    return layer;
}

} // namespace

std::vector<TArtworkEntry> ParseArtworkTable(const QString& text) {
    std::map<QString, QColor> palette;
    std::vector<TArtworkEntry> entries;
    std::set<QString> names;
    static const QRegularExpression blank("\\s+");
    static const QRegularExpression sizeForm("^([0-9]+)(?:x([0-9]+))?$");
    const QStringList lines = text.split('\n');
    for (int index = 0; index < lines.size(); ++index) {
        const int line = index + 1;
        QStringList words = lines[index].split(blank, Qt::SkipEmptyParts);
        // A word starting with "#" starts a comment, except the value of a colour line.
        for (int word = 0; word < words.size(); ++word) {
            if (words[word].startsWith('#') && !(word == 2 && words[0] == "colour")) {
                words = words.mid(0, word);
                break;
            }
        }
        if (words.isEmpty()) {
            continue;
        }
        if (words[0] == "colour") {
            if (words.size() != 3 || words[1] == "own") {
                Fail(line, "a colour line is: colour NAME #RRGGBB");
            }
            palette[words[1]] = ParseColor(words[2], palette, line);
            continue;
        }
        if (words.size() < 3) {
            Fail(line, "an entry needs a name, a size and at least one layer");
        }
        TArtworkEntry entry;
        entry.Name = words[0];
        entry.Line = line;
        if (!names.insert(entry.Name.toLower()).second) {
            Fail(line, "entry " + entry.Name + " given twice");
        }
        const QRegularExpressionMatch size = sizeForm.match(words[1]);
        if (!size.hasMatch()) {
            Fail(line, "bad size " + words[1]);
        }
        entry.Width = size.captured(1).toInt();
        entry.Height = size.captured(2).isEmpty() ? entry.Width : size.captured(2).toInt();
        if (entry.Width < 1 || entry.Height < 1 || entry.Width > 1024 || entry.Height > 1024) {
            Fail(line, "bad size " + words[1]);
        }
        for (int word = 2; word < words.size(); ++word) {
            entry.Layers.push_back(ParseLayer(words[word], palette, line));
        }
        entries.push_back(std::move(entry));
    }
    return entries;
}
