// Trails, the highlight effect and the post-processing volumes.
#include <gtest/gtest.h>

#include "platform/camera/Camera.h"
#include "platform/fx/FxSystem.h"
#include "platform/fx/HighlightEffect.h"
#include "platform/fx/PostProcessLayer.h"
#include "platform/fx/PostProcessVolume.h"
#include "platform/fx/TrailRenderer.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Primitives.h"
#include "platform/render/RenderSystem.h"
#include "platform/scene/GameObject.h"
#include "support/EngineTest.h"

namespace engine {
namespace {

using EffectsTest = test::EngineTest;

TEST_F(EffectsTest, TrailKeepsPointsForItsTimeAndZeroTimeHidesIt) {
    auto* go = GameObject::Create("Hand");
    auto* trail = go->AddComponent<TrailRenderer>();
    trail->time = 0.5f;
    trail->minVertexDistance = 0.05f;
    // Each frame moves 0.1, more than the minimum vertex distance of 0.05, so each step can add a
    // point. The last position is 59 * 0.1 = 5.9.
    for (int i = 0; i < 60; ++i) {
        go->transform()->SetPosition({0.1f * static_cast<float>(i), 0, 0});
        StepFrames(1);
    }
    // About 0.5 s of 1/60 s frames, all within the last 0.5 s of travel.
    EXPECT_NEAR(trail->positionCount(), 31, 2);
    // Point 0 is the oldest and the last index is the newest. 0.5 s holds about 30 steps of 0.1,
    // so the tail lies roughly 3 units behind the head.
    EXPECT_GT(trail->GetPosition(0).x, 5.9f - 3.1f - 0.2f);
    EXPECT_NEAR(trail->GetPosition(trail->positionCount() - 1).x, 5.9f, 1e-5f);
    // Turning emission off does not clear the trail; its points age out, and 0.6 s is longer than
    // the 0.5 s they are kept.
    trail->emitting = false;
    StepSeconds(0.6);
    EXPECT_EQ(trail->positionCount(), 0);
    trail->emitting = true;
    trail->time = 0.f;
    StepSeconds(0.2);
    EXPECT_EQ(trail->positionCount(), 0);
}

TEST_F(EffectsTest, HighlightGlowReachesEveryRendererBelowAndClearsWhenDisabled) {
    auto* root = GameObject::Create("Alien");
    auto* body = root->AddComponent<MeshRenderer>(Primitives::Box(), Material::Create());
    auto* head = GameObject::Create("Head", root->transform())
                     ->AddComponent<MeshRenderer>(Primitives::Icosphere(), Material::Create());
    auto* hl = root->AddComponent<HighlightEffect>();
    hl->innerGlow = 3.f;
    // The highlight hands its glow to its own renderer and to the child's during the frame step.
    StepFrames(1);
    EXPECT_EQ(body->highlightGlow, 3.f);
    EXPECT_EQ(head->highlightGlow, 3.f);
    // The renderer hands material glow plus highlight to the frame.
    auto* camGo = GameObject::Create("Cam");
    camGo->AddComponent<Camera>();
    camGo->transform()->SetPosition({0, 0, -10});
    StepFrames(1);
    const auto& f = runtime().GetSystem<RenderSystem>()->lastFrame();
    ASSERT_EQ(f.opaque.size(), 2u);
    EXPECT_EQ(f.opaque[0].glow, 3.f);
    // Disabling must clear the glow straight away, as no frame runs before the checks. Otherwise
    // the renderers would keep a glow that nothing updates any more.
    hl->SetEnabled(false);
    EXPECT_EQ(body->highlightGlow, 0.f);
    EXPECT_EQ(head->highlightGlow, 0.f);
    // A renderer destroyed under an enabled highlight is simply skipped.
    hl->SetEnabled(true);
    Destroy(head->gameObject());
    StepFrames(2);
    EXPECT_EQ(body->highlightGlow, 3.f);
}

TEST_F(EffectsTest, VolumesBlendByWeightAndNeedALayerOnTheMainCamera) {
    auto& renderer = runtime().GetOrAddSystem<RenderSystem>();
    auto* camGo = GameObject::Create("Main Camera");
    camGo->SetTag("MainCamera");
    camGo->AddComponent<Camera>();
    auto* a = GameObject::Create("Base")->AddComponent<PostProcessVolume>();
    a->vignette.intensity = 0.2f;
    a->chromaticAberration.intensity = 0.4f;
    auto* b = GameObject::Create("Hurt")->AddComponent<PostProcessVolume>();
    // The higher priority is applied on top of the base: 0.2 moves halfway to 0.6 and gives 0.4.
    b->priority = 1.f;
    b->weight = 0.5f;
    b->vignette.intensity = 0.6f;
    // An inactive effect leaves the value from below as it is, so the base's 0.4 stays although
    // this volume has weight.
    b->chromaticAberration.active = false;
    auto& fx = runtime().GetOrAddSystem<FxSystem>();
    // Volumes alone do not switch post-processing on; the main camera needs an enabled layer as
    // well.
    EXPECT_FALSE(fx.ResolvePost().enabled);  // no layer on the camera
    auto* layer = camGo->AddComponent<PostProcessLayer>();
    PostSettings p = fx.ResolvePost();
    EXPECT_TRUE(p.enabled);
    EXPECT_NEAR(p.vignetteIntensity, 0.4f, 1e-6f);
    EXPECT_NEAR(p.chromaticAberration, 0.4f, 1e-6f);
    // With no weight the base adds nothing, so the upper volume blends from 0: 0.6 * 0.5 = 0.3.
    a->weight = 0.f;
    EXPECT_NEAR(fx.ResolvePost().vignetteIntensity, 0.3f, 1e-6f);
    // The renderer receives it in the render phase.
    StepFrames(1);
    EXPECT_NEAR(renderer.lastFrame().post.vignetteIntensity, 0.3f, 1e-6f);
    // A disabled layer counts as no layer, and the next rendered frame shows it.
    layer->SetEnabled(false);
    StepFrames(1);
    EXPECT_FALSE(renderer.lastFrame().post.enabled);
}

}  // namespace
}  // namespace engine
