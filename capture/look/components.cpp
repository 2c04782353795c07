#include "look/components.h"

#include <QAction>
#include <QApplication>
#include <QMetaObject>
#include <QVariant>
#include <QWidget>

#include <array>
#include <cstring>

namespace {

constexpr const char* ColorProperty = "Color";
constexpr const char* FontColorProperty = "FontColor";
constexpr const char* TagProperty = "Tag";

// The platform's widgets and the controls they stand for.
struct TClassAlias {
    const char* Qt;
    const char* Name;
};
constexpr TClassAlias ClassAliases[] = {
    {"QLabel", "TLabel"},
    {"QLineEdit", "TEdit"},
    {"QPlainTextEdit", "TMemo"},
    {"QTextEdit", "TMemo"},
    {"QComboBox", "TComboBox"},
    {"QListWidget", "TListBox"},
    {"QSpinBox", "TSpinEdit"},
    {"QTableWidget", "TStringGrid"},
    {"QTreeWidget", "TListView"},
    {"QGroupBox", "TGroupBox"},
    {"QSplitter", "TSplitter"},
    {"QAction", "TMenuItem"},
    {"QCheckBox", "TCheckBox"},
    {"QPushButton", "TButton"},
    {"TPresetButtonControl", "TPresetButton"},
    {"QProgressBar", "TProgressBar"},
    {"QStatusBar", "TStatusBar"},
    {"QDialog", "TForm"},
    {"QColorDialog", "TColorDialog"},
};

// Windows' default scheme, as RGB (red in the high byte).
constexpr std::array<std::uint32_t, 32> SystemColors = {
    0xC8C8C8, 0x000000, 0x99B4D1, 0xBFCDDB, 0xF0F0F0, 0xFFFFFF, 0x646464, 0x000000,
    0x000000, 0x000000, 0xB4B4B4, 0xF4F7FC, 0xABABAB, 0x3399FF, 0xFFFFFF, 0xF0F0F0,
    0xA0A0A0, 0x6D6D6D, 0x000000, 0x434E54, 0xFFFFFF, 0x696969, 0xE3E3E3, 0x000000,
    0xFFFFE1, 0x000000, 0x0066CC, 0xB9D1EA, 0xD7E4F2, 0x3399FF, 0xF0F0F0, 0xF0F0F0,
};

bool IsEditLike(const QWidget* control) {
    return control->inherits("QAbstractScrollArea") || control->inherits("QLineEdit") ||
           control->inherits("QComboBox") || control->inherits("QAbstractSpinBox");
}

} // namespace

TColor SystemColorRGB(int index) {
    if (index < 0 || index >= static_cast<int>(SystemColors.size())) {
        return 0;
    }
    const std::uint32_t rgb = SystemColors[static_cast<std::size_t>(index)];
    return RGBToColor(static_cast<uint8_t>(rgb >> 16), static_cast<uint8_t>(rgb >> 8),
                      static_cast<uint8_t>(rgb));
}

TColor ColorToRGB(TColor color) {
    if ((color & 0xFF000000u) == SysColorBase) {
        return SystemColorRGB(static_cast<int>(color & 0xFF));
    }
    if (color == clDefault) {
        return SystemColorRGB(5);
    }
    return color & 0xFFFFFF;
}

QColor ToQColor(TColor color) {
    if (color == clNone) {
        return QColor(0, 0, 0, 0);
    }
    if (color == clDefault) {
        return QColor();
    }
    const TColor rgb = ColorToRGB(color);
    return QColor(Red(rgb), Green(rgb), Blue(rgb));
}

TColor FromQColor(const QColor& color) {
    if (!color.isValid()) {
        return clDefault;
    }
    if (color.alpha() == 0) {
        return clNone;
    }
    return RGBToColor(static_cast<uint8_t>(color.red()), static_cast<uint8_t>(color.green()),
                      static_cast<uint8_t>(color.blue()));
}

std::string ComponentClassName(const QObject* component) {
    if (!component) {
        return std::string();
    }
    const char* name = component->metaObject()->className();
    for (const TClassAlias& alias : ClassAliases) {
        if (std::strcmp(alias.Qt, name) == 0) {
            return alias.Name;
        }
    }
    return name;
}

std::string ComponentName(const QObject* component) {
    return component ? component->objectName().toStdString() : std::string();
}

QObject* ComponentOwner(const QObject* component) {
    if (!component) {
        return nullptr;
    }
    for (QObject* parent = component->parent(); parent; parent = parent->parent()) {
        if (parent->property("IsFrame").toBool()) {
            return parent;
        }
        if (const auto* widget = qobject_cast<QWidget*>(parent); widget && widget->isWindow()) {
            return parent;
        }
    }
    return nullptr;
}

std::int32_t ComponentTag(const QObject* component) {
    return component ? component->property(TagProperty).toInt() : 0;
}

void SetComponentTag(QObject* component, std::int32_t tag) {
    component->setProperty(TagProperty, tag);
}

TColor ControlColor(const QWidget* control) {
    const QVariant value = control->property(ColorProperty);
    return value.isValid() ? value.toUInt() : clDefault;
}

void SetControlColor(QWidget* control, TColor color) {
    control->setProperty(ColorProperty, color);
    QPalette palette = control->palette();
    const QColor qcolor = ToQColor(color);
    if (!qcolor.isValid()) {
        const QPalette standard = QApplication::palette(control);
        palette.setColor(QPalette::Window, standard.color(QPalette::Window));
        palette.setColor(QPalette::Base, standard.color(QPalette::Base));
        palette.setColor(QPalette::Button, standard.color(QPalette::Button));
    } else {
        palette.setColor(QPalette::Window, qcolor);
        palette.setColor(QPalette::Button, qcolor);
        if (IsEditLike(control)) {
            palette.setColor(QPalette::Base, qcolor);
        }
    }
    control->setPalette(palette);
    if (!IsEditLike(control)) {
        control->setAutoFillBackground(qcolor.isValid() && qcolor.alpha() != 0);
    }
    control->update();
}

TColor FontColor(const QWidget* control) {
    for (const QWidget* w = control; w; w = w->parentWidget()) {
        const QVariant value = w->property(FontColorProperty);
        if (value.isValid()) {
            return value.toUInt();
        }
        if (w->isWindow()) {
            break;
        }
    }
    return clDefault;
}

void SetFontColor(QWidget* control, TColor color) {
    control->setProperty(FontColorProperty, color);
    const QColor qcolor = ToQColor(color);
    if (qcolor.isValid()) {
        QPalette palette = control->palette();
        for (const QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText}) {
            palette.setColor(QPalette::Active, role, qcolor);
            palette.setColor(QPalette::Inactive, role, qcolor);
        }
        control->setPalette(palette);
    }
    control->update();
}

void SetFontHeight(QWidget* control, int height) {
    QFont font = control->font();
    if (height < 0) {
        font.setPixelSize(-height);
    } else if (height == 0) {
        const QFont standard = QApplication::font(control);
        if (standard.pixelSize() > 0) {
            font.setPixelSize(standard.pixelSize());
        } else {
            font.setPointSizeF(standard.pointSizeF());
        }
    } else {
        // The cell height holds the internal leading: about a fifth of it.
        font.setPixelSize(std::max(1, height * 4 / 5));
    }
    control->setFont(font);
}

void SetFontSize(QWidget* control, int points) {
    QFont font = control->font();
    font.setPointSize(points);
    control->setFont(font);
}

void SetFontBold(QWidget* control, bool bold) {
    QFont font = control->font();
    font.setBold(bold);
    control->setFont(font);
}

void SetFontItalic(QWidget* control, bool italic) {
    QFont font = control->font();
    font.setItalic(italic);
    control->setFont(font);
}
