/*
 * Checks the player's looks on a bare prefab, without loading a level: which skin objects show for
 * an upgrade level, and that repeated requests for the spin or the hover don't stack. The fixture
 * builds the prefab around an empty centre object and steps it before looking up the skin
 * controller. The animation and mesh controllers are reached through their singletons, which the
 * same prefab provides.
 */
#include <gtest/gtest.h>

#include "base/player/PlayerBaseLevelAnimationController.h"
#include "base/player/PlayerBaseLevelSkinController.h"
#include "base/player/PlayerMeshController.h"
#include "levels/prefabs/PlayerBasePrefab.h"
#include "platform/scene/GameObject.h"
#include "platform/tween/Tweens.h"
#include "support/EngineTest.h"

using engine::GameObject;

namespace {

class Presentation : public engine::test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        GameObject* centre = GameObject::Create("Centre");
        player = PlayerBasePrefab::Build({centre->transform(), 5.f});
        StepFrames(2);
        skins = player.root->GetComponent<PlayerBaseLevelSkinController>();
        ASSERT_NE(skins, nullptr);
    }
    // Index of the one HEAD step whose objects show, -1 when none or several.
    int ShownHeadStep() const {
        // Looks only at the first object of each step, and a step without objects counts as
        // hidden. Finding a second visible step returns -1, so a skin that wasn't switched off
        // fails the test.
        int shown = -1;
        const auto& steps = skins->skinReferences[0].SkinReferenceSubsetSettings;
        for (size_t i = 0; i < steps.size(); ++i) {
            bool on = !steps[i].Skins.empty() && steps[i].Skins.front()->activeSelf();
            if (on && shown >= 0) return -1;
            if (on) shown = static_cast<int>(i);
        }
        return shown;
    }
    PlayerBasePrefab player;
    PlayerBaseLevelSkinController* skins = nullptr;
};

TEST_F(Presentation, SkinStepFollowsTheUpgradeLevelAndClampsToTheLastStep) {
    ASSERT_EQ(skins->SkinChangeThresholdCount, 5);
    ASSERT_EQ(skins->skinReferences[0].SkinType, SkinType::HEAD);
    const int last = static_cast<int>(skins->skinReferences[0].SkinReferenceSubsetSettings.size()) - 1;
    struct Case {
        // The step is the level divided by the threshold of 5, rounded down: 4 gives 0, 5 and 9
        // give 1, 10 gives 2. Level 99 would give 19 and is held at the last step.
        int level, step;
    } cases[] = {{0, 0}, {4, 0}, {5, 1}, {9, 1}, {10, 2}, {99, last}};
    for (const Case& c : cases) {
        skins->SelectAndSetSkin(SkinType::HEAD, c.level);
        EXPECT_EQ(ShownHeadStep(), c.step) << "level " << c.level;
    }
    EXPECT_EQ(PlayerBaseLevelSkinController::StepFor(7, 0), 0) << "a threshold of 0 gives step 0";
}

TEST_F(Presentation, TwoPurchasesWithinTheSpinSpinOnce) {
    auto* anim = PlayerBaseLevelAnimationController::Instance();
    anim->PlayOrStopNormalIdleAnimation(true, true);
    StepSeconds(0.3);
    // Keeps the handle of the running spin. Comparing it after the second call tells an ignored
    // request from one that restarted the sequence.
    const engine::Sequence first = anim->turnToArroundSequence;
    anim->PlayOrStopNormalIdleAnimation(true, true);
    EXPECT_TRUE(anim->turnToArroundSequence == first) << "a second spin started";
    StepSeconds(1.5);
    EXPECT_NEAR(engine::math::Angle(anim->playerModelTransform->localRotation(), engine::math::Identity), 0.f,
                1.f);
}

TEST_F(Presentation, HoverStartsOnceWhenAskedTwice) {
    auto* mesh = PlayerMeshController::Instance();
    mesh->PlayPlayerFlyOnSpace();
    // Counting active tweens catches a second hover layered on the first, which the isPlaySequence
    // flag alone would not reveal.
    const int afterFirst = engine::Tweens::ActiveCount();
    mesh->PlayPlayerFlyOnSpace();
    EXPECT_EQ(engine::Tweens::ActiveCount(), afterFirst);
    EXPECT_TRUE(mesh->isPlaySequence);
}

}  // namespace
