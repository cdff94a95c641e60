/*
 * Runs navigation agents on a small world from NavFixture and checks what a game sees: the
 * transform, the path state and the logged errors. A test makes a surface, then agents, then sets
 * destinations and steps frames; routes are found during those steps, so a new destination is
 * pending at first. The crowd moves its own agent positions in fixed steps and the transform
 * glides after them, which is why many positions are checked with a tolerance. The parameterised
 * suites at the end repeat such walks with other crowd intervals and surface orientations.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "NavFixture.h"
#include "platform/nav/NavMesh.h"

namespace engine {
namespace {

using NavAgentTest = test::NavFixture;

TEST_F(NavAgentTest, WalksToDestinationInThePlaneAndKeepsItsZ) {
    MakeSurface();
    NavAgent* a = MakeAgent({-6.f, -6.f, kZ});
    // A destination's own z does not matter: the walker keeps its z.
    ASSERT_TRUE(a->SetDestination({6.f, 5.f, kZ + 3.f}));
    EXPECT_TRUE(a->pathPending());
    EXPECT_FLOAT_EQ(a->destination().z, kZ);

    // The path is still pending right after SetDestination, so a few frames go by before its
    // length is read. The straight line is 12 by 11 units, about 16.3, hence the bound of 15.
    StepFrames(3);
    const float start = a->remainingDistance();
    EXPECT_GT(start, 15.f);
    float previous = start;
    bool shrinking = true;
    // Ten samples 0.3 s apart cover about 10.5 units at 3.5 units/s, so the agent is still on its
    // way at the last one and the distance has to shrink every time.
    for (int i = 0; i < 10; ++i) {
        StepSeconds(0.3);
        const float r = a->remainingDistance();
        shrinking = shrinking && r < previous;
        previous = r;
        EXPECT_FLOAT_EQ(Pos(a).z, kZ);
    }
    EXPECT_TRUE(shrinking);
    ASSERT_TRUE(RunUntil([&] { return Arrived(a); }, 10.0));
    EXPECT_FALSE(a->pathPending());
    EXPECT_NEAR(Pos(a).x, 6.f, 0.5f);
    EXPECT_NEAR(Pos(a).y, 5.f, 0.5f);
    EXPECT_FLOAT_EQ(Pos(a).z, kZ);
    EXPECT_TRUE(errors.empty());
}

TEST_F(NavAgentTest, StopFreezesAndResumeGoesOnAlongThePath) {
    MakeSurface();
    NavAgent* a = MakeAgent({-8.f, 0.f, kZ});
    ASSERT_TRUE(a->SetDestination({8.f, 0.f, kZ}));
    StepSeconds(1.0);
    const float before = Pos(a).x;
    EXPECT_GT(before, -7.f);

    a->Stop();
    StepFrames(3);  // the display may finish the last step's glide
    const Vec3 frozen = Pos(a);
    StepSeconds(1.0);
    EXPECT_TRUE(a->isStopped());
    EXPECT_EQ(Pos(a), frozen);
    // Stopping keeps the path, so Resume needs no new SetDestination.
    EXPECT_TRUE(a->hasPath());
    EXPECT_LT(glm::length(a->velocity()), 1e-4f);

    a->Resume();
    StepSeconds(0.5);
    EXPECT_GT(Pos(a).x, frozen.x + 0.5f);
    EXPECT_TRUE(RunUntil([&] { return Arrived(a); }, 10.0));
}

TEST_F(NavAgentTest, WarpMovesAtOnceAndRefusesPointsOffTheMesh) {
    MakeSurface();
    NavAgent* a = MakeAgent({-8.f, 0.f, kZ});
    ASSERT_TRUE(a->SetDestination({8.f, 0.f, kZ}));
    StepSeconds(0.5);

    ASSERT_TRUE(a->Warp({3.f, -4.f, kZ}));
    EXPECT_LT(glm::length(Pos(a) - Vec3(3.f, -4.f, kZ)), 1e-4f);  // same frame, before any step
    EXPECT_FALSE(a->hasPath());
    // The crowd must have taken over the new place as well. If only the transform had moved, the
    // next steps would pull it back to the old position.
    StepSeconds(0.5);
    EXPECT_NEAR(glm::length(Pos(a) - Vec3(3.f, -4.f, kZ)), 0.f, 1e-3f);

    // x = 40 is 30 units beyond the edge of the surface. A refused warp leaves the agent where it
    // was and still on the mesh.
    EXPECT_FALSE(a->Warp({40.f, 0.f, kZ}));
    EXPECT_LT(glm::length(Pos(a) - Vec3(3.f, -4.f, kZ)), 1e-3f);
    EXPECT_TRUE(a->isOnNavMesh());
}

TEST_F(NavAgentTest, SwitchedOffAgentLeavesTheCrowdAndKeepsItsPlace) {
    NavSurface* s = MakeSurface();
    NavAgent* a = MakeAgent({-8.f, 0.f, kZ});
    ASSERT_TRUE(a->SetDestination({8.f, 0.f, kZ}));
    StepSeconds(1.0);
    EXPECT_EQ(s->AgentCount(), 1);

    a->SetEnabled(false);
    const Vec3 place = Pos(a);
    StepSeconds(1.0);
    EXPECT_EQ(s->AgentCount(), 0);
    EXPECT_FALSE(a->isOnNavMesh());
    // Exact equality is meant: once the agent has left the crowd, nothing may write its transform,
    // not even the rest of a glide.
    EXPECT_EQ(Pos(a), place);
    EXPECT_FALSE(a->SetDestination({0.f, 5.f, kZ}));

    // Back on, it joins where it stands with no path.
    a->SetEnabled(true);
    EXPECT_TRUE(a->isOnNavMesh());
    EXPECT_FALSE(a->hasPath());
    StepSeconds(0.5);
    EXPECT_NEAR(glm::length(Pos(a) - place), 0.f, 1e-3f);
    ASSERT_TRUE(a->SetDestination({0.f, 5.f, kZ}));
    EXPECT_TRUE(RunUntil([&] { return Arrived(a); }, 10.0));
}

TEST_F(NavAgentTest, PooledObjectRejoinsWhenActivatedAndWarped) {
    MakeSurface();
    NavAgent* a = MakeAgent({0.f, 0.f, kZ});
    GameObject* go = a->gameObject();
    go->SetActive(false);
    go->transform()->SetPosition({0.f, 0.f, -50.f});  // the pool's parking spot, off every mesh
    StepFrames(2);
    // Activation tries to join at the parking spot, 55 units below the surface, and finds no mesh.
    // The object then has to be warped before it can take a destination, and none of this may
    // count as an error.
    go->SetActive(true);
    EXPECT_FALSE(a->isOnNavMesh());
    ASSERT_TRUE(a->Warp({2.f, 2.f, kZ}));
    EXPECT_TRUE(a->isOnNavMesh());
    ASSERT_TRUE(a->SetDestination({-5.f, 2.f, kZ}));
    EXPECT_TRUE(RunUntil([&] { return Arrived(a); }, 10.0));
    EXPECT_TRUE(errors.empty());
}

TEST_F(NavAgentTest, OutsideMoveOfTheTransformMovesTheAgentAndKeepsItsDestination) {
    MakeSurface();
    NavAgent* a = MakeAgent({-8.f, -8.f, kZ});
    ASSERT_TRUE(a->SetDestination({8.f, 8.f, kZ}));
    StepSeconds(0.5);
    a->transform()->SetPosition({6.f, -6.f, kZ});  // a lunge tween, say
    // The agent writes this transform itself, so it has to tell a foreign change from its own and
    // move its crowd position there. Otherwise the next glide would undo the jump.
    StepFrames(1);
    EXPECT_NEAR(Pos(a).x, 6.f, 0.3f);
    EXPECT_NEAR(Pos(a).y, -6.f, 0.3f);
    // Either state is accepted, because the route from the new place may still be being worked
    // out.
    EXPECT_TRUE(a->hasPath() || a->pathPending());
    ASSERT_TRUE(RunUntil([&] { return Arrived(a); }, 10.0));
    // Arrived already holds with just under 0.5 units to go, while the checks below allow 0.1, so
    // the agent gets time to close the gap.
    StepSeconds(1.5);  // it settles on the spot
    EXPECT_NEAR(Pos(a).x, 8.f, 0.1f);
    EXPECT_NEAR(Pos(a).y, 8.f, 0.1f);
}

TEST_F(NavAgentTest, StoppingDistanceEndsTheWalkShortOfTheDestination) {
    MakeSurface();
    NavAgent* a = MakeAgent({-8.f, 0.f, kZ});
    a->stoppingDistance = 2.f;
    ASSERT_TRUE(a->SetDestination({8.f, 0.f, kZ}));
    // A fixed time is used because Arrived wants less than 0.5 units left, which an agent stopping
    // 2 units short does not reach. About 14 units at 3.5 units/s take 4 s, so 8 s leaves room for
    // the halt.
    StepSeconds(8.0);
    // The distance is still measured to the destination itself, not to the point where the agent
    // stops.
    const float left = a->remainingDistance();
    EXPECT_LE(left, 2.f);
    EXPECT_GT(left, 1.f);
    EXPECT_LT(glm::length(a->velocity()), 0.05f);
}

TEST_F(NavAgentTest, TurnsItsObjectOnlyWhenAskedTo) {
    MakeSurface();
    NavAgent* turning = MakeAgent({-8.f, -3.f, kZ}, "turning");
    turning->angularSpeed = 720.f;
    NavAgent* fixed = MakeAgent({-8.f, 3.f, kZ}, "fixed");
    fixed->updateRotation = false;
    const Quat tilt = math::Euler(10.f, 20.f, 30.f);
    fixed->transform()->SetRotation(tilt);
    ASSERT_TRUE(turning->SetDestination({8.f, -3.f, kZ}));
    ASSERT_TRUE(fixed->SetDestination({8.f, 3.f, kZ}));
    StepSeconds(1.5);
    // Walking along +x in the x-y plane: forward follows, up is the plane normal.
    EXPECT_GT(glm::dot(turning->transform()->forward(), Vec3(1.f, 0.f, 0.f)), 0.98f);
    // A dot product of 0.98 allows about 11 degrees of error.
    EXPECT_GT(glm::dot(turning->transform()->up(), Vec3(0.f, 0.f, 1.f)), 0.98f);
    EXPECT_LT(math::Angle(fixed->transform()->rotation(), tilt), 0.01f);
    // The fixed agent must have walked as well, or an unchanged rotation would prove nothing.
    EXPECT_GT(Pos(fixed).x, -6.f);
}

TEST_F(NavAgentTest, PathCornersGoAroundAnObstacle) {
    NavSurface* s = MakeSurface();
    // The box spans x from -2 to 2 and y from -6 to 6, right across the straight line, and leaves
    // 4 units free at either end. It is added before the agent, which can be on the mesh as soon
    // as it is created.
    s->obstacles.push_back(NavShape::Box({0.f, 0.f}, {4.f, 12.f}));
    NavAgent* a = MakeAgent({-6.f, 0.f, kZ});
    ASSERT_TRUE(a->SetDestination({6.f, 0.f, kZ}));
    StepFrames(3);
    ASSERT_TRUE(a->hasPath());
    std::vector<Vec3> corners;
    a->GetCorners(corners);
    // A straight path has two corners, its start and its end, so going around needs at least one
    // more.
    ASSERT_GE(corners.size(), 3u);
    EXPECT_LT(glm::length(corners.front() - Pos(a)), 0.1f);  // the crowd's position, a glide ahead
    EXPECT_LT(glm::length(corners.back() - Vec3(6.f, 0.f, kZ)), 0.1f);
    for (const Vec3& c : corners) EXPECT_FLOAT_EQ(c.z, kZ);
    // Every segment passes above or below the obstacle (|y| > 6 while |x| < 2).
    for (size_t i = 1; i < corners.size(); ++i)
        for (float t = 0.f; t <= 1.f; t += 0.05f) {
            const Vec3 p = glm::mix(corners[i - 1], corners[i], t);
            EXPECT_FALSE(std::abs(p.x) < 2.f && std::abs(p.y) < 6.f) << "segment " << i << " at t " << t;
        }
    // And the walk never enters it.
    bool entered = false;
    RunUntil(
        [&] {
            const Vec3 p = Pos(a);
            // The flag stays set once raised, so a single frame inside the obstacle fails the test
            // even if the agent walks out again.
            entered = entered || (std::abs(p.x) < 2.f && std::abs(p.y) < 6.f);
            return Arrived(a);
        },
        15.0);
    EXPECT_FALSE(entered);
    EXPECT_TRUE(Arrived(a));
}

TEST_F(NavAgentTest, ResetPathForgetsTheDestinationAndTheAgentHalts) {
    MakeSurface();
    NavAgent* a = MakeAgent({-8.f, 0.f, kZ});
    ASSERT_TRUE(a->SetDestination({8.f, 0.f, kZ}));
    StepSeconds(1.0);
    a->ResetPath();
    EXPECT_FALSE(a->hasPath());
    EXPECT_FALSE(a->pathPending());
    // With no path the distance reads 0, so Arrived is also true after a reset and cannot tell the
    // two cases apart.
    EXPECT_EQ(a->remainingDistance(), 0.f);
    // The agent may need a moment to slow down, so its place is taken one second after the reset
    // and compared a second later.
    StepSeconds(1.0);
    const Vec3 p = Pos(a);
    StepSeconds(1.0);
    EXPECT_LT(glm::length(Pos(a) - p), 1e-3f);
    EXPECT_LT(Pos(a).x, 4.f);
}

TEST_F(NavAgentTest, ChasesATargetThatMovesEveryFrame) {
    MakeSurface();
    NavAgent* a = MakeAgent({-8.f, -8.f, kZ});
    a->speed = 5.f;
    Vec3 target{0.f, 0.f, kZ};
    for (int i = 0; i < 360; ++i) {
        const float t = static_cast<float>(i) * dt;
        target = Vec3{6.f * std::cos(0.5f * t), 6.f * std::sin(0.5f * t), kZ};  // 3 units/s around the centre
        // A new request comes in every frame, so the agent has to keep walking while the newest
        // route is pending. At 5 units/s against the target's 3 it can catch up within the 6
        // seconds of the loop.
        a->SetDestination(target);
        StepFrames(1);
    }
    EXPECT_LT(glm::length(Pos(a) - target), 1.5f);
    for (int i = 0; i < 120; ++i) StepFrames(1);  // target stands still now
    EXPECT_TRUE(Arrived(a));
}

// A walker chasing a flyer: targets off the mesh are projected onto its edge
// within the agent's own range, and refused (reported, path kept) beyond it.
TEST_F(NavAgentTest, TargetOffTheMeshIsProjectedWithinTheAgentsRangeOrRefused) {
    MakeSurface();  // 20 x 20: the mesh ends at x = 10 less the clearance
    NavAgent* a = MakeAgent({-5.f, 0.f, kZ});
    const Vec3 offMesh{18.f, 2.f, kZ};  // about 8.5 units past the edge
    EXPECT_FALSE(a->SetDestination(offMesh)) << "the default range stops at 5 units";
    ASSERT_TRUE(a->SetDestination({-5.f, 6.f, kZ}));
    a->destinationRange = 3.f;
    EXPECT_FALSE(a->SetDestination(offMesh));
    EXPECT_NEAR(a->destination().y, 6.f, 1e-3f) << "a refused target keeps the old destination";
    a->destinationRange = 12.f;
    // The mesh ends near x = 9.5, so the target is 8.5 units away: too far for ranges of 5 and 3,
    // within 12. No frame has been stepped so far, so destination() must answer at once.
    ASSERT_TRUE(a->SetDestination(offMesh));
    EXPECT_GT(a->destination().x, 9.f);
    EXPECT_LT(a->destination().x, 10.f) << "the nearest mesh point, on the edge";
    EXPECT_NEAR(a->destination().y, 2.f, 0.3f);
    EXPECT_TRUE(RunUntil([&] { return Arrived(a); }, 6.0));
}

TEST_F(NavAgentTest, ImpossibleSettingsAreLoggedOnceAndLeaveTheAgentSane) {
    MakeSurface();
    NavAgent* noRadius = MakeAgent({-8.f, -4.f, kZ}, "no_radius");
    noRadius->radius = 0.f;  // falls back to 0.5
    NavAgent* nanSpeed = MakeAgent({-8.f, 0.f, kZ}, "nan_speed");
    nanSpeed->speed = std::nanf("");  // stands
    NavAgent* backwards = MakeAgent({-8.f, 4.f, kZ}, "backwards");
    backwards->acceleration = -5.f;  // stands
    // The agents walk in lanes 4 units apart, so the two that stand do not block the third.
    for (NavAgent* a : {noRadius, nanSpeed, backwards}) ASSERT_TRUE(a->SetDestination({8.f, Pos(a).y, kZ}));
    StepSeconds(8.0);
    // Three errors after 8 seconds of steps mean one for each faulty agent. A report per step
    // would give hundreds.
    EXPECT_EQ(errors.size(), 3u);
    EXPECT_TRUE(Arrived(noRadius));
    for (NavAgent* a : {nanSpeed, backwards}) {
        EXPECT_TRUE(std::isfinite(Pos(a).x));
        EXPECT_NEAR(Pos(a).x, -8.f, 1e-3f);
    }
}

TEST_F(NavAgentTest, AgentFarFromEverySurfaceStaysAndSaysSo) {
    MakeSurface();
    NavAgent* a = MakeAgent({100.f, 0.f, kZ});
    StepFrames(2);
    EXPECT_FALSE(a->isOnNavMesh());
    EXPECT_FALSE(a->SetDestination({0.f, 0.f, kZ}));
    EXPECT_EQ(Pos(a), Vec3(100.f, 0.f, kZ));
    // Brought near the surface, it joins on the next step.
    a->transform()->SetPosition({9.f, 0.f, kZ});
    // No Warp is needed here: an agent that is off the mesh tries again from wherever its
    // transform stands.
    StepFrames(2);
    EXPECT_TRUE(a->isOnNavMesh());
}

// The crowd may steer less often than every fixed step: 0 is not an interval
// (logged, steers every step), 2 and 5 steer at 25 and 10 Hz.
class NavIntervalTest : public test::NavFixture, public ::testing::WithParamInterface<int> {
protected:
    NavSurface* MakeSteeredSurface() {
        NavSurface* s = MakeSurface();
        // The interval is set before the tests add agents or step a frame, so the crowd steers
        // with it from the start.
        s->crowdStepInterval = GetParam();
        return s;
    }
    void ExpectLoggedOnlyWhenImpossible() {
        if (GetParam() >= 1) {
            EXPECT_TRUE(errors.empty());
        } else {
            // Exactly one error may appear however many steps were run, and it has to name the
            // setting.
            ASSERT_EQ(errors.size(), 1u);
            EXPECT_NE(errors[0].find("crowdStepInterval"), std::string::npos);
        }
    }
};

TEST_P(NavIntervalTest, TransformGlidesEveryFrameBetweenUpdates) {
    MakeSteeredSurface();
    NavAgent* a = MakeAgent({-8.f, 0.f, kZ});
    ASSERT_TRUE(a->SetDestination({8.f, 0.f, kZ}));
    StepSeconds(1.5);  // up to speed
    // Six frames hold five fixed steps, and fewer updates; every frame still
    // moves the object on, by about the same.
    float x = Pos(a).x;
    std::vector<float> moves;
    for (int i = 0; i < 12; ++i) {
        StepFrames(1);
        moves.push_back(Pos(a).x - x);
        x = Pos(a).x;
    }
    // With an interval of 5 the crowd updates about once in six frames. Without the glide most
    // moves would be 0 and the rest about 0.35, so both bounds are needed.
    for (float m : moves) {
        EXPECT_GT(m, 0.03f);
        EXPECT_LT(m, 0.09f);  // 3.5 units/s is 0.058 a frame
    }
    ExpectLoggedOnlyWhenImpossible();
}

TEST_P(NavIntervalTest, TwentyAgentsCrossingEachOtherAllArrive) {
    MakeSteeredSurface();
    // A ring of agents, each walking to the opposite side: every path crosses the centre.
    std::vector<NavAgent*> agents;
    std::vector<Vec3> goals;
    for (int i = 0; i < 20; ++i) {
        // Twenty agents on a circle of radius 7.5 start about 2.3 units apart, well clear of each
        // other at radius 0.5.
        const float a = 2.f * math::kPi * static_cast<float>(i) / 20.f;
        const Vec3 p{7.5f * std::cos(a), 7.5f * std::sin(a), kZ};
        agents.push_back(MakeAgent(p, "agent" + std::to_string(i)));
        goals.push_back(Vec3{-p.x, -p.y, kZ});
    }
    for (int i = 0; i < 20; ++i)
        ASSERT_TRUE(agents[static_cast<size_t>(i)]->SetDestination(goals[static_cast<size_t>(i)]));
    float closest = 1e9f;
    const bool all = RunUntil(
        [&] {
            // Distances are taken before each step, so a brief overlap in the crush at the centre
            // is caught too. Two agents that just touch are 1.0 apart; the limit of 0.6 below
            // allows some squeezing but no passing through.
            for (size_t i = 0; i < agents.size(); ++i)
                for (size_t j = i + 1; j < agents.size(); ++j)
                    closest = std::min(closest, glm::length(Pos(agents[i]) - Pos(agents[j])));
            // All agents must count as arrived in the same frame; one that is pushed away again
            // delays the end.
            for (NavAgent* a : agents)
                if (!Arrived(a)) return false;
            return true;
        },
        40.0);
    EXPECT_TRUE(all);
    // Steering less often must not let them walk through each other (radius 0.5).
    EXPECT_GT(closest, 0.6f);
    for (size_t i = 0; i < agents.size(); ++i) {
        EXPECT_LT(glm::length(Pos(agents[i]) - goals[i]), 0.75f) << "agent " << i;
        EXPECT_FLOAT_EQ(Pos(agents[i]).z, kZ);
    }
    ExpectLoggedOnlyWhenImpossible();
}

INSTANTIATE_TEST_SUITE_P(Intervals, NavIntervalTest, ::testing::Values(1, 2, 5, 0),
                         [](const ::testing::TestParamInfo<int>& i) {
                             // The returned text becomes part of the test name, where googletest
                             // wants unique names of letters, digits and underscores.
                             return i.param > 0 ? "every_" + std::to_string(i.param) : std::string("impossible");
                         });

// The surface may lie in any orientation; agents stay in its plane.
struct Orientation {
    const char* name;
    Vec3 position;
    Quat rotation;
    NavPlane plane;
};

class NavOrientationTest : public test::NavFixture, public ::testing::WithParamInterface<Orientation> {};

TEST_P(NavOrientationTest, WalksAroundAnObstacleInThePlane) {
    const Orientation& o = GetParam();
    NavSurface* s = MakeSurface("surface", o.position, o.rotation, o.plane);
    s->obstacles.push_back(NavShape::Box({0.f, 0.f}, {3.f, 14.f}));
    const NavFrame f = s->Frame();
    // Plane coordinates (u, v) to world.
    auto at = [&](float u, float v) {
        // An XY surface spans its local x and y, an XZ surface its local x and z. For xz_ground at
        // (3, -2, 1), at(-7, 1) gives local (-7, 0, 1) and world (-4, -2, 2).
        const Vec3 local = o.plane == NavPlane::XY ? Vec3{u, v, 0.f} : Vec3{u, 0.f, v};
        return o.position + o.rotation * local;
    };
    NavAgent* a = MakeAgent(at(-7.f, 1.f));
    // This holds before any frame is stepped: an agent created on a surface joins it at once.
    ASSERT_TRUE(a->isOnNavMesh());
    ASSERT_TRUE(a->SetDestination(at(7.f, -1.f)));
    bool entered = false;
    float worstOff = 0.f;
    const bool arrived = RunUntil(
        [&] {
            // In ground coordinates y is the height above the surface, so its largest size over
            // the walk shows whether the agent ever left the plane, however the surface is tilted.
            const Vec3 g = f.ToGround(Pos(a));
            worstOff = std::max(worstOff, std::abs(g.y));
            // Ground (x, z) is plane (u, +-v); the obstacle is symmetric.
            entered = entered || (std::abs(g.x) < 1.5f && std::abs(g.z) < 7.f);
            return Arrived(a);
        },
        20.0);
    EXPECT_TRUE(arrived);
    EXPECT_FALSE(entered);
    EXPECT_LT(worstOff, 1e-4f);
    EXPECT_LT(glm::length(Pos(a) - at(7.f, -1.f)), 0.6f);
}

// For xy_laid_flat the pitch of 90 degrees turns the local +Z axis to point down, so agents there
// walk on a plane whose z axis faces away from world up.
INSTANTIATE_TEST_SUITE_P(
    Planes, NavOrientationTest,
    ::testing::Values(Orientation{"xy_at_z", {0.f, 0.f, 5.f}, math::Identity, NavPlane::XY},
                      Orientation{"xz_ground", {3.f, -2.f, 1.f}, math::Identity, NavPlane::XZ},
                      Orientation{"xy_laid_flat", {0.f, 1.f, 0.f}, math::Euler(90.f, 0.f, 0.f), NavPlane::XY},
                      Orientation{"tilted", {10.f, 20.f, -4.f}, math::Euler(30.f, 45.f, 15.f), NavPlane::XY}),
    [](const ::testing::TestParamInfo<Orientation>& i) { return std::string(i.param.name); });

}  // namespace
}  // namespace engine
