/*
 * Checks camera shake, the vignette pulse, spawner sleep by distance, a camera-facing label and
 * the boss tutorial cameras, without loading a level. A test builds its objects, fills in the
 * references a scene would provide, and steps at least one frame before it checks results, so the
 * controllers can set themselves up. Control then goes through an event or a direct call. Timed
 * effects are sampled partway and again after their end, so the step lengths are tied to the
 * durations in the controllers.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/CoreTest.h"
#include "core/EventManager.h"
#include "platform/camera/Camera.h"
#include "platform/camera/CameraNoise.h"
#include "platform/fx/PostProcessVolume.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiFactory.h"
#include "survivor/CameraShakeController.h"
#include "survivor/GasPanelController.h"
#include "survivor/LookAtToCamera.h"
#include "survivor/MapVisibleController.h"
#include "survivor/PostProcessController.h"
#include "survivor/SurvivorLevelCameraController.h"

using engine::GameObject;
using engine::Vec3;

namespace {

// Small hand-made scenes: one camera, one effect at a time.
class ScreenEffects : public CoreTest {};

TEST_F(ScreenEffects, ShakeRisesToTheAmplitudeAndSettles) {
    GameObject* cam = GameObject::Create("Cam");
    auto* noise = cam->AddComponent<engine::CameraNoise>();
    noise->amplitudeGain = 0.f;
    cam->AddComponent<CameraShakeController>();
    StepFrames(1);
    // Amplitude 3 over 0.2 s: the gain peaks halfway, at 0.1 s, and is back near zero by 0.22 s.
    EventManager::shakeCamera.Raise(3.f, 0.2f);
    StepSeconds(0.1);
    EXPECT_NEAR(noise->amplitudeGain, 3.f, 0.05f);
    StepSeconds(0.12);
    EXPECT_NEAR(noise->amplitudeGain, 0.f, 0.05f);
    // Switched off, it no longer listens.
    cam->SetActive(false);
    EventManager::shakeCamera.Raise(1.f, 1.f);
    // Half of this 1 s shake is where its peak would be, so a controller that still listened would
    // show a gain near 1 here, not zero.
    StepSeconds(0.5);
    EXPECT_FLOAT_EQ(noise->amplitudeGain, 0.f);
}

TEST_F(ScreenEffects, VignettePulsesAndClears) {
    GameObject* go = GameObject::Create("Post");
    auto* volume = go->AddComponent<engine::PostProcessVolume>();
    auto* pp = go->AddComponent<PostProcessController>();
    StepFrames(1);
    // The controller must point at the volume's own effects and not at copies; otherwise the pulse
    // would never show in the intensity read from the volume below.
    ASSERT_EQ(pp->vignette, &volume->vignette);
    ASSERT_EQ(pp->ChromaticAberration, &volume->chromaticAberration);
    pp->VignetteEffect();
    // The pulse stands near 0.3 at 0.25 s and has faded out by 0.45 s in all.
    StepSeconds(0.25);
    EXPECT_NEAR(volume->vignette.intensity, 0.3f, 0.02f);
    StepSeconds(0.2);
    EXPECT_NEAR(volume->vignette.intensity, 0.f, 0.01f);
}

TEST_F(ScreenEffects, SpawnersWithinReachRunAndFarOnesSleep) {
    GameObject* player = GameObject::Create("Player");
    auto* visible = GameObject::Create("Map")->AddComponent<MapVisibleController>();
    visible->player.Reset(player->transform());
    struct Case {
        float distance;
        bool active;
    };
    // The player starts at the origin, so each spawner's height is its distance. The limit
    // includes 20 itself, while 20.5 is already too far.
    const Case cases[] = {{5.f, true}, {20.f, true}, {20.5f, false}, {80.f, false}};
    std::vector<GameObject*> spawners;
    for (const Case& c : cases) {
        GameObject* s = GameObject::Create("Spawner");
        s->transform()->SetPosition(Vec3(0.f, c.distance, 0.f));
        visible->spawners.emplace_back(s);
        spawners.push_back(s);
    }
    StepFrames(1);
    EventManager::startGame.Raise();
    StepFrames(1);
    for (size_t i = 0; i < spawners.size(); ++i)
        EXPECT_EQ(spawners[i]->activeSelf(), cases[i].active) << "at " << cases[i].distance;
    // The player climbs: within half a second the far ones wake.
    player->transform()->SetPosition(Vec3(0.f, 75.f, 0.f));
    // From height 75 the spawner at 5 is 70 away and goes to sleep, while the one at 80 is only 5
    // away and wakes. The wait is just over the half second between checks.
    StepSeconds(0.55);
    EXPECT_FALSE(spawners[0]->activeSelf());
    EXPECT_TRUE(spawners[3]->activeSelf());
}

TEST_F(ScreenEffects, PartsLabelReadsTheCountAndFacesTheCamera) {
    data().AwardPartCount = 2;
    GameObject* camObj = GameObject::Create("Main Camera");
    camObj->SetTag("MainCamera");
    camObj->AddComponent<engine::Camera>();
    // The camera is tilted on two axes so that a label left at its default rotation could not pass
    // the checks below.
    camObj->transform()->SetPositionAndRotation(Vec3(0.f, 5.f, -10.f), engine::math::Euler(20.f, 30.f, 0.f));
    engine::Canvas* canvas =
        engine::UiFactory::CreateCanvas("Label", 0, engine::CanvasRenderMode::WorldSpace);
    engine::Text* text = engine::UiFactory::CreateText("Text", canvas->transform(), "", 40.f);
    auto* look = canvas->gameObject()->AddComponent<LookAtToCamera>();
    look->infoText.Reset(text);
    StepFrames(3);
    EXPECT_EQ(text->text, "2 / 3 PARTS TO UNLOCK");
    const engine::Quat camRot = camObj->transform()->rotation();
    // The label takes the camera's own direction rather than pointing back at it. A dot product
    // above 0.999 allows about 2.5 degrees of error, and the up axis is compared as well because
    // forward alone would let the label roll.
    EXPECT_GT(glm::dot(canvas->transform()->forward(), camRot * Vec3(0.f, 0.f, 1.f)), 0.999f);
    EXPECT_GT(glm::dot(canvas->transform()->up(), camRot * Vec3(0.f, 1.f, 0.f)), 0.999f);
}

TEST_F(ScreenEffects, TwoBossTutorialsCloseTheFuelPauseFromTheFirstStart) {
    auto* cams = SurvivorLevelCameraController::Instance();
    GameObject* follow = GameObject::Create("Follow");
    cams->cmCams = {engine::Ref<GameObject>(follow)};
    GameObject* t0 = GameObject::Create("Tutorial_0");
    GameObject* t1 = GameObject::Create("Tutorial_1");
    // Both tutorial cameras start switched off, so one found active later was opened by the call
    // with its index.
    t0->SetActive(false);
    t1->SetActive(false);
    cams->bossTutorialCams = {engine::Ref<GameObject>(t0), engine::Ref<GameObject>(t1)};
    GasPanelController* fuel = GasPanelController::Instance();
    StepFrames(1);
    cams->OpenBossTutorial(0);
    StepSeconds(2.0);
    EXPECT_TRUE(fuel->IsBossTutorial);
    EXPECT_TRUE(t0->activeSelf());
    EXPECT_FALSE(follow->activeSelf());
    cams->OpenBossTutorial(1);
    // The second tutorial starts at 2.0 s, so this is 2.6 s into it and its camera is still on.
    // Half a second later, 3.1 s after its start, that camera is off and the follow camera is
    // back.
    StepSeconds(2.6);  // 4.6 s after the first
    EXPECT_FALSE(fuel->IsBossTutorial) << "the first sequence clears it while the second runs";
    EXPECT_TRUE(t1->activeSelf());
    StepSeconds(0.5);
    EXPECT_FALSE(t1->activeSelf());
    EXPECT_TRUE(follow->activeSelf());
}

}  // namespace
