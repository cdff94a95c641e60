/*
 * Checks that ParticleManager maps authored names to effect types and plays the one shared effect
 * of a type at a point or on a parent. Its dictionary is filled from particleSettings at start-up,
 * so the cases build the manager, step a frame and only then use it. The last case covers a
 * separate matter: the build's post-processing setting applied to camera layers, both at once and
 * after a scene load.
 */
#include "core/ParticleManager.h"

#include <gtest/gtest.h>

#include "CoreTest.h"
#include "core/PostProcessingInitializer.h"
#include "platform/camera/Camera.h"
#include "platform/fx/PostProcessLayer.h"

namespace {

class Particles : public CoreTest {
protected:
    engine::ParticleSystem* Effect(const char* name, engine::Transform* parent) {
        engine::GameObject* go = engine::GameObject::Create(name, parent);
        auto* p = go->AddComponent<engine::ParticleSystem>();
        // Off, so an effect that plays can only have been started by the manager.
        p->playOnAwake = false;
        p->looping = false;
        p->duration = 0.5f;
        return p;
    }
    ParticleManager* MakeManager() {
        engine::GameObject* go = engine::GameObject::Create("Particles");
        // Holds back Awake until this function returns, so that particleSettings is complete when
        // the manager reads it.
        engine::BuildScope scope;
        auto* m = go->AddComponent<ParticleManager>();
        levelUp = Effect("LevelUp", go->transform());
        hit = Effect("Hit", go->transform());
        engine::ParticleSystem* child = Effect("Sparks", hit->transform());
        (void)child;
        // Mixed case on purpose, one name that matches no type, and a second PlayerHit that points
        // at the other effect, so taking the wrong duplicate would show.
        m->particleSettings = {
            {"levelup", levelUp}, {"PlayerHit", hit}, {"NotAType", hit}, {"PLAYERHIT", levelUp}};
        return m;
    }
    engine::ParticleSystem* levelUp = nullptr;
    engine::ParticleSystem* hit = nullptr;
};

TEST_F(Particles, NamesParseIgnoringCaseAndTheFirstOfATypeWins) {
    ParticleManager* m = MakeManager();
    StepFrames(1);
    EXPECT_EQ(m->GetParticle(ParticleTypes::LevelUp), levelUp);
    EXPECT_EQ(m->GetParticle(ParticleTypes::PlayerHit), hit);
    // Four entries leave two types: the unknown name and the duplicate are dropped.
    EXPECT_EQ(m->particleDictionary.size(), 2u);
    EXPECT_EQ(ParticleManager::Instance(), m);
    ASSERT_EQ(errors.size(), 1u);  // PlayerHit listed twice
}

TEST_F(Particles, OneEffectPerTypeJumpsAndRestarts) {
    ParticleManager* m = MakeManager();
    StepFrames(1);
    m->UseParticle(ParticleTypes::PlayerHit, engine::Vec3{1.f, 2.f, 3.f});
    EXPECT_TRUE(hit->isPlaying());
    // Lets the effect run for a while, so that a time of 0 after the second call proves a restart.
    StepFrames(10);
    m->UseParticle(ParticleTypes::PlayerHit, engine::Vec3{-4.f, 0.f, 0.f});
    EXPECT_EQ(hit->transform()->position(), (engine::Vec3{-4.f, 0.f, 0.f}));
    EXPECT_TRUE(hit->isPlaying());
    EXPECT_EQ(hit->time(), 0.f);
    m->UseParticle(ParticleTypes::MeteorExplosion, engine::Vec3{0.f});  // none authored: nothing happens
    m->UseParticle(ParticleTypes::MeteorExplosion, engine::Vec3{0.f});
    // Two calls for the missing type add a single line, so an effect used often can't flood the
    // log.
    EXPECT_EQ(errors.size(), 2u);  // the duplicate above, then one line for the missing type
}

TEST_F(Particles, ParentedPlayReturnsAfterItsDuration) {
    ParticleManager* m = MakeManager();
    engine::GameObject* worker = engine::GameObject::Create("Worker");
    worker->transform()->SetPosition({5.f, 0.f, 0.f});
    StepFrames(1);
    m->UseParticle(ParticleTypes::LevelUp, worker->transform());
    EXPECT_EQ(levelUp->transform()->parent(), worker->transform());
    EXPECT_EQ(levelUp->transform()->position(), (engine::Vec3{5.f, 0.f, 0.f}));
    // Past the effect's 0.5 s duration, when it must have gone back under the manager. Were it
    // still a child of the worker, it would be destroyed along with it.
    StepSeconds(0.6);
    EXPECT_EQ(levelUp->transform()->parent(), m->transform());
    EXPECT_EQ(levelUp->transform()->localPosition(), engine::math::Zero3);
}

TEST_F(Particles, ColourReachesTheEffectAndItsChildren) {
    ParticleManager* m = MakeManager();
    StepFrames(1);
    const engine::Color red{1.f, 0.f, 0.f, 1.f};
    m->ChangeParticleColor(ParticleTypes::PlayerHit, red);
    // The flag also takes in inactive children, so the colour has to reach the Sparks child as
    // well as the root.
    for (auto* p : hit->gameObject()->GetComponentsInChildren<engine::ParticleSystem>(true))
        EXPECT_EQ(p->startColor.min, red);
}

TEST_F(Particles, SecondManagerRemovesItselfAndLevelsWithoutOneAreSafe) {
    ParticleManager* first = MakeManager();
    // Held through a Ref, which reads null once the component is destroyed; a raw pointer could
    // not show that.
    engine::Ref<ParticleManager> second(engine::GameObject::Create("Other")->AddComponent<ParticleManager>());
    StepFrames(1);
    EXPECT_FALSE(second);
    EXPECT_EQ(ParticleManager::Instance(), first);
    engine::Destroy(first->gameObject());
    StepFrames(1);
    // With the first manager gone, Instance() makes an empty one. Using an effect on it has to
    // return quietly, though it has none to play.
    ParticleManager* fallback = ParticleManager::Instance();
    ASSERT_NE(fallback, nullptr);
    fallback->UseParticle(ParticleTypes::LevelUp, engine::Vec3{0.f});
    EXPECT_EQ(ParticleManager::Instance(), fallback);
}

TEST_F(Particles, PostProcessingFollowsTheBuildSettingsAfterSceneLoads) {
    auto makeCamera = [] {
        engine::GameObject* cam = engine::GameObject::Create("Main Camera");
        cam->SetTag("MainCamera");
        cam->AddComponent<engine::Camera>();
        return cam->AddComponent<engine::PostProcessLayer>();
    };
    // Set before Initialize(), which applies the setting to the camera that already exists.
    vantro::GlobalData::GetActiveGameSettings()->postProcessEnabled = vantro::PostProcessStatus::Disable;
    engine::PostProcessLayer* layer = makeCamera();
    vantro::PostProcessingInitializer::Initialize();
    EXPECT_FALSE(layer->enabled());
    runtime().Scenes().Register("WithCamera", [&](engine::Scene&) { makeCamera(); });
    runtime().Scenes().LoadScene("WithCamera");
    StepFrames(1);
    // This layer belongs to the camera built by the loaded scene, so the setting is applied again
    // after a load and not just once.
    EXPECT_FALSE(engine::Camera::main()->gameObject()->GetComponent<engine::PostProcessLayer>()->enabled());
}

}  // namespace
