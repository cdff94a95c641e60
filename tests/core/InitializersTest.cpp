/*
 * Checks that start-up code carries the build settings into the render settings and that a
 * component can ask its camera for a depth texture. The tests change the active settings, run the
 * initializer and read the result.
 */
#include <gtest/gtest.h>

#include "CoreTest.h"
#include "core/DepthTexture.h"
#include "core/FrameRateInitializer.h"
#include "core/ShadowInitializer.h"
#include "platform/camera/Camera.h"
#include "platform/render/RenderSettings.h"

namespace {

class Initializers : public CoreTest {
protected:
    void TearDown() override {
        // Render settings are static, so they are put back before the next test.
        engine::RenderSettings::Reset();
        CoreTest::TearDown();
    }
};

TEST_F(Initializers, FrameRateIsAppliedAtStartAndAfterEverySceneLoad) {
    vantro::BuildSettingsData& build = *vantro::GlobalData::GetActiveGameSettings();
    build.frameRate = 30;
    vantro::FrameRateInitializer::Init();
    EXPECT_EQ(engine::RenderSettings::targetFrameRate(), 30);
    // Without this the check after the load would pass even if nothing were applied again.
    engine::RenderSettings::SetTargetFrameRate(90);  // something else changed it
    runtime().Scenes().LoadScene("BaseLevel_1");
    StepFrames(1);
    EXPECT_EQ(engine::RenderSettings::targetFrameRate(), 30);
}

TEST_F(Initializers, ShadowQualityComesFromTheBuildSettings) {
    vantro::GlobalData::GetActiveGameSettings()->shadowQuality = 1;
    vantro::ShadowInitializer::Initialize();
    EXPECT_EQ(engine::RenderSettings::shadowQuality(), 1);
}

TEST_F(Initializers, DepthTextureAsksItsCamera) {
    engine::GameObject* go = engine::GameObject::Create("Camera");
    auto* cam = go->AddComponent<engine::Camera>();
    go->AddComponent<DepthTexture>();
    // Adding the component is not enough; the request is made once a frame has run.
    EXPECT_FALSE(cam->depthTextureRequested);
    StepFrames(1);
    EXPECT_TRUE(cam->depthTextureRequested);
}

}  // namespace
