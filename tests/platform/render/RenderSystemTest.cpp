// What the renderer gathers without a window: culling, bounds, sorting, shadows set-up.
#include "platform/render/RenderSystem.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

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
        parts[i]->SetGroup(group);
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

// A model whose parts share a group (sphere of `radius` about the root).
struct GroupModel {
    GameObject* root = nullptr;
    std::shared_ptr<RenderGroup> group;
    std::vector<MeshRenderer*> parts;
};

GroupModel MakeModel(Vec3 at, float radius, std::initializer_list<Vec3> partsAt,
                     const std::shared_ptr<Mesh>& mesh) {
    GroupModel m;
    m.root = GameObject::Create("Model");
    m.root->transform()->SetPosition(at);
    m.group = std::make_shared<RenderGroup>();
    m.group->root = m.root->transform();
    m.group->radius = radius;
    for (const Vec3& p : partsAt) {
        auto* go = GameObject::Create("Part", m.root->transform());
        go->transform()->SetLocalPosition(p);
        m.parts.push_back(go->AddComponent<MeshRenderer>(mesh, Material::Create()));
        m.parts.back()->SetGroup(m.group);
    }
    return m;
}

// A group wholly inside the view draws every part untested; one across the
// edge of the view, or of the region that shadows it, still tests each part.
TEST_F(RenderSystemTest, GroupAcrossAnEdgeStillTestsEachPart) {
    auto* sun = GameObject::Create("Sun")->AddComponent<Light>();
    sun->transform()->SetForward({0.3f, -1.f, 0.2f});
    // The view at z = 5 spans about x -4.9..4.9, y -8.7..8.7.
    struct Case {
        const char* what;
        Vec3 at;
        float radius;
        Vec3 second;  // the other part sits at the root
        int drawn, casters;
    } cases[] = {
        {"inside", {0, 0, 5}, 1.5f, {0.5f, 0, 0}, 2, 2},
        {"across the right edge", {0, 0, 5}, 10.f, {8, 0, 0}, 1, 1},
        {"across the bottom edge", {0, 0, 5}, 13.f, {0, -11, 0}, 1, 1},
        {"across the far plane", {0, 0, 980}, 30.f, {0, 0, 25}, 1, 0},
        // High above the view its shadow still falls in; far beside it, not.
        {"above, casting", {0, 14, 5}, 1.5f, {0.5f, 0, 0}, 0, 2},
        {"across the casting region", {0, 0, 5}, 12.f, {0, 0, -20}, 1, 1},
    };
    for (const auto& c : cases) {
        GroupModel m = MakeModel(c.at, c.radius, {Vec3(0.f), c.second}, box);
        StepFrames(1);
        EXPECT_EQ(Frame().stats.visible, c.drawn) << c.what;
        EXPECT_EQ(Frame().shadowCasters.size(), static_cast<size_t>(c.casters)) << c.what;
        EXPECT_EQ(m.group->drawn(), c.drawn > 0) << c.what;
        Destroy(m.root);
        StepFrames(1);
    }
}

// The untested parts of a group wholly in view keep their own answers: a part
// that casts no shadow or is see-through stays off the shadow map, and
// see-through parts keep their own depth for the far-to-near blend.
TEST_F(RenderSystemTest, GroupInViewKeepsPerPartShadowAndBlendOrder) {
    auto* sun = GameObject::Create("Sun")->AddComponent<Light>();
    sun->transform()->SetForward({0.3f, -1.f, 0.2f});
    GroupModel m = MakeModel({0, 0, 5}, 3.f, {{0, 0, -1}, {0, 0, 1}, {1, 0, 0}, {-1, 0, 0}}, box);
    for (int i : {0, 1}) m.parts[i]->material()->blend = BlendMode::Alpha;
    m.parts[3]->castShadows = false;
    StepFrames(1);
    const RenderFrame& f = Frame();
    ASSERT_EQ(f.transparent.size(), 2u);
    EXPECT_GT(f.transparent[0].depth, f.transparent[1].depth);
    EXPECT_EQ(f.transparent[0].material, m.parts[1]->sharedMaterial().get());
    EXPECT_EQ(f.opaque.size(), 2u);
    ASSERT_EQ(f.shadowCasters.size(), 1u);
    EXPECT_EQ(f.shadowCasters[0].model[3].x, 1.f);
}

// A skinned model: two looks on one skeleton of two bones (the second look
// only on the second bone), culled as a group.
struct SkinnedModel {
    GameObject* root = nullptr;
    Transform* bones[2] = {nullptr, nullptr};
    MeshRenderer* looks[2] = {nullptr, nullptr};
};

// With `boxes`, the skeleton carries boxes of its own (culled as one model).
SkinnedModel MakeSkinned(Vec3 at, Vec3 second, float radius, const Mesh& box, bool boxes = false) {
    SkinnedModel m;
    m.root = GameObject::Create("Model");
    m.root->transform()->SetPosition(at);
    m.bones[0] = GameObject::Create("A", m.root->transform())->transform();
    m.bones[1] = GameObject::Create("B", m.root->transform())->transform();
    m.bones[1]->SetLocalPosition(second);
    auto both = std::make_shared<Mesh>(), onB = std::make_shared<Mesh>();
    both->Append(box, Mat4(1.f), 0);
    both->Append(box, Mat4(1.f), 1);
    onB->Append(box, Mat4(1.f), 1);
    auto skeleton = std::make_shared<Skeleton>();
    skeleton->bones = {m.bones[0], m.bones[1]};
    if (boxes) skeleton->bounds = both->boneBounds();
    auto group = std::make_shared<RenderGroup>();
    group->root = m.root->transform();
    group->radius = radius;
    m.looks[0] = m.root->AddComponent<MeshRenderer>(both, Material::Create());
    m.looks[1] = GameObject::Create("ModelMesh", m.root->transform())
                     ->AddComponent<MeshRenderer>(onB, Material::Create(Color(1.f, 0.f, 0.f, 1.f)));
    for (MeshRenderer* r : m.looks) {
        r->SetSkeleton(skeleton);
        r->SetGroup(group);
    }
    return m;
}

// Its looks share one palette a frame, which holds the bones' poses; across
// an edge of the view a look is drawn while a box of one of its own bones is
// in view, or every look while one of the skeleton's boxes is.
TEST_F(RenderSystemTest, SkinnedLooksShareOnePaletteAndAreSeenByTheirBones) {
    auto* sun = GameObject::Create("Sun")->AddComponent<Light>();
    sun->transform()->SetForward({0.3f, -1.f, 0.2f});
    // The view at z = 5 spans about x -4.9..4.9.
    struct Case {
        const char* what;
        Vec3 at, second;
        float radius;
        int drawn, drawnAsOne;
        int casters = -1;  // -1: not asked
    } cases[] = {
        {"inside", {0, 0, 5}, {0.5f, 0, 0}, 1.5f, 2, 2, 2},
        {"its second bone beyond the edge", {0, 0, 5}, {8, 0, 0}, 10.f, 1, 2},
        {"its first bone beyond the edge", {8, 0, 5}, {-8, 0, 0}, 10.f, 2, 2},
        {"both bones just beyond the edge", {6.5f, 0, 5}, {1, 0, 0}, 3.f, 0, 0},
        // Its sphere reaches into the region that shadows the view, its bones do not.
        {"beside the view, its shadow falling away", {20, 0, 5}, {1, 0, 0}, 18.f, 0, 0, 0},
        {"above the view, casting into it", {0, 14, 5}, {0.5f, 0, 0}, 1.5f, 0, 0, 2},
    };
    for (const bool asOne : {false, true})
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.what) + (asOne ? ", skeleton boxes" : ", look boxes"));
            SkinnedModel m = MakeSkinned(c.at, c.second, c.radius, *box, asOne);
            m.bones[1]->SetLocalRotation(math::Euler(0.f, 30.f, 0.f));
            StepFrames(1);
            const RenderFrame& f = Frame();
            EXPECT_EQ(f.stats.visible, asOne ? c.drawnAsOne : c.drawn);
            if (c.casters >= 0) {
                EXPECT_EQ(f.shadowCasters.size(), static_cast<size_t>(c.casters));
            }
            if (c.drawn > 0 || c.casters > 0) {
                ASSERT_EQ(f.bones.size(), 2u);
                const std::int32_t first = f.opaque.empty() ? f.shadowCasters.at(0).firstBone : f.opaque[0].firstBone;
                EXPECT_EQ(first, 0);
                for (const MeshDraw& d : f.opaque) EXPECT_EQ(d.firstBone, first);
                for (int b : {0, 1}) EXPECT_EQ(f.bones[static_cast<size_t>(first + b)], m.bones[b]->localToWorldMatrix());
                // The shadow copy of a drawn look poses by the same palette.
                for (const MeshDraw& d : f.shadowCasters) EXPECT_EQ(d.firstBone, first);
            }
            // A box around the posed bones, for whoever asks (nothing of the root's own place).
            const Bounds b = m.looks[0]->bounds();
            EXPECT_NEAR(b.min().x, c.at.x + std::min(0.f, c.second.x) - 0.5f, 0.2f);
            EXPECT_NEAR(b.max().x, c.at.x + std::max(0.f, c.second.x) + 0.5f, 0.2f);
            Destroy(m.root);
            StepFrames(1);
        }
    EXPECT_TRUE(errors.empty());
}

// A skinned look that cannot be posed is left undrawn, with one line for its
// skeleton: a bone destroyed under it, or a skeleton shorter than its mesh needs.
TEST_F(RenderSystemTest, SkinnedLookWithoutItsBonesIsNotDrawn) {
    SkinnedModel gone = MakeSkinned({0, 0, 5}, {0.5f, 0, 0}, 1.5f, *box);
    SkinnedModel shortOne = MakeSkinned({-1, 0, 5}, {0.5f, 0, 0}, 1.5f, *box);
    shortOne.looks[0]->skeleton()->bones.pop_back();
    runtime().DestroyNow(*gone.bones[1]->gameObject());
    StepFrames(3);
    EXPECT_EQ(Frame().stats.visible, 0);
    EXPECT_EQ(errors.size(), 2u);
    for (const std::string& e : errors) EXPECT_NE(e.find("is not drawn"), std::string::npos) << e;
}

// The layer and the mesh are read from where they are kept in step with the
// object, for grouped parts and lone renderers alike.
TEST_F(RenderSystemTest, LayerChangesAndLateMeshesTakeEffect) {
    cam->cullingMask = ~(1 << 5);
    GroupModel m = MakeModel({0, 0, 5}, 3.f, {{0, 0, 0}, {1, 0, 0}}, box);
    auto* lone = Add("Lone", {-1, 0, 5});
    StepFrames(1);
    EXPECT_EQ(Frame().stats.visible, 3);

    m.root->SetLayerRecursively(5);
    lone->gameObject()->SetLayer(5);
    StepFrames(1);
    EXPECT_EQ(Frame().stats.visible, 0);
    EXPECT_FALSE(lone->isVisible());
    EXPECT_FALSE(m.group->drawn());

    // Changed while disabled: the renderer reads it when it comes back.
    m.parts[1]->SetEnabled(false);
    m.parts[1]->gameObject()->SetLayer(0);
    m.parts[1]->SetEnabled(true);
    lone->gameObject()->SetLayer(0);
    StepFrames(1);
    EXPECT_EQ(Frame().stats.visible, 2);
    EXPECT_TRUE(m.parts[1]->isVisible());
    EXPECT_FALSE(m.parts[0]->isVisible());

    // A mesh set after the renderer was registered is drawn, and a swapped one replaces it.
    m.root->SetLayerRecursively(0);
    auto ball = Primitives::Icosphere({.subdivisions = 1, .radius = 0.5f});
    m.parts[0]->mesh = nullptr;
    StepFrames(1);
    EXPECT_EQ(Frame().stats.visible, 2);
    m.parts[0]->mesh = ball;
    StepFrames(1);
    EXPECT_EQ(Frame().stats.visible, 3);
    int balls = 0;
    for (const MeshDraw& d : Frame().opaque) balls += d.mesh == ball.get();
    EXPECT_EQ(balls, 1);
}

// Hundreds of draws, some at equal depths and one whose centre lies behind
// the camera: near to far for opaque, far to near for see-through, equal
// depths in the order the renderers came.
TEST_F(RenderSystemTest, ManyDrawsSortByDepthKeepingTiesInOrder) {
    auto glass = Material::Create();
    glass->blend = BlendMode::Alpha;
    std::vector<const Material*> tiedOpaque, tiedGlass;
    std::uint32_t rng = 99;
    for (int i = 0; i < 300; ++i) {
        rng = rng * 1664525u + 1013904223u;
        const float z = static_cast<float>(rng >> 20) / 4096.f * 60.f;  // 0..60
        const bool tied = i % 10 == 0;
        const bool see = i % 3 == 0;
        auto m = see ? glass->Clone() : Material::Create();
        MeshRenderer* r = Add("Box", {0, 0, tied ? 7.f : z}, m);
        if (tied) (see ? tiedGlass : tiedOpaque).push_back(r->sharedMaterial().get());
    }
    auto* wall = Add("Wall around the camera", {0, 0, -11});
    wall->transform()->SetLocalScale(Vec3(40.f));
    StepFrames(1);
    const RenderFrame& f = Frame();
    ASSERT_GT(f.opaque.size(), 64u);
    ASSERT_GT(f.transparent.size(), 64u);
    EXPECT_LT(f.opaque.front().depth, 0.f);
    for (size_t i = 1; i < f.opaque.size(); ++i) ASSERT_LE(f.opaque[i - 1].depth, f.opaque[i].depth) << i;
    for (size_t i = 1; i < f.transparent.size(); ++i)
        ASSERT_GE(f.transparent[i - 1].depth, f.transparent[i].depth) << i;
    const auto tiesInOrder = [](const std::vector<MeshDraw>& draws,
                                const std::vector<const Material*>& want) {
        std::vector<const Material*> got;
        for (const MeshDraw& d : draws)
            if (std::find(want.begin(), want.end(), d.material) != want.end()) got.push_back(d.material);
        return got == want;
    };
    EXPECT_TRUE(tiesInOrder(f.opaque, tiedOpaque));
    EXPECT_TRUE(tiesInOrder(f.transparent, tiedGlass));
    // Sorting only reorders: every glass box is there once.
    std::set<const Material*> glassSeen;
    for (const MeshDraw& d : f.transparent) EXPECT_TRUE(glassSeen.insert(d.material).second);
    EXPECT_EQ(glassSeen.size(), f.transparent.size());
    EXPECT_EQ(glassSeen.size(), 100u);
}

}  // namespace
}  // namespace engine
