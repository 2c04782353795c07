#include "core/embedded_resources.h"

#include <QDirIterator>
#include <QFile>

#include <algorithm>
#include <cctype>
#include <mutex>

namespace {

bool SameText(const std::string& a, const std::string& b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](unsigned char x, unsigned char y) {
               return std::tolower(x) == std::tolower(y);
           });
}

// The resource file's folders name the value types; "none" stands for an entry without one.
void RegisterFolder(TResourceList& list, const QString& folder) {
    const std::string valueType = folder == "none" ? std::string() : folder.toStdString();
    QDirIterator it(":/kavenda/" + folder, QDir::Files);
    while (it.hasNext()) {
        QFile file(it.next());
        if (file.open(QIODevice::ReadOnly)) {
            const QByteArray bytes = file.readAll();
            list.Add(it.fileName().toStdString(), valueType, TBytes(bytes.begin(), bytes.end()));
        }
    }
}

} // namespace

void TResourceList::Add(std::string name, std::string valueType, TBytes data) {
    entries_.push_back({std::move(name), std::move(valueType), std::move(data)});
}

void TResourceList::Replace(const std::string& name, const std::string& valueType, TBytes data) {
    for (TResourceEntry& entry : entries_) {
        if (SameText(entry.Name, name) && SameText(entry.ValueType, valueType)) {
            entry.Data = std::move(data);
            return;
        }
    }
    Add(name, valueType, std::move(data));
}

const TResourceEntry* TResourceList::Find(const std::string& name, const std::string& valueType) const {
    for (const TResourceEntry& entry : entries_) {
        if (SameText(entry.Name, name) && (valueType.empty() || SameText(entry.ValueType, valueType))) {
            return &entry;
        }
    }
    return nullptr;
}

TResourceList& Resources() {
    static TResourceList list;
    return list;
}

void RegisterEmbeddedResources() {
    static std::once_flag once;
    std::call_once(once, [] {
        Q_INIT_RESOURCE(embedded_resources);
        Q_INIT_RESOURCE(artwork);
        for (const char* folder : {"PNG", "CUR", "JSON", "none"}) {
            RegisterFolder(Resources(), folder);
        }
    });
}
