#include "core/resource_bundle.h"

#include "core/app_paths.h"
#include "core/embedded_resources.h"
#include "core/file_utils.h"

#include <QByteArray>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <system_error>

namespace {

nlohmann::ordered_json Parse(const TBytes& stream) {
    return nlohmann::ordered_json::parse(stream.begin(), stream.end());
}

const TBytes& ResourceData(const std::string& resourceName) {
    const std::string name = std::filesystem::path(resourceName).stem().string();
    const TResourceEntry* entry = Resources().Find(name);
    if (!entry) {
        throw std::runtime_error("Resource not found: " + name);
    }
    return entry->Data;
}

} // namespace

void ExtractResourceBundleStream(const TBytes& stream, const std::string& folder) {
    CreateFolderPath(folder);
    const nlohmann::ordered_json bundle = Parse(stream);
    if (!bundle.is_object()) {
        return;
    }
    for (const auto& [name, value] : bundle.items()) {
        if (name == "weight") {
            continue;
        }
        if (!IsNameInsideFolder(name)) {
            throw std::runtime_error("Resource bundle member \"" + name + "\" leaves its folder");
        }
        const std::string path = folder + name;
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        if (!out) {
            throw std::system_error(errno ? errno : EIO, std::generic_category(), path);
        }
        const std::string text = value.is_string() ? value.get<std::string>() : std::string();
        const QByteArray bytes = QByteArray::fromBase64(QByteArray::fromStdString(text));
        out.write(bytes.constData(), bytes.size());
        if (!out) {
            throw std::system_error(errno ? errno : EIO, std::generic_category(), path);
        }
    }
}

void ExtractResourceBundle(const std::string& resourceName, const std::string& folder) {
    ExtractResourceBundleStream(ResourceData(resourceName), folder);
}

std::int32_t GetResourceBundleWeight(const std::string& resourceName) {
    const nlohmann::ordered_json bundle = Parse(ResourceData(resourceName));
    if (bundle.is_object() && bundle.contains("weight") && bundle["weight"].is_number_integer()) {
        return bundle["weight"].get<std::int32_t>() + 1024;
    }
    return 0;
}
