// What the renderer gathers without a window: culling, bounds, sorting, shadows set-up.
#include "platform/render/RenderSystem.h"

#include <gtest/gtest.h>

#include "platform/camera/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Primitives.h"
#include "platform/render/RenderSettings.h"
#include "platform/display/Screen.h"
#include "platform/scene/GameObject.h"
#include "support/EngineTest.h"

namespace engine {
namespace {

class RenderSystemTest : public test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        RenderSettings::Reset();
        Screen::Set(540, 960);
        auto* camGo = GameObject::Create("Main Camera");
        camGo->SetTag("MainCamera");
        cam = camGo->AddComponent<Camera>();
        camGo->transform()->SetPosition({0, 0, -10});
        box = Primitives::Box(Vec3(1.f));
    }
    void TearDown() override {
        RenderSettings::Reset();
        EngineTest::TearDown();
    }
    MeshRenderer* Add(const char* name, Vec3 pos, std::shared_ptr<Material> m = Material::Create()) {
        auto* go = GameObject::Create(name);
        go->transform()->SetPosition(pos);
        return go->AddComponent<MeshRenderer>(box, std::move(m));
    }
    const RenderFrame& Frame() { return runtime().GetSystem<RenderSystem>()->lastFrame(); }

    Camera* cam = nullptr;
    std::shared_ptr<Mesh> box;
};

TEST_F(RenderSystemTest, CullsOutsideTheViewAndSortsFrontToBack) {
    auto* far = Add("Far", {0, 0, 20});
    auto* near = Add("Near", {0, 0, 2});
    auto* behind = Add("Behind", {0, 0, -20});
    auto* glass = Add("Glass", {0, 0, 5});
    glass->material()->blend = BlendMode::Alpha;
    StepFrames(1);
    const RenderFrame& f = Frame();
    ASSERT_EQ(f.opaque.size(), 2u);
    EXPECT_EQ(f.opaque[0].mesh, box.get());
    EXPECT_LT(f.opaque[0].depth, f.opaque[1].depth);
    EXPECT_EQ(f.transparent.size(), 1u);
    EXPECT_EQ(f.stats.culled, 1);
    EXPECT_TRUE(near->isVisible());
    EXPECT_TRUE(far->isVisible());
    EXPECT_FALSE(behind->isVisible());
    // A disabled renderer leaves the frame at once.
    far->SetEnabled(false);
    StepFrames(1);
    EXPECT_EQ(Frame().opaque.size(), 1u);
    EXPECT_FALSE(far->isVisible());
}

TEST_F(RenderSystemTest, BoundsFollowTransformAndMesh) {
    auto* r = Add("Box", {1, 2, 3});
    r->transform()->SetLocalScale({2, 1, 1});
    Bounds b = r->bounds();
    EXPECT_NEAR(b.center.x, 1.f, 1e-5f);
    EXPECT_NEAR(b.size().x, 2.f, 1e-5f);
    r->transform()->SetRotation(math::Euler(0, 45, 0));
    b = r->bounds();
    EXPECT_NEAR(b.size().x, 3.f / std::sqrt(2.f), 1e-4f);  // (2 + 1) * cos 45
    auto parent = GameObject::Create("Parent");
    r->transform()->SetParent(parent->transform());
    parent->transform()->SetPosition({10, 0, 0});
    EXPECT_NEAR(r->bounds().center.x, 11.f, 1e-4f);
    // A renderer without a mesh is skipped, not drawn.
    r->mesh = nullptr;
    StepFrames(1);
    EXPECT_TRUE(Frame().opaque.empty());
}

TEST_F(RenderSystemTest, OwnMaterialIsACopyAndSharedStaysShared) {
    auto shared = Material::Create(Color(1, 0, 0, 1));
    auto* a = Add("A", {0, 0, 0}, shared);
    auto* b = Add("B", {1, 0, 0}, shared);
    a->material()->color = Color(0, 1, 0, 1);
    EXPECT_EQ(b->sharedMaterial(), shared);
    EXPECT_EQ(shared->color, Color(1, 0, 0, 1));
    EXPECT_EQ(a->material(), a->material());  // copied once
    b->sharedMaterial()->glow = 2.f;
    b->highlightGlow = 3.f;
    StepFrames(1);
    float glowB = 0.f;
    for (const auto& d : Frame().opaque)
        if (d.material == shared.get()) glowB = d.glow;
    EXPECT_EQ(glowB, 5.f);
}

// The parts of a model culled as one: out of the view (and unable to shadow
// it), none is drawn and the group says so; in view they are culled one by one.
TEST_F(RenderSystemTest, RenderGroupCullsItsPartsTogether) {
    auto* root = GameObject::Create("Model");
    auto group = std::make_shared<RenderGroup>();
    group->root = root->transform();
    group->radius = 2.f;
    MeshRenderer* parts[2];
    for (int i = 0; i < 2; ++i) {
        auto* go = GameObject::Create("Part", root->transform());
        go->transform()->SetLocalPosition({static_cast<float>(i), 0, 0});
        parts[i] = go->AddComponent<MeshRenderer>(box, Material::Create());
        parts[i]->group = group;
    }
    struct Case {
        Vec3 at;
        int drawn;
    } cases[] = {{{0, 0, 5}, 2}, {{40, 0, 5}, 0}, {{0, 0, -20}, 0}, {{0, 0, 5}, 2}};
    for (const auto& c : cases) {
        root->transform()->SetPosition(c.at);
        StepFrames(1);
        EXPECT_EQ(Frame().stats.visible, c.drawn) << c.at.x << "," << c.at.z;
        EXPECT_EQ(group->drawn(), c.drawn > 0);
        EXPECT_EQ(parts[1]->isVisible(), c.drawn > 0);
    }
}

TEST_F(RenderSystemTest, ShadowSetUpFollowsQualityAndLight) {
    auto* sun = GameObject::Create("Sun")->AddComponent<Light>();
    sun->transform()->SetForward({0.3f, -1.f, 0.2f});
    Add("Caster", {0, 0, 5});
    Add("Caster above the view", {0, 12, 5});  // its shadow falls down into the view
    Add("Caster beside the view", {7, 0, 5});  // its shadow falls further out: left out
    struct Case {
        int quality;
        LightShadows light;
        int mode;
    } cases[] = {{2, LightShadows::Soft, 2},
                 {1, LightShadows::Soft, 1},
                 {2, LightShadows::Hard, 1},
                 {0, LightShadows::Soft, 0},
                 {2, LightShadows::None, 0}};
    for (const auto& c : cases) {
        RenderSettings::SetShadowQuality(c.quality);
        sun->shadows = c.light;
        StepFrames(1);
        EXPECT_EQ(Frame().sun.shadowMode, c.mode) << c.quality;
        EXPECT_EQ(Frame().shadowCasters.size(), c.mode ? 2u : 0u) << c.quality;
    }
    RenderSettings::SetShadowQuality(7);
    EXPECT_EQ(RenderSettings::shadowQuality(), 2);
    // No camera: nothing is drawn, nothing breaks.
    cam->gameObject()->SetActive(false);
    StepFrames(1);
    EXPECT_FALSE(Frame().hasCamera);
    EXPECT_TRUE(Frame().opaque.empty());
}

}  // namespace
}  // namespace engine
