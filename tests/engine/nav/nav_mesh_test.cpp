/*
 * Bakes small box layouts into a NavMesh and checks both outcomes. One test reads back the area
 * table and polygon count of a good bake. The parameterised suite feeds it inputs that must throw
 * NavError, each with a fragment its message has to contain. The rejected inputs are built by a
 * plain function, which runs when the suite is instantiated.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "engine/nav/nav_error.h"
#include "engine/nav/nav_mesh.h"
#include "nav_test_layouts.h"

namespace bassline::nav {
namespace {

using testing::Block;
using testing::Floor;

TEST(NavMeshBake, RegistersAreasInOrderWithWalkableFirst) {
    NavBuildInput input;
    input.areas = {"VipArea", "Stage"};
    input.walkable = {Floor(0, 0, 5, 5), Floor(0, 0, 1, 5, "VipArea"), Floor(3, 3, 1, 1, "Stage")};
    input.obstacles = {Block(-3, -3, 0.5f, 0.5f)};
    const NavMesh mesh = NavMesh::Bake(input);

    EXPECT_EQ(mesh.GetAreaFromName("Walkable"), 0);
    EXPECT_EQ(mesh.GetAreaFromName("VipArea"), 1);
    EXPECT_EQ(mesh.GetAreaFromName("Stage"), 2);
    EXPECT_EQ(mesh.GetAreaFromName("Kitchen"), -1);
    EXPECT_EQ(mesh.areaNames(), (std::vector<std::string>{"Walkable", "VipArea", "Stage"}));
    EXPECT_GT(mesh.polygonCount(), 0);
}

struct BadInput {
    const char* name;
    // GoogleTest finds this friend through argument-dependent lookup and prints the case name,
    // where it would otherwise dump the struct's bytes.
    friend void PrintTo(const BadInput& c, std::ostream* os) { *os << c.name; }
    NavBuildInput input;
    // Only a part of the expected text; the test searches for it inside what().
    const char* message;
};

std::vector<BadInput> BadInputs() {
    NavBuildInput empty;
    NavBuildInput unknownArea;
    unknownArea.areas = {"VipArea"};
    // The misspelt name is the point of the case. It sits on the second box, so the message must
    // say box 1, counting from zero.
    unknownArea.walkable = {Floor(0, 0, 5, 5), Floor(0, 0, 1, 1, "VipAera")};
    NavBuildInput twice;
    twice.areas = {"VipArea", "VipArea"};
    twice.walkable = {Floor(0, 0, 5, 5)};
    NavBuildInput walkableListed;
    walkableListed.areas = {"Walkable"};
    walkableListed.walkable = {Floor(0, 0, 5, 5)};
    NavBuildInput flat;
    flat.walkable = {Floor(0, 0, 0, 5)};
    NavBuildInput covered;
    covered.walkable = {Floor(0, 0, 5, 5)};
    covered.obstacles = {Block(0, 0, 6, 6)};
    NavBuildInput tooNarrow;
    // A 0.4 m square, narrower than an agent of radius 0.3 m, so eroding the edges leaves nothing.
    tooNarrow.walkable = {Floor(0, 0, 0.2f, 0.2f)};
    NavBuildInput badSettings;
    badSettings.walkable = {Floor(0, 0, 5, 5)};
    badSettings.settings.cellSize = 0.0f;
    return {
        {"Empty", empty, "no walkable boxes"},
        {"UnknownArea", unknownArea, "walkable box 1 names unknown area \"VipAera\" (registered: Walkable, VipArea)"},
        {"AreaTwice", twice, "area \"VipArea\" is registered twice"},
        {"WalkableListed", walkableListed, "area \"Walkable\" is registered twice"},
        {"ZeroSize", flat, "walkable box 0 needs positive half-extents"},
        {"AllCovered", covered, "nothing walkable is left"},
        {"TooNarrow", tooNarrow, "nothing walkable is left"},
        {"BadSettings", badSettings, "settings out of range"},
    };
}

class NavMeshBadInput : public ::testing::TestWithParam<BadInput> {};

TEST_P(NavMeshBadInput, FailsWithAClearMessage) {
    try {
        (void)NavMesh::Bake(GetParam().input);
        // FAIL records the failure and returns without throwing a NavError, so the catch below
        // cannot swallow it.
        FAIL() << "bake should have failed";
    } catch (const NavError& e) {
        EXPECT_NE(std::string(e.what()).find(GetParam().message), std::string::npos) << e.what();
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, NavMeshBadInput, ::testing::ValuesIn(BadInputs()),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace bassline::nav
