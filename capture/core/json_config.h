// A JSON configuration file held as a tree and read by '/'-separated paths, the configuration path
// builder, and the mask-edit presets that the image-tools host stores in its settings file.
#pragma once

#include "core/object.h"
#include "core/records.h"

#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <vector>

using TJSONData = nlohmann::ordered_json;

// A configuration file that exists but is no JSON object.
class TJSONConfigException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class TMyJsonConfig : public TObject {
public:
    TMyJsonConfig();

    // Loads the file (an empty name empties the configuration). Throws TJSONConfigException
    // '"<path>" is not a valid JSON configuration file.' when it cannot be read, is no valid JSON or its
    // top level is no object; the configuration is then left as it was.
    void SetFilename(const std::string& fileName);
    const std::string& Filename() const { return fileName_; }
    // Reads the file again, dropping what is held; nothing happens while the file name is empty.
    void Reload();

    // The value at Path ("a/b/c"; a leading '/' is the root; empty levels are skipped), or null. With
    // CreateParent missing objects on the way are created; without AllowObject an object is not
    // returned.
    TJSONData* FindElement(const std::string& path, bool createParent, bool allowObject);
    const TJSONData* FindElement(const std::string& path, bool allowObject = true) const;
    const TJSONData& GetRoot() const { return root_; }

    // "/" + the parts joined by "/", with every "//" made "/" in one left-to-right pass. With Log the
    // path is logged as "Checking config for path: <path>".
    static std::string BuildConfigPath(const std::vector<std::string>& parts, bool log);

private:
    std::string fileName_;
    TJSONData root_;
};

// Clears List and adds the "name" of every preset of "maskEditSettings/presets", in order.
void LoadMaskEditPresetNames(std::vector<std::string>& list, const TMyJsonConfig& config);
// Reads the first preset whose "name" is Name into Params (missing keys give their defaults: product
// 0, opacity -1, density -1, smooth 2, detector on); other fields of Params keep their values. False,
// with Params unchanged, when there is no such preset.
bool LoadMaskEditPreset(const std::string& name, TBackgroundRemovalParams& params,
                        const TMyJsonConfig& config);
// Appends the five background-removal products, each with its id as the value.
void FillBackgroundRemovalProducts(TPropertyList& list);
