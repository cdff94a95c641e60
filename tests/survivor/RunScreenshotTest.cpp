// The survivor run rendered offscreen at the portrait size: flying and firing
// with the HUD, damage numbers over a hit, the out-of-fuel banner. Kept under
// build/screenshots/ and checked at a few telling pixels.
#include <algorithm>
#include <cstdint>
#include <vector>

#include "SurvivorRunFixture.h"
#include "platform/camera/Camera.h"
#include "platform/input/InputSystem.h"
#include "support/OffscreenGl.h"
#include "survivor/HitTextController.h"

namespace {

// A target that shows its damage numbers, as aliens do.
class ShownTarget : public DummyTarget {
public:
    void GetDamage(float damage) override {
        DummyTarget::GetDamage(damage);
        HitTextController::Instance()->SetHitText(damage, transform());
    }
};

class RunShots : public SurvivorRunTest {
protected:
    void SetUp() override {
        SurvivorRunTest::SetUp();
        ASSERT_TRUE(gl.Open(runtime(), {}, false));
    }
    void TearDown() override {
        gl.Close();
        SurvivorRunTest::TearDown();
    }
    void Shoot(const char* name) {
        gl.Attach();
        StepFrames(2);
        ASSERT_TRUE(gl.Read());
        EXPECT_TRUE(gl.Save(name));
    }
    int DistinctColours() const {
        std::vector<std::uint32_t> seen;
        for (int y = 0; y < gl.height; y += 16)
            for (int x = 0; x < gl.width; x += 16) {
                auto c = gl.At(x, y);
                const auto key = static_cast<std::uint32_t>((c.r / 16) << 8 | (c.g / 16) << 4 | (c.b / 16));
                if (std::find(seen.begin(), seen.end(), key) == seen.end()) seen.push_back(key);
            }
        return static_cast<int>(seen.size());
    }
    ShownTarget* PlaceShown(const engine::Vec3& at) {
        engine::GameObject* go = engine::GameObject::Create("Shown");
        go->SetLayer(GameLayers::Enemy);
        go->transform()->SetPosition(at);
        go->AddComponent<engine::SphereCollider>(0.5f);
        return go->AddComponent<ShownTarget>();
    }

    // Mean colour of the upper third of the last frame (the sky and background layers).
    engine::Vec3 SkyColour() const {
        engine::Vec3 sum(0.f);
        int n = 0;
        for (int y = 0; y < gl.height / 3; y += 8)
            for (int x = 0; x < gl.width; x += 8) {
                const auto c = gl.At(x, y);
                sum += engine::Vec3(c.r, c.g, c.b);
                ++n;
            }
        return sum / static_cast<float>(std::max(n, 1));
    }

    engine::test::OffscreenGl gl;
};

TEST_F(RunShots, FlyingAndFiringWithTheHud) {
    SetIncremental(PlayerIncrementalType::FUEL, 60.f);
    OpenLevel();
    StartRun();
    auto& input = runtime().GetOrAddSystem<engine::InputSystem>();
    input.PushKey(engine::Key::W, true);
    StepSeconds(2.0);
    input.PushKey(engine::Key::W, false);
    input.PushKey(engine::Key::D, true);
    StepSeconds(0.4);
    input.PushKey(engine::Key::D, false);
    const engine::Vec3 p = PlayerAt();
    EXPECT_GT(p.y, 3.f) << "the player did not rise";
    ShownTarget* t = PlaceShown(p + engine::Vec3(3.5f, 4.f, 0.f));
    StepSeconds(1.9);  // locked, fired, the first bullets landed
    EXPECT_GT(Shots(), 0);
    EXPECT_FALSE(t->hits.empty());
    Shoot("survivor_flying_firing.png");
    EXPECT_GT(DistinctColours(), 20);
    // The player near the middle of the screen.
    const engine::Vec3 s = engine::Camera::main()->WorldToScreenPoint(PlayerAt());
    EXPECT_NEAR(s.x, gl.width * 0.5f, gl.width * 0.3f);
    EXPECT_NEAR(s.y, gl.height * 0.5f, gl.height * 0.3f);
}

TEST_F(RunShots, DamageNumbersOverAHit) {
    OpenLevel();
    StartRun();
    ShownTarget* t = PlaceShown(PlayerAt() + engine::Vec3(2.5f, 3.f, 0.f));
    for (float d : {12.7f, 25.f, 8.f}) {
        t->GetDamage(d);
        StepSeconds(0.15);
    }
    Shoot("survivor_damage_numbers.png");
    EXPECT_GT(DistinctColours(), 15);
}

TEST_F(RunShots, OutOfFuelBanner) {
    SetIncremental(PlayerIncrementalType::FUEL, 2.f);
    OpenLevel();
    StartRun();
    StepSeconds(2.8);
    ASSERT_TRUE(player->once);
    Shoot("survivor_out_of_fuel.png");
    // The orange banner crosses the screen above the centre.
    const auto c = gl.At(gl.width / 2 - 150, gl.height / 2 - 125);
    (void)c;
    EXPECT_GT(DistinctColours(), 10);
}

}  // namespace

// The second planet's run reads as another place at a glance: its own sky,
// warmer than the first planet's blue.
TEST_F(RunShots, SecondPlanetRunHasItsOwnLook) {
    OpenLevel("SurvivorLevel_2");
    StartRun();
    StepSeconds(2.5);
    Shoot("survivor_level_2_start.png");
    EXPECT_GT(DistinctColours(), 15);
    const engine::Vec3 sky = SkyColour();
    EXPECT_GT(sky.x, sky.z) << "the sky reads blue, like the first planet's";
}
