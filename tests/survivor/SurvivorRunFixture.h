#pragma once
// The real "SurvivorLevel_1" without its aliens, meteors and bosses: the
// player's own run (rise, flight, fire, fuel, end) against targets the test
// places. The shipped progress record is loaded fresh for every test.
#include <string>
#include <vector>

#include "core/CoreScenes.h"
#include "core/DataAssets.h"
#include "core/EventManager.h"
#include "core/GameData.h"
#include "core/GameSettings.h"
#include "core/GlobalData.h"
#include "core/TransitionSettings.h"
#include "levels/GameLayers.h"
#include "levels/SurvivorLevelScene.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/SceneManager.h"
#include "platform/input/InputSystem.h"
#include "support/ConfiguredTest.h"
#include "ui/TapToStartPanel.h"
#include "survivor/EnemyBase.h"
#include "survivor/IDamageable.h"
#include "survivor/PlayerStateMachine.h"
#include "survivor/PlayerStates.h"

// A shootable dummy: records every hit; dies when its health is gone.
class DummyTarget : public EnemyBase, public IDamageable {
public:
    float health = 1e6f;
    std::vector<float> hits;
    void GetDamage(float damage) override {
        hits.push_back(damage);
        health -= damage;
        if (health <= 0.f) IsDied = true;
    }
};

class SurvivorRunTest : public engine::test::ConfiguredTest {
protected:
    void SetUp() override {
        ConfiguredTest::SetUp();
        auto& scenes = runtime().Scenes();
        scenes.Register("SurvivorLevel_1", [](engine::Scene& s) { SurvivorLevelScene::Build(s, 1, false); });
        scenes.Register("SurvivorLevel_2", [](engine::Scene& s) { SurvivorLevelScene::Build(s, 2, false); });
        CoreScenes::Register(scenes);
    }
    void SetIncremental(PlayerIncrementalType type, float value) {
        data().FindIncremental(type)->Value = value;
    }

    // Opens the level and waits out the rise (2 s down-and-up, body live at 2.5 s).
    void OpenLevel(const char* scene = "SurvivorLevel_1") {
        ASSERT_TRUE(runtime().Scenes().LoadScene(scene));
        StepFrames(2);
        player = engine::GameObject::FindObjectOfType<PlayerStateMachine>();
        ASSERT_NE(player, nullptr);
        StepSeconds(2.7);
    }
    // Taps the screen as a player does: the tap-to-start panel starts the run.
    void StartRun() {
        auto& input = runtime().GetOrAddSystem<engine::InputSystem>();
        const engine::Vec2 at(270.f, 480.f);
        input.PushMouseButton(engine::MouseButton::Left, true, at);
        StepFrames(1);
        input.PushMouseButton(engine::MouseButton::Left, false, at);
        StepFrames(1);
        ASSERT_TRUE(TapToStartPanel::Instance()->started()) << "the tap did not start the run";
    }

    DummyTarget* PlaceTarget(const engine::Vec3& at, const std::string& name = "Target") {
        engine::GameObject* go = engine::GameObject::Create(name);
        go->SetLayer(GameLayers::Enemy);
        go->transform()->SetPosition(at);
        go->AddComponent<engine::SphereCollider>(0.5f);
        return go->AddComponent<DummyTarget>();
    }
    engine::Vec3 PlayerAt() const { return player->transform()->position(); }
    long long Shots() const { return player->playerAttackState->shots; }
    engine::GameObject* Find(const std::string& path) {
        engine::GameObject* found = nullptr;
        runtime().Scenes().ForEachObject([&](engine::GameObject& go) {
            if (go.name() != path) return true;
            found = &go;
            return false;
        });
        return found;
    }

    PlayerStateMachine* player = nullptr;
};
