// Cameras that draw chosen layers into a texture: what the renderer gathers for them.
#include <gtest/gtest.h>

#include "platform/camera/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Primitives.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/RenderSystem.h"
#include "platform/display/Screen.h"
#include "platform/render/UiDrawList.h"
#include "platform/scene/GameObject.h"
#include "support/EngineTest.h"

namespace engine {
namespace {

// Fixture with a fixed screen size and one unit box mesh shared by the objects it adds. Tests
// place cameras and objects, step a frame, then read what the render system gathered.
class CameraTargetTest : public test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The settings are static, so values left by another test would otherwise carry over.
        RenderSettings::Reset();
        Screen::Set(540, 960);
        box = Primitives::Box(Vec3(1.f));
    }
    Camera* MakeCamera(const char* name, Vec3 pos) {
        auto* go = GameObject::Create(name);
        go->transform()->SetPosition(pos);
        return go->AddComponent<Camera>();
    }
    GameObject* Add(const char* name, Vec3 pos, int layer) {
        auto* go = GameObject::Create(name);
        go->transform()->SetPosition(pos);
        go->SetLayer(layer);
        go->AddComponent<MeshRenderer>(box, Material::Create());
        return go;
    }
    // Refers to the frame gathered last, so it is asked for again after each StepFrames.
    const RenderFrame& Frame() { return runtime().GetSystem<RenderSystem>()->lastFrame(); }
    std::shared_ptr<Mesh> box;
};

TEST_F(CameraTargetTest, TextureCameraDrawsOnlyItsLayersAndIsNeverMain) {
    constexpr int kModel = 8;
    // Created first, so without the rule it would be the fallback main camera.
    Camera* model = MakeCamera("ModelCamera", {0, 0, -10});
    model->targetTexture = TextureData::CreateRenderTarget(256, 128);
    model->cullingMask = 1 << kModel;
    Camera* main = MakeCamera("Main Camera", {0, 0, -10});
    // The exact complement of the model camera's mask: an object on any one layer is seen by one
    // of the two cameras, not both.
    main->cullingMask = ~(1 << kModel);
    Add("Ground", {0, 0, 2}, 0);
    Add("Model", {0, 0, 4}, kModel);
    StepFrames(1);

    EXPECT_EQ(Camera::main(), main);
    const RenderFrame& f = Frame();
    ASSERT_EQ(f.opaque.size(), 1u) << "the main view leaves out the model's layer";
    ASSERT_EQ(f.offscreen.size(), 1u);
    const OffscreenView& o = f.offscreen[0];
    EXPECT_EQ(o.target, model->targetTexture.get());
    ASSERT_EQ(o.opaque.size(), 1u);
    EXPECT_NE(o.opaque[0].mesh, nullptr);
    // Column 3 of the matrix holds the translation; z = 4 is the model, while the ground would
    // give 2.
    EXPECT_FLOAT_EQ(o.opaque[0].model[3].z, 4.f) << "only the model is drawn into the texture";
    EXPECT_EQ(o.camera.width, 256);
    EXPECT_EQ(o.camera.height, 128);
    // The aspect comes from the texture, 256 / 128 = 2, not from the 540 x 960 screen.
    EXPECT_FLOAT_EQ(model->aspect(), 2.f);

    // Switching off the object, not the camera component, must be enough to drop its view from the
    // next frame.
    model->gameObject()->SetActive(false);
    StepFrames(1);
    EXPECT_TRUE(Frame().offscreen.empty()) << "a switched-off camera draws nothing";
}

}  // namespace
}  // namespace engine
