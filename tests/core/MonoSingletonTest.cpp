/*
 * Checks how Instance() finds or makes its component: an active one in the scene is used,
 * otherwise a new object named after the class is created and returned again on later calls.
 */
#include "core/MonoSingleton.h"

#include <gtest/gtest.h>

#include "support/EngineTest.h"

namespace {

class SampleManager : public MonoSingleton<SampleManager> {
public:
    int value = 0;
};

namespace nested {
class OtherManager : public MonoSingleton<OtherManager> {};
}  // namespace nested

class MonoSingletonTest : public engine::test::EngineTest {};

TEST_F(MonoSingletonTest, CreatesNamedObjectOnceWhenNoneExists) {
    SampleManager* a = SampleManager::Instance();
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->gameObject()->name(), "SampleManager");
    EXPECT_EQ(SampleManager::Instance(), a);
    // The object takes the bare class name, without the namespace.
    EXPECT_EQ(nested::OtherManager::Instance()->gameObject()->name(), "OtherManager");
}

TEST_F(MonoSingletonTest, FindsTheSceneComponentAndReplacesItAfterDestruction) {
    engine::GameObject* placed = engine::GameObject::Create("Managers");
    auto* authored = placed->AddComponent<SampleManager>();
    authored->value = 7;
    EXPECT_EQ(SampleManager::Instance(), authored);

    engine::Ref<SampleManager> old(authored);
    engine::Destroy(placed);
    // Destruction takes effect at the end of the frame, so a frame must pass before Instance() is
    // asked again.
    StepFrames(1);
    SampleManager* fresh = SampleManager::Instance();
    ASSERT_NE(fresh, nullptr);
    EXPECT_FALSE(old);
    // The old component held 7, so 0 shows that this is a new one and not the old one found again.
    EXPECT_EQ(fresh->value, 0);
    EXPECT_EQ(fresh->gameObject()->name(), "SampleManager");
}

TEST_F(MonoSingletonTest, InactiveComponentsAreNotFound) {
    engine::GameObject* hidden = engine::GameObject::Create("Hidden");
    auto* inactive = hidden->AddComponent<SampleManager>();
    hidden->SetActive(false);
    EXPECT_NE(SampleManager::Instance(), inactive);
}

}  // namespace
