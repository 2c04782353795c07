#include "core/ui/form_translator.h"

#include "core/translations.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QTreeWidget>
#include <QVariant>
#include <QWidget>

#include <utility>
#include <vector>

namespace {

using TPropertyNames = std::vector<std::pair<const char*, const char*>>; // stored name, Qt property

TPropertyNames TextPropertiesOf(const QObject* object, bool isRoot) {
    TPropertyNames names;
    if (isRoot && object->isWidgetType()) {
        names.emplace_back("Caption", "windowTitle");
    } else if (qobject_cast<const QLabel*>(object) || qobject_cast<const QAbstractButton*>(object) ||
               qobject_cast<const QAction*>(object)) {
        names.emplace_back("Caption", "text");
    } else if (qobject_cast<const QGroupBox*>(object) || qobject_cast<const QMenu*>(object)) {
        names.emplace_back("Caption", "title");
    } else if (qobject_cast<const QLineEdit*>(object)) {
        names.emplace_back("Text", "text");
        names.emplace_back("TextHint", "placeholderText");
    } else if (object->metaObject()->indexOfProperty("Caption") >= 0) {
        names.emplace_back("Caption", "Caption"); // the look's own controls
    }
    if (object->isWidgetType() || qobject_cast<const QAction*>(object)) {
        names.emplace_back("Hint", "toolTip");
    }
    return names;
}

// Calls Visit(object, identifier prefix, is the window) for the window and every named object below it,
// all under the window's prefix, as the window owns them all; windows of their own are left out.
template <class Visit> void WalkNamed(QObject* parent, const std::string& windowPrefix, Visit& visit) {
    for (QObject* child : parent->children()) {
        // A window of its own is translated as such; a pop-up menu is part of this one.
        if (child->isWidgetType() && static_cast<QWidget*>(child)->isWindow() &&
            static_cast<QWidget*>(child)->windowType() != Qt::Popup) {
            continue;
        }
        // The parts Qt builds into its controls ("qt_spinbox_lineedit") hold no texts of ours, but ours
        // may sit inside them (a scroll area's viewport).
        const bool qtPart = child->objectName().startsWith(QLatin1String("qt_"));
        if (!qtPart && !child->objectName().isEmpty()) {
            visit(child, windowPrefix + "." + child->objectName().toStdString(), false);
        }
        WalkNamed(child, windowPrefix, visit);
    }
}

template <class Visit> void WalkComponent(QObject* component, Visit&& visit) {
    const std::string prefix = component->metaObject()->className();
    visit(component, prefix, true);
    WalkNamed(component, prefix, visit);
}

std::int32_t TagOf(const QObject* object) {
    const QVariant tag = object->property("Tag");
    return tag.isValid() ? tag.toInt() : 0;
}

// The column captions of a list: the items of its collection "Columns", each with its "Caption".
QTreeWidgetItem* ColumnsOf(QObject* object) {
    auto* list = qobject_cast<QTreeWidget*>(object);
    return list && list->headerItem() ? list->headerItem() : nullptr;
}

std::string ColumnIdentifier(const std::string& prefix, int column) {
    return prefix + ".Columns[" + std::to_string(column) + "].Caption";
}

void TranslateProperties(TUpdateTranslator& translator, QObject* object, const std::string& prefix,
                         bool isRoot) {
    const std::string name = object->objectName().toStdString();
    const std::int32_t tagValue = TagOf(object);
    translator.Prefix = prefix;
    const auto translated = [&](const std::string& identifier, const QString& text, auto&& set) {
        const std::string current = text.toStdString();
        std::string content = current;
        translator.TranslateStringProperty({identifier, name, tagValue}, content);
        if (!content.empty() && content != current && !KeepsItsTexts(name, tagValue)) {
            set(QString::fromStdString(content));
        }
    };
    for (const auto& [storedName, qtName] : TextPropertiesOf(object, isRoot)) {
        const char* property = qtName;
        translated(prefix + "." + storedName, object->property(property).toString(),
                   [&](const QString& text) { object->setProperty(property, text); });
    }
    if (QTreeWidgetItem* columns = ColumnsOf(object)) {
        for (int i = 0; i < columns->columnCount(); ++i) {
            translated(ColumnIdentifier(prefix, i), columns->text(i),
                       [&](const QString& text) { columns->setText(i, text); });
        }
    }
}

} // namespace

void TranslateComponent(QObject* component) {
    TUpdateTranslator* translator = CurrentTranslator();
    if (!component || !translator) {
        return;
    }
    WalkComponent(component, [translator](QObject* object, const std::string& prefix, bool isRoot) {
        TranslateProperties(*translator, object, prefix, isRoot);
    });
    translator->Prefix = component->metaObject()->className();
}

std::vector<std::pair<std::string, std::string>> TranslatableProperties(QObject* component) {
    std::vector<std::pair<std::string, std::string>> found;
    if (!component) {
        return found;
    }
    WalkComponent(component, [&found](QObject* object, const std::string& prefix, bool isRoot) {
        if (KeepsItsTexts(object->objectName().toStdString(), TagOf(object))) {
            return;
        }
        for (const auto& [storedName, qtName] : TextPropertiesOf(object, isRoot)) {
            const std::string text = object->property(qtName).toString().toStdString();
            // What the user types into an edit is no text of the program.
            const bool typed = qobject_cast<const QLineEdit*>(object) && std::string(storedName) == "Text";
            if (!text.empty() && !typed) {
                found.emplace_back(prefix + "." + storedName, text);
            }
        }
        if (QTreeWidgetItem* columns = ColumnsOf(object)) {
            for (int i = 0; i < columns->columnCount(); ++i) {
                if (!columns->text(i).isEmpty()) {
                    found.emplace_back(ColumnIdentifier(prefix, i), columns->text(i).toStdString());
                }
            }
        }
    });
    return found;
}

void TranslateOpenForms() {
    for (QWidget* window : QApplication::topLevelWidgets()) {
        TranslateComponent(window);
        // The texts a control writes itself follow in its change handler; the event reaches every
        // control below the window.
        QEvent change(QEvent::LanguageChange);
        QApplication::sendEvent(window, &change);
    }
}

void InitFormTranslation() {
    SetOpenFormsTranslator(TranslateOpenForms);
}

void FinalizeFormTranslation() {
    SetOpenFormsTranslator(nullptr);
    FinalizeTranslations();
}
