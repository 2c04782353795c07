#include "floor_plan.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>

namespace fs = std::filesystem;

namespace {

std::string Joined(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines)
        text += line + "\n";
    return text;
}

TBuildGraph BuildGraph() {
    return ReadBuildGraph(KAVENDA_FLOOR_GRAPH);
}

} // namespace

// The source tree itself: run by make test, so a wrong-way include or link fails the build's tests.
TEST(Floors, EveryIncludeOfTheSourceTreeRunsDownwards) {
    const std::vector<std::string> wrong = WrongWayIncludes(KAVENDA_SOURCE_DIR, BuildGraph());
    EXPECT_TRUE(wrong.empty()) << Joined(wrong);
}

TEST(Floors, EveryLibraryLinksOnlyWhatItsFloorMayUse) {
    const TBuildGraph graph = BuildGraph();
    ASSERT_FALSE(graph.Links.empty());
    const std::vector<std::string> wrong = WrongWayLinks(graph);
    EXPECT_TRUE(wrong.empty()) << Joined(wrong);
}

TEST(Floors, TheOrderWithinAFloorAndBetweenTheSides) {
    struct TCase {
        const char* User;
        const char* Used;
        bool Allowed;
    };
    const TCase cases[] = {
        {"sdk/d2xx", "sdk/bgra", true},       {"sdk/bgra", "sdk/d2xx", false},
        {"sdk/edsdk", "sdk/maid", false},     {"tools/clipora", "tools/common", true},
        {"tools/common", "tools/clipora", false}, {"sdk/clipora2lib", "tools/clipora2", true},
        {"capture/core", "capture/look", false}, {"capture/look", "capture/imaging", true},
        {"capture/camera", "shared/imageview", false}, {"editor", "capture/mainwindow", false},
        {"filtrano", "sdk/graphics", true},   {"filtrano", "capture/core", false},
        {"capture/mainwindow", "filtrano", false}, {"capture/newfolder", "capture/core", false},
    };
    for (const TCase& c : cases)
        EXPECT_EQ(WhyNot(c.User, c.Used).empty(), c.Allowed) << c.User << " -> " << c.Used;
}

// A small tree with one include of each kind.
class FloorsFixture : public ::testing::Test {
protected:
    void SetUp() override {
        root_ = fs::temp_directory_path() /
                ("kv_floors_" + std::to_string(std::chrono::steady_clock::now().time_since_epoch().count()));
        Write("capture/core/a.h", "#pragma once\n");
        Write("capture/core/ui/b.cpp", "#include \"core/a.h\"\n#include \"look/c.h\"\n#include <vector>\n");
        Write("capture/look/c.h", "#include \"core/a.h\"\n#include \"c_parts.h\"\n");
        Write("capture/look/c_parts.h", "");
        Write("capture/camera/d.cpp", "// first\n  #  include \"imageview/e.h\"\n");
        Write("shared/imageview/e.h", "#include \"core/a.h\"\n");
        Write("capture/core/tests/t.cpp", "#include \"look/c.h\"\n");
        Write("filtrano/host/f.cpp", "#include \"core/a.h\"\n#include \"bgra/g.h\"\n");
        Write("sdk/bgra/g.h", "#include \"generated_form.h\"\n");
        Write("capture/newfolder/h.cpp", "#include <core/a.h>\n");
        graph_.IncludeFolders = {"capture", "shared", "sdk"};
    }
    void TearDown() override { fs::remove_all(root_); }

    void Write(const std::string& name, const std::string& text) {
        fs::create_directories((root_ / name).parent_path());
        std::ofstream(root_ / name) << text;
    }

    fs::path root_;
    TBuildGraph graph_;
};

TEST_F(FloorsFixture, AnIncludeUpwardsOrBesideIsNamedWithItsFileAndLine) {
    const std::vector<std::string> wrong = WrongWayIncludes(root_, graph_);
    const std::vector<std::string> expected = {
        "capture/camera/d.cpp:2: capture/camera (floor 6) includes \"imageview/e.h\" of shared/imageview "
        "(floor 6): it stands beside it",
        "capture/core/ui/b.cpp:2: capture/core (floor 3) includes \"look/c.h\" of capture/look (floor 5): it is a "
        "floor above it",
        "capture/newfolder/h.cpp:1: capture/newfolder includes \"core/a.h\" of capture/core (floor 3): "
        "capture/newfolder has no floor: give it one in the floor plan",
        "filtrano/host/f.cpp:1: filtrano (floor 3) includes \"core/a.h\" of capture/core (floor 3): it stands "
        "beside it",
    };
    EXPECT_EQ(wrong, expected) << Joined(wrong);
}

TEST_F(FloorsFixture, ALinkUpwardsIsNamedWithItsLibraries) {
    graph_.Targets = {{"kv_core", "capture/core"},
                      {"kv_core_ui", "capture/core/ui"},
                      {"kv_look", "capture/look"},
                      {"core_tests", "capture/core/tests"}};
    graph_.Links = {{"kv_core_ui", "kv_look"}, {"kv_look", "kv_core_ui"}, {"core_tests", "kv_look"},
                    {"kv_look", "Qt5::Widgets"}};
    EXPECT_EQ(WrongWayLinks(graph_),
              std::vector<std::string>{"capture/core/ui/CMakeLists.txt: kv_core_ui of capture/core (floor 3) "
                                       "links kv_look of capture/look (floor 5): it is a floor above it"});
}

TEST(Floors, AMissingBuildGraphIsNamed) {
    try {
        ReadBuildGraph("/nonexistent/floor_graph.tsv");
        FAIL() << "no error";
    } catch (const std::runtime_error& error) {
        EXPECT_NE(std::string(error.what()).find("/nonexistent/floor_graph.tsv"), std::string::npos);
    }
}
