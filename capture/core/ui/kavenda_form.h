// TKavendaForm: the base of the secondary windows, which keep their position in the settings file.
#pragma once

#include "core/xml_prop_storage.h"

#include <QDialog>

#include <memory>
#include <string>
#include <utility>

// A window's listed properties ("Left;Top" and more) live in "Kavenda.xml" under a node named by its
// class, as "<component name>_<property>" for the window's own properties and "<control>_<property>"
// for "<control>.<property>" items. They are read when the window is created and written when it is
// hidden. Left and Top are applied only when the UI model's StoreWindowsPosition is set and the file
// holds the window's "_Top"; otherwise the window opens centred on the main window.
class TKavendaForm : public QDialog {
    Q_OBJECT

public:
    explicit TKavendaForm(QWidget* owner = nullptr);
    ~TKavendaForm() override;

    // Finishes the creation once the whole object is built: translates the window's designed texts into
    // the current language, sets up the storage and reads the listed properties, then calls FormCreate.
    // CreateForm calls it; a window made otherwise gets it from its first showing. Later calls do
    // nothing.
    void DoCreate();

    // Null until DoCreate.
    TXMLPropStorage* PropStorage() const { return propStorage_.get(); }
    // The name under which the window's own properties are kept: the object name, or the class name
    // without its leading "T".
    std::string ComponentName() const;

    virtual std::string GetPropStorageRootName() const;
    // Semicolon-separated; the base keeps "Left;Top".
    virtual std::string GetPropStorageProperties() const;

protected:
    virtual void InitPropStorage();
    // The derived window's creation handler, called with the storage ready.
    virtual void FormCreate() {}

    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void RestoreProperties();
    void SaveProperties();
    void CentreOnMainForm();

    std::unique_ptr<TXMLPropStorage> propStorage_;
    bool created_ = false;
    bool centre_ = true;
    bool placed_ = false;
};

// Makes a window and finishes its creation (TKavendaForm::DoCreate).
template <class T, class... Args> std::unique_ptr<T> CreateForm(Args&&... args) {
    auto form = std::make_unique<T>(std::forward<Args>(args)...);
    form->DoCreate();
    return form;
}
