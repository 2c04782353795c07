#include "core/ui/form_translator.h"

#include "core/translations.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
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

void TranslateProperties(TUpdateTranslator& translator, QObject* object, const std::string& prefix,
                         bool isRoot) {
    const std::string name = object->objectName().toStdString();
    const QVariant tag = object->property("Tag");
    const std::int32_t tagValue = tag.isValid() ? tag.toInt() : 0;
    translator.Prefix = prefix;
    for (const auto& [storedName, qtName] : TextPropertiesOf(object, isRoot)) {
        const std::string current = object->property(qtName).toString().toStdString();
        std::string content = current;
        translator.TranslateStringProperty({prefix + "." + storedName, name, tagValue}, content);
        if (!content.empty() && content != current && !KeepsItsTexts(name, tagValue)) {
            object->setProperty(qtName, QString::fromStdString(content));
        }
    }
}

// The named objects below Parent, all under the window's prefix, as the window owns them all.
void TranslateChildren(TUpdateTranslator& translator, QObject* parent, const std::string& windowPrefix) {
    for (QObject* child : parent->children()) {
        if (child->isWidgetType() && static_cast<QWidget*>(child)->isWindow()) {
            continue;
        }
        if (!child->objectName().isEmpty()) {
            TranslateProperties(translator, child, windowPrefix + "." + child->objectName().toStdString(),
                                false);
        }
        TranslateChildren(translator, child, windowPrefix);
    }
}

} // namespace

void TranslateComponent(QObject* component) {
    TUpdateTranslator* translator = CurrentTranslator();
    if (!component || !translator) {
        return;
    }
    const std::string prefix = component->metaObject()->className();
    TranslateProperties(*translator, component, prefix, true);
    TranslateChildren(*translator, component, prefix);
    translator->Prefix = prefix;
}

void TranslateOpenForms() {
    for (QWidget* window : QApplication::topLevelWidgets()) {
        TranslateComponent(window);
    }
}

void InitFormTranslation() {
    SetOpenFormsTranslator(TranslateOpenForms);
}

void FinalizeFormTranslation() {
    SetOpenFormsTranslator(nullptr);
    FinalizeTranslations();
}
