// The base level's money counter as the player reads it.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/GameStartup.h"
#include "core/GlobalData.h"
#include "core/Money.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/SceneManager.h"
#include "platform/ui/IconSprites.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "support/EngineTest.h"

namespace {

// The global data outlives a single test, so it is unloaded before the scene loads and again after
// the base teardown. The balance set here then reaches no later test, and none left by an earlier
// one shows up in the counter.
class MoneyCounter : public engine::test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        vantro::GlobalData::Unload();
        om::GameStartup::RegisterScenes(runtime());
        ASSERT_TRUE(runtime().Scenes().LoadScene("BaseLevel_1"));
        StepFrames(2);
    }
    void TearDown() override {
        EngineTest::TearDown();
        vantro::GlobalData::Unload();
    }
};

TEST_F(MoneyCounter, ShowsTheCurrencySignOnceOnAnOpaquePill) {
    vantro::MoneyKit::Money::SetMoney(1500.f, "test");
    StepFrames(1);
    engine::GameObject* bar = nullptr;
    // The callback returns false once the bar is found and true until then.
    runtime().Scenes().ForEachObject([&](engine::GameObject& go) {
        if (go.name() == "MoneyBar") bar = &go;
        return bar == nullptr;
    });
    ASSERT_NE(bar, nullptr);
    // Stars behind the pill must not shine through it.
    ASSERT_NE(bar->GetComponent<engine::Image>(), nullptr);
    EXPECT_FLOAT_EQ(bar->GetComponent<engine::Image>()->color.a, 1.f);

    // The texts of the bar and its children are joined before counting, so a sign in a separate
    // label counts too: "$" beside "$1.5K" would give two and fail.
    std::string shown;
    for (engine::Text* t : bar->GetComponentsInChildren<engine::Text>()) shown += t->text;
    EXPECT_EQ(std::count(shown.begin(), shown.end(), '$'), 1) << shown;
    EXPECT_NE(shown.find("1.5K"), std::string::npos) << shown;
    // The coin is a picture, not a second currency sign.
    for (engine::Image* image : bar->GetComponentsInChildren<engine::Image>())
        EXPECT_NE(image->sprite, engine::IconSprites::Get(engine::Icon::Money))
            << image->gameObject()->name();
}

}  // namespace
