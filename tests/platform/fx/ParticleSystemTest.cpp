/*
 * These tests drive particle systems by stepping time and then count or inspect the particles.
 * Emission ends by duration or by Stop, while living particles run on until their own lifetime is
 * over, so emitting and playing are separate states. Deactivating the object or stopping with a
 * clear removes them at once.
 */
#include "platform/fx/ParticleSystem.h"

#include <gtest/gtest.h>

#include "platform/camera/Camera.h"
#include "platform/render/RenderSystem.h"
#include "platform/scene/GameObject.h"
#include "support/EngineTest.h"

namespace engine {
namespace {

class ParticleSystemTest : public test::EngineTest {
protected:
    ParticleSystem* Make(bool playOnAwake = true) {
        auto* go = GameObject::Create("Fx");
        auto* p = go->AddComponent<ParticleSystem>();
        // Set after the component is added and still honoured, as are the bursts and rates the
        // tests fill in later: playing starts with a later frame step. The fixed seed makes the
        // random values repeat from run to run.
        p->playOnAwake = playOnAwake;
        p->seed = 5;
        return p;
    }
};

TEST_F(ParticleSystemTest, BurstParticlesLiveTheirLifetime) {
    auto* p = Make();
    p->looping = false;
    p->duration = 0.5f;
    p->rateOverTime = 0.f;
    // The fields are time, count, cycles and interval: 12 particles once, at time 0.
    p->bursts = {{0.f, 12, 1, 0.f}};
    p->startLifetime = 1.f;
    StepFrames(1);
    EXPECT_EQ(p->particleCount(), 12);
    StepSeconds(0.9);
    EXPECT_EQ(p->particleCount(), 12);
    // The system counts as playing while particles live, even though its 0.5 s of emission has
    // ended.
    EXPECT_TRUE(p->isPlaying());
    EXPECT_FALSE(p->isEmitting());  // the 0.5 s duration is over
    StepSeconds(0.15);
    EXPECT_EQ(p->particleCount(), 0);
    EXPECT_FALSE(p->isPlaying());
    EXPECT_TRUE(p->isStopped());
}

TEST_F(ParticleSystemTest, RandomLifetimesStayInRange) {
    auto* p = Make();
    p->rateOverTime = 0.f;
    p->looping = false;
    p->bursts = {{0.f, 200, 1, 0.f}};
    p->startLifetime = {0.5f, 1.5f};
    StepFrames(1);
    float lo = 10.f, hi = 0.f;
    for (const auto& q : p->particles()) {
        lo = std::min(lo, q.lifetime);
        hi = std::max(hi, q.lifetime);
    }
    EXPECT_GE(lo, 0.5f);
    EXPECT_LE(hi, 1.5f);
    // With 200 draws some should fall within 0.1 of each end. This catches a range that is never
    // fully used, which the bounds above would let through.
    EXPECT_LT(lo, 0.6f);
    EXPECT_GT(hi, 1.4f);
    StepSeconds(1.0);
    EXPECT_GT(p->particleCount(), 0);
    EXPECT_LT(p->particleCount(), 200);
    // About 1.57 s have passed in all, just over the longest lifetime of 1.5 s.
    StepSeconds(0.55);
    EXPECT_EQ(p->particleCount(), 0);
}

TEST_F(ParticleSystemTest, LoopingRefiresBurstsAndRateEmitsEvenly) {
    auto* p = Make();
    p->duration = 1.f;
    p->looping = true;
    p->rateOverTime = 30.f;
    p->bursts = {{0.25f, 5, 2, 0.25f}};  // at 0.25 s and 0.5 s of each loop
    p->startLifetime = 10.f;
    // One loop gives 30 from the rate and 2 * 5 from the bursts, so 40, and two loops give 80. The
    // 10 s lifetime keeps any of them from dying during the count.
    StepSeconds(1.0);
    EXPECT_NEAR(p->particleCount(), 30 + 10, 1);
    StepSeconds(1.0);
    EXPECT_NEAR(p->particleCount(), 80, 1);
    p->Stop();
    StepSeconds(0.5);
    EXPECT_NEAR(p->particleCount(), 80, 1);  // stop lets the living ones finish
    p->Stop(true, StopBehavior::StopEmittingAndClear);
    EXPECT_EQ(p->particleCount(), 0);
    EXPECT_TRUE(p->isStopped());
}

TEST_F(ParticleSystemTest, GravitySizeAndColourOverLifetime) {
    auto* p = Make(false);
    p->simulationSpace = SimulationSpace::World;
    p->startSpeed = 0.f;
    p->gravityModifier = 1.f;
    p->startLifetime = 2.f;
    p->sizeOverLifetime.keys = {{0.f, 1.f}, {1.f, 0.f}};
    p->colorOverLifetime.keys = {{0.f, Color(1, 0, 0, 1)}, {1.f, Color(0, 0, 1, 0)}};
    // Emit works without Play, so exactly one particle exists and no rate adds more.
    p->Emit(1);
    StepSeconds(1.0);
    ASSERT_EQ(p->particleCount(), 1);
    // Fallen about g t^2 / 2.
    EXPECT_NEAR(p->particles()[0].position.y, -0.5f * 9.81f, 0.2f);
    EXPECT_NEAR(p->sizeOverLifetime.Evaluate(0.5f), 0.5f, 1e-6f);
    Color mid = p->colorOverLifetime.Evaluate(0.5f);
    EXPECT_NEAR(mid.r, 0.5f, 1e-6f);
    EXPECT_NEAR(mid.a, 0.5f, 1e-6f);
}

TEST_F(ParticleSystemTest, PlayWithChildrenAndDeactivationClears) {
    auto* parent = Make(false);
    auto* child = GameObject::Create("Sparks", parent->transform())->AddComponent<ParticleSystem>();
    child->playOnAwake = false;
    parent->Play();
    EXPECT_TRUE(parent->isPlaying());
    EXPECT_TRUE(child->isPlaying());
    StepSeconds(0.5);
    EXPECT_GT(child->particleCount(), 0);
    // Switching off the parent also reaches the child system and clears it without a frame step.
    parent->gameObject()->SetActive(false);
    EXPECT_EQ(child->particleCount(), 0);
    EXPECT_FALSE(child->isPlaying());
}

TEST_F(ParticleSystemTest, DrawnAsCameraFacingQuadsWhenInView) {
    auto* camGo = GameObject::Create("Cam");
    camGo->AddComponent<Camera>();
    camGo->transform()->SetPosition({0, 0, -10});
    auto* p = Make(false);
    p->startSpeed = 0.f;
    p->Emit(3);
    StepFrames(1);
    const RenderFrame& f = runtime().GetSystem<RenderSystem>()->lastFrame();
    ASSERT_EQ(f.effects.size(), 1u);
    // Three particles with four corners each, gathered in one mesh.
    EXPECT_EQ(f.effects[0]->vertices.size(), 12u);
    // The camera at z = -10 looks along +Z. Moving the object takes its particles out of view, and
    // then no effect mesh is handed over at all.
    p->transform()->SetPosition({0, 0, -50});  // behind the camera
    StepFrames(1);
    EXPECT_TRUE(runtime().GetSystem<RenderSystem>()->lastFrame().effects.empty());
}

}  // namespace
}  // namespace engine
