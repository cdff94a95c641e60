// Straight walks of two full laps over the real first planet: every straight
// walk from the start crosses the point opposite it, where a frame built from
// world up degenerates.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "app/GameStartup.h"
#include "levels/BaseLevelScene.h"
#include "platform/camera/Camera.h"
#include "platform/input/InputSystem.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/SceneManager.h"
#include "support/BaseLevelTest.h"

using engine::Key;
using engine::Vec3;

namespace {

// Each straight walk is judged by the player's position and by where that position lands on the
// camera's screen.
class GreatCircleWalk : public BaseLevelTest {
protected:
    // Runs again for every heading, so player and camera are looked up afresh after each load. A
    // fatal assertion inside a helper leaves only that helper, hence the check before the scene is
    // used.
    void SetUp() override {
        BaseLevelTest::SetUp();
        Load(1.0);
        if (HasFatalFailure()) return;
        engine::GameObject* camObj = runtime().Scenes().FindWithTag("MainCamera");
        ASSERT_NE(camObj, nullptr);
        camera = camObj->GetComponent<engine::Camera>();
        ASSERT_NE(camera, nullptr);
    }
    // The key stays down until a second call passes false.
    void Hold(Key k, bool down) { runtime().GetOrAddSystem<engine::InputSystem>().PushKey(k, down); }
    Vec3 Pos() const { return player->transform()->position(); }
    engine::Vec2 OnScreen() const { return engine::Vec2(camera->WorldToScreenPoint(Pos())); }

    engine::Camera* camera = nullptr;
};

struct Heading {
    const char* name;
    std::vector<Key> lead;  // walked first, to reach the start point
    double leadSeconds;
    std::vector<Key> keys;  // then held for two laps
};

TEST_F(GreatCircleWalk, TwoLapsFromSeveralHeadingsReturnToTheStartWithAFixedHeadingAndCamera) {
    const Heading headings[] = {
        // Just off the top, so the lap passes close by the point opposite the start.
        {"forward, beside the top", {Key::D}, 0.25, {Key::W}},
        {"right, from the upper slope", {Key::W}, 2.0, {Key::D}},
        {"forward-left, from the side", {Key::D}, 3.5, {Key::W, Key::A}},
        {"back-right, from behind", {Key::S}, 1.2, {Key::S, Key::D}},
    };
    for (const Heading& h : headings) {
        SCOPED_TRACE(h.name);
        // Each heading needs a fresh scene. The first pass discards the one the framework set up,
        // and the framework tears down the last.
        TearDown();
        SetUp();
        for (Key k : h.lead) Hold(k, true);
        StepSeconds(h.leadSeconds);
        for (Key k : h.lead) Hold(k, false);
        StepSeconds(0.8);
        const Vec3 start = Pos();
        const float lapLength = 2.f * 3.14159265f * glm::length(start);
        for (Key k : h.keys) Hold(k, true);
        StepSeconds(1.5);  // up to speed, camera settled behind
        const Vec3 p1 = Pos();
        // Chord over time, including the speed-up. The check also stops a player who barely moved
        // from giving a zero cross product below.
        const float speed = glm::length(p1 - start) / 1.5f;
        ASSERT_GT(speed, 3.f);
        const double lapSeconds = lapLength / 5.5;  // the scene's walking speed
        // Unit normal of the plane through the origin, the start and p1. Its dot product with a
        // unit position is the sine of the angle off the circle, so the 0.02 limit is about 1.1
        // degrees.
        const Vec3 plane = glm::normalize(glm::cross(start, p1 - start));
        const engine::Vec2 screenRef = OnScreen();
        const float screenTolerance = 0.03f * static_cast<float>(camera->pixelHeight());

        // Direction of a step in the player's own frame. The world direction turns all the way
        // round during a lap, but this one stays constant while the heading holds.
        auto localStep = [&](const Vec3& from, const Vec3& to) {
            return glm::normalize(glm::inverse(player->transform()->rotation()) * (to - from));
        };
        Vec3 last = Pos();
        StepFrames(1);
        const Vec3 headingRef = localStep(last, Pos());
        last = Pos();

        // Two laps plus one second at 60 frames per second: a 40 s lap gives 4860 frames.
        const int frames = static_cast<int>((2.0 * lapSeconds + 1.0) * 60.0);
        double t = 1.5 + dt;
        float closest[2] = {1e9f, 1e9f};
        float worstPlane = 0.f, worstScreen = 0.f, worstTurn = 0.f;
        for (int i = 0; i < frames; ++i, t += dt) {
            runtime().Step(dt);
            const Vec3 p = Pos();
            worstPlane = std::max(worstPlane, std::abs(glm::dot(glm::normalize(p), plane)));
            worstScreen = std::max(worstScreen, glm::length(OnScreen() - screenRef));
            // Rounding can push the dot product just past 1, where acos returns NaN, so it is
            // clamped.
            const float cosTurn = glm::dot(localStep(last, p), headingRef);
            worstTurn = std::max(worstTurn, std::acos(std::clamp(cosTurn, -1.f, 1.f)) * 57.29578f);
            last = p;
            // The closest approach counts only within a quarter lap of each expected return, which
            // keeps the departure out. With a 40 s lap the windows are 30 to 50 s and 70 to 90 s.
            for (int lap = 0; lap < 2; ++lap)
                if (std::abs(t - (lap + 1) * lapSeconds) < 0.25 * lapSeconds)
                    closest[lap] = std::min(closest[lap], glm::length(p - start));
        }
        for (Key k : h.keys) Hold(k, false);
        // A window that was never reached leaves 1e9 here and fails too.
        EXPECT_LT(closest[0], 0.6f) << "back near the start after the first lap";
        EXPECT_LT(closest[1], 0.6f) << "back near the start after the second lap";
        EXPECT_LT(worstPlane, 0.02f) << "the walk leaves its great circle";
        EXPECT_LT(worstTurn, 3.f) << "the heading turned by itself (degrees)";
        EXPECT_LT(worstScreen, screenTolerance) << "the player moved on the screen (pixels)";
        // Every footstep finds its dust effect.
        for (const std::string& e : errors)
            if (e.find("ParticleManager") != std::string::npos) ADD_FAILURE() << "logged: " << e;
    }
}

}  // namespace
