/*
 * Checks how a surface's shapes become a mesh, how sampling reads that mesh, and how agents join,
 * leave and survive changes to it. Shapes and settings are edited after MakeSurface and still
 * count, because the mesh is built on first use: a sample straight after the edit already sees
 * them. Once baked, the mesh is a snapshot, and later edits wait for Bake or a level load. Tests
 * that depend on agents attaching again, on destruction or on scene changes step frames before
 * they look. Bad input is judged by the logged errors as well as by what sampling then returns.
 */
#include <gtest/gtest.h>

#include <string>

#include "NavFixture.h"
#include "platform/nav/NavMesh.h"
#include "platform/scene/Behaviour.h"
#include "platform/scene/Runtime.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneManager.h"

namespace engine {
namespace {

using NavSurfaceTest = test::NavFixture;

// Sets off for its destination when it starts, as an alien's patrol does.
class Walker : public Behaviour {
public:
    // Read in Start, so it must be assigned after AddComponent and before the next frame runs.
    Vec3 goal{0.f};
    void Start() override { gameObject()->GetComponent<NavAgent>()->SetDestination(goal); }
};

// Matches a fragment, so a test pins the telling words of a message and not its full wording.
bool AnyErrorContains(const std::vector<std::string>& errors, const std::string& text) {
    for (const auto& e : errors)
        if (e.find(text) != std::string::npos) return true;
    return false;
}

// The square reaches +-10; 0.5 of clearance keeps the mesh inside about +-9.4.
// An obstacle covers x in [-1, 1], y in [2, 6].
struct SampleCase {
    const char* name;
    Vec3 point;
    float maxDistance;
    // One bit per area: area 2 is selected by 1 << 2.
    int mask;
    bool found;
    Vec3 expected;  // where found
};

class NavSampleTest : public test::NavFixture, public ::testing::WithParamInterface<SampleCase> {};

// Box takes a centre and a full size, so {0, 4} with {2, 4} gives the x and y ranges noted above.
// No Bake call is needed after adding it, as the query below is the first use of the surface.
TEST_P(NavSampleTest, FindsTheNearestPointWithinTheDistance) {
    NavSurface* s = MakeSurface();
    s->obstacles.push_back(NavShape::Box({0.f, 4.f}, {2.f, 4.f}));
    const SampleCase& c = GetParam();
    NavMeshHit hit;
    EXPECT_EQ(NavMesh::SamplePosition(c.point, c.maxDistance, c.mask, hit), c.found);
    // The flag in the result must agree with the return value on a miss too.
    EXPECT_EQ(hit.hit, c.found);
    // On a miss the position and distance are not checked, so a case leaves its expected point
    // empty.
    if (!c.found) return;
    EXPECT_NEAR(hit.position.x, c.expected.x, 0.25f);
    EXPECT_NEAR(hit.position.y, c.expected.y, 0.25f);
    EXPECT_FLOAT_EQ(hit.position.z, c.expected.z);
    // The distance is measured in three dimensions: from z 6 down to the plane at 5 it is 1, which
    // fits the limit of 1.5.
    EXPECT_NEAR(hit.distance, glm::length(hit.position - c.point), 1e-4f);
    EXPECT_LE(hit.distance, c.maxDistance);
    EXPECT_EQ(hit.mask, NavMesh::kWalkableMask);
}

// The limits sit close to the true distances. From x = 12 to the edge at 9.4 is 2.6, so 3 finds it
// and 2 does not. From (11, 11) the mesh corner is 1.6 away on both axes, about 2.26 in a straight
// line, so 2 is too short. In the obstacle the nearest way out is its side at x = 1 plus 0.5 of
// clearance, hence 1.5. Case names become test names, which is why they use underscores and no
// spaces.
INSTANTIATE_TEST_SUITE_P(
    Cases, NavSampleTest,
    ::testing::Values(
        SampleCase{"on_mesh", {3.f, -2.f, 5.f}, 0.1f, NavMesh::kWalkableMask, true, {3.f, -2.f, 5.f}},
        SampleCase{"outside_within", {12.f, 0.f, 5.f}, 3.f, NavMesh::kWalkableMask, true, {9.4f, 0.f, 5.f}},
        SampleCase{"outside_beyond", {12.f, 0.f, 5.f}, 2.f, NavMesh::kWalkableMask, false, {}},
        // Inside the search box but only at its corner: the true distance is too far.
        SampleCase{"box_corner", {11.f, 11.f, 5.f}, 2.f, NavMesh::kWalkableMask, false, {}},
        SampleCase{"in_obstacle", {0.5f, 4.f, 5.f}, 3.f, NavMesh::kWalkableMask, true, {1.5f, 4.f, 5.f}},
        SampleCase{"off_plane_within", {3.f, 3.f, 6.f}, 1.5f, NavMesh::kWalkableMask, true, {3.f, 3.f, 5.f}},
        SampleCase{"off_plane_beyond", {3.f, 3.f, 8.f}, 2.f, NavMesh::kWalkableMask, false, {}},
        SampleCase{"empty_mask", {3.f, -2.f, 5.f}, 1.f, 0, false, {}},
        SampleCase{"all_areas", {3.f, -2.f, 5.f}, 1.f, NavMesh::kAllAreas, true, {3.f, -2.f, 5.f}},
        SampleCase{"negative_distance", {3.f, -2.f, 5.f}, -1.f, NavMesh::kAllAreas, false, {}}),
    [](const ::testing::TestParamInfo<SampleCase>& i) { return std::string(i.param.name); });

// The edge at about 9.4 is 4.6 away from x = 14, so a reach of 2 fails and one of 6 succeeds.
TEST_F(NavSurfaceTest, DestinationOutsideTheMeshIsRejectedUnlessWithinTheQueryDistance) {
    MakeSurface();
    NavAgent* a = MakeAgent({0.f, 0.f, kZ});
    NavMeshHit hit;
    // What a patrol does: sample first, walk to the sampled point.
    EXPECT_FALSE(NavMesh::SamplePosition({14.f, 0.f, kZ}, 2.f, NavMesh::kWalkableMask, hit));
    ASSERT_TRUE(NavMesh::SamplePosition({14.f, 0.f, kZ}, 6.f, NavMesh::kWalkableMask, hit));
    ASSERT_TRUE(a->SetDestination(hit.position));
    EXPECT_TRUE(RunUntil([&] { return Arrived(a); }, 10.0));
    StepSeconds(1.5);  // right up to the edge of the mesh
    EXPECT_NEAR(Pos(a).x, 9.4f, 0.1f);
    // A destination far from any mesh is refused and the path stays.
    EXPECT_FALSE(a->SetDestination({40.f, 0.f, kZ}));
}

TEST_F(NavSurfaceTest, AreasAreSelectedByMask) {
    NavSurface* s = MakeSurface();
    // The last argument is the area number. The box spans y from 15 to 25 and the base square ends
    // at 10, so the two areas never touch and a hit can only come from one of them.
    s->walkable.push_back(NavShape::Box({0.f, 20.f}, {10.f, 10.f}, 0.f, 2));
    NavMeshHit hit;
    EXPECT_FALSE(NavMesh::SamplePosition({0.f, 20.f, kZ}, 0.5f, NavMesh::kWalkableMask, hit));
    ASSERT_TRUE(NavMesh::SamplePosition({0.f, 20.f, kZ}, 0.5f, 1 << 2, hit));
    EXPECT_EQ(hit.mask, 1 << 2);
    ASSERT_TRUE(NavMesh::SamplePosition({0.f, 0.f, kZ}, 0.5f, NavMesh::kAllAreas, hit));
    // The hit reports the area of the ground it found, not the mask that was asked for.
    EXPECT_EQ(hit.mask, NavMesh::kWalkableMask);
}

// Five shapes are wrong in different ways: no width, a dent at (31, 1), a radius that is not a
// number, an area number that is refused, and a polygon of two points. The sound square must still
// bake.
TEST_F(NavSurfaceTest, BadShapesAreLoggedAndLeftOut) {
    NavSurface* s = MakeSurface();
    s->walkable.push_back(NavShape::Box({30.f, 0.f}, {0.f, 5.f}));
    s->walkable.push_back(
        NavShape::Polygon({{30.f, 0.f}, {34.f, 0.f}, {31.f, 1.f}, {34.f, 4.f}, {30.f, 4.f}}));
    s->walkable.push_back(NavShape::Circle({30.f, 0.f}, std::nanf("")));
    s->walkable.push_back(NavShape::Box({30.f, 0.f}, {5.f, 5.f}, 0.f, 16));
    s->obstacles.push_back(NavShape::Polygon({{0.f, 0.f}, {1.f, 1.f}}));
    ASSERT_TRUE(s->Bake());
    // An exact count: one error for each bad shape and none for the square.
    EXPECT_EQ(errors.size(), 5u);
    EXPECT_TRUE(AnyErrorContains(errors, "not convex"));
    EXPECT_TRUE(AnyErrorContains(errors, "area 16"));
    NavMeshHit hit;
    EXPECT_TRUE(NavMesh::SamplePosition({0.f, 0.f, kZ}, 0.5f, NavMesh::kAllAreas, hit));
    // This point lies inside both the dented polygon and the area 16 box, which spans x from 27.5
    // to 32.5, so either one would show up here if it were kept.
    EXPECT_FALSE(NavMesh::SamplePosition({31.f, 2.f, kZ}, 0.5f, NavMesh::kAllAreas, hit));
}

// A failed bake must cost nothing but a logged error: agents keep their exact position, and both
// destinations and samples are refused.
TEST_F(NavSurfaceTest, SurfaceThatCannotBakeLeavesAgentsWhereTheyAre) {
    struct Case {
        const char* name;
        std::vector<NavShape> walkable;
        float cellSize;
        const char* says;
    };
    // The narrow strip is 0.8 wide and needs 0.5 of clearance on both sides, so nothing is left to
    // walk on.
    const Case cases[] = {
        {"nothing", {}, 0.2f, "nothing walkable"},
        {"too_narrow", {NavShape::Box({0.f, 0.f}, {0.8f, 20.f})}, 0.2f, "no polygon"},
        {"too_large", {NavShape::Box({0.f, 0.f}, {5000.f, 5000.f})}, 0.2f, "too large"},
        {"bad_cell", {NavShape::Box({0.f, 0.f}, {20.f, 20.f})}, 0.f, "cell size"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Without this, a message from an earlier case could satisfy the check for a later one.
        errors.clear();
        NavSurface* s = MakeSurface(c.name);
        s->walkable = c.walkable;
        s->cellSize = c.cellSize;
        NavAgent* a = MakeAgent({0.f, 0.f, kZ});
        StepFrames(2);
        EXPECT_FALSE(s->IsBaked());
        EXPECT_TRUE(AnyErrorContains(errors, c.says));
        EXPECT_FALSE(a->isOnNavMesh());
        EXPECT_FALSE(a->SetDestination({1.f, 1.f, kZ}));
        EXPECT_EQ(Pos(a), Vec3(0.f, 0.f, kZ));
        NavMeshHit hit;
        EXPECT_FALSE(NavMesh::SamplePosition({0.f, 0.f, kZ}, 1.f, NavMesh::kAllAreas, hit));
        Destroy(s->gameObject());
        Destroy(a->gameObject());
        // Lets the destroyed surface and agent go before the next case builds its own at the same
        // spot.
        StepFrames(1);
    }
}

TEST_F(NavSurfaceTest, LevelLoadBakesTheNewLevelsSurface) {
    // Two levels with their own ground; the first spot exists only in A, the second only in B.
    auto level = [this](Vec2 center) {
        // The centre is captured by value because the builder runs at load time, long after the
        // outer lambda has returned.
        return [this, center](Scene&) {
            NavSurface* s = MakeSurface("ground");
            s->walkable = {NavShape::Box(center, {10.f, 10.f})};
            NavAgent* a = MakeAgent({center.x, center.y, kZ});
            a->gameObject()->AddComponent<Walker>()->goal = Vec3{center.x + 3.f, center.y, kZ};
        };
    };
    runtime().Scenes().Register("A", level({0.f, 0.f}));
    runtime().Scenes().Register("B", level({40.f, 0.f}));
    NavMeshHit hit;
    runtime().Scenes().LoadScene("A");
    // The load is followed by a frame before anything is asked of the new level.
    StepFrames(1);
    EXPECT_TRUE(NavMesh::SamplePosition({0.f, 0.f, kZ}, 0.5f, NavMesh::kAllAreas, hit));
    EXPECT_FALSE(NavMesh::SamplePosition({40.f, 0.f, kZ}, 0.5f, NavMesh::kAllAreas, hit));
    StepSeconds(2.0);
    runtime().Scenes().LoadScene("B");
    StepFrames(1);
    EXPECT_FALSE(NavMesh::SamplePosition({0.f, 0.f, kZ}, 0.5f, NavMesh::kAllAreas, hit));
    EXPECT_TRUE(NavMesh::SamplePosition({40.f, 0.f, kZ}, 0.5f, NavMesh::kAllAreas, hit));
    StepSeconds(2.0);
    GameObject* agent = runtime().Scenes().FindByName("agent");
    ASSERT_NE(agent, nullptr);
    // B's walker goes from 40 to 43. A's would stand near 3, so this also shows that the name no
    // longer finds the agent of the old level.
    EXPECT_NEAR(agent->transform()->position().x, 43.f, 0.5f);
    EXPECT_TRUE(errors.empty());
}

TEST_F(NavSurfaceTest, SurfaceKeptAcrossLoadsIsRebakedWhenItsShapesChanged) {
    NavSurface* s = MakeSurface("kept");
    DontDestroyOnLoad(s->gameObject());
    runtime().Scenes().Register("next", [](Scene&) {});
    NavMeshHit hit;
    // This query makes the first bake happen, so the obstacle added next is a change to a finished
    // mesh.
    ASSERT_TRUE(NavMesh::SamplePosition({0.f, 0.f, kZ}, 0.5f, NavMesh::kAllAreas, hit));
    s->obstacles.push_back(NavShape::Box({0.f, 0.f}, {4.f, 4.f}));
    // Edited but not re-baked yet: the old mesh still answers.
    EXPECT_TRUE(NavMesh::SamplePosition({0.f, 0.f, kZ}, 0.5f, NavMesh::kAllAreas, hit));
    // The next scene is empty, so the load alone has to cause the new bake.
    runtime().Scenes().LoadScene("next");
    StepFrames(1);
    // The obstacle reaches 2 from the origin and clearance adds 0.5, so the nearest ground is
    // about 2.5 away, well past the 0.5 allowed. The point at x = 5 stays clear.
    EXPECT_FALSE(NavMesh::SamplePosition({0.f, 0.f, kZ}, 0.5f, NavMesh::kAllAreas, hit));
    EXPECT_TRUE(NavMesh::SamplePosition({5.f, 0.f, kZ}, 0.5f, NavMesh::kAllAreas, hit));
}

TEST_F(NavSurfaceTest, RebakeUnderWalkingAgentsKeepsThemGoing) {
    NavSurface* s = MakeSurface();
    NavAgent* a = MakeAgent({-8.f, -8.f, kZ}, "a");
    NavAgent* b = MakeAgent({8.f, -8.f, kZ}, "b");
    ASSERT_TRUE(a->SetDestination({-8.f, 8.f, kZ}));
    ASSERT_TRUE(b->SetDestination({8.f, 8.f, kZ}));
    StepSeconds(1.0);
    // Spans x from -9.5 to -6.5 and y from 1.5 to 2.5, straight across the first agent's line.
    // With clearance it closes the gap to the left edge too, so that agent has to go round on the
    // right. The second agent's way stays open.
    s->obstacles.push_back(NavShape::Box({-8.f, 2.f}, {3.f, 1.f}));
    ASSERT_TRUE(s->Bake());
    EXPECT_EQ(s->AgentCount(), 2);
    // The destination has to survive the new mesh; the path to it may be ready or still being
    // worked out.
    EXPECT_TRUE(a->hasPath() || a->pathPending());
    EXPECT_TRUE(RunUntil([&] { return Arrived(a) && Arrived(b); }, 15.0));
    EXPECT_NEAR(Pos(a).y, 8.f, 0.5f);
    EXPECT_NEAR(Pos(b).y, 8.f, 0.5f);
}

TEST_F(NavSurfaceTest, SwitchingTheSurfaceOffDropsItsAgentsWhereTheyStand) {
    NavSurface* s = MakeSurface();
    NavAgent* a = MakeAgent({-8.f, 0.f, kZ});
    ASSERT_TRUE(a->SetDestination({8.f, 0.f, kZ}));
    StepSeconds(1.0);
    s->SetEnabled(false);
    // Taken after the switch, so the comparison covers the whole second spent without a surface.
    const Vec3 place = Pos(a);
    StepSeconds(1.0);
    EXPECT_FALSE(a->isOnNavMesh());
    EXPECT_EQ(Pos(a), place);
    NavMeshHit hit;
    EXPECT_FALSE(NavMesh::SamplePosition(place, 1.f, NavMesh::kAllAreas, hit));
    s->SetEnabled(true);
    StepFrames(2);
    EXPECT_TRUE(a->isOnNavMesh());
    // The agent is picked up again by itself, but its old destination is not restored; the caller
    // has to set it anew.
    EXPECT_FALSE(a->hasPath());
    // Destroyed with agents on it: they simply stay off the mesh.
    Destroy(s->gameObject());
    StepFrames(2);
    EXPECT_FALSE(a->isOnNavMesh());
    EXPECT_FALSE(a->SetDestination({0.f, 0.f, kZ}));
}

TEST_F(NavSurfaceTest, AgentsStayOnTheirChosenSurface) {
    NavSurface* low = MakeSurface("low");
    NavSurface* high = MakeSurface("high", {0.f, 0.f, kZ + 1.f});
    NavAgent* a = MakeAgent({0.f, 0.f, kZ + 0.9f});
    // At 0.9 above the low plane the agent is only 0.1 below the high one, and the nearer surface
    // wins.
    EXPECT_EQ(a->currentSurface(), high);
    GameObject* go = GameObject::Create("picky");
    go->transform()->SetPosition({0.f, 0.f, kZ + 0.9f});
    NavAgent* picky = go->AddComponent<NavAgent>();
    EXPECT_EQ(picky->currentSurface(), high);
    // The choice of surface is made when the agent is enabled, so it is switched off while the
    // field changes.
    picky->SetEnabled(false);
    picky->surface = low;
    picky->SetEnabled(true);
    EXPECT_EQ(picky->currentSurface(), low);
    // It keeps its own distance off the plane it walks on.
    ASSERT_TRUE(picky->SetDestination({3.f, 0.f, kZ}));
    EXPECT_TRUE(RunUntil([&] { return Arrived(picky); }, 5.0));
    EXPECT_NEAR(Pos(picky).z, kZ + 0.9f, 1e-5f);
}

TEST_F(NavSurfaceTest, CrowdCapacityIsRespected) {
    NavSurface* s = MakeSurface();
    // Set before the first agent joins, since the limit is needed by then.
    s->maxAgents = 2;
    NavAgent* a = MakeAgent({-2.f, 0.f, kZ}, "a");
    NavAgent* b = MakeAgent({0.f, 0.f, kZ}, "b");
    NavAgent* c = MakeAgent({2.f, 0.f, kZ}, "c");
    StepFrames(2);
    EXPECT_TRUE(a->isOnNavMesh());
    EXPECT_TRUE(b->isOnNavMesh());
    EXPECT_FALSE(c->isOnNavMesh());
    // Freeing a place is enough: the agent that was turned away joins within two frames without
    // any call on it.
    a->SetEnabled(false);
    StepFrames(2);
    EXPECT_TRUE(c->isOnNavMesh());
}

}  // namespace
}  // namespace engine
