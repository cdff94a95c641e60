// Renders a fixed scene with the GL backend on SDL's offscreen driver and
// checks what ended up on screen. The PNG is kept in build/screenshots/.
#include <gtest/gtest.h>

#include <stb/stb_easy_font.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "platform/camera/Camera.h"
#include "platform/fx/ParticleSystem.h"
#include "platform/fx/PostProcessLayer.h"
#include "platform/fx/PostProcessVolume.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Primitives.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/RenderSystem.h"
#include "platform/display/Screen.h"
#include "platform/render/Screenshot.h"
#include "platform/render/UiDrawList.h"
#include "platform/scene/GameObject.h"
#include "support/EngineTest.h"
#include "support/OffscreenGl.h"

namespace engine {
namespace {

// The direction the light travels, so a ray from the ground back to the sun uses -kSunDir. Ground
// places its samples along the horizontal part of it.
const Vec3 kSunDir = glm::normalize(Vec3(0.7f, -0.75f, 0.25f));

Color Hex(unsigned rgb) {
    return {static_cast<float>((rgb >> 16) & 255) / 255.f, static_cast<float>((rgb >> 8) & 255) / 255.f,
            static_cast<float>(rgb & 255) / 255.f, 1.f};
}

// Terrain bands of the test planet by elevation.
Color PlanetColor(const Vec3&, float e) {
    // The first match wins, so the limits must stay in rising order. They are exclusive: an
    // elevation of exactly 0.35 falls through to the darker green.
    if (e < -0.08f) return Hex(0x3ab4e0);
    if (e < -0.03f) return Hex(0xf2dc9b);
    if (e < 0.35f) return Hex(0x7ccf5a);
    if (e < 0.6f) return Hex(0x58b04a);
    if (e < 0.8f) return Hex(0x9c8c7c);
    return Hex(0xf4f6f8);
}

struct Rgb {
    int r, g, b;
    int sum() const { return r + g + b; }
};

class ScreenshotTest : public test::EngineTest {
protected:
    // The base goes first because gl.Open needs runtime(), and TearDown unwinds in the opposite
    // order. googletest skips the test body when the ASSERT fails but still calls TearDown, so
    // gl.Close also runs after a failed Open.
    void SetUp() override {
        EngineTest::SetUp();
        ASSERT_TRUE(gl.Open(runtime()));
    }
    void TearDown() override {
        gl.Close();
        EngineTest::TearDown();
    }

    // Sets cam, boxTop and the label for the tests that use this scene. BuildLabel comes last
    // because it reads the camera's position.
    void BuildScene() {
        auto* camGo = GameObject::Create("Main Camera");
        camGo->SetTag("MainCamera");
        cam = camGo->AddComponent<Camera>();
        cam->fieldOfView = 55.f;
        cam->depthTextureRequested = true;  // soft particles
        camGo->AddComponent<PostProcessLayer>();
        camGo->transform()->SetPosition({0.f, 25.f, -16.f});
        camGo->transform()->LookAt(Vec3(0.f, 8.f, 0.f));

        auto* sun = GameObject::Create("Sun");
        auto* light = sun->AddComponent<Light>();
        light->intensity = 1.05f;
        sun->transform()->SetForward(kSunDir);

        IcosphereSettings ps;
        ps.subdivisions = 4;
        ps.radius = 10.f;
        ps.noise = 0.06f;
        ps.noiseFrequency = 1.3f;
        ps.seed = 3;
        ps.floor = -0.1f;
        ps.colorAt = PlanetColor;
        auto* planet = GameObject::Create("Planet");
        planet->AddComponent<MeshRenderer>(Primitives::Icosphere(ps), Material::Create());

        auto* box = GameObject::Create("Crate");
        auto* boxR = box->AddComponent<MeshRenderer>(Primitives::RoundedBox(Vec3(2.2f), 0.25f, 2),
                                                     Material::Create(Hex(0xff8a3d)));
        boxR->sharedMaterial()->smoothness = 0.4f;
        box->transform()->SetPosition({0.f, 11.2f, 0.f});
        box->transform()->SetRotation(math::Euler(0.f, 30.f, 0.f));
        // The crate's centre at 11.2 plus half its 2.2 height. Moving or resizing the crate means
        // changing this and the bounds in ShadePoint too.
        boxTop = Vec3(0.f, 12.3f, 0.f);

        auto* burst = GameObject::Create("Burst");
        burst->transform()->SetPosition(burstAt);
        auto* p = burst->AddComponent<ParticleSystem>();
        p->looping = false;
        p->duration = 1.f;
        p->rateOverTime = 0.f;
        p->bursts = {{0.f, 60, 1, 0.f}};
        p->shape = EmitShape::Sphere;
        p->shapeRadius = 0.3f;
        p->startSpeed = {1.5f, 3.f};
        p->startLifetime = {1.5f, 2.f};
        p->startSize = {0.5f, 0.9f};
        p->startColor = {Hex(0xffd54a), Hex(0xff7a2e)};
        p->blend = BlendMode::Alpha;
        p->seed = 11;

        auto* vol = GameObject::Create("Post")->AddComponent<PostProcessVolume>();
        vol->vignette.intensity = 0.15f;

        BuildLabel();
    }

    // A dark panel with white text, drawn as a world-space canvas facing the camera.
    void BuildLabel() {
        const char* text = "3 / 3 PARTS";
        // Each quad stb_easy_font writes takes 64 bytes, so this buffer holds up to 312 of them.
        // The font code stops when it is full, so a much longer text would lose its end.
        std::vector<char> buf(20000);
        unsigned char white[4] = {255, 255, 255, 255};
        int quads = stb_easy_font_print(0.f, 0.f, const_cast<char*>(text), white, buf.data(),
                                        static_cast<int>(buf.size()));
        float tw = static_cast<float>(stb_easy_font_width(const_cast<char*>(text)));
        label.Clear();
        // Indices are offset by the vertices already there: the second quad has base 4 and adds 4,
        // 5, 6, 4, 6, 7. Quads share one command and draw in the order added, so the panel must
        // come before the text.
        auto quad = [&](Vec2 a, Vec2 b, std::uint32_t c) {
            auto base = static_cast<std::uint32_t>(label.vertices.size());
            label.vertices.push_back({{a.x, a.y}, {0, 0}, c});
            label.vertices.push_back({{b.x, a.y}, {0, 0}, c});
            label.vertices.push_back({{b.x, b.y}, {0, 0}, c});
            label.vertices.push_back({{a.x, b.y}, {0, 0}, c});
            label.indices.insert(label.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
        };
        quad({-4.f, -3.f}, {tw + 3.f, 10.f}, PackColor(Color(0.08f, 0.1f, 0.18f, 0.85f)));
        const float* v = reinterpret_cast<const float*>(buf.data());
        for (int q = 0; q < quads; ++q) {
            const float* p = v + q * 16;  // 4 vertices of x, y, z, colour
            // The first and third vertices are opposite corners, and the third starts 8 floats in.
            // The colour bytes from the font are not used.
            quad({p[0], p[1]}, {p[8], p[9]}, PackColor(Color(1.f)));
        }
        label.commands.push_back({nullptr, 0, static_cast<std::uint32_t>(label.indices.size()), Vec4(0.f)});
        // Canvas units are pixels of the font, +y down; 0.13 world units each.
        const float s = 0.09f;
        // The matrix product works from right to left: centre the text on the origin, scale it and
        // flip y, then turn it and move it to labelAt. 3.5 is the middle of the panel's -3 to 10,
        // so its top edge goes from -3 to -6.5 and then, times -0.09, to 0.585 above the centre.
        Vec3 centre = labelAt;
        Quat face = math::LookRotation(centre - cam->transform()->position(), math::Up);
        labelModel = math::TRS(centre, face, Vec3(s, -s, s)) *
                     glm::translate(Mat4(1.f), Vec3(-(tw * 0.5f), -3.5f, 0.f));
    }

    // Passes the address of label, so the list must stay alive until Step has drawn it. In the
    // skinned mesh test it is empty, as BuildLabel is not called there.
    void SubmitLabel() {
        auto& ui = runtime().GetOrAddSystem<UiFrame>();
        ui.world.push_back({labelModel, &label});
    }

    // Reads back the last of the n frames, overwriting pixels, w and h. Copy anything needed from
    // an earlier picture first, and call At or PixelAt only after this.
    void RenderFrames(int n) {
        for (int i = 0; i < n; ++i) {
            SubmitLabel();
            runtime().Step(dt);
        }
        ASSERT_TRUE(runtime().GetSystem<RenderSystem>()->backend().ReadPixels(pixels, w, h));
    }

    // Screen y counts up from the bottom while picture rows count down from the top, so y 0 reads
    // row 959 of 960. The colour is whatever was drawn at that spot, even if something nearer
    // covers the point.
    Rgb At(const Vec3& world) const {
        Vec3 s = cam->WorldToScreenPoint(world);
        return PixelAt(static_cast<int>(s.x), h - 1 - static_cast<int>(s.y));
    }
    // Four bytes a pixel, with alpha dropped: in a picture 540 wide, (270, 4) starts at byte (4 *
    // 540 + 270) * 4 = 9720. Clamping makes a point outside the picture read the nearest border
    // pixel.
    Rgb PixelAt(int x, int y) const {
        x = std::clamp(x, 0, w - 1);
        y = std::clamp(y, 0, h - 1);
        const std::uint8_t* p =
            &pixels[(static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)) * 4];
        return {p[0], p[1], p[2]};
    }
    // Ground points beside the box: one the box hides from the sun, one in the open.
    Vec3 Ground(float along) const {
        // Steps from the planet's top along the light's horizontal direction, then puts the point
        // 10.5 from the planet's centre. Positive values lie on the crate's shadow side, negative
        // ones toward the sun.
        Vec3 flat = glm::normalize(Vec3(kSunDir.x, 0.f, kSunDir.z));
        return glm::normalize(Vec3(0.f, 10.f, 0.f) + flat * along) * 10.5f;
    }
    Vec3 ShadePoint() const {
        Vec3 p = Ground(1.9f);
        Bounds box(Vec3(0.f, 11.2f, 0.f), Vec3(1.8f));
        // Traces back toward the sun, so that a moved crate or sun fails here with its own message
        // and not as a puzzling brightness error.
        EXPECT_TRUE(box.IntersectRay(Ray(p, -kSunDir))) << "the shade sample is not behind the box";
        return p;
    }
    Vec3 OpenPoint() const { return Ground(-2.6f); }
    std::string ShotPath(const char* name) const { return test::OffscreenGl::ShotPath(name); }

    test::OffscreenGl gl;
    Camera* cam = nullptr;
    Vec3 boxTop{0.f};
    const Vec3 burstAt{4.f, 16.f, 4.f};
    const Vec3 labelAt{-1.4f, 16.f, 3.f};
    UiDrawList label;
    Mat4 labelModel{1.f};
    std::vector<std::uint8_t> pixels;
    int w = 0, h = 0;
};

TEST_F(ScreenshotTest, LitPlanetWithShadowedBoxParticlesAndLabel) {
    BuildScene();
    RenderFrames(12);
    ASSERT_EQ(w, 540);
    ASSERT_EQ(h, 960);
    EXPECT_TRUE(Screenshot::WritePng(ShotPath("render_scene.png"), w, h, pixels));

    // Sky at the top: a bright blue gradient.
    Rgb sky = PixelAt(w / 2, 4);
    EXPECT_GT(sky.b, sky.r + 40);
    EXPECT_GT(sky.b, 200);
    // The box's top face is lit orange.
    Rgb top = At(boxTop);
    EXPECT_GT(top.r, 180);
    EXPECT_GT(top.r, top.g + 40);
    EXPECT_GT(top.g, top.b + 20);
    // The particle burst shows warm over the sky.
    Rgb burst = At(burstAt);
    EXPECT_GT(burst.r, 200);
    EXPECT_GT(burst.r, burst.b + 60);
    // The label: a dark panel with white text on it.
    Vec3 ls = cam->WorldToScreenPoint(labelAt);
    // Scans 121 by 13 pixels around the label's centre, 1573 in all. Sums run up to 765, so above
    // 650 is close to white; pixels from 200 to 650 count for neither.
    int bright = 0, dark = 0;
    for (int dy = -6; dy <= 6; ++dy)
        for (int dx = -60; dx <= 60; ++dx) {
            Rgb c = PixelAt(static_cast<int>(ls.x) + dx, h - 1 - static_cast<int>(ls.y) + dy);
            bright += c.sum() > 650;
            dark += c.sum() < 200;
        }
    EXPECT_GT(bright, 40);
    EXPECT_GT(dark, 200);
    const RenderStats& st = runtime().GetSystem<RenderSystem>()->stats();
    EXPECT_EQ(st.visible, 2);
    EXPECT_EQ(st.effects, 1);
    EXPECT_EQ(st.shadowCasters, 2);
}

// The ground the box hides from the sun is darker with hard and soft shadows
// and not without; open ground looks the same in all three.
TEST_F(ScreenshotTest, ShadowQualityDarkensOnlyTheShadowedGround) {
    BuildScene();
    struct Shot {
        int quality;
        Rgb shade, open;
    } shots[] = {{0, {}, {}}, {1, {}, {}}, {2, {}, {}}};
    // Quality 0 is the baseline for the other two. Colours are sampled inside the loop because the
    // next pass overwrites pixels.
    for (auto& s : shots) {
        RenderSettings::SetShadowQuality(s.quality);
        RenderFrames(1);
        s.shade = At(ShadePoint());
        s.open = At(OpenPoint());
    }
    const Shot& none = shots[0];
    for (const Shot& s : {shots[1], shots[2]}) {
        // Whole numbers stand in for a ratio: the shaded spot must fall below 80 percent of its
        // unshadowed sum, so 300 must drop under 240. The open spot may move by 5 percent, so 400
        // allows 380 to 420.
        EXPECT_LT(s.shade.sum() * 10, none.shade.sum() * 8) << "quality " << s.quality;
        EXPECT_NEAR(s.open.sum(), none.open.sum(), none.open.sum() / 20) << "quality " << s.quality;
    }
    EXPECT_EQ(runtime().GetSystem<RenderSystem>()->stats().shadowCasters, 2);
    RenderSettings::SetShadowQuality(0);
    RenderFrames(1);
    EXPECT_EQ(runtime().GetSystem<RenderSystem>()->stats().shadowCasters, 0);
}

// A model baked into one skinned mesh must draw, and shadow, exactly what its
// parts drew on their bones.
TEST_F(ScreenshotTest, SkinnedMeshDrawsWhatItsPartsDrewOnTheirBones) {
    // This scene has no particles, so nothing moves between the two pictures and a difference
    // comes from how the parts are drawn.
    auto* camGo = GameObject::Create("Main Camera");
    camGo->SetTag("MainCamera");
    cam = camGo->AddComponent<Camera>();
    camGo->transform()->SetPosition({0.f, 4.f, -7.f});
    camGo->transform()->LookAt(Vec3(0.f, 1.f, 0.f));
    auto* sun = GameObject::Create("Sun")->AddComponent<Light>();
    sun->shadows = LightShadows::Soft;
    sun->shadowStrength = 1.f;
    sun->transform()->SetForward(kSunDir);
    auto* ground = GameObject::Create("Ground");
    ground->AddComponent<MeshRenderer>(Primitives::Box(Vec3(12.f, 0.2f, 12.f)), Material::Create(Hex(0x7ccf5a)));
    RenderSettings::SetShadowQuality(2);

    // Two bones, turned and scaled, each carrying a part off its origin.
    Transform* upper = GameObject::Create("Upper")->transform();
    upper->SetPosition({-0.5f, 1.2f, 0.f});
    upper->SetRotation(math::Euler(0.f, 25.f, 40.f));
    Transform* lower = GameObject::Create("Lower", upper)->transform();
    lower->SetLocalPosition({0.f, 1.3f, 0.f});
    lower->SetLocalRotation(math::Euler(20.f, 0.f, -70.f));
    lower->SetLocalScale({1.f, 1.4f, 0.8f});
    const auto box = Primitives::Box(Vec3(0.5f, 1.2f, 0.4f));
    IcosphereSettings ballShape;
    ballShape.radius = 0.45f;
    ballShape.subdivisions = 1;
    const auto ball = Primitives::Icosphere(ballShape);
    // One Pose serves twice: as the local transform of a separate part and as the matrix baked
    // into the skin. The comparison holds because both use the same numbers.
    struct Pose {
        Vec3 at;
        Quat turn;
        Vec3 scale;
        Mat4 matrix() const { return math::TRS(at, turn, scale); }
    };
    const Pose boxPose{{0.1f, 0.6f, 0.f}, math::Euler(0.f, 0.f, 10.f), Vec3(1.f)};
    const Pose ballPose{{0.f, 0.5f, 0.1f}, Quat(1.f, 0.f, 0.f, 0.f), {1.2f, 1.f, 1.f}};
    auto look = Material::Create(Hex(0xff8a3d));
    auto part = [&](const char* name, Transform* bone, std::shared_ptr<Mesh> mesh, const Pose& pose) {
        GameObject* go = GameObject::Create(name, bone);
        go->transform()->SetLocalPosition(pose.at);
        go->transform()->SetLocalRotation(pose.turn);
        go->transform()->SetLocalScale(pose.scale);
        go->AddComponent<MeshRenderer>(std::move(mesh), look);
        return go;
    };
    GameObject* boxPart = part("Box", upper, box, boxPose);
    GameObject* ballPart = part("Ball", lower, ball, ballPose);
    RenderFrames(1);
    const std::vector<std::uint8_t> rigid = pixels;

    // Hidden so that the old parts cannot stand in for the skinned model in the second picture.
    boxPart->SetActive(false);
    ballPart->SetActive(false);
    auto skin = std::make_shared<Mesh>();
    // The last argument is an index into skeleton->bones, so 0 must stay upper and 1 lower,
    // matching the parents given to part above.
    skin->Append(*box, boxPose.matrix(), 0);
    skin->Append(*ball, ballPose.matrix(), 1);
    auto skeleton = std::make_shared<Skeleton>();
    skeleton->bones = {upper, lower};
    // Its own transform places nothing: somewhere else entirely.
    GameObject* model = GameObject::Create("Model");
    model->transform()->SetPosition({30.f, -5.f, 2.f});
    auto* r = model->AddComponent<MeshRenderer>(skin, look);
    r->SetSkeleton(skeleton);
    RenderFrames(1);
    Screenshot::WritePng(ShotPath("render_skinned.png"), w, h, pixels);
    const RenderFrame& f = runtime().GetSystem<RenderSystem>()->lastFrame();
    EXPECT_EQ(f.bones.size(), 2u);
    EXPECT_EQ(f.stats.shadowCasters, 2);

    ASSERT_EQ(rigid.size(), pixels.size());
    size_t differ = 0, covered = 0;
    for (size_t i = 0; i < pixels.size(); i += 4) {
        int most = 0;
        for (size_t c = 0; c < 3; ++c) most = std::max(most, std::abs(int(rigid[i + c]) - int(pixels[i + c])));
        differ += most > 6 ? 1 : 0;
        covered += rigid[i] > rigid[i + 1] + 40 ? 1 : 0;  // the orange parts
    }
    // Without this, two pictures that both miss the parts would match. At 540 by 960 there are
    // 518400 pixels, so more than 5184 must be orange and at most 518 may differ.
    EXPECT_GT(covered, pixels.size() / 4 / 100) << "the parts are not in view";
    EXPECT_LE(differ, pixels.size() / 4 / 1000);
    RenderSettings::SetShadowQuality(0);
}

}  // namespace
}  // namespace engine
