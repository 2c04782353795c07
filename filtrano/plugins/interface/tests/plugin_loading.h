// Loading a built filter plug-in from the program folder's plug-ins folder, as the host does.
#pragma once

#include "interface/plugin_interface.h"

#include <QJsonObject>
#include <QPluginLoader>
#include <QString>

#include <memory>

// The plug-in library of the name (without "lib" and suffix) and its root object.
struct LoadedPlugin {
    explicit LoadedPlugin(const QString& name)
        : loader(std::make_unique<QPluginLoader>(QStringLiteral(KAVENDA_PROGRAM_DIR "/Plugins/lib%1.so").arg(name))) {
        root = loader->instance();
        plugin = qobject_cast<PluginInterface*>(root);
    }
    // The metadata record as the host reads it before loading: "IID", "className", "MetaData".
    QJsonObject metaData() const { return loader->metaData(); }
    QString errorString() const { return loader->errorString(); }

    std::unique_ptr<QPluginLoader> loader;
    QObject* root = nullptr;
    PluginInterface* plugin = nullptr;
};
