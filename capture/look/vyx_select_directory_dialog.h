// TVyxSelectDirectoryDialog: the program's folder chooser (title, initial folder, chosen folder).
#pragma once

#include "core/resource_strings.h"

#include <functional>
#include <string>

class QWidget;

inline constexpr TResourceString rsSelectDirectory{"commonstringsunit.select_directory", "Select Directory"};

// Shows a modal folder chooser; true with Chosen set when the user chose a folder.
using TFolderChooser = std::function<bool(QWidget* owner, const std::string& title,
                                          const std::string& initialDir, std::string& chosen)>;
// Replaces the platform's folder dialog (tests); null restores it.
void SetFolderChooser(TFolderChooser chooser);

class TVyxSelectDirectoryDialog {
public:
    explicit TVyxSelectDirectoryDialog(QWidget* owner) : OwnerHandle(owner) {}

    void SetTitle(const std::string& title) { Title = title; }
    void SetInitialDir(const std::string& folder) { InitialDir = folder; }
    // Shows the chooser modally: true and Directory set when a folder was chosen, else false with
    // Directory empty.
    bool Execute();

    QWidget* OwnerHandle = nullptr;
    std::string Directory;
    std::string InitialDir;
    std::string Title;
};
