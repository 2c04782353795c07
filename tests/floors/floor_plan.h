// The floors of the source tree and the check that includes and links run only downwards: a folder may
// use any folder on a lower floor of its own side or of the ground (console tools and sdk/), never one
// above it or beside it. Tests (any "tests" folder) may use anything.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

struct TFloor {
    // Folders on one floor stand beside each other; a lower step of a floor comes first (sdk/bgra
    // before the other sdk/ layers).
    int Number = 0;
    int Step = 0;
    // "" for the ground the others stand on, else the house it belongs to ("capture", "filtrano").
    std::string Side;
};

// The folder a source path belongs to: "capture/core" for "capture/core/ui/kavenda_form.h", "editor",
// "filtrano" for the whole host with its filters; "" for a path outside the floors.
std::string FloorFolder(const std::string& path);
// The floor of a folder; none for a folder the plan does not know.
std::optional<TFloor> FloorOf(const std::string& folder);
// Empty when User may use Used, else why not ("a floor above it", "beside it", "no floor").
std::string WhyNot(const std::string& user, const std::string& used);

// What the build says about itself (written by cmake/KavendaFloors.cmake).
struct TBuildGraph {
    // Target name and the folder of the CMakeLists.txt that defines it.
    std::vector<std::pair<std::string, std::string>> Targets;
    std::vector<std::pair<std::string, std::string>> Links;
    // Folders the compiler searches for quoted includes, relative to the source folder ("" the folder
    // itself).
    std::vector<std::string> IncludeFolders;
};
// Throws std::runtime_error naming the file when it cannot be read.
TBuildGraph ReadBuildGraph(const std::filesystem::path& file);

// Every include ("..." or <...>) of a source file under capture/, editor/, filtrano/, shared/, sdk/ and tools/ (tests
// aside) that reaches a folder it may not use, as "file:line: what is wrong". Includes the search does
// not find (generated files, system headers) are no one's floor.
std::vector<std::string> WrongWayIncludes(const std::filesystem::path& sourceRoot, const TBuildGraph& graph);
// Every link of a library of those folders to one of ours it may not use, as "folder: what is wrong".
std::vector<std::string> WrongWayLinks(const TBuildGraph& graph);
