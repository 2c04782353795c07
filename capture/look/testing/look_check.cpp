#include "look/testing/look_check.h"

#include "look/bgra_controls.h"
#include "look/custom_drawn_buttons.h"
#include "look/custom_drawn_check_boxes.h"
#include "look/custom_drawn_track_bars.h"
#include "look/drawn_caption.h"
#include "look/standard_controls.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QLayout>
#include <QListView>
#include <QRadioButton>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionSlider>
#include <QRegularExpression>
#include <QTabBar>
#include <QTextDocument>
#include <QToolButton>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <sstream>

namespace {

double Channel(int value) {
    const double c = value / 255.0;
    return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

double Luminance(const QColor& color) {
    return 0.2126 * Channel(color.red()) + 0.7152 * Channel(color.green()) + 0.0722 * Channel(color.blue());
}

std::string NameOf(const QWidget* widget) {
    const QString name = widget->objectName();
    return (name.isEmpty() ? QString(widget->metaObject()->className()) : name).toStdString();
}

void Settle() {
    for (int i = 0; i < 5; ++i) {
        QApplication::processEvents();
    }
}

// The text a control shows, and how far from its left edge the text starts.
bool ShownText(const QWidget* widget, QString& text, int& textLeft) {
    textLeft = 0;
    if (const auto* label = qobject_cast<const QLabel*>(widget)) {
        if (!label->pixmap(Qt::ReturnByValue).isNull()) {
            return false;
        }
        text = label->text();
    } else if (qobject_cast<const QCheckBox*>(widget) || qobject_cast<const QRadioButton*>(widget)) {
        text = static_cast<const QAbstractButton*>(widget)->text();
        textLeft = widget->height() + 2;
    } else if (const auto* check = qobject_cast<const TCDButtonControl*>(widget);
               check && (qobject_cast<const TCDCheckBox*>(widget) || qobject_cast<const TCDRadioButton*>(widget))) {
        text = check->Caption();
        textLeft = std::min(widget->height(), 20) + 3;
    } else if (const auto* title = qobject_cast<const TBCLabel*>(widget)) {
        text = title->Caption();
    } else {
        return false;
    }
    return !text.trimmed().isEmpty();
}

// A button the user can press that shows nothing to tell what it does.
bool BlankButton(const QWidget* widget) {
    if (const auto* button = qobject_cast<const TBCButton*>(widget)) {
        const bool caption = button->ShowCaption && !button->Caption().trimmed().isEmpty();
        return !caption && button->Glyph.isNull();
    }
    if (qobject_cast<const QCheckBox*>(widget) || qobject_cast<const QRadioButton*>(widget)) {
        return false;
    }
    if (const auto* tool = qobject_cast<const QToolButton*>(widget)) {
        if (tool->arrowType() != Qt::NoArrow || qobject_cast<const QTabBar*>(tool->parentWidget())) {
            return false;
        }
    }
    if (const auto* button = qobject_cast<const QAbstractButton*>(widget)) {
        // A colour swatch shows its colour.
        const bool swatch = button->styleSheet().contains("background-color");
        return button->text().trimmed().isEmpty() && button->icon().isNull() && !swatch;
    }
    return false;
}

// A wrapped label whose text needs more lines than it has room for, or holds a word wider than itself.
bool WrappedLabelCut(const QLabel* label, int room, std::string& why) {
    const QFontMetrics metrics = label->fontMetrics();
    for (const QString& word : label->text().split(QRegularExpression("\\s+"), Qt::SkipEmptyParts)) {
        if (metrics.horizontalAdvance(word) > room + 1) {
            why = "its word \"" + word.toStdString() + "\" (" + std::to_string(metrics.horizontalAdvance(word)) +
                  " px in " + std::to_string(room) + ")";
            return true;
        }
    }
    const int needed = metrics.boundingRect(QRect(0, 0, room, 100000), Qt::TextWordWrap, label->text()).height();
    if (needed > label->contentsRect().height() + 2) {
        why = "its lines (" + std::to_string(needed) + " px high in " + std::to_string(label->contentsRect().height()) +
              ")";
        return true;
    }
    return false;
}

// The square of a Qt check box or the circle of a radio button, on the control.
QRect IndicatorRect(const QAbstractButton* button) {
    QStyleOptionButton option;
    option.initFrom(button);
    const bool radio = qobject_cast<const QRadioButton*>(button) != nullptr;
    return button->style()->subElementRect(radio ? QStyle::SE_RadioButtonIndicator : QStyle::SE_CheckBoxIndicator,
                                           &option, button);
}

// The colour most pixels of Picture have.
QRgb CommonestColor(const QImage& picture) {
    std::map<QRgb, int> counts;
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            ++counts[picture.pixel(x, y) | 0xFF000000u];
        }
    }
    const auto most = std::max_element(counts.begin(), counts.end(),
                                       [](const auto& a, const auto& b) { return a.second < b.second; });
    return most == counts.end() ? 0 : most->first;
}

// The part of Widget that its parents up to Window leave on show, in the widget's coordinates.
QRect ShownPart(const QWidget* widget, const QWidget* window) {
    QRect part = widget->rect();
    QPoint offset(0, 0);
    for (const QWidget* w = widget; w != window && w->parentWidget(); w = w->parentWidget()) {
        offset += w->pos();
        part &= w->parentWidget()->rect().translated(-offset);
    }
    return part;
}

// Where a control draws its plain text: in its room, its lines wrapped when it wraps them, by its
// alignment.
QRect TextBox(const QWidget* widget, const QString& text, int textLeft) {
    const auto* label = qobject_cast<const QLabel*>(widget);
    QRect room = label ? label->contentsRect() : widget->rect();
    room.setLeft(room.left() + textLeft);
    const Qt::Alignment alignment = label ? label->alignment() : Qt::AlignLeft | Qt::AlignVCenter;
    const int wrap = label && label->wordWrap() ? Qt::TextWordWrap : 0;
    const QSize needed =
        widget->fontMetrics().boundingRect(QRect(0, 0, std::max(room.width(), 1), 100000), wrap, text).size();
    return QStyle::alignedRect(widget->layoutDirection(), alignment,
                               QSize(std::min(needed.width(), room.width()), needed.height()), room);
}

// The slider and the groove of a scroll bar, as its style lays them out.
void ScrollBarParts(const QScrollBar* bar, QRect& slider, QRect& groove) {
    QStyleOptionSlider option;
    option.initFrom(bar);
    option.subControls = QStyle::SC_All;
    option.orientation = bar->orientation();
    if (bar->orientation() == Qt::Horizontal) {
        option.state |= QStyle::State_Horizontal;
    }
    option.minimum = bar->minimum();
    option.maximum = bar->maximum();
    option.sliderPosition = bar->sliderPosition();
    option.sliderValue = bar->value();
    option.singleStep = bar->singleStep();
    option.pageStep = bar->pageStep();
    option.upsideDown = bar->invertedAppearance();
    slider = bar->style()->subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarSlider, bar);
    groove = bar->style()->subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarGroove, bar);
}

} // namespace

double ContrastRatio(const QColor& a, const QColor& b) {
    const double la = Luminance(a);
    const double lb = Luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

double MeasuredTextContrast(const QImage& picture) {
    std::map<QRgb, int> counts;
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            ++counts[picture.pixel(x, y) | 0xFF000000u];
        }
    }
    if (counts.empty()) {
        return 1;
    }
    const QRgb background = CommonestColor(picture);
    // A text's strokes reach its colour on a few pixels at least (smoothed edges spread the rest over
    // many shades): the contrast that three pixels reach.
    std::vector<double> contrasts;
    for (const auto& [color, count] : counts) {
        contrasts.insert(contrasts.end(), std::min(count, 3), ContrastRatio(QColor(background), QColor(color)));
    }
    std::sort(contrasts.begin(), contrasts.end(), std::greater<double>());
    return contrasts.size() < 3 ? 1.0 : contrasts[2];
}

void TLookCheck::Visit(QWidget* window, const std::string& name) {
    if (!window->isVisible()) {
        window->show();
    }
    Settle();
    const QImage shot = window->grab().toImage();
    if (const QByteArray folder = qgetenv("KAVENDA_SCREENSHOTS"); !folder.isEmpty()) {
        QDir().mkpath(QString::fromLocal8Bit(folder));
        shot.save(QString::fromLocal8Bit(folder) + "/" + QString::fromStdString(name) + ".png", "PNG");
    }
    const double scale = window->width() > 0 ? double(shot.width()) / window->width() : 1.0;
    const auto onShot = [&](const QWidget* widget, const QRect& rect) {
        const QRect onWindow(widget->mapTo(window, rect.topLeft()), rect.size());
        return QRect(int(onWindow.x() * scale), int(onWindow.y() * scale), int(onWindow.width() * scale),
                     int(onWindow.height() * scale));
    };
    for (QWidget* widget : window->findChildren<QWidget*>()) {
        if (!widget->isVisibleTo(window) || widget->window() != window) {
            continue;
        }
        const std::string where = name + ": " + NameOf(widget);
        if (const QLayout* layout = widget->layout(); layout && !widget->visibleRegion().isEmpty() &&
                                                       !widget->inherits("QScrollArea") &&
                                                       !widget->parentWidget()->inherits("QScrollArea")) {
            // A panel smaller than its layout's minimum lays its controls over each other.
            const QSize least = layout->totalMinimumSize();
            if (widget->width() + 1 < least.width() || widget->height() + 1 < least.height()) {
                Faults.push_back(where + " is squeezed below the room its controls need (" +
                                 std::to_string(widget->width()) + "x" + std::to_string(widget->height()) +
                                 " for " + std::to_string(least.width()) + "x" + std::to_string(least.height()) +
                                 ")");
            }
        }
        if (const auto* bar = qobject_cast<const QScrollBar*>(widget); bar && bar->maximum() > bar->minimum()) {
            // A scroll bar tells that there is more: wholly on show, its slider standing out from its groove.
            if (bar->visibleRegion() != QRegion(bar->rect())) {
                Faults.push_back(where + " is a scroll bar partly hidden under other controls or its parent's edge");
            } else {
                QRect slider;
                QRect groove;
                ScrollBarParts(bar, slider, groove);
                // The slider with a little of the groove round it: its fill, and the edge or groove that
                // stands out most from it.
                const QRect around = slider.adjusted(-2, -2, 2, 2) & groove;
                if (slider.isValid()) {
                    const double contrast = MeasuredTextContrast(shot.copy(onShot(bar, around)));
                    if (contrast < MinimumControlContrast) {
                        std::ostringstream fault;
                        fault.precision(2);
                        fault << where << " shows its scroll bar's slider with contrast " << std::fixed << contrast
                              << " to its groove";
                        Faults.push_back(fault.str());
                    }
                }
            }
        }
        if (widget->visibleRegion().isEmpty()) {
            continue;
        }
        if (BlankButton(widget)) {
            Faults.push_back(where + " is a button with neither picture nor caption");
        }
        if (const auto* image = dynamic_cast<const TImage*>(widget)) {
            if (!image->PictureName().empty() && image->Picture().isNull()) {
                Faults.push_back(where + " shows no picture for \"" + image->PictureName() + "\"");
            }
        }
        if (const auto* bar = qobject_cast<const TCDTrackBar*>(widget); bar && bar->DrawStyle() == dsExtra2) {
            // The slider needs room to move: one and a half times its own size at least.
            const int least = std::max(3 * bar->SliderSize() / 2, 40);
            if (bar->Travel() < least) {
                Faults.push_back(where + " is a track bar too cramped for its slider to move (" +
                                 std::to_string(bar->Travel()) + " px of travel, " + std::to_string(least) +
                                 " needed)");
            }
        }
        if (const auto* list = qobject_cast<const QListView*>(widget); list && list->viewMode() == QListView::ListMode) {
            const int room = list->viewport()->width();
            for (int row = 0; row < list->model()->rowCount(list->rootIndex()); ++row) {
                const QModelIndex index = list->model()->index(row, list->modelColumn(), list->rootIndex());
                const int needed = list->sizeHintForIndex(index).width();
                if (needed > room + 1) {
                    CutTexts.push_back(where + " cuts its item \"" + index.data().toString().toStdString() + "\" (" +
                                       std::to_string(needed) + " px in " + std::to_string(room) + ")");
                }
            }
        }
        if ((qobject_cast<const QCheckBox*>(widget) || qobject_cast<const QRadioButton*>(widget)) &&
            widget->isEnabled()) {
            // The empty square or circle stands out from the window (3 is the least for a control's parts).
            const QRect indicator = IndicatorRect(static_cast<const QAbstractButton*>(widget));
            const double contrast = MeasuredTextContrast(shot.copy(onShot(widget, indicator).adjusted(-2, -2, 2, 2)));
            if (indicator.isValid() && contrast < MinimumControlContrast) {
                std::ostringstream fault;
                fault.precision(2);
                fault << where << " shows its square or circle with contrast " << std::fixed << contrast
                      << " to the window";
                Faults.push_back(fault.str());
            }
        }
        // A text that fits its control may still run over an edge of the control or a parent: a panel too
        // small for it, the end of a scroll area's view. A pixel or two of a line's height is the room
        // under its letters.
        const auto cutByEdge = [&](const QString& text, const QRect& box) {
            const QRect shown = ShownPart(widget, window);
            if (box.intersects(shown) && !shown.adjusted(-2, -2, 2, 2).contains(box)) {
                const QRect part = box & shown;
                CutTexts.push_back(where + " shows its text \"" + text.toStdString() + "\" cut by an edge (" +
                                   std::to_string(part.width()) + "x" + std::to_string(part.height()) + " of " +
                                   std::to_string(box.width()) + "x" + std::to_string(box.height()) + " px on show)");
            }
        };
        if (const auto* drawn = dynamic_cast<const IDrawnCaption*>(widget)) {
            // A caption shortened shows where: by its ellipsis.
            const QString shownCaption = drawn->ShownCaption();
            const QString whole = drawn->WholeCaption();
            if (shownCaption != whole && !shownCaption.contains(QChar(0x2026))) {
                CutTexts.push_back(where + " shows \"" + shownCaption.toStdString() + "\" for \"" +
                                   whole.toStdString() + "\" without an ellipsis");
            }
            if (!shownCaption.isEmpty()) {
                cutByEdge(shownCaption, drawn->CaptionRect());
            }
        }
        QString text;
        int textLeft = 0;
        if (!ShownText(widget, text, textLeft)) {
            continue;
        }
        const auto* label = qobject_cast<const QLabel*>(widget);
        if (label && label->wordWrap() && !Qt::mightBeRichText(text) && label->contentsRect().width() > 0) {
            if (std::string why; WrappedLabelCut(label, label->contentsRect().width(), why)) {
                CutTexts.push_back(where + " cuts its text \"" + text.toStdString() + "\": " + why);
            }
        }
        const bool plain = !label || (!label->wordWrap() && !Qt::mightBeRichText(text));
        if (plain && !text.contains('\n') && widget->width() > 0) {
            // A Qt check box or radio button knows the room its square and text need.
            const bool qtCheck = qobject_cast<const QCheckBox*>(widget) || qobject_cast<const QRadioButton*>(widget);
            const int needed = qtCheck ? widget->sizeHint().width()
                                       : widget->fontMetrics().horizontalAdvance(text) + textLeft;
            const int room = label ? label->contentsRect().width() : widget->width();
            if (needed > room + 1) {
                CutTexts.push_back(where + " cuts its text \"" + text.toStdString() + "\" (" +
                                 std::to_string(needed) + " px in " + std::to_string(room) + ")");
            }
        }
        if (!Qt::mightBeRichText(text)) {
            cutByEdge(text, TextBox(widget, text, textLeft));
        }
        QRect area = widget->visibleRegion().boundingRect();
        area.setLeft(std::max(area.left(), textLeft));
        if (area.width() < 2 || area.height() < 2) {
            continue;
        }
        // A text scrolled mostly out of its scroll area shows too little of itself to be measured.
        if (area.height() < widget->height() && area.height() < widget->fontMetrics().height()) {
            continue;
        }
        const QRect onWindow(widget->mapTo(window, area.topLeft()), area.size());
        const double contrast = MeasuredTextContrast(shot.copy(onShot(widget, area)));
        if (contrast < MinimumContrast) {
            std::ostringstream fault;
            fault.precision(2);
            fault << where << " text \"" << text.toStdString() << "\" has contrast " << std::fixed << contrast
                  << " to its background (at " << onWindow.x() << "," << onWindow.y() << ", " << onWindow.width()
                  << "x" << onWindow.height() << ")";
            Faults.push_back(fault.str());
        }
    }
}

std::string TLookCheck::Report() const {
    std::string report;
    for (const std::string& fault : Faults) {
        report += fault + "\n";
    }
    return report;
}

std::string TLookCheck::CutTextReport() const {
    std::string report;
    for (const std::string& cut : CutTexts) {
        report += cut + "\n";
    }
    return report;
}
