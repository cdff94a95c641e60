#pragma once
// The real base scenes with a progress record set up per test: rescued
// workers, open areas, wallet and exit time; the player is carried onto
// pads the way a walk would bring it there.
#include <functional>
#include <string>

#include "app/GameStartup.h"
#include "base/player/JoystickMovement.h"
#include "base/economy/MineAreaManager.h"
#include "core/GameData.h"
#include "core/MiningAreaData.h"
#include "core/Money.h"
#include "levels/BaseLevelScene.h"
#include "platform/input/InputSystem.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/SceneManager.h"
#include "support/ConfiguredTest.h"

class EconomyTest : public engine::test::ConfiguredTest {
protected:
    void SetUp() override {
        ConfiguredTest::SetUp();
        om::GameStartup::RegisterScenes(runtime());
    }

    GameDataMineSettings& mine(PlanetType p = PlanetType::PLANET_1) { return *data().FindMineSettings(p); }
    MiningAreaControl& control(MiningAreaType area, PlanetType p = PlanetType::PLANET_1) {
        for (auto& c : mine(p).MiningAreaControls)
            if (c.MiningAreaType == area) return c;
        return mine(p).MiningAreaControls.front();
    }
    void SetWorkers(int n, PlanetType p = PlanetType::PLANET_1) {
        for (auto& w : data().GameDataWorkersSettings)
            if (w.PlanetType == p) w.NumberOfWorkersRescued = n;
    }

    // Loads a base scene and runs its first frames (every start-up done).
    void Load(PlanetType planet = PlanetType::PLANET_1) {
        data().ActivePlanet = planet;
        ASSERT_TRUE(runtime().Scenes().LoadScene(BaseLevelScene::SceneName(planet)));
        StepFrames(2);
        manager = MineAreaManager::Instance();
        ASSERT_NE(manager, nullptr);
        player = runtime().Scenes().FindWithTag("Player");
        ASSERT_NE(player, nullptr);
    }

    // The player taps the screen once (the start panel takes the first tap).
    void Tap() {
        auto& input = runtime().GetOrAddSystem<engine::InputSystem>();
        const engine::Vec2 p(270.f, 480.f);
        input.PushMouseMove(p);
        input.PushMouseButton(engine::MouseButton::Left, true, p);
        StepFrames(2);
        input.PushMouseButton(engine::MouseButton::Left, false, p);
        StepFrames(2);
    }

    engine::Transform* Find(const std::string& path) {
        engine::GameObject* planet = runtime().Scenes().FindByName("Planet");
        return planet ? planet->transform()->Find(path) : nullptr;
    }

    // Puts the player, standing, on a spot of the planet (or far from every pad).
    // The joystick movement is held still so that it does not carry the body back.
    void PutPlayerAt(engine::Transform* spot) {
        ASSERT_NE(spot, nullptr);
        PutPlayerAt(spot->position());
    }
    void PutPlayerAt(const engine::Vec3& onSurface) {
        HoldStill();
        const engine::Vec3 up = glm::normalize(onSurface);
        const engine::Vec3 p = up * (BaseLevelScene::kPlanetRadius + PlayerBasePrefab::kStandHeight);
        player->transform()->SetPositionAndRotation(p, engine::math::FromToRotation(engine::math::Up, up));
        if (auto* rb = player->GetComponent<engine::Rigidbody>()) rb->SetVelocity(engine::Vec3(0.f));
    }
    void PutPlayerAtTheTop() {
        HoldStill();
        player->transform()->SetPositionAndRotation(
            engine::Vec3(0.f, BaseLevelScene::kPlanetRadius + PlayerBasePrefab::kStandHeight, 0.f),
            engine::math::Identity);
    }

    void HoldStill() {
        if (auto* move = player->GetComponent<JoystickMovement>()) move->stopMovement = true;
    }

    MiningAreaData& miningData() { return *manager->MiningAreaData; }

    MineAreaManager* manager = nullptr;
    engine::GameObject* player = nullptr;
};
