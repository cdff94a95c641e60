// Low priority spends less on an agent (no velocity sampling, a shorter
// neighbour reach); raising it again must bring the full steering back.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "NavFixture.h"

namespace engine {
namespace {

using NavPriorityTest = test::NavFixture;

// Two walkers head-on along a line (one a hair off it), each pair on its own
// surface. Steering that samples velocities makes them step aside well before
// they meet; without it they walk into each other and push past.
TEST_F(NavPriorityTest, RaisedAgentsAvoidAgainAndLoweredOnesOnlyPush) {
    struct Case {
        const char* name;
        NavPriority start;
        int changeAtFrame;  // -1: never
        NavPriority then;
        bool avoids;
    };
    const Case cases[] = {
        {"full throughout", NavPriority::Full, -1, NavPriority::Full, true},
        {"low throughout", NavPriority::Low, -1, NavPriority::Low, false},
        {"raised before they meet", NavPriority::Low, 20, NavPriority::Full, true},
        {"lowered before they meet", NavPriority::Full, 20, NavPriority::Low, false},
    };
    struct Pair {
        NavAgent* a;
        NavAgent* b;
        float sideways = -1.f;  // apart across the line when they are 1.5 apart along it
        float closest = 1e9f;
    };
    std::vector<Pair> pairs;
    for (size_t i = 0; i < std::size(cases); ++i) {
        const float x = 100.f * static_cast<float>(i);
        MakeSurface("surface" + std::to_string(i), {x, 0.f, kZ});
        Pair p{MakeAgent({x - 7.f, 0.f, kZ}), MakeAgent({x + 7.f, 0.02f, kZ})};
        p.a->priority = p.b->priority = cases[i].start;
        ASSERT_TRUE(p.a->SetDestination({x + 7.f, 0.f, kZ}));
        ASSERT_TRUE(p.b->SetDestination({x - 7.f, 0.02f, kZ}));
        pairs.push_back(p);
    }
    for (int frame = 0; frame < 300; ++frame) {
        StepFrames(1);
        for (size_t i = 0; i < pairs.size(); ++i) {
            Pair& p = pairs[i];
            if (frame == cases[i].changeAtFrame) p.a->priority = p.b->priority = cases[i].then;
            const Vec3 d = Pos(p.b) - Pos(p.a);
            p.closest = std::min(p.closest, glm::length(Vec2(d)));
            if (std::abs(d.x) < 1.5f && p.sideways < 0.f) p.sideways = std::abs(d.y);
        }
    }
    for (size_t i = 0; i < pairs.size(); ++i) {
        SCOPED_TRACE(cases[i].name);
        if (cases[i].avoids) {
            EXPECT_GT(pairs[i].sideways, 0.5f);
            EXPECT_GT(pairs[i].closest, 1.3f);  // never touched (radius 0.5 each)
        } else {
            EXPECT_LT(pairs[i].sideways, 0.2f);
            EXPECT_LT(pairs[i].closest, 1.1f);
        }
        // Either way both get where they were going.
        EXPECT_TRUE(Arrived(pairs[i].a));
        EXPECT_TRUE(Arrived(pairs[i].b));
    }
}

}  // namespace
}  // namespace engine
