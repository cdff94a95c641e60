// Renders a sample panel with the GL backend on SDL's offscreen driver at
// 540x960 and checks its key pixels. The PNG is kept in build/screenshots/.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/camera/Camera.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/Screenshot.h"
#include "platform/ui/IconSprites.h"
#include "UiTestFixture.h"
#include "support/OffscreenGl.h"

namespace engine {
namespace {

// Splits 0xRRGGBB into bytes and scales each to 0..1: 0xff5d5d gives red 1, and green and blue 93
// / 255, about 0.365.
Color Hex(unsigned rgb, float a = 1.f) {
    return {static_cast<float>((rgb >> 16) & 255) / 255.f, static_cast<float>((rgb >> 8) & 255) / 255.f,
            static_cast<float>(rgb & 255) / 255.f, a};
}

struct Rgb {
    int r, g, b;
};

// Opens an offscreen GL target for the fixture's runtime and samples the frame read back from it.
// Pixel and WhiteShare work on pixels, w and h, which stay empty until the test body calls
// ReadPixels, so they may be used only after that succeeds.
class PanelScreenshotTest : public test::UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        WindowSettings ws;
        // Keeps the framebuffer at one pixel per window unit, which the asserted 540x960 image
        // size relies on.
        ws.highDpi = false;
        ASSERT_TRUE(gl.Open(runtime(), ws));
    }
    void TearDown() override {
        // The reverse of SetUp: GL was opened on the base fixture's runtime, so it closes before
        // the base is torn down.
        gl.Close();
        UiTest::TearDown();
    }

    // Window pixel (top-left origin) of a canvas point given from the canvas centre.
    Rgb Pixel(Vec2 fromCentre) const {
        const Vec2 s = At(fromCentre);
        const int x = std::clamp(static_cast<int>(s.x), 0, w - 1);
        // Screen y runs upwards while the image rows run from the top, hence the flip: y 480 in a
        // 960 high image reads row 479. Clamping makes a point outside the window read the nearest
        // edge pixel instead of memory outside the buffer.
        const int y = std::clamp(h - 1 - static_cast<int>(s.y), 0, h - 1);
        const std::uint8_t* p =
            &pixels[(static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)) * 4];
        return {p[0], p[1], p[2]};
    }
    // Share of bright, nearly white pixels in a canvas rectangle (text and icons).
    float WhiteShare(Vec2 centre, Vec2 size) const {
        // Samples every 2 canvas units, which is one window pixel at scale 0.5. Both ends are
        // included, so a 30x30 area takes 16 x 16 = 256 samples.
        int white = 0, all = 0;
        for (float y = -size.y / 2; y <= size.y / 2; y += 2.f)
            for (float x = -size.x / 2; x <= size.x / 2; x += 2.f) {
                const Rgb c = Pixel(centre + Vec2(x, y));
                ++all;
                white += c.r > 200 && c.g > 200 && c.b > 200;
            }
        // A negative size runs no loop, and the lower bound of 1 then avoids a division by zero.
        return static_cast<float>(white) / static_cast<float>(std::max(all, 1));
    }

    test::OffscreenGl gl;
    std::vector<std::uint8_t> pixels;
    int w = 0, h = 0;
};

// One upgrade card: now and next are joined into a single value line, and affordable decides
// whether its price button can be pressed.
struct Row {
    Icon icon;
    const char* name;
    const char* now;
    const char* next;
    const char* price;
    Color tint;
    bool affordable;
};

TEST_F(PanelScreenshotTest, SamplePanelReadsWell) {
    auto* camGo = GameObject::Create("Main Camera");
    camGo->SetTag("MainCamera");
    Camera* cam = camGo->AddComponent<Camera>();
    cam->clearFlags = CameraClear::Sky;

    Canvas* canvas = UiFactory::CreateCanvas("Hud");
    Transform* root = canvas->transform();
    Image* dim = UiFactory::CreateImage("Dim", root, nullptr, Hex(0x000000, 0.35f));
    dim->rectTransform()->Stretch();

    // --- panel
    const Vec2 panelAt{0, 260};
    // Created before the panel so that it draws beneath it. It is 70 wider, 60 taller and 20
    // lower, so it reaches 35 units past each side, 10 above and 50 below.
    Image* shadow = UiFactory::CreateImage("Shadow", root, ShapeSprites::Get(Shape::Shadow),
                                           Color(0, 0, 0, 0.8f), ImageType::Sliced);
    shadow->rectTransform()->Place(Vec2(0.5f), {1010, 1040}, panelAt + Vec2(0, -20));
    Image* panel = UiFactory::CreatePanel("Panel", root, Hex(0x1e2a4d));
    panel->rectTransform()->Place(Vec2(0.5f), {940, 980}, panelAt);
    Transform* p = panel->transform();
    Image* header = UiFactory::CreatePanel("Header", p, Hex(0x3a6df0));
    header->rectTransform()->Place({0.5f, 1.f}, {940, 160}, {0, 0}, {0.5f, 1.f});
    // Square lower corners: the header meets the list in a straight edge.
    Image* headerEdge = UiFactory::CreateImage("HeaderEdge", header->transform(), nullptr, Hex(0x3a6df0));
    headerEdge->rectTransform()->Place({0.5f, 0.f}, {940, 60}, {0, 0}, {0.5f, 0.f});
    // First among the header's children, so the title and the close button draw over it.
    headerEdge->transform()->SetSiblingIndex(0);
    Text* title = UiFactory::CreateText("Title", header->transform(), "UPGRADES", 78.f);
    title->rectTransform()->Stretch();
    title->shadowOffset = {0, -5};
    title->shadowColor = Color(0, 0, 0, 0.35f);
    Image* close =
        UiFactory::CreateImage("Close", header->transform(), ShapeSprites::Get(Shape::Circle), Hex(0xff5d5d));
    close->rectTransform()->Place({1.f, 0.5f}, {96, 96}, {-70, 0}, Vec2(0.5f));
    close->gameObject()->AddComponent<Button>();
    Image* cross =
        UiFactory::CreateImage("Cross", close->transform(), ShapeSprites::Get(Shape::Cross), Color(1.f));
    cross->rectTransform()->Place(Vec2(0.5f), {64, 64});
    cross->raycastTarget = false;

    const Row rows[] = {
        {Icon::Fuel, "FUEL", "30 sec", "35 sec", "150", Hex(0xffb23f), true},
        {Icon::Speed, "SPEED", "12", "12.5", "420", Hex(0x4fd1c5), true},
        {Icon::Shield, "ARMOR", "5", "7.5", "2.5K", Hex(0xb48cff), false},
    };
    std::vector<Button*> buttons;
    for (int i = 0; i < 3; ++i) {
        const Row& r = rows[i];
        Image* card = UiFactory::CreatePanel(r.name, p, Hex(0x2b3b68));
        // Measured from the panel's top edge at canvas y 750: the card centres fall at 500, 270
        // and 40, with 30 units between cards.
        card->rectTransform()->Place({0.5f, 1.f}, {860, 200}, {0, -250.f - 230.f * static_cast<float>(i)},
                                     {0.5f, 0.5f});
        Transform* c = card->transform();
        Image* badge = UiFactory::CreateImage("Badge", c, ShapeSprites::Get(Shape::Circle), r.tint);
        badge->rectTransform()->Place({0.f, 0.5f}, {140, 140}, {95, 0}, Vec2(0.5f));
        Image* icon =
            UiFactory::CreateImage("Icon", badge->transform(), IconSprites::Get(r.icon), Color(1.f));
        icon->preserveAspect = true;
        icon->rectTransform()->Place(Vec2(0.5f), {80, 80});
        Text* name = UiFactory::CreateText("Name", c, r.name, 46.f, Color(1.f), TextAnchor::MiddleLeft);
        name->rectTransform()->Place({0.f, 0.5f}, {330, 60}, {190, 38}, {0.f, 0.5f});
        Text* value = UiFactory::CreateText("Value", c, std::string(r.now) + "  >  " + r.next, 38.f,
                                            Hex(0x9fe870), TextAnchor::MiddleLeft);
        value->rectTransform()->Place({0.f, 0.5f}, {360, 56}, {190, -36}, {0.f, 0.5f});
        Button* buy = UiFactory::CreateButton("Buy", c, r.price, Hex(0x39c65a), 50.f);
        buy->rectTransform()->Place({1.f, 0.5f}, {250, 120}, {-150, 0}, Vec2(0.5f));
        buy->interactable = r.affordable;
        buttons.push_back(buy);
    }
    Text* hint = UiFactory::CreateText("Hint", p, "Tap a price to upgrade", 36.f, Hex(0x8da2d6));
    hint->rectTransform()->Place({0.5f, 0.f}, {800, 60}, {0, 62}, Vec2(0.5f));

    // --- radial gauge at 40 %
    const Vec2 gaugeAt{-330, -520};
    Image* ring =
        UiFactory::CreateImage("GaugeBack", root, ShapeSprites::Get(Shape::Ring), Color(1, 1, 1, 0.22f));
    ring->rectTransform()->Place(Vec2(0.5f), {240, 240}, gaugeAt);
    Image* gauge = UiFactory::CreateImage("Gauge", root, ShapeSprites::Get(Shape::Ring), Hex(0xffc83d),
                                          ImageType::Filled);
    gauge->rectTransform()->Place(Vec2(0.5f), {240, 240}, gaugeAt);
    // 0.4 of a turn is 144 degrees, so the lit samples further down stop at 130 and the unlit ones
    // begin at 160.
    gauge->fillAmount = 0.4f;
    Text* percent = UiFactory::CreateText("Percent", root, "40%", 56.f);
    percent->rectTransform()->Place(Vec2(0.5f), {200, 80}, gaugeAt);
    percent->outlineWidth = 3.f;
    percent->outlineColor = Color(0, 0, 0, 0.5f);

    // --- joystick, held by a finger
    FloatingJoystick* stick = UiFactory::CreateJoystick("Joystick", root, 300.f);
    // The touch area is the bottom 35 % of the canvas, 672 of 1920 units. It reaches up to y -288
    // and so contains the press at -650.
    stick->rectTransform()->SetAnchors({0, 0}, {1, 0.35f});
    stick->rectTransform()->SetSizeDelta({0, 0});
    stick->rectTransform()->SetAnchoredPosition({0, 0});
    StepFrames(2);
    const Vec2 pressAt{220, -650}, dragBy{60, 80};
    input().PushTouchDown(0, At(pressAt));
    StepFrames(1);
    input().PushTouchMove(0, At(pressAt + dragBy));
    StepFrames(12);  // the disabled button's look settles
    ASSERT_TRUE(runtime().GetSystem<RenderSystem>()->backend().ReadPixels(pixels, w, h));
    ASSERT_EQ(w, 540);
    ASSERT_EQ(h, 960);
    // Written before the colour checks, so a failed check still leaves an image to look at.
    EXPECT_TRUE(Screenshot::WritePng(test::OffscreenGl::ShotPath("ui_sample_panel.png"), w, h, pixels));

    // Title: white letters on the blue header.
    EXPECT_GT(WhiteShare(panelAt + Vec2(0, 410), {420, 60}), 0.15f);
    const Rgb headerBlue = Pixel(panelAt + Vec2(-380, 410));
    EXPECT_GT(headerBlue.b, headerBlue.r + 80);
    // Enabled price buttons are green, the disabled one is grey and darker.
    auto rowY = [&](int i) { return panelAt.y + 490.f - 275.f - 225.f * static_cast<float>(i); };
    // Button centres are at x 430 - 150 = 280 and the buttons reach 125 further, so 95 to the
    // right lands on background beside the label.
    auto buttonBg = [&](int i) { return Pixel({280 + 95, rowY(i)}); };
    for (int i = 0; i < 2; ++i) {
        const Rgb g = buttonBg(i);
        EXPECT_GT(g.g, g.r + 60) << "row " << i;
        EXPECT_GT(g.g, 150) << "row " << i;
        EXPECT_GT(WhiteShare({280, rowY(i)}, {80, 30}), 0.1f) << "price label of row " << i;
    }
    const Rgb on = buttonBg(0), off = buttonBg(2);
    // The enabled tint 0x39c65a has green 198 and red 57. Against that colour the disabled button
    // needs green below 132, and green less than 70 above red.
    EXPECT_LT(off.g, on.g * 2 / 3);                          // clearly darker
    EXPECT_LT(off.g - off.r, (on.g - on.r) / 2);             // and duller
    EXPECT_LT(WhiteShare({280, rowY(2)}, {80, 30}), 0.02f);  // its label is dimmed too
    EXPECT_FALSE(buttons[2]->IsInteractable());
    // Gauge: filled 40 % clockwise from the top, the rest only the faint ring.
    auto onRing = [&](float deg) {
        const float a = (90.f - deg) * math::kDeg2Rad;
        return Pixel(gaugeAt + Vec2(std::cos(a), std::sin(a)) * 106.f);
    };
    for (float deg : {20.f, 80.f, 130.f}) {
        const Rgb c = onRing(deg);
        EXPECT_GT(c.r, 200) << deg;
        EXPECT_GT(c.r, c.b + 100) << deg;
    }
    for (float deg : {160.f, 250.f, 330.f}) {
        const Rgb c = onRing(deg);
        EXPECT_LT(c.r, 170) << deg;
    }
    // Joystick: the ring around the press, the knob moved towards the finger.
    EXPECT_GT(WhiteShare(pressAt + glm::normalize(dragBy) * 112.f, {30, 30}), 0.5f);
    EXPECT_GT(WhiteShare(pressAt + dragBy, {30, 30}), 0.8f);
    // The joystick's radius is half of 300, so 60 units sideways read as 60 / 150 = 0.4.
    EXPECT_GT(stick->Horizontal(), 0.3f);
}

}  // namespace
}  // namespace engine
