#include "core/ui/kavenda_form.h"

#include "core/app_paths.h"
#include "core/logger.h"
#include "core/text_helpers.h"
#include "core/ui/form_translator.h"
#include "core/ui_model.h"

#include <QApplication>
#include <QHideEvent>
#include <QMainWindow>
#include <QScreen>
#include <QShowEvent>
#include <QVariant>

#include <cctype>
#include <exception>

namespace {

constexpr int NoStoredValue = -1;

// One item of the property list: the object that has the property, the Qt property and the key.
struct TStoredProperty {
    QObject* Object = nullptr;
    std::string Name; // as listed: "Left", "Checked"
    std::string Key;
    bool IsPosition = false; // the window's Left or Top
};

QByteArray QtPropertyName(const std::string& name) {
    QByteArray qtName = QByteArray::fromStdString(name);
    if (!qtName.isEmpty()) {
        qtName[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(qtName[0])));
    }
    return qtName;
}

std::string PropertyText(const QVariant& value) {
    if (value.type() == QVariant::Bool) {
        return value.toBool() ? "True" : "False";
    }
    return value.toString().toStdString();
}

QVariant PropertyValue(const QVariant& current, const std::string& text) {
    switch (current.type()) {
    case QVariant::Bool:
        return UpperCase(text) == "TRUE";
    case QVariant::Int: {
        bool ok = false;
        const int value = QString::fromStdString(text).toInt(&ok);
        return ok ? QVariant(value) : current;
    }
    default:
        return QString::fromStdString(text);
    }
}

} // namespace

TKavendaForm::TKavendaForm(QWidget* owner) : QDialog(owner) {}

TKavendaForm::~TKavendaForm() = default;

std::string TKavendaForm::ComponentName() const {
    if (!objectName().isEmpty()) {
        return objectName().toStdString();
    }
    std::string name = metaObject()->className();
    return !name.empty() && name[0] == 'T' ? name.substr(1) : name;
}

std::string TKavendaForm::GetPropStorageRootName() const {
    return metaObject()->className();
}

std::string TKavendaForm::GetPropStorageProperties() const {
    return "Left;Top";
}

void TKavendaForm::DoCreate() {
    if (created_) {
        return;
    }
    created_ = true;
    TranslateComponent(this);
    InitPropStorage();
    RestoreProperties();
    FormCreate();
}

void TKavendaForm::InitPropStorage() {
    if (!propStorage_) {
        propStorage_ = std::make_unique<TXMLPropStorage>();
    }
    propStorage_->SetFileName(GetAppSettingsFileName());
    propStorage_->SetRootNodePath(GetPropStorageRootName());
    propStorage_->Restore();
    const TUIModel* model = UIModel();
    centre_ = !(model && model->StoreWindowsPosition &&
                propStorage_->ReadInteger(ComponentName() + "_Top", NoStoredValue) != NoStoredValue);
}

namespace {

std::vector<TStoredProperty> StoredProperties(TKavendaForm& form) {
    std::vector<TStoredProperty> properties;
    const std::string formName = form.ComponentName();
    for (const std::string& item : SplitText(';', form.GetPropStorageProperties())) {
        TStoredProperty property;
        const auto dot = item.find('.');
        if (dot == std::string::npos) {
            property.Object = &form;
            property.Name = item;
            property.Key = formName + "_" + item;
            property.IsPosition = item == "Left" || item == "Top";
        } else {
            const std::string control = item.substr(0, dot);
            property.Object = form.findChild<QObject*>(QString::fromStdString(control));
            property.Name = item.substr(dot + 1);
            property.Key = control + "_" + property.Name;
        }
        if (property.Object && !property.Name.empty()) {
            properties.push_back(property);
        }
    }
    return properties;
}

} // namespace

void TKavendaForm::RestoreProperties() {
    QPoint position = pos();
    for (const TStoredProperty& property : StoredProperties(*this)) {
        if (!propStorage_->HasValue(property.Key)) {
            continue;
        }
        const std::string text = propStorage_->ReadString(property.Key, std::string());
        if (property.IsPosition) {
            const int value = propStorage_->ReadInteger(property.Key, 0);
            (property.Name == "Left" ? position.rx() : position.ry()) = value;
            continue;
        }
        const QByteArray name = QtPropertyName(property.Name);
        const QVariant current = property.Object->property(name);
        if (current.isValid()) {
            property.Object->setProperty(name, PropertyValue(current, text));
        }
    }
    if (!centre_) {
        move(position);
    }
}

void TKavendaForm::SaveProperties() {
    if (!propStorage_) {
        return;
    }
    for (const TStoredProperty& property : StoredProperties(*this)) {
        if (property.IsPosition) {
            propStorage_->WriteInteger(property.Key, property.Name == "Left" ? x() : y());
            continue;
        }
        const QVariant value = property.Object->property(QtPropertyName(property.Name));
        if (value.isValid()) {
            propStorage_->WriteString(property.Key, PropertyText(value));
        }
    }
    try {
        propStorage_->Save();
    } catch (const std::exception& error) {
        LogNoThrow(this, std::string("Cannot store the window's settings: ") + error.what());
    }
}

void TKavendaForm::CentreOnMainForm() {
    QRect area;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (widget != this && widget->isVisible() && qobject_cast<QMainWindow*>(widget)) {
            area = widget->frameGeometry();
            break;
        }
    }
    if (area.isNull()) {
        if (const QScreen* screen = QGuiApplication::primaryScreen()) {
            area = screen->availableGeometry();
        }
    }
    if (!area.isNull()) {
        QRect frame = frameGeometry();
        frame.moveCenter(area.center());
        move(frame.topLeft());
    }
}

void TKavendaForm::showEvent(QShowEvent* event) {
    DoCreate();
    if (!placed_ && !event->spontaneous()) {
        placed_ = true;
        if (centre_) {
            CentreOnMainForm();
        }
    }
    QDialog::showEvent(event);
}

void TKavendaForm::hideEvent(QHideEvent* event) {
    if (!event->spontaneous()) {
        SaveProperties();
    }
    QDialog::hideEvent(event);
}
