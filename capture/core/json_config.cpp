#include "core/json_config.h"

#include "core/format.h"
#include "core/logger.h"
#include "core/resource_strings.h"

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <iterator>

namespace {

constexpr TResourceString rsProductDefault{"jsonconfig.rsproductdefault", "Default"};
constexpr TResourceString rsProductTransparent{"jsonconfig.rsproducttransparent", "Transparent"};
constexpr TResourceString rsProductExtraEdges{"jsonconfig.rsproductextraedges", "Extra Edges"};
constexpr TResourceString rsProductGlasses{"jsonconfig.rsproductglasses", "Glasses"};
constexpr TResourceString rsProductBottles{"jsonconfig.rsproductbottles", "Bottles"};

constexpr const char* MaskEditPresetsPath = "maskEditSettings/presets";

std::vector<std::string> PathLevels(const std::string& path) {
    std::vector<std::string> levels;
    std::size_t start = 0;
    while (start <= path.size()) {
        const std::size_t end = std::min(path.find('/', start), path.size());
        if (end > start) {
            levels.push_back(path.substr(start, end - start));
        }
        start = end + 1;
    }
    return levels;
}

const TJSONData* Presets(const TMyJsonConfig& config) {
    const TJSONData* presets = config.FindElement(MaskEditPresetsPath);
    return presets && presets->is_array() ? presets : nullptr;
}

std::string TextValue(const TJSONData& object, const char* key, const std::string& fallback) {
    const auto it = object.find(key);
    return it != object.end() && it->is_string() ? it->get<std::string>() : fallback;
}

std::int32_t IntegerValue(const TJSONData& object, const char* key, std::int32_t fallback) {
    const auto it = object.find(key);
    if (it == object.end() || !it->is_number_integer()) {
        return fallback;
    }
    const std::int64_t value =
        it->is_number_unsigned()
            ? static_cast<std::int64_t>(std::min<std::uint64_t>(it->get<std::uint64_t>(), INT64_MAX))
            : it->get<std::int64_t>();
    return value >= INT32_MIN && value <= INT32_MAX ? static_cast<std::int32_t>(value) : fallback;
}

// The host's plug-ins store flags as 1 and 0.
bool BooleanValue(const TJSONData& object, const char* key, bool fallback) {
    const auto it = object.find(key);
    if (it == object.end()) {
        return fallback;
    }
    if (it->is_boolean()) {
        return it->get<bool>();
    }
    return it->is_number_integer() ? it->get<std::int64_t>() != 0 : fallback;
}

} // namespace

TMyJsonConfig::TMyJsonConfig() : root_(TJSONData::object()) {}

void TMyJsonConfig::SetFilename(const std::string& fileName) {
    if (fileName.empty()) {
        fileName_.clear();
        root_ = TJSONData::object();
        return;
    }
    const std::string invalid = FORMAT("\"%s\" is not a valid JSON configuration file.", fileName);
    std::ifstream file(fileName, std::ios::binary);
    if (!file) {
        throw TJSONConfigException(invalid);
    }
    TJSONData parsed = TJSONData::parse(std::istreambuf_iterator<char>(file),
                                        std::istreambuf_iterator<char>(), nullptr, false);
    if (parsed.is_discarded() || !parsed.is_object()) {
        throw TJSONConfigException(invalid);
    }
    fileName_ = fileName;
    root_ = std::move(parsed);
}

void TMyJsonConfig::Reload() {
    if (!fileName_.empty()) {
        SetFilename(fileName_);
    }
}

TJSONData* TMyJsonConfig::FindElement(const std::string& path, bool createParent, bool allowObject) {
    TJSONData* element = &root_;
    for (const std::string& level : PathLevels(path)) {
        if (!element->is_object()) {
            return nullptr;
        }
        auto it = element->find(level);
        if (it == element->end()) {
            if (!createParent) {
                return nullptr;
            }
            it = element->emplace(level, TJSONData::object()).first;
        }
        element = &*it;
    }
    return !allowObject && element->is_object() ? nullptr : element;
}

const TJSONData* TMyJsonConfig::FindElement(const std::string& path, bool allowObject) const {
    return const_cast<TMyJsonConfig*>(this)->FindElement(path, false, allowObject);
}

std::string TMyJsonConfig::BuildConfigPath(const std::vector<std::string>& parts, bool log) {
    std::string joined;
    for (const std::string& part : parts) {
        joined += '/';
        joined += part;
    }
    std::string path;
    for (std::size_t i = 0; i < joined.size(); ++i) {
        path += joined[i];
        if (joined[i] == '/' && i + 1 < joined.size() && joined[i + 1] == '/') {
            ++i;
        }
    }
    if (log) {
        Log(nullptr, "Checking config for path: " + path);
    }
    return path;
}

void LoadMaskEditPresetNames(std::vector<std::string>& list, const TMyJsonConfig& config) {
    list.clear();
    if (const TJSONData* presets = Presets(config)) {
        for (const TJSONData& preset : *presets) {
            list.push_back(preset.is_object() ? TextValue(preset, "name", std::string()) : std::string());
        }
    }
}

bool LoadMaskEditPreset(const std::string& name, TBackgroundRemovalParams& params,
                        const TMyJsonConfig& config) {
    const TJSONData* presets = Presets(config);
    if (!presets) {
        return false;
    }
    for (const TJSONData& preset : *presets) {
        if (!preset.is_object() || TextValue(preset, "name", std::string()) != name) {
            continue;
        }
        params.Product = static_cast<TBackgroundRemovalProduct>(IntegerValue(preset, "productId", 0));
        params.Opacity = IntegerValue(preset, "opacity", -1);
        params.Density = IntegerValue(preset, "density", -1);
        params.Smooth = IntegerValue(preset, "smooth", 2);
        params.HDetector = BooleanValue(preset, "hDetector", true);
        return true;
    }
    return false;
}

void FillBackgroundRemovalProducts(TPropertyList& list) {
    const TResourceString* const names[] = {&rsProductDefault, &rsProductTransparent, &rsProductExtraEdges,
                                            &rsProductGlasses, &rsProductBottles};
    for (std::int64_t id = 0; id < 5; ++id) {
        list.push_back({names[id]->Text(), id});
    }
}
