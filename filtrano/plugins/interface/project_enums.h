// The project model's enums, each in its own meta-object namespace, and the crop rectangle value type.
#pragma once

#include <QMetaType>
#include <QObject>
#include <QRect>
#include <QString>

#include <opencv2/core.hpp>

namespace Background {
Q_NAMESPACE
enum class Style { Transparent = 0, Solid = 1, Gradient = 2, Image = 3 };
Q_ENUM_NS(Style)
} // namespace Background

namespace View {
Q_NAMESPACE
enum class Mode { Normal = 0, Mask = 1 };
Q_ENUM_NS(Mode)
} // namespace View

namespace Product {
Q_NAMESPACE
enum class Type { Default = 0, Transparent = 1, Oval = 2, Glasses = 3, Bottle = 4 };
Q_ENUM_NS(Type)
} // namespace Product

// The crop rectangle of the background-removal run, read from its text "x1,y1,x2,y2[,whiteBorder]".
struct Crop {
    QString text;
    bool valid = false;
    bool whiteBorder = false;
    QRect rect;

    static Crop fromText(const QString& text);
    bool isValid() const { return valid; }
    cv::Rect toCvRect() const;
    bool operator==(const Crop& other) const { return text == other.text; }
    bool operator!=(const Crop& other) const { return !(*this == other); }
};

Q_DECLARE_METATYPE(Crop)
Q_DECLARE_METATYPE(cv::Mat)
