// The outside programs of the video creator (ffplay, the picture editor) and the opener of documents
// and addresses in the desktop's default programs.
#pragma once

#include <functional>
#include <string>
#include <vector>

// ffplay: the one set here, else "ffplay" on the search path, else "/usr/bin/ffplay". Empty restores.
void SetFFplayPath(const std::string& path);
std::string FFplayPath();
// The picture editor: the one set here, else "Imprella" in the program folder. Empty restores.
void SetImageEditorPath(const std::string& path);
std::string ImageEditorPath();

// Opens a file or an address with the desktop's default program; answers whether it could be handed
// over. Tests replace the opener; the default runs xdg-open.
using TDocumentOpener = std::function<bool(const std::string& target)>;
void SetDocumentOpener(TDocumentOpener opener);
bool OpenDocument(const std::string& target);

// Starts Program with Arguments (never through a shell) and does not wait for it; false when it
// cannot be started.
bool StartDetachedProgram(const std::string& program, const std::vector<std::string>& arguments);
// Runs Program with Arguments and waits for its end while the application keeps processing its events;
// answers its exit code, -1 when it cannot be started. With Output, what the program writes to its
// standard output and standard error is kept there.
int RunProgramAndWait(const std::string& program, const std::vector<std::string>& arguments,
                      std::string* output = nullptr);
