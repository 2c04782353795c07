#include "look/testing/screen_texts.h"

#include "core/po_file.h"
#include "look/bgra_controls.h"
#include "look/custom_drawn_edits.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QRegularExpression>
#include <QTabBar>
#include <QTextDocument>
#include <QToolButton>

#include <algorithm>
#include <memory>
#include <set>

namespace {

// Enough rows of a list to see its kind of texts; the rest are more of the same.
constexpr int MaxListRows = 60;

void Settle() {
    for (int i = 0; i < 5; ++i) {
        QApplication::processEvents();
    }
}

// The control's place in its window: the names of the controls from the window down, an unnamed one by
// its class and its number among its siblings of that class.
std::string PlaceOf(const QWidget* widget, const QWidget* window) {
    std::vector<std::string> parts;
    for (const QWidget* w = widget; w && w != window; w = w->parentWidget()) {
        QString name = w->objectName();
        if (name.isEmpty()) {
            int index = 0;
            for (const QObject* sibling : w->parent()->children()) {
                if (sibling == w) {
                    break;
                }
                index += sibling->metaObject() == w->metaObject() ? 1 : 0;
            }
            name = QString("%1#%2").arg(QLatin1String(w->metaObject()->className())).arg(index);
        }
        parts.push_back(name.toStdString());
    }
    std::string place;
    for (auto it = parts.rbegin(); it != parts.rend(); ++it) {
        place += (place.empty() ? "" : "/") + *it;
    }
    return place.empty() ? std::string("(window)") : place;
}

// What a text shows: a rich text's words without its markup.
std::string Shown(const QString& text) {
    if (Qt::mightBeRichText(text)) {
        QTextDocument document;
        document.setHtml(text);
        return document.toPlainText().trimmed().toStdString();
    }
    return text.trimmed().toStdString();
}

bool HasWord(const std::string& text) {
    const QString shown = QString::fromStdString(text);
    for (int i = 0; i + 1 < shown.size(); ++i) {
        if (shown[i].isLetter() && shown[i + 1].isLetter()) {
            return true;
        }
    }
    return false;
}

// The mnemonic marks of a button's text are no part of its words.
std::string WithoutMnemonics(std::string text) {
    text.erase(std::remove(text.begin(), text.end(), '&'), text.end());
    return text;
}

void AddMenu(std::map<std::string, std::string>& texts, const std::string& place, const QMenu& menu) {
    int index = 0;
    for (const QAction* action : menu.actions()) {
        const std::string item = place + "[" + std::to_string(index++) + "]";
        if (!action->isVisible() || action->isSeparator()) {
            continue;
        }
        texts[item] = Shown(action->text());
        if (action->menu()) {
            AddMenu(texts, item, *action->menu());
        }
    }
}

void AddItems(std::map<std::string, std::string>& texts, const std::string& place,
              const QAbstractItemView& view) {
    const QAbstractItemModel* model = view.model();
    if (!model) {
        return;
    }
    const QModelIndex root = view.rootIndex();
    for (int row = 0; row < std::min(model->rowCount(root), MaxListRows); ++row) {
        for (int column = 0; column < model->columnCount(root); ++column) {
            const QString text = model->index(row, column, root).data(Qt::DisplayRole).toString();
            if (!text.trimmed().isEmpty()) {
                texts[place + "[" + std::to_string(row) + "," + std::to_string(column) + "]"] = Shown(text);
            }
        }
    }
}

} // namespace

void TScreenTexts::Visit(QWidget* window, const std::string& name) {
    if (!window->isVisible()) {
        window->show();
    }
    Settle();
    const std::string prefix = name + ": ";
    if (!window->windowTitle().isEmpty()) {
        Texts[prefix + "(title)"] = Shown(window->windowTitle());
    }
    for (QWidget* widget : window->findChildren<QWidget*>()) {
        if (!widget->isVisibleTo(window) || widget->window() != window || widget->width() <= 0 ||
            widget->height() <= 0) {
            continue;
        }
        const std::string place = prefix + PlaceOf(widget, window);
        QString text;
        if (const auto* label = qobject_cast<const QLabel*>(widget)) {
            text = label->pixmap(Qt::ReturnByValue).isNull() ? label->text() : QString();
        } else if (const auto* tool = qobject_cast<const QToolButton*>(widget)) {
            text = tool->toolButtonStyle() == Qt::ToolButtonIconOnly ? QString() : tool->text();
        } else if (const auto* button = qobject_cast<const QAbstractButton*>(widget)) {
            text = button->text();
        } else if (const auto* group = qobject_cast<const QGroupBox*>(widget)) {
            text = group->title();
        } else if (const auto* edit = qobject_cast<const QLineEdit*>(widget)) {
            // What is typed is the user's; an empty edit shows its hint.
            text = edit->text().isEmpty() ? edit->placeholderText() : QString();
        } else if (const auto* box = qobject_cast<const QComboBox*>(widget)) {
            text = box->isEditable() ? QString() : box->currentText();
        } else if (const auto* tabs = qobject_cast<const QTabBar*>(widget)) {
            for (int i = 0; i < tabs->count(); ++i) {
                Texts[place + "[tab " + std::to_string(i) + "]"] = Shown(tabs->tabText(i));
            }
        } else if (const auto* header = qobject_cast<const QHeaderView*>(widget)) {
            for (int i = 0; header->model() && i < header->count(); ++i) {
                if (!header->isSectionHidden(i)) {
                    Texts[place + "[" + std::to_string(i) + "]"] =
                        Shown(header->model()->headerData(i, header->orientation()).toString());
                }
            }
        } else if (const auto* view = qobject_cast<const QAbstractItemView*>(widget)) {
            AddItems(Texts, place, *view);
        } else if (const auto* bar = qobject_cast<const QMenuBar*>(widget)) {
            int index = 0;
            for (const QAction* action : bar->actions()) {
                const std::string item = place + "[" + std::to_string(index++) + "]";
                if (action->isVisible()) {
                    Texts[item] = Shown(action->text());
                    if (action->menu()) {
                        AddMenu(Texts, item, *action->menu());
                    }
                }
            }
        } else if (const auto* button = qobject_cast<const TBCButton*>(widget)) {
            text = button->ShowCaption ? button->Caption() : QString();
        } else if (!qobject_cast<const TCDEdit*>(widget) && widget->metaObject()->indexOfProperty("Caption") >= 0) {
            text = widget->property("Caption").toString(); // the look's own controls
        }
        if (!text.trimmed().isEmpty()) {
            Texts[place] = Shown(text);
        }
    }
}

std::vector<std::string> UnchangedTexts(const TScreenTexts& english, const TScreenTexts& translated,
                                        const std::function<bool(const std::string& place, const std::string& text)>& isData,
                                        const std::function<bool(const std::string&)>& sameInLanguage) {
    std::vector<std::string> unchanged;
    for (const auto& [place, text] : translated.Texts) {
        const auto before = english.Texts.find(place);
        if (before == english.Texts.end() || before->second != text || !HasWord(text)) {
            continue;
        }
        if (isData(place, text) || sameInLanguage(WithoutMnemonics(text))) {
            continue;
        }
        unchanged.push_back(place + ": \"" + text + "\"");
    }
    return unchanged;
}

std::vector<std::string> TextsLeftTranslated(const TScreenTexts& english, const TScreenTexts& translated,
                                             const TScreenTexts& back,
                                             const std::function<bool(const std::string& place, const std::string& text)>& isData) {
    std::vector<std::string> left;
    for (const auto& [place, text] : back.Texts) {
        const auto before = english.Texts.find(place);
        const auto other = translated.Texts.find(place);
        if (before != english.Texts.end() && other != translated.Texts.end() && before->second != text &&
            other->second == text && HasWord(text) && !isData(place, before->second) && !isData(place, text)) {
            left.push_back(place + ": \"" + before->second + "\" -> \"" + text + "\"");
        }
    }
    return left;
}

bool IsDataText(const std::string& text) {
    static const std::set<std::string> names = {
        "Kavenda", "Imprella", "Filtrano", "CLIPORA", "CLIPORA2", "Ostrivane", "QUILLANE", "Tessivar",
        "YouTube", "Mock Camera", "Simulated Body", "Canon", "Nikon", "GRANDO3", "Auto", "Manual",
        "JPEG, Large, Fine Quality", "MOV", "MP4", "AVI", "px",
    };
    static const QRegularExpression fileName(R"(\.(jpe?g|png|json|mp4|mov|po|ini|xml)\b)",
                                             QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression measure(R"(^-?[\d.,]+ ?(min|dpi|px|KB|MB|GB|ms|s|%)$)");
    static const QRegularExpression port(R"(^\d+: )");
    const QString shown = QString::fromStdString(text);
    if (text.find('/') != std::string::npos || fileName.match(shown).hasMatch() ||
        measure.match(shown).hasMatch() || names.count(QString(shown).remove(port).toStdString())) {
        return true;
    }
    return names.count(text.substr(0, text.find(' '))) && text.find("v.") != std::string::npos;
}

std::function<bool(const std::string&)> SameInLanguageFile(const std::string& poFile) {
    auto same = std::make_shared<std::set<std::string>>();
    const TPOFile file(poFile, true);
    for (const auto& item : file.Items()) {
        if (!item->Translation.empty() && item->Translation == item->SourceText) {
            same->insert(WithoutMnemonics(item->SourceText));
        }
    }
    return [same](const std::string& text) { return same->count(text) > 0; };
}
