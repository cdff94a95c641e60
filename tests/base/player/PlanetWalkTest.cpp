/*
 * Drives the player over the first planet through synthetic keyboard and mouse input and checks
 * what the movement code does to position, body, animation and trails. The fixture loads the
 * level, finds the movement component and rigidbody on the player, and gives each test helpers
 * that press keys and measure height. Every test then pushes input or raises an event, steps the
 * simulation and reads the result back from those shared pointers. Time passes only when a test
 * steps it, so the durations written in the tests decide what is observed.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "app/GameStartup.h"
#include "base/player/JoystickMovement.h"
#include "base/player/PlayerBaseLevelAnimationController.h"
#include "core/EventManager.h"
#include "levels/BaseLevelScene.h"
#include "levels/GameLayers.h"
#include "levels/prefabs/PlayerBasePrefab.h"
#include "platform/anim/Animator.h"
#include "platform/fx/TrailRenderer.h"
#include "platform/input/InputSystem.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/SceneManager.h"
#include "platform/ui/FloatingJoystick.h"
#include "support/BaseLevelTest.h"

using engine::GameObject;
using engine::Key;
using engine::RigidbodyConstraints;
using engine::Vec3;

namespace {

// The real first planet, driven like a player would with the keyboard axes
// of the floating joystick.
class PlanetWalk : public BaseLevelTest {
protected:
    // A failed assert inside Load returns from Load alone, so the failure is checked here before
    // the player is touched. A fatal failure in SetUp also keeps the test body from running, which
    // is why tests use move and rb without null checks.
    void SetUp() override {
        BaseLevelTest::SetUp();
        Load(1.0);
        if (HasFatalFailure()) return;
        move = player->GetComponent<JoystickMovement>();
        rb = player->GetComponent<engine::Rigidbody>();
        ASSERT_NE(move, nullptr);
        ASSERT_NE(rb, nullptr);
    }
    // The key stays down until the matching call with false, however many frames are stepped in
    // between.
    void Hold(Key k, bool down) { runtime().GetOrAddSystem<engine::InputSystem>().PushKey(k, down); }

    // Distance from the world origin, so it is a height only because the planet is centred there.
    float Height() const { return glm::length(player->transform()->position()); }
    float Standing() const { return BaseLevelScene::kPlanetRadius + PlayerBasePrefab::kStandHeight; }
    bool IsRun() const {
        auto* anim = PlayerBaseLevelAnimationController::Instance();
        return anim->playerAnimator && anim->playerAnimator->GetBool("isRun");
    }

    // Steps `seconds` and checks, every frame, that the player stands on the surface, upright.
    void WalkChecked(double seconds, float& travelled) {
        // Adds to `travelled` without clearing it, so the caller must start it at zero.
        Vec3 last = player->transform()->position();
        // Adding 0.5 rounds to the nearest frame, so a product that lands just under a whole
        // number doesn't lose one. 60.0 seconds gives 3600 frames.
        const int frames = static_cast<int>(seconds * 60.0 + 0.5);
        for (int i = 0; i < frames; ++i) {
            runtime().Step(dt);
            const Vec3 p = player->transform()->position();
            // Summing the short step of each frame measures the path walked. The straight distance
            // from start to finish would shrink again as the player comes round the planet.
            travelled += glm::length(p - last);
            last = p;
            // The assert ends the walk at the first bad frame instead of repeating the failure for
            // thousands of frames.
            ASSERT_NEAR(Height(), Standing(), 0.1f) << "frame " << i;
            // On a sphere centred on the origin the normalized position is the surface normal. A
            // dot product of 0.995 allows a tilt of a little under 6 degrees.
            const float upright = glm::dot(player->transform()->up(), glm::normalize(p));
            ASSERT_GT(upright, 0.995f) << "frame " << i;
        }
    }

    JoystickMovement* move = nullptr;
    engine::Rigidbody* rb = nullptr;
};

TEST_F(PlanetWalk, ForwardThenSidewaysStaysOnTheSurfaceAndUpright) {
    EXPECT_NEAR(Height(), Standing(), 0.1f);
    float forward = 0.f, sideways = 0.f;
    Hold(Key::W, true);
    WalkChecked(60.0, forward);
    Hold(Key::W, false);
    Hold(Key::D, true);
    WalkChecked(60.0, sideways);
    Hold(Key::D, false);
    // Walking at full speed the whole time, minus the smoothing at the start.
    EXPECT_GT(forward, move->speed * 58.f);
    EXPECT_GT(sideways, move->speed * 58.f);
}

// The walk eases in over about a tenth of a second: critically damped towards
// full speed, 1 - (1 + 20 t) e^(-20 t) of it after t seconds.
TEST_F(PlanetWalk, WalkEasesInOverTheFirstTenthsOfASecond) {
    Hold(Key::W, true);
    struct Sample {
        int frames;  // since the press, the first of them reading it
        // Expected moveAmount as a fraction of full speed. At 60 frames a second, 4 frames are t =
        // 0.0667 s, so 20 t = 1.333 and 1 - 2.333 * 0.2636 = 0.385.
        float share;
    } samples[] = {{4, 0.385f}, {7, 0.677f}, {13, 0.930f}, {30, 1.f}};
    int done = 0;
    for (const Sample& s : samples) {
        // Sample frames count from the key press, so only the difference is stepped: 4, then 3, 6
        // and 17 frames.
        StepFrames(s.frames - done);
        done = s.frames;
        EXPECT_NEAR(glm::length(move->moveAmount) / move->speed, s.share, 0.03f) << s.frames << " frames";
    }
    Hold(Key::W, false);
}

// A small drag and a full drag of the on-screen stick walk equally fast.
TEST_F(PlanetWalk, AnyDeflectionWalksAtFullSpeed) {
    auto& input = runtime().GetOrAddSystem<engine::InputSystem>();
    const engine::Vec2 press(270.f, 260.f);  // screen pixels, lower half
    // Performs one whole drag and returns the straight distance covered. The press and the drag
    // are stepped separately so that the stick has its starting point before the pointer moves.
    auto walked = [&](float dy, float& vertical) {
        const Vec3 start = player->transform()->position();
        input.PushMouseMove(press);
        input.PushMouseButton(engine::MouseButton::Left, true, press);
        StepFrames(2);
        input.PushMouseMove(press + engine::Vec2(0.f, dy));
        StepFrames(2);
        // Read while the button is still down, since the deflection belongs to the drag in
        // progress.
        vertical = move->moveJoystick->Vertical();
        StepSeconds(2.0);
        input.PushMouseButton(engine::MouseButton::Left, false, press + engine::Vec2(0.f, dy));
        // Lets the player come to rest, so that the second drag doesn't start with speed left over
        // from the first.
        StepSeconds(1.0);
        return glm::length(player->transform()->position() - start);
    };
    float smallAxis = 0.f, fullAxis = 0.f;
    const float small = walked(6.f, smallAxis);
    const float full = walked(400.f, fullAxis);
    EXPECT_GT(smallAxis, 0.f);
    EXPECT_LT(smallAxis, 0.3f) << "the small drag should be a small deflection";
    EXPECT_NEAR(fullAxis, 1.f, 1e-3f);
    // Two seconds at full speed would cover speed * 2, and the lower bound leaves room for easing
    // in. If speed scaled with the deflection, which is under 0.3 here, the small drag would fall
    // far short.
    EXPECT_GT(small, move->speed * 1.8f);
    EXPECT_NEAR(small, full, full * 0.03f);
}

// The samples straddle the half second: one frame plus 0.45 s is about 0.47 s after release, and
// another 0.1 s makes about 0.57 s. Position Y stays out of the final mask, so the body is still
// free along that axis.
TEST_F(PlanetWalk, ReleaseStopsRunningAtOnceAndFreezesTheBodyHalfASecondLater) {
    Hold(Key::W, true);
    StepSeconds(1.0);
    EXPECT_TRUE(IsRun());
    EXPECT_EQ(rb->constraints(), RigidbodyConstraints::FreezeRotation);
    Hold(Key::W, false);
    StepFrames(1);
    EXPECT_FALSE(IsRun());
    StepSeconds(0.45);
    EXPECT_EQ(rb->constraints(), RigidbodyConstraints::FreezeRotation) << "frozen before 0.5 s";
    StepSeconds(0.1);
    EXPECT_EQ(rb->constraints(), RigidbodyConstraints::FreezeRotation |
                                     RigidbodyConstraints::FreezePositionX |
                                     RigidbodyConstraints::FreezePositionZ);
}

TEST_F(PlanetWalk, WalkingAgainWithinHalfASecondKeepsTheBodyFree) {
    Hold(Key::W, true);
    StepSeconds(0.5);
    Hold(Key::W, false);
    StepSeconds(0.3);
    Hold(Key::W, true);
    // The check comes 1.3 s after the release, well past the half second, so a freeze left pending
    // by that release would have shown up.
    StepSeconds(1.0);
    EXPECT_EQ(rb->constraints(), RigidbodyConstraints::FreezeRotation);
}

TEST_F(PlanetWalk, ControlTakenAwayStopsWalkingGravityAndTrails) {
    StepSeconds(0.5);  // the trails open 200 ms after the level starts
    // Must be an assert, because calling front() on an empty list is undefined.
    ASSERT_FALSE(move->footAndHandTrails.empty());
    EXPECT_GT(move->footAndHandTrails.front()->time, 0.f);
    // Raising true takes control away and raising false hands it back. W is pressed while control
    // is gone and never released, so the walk at the end starts from the held key without a new
    // press.
    EventManager::OnSetPlayerMovement.Raise(true);
    const Vec3 before = player->transform()->position();
    Hold(Key::W, true);
    StepSeconds(2.0);
    EXPECT_LT(glm::length(player->transform()->position() - before), 0.05f);
    for (auto& t : move->footAndHandTrails) EXPECT_EQ(t->time, 0.f);
    EXPECT_FALSE(IsRun());
    EventManager::OnSetPlayerMovement.Raise(false);
    StepSeconds(1.0);
    EXPECT_GT(glm::length(player->transform()->position() - before), 2.f);
}

TEST_F(PlanetWalk, ModelRisesNearASpaceJumpObjectAndSettlesAway) {
    GameObject* pad = GameObject::Create("JumpProbe");
    pad->SetLayer(GameLayers::SpaceJump);
    auto* c = pad->AddComponent<engine::SphereCollider>(0.3f);
    // As a trigger the sphere is detected without pushing the player, so only the model's local
    // height changes.
    c->SetIsTrigger(true);
    pad->transform()->SetPosition(move->playerModelTransform->position());
    StepSeconds(2.0);
    EXPECT_NEAR(move->playerModelTransform->localPosition().y, move->maxY, 0.02f);
    Destroy(pad);
    StepSeconds(2.0);
    EXPECT_NEAR(move->playerModelTransform->localPosition().y, move->minY, 0.02f);
}

TEST_F(PlanetWalk, RocketJumpHidesThePlayerBySixTenths) {
    GameObject* rocket = GameObject::Create("Rocket");
    rocket->transform()->SetPosition(player->transform()->position() + player->transform()->forward() * 3.f);
    EventManager::OnGoToTheRocket.Raise(rocket->transform());
    // Samples either side of the 0.6 s mark: still visibly scaled at 0.5 s, gone at 0.62 s.
    StepSeconds(0.5);
    EXPECT_GT(player->transform()->localScale().x, 0.1f);
    StepSeconds(0.12);
    EXPECT_NEAR(player->transform()->localScale().x, 0.f, 1e-3f);
    EXPECT_TRUE(move->stopMovement);
}

}  // namespace
