// Starting the picture editor from the capture program: on one picture, not waited for.
#pragma once

#include <string>

// The picture editor: the one set here, else "Imprella" in the program folder. Empty restores.
void SetPictureEditorPath(const std::string& path);
std::string PictureEditorPath();

// Opens Path in the picture editor (mode "e"), without waiting for it. Camera raw pictures (".CR2",
// ".NEF") are refused and a missing editor is reported, each with an error box; answers whether the
// editor was started.
bool OpenPictureInEditor(const std::string& path);
