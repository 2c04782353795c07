// The two JSON configuration files held for the whole run: "config.json" in the program folder (the
// background-removal device configuration) and the image-tools host's "Filtrano.json" in the
// configuration folder.
#pragma once

#include "core/json_config.h"
#include "core/object.h"

#include <memory>
#include <string>

class TAppConfig : public TObject {
public:
    // Loads FileName when it exists ("Parsing Config file from: <path>"); otherwise logs "Config file not
    // found: <path>. Creating empty one." and stays empty. A damaged file throws TJSONConfigException.
    // An empty name gives an empty configuration without a file.
    explicit TAppConfig(std::string fileName);

    const std::string& GetConfigFileName() const { return fileName_; }
    // Reads the file again (nothing happens when it was not found at creation).
    void Reload();
    // The root's member Name when it is an object; null otherwise.
    const TJSONData* FindObject(const std::string& name) const;

    TMyJsonConfig JSONConfig;

private:
    std::string fileName_;
};

// "config.json" in the program folder.
std::string AppConfigFileName();

// "Filtrano.json" in the configuration folder, copied there from the program folder when it is missing.
class TFiltranoConfig : public TAppConfig {
public:
    TFiltranoConfig();
    // Over that file, without seeding (empty: no file).
    explicit TFiltranoConfig(std::string fileName);
    // The configuration folder's "Filtrano.json", after seeding it from the program folder's copy when
    // it is missing ("Filtrano presets file copied from: <source>" or "Error copying Filtrano presets
    // file from: <source>").
    static std::string PrepareConfigFileName();
};

// The global instances: null before InitAppConfigs and after FinalizeAppConfigs. GUI thread only.
TAppConfig* AppConfig();
TFiltranoConfig* FiltranoConfig();
// Creates "config.json"'s object, then "Filtrano.json"'s. A damaged file never stops the start: it is
// set aside under its time-stamped backup name with a message; "config.json" then stays empty (the
// built-in tables apply) and "Filtrano.json" is seeded again from the program folder.
void InitAppConfigs();
void FinalizeAppConfigs();
