// Paints a picture entry of the artwork table from the packaged icon sets.
#pragma once

#include "artwork_table.h"

#include <QImage>
#include <QString>

#include <map>

class TArtworkPainter {
public:
    // BreezeFolder: the icon theme's folder; MdiFont and MdiCss: the icon font and the style sheet
    // that names its glyphs. Throws TArtworkTableError when the font cannot be loaded.
    TArtworkPainter(QString breezeFolder, const QString& mdiFont, const QString& mdiCss);

    // The entry's picture; throws TArtworkTableError naming the entry when a glyph is missing.
    QImage Paint(const TArtworkEntry& entry) const;

private:
    void PaintLayer(QImage& image, const TArtworkLayer& layer, const TArtworkEntry& entry) const;
    QImage Breeze(const QString& path, int side, const TArtworkEntry& entry) const;
    QImage FontGlyph(const QString& name, int side, const TArtworkEntry& entry) const;

    QString breezeFolder_;
    QString mdiFamily_;
    std::map<QString, uint> mdiCodes_;
};
