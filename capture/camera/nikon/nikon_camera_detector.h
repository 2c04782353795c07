// TNikonCameraDetector: loads the camera modules of the module list and starts their connections.
#pragma once

#include "core/object.h"

#include <memory>
#include <string>
#include <vector>

namespace maid {
class ModuleLibrary;
}
class TNikonObject;

class TNikonCameraDetector : public TObject {
public:
    TNikonCameraDetector();
    ~TNikonCameraDetector() override;
    TNikonCameraDetector(const TNikonCameraDetector&) = delete;
    TNikonCameraDetector& operator=(const TNikonCameraDetector&) = delete;

    // Unloads what was loaded, loads the modules of the list and starts each module's connection;
    // throws std::runtime_error "Can not initialize Nikon SDK" when the list cannot be processed, or
    // while a command of a module or of one of its cameras runs (it would find its objects freed).
    void Initialize();
    // Loads every module the list names; a module that cannot be loaded is logged and skipped.
    bool LoadModules();
    // Loads "<name>.md3" from the program folder or the system's library search and makes its module
    // object; throws when the library or its entry point cannot be had.
    void InitializeNikonModules(const std::string& name);
    // Frees the module objects (and the cameras they announced) and releases the libraries.
    void UnloadModules();

    bool Initialized() const { return initialized_; }
    TNikonObject* CurrentModule() const { return currentModule_; }
    const std::vector<std::unique_ptr<TNikonObject>>& Modules() const { return modules_; }
    size_t LibraryCount() const { return libraries_.size(); }

private:
    // A module's or one of its cameras' executor is in the middle of a command.
    bool CommandRunning() const;

    TNikonObject* currentModule_ = nullptr;
    bool initialized_ = false;
    std::vector<std::unique_ptr<maid::ModuleLibrary>> libraries_;
    std::vector<std::unique_ptr<TNikonObject>> modules_;
};

// The program's Nikon detector: null before InitNikonCameraDetector and after FinalizeNikonCameraDetector.
TNikonCameraDetector* NikonCameraDetector();
void InitNikonCameraDetector();
void FinalizeNikonCameraDetector();
