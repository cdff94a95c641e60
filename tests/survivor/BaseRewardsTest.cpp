// The base level's reward effects that live with the loot: the star images and the coin burst.
#include <vector>

#include "core/EventManager.h"
#include "core/ObjectPool.h"
#include "core/POOL.h"
#include "platform/camera/Camera.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiFactory.h"
#include "support/EngineTest.h"
#include "survivor/CoinEffectManager.h"
#include "survivor/MeteorRewards.h"

namespace {

class BaseRewardsTest : public engine::test::EngineTest {};

// The request for 9 images meets a list of 4, so usedObjects has to stop at 4 and hold no image
// twice.
TEST_F(BaseRewardsTest, MeteorImagesShowEachImageOnceAndIgnoreASecondCall) {
    engine::GameObject::Create("Main Camera")
        ->AddComponent<engine::Camera>()
        ->gameObject()
        ->SetTag("MainCamera");
    engine::Canvas* canvas = engine::UiFactory::CreateCanvas("HUD");
    auto* rewards = canvas->gameObject()->AddComponent<MeteorRewards>();
    engine::Image* target = engine::UiFactory::CreateImage("Target", canvas->transform());
    rewards->meteorImageTarget.Reset(target->transform());
    std::vector<engine::Image*> images;
    for (int i = 0; i < 4; ++i) {
        engine::Image* img = engine::UiFactory::CreateImage("Star", canvas->transform());
        // The images start switched off, so finding them active later proves that the reward
        // switched them on.
        img->gameObject()->SetActive(false);
        rewards->meteorRewardImages.emplace_back(engine::RectTransform::Of(img->gameObject()));
        images.push_back(img);
    }
    StepFrames(1);
    rewards->PlayMeteorReward(engine::Vec3(0.f, 0.f, 10.f), 9);  // more than there are images
    EXPECT_TRUE(rewards->isEffectPlaying);
    EXPECT_EQ(rewards->usedObjects.size(), 4u);
    for (engine::Image* img : images) EXPECT_TRUE(img->gameObject()->activeSelf());
    // Asking for 2 more must leave the count at 4: a restart would show 2 and an append 6.
    rewards->PlayMeteorReward(engine::Vec3(0.f), 2);  // ignored while the first plays
    EXPECT_EQ(rewards->usedObjects.size(), 4u);
    // The wait allows 0.02 s for each of the 4 images and 0.35 s on top, 0.43 s in all. By then
    // the effect must have emptied its list and hidden the images again, ready for another call.
    StepSeconds(4 * 0.02 + 0.35);
    EXPECT_FALSE(rewards->isEffectPlaying);
    EXPECT_TRUE(rewards->usedObjects.empty());
    for (engine::Image* img : images) EXPECT_FALSE(img->gameObject()->activeSelf());
}

TEST_F(BaseRewardsTest, CoinBurstIsFifteenCoinsBackInThePoolAfterLanding) {
    engine::GameObject* holder = engine::GameObject::Create("ObjectPool");
    holder->SetActive(false);  // fills when it wakes: the pools first
    auto* p = holder->AddComponent<ObjectPool>();
    // Twenty coins are more than one burst takes, so the count left in the queue tells how many
    // went out: 20 - 15 = 5.
    p->pools.push_back({POOL::GEM, [] { return engine::GameObject::Create("Coin"); }, 20});
    holder->SetActive(true);
    StepFrames(1);
    auto* coins = CoinEffectManager::Instance();
    coins->PlayCoinJumpEffect(engine::Vec3(0.f), engine::Vec3(3.f, 0.f, 0.f), 0.5f, 2.f, 3);
    EXPECT_EQ(p->poolDictionary[POOL::GEM].size(), 5u);  // 15 out, whatever coinCount says
    // The wait adds the 0.5 s passed to the call, 14 gaps of 0.02 s between fifteen coins and 0.1
    // s to spare, 0.88 s in all. A full queue of 20 then means that no coin was lost or given back
    // twice.
    StepSeconds(0.5 + 14 * 0.02 + 0.1);
    EXPECT_EQ(p->poolDictionary[POOL::GEM].size(), 20u);
}

}  // namespace
