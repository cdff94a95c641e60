#include <gtest/gtest.h>

#include <string>

#include "app/GameStartup.h"
#include "core/CoreScenes.h"
#include "core/CoreTest.h"
#include "core/SaveManager.h"
#include "platform/scene/SceneManager.h"

namespace {

// The whole start-up as the player sees it, from the splash on.
class OpeningCinematic : public CoreTest {
protected:
    void SetUp() override {
        CoreTest::SetUp();
        om::GameStartup::RegisterScenes(runtime());
    }
    // Scenes the start-up passes through in its first `seconds`.
    std::vector<std::string> StartUp(double seconds) {
        std::vector<std::string> seen;
        EXPECT_TRUE(runtime().Scenes().LoadScene(std::string(CoreScenes::kSplashScene)));
        for (int i = 0; i < static_cast<int>(seconds * 60.0); ++i) {
            StepFrames(1);
            const std::string& name = runtime().Scenes().ActiveSceneName();
            if (seen.empty() || seen.back() != name) seen.push_back(name);
        }
        return seen;
    }
};

TEST_F(OpeningCinematic, PlaysOnAFreshSaveOnlyThenOpensTheFirstLevel) {
    const std::string cinematic(CoreScenes::kCinematicScene);
    auto first = StartUp(16.0);
    ASSERT_EQ(first.size(), 3u);
    EXPECT_EQ(first[1], cinematic);
    EXPECT_EQ(first[2], "BaseLevel_1");
    EXPECT_TRUE(data().isFirstOpenedComplete);
    EXPECT_EQ(data().levelValue, 1);

    // The next start goes straight to the planet.
    vantro::GlobalData::Unload();
    auto second = StartUp(10.0);
    ASSERT_EQ(second.size(), 2u);
    EXPECT_EQ(second[1], "BaseLevel_1");
}

}  // namespace
