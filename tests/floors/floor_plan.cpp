#include "floor_plan.h"

#include <algorithm>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>
#include <stdexcept>

namespace fs = std::filesystem;

namespace {

// The order of the floors, from the ground up. "dir/*" stands for every folder below dir not named.
struct TPlanEntry {
    const char* Folder;
    TFloor Floor;
};
const TPlanEntry Plan[] = {
    {"tools/common", {1, 0, ""}},
    {"tools/*", {1, 1, ""}},
    {"sdk/bgra", {2, 0, ""}},
    {"sdk/simbody", {2, 0, ""}},
    {"sdk/gphoto", {2, 0, ""}},
    {"sdk/*", {2, 1, ""}},
    {"capture/core", {3, 0, "capture"}},
    {"capture/imaging", {4, 0, "capture"}},
    {"capture/look", {5, 0, "capture"}},
    {"capture/camera", {6, 0, "capture"}},
    {"shared/imageview", {6, 0, "capture"}},
    {"capture/platform", {7, 0, "capture"}},
    {"capture/toolbars", {7, 0, "capture"}},
    {"capture/programs", {8, 0, "capture"}},
    {"capture/publish", {8, 0, "capture"}},
    {"capture/mainwindow", {9, 0, "capture"}},
    {"editor", {9, 0, "capture"}},
    // Beside the capture program, on sdk/.
    {"filtrano", {3, 0, "filtrano"}},
};

const char* const CheckedRoots[] = {"capture", "editor", "filtrano", "shared", "sdk", "tools"};

std::vector<std::string> Parts(const std::string& path) {
    std::vector<std::string> parts;
    for (const fs::path& part : fs::path(path))
        parts.push_back(part.string());
    return parts;
}

bool InTests(const std::string& path) {
    const std::vector<std::string> parts = Parts(path);
    return std::find(parts.begin(), parts.end(), "tests") != parts.end();
}

std::string FloorName(const std::string& folder) {
    const std::optional<TFloor> floor = FloorOf(folder);
    return floor ? folder + " (floor " + std::to_string(floor->Number) + ")" : folder;
}

bool IsSourceFile(const fs::path& path) {
    static const char* const extensions[] = {".h", ".hpp", ".c", ".cc", ".cpp"};
    const std::string extension = path.extension().string();
    return std::any_of(std::begin(extensions), std::end(extensions),
                       [&](const char* e) { return extension == e; });
}

// Where the compiler finds an include: a quoted one beside the file, else (and an angled one) in the
// first include folder that holds it, the folders above the file first, as its own library names them.
std::optional<fs::path> ResolveInclude(const fs::path& root, const fs::path& file, const std::string& name,
                                       bool quoted, const std::vector<std::string>& includeFolders) {
    std::error_code ignored;
    const fs::path beside = (file.parent_path() / name).lexically_normal();
    if (quoted && fs::is_regular_file(root / beside, ignored))
        return beside;
    const std::string fileText = file.generic_string();
    std::vector<std::string> order = includeFolders;
    std::stable_partition(order.begin(), order.end(), [&](const std::string& folder) {
        return folder.empty() || fileText.rfind(folder + "/", 0) == 0;
    });
    for (const std::string& folder : order) {
        const fs::path candidate = (fs::path(folder) / name).lexically_normal();
        if (fs::is_regular_file(root / candidate, ignored))
            return candidate;
    }
    return std::nullopt;
}

} // namespace

std::string FloorFolder(const std::string& path) {
    const std::vector<std::string> parts = Parts(fs::path(path).lexically_normal().generic_string());
    if (parts.size() >= 2 && (parts[0] == "editor" || parts[0] == "filtrano"))
        return parts[0];
    if (parts.size() >= 3 && (parts[0] == "capture" || parts[0] == "shared" || parts[0] == "sdk" ||
                              parts[0] == "tools"))
        return parts[0] + "/" + parts[1];
    return std::string();
}

std::optional<TFloor> FloorOf(const std::string& folder) {
    for (const TPlanEntry& entry : Plan) {
        if (folder == entry.Folder)
            return entry.Floor;
    }
    for (const TPlanEntry& entry : Plan) {
        const std::string pattern = entry.Folder;
        if (pattern.size() > 2 && pattern.compare(pattern.size() - 2, 2, "/*") == 0 &&
            folder.rfind(pattern.substr(0, pattern.size() - 1), 0) == 0)
            return entry.Floor;
    }
    return std::nullopt;
}

std::string WhyNot(const std::string& user, const std::string& used) {
    if (user == used)
        return std::string();
    const std::optional<TFloor> from = FloorOf(user);
    const std::optional<TFloor> to = FloorOf(used);
    if (!from)
        return user + " has no floor: give it one in the floor plan";
    if (!to)
        return used + " has no floor: give it one in the floor plan";
    if (!to->Side.empty() && to->Side != from->Side)
        return "it stands beside it";
    if (std::make_pair(to->Number, to->Step) > std::make_pair(from->Number, from->Step))
        return "it is a floor above it";
    if (std::make_pair(to->Number, to->Step) == std::make_pair(from->Number, from->Step))
        return "it stands beside it";
    return std::string();
}

TBuildGraph ReadBuildGraph(const fs::path& file) {
    std::ifstream in(file);
    if (!in)
        throw std::runtime_error("Cannot read the build graph " + file.string() + ": configure the build");
    TBuildGraph graph;
    std::string line;
    while (std::getline(in, line)) {
        std::vector<std::string> fields;
        std::stringstream split(line);
        std::string field;
        while (std::getline(split, field, '\t'))
            fields.push_back(field);
        if (!line.empty() && line.back() == '\t')
            fields.emplace_back();
        if (fields.size() == 3 && fields[0] == "target")
            graph.Targets.emplace_back(fields[1], fields[2]);
        else if (fields.size() == 3 && fields[0] == "link")
            graph.Links.emplace_back(fields[1], fields[2]);
        else if (fields.size() == 2 && fields[0] == "include")
            graph.IncludeFolders.push_back(fields[1]);
    }
    return graph;
}

std::vector<std::string> WrongWayIncludes(const fs::path& sourceRoot, const TBuildGraph& graph) {
    static const std::regex include(R"re(^\s*#\s*include\s*([<"])([^>"]+)[>"])re");
    std::vector<std::string> wrong;
    for (const char* top : CheckedRoots) {
        std::error_code ignored;
        if (!fs::is_directory(sourceRoot / top, ignored))
            continue;
        std::vector<fs::path> files;
        for (const fs::directory_entry& entry : fs::recursive_directory_iterator(sourceRoot / top)) {
            if (entry.is_regular_file() && IsSourceFile(entry.path()))
                files.push_back(entry.path().lexically_relative(sourceRoot));
        }
        std::sort(files.begin(), files.end());
        for (const fs::path& file : files) {
            const std::string name = file.generic_string();
            if (InTests(name))
                continue;
            const std::string user = FloorFolder(name);
            std::ifstream in(sourceRoot / file);
            std::string line;
            for (int number = 1; std::getline(in, line); ++number) {
                std::smatch match;
                if (!std::regex_search(line, match, include))
                    continue;
                const std::string included = match[2].str();
                const std::optional<fs::path> target =
                    ResolveInclude(sourceRoot, file, included, match[1] == "\"", graph.IncludeFolders);
                if (!target)
                    continue;
                const std::string used = FloorFolder(target->generic_string());
                if (used.empty())
                    continue;
                const std::string why = WhyNot(user, used);
                if (!why.empty())
                    wrong.push_back(name + ":" + std::to_string(number) + ": " + FloorName(user) +
                                    " includes \"" + included + "\" of " + FloorName(used) + ": " + why);
            }
        }
    }
    return wrong;
}

std::vector<std::string> WrongWayLinks(const TBuildGraph& graph) {
    const std::map<std::string, std::string> folders(graph.Targets.begin(), graph.Targets.end());
    std::vector<std::string> wrong;
    for (const auto& [target, linked] : graph.Links) {
        const auto from = folders.find(target);
        const auto to = folders.find(linked);
        if (from == folders.end() || to == folders.end() || InTests(from->second))
            continue;
        const std::string user = FloorFolder(from->second + "/CMakeLists.txt");
        const std::string used = FloorFolder(to->second + "/CMakeLists.txt");
        if (user.empty() || used.empty())
            continue;
        const std::string why = WhyNot(user, used);
        if (!why.empty())
            wrong.push_back(from->second + "/CMakeLists.txt: " + target + " of " + FloorName(user) + " links " +
                            linked + " of " + FloorName(used) + ": " + why);
    }
    return wrong;
}
