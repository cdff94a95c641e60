#pragma once
// The real "SurvivorLevel_1" with a probe in the player's place: the probe
// stands where a test puts it and records every hit it takes, so alien and
// meteor behaviour is seen without the player's own flight and fire.
#include <string>
#include <vector>

#include "core/DataAssets.h"
#include "core/EventManager.h"
#include "core/GlobalData.h"
#include "core/TAGS.h"
#include "levels/GameLayers.h"
#include "levels/SurvivorLevelScene.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/Transform.h"
#include "support/EngineTest.h"
#include "survivor/EnemySpawner.h"
#include "survivor/EnemyStateMachine.h"
#include "survivor/IDamageable.h"
#include "survivor/MeteorStateMachine.h"

class DamageProbe : public engine::Behaviour, public IDamageable {
public:
    std::vector<float> hits;
    void GetDamage(float damage) override { hits.push_back(damage); }
    float Total() const {
        float t = 0.f;
        for (float h : hits) t += h;
        return t;
    }
};

class SurvivorEnemyTest : public engine::test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        vantro::GlobalData::Unload();
        DataAssets::UnloadAll();
        SurvivorLevelScene::Register(runtime().Scenes());
        runtime().Scenes().AddSceneLoadedListener(
            [this](engine::Scene&, engine::LoadSceneMode) { SwapInProbe(); }, this);
        ASSERT_TRUE(runtime().Scenes().LoadScene("SurvivorLevel_1"));
        // The spawners fill (ten a second) before a test starts the run, as the
        // player's rise gives them time to in the game.
        StepSeconds(1.0);
        ASSERT_NE(probe, nullptr);
    }
    void TearDown() override {
        runtime().Scenes().RemoveSceneLoadedListeners(this);
        EngineTest::TearDown();
        vantro::GlobalData::Unload();
        DataAssets::UnloadAll();
    }

    void SwapInProbe() {
        if (engine::GameObject* real = runtime().Scenes().FindWithTag(TAGS::PLAYER)) {
            real->SetTag("Untagged");
            real->SetActive(false);
        }
        engine::GameObject* go = engine::GameObject::Create("Probe");
        go->SetTag(std::string(TAGS::PLAYER));
        go->SetLayer(GameLayers::Player);
        go->transform()->SetPosition(kFar);
        auto* rb = go->AddComponent<engine::Rigidbody>();
        rb->SetIsKinematic(true);
        rb->SetUseGravity(false);
        go->AddComponent<engine::CapsuleCollider>(0.38f, 1.5f);
        probe = go->AddComponent<DamageProbe>();
    }

    void PutProbe(const engine::Vec3& p) { probe->transform()->SetPosition(p); }

    // The first spawner of that kind in the level.
    EnemySpawner* SpawnerOf(EnemyType type) {
        std::vector<EnemySpawner*> all;
        engine::GameObject::FindObjectsOfType(all);
        for (EnemySpawner* s : all)
            if (s->enemyType == type) return s;
        return nullptr;
    }
    template <typename T>
    std::vector<T*> Spawned(EnemySpawner* s) {
        std::vector<T*> out;
        for (engine::Transform* c : s->transform()->children())
            if (c->gameObject()->activeSelf())
                if (T* e = c->gameObject()->GetComponent<T>()) out.push_back(e);
        return out;
    }
    // Steps until done() holds, at most `seconds`; true if it held.
    template <typename F>
    bool RunUntil(F done, double seconds) {
        const int frames = static_cast<int>(seconds / dt);
        for (int i = 0; i < frames; ++i) {
            if (done()) return true;
            StepFrames(1);
        }
        return done();
    }
    void StartRun() { EventManager::startGame.Raise(); }

    static constexpr engine::Vec3 kFar{0.f, -200.f, 0.f};
    DamageProbe* probe = nullptr;
};
