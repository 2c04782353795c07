// The artwork table: which glyphs, colours and shapes make each picture entry.
#pragma once

#include <QColor>
#include <QString>

#include <map>
#include <stdexcept>
#include <string>
#include <vector>

// One drawing step of a picture: a glyph of an icon set or a simple shape.
struct TArtworkLayer {
    QString Kind;   // "breeze", "mdi", "disc", "ring", "frame", "text"
    QString Source; // the glyph's path or name, or the text
    QColor Color;   // invalid: the glyph keeps its own colours
    double Scale = 1.0;
};

struct TArtworkEntry {
    QString Name;
    int Width = 0;
    int Height = 0;
    std::vector<TArtworkLayer> Layers;
    int Line = 0;
};

class TArtworkTableError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Reads the table text. Lines: "colour NAME #RRGGBB[AA]" names a colour; "NAME SIZE LAYER..." is an
// entry, SIZE being "N" or "WxH", a layer "KIND[:SOURCE][@COLOUR][*SCALE]" with COLOUR a named colour or
// "own". A word starting with "#" starts a comment.
// Throws TArtworkTableError naming the line on anything it cannot read.
std::vector<TArtworkEntry> ParseArtworkTable(const QString& text);
