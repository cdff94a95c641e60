/*
 * Tweens here change a highlight's glow or a material's values while frames are stepped. The tests
 * read the end values, follow the glow through to the renderer, and free a material while its
 * tween still runs.
 */
#include "platform/fx/FxTweens.h"

#include <gtest/gtest.h>

#include "platform/fx/HighlightEffect.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Primitives.h"
#include "platform/scene/GameObject.h"
#include "platform/tween/Tweens.h"
#include "support/EngineTest.h"

namespace engine {
namespace {

using FxTweensTest = test::EngineTest;

TEST_F(FxTweensTest, HitFlashRisesAndFallsOnTheRenderers) {
    auto* go = GameObject::Create("Meteor");
    auto* r = go->AddComponent<MeshRenderer>(Primitives::Icosphere(), Material::Create());
    auto* hl = go->AddComponent<HighlightEffect>();
    // The hit pattern: up to 3 over 0.25 s, then back to 0 over 0.1 s after 0.25 s.
    FxTweens::InnerGlow(hl, 3.f, 0.25f).SetEase(Ease::Linear);
    FxTweens::InnerGlow(hl, 0.f, 0.1f).SetDelay(0.25f).SetEase(Ease::Linear);
    StepSeconds(0.25);
    EXPECT_NEAR(hl->innerGlow, 3.f, 1e-4f);
    EXPECT_NEAR(r->highlightGlow, 3.f, 1e-4f);
    StepSeconds(0.1);
    EXPECT_NEAR(hl->innerGlow, 0.f, 1e-4f);
    EXPECT_NEAR(r->highlightGlow, 0.f, 1e-4f);
}

TEST_F(FxTweensTest, MaterialTweensReachTheirEndAndDieWithTheMaterial) {
    auto m = Material::Create(Color(1, 0, 0, 1));
    // The tween gets a raw pointer and does not keep the material alive, which is what makes the
    // reset below a real test.
    FxTweens::MaterialColor(m.get(), Color(0, 0, 1, 1), 0.5f);
    FxTweens::MaterialGlow(m.get(), 2.f, 0.5f);
    StepSeconds(0.5);
    EXPECT_NEAR(m->color.b, 1.f, 1e-4f);
    EXPECT_NEAR(m->glow, 2.f, 1e-4f);
    FxTweens::MaterialAlpha(m.get(), 0.f, 1.f);
    StepSeconds(0.2);
    m.reset();  // freed mid-tween: the tween must not write to it
    StepSeconds(1.0);
    // The fixture's error list staying empty shows that the orphaned tween ended without a report.
    EXPECT_TRUE(errors.empty());
}

}  // namespace
}  // namespace engine
