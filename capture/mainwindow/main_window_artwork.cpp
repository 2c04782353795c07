#include "mainwindow/main_window_artwork.h"

#include "core/embedded_resources.h"

#include <QBuffer>
#include <QImage>
#include <QPainter>
#include <QPainterPath>

#include <functional>

namespace {

using TDraw = std::function<void(QPainter& p, const QRectF& r)>;

const QColor Stroke(0xD8, 0xD8, 0xD8);
const QColor Accent(0xE0, 0x3C, 0x4C); // the theme's cherry
const QColor Dim(0x70, 0x70, 0x70);
const QColor Lit(0xFF, 0xD8, 0x4A);

TBytes Png(int width, int height, const TDraw& draw) {
    QImage image(width, height, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    {
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        draw(painter, QRectF(0, 0, width, height));
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return TBytes(bytes.begin(), bytes.end());
}

QPen Pen(const QColor& color, double width) {
    QPen pen(color, width);
    pen.setCapStyle(Qt::RoundCap);
    pen.setJoinStyle(Qt::RoundJoin);
    return pen;
}

// The glyphs, drawn into a square of side 1 scaled to the picture.
void Camera(QPainter& p) {
    p.drawRoundedRect(QRectF(0.15, 0.32, 0.7, 0.45), 0.06, 0.06);
    p.drawRect(QRectF(0.35, 0.22, 0.2, 0.1));
    p.drawEllipse(QPointF(0.5, 0.55), 0.14, 0.14);
}
void Turntable(QPainter& p) {
    p.drawEllipse(QRectF(0.15, 0.5, 0.7, 0.25));
    p.drawLine(QPointF(0.15, 0.62), QPointF(0.15, 0.7));
    p.drawLine(QPointF(0.85, 0.62), QPointF(0.85, 0.7));
    p.drawRect(QRectF(0.4, 0.25, 0.2, 0.3));
}
void Info(QPainter& p) {
    p.drawEllipse(QRectF(0.2, 0.2, 0.6, 0.6));
    p.drawLine(QPointF(0.5, 0.45), QPointF(0.5, 0.66));
    p.drawPoint(QPointF(0.5, 0.34));
}
void Mask(QPainter& p) {
    p.drawRect(QRectF(0.2, 0.25, 0.6, 0.5));
    QPainterPath half;
    half.addRect(QRectF(0.5, 0.25, 0.3, 0.5));
    p.fillPath(half, p.pen().color());
}
void Focus(QPainter& p) {
    for (double d : {0.32, 0.22, 0.12}) {
        p.drawEllipse(QPointF(0.5, 0.5), d, d);
    }
}
void Scissors(QPainter& p) {
    p.drawEllipse(QPointF(0.32, 0.7), 0.09, 0.09);
    p.drawEllipse(QPointF(0.68, 0.7), 0.09, 0.09);
    p.drawLine(QPointF(0.38, 0.63), QPointF(0.7, 0.2));
    p.drawLine(QPointF(0.62, 0.63), QPointF(0.3, 0.2));
}
void Rotate(QPainter& p) {
    p.drawArc(QRectF(0.22, 0.22, 0.56, 0.56), 30 * 16, 280 * 16);
    p.drawLine(QPointF(0.74, 0.36), QPointF(0.76, 0.22));
    p.drawLine(QPointF(0.74, 0.36), QPointF(0.6, 0.33));
}
void Crop(QPainter& p) {
    p.drawPolyline(QPolygonF({QPointF(0.3, 0.15), QPointF(0.3, 0.7), QPointF(0.85, 0.7)}));
    p.drawPolyline(QPolygonF({QPointF(0.15, 0.3), QPointF(0.7, 0.3), QPointF(0.7, 0.85)}));
}
void Adjust(QPainter& p) {
    for (int i = 0; i < 3; ++i) {
        const double x = 0.28 + 0.22 * i;
        p.drawLine(QPointF(x, 0.2), QPointF(x, 0.8));
        p.drawEllipse(QPointF(x, 0.35 + 0.15 * i), 0.05, 0.05);
    }
}
void Background(QPainter& p) {
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 4; ++x) {
            if ((x + y) % 2 == 0) {
                p.fillRect(QRectF(0.2 + x * 0.15, 0.2 + y * 0.15, 0.15, 0.15), p.pen().color());
            }
        }
    }
}
void Resize(QPainter& p) {
    p.drawRect(QRectF(0.2, 0.4, 0.4, 0.4));
    p.drawLine(QPointF(0.45, 0.55), QPointF(0.8, 0.2));
    p.drawPolyline(QPolygonF({QPointF(0.62, 0.2), QPointF(0.8, 0.2), QPointF(0.8, 0.38)}));
}
void Text(QPainter& p) {
    p.drawLine(QPointF(0.25, 0.25), QPointF(0.75, 0.25));
    p.drawLine(QPointF(0.5, 0.25), QPointF(0.5, 0.8));
}
void Undo(QPainter& p) {
    p.drawArc(QRectF(0.25, 0.3, 0.5, 0.45), 90 * 16, -240 * 16);
    p.drawPolyline(QPolygonF({QPointF(0.42, 0.22), QPointF(0.5, 0.3), QPointF(0.42, 0.38)}));
}
void Detect(QPainter& p) {
    p.drawEllipse(QPointF(0.45, 0.45), 0.2, 0.2);
    p.drawLine(QPointF(0.6, 0.6), QPointF(0.8, 0.8));
}
void Shutter(QPainter& p) {
    p.drawEllipse(QPointF(0.5, 0.5), 0.32, 0.32);
    QPainterPath inner;
    inner.addEllipse(QPointF(0.5, 0.5), 0.2, 0.2);
    p.fillPath(inner, p.pen().color());
}
void Plus(QPainter& p) {
    p.drawLine(QPointF(0.3, 0.5), QPointF(0.7, 0.5));
    p.drawLine(QPointF(0.5, 0.3), QPointF(0.5, 0.7));
}
void Minus(QPainter& p) {
    p.drawLine(QPointF(0.3, 0.5), QPointF(0.7, 0.5));
}
void Grid(QPainter& p, int mode) {
    if (mode != 1) {
        for (double t : {0.37, 0.63}) {
            p.drawLine(QPointF(t, 0.2), QPointF(t, 0.8));
            p.drawLine(QPointF(0.2, t), QPointF(0.8, t));
        }
    }
    if (mode == 1 || mode == 3) {
        p.drawRect(QRectF(0.42, 0.42, 0.16, 0.16));
    }
    p.drawRect(QRectF(0.2, 0.2, 0.6, 0.6));
}
void Play(QPainter& p) {
    QPainterPath path;
    path.addPolygon(QPolygonF({QPointF(0.35, 0.25), QPointF(0.75, 0.5), QPointF(0.35, 0.75)}));
    path.closeSubpath();
    p.fillPath(path, p.pen().color());
}
void Pause(QPainter& p) {
    p.fillRect(QRectF(0.33, 0.25, 0.1, 0.5), p.pen().color());
    p.fillRect(QRectF(0.57, 0.25, 0.1, 0.5), p.pen().color());
}
void Stop(QPainter& p) {
    p.fillRect(QRectF(0.3, 0.3, 0.4, 0.4), p.pen().color());
}
void SidePanel(QPainter& p) {
    p.drawRect(QRectF(0.2, 0.25, 0.6, 0.5));
    p.drawLine(QPointF(0.6, 0.25), QPointF(0.6, 0.75));
}
void Arrow(QPainter& p, bool left) {
    const double s = left ? -1 : 1;
    p.drawArc(QRectF(0.2, 0.3, 0.6, 0.4), 200 * 16, 140 * 16);
    const QPointF tip(0.5 + s * 0.3, 0.5);
    p.drawLine(tip, tip + QPointF(-s * 0.12, -0.02));
    p.drawLine(tip, tip + QPointF(-s * 0.02, -0.12));
}
void Video(QPainter& p) {
    p.drawRoundedRect(QRectF(0.15, 0.3, 0.45, 0.4), 0.05, 0.05);
    p.drawPolygon(QPolygonF({QPointF(0.6, 0.45), QPointF(0.85, 0.32), QPointF(0.85, 0.68), QPointF(0.6, 0.55)}));
}
void Light(QPainter& p, bool on) {
    QPainterPath bulb;
    bulb.addEllipse(QPointF(0.5, 0.5), 0.35, 0.35);
    p.fillPath(bulb, on ? Lit : Dim);
    p.drawPath(bulb);
}
void Hourglass(QPainter& p) {
    p.drawPolygon(QPolygonF({QPointF(0.3, 0.2), QPointF(0.7, 0.2), QPointF(0.3, 0.8), QPointF(0.7, 0.8)}));
}
void Cross(QPainter& p) {
    p.drawLine(QPointF(0.3, 0.3), QPointF(0.7, 0.7));
    p.drawLine(QPointF(0.7, 0.3), QPointF(0.3, 0.7));
}
void Label(QPainter& p, const QRectF& r, const QString& text) {
    QFont font = p.font();
    font.setPixelSize(int(r.height() / 6));
    font.setBold(true);
    p.setFont(font);
    p.drawText(r, Qt::AlignCenter, text);
}

// A glyph in its pen colour, stroked at a width fitting the picture.
TDraw Glyph(std::function<void(QPainter&)> glyph, QColor color, bool framed = false) {
    return [glyph = std::move(glyph), color, framed](QPainter& p, const QRectF& r) {
        const double side = std::min(r.width(), r.height());
        p.translate(r.x() + (r.width() - side) / 2, r.y() + (r.height() - side) / 2);
        if (framed) {
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(0, 0, 0, 110));
            p.drawRoundedRect(QRectF(1, 1, side - 2, side - 2), side / 6, side / 6);
            p.setBrush(Qt::NoBrush);
        }
        p.scale(side, side);
        p.setPen(Pen(color, 0.06));
        glyph(p);
    };
}

struct TIconSet {
    const char* Name;
    std::function<void(QPainter&)> Draw;
};

} // namespace

void RegisterMainWindowArtwork() {
    TResourceList& resources = Resources();
    // Real artwork stays; a name without one, or one still pointing at the placeholder, gets the drawing.
    const TResourceEntry* placeholderEntry = resources.Find("Placeholder", "PNG");
    const TBytes placeholder = placeholderEntry ? placeholderEntry->Data : TBytes();
    auto add = [&resources, &placeholder](const std::string& name, int width, int height, const TDraw& draw) {
        const TResourceEntry* entry = resources.Find(name, "PNG");
        if (!entry || (!placeholder.empty() && entry->Data == placeholder)) {
            resources.Replace(name, "PNG", Png(width, height, draw));
        }
    };
    // The tool icons, plain and active.
    const std::vector<TIconSet> tools = {
        {"imgCameraTool", Camera},         {"imgPlatformTool", Turntable},  {"imgInfoTool", Info},
        {"imgMaskTool", Mask},             {"imgSuperFocusTool", Focus},    {"imgCliporaTool", Scissors},
        {"imgCliporaNewTool", Scissors},   {"imgRotateTool", Rotate},       {"imgCropTool", Crop},
        {"imgAdjustTool", Adjust},         {"imgBackgroundTool", Background}, {"imgResizeTool", Resize},
        {"imgTextWatermarkTool", Text},    {"imgUndoRedoTool", Undo},       {"imgDetect", Detect},
        {"imgTakePictureTool", Shutter},   {"imgShowHideToolbar", SidePanel},
    };
    for (const TIconSet& tool : tools) {
        add(tool.Name, 40, 40, Glyph(tool.Draw, Stroke));
        add(std::string(tool.Name) + "Active", 40, 40, Glyph(tool.Draw, Accent));
    }
    add("DeviceActive", 12, 12, [](QPainter& p, const QRectF& r) {
        p.setBrush(QColor(0x40, 0xC0, 0x40));
        p.setPen(Qt::NoPen);
        p.drawEllipse(r.adjusted(1, 1, -1, -1));
    });
    add("DeviceInactive", 12, 12, [](QPainter& p, const QRectF& r) {
        p.setBrush(Dim);
        p.setPen(Qt::NoPen);
        p.drawEllipse(r.adjusted(1, 1, -1, -1));
    });
    // The live-view overlays with their hover and pressed pictures.
    auto overlay = [&add](const std::string& name, int width, int height, std::function<void(QPainter&)> glyph) {
        add(name, width, height, Glyph(glyph, Stroke, true));
        add(name + "Hover", width, height, Glyph(glyph, QColor(Qt::white), true));
        add(name + "Clicked", width, height, Glyph(glyph, Accent, true));
    };
    overlay("ZoomOverlay", 32, 64, Detect);
    overlay("PlusOverlay", 32, 32, Plus);
    overlay("MinusOverlay", 32, 32, Minus);
    overlay("FocusOverlay", 32, 64, Focus);
    overlay("NoFocusOverlay", 32, 64, [](QPainter& p) {
        Focus(p);
        Cross(p);
    });
    overlay("GridOverlay", 64, 64, [](QPainter& p) { Grid(p, 0); });
    overlay("GridP1Overlay", 64, 64, [](QPainter& p) { Grid(p, 1); });
    overlay("GridP2Overlay", 64, 64, [](QPainter& p) { Grid(p, 2); });
    overlay("GridP3Overlay", 64, 64, [](QPainter& p) { Grid(p, 3); });
    overlay("TakePictureOverlay", 64, 64, Shutter);
    // The program and movement controls: plain (disabled look) and active.
    const std::vector<TIconSet> controls = {
        {"imgPlatformProgramStart", Play}, {"imgPlatformProgramPause", Pause}, {"imgPlatformStop", Stop},
        {"imgFreeRotateLeft", [](QPainter& p) { Arrow(p, true); }},
        {"imgFreeRotateRight", [](QPainter& p) { Arrow(p, false); }},
        {"imgVideoProgramStart", Video},   {"imgVideoStop", Stop},
        {"imgSuperFocusStart", Play},      {"imgSuperFocusStop", Stop},
    };
    for (const TIconSet& control : controls) {
        add(control.Name, 40, 40, Glyph(control.Draw, Dim));
        add(std::string(control.Name) + "Active", 40, 40, Glyph(control.Draw, Stroke));
    }
    add("imgPlatformProgramContinueActive", 40, 40, Glyph(Play, Lit));
    // The turntable's lights.
    for (const char* kind : {"UpperLight", "ShadowLight", "RightLight", "LeftLight", "BottomLight"}) {
        add(kind, 16, 16, Glyph([](QPainter& p) { Light(p, false); }, Stroke));
        add(std::string(kind) + "Active", 16, 16, Glyph([](QPainter& p) { Light(p, true); }, Stroke));
    }
    add("BottomLightActiveSections", 16, 16, Glyph([](QPainter& p) {
            Light(p, true);
            p.drawLine(QPointF(0.5, 0.15), QPointF(0.5, 0.85));
        }, Stroke));
    add("imgPCFrames", 140, 140, [](QPainter& p, const QRectF& r) {
        p.setPen(Pen(Dim, 2));
        p.drawEllipse(r.adjusted(10, 70, -10, -20));
        p.drawRect(QRectF(50, 30, 40, 60));
    });
    // The picture area's background and the picture browser's placeholders.
    add("BackgroundImage01", 320, 200, [](QPainter& p, const QRectF& r) {
        p.setPen(Pen(QColor(0x50, 0x50, 0x50), 3));
        p.translate(r.width() / 2 - 60, r.height() / 2 - 60);
        p.scale(120, 120);
        p.setPen(Pen(QColor(0x50, 0x50, 0x50), 0.03));
        Turntable(p);
    });
    const std::vector<std::pair<const char*, std::function<void(QPainter&)>>> placeholders = {
        {"Hourglass", Hourglass}, {"FileNotExists", Cross}, {"UnknownImage", Cross}, {"Movie", Video}};
    for (const auto& [name, glyph] : placeholders) {
        add(name, 132, 150, Glyph(glyph, Dim));
    }
    add("RAWImage", 132, 150, [](QPainter& p, const QRectF& r) {
        p.setPen(Dim);
        Label(p, r, "RAW");
    });
    add("quillane_presentation", 132, 150, [](QPainter& p, const QRectF& r) {
        p.setPen(Dim);
        Label(p, r, "360");
    });
    // The crop and resize tools' buttons.
    add("KeepAspectRatio", 20, 20, Glyph([](QPainter& p) {
            p.drawArc(QRectF(0.2, 0.1, 0.6, 0.5), 0, 180 * 16);
            p.drawRect(QRectF(0.2, 0.45, 0.6, 0.45));
        }, Stroke));
    add("KeepAspectRatioN", 20, 20, Glyph([](QPainter& p) {
            p.drawArc(QRectF(0.45, 0.1, 0.6, 0.5), 0, 180 * 16);
            p.drawRect(QRectF(0.2, 0.45, 0.6, 0.45));
        }, Dim));
    add("alignmentCenteredHorizontally", 20, 20, Glyph([](QPainter& p) {
            p.drawLine(QPointF(0.5, 0.1), QPointF(0.5, 0.9));
            p.drawRect(QRectF(0.25, 0.3, 0.5, 0.4));
        }, Stroke));
    add("alignmentCenteredVertically", 20, 20, Glyph([](QPainter& p) {
            p.drawLine(QPointF(0.1, 0.5), QPointF(0.9, 0.5));
            p.drawRect(QRectF(0.3, 0.25, 0.4, 0.5));
        }, Stroke));
    add("CropOrientation", 20, 20, Glyph([](QPainter& p) {
            p.drawRect(QRectF(0.1, 0.3, 0.5, 0.35));
            p.drawRect(QRectF(0.45, 0.15, 0.35, 0.7));
        }, Stroke));
}
