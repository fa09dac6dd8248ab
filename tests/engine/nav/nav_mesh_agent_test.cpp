// NavMeshAgent, NavSurface and NavObstacle in real scenes through the real frame loop.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <functional>

#include <DetourCrowd.h>

#include "engine/content/content_error.h"
#include "engine/core/game_object.h"
#include "engine/nav/nav_mesh_agent.h"
#include "engine/nav/nav_system.h"
#include "engine/nav/nav_world.h"
#include "engine/nav/navigation_mesh.h"
#include "engine/runtime/engine.h"
#include "engine/scene/scene_manager.h"
#include "support/scratch_dir.h"
#include "support/test_engine.h"

namespace bassline {
namespace {

// The fixture floor: 20 m square; a wall across the middle (|x| < 4, |z| < 0.5); a VipArea
// strip right across it at 5 < z < 7, on an object that starts inactive.
bool InWall(const Vector3& p) { return std::abs(p.x) < 4.0f && std::abs(p.z) < 0.5f; }
bool InLounge(const Vector3& p) { return p.z > 5.0f && p.z < 7.0f; }
float Flat(const Vector3& a, const Vector3& b) { return glm::length(Vector2(a.x - b.x, a.z - b.z)); }

test::TestEngineOptions NavFixture() {
    test::TestEngineOptions options;
    options.contentDir = test::FixtureContent("nav");
    return options;
}

class NavMeshAgentTest : public ::testing::Test {
protected:
    NavMeshAgentTest() { engine.LoadFile("scenes/walk.json"); }

    static NavMeshAgent* Agent(const char* path) { return test::Find(path)->GetComponent<NavMeshAgent>(); }
    static nav::NavWorld* World() { return Engine::Get().GetSystem<NavSystem>()->world(); }

    // Steps frame by frame until the agent has no path left or `seconds` pass; `each` sees the
    // agent after every frame. True when it stopped walking in time.
    bool Walk(NavMeshAgent* agent, float seconds, const std::function<void()>& each = {}) {
        const int frames = static_cast<int>(seconds * 60.0f);
        for (int i = 0; i < frames; ++i) {
            engine.Step();
            if (each) each();
            if (!agent->hasPath()) return true;
        }
        return false;
    }

    test::TestEngine engine{NavFixture()};
};

TEST_F(NavMeshAgentTest, WalksAroundAnObstacleAndItsTransformFollows) {
    NavMeshAgent* walker = Agent("Walker");
    Transform* t = walker->transform();
    ASSERT_TRUE(walker->isOnNavMesh());
    const Vector3 goal(0, 0, 4);
    ASSERT_TRUE(walker->SetDestination(goal));
    EXPECT_TRUE(walker->hasPath());
    EXPECT_NEAR(walker->destination().z, 4.0f, 0.05f);

    engine.Step();
    // Round the wall, not through it: much longer than the straight 9 m.
    EXPECT_GT(walker->remainingDistance(), 11.0f);

    float widest = 0.0f;
    int moving = 0, facing = 0;
    const bool arrived = Walk(walker, 10.0f, [&] {
        const Vector3 p = t->position();
        EXPECT_FALSE(InWall(p)) << "inside the wall at " << p.x << ", " << p.z;
        widest = std::max(widest, std::abs(p.x));
        const Vector3 v = walker->velocity();
        if (glm::length(Vector2(v.x, v.z)) > 2.0f) {
            ++moving;
            if (glm::dot(t->forward(), glm::normalize(Vector3(v.x, 0, v.z))) > 0.9f) ++facing;
        }
    });
    ASSERT_TRUE(arrived);
    EXPECT_GT(widest, 4.0f);
    EXPECT_LT(Flat(t->position(), goal), 0.1f);
    EXPECT_NEAR(t->position().y, 0.0f, 0.05f);
    EXPECT_EQ(walker->remainingDistance(), 0.0f);
    EXPECT_LT(glm::length(walker->velocity()), 1e-3f);
    // The body turns into its direction of travel.
    ASSERT_GT(moving, 30);
    EXPECT_GT(facing, moving * 8 / 10);
}

TEST_F(NavMeshAgentTest, NeverEntersAnAreaOutsideItsMaskUntilTheBitOpens) {
    const int vip = NavigationMesh::GetAreaFromName("VipArea");
    EXPECT_EQ(NavigationMesh::GetAreaFromName("Walkable"), 0);
    EXPECT_EQ(vip, 1);
    EXPECT_EQ(NavigationMesh::GetAreaFromName("Terrace"), -1);

    NavMeshAgent* guest = Agent("Guest");  // areaMask 1: plain floor only
    Transform* t = guest->transform();
    const Vector3 beyond(4, 0, 9);
    ASSERT_TRUE(guest->SetDestination(beyond));
    // Past the lounge there is nothing it may reach: it ends at the lounge's edge.
    Walk(guest, 8.0f, [&] { ASSERT_FALSE(InLounge(t->position())) << t->position().z; });
    EXPECT_FALSE(guest->hasPath());
    EXPECT_GT(t->position().z, 4.0f);

    guest->SetAreaMask(guest->areaMask() | (1 << vip));
    EXPECT_EQ(guest->areaMask(), 3);
    EXPECT_TRUE(guest->hasPath());  // replanned at once, towards the point first asked for
    bool crossed = false;
    ASSERT_TRUE(Walk(guest, 8.0f, [&] { crossed = crossed || InLounge(t->position()); }));
    EXPECT_TRUE(crossed);
    EXPECT_LT(Flat(t->position(), beyond), 0.1f);
}

TEST_F(NavMeshAgentTest, KeepsItsSettingsWhileOffTheMesh) {
    GameObject* pooled = test::Find("Pooled");
    NavMeshAgent* agent = pooled->GetComponent<NavMeshAgent>();
    EXPECT_FALSE(agent->isOnNavMesh());
    EXPECT_FALSE(agent->SetDestination(Vector3(0, 0, 0)));

    // Set up while inactive, as a pool does before handing an object out.
    agent->SetSpeed(1.5f);
    agent->SetAreaMask(1);
    agent->SetLowQualityAvoidance(true);
    EXPECT_TRUE(agent->Warp(Vector3(-6, 0.4f, 3)));
    EXPECT_EQ(agent->transform()->position(), Vector3(-6, 0.4f, 3));
    pooled->SetActive(true);
    ASSERT_TRUE(agent->isOnNavMesh());
    EXPECT_NEAR(agent->transform()->position().y, 0.0f, 0.05f);  // snapped onto the floor
    EXPECT_NEAR(agent->transform()->position().z, 3.0f, 0.05f);
    // The cheaper avoidance looks round 6 radii (1.8 m) instead of 12.
    const dtCrowd& crowd = World()->crowd();
    int matched = 0;
    for (int i = 0; i < crowd.getAgentCount(); ++i)
        if (const dtCrowdAgent* ag = const_cast<dtCrowd&>(crowd).getAgent(i);
            ag->active && Flat(Vector3(ag->npos[0], ag->npos[1], ag->npos[2]), agent->transform()->position()) < 0.01f) {
            EXPECT_NEAR(ag->params.collisionQueryRange, 1.8f, 1e-4f);
            ++matched;
        }
    EXPECT_EQ(matched, 1);

    // Walking towards the lounge at its own speed, stopping at the lounge's edge.
    auto walkAndCheck = [&] {
        ASSERT_TRUE(agent->SetDestination(Vector3(-6, 0, 9)));
        float fastest = 0.0f;
        Walk(agent, 6.0f, [&] {
            fastest = std::max(fastest, glm::length(agent->velocity()));
            ASSERT_FALSE(InLounge(agent->transform()->position()));
        });
        EXPECT_GT(fastest, 1.2f);
        EXPECT_LE(fastest, 1.5f * 1.02f);
    };
    walkAndCheck();

    agent->SetIsStopped(true);
    pooled->SetActive(false);
    EXPECT_FALSE(agent->isOnNavMesh());
    EXPECT_FALSE(agent->hasPath());
    EXPECT_EQ(agent->speed(), 1.5f);
    EXPECT_EQ(agent->areaMask(), 1);
    EXPECT_TRUE(agent->lowQualityAvoidance());
    EXPECT_TRUE(agent->isStopped());

    pooled->SetActive(true);
    ASSERT_TRUE(agent->isOnNavMesh());
    agent->SetIsStopped(false);
    agent->Warp(Vector3(-6, 0, 2));
    walkAndCheck();
}

TEST_F(NavMeshAgentTest, DestroyingAgentsMidWalkLeavesTheWorldConsistent) {
    test::Find("Pooled")->SetActive(true);
    NavMeshAgent* walker = Agent("Walker");
    NavMeshAgent* guest = Agent("Guest");
    NavMeshAgent* pooled = Agent("Pooled");
    ASSERT_EQ(World()->agentCount(), 3u);
    ASSERT_TRUE(walker->SetDestination(Vector3(0, 0, 4)));
    ASSERT_TRUE(guest->SetDestination(Vector3(-4, 0, -8)));
    ASSERT_TRUE(pooled->SetDestination(Vector3(-6, 0, 3)));
    engine.StepSeconds(0.5f);

    // The first of the system's list goes, then the one that took its place: the third must
    // still be moved and followed.
    Destroy(walker->gameObject());
    engine.Step();
    Transform* pooledTransform = pooled->transform();
    Destroy(pooled);  // only the component: the object stays where the agent left it
    engine.Step();
    const Vector3 left = pooledTransform->position();
    EXPECT_EQ(World()->agentCount(), 1u);
    ASSERT_TRUE(Walk(guest, 6.0f));
    EXPECT_LT(Flat(guest->transform()->position(), Vector3(-4, 0, -8)), 0.1f);
    EXPECT_EQ(pooledTransform->position(), left);

    // A reload while someone walks drops the old world with its agents.
    ASSERT_TRUE(guest->SetDestination(Vector3(4, 0, -8)));
    engine.Step();
    engine.LoadFile("scenes/walk.json");
    EXPECT_EQ(World()->agentCount(), 2u);
    EXPECT_TRUE(Agent("Walker")->SetDestination(Vector3(0, 0, 4)));
    engine.StepSeconds(0.5f);
}

// Braking switched off on an agent already on the mesh reaches it: a near destination in
// plain sight is walked straight at full speed and reached sooner than with braking.
TEST_F(NavMeshAgentTest, AutoBrakingSetOnTheMeshTakesEffect) {
    NavMeshAgent* walker = Agent("Walker");
    ASSERT_TRUE(walker->isOnNavMesh());
    const Vector3 start = walker->transform()->position();
    auto framesToArrive = [&](bool braking) {
        walker->Warp(start);
        walker->SetAutoBraking(braking);
        EXPECT_EQ(walker->autoBraking(), braking);
        EXPECT_TRUE(walker->SetDestination(start + Vector3(1.2f, 0, 0)));
        int frames = 0;
        while (walker->hasPath() && frames < 600) {
            engine.Step();
            ++frames;
        }
        return frames;
    };
    const int braking = framesToArrive(true);
    const int straight = framesToArrive(false);
    EXPECT_LT(straight, braking);
    EXPECT_EQ(framesToArrive(true), braking) << "and back on again";
}

TEST_F(NavMeshAgentTest, StandingAgentLeavesItsTransformAloneAndWarpMovesBoth) {
    NavMeshAgent* walker = Agent("Walker");
    Transform* t = walker->transform();
    // A standing character may be placed by hand (a glide onto a seat); the agent stays put.
    t->SetPosition(Vector3(1, 0.2f, -5));
    engine.Step();
    EXPECT_EQ(t->position(), Vector3(1, 0.2f, -5));
    ASSERT_TRUE(walker->SetDestination(Vector3(0, 0, -8)));
    engine.Step();
    EXPECT_LT(Flat(t->position(), Vector3(0, 0, -5)), 0.2f);  // walks on from where the agent was

    EXPECT_TRUE(walker->Warp(Vector3(2, 0, -7)));
    EXPECT_LT(Flat(t->position(), Vector3(2, 0, -7)), 0.01f);
    EXPECT_FALSE(walker->hasPath());
    EXPECT_FALSE(walker->Warp(Vector3(50, 0, 50)));
    EXPECT_LT(Flat(t->position(), Vector3(2, 0, -7)), 0.01f);
}

TEST_F(NavMeshAgentTest, SceneWithoutSurfacesHasNoMeshAndKeptAgentsRejoinTheNext) {
    GameObject* keeper = GameObject::Create("Keeper");
    NavMeshAgent* kept = keeper->AddComponent<NavMeshAgent>();
    SceneManager::DontDestroyOnLoad(keeper);
    ASSERT_TRUE(kept->isOnNavMesh());

    engine.LoadFile("scenes/bare.json");
    EXPECT_EQ(World(), nullptr);
    EXPECT_FALSE(kept->isOnNavMesh());
    EXPECT_FALSE(Agent("Walker")->isOnNavMesh());
    EXPECT_FALSE(Agent("Walker")->SetDestination(Vector3(1, 0, 1)));
    EXPECT_EQ(NavigationMesh::GetAreaFromName("VipArea"), 1);  // areas come from the settings
    engine.Step();

    engine.LoadFile("scenes/walk.json");
    ASSERT_TRUE(kept->isOnNavMesh());
    ASSERT_TRUE(kept->SetDestination(Vector3(-3, 0, -3)));
    ASSERT_TRUE(Walk(kept, 4.0f));
    EXPECT_LT(Flat(keeper->transform()->position(), Vector3(-3, 0, -3)), 0.1f);
}

TEST(NavContentTest, BadNavigationContentNamesFileObjectAndField) {
    struct Case {
        const char* file;
        const char* object;
        const char* field;
    };
    const Case cases[] = {
        {"scenes/bad_area.json", "Level/Terrace", "NavSurface.area"},
        {"scenes/bad_size.json", "Level/Table", "NavObstacle.size"},
        // Floors too large to bake in a sane time and memory (1e30 m crashed inside Recast, 1e6 m
        // ran out of memory, 1,500 m took 17 s and 5.6 GB): refused, naming the surface.
        {"scenes/huge_1e30.json", "Level/Hall", "NavSurface.size"},
        {"scenes/huge_1e6.json", "Level/Hall", "NavSurface.size"},
        {"scenes/huge_1500.json", "Level/Hall", "NavSurface.size"},
        {"scenes/far_apart.json", "Level/Annex", "NavSurface.size"},
    };
    test::TestEngine engine{NavFixture()};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        try {
            engine.LoadFile(c.file);
            ADD_FAILURE() << "loaded";
        } catch (const ContentError& e) {
            EXPECT_NE(e.file().find(c.file), std::string::npos) << e.file();
            EXPECT_EQ(e.objectPath(), c.object);
            EXPECT_EQ(e.field(), c.field);
        }
        // Nothing of the refused scene is left behind, and the next load works.
        EXPECT_TRUE(SceneManager::GetActiveScene().rootObjects().empty());
        EXPECT_EQ(Engine::Get().GetSystem<NavSystem>()->world(), nullptr);
        engine.LoadFile("scenes/walk.json");
        EXPECT_TRUE(SceneManager::GetActiveScene().FindByPath("Walker")->GetComponent<NavMeshAgent>()->isOnNavMesh());
        engine.Step();
    }
}

TEST(NavContentTest, AreaListMustStartWithWalkable) {
    test::ScratchDir content;
    std::ofstream(content / "settings.json") << R"({"scenes": [], "navAreas": ["VipArea", "Walkable"]})";
    test::TestEngineOptions options;
    options.contentDir = content.path();
    test::TestEngine engine{options};
    try {
        NavigationMesh::GetAreaFromName("VipArea");
        ADD_FAILURE() << "accepted";
    } catch (const ContentError& e) {
        EXPECT_NE(e.file().find("settings.json"), std::string::npos);
        EXPECT_EQ(e.field(), "navAreas[0]");
    }
}

}  // namespace
}  // namespace bassline
