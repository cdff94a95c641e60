// The layout pass remembers what it found (children's elements, whether a
// canvas is a root) and skips world canvases while it only hit-tests. These
// cases change the tree behind its back and check that the drawing follows.
#include "platform/camera/Camera.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "UiTestFixture.h"

namespace engine {
namespace {

class RememberedTreeTest : public test::UiTest {
protected:
    // A world canvas on a plain object, like a label carried by a walker.
    Canvas* WorldLabel(GameObject* carrier) {
        Canvas* c = UiFactory::CreateCanvas("Label", 0, CanvasRenderMode::WorldSpace);
        c->transform()->SetParent(carrier->transform(), false);
        c->rectTransform()->SetSizeDelta({100, 20});
        c->transform()->SetLocalScale(Vec3(0.01f));
        return c;
    }
    static size_t Quads(const Canvas* c) { return c->drawList().vertices.size() / 4; }
};

TEST_F(RememberedTreeTest, HiddenElementsAndCanvasesDrawAgainWhenShown) {
    GameObject* carrier = GameObject::Create("Walker");
    Canvas* c = WorldLabel(carrier);
    Image* bar = Box("Bar", c->transform(), {0, 0}, {80, 10});
    StepFrames(1);
    ASSERT_EQ(Quads(c), 1u);

    bar->gameObject()->SetActive(false);
    StepFrames(1);
    EXPECT_EQ(Quads(c), 0u);
    bar->gameObject()->SetActive(true);
    StepFrames(1);
    EXPECT_EQ(Quads(c), 1u);

    // The whole canvas hidden and shown again (a pooled walker's next life).
    c->gameObject()->SetActive(false);
    StepFrames(2);
    bar->color = Color(1.f, 0.f, 0.f, 1.f);
    c->gameObject()->SetActive(true);
    StepFrames(1);
    ASSERT_EQ(Quads(c), 1u);
    EXPECT_EQ(c->drawList().vertices[0].color, 0xff0000ffu);  // red, drawn anew
}

TEST_F(RememberedTreeTest, ChildrenAddedRemovedOrReplacedAreDrawnAsTheyAreNow) {
    Canvas* c = UiFactory::CreateCanvas("Hud");
    GameObject* panel = Box("Panel", c->transform(), {0, 0}, {400, 400})->gameObject();
    StepFrames(1);
    ASSERT_EQ(Quads(c), 1u);

    Image* a = Box("A", panel->transform(), {0, 0}, {50, 50});
    StepFrames(1);
    EXPECT_EQ(Quads(c), 2u);

    // Replaced within one frame: the new child may take the old one's memory.
    Destroy(a->gameObject());
    StepFrames(1);
    Image* b = Box("B", panel->transform(), {0, 0}, {60, 60});
    StepFrames(1);
    EXPECT_EQ(Quads(c), 2u);

    // A plain child that is given an element later.
    GameObject* plain = GameObject::Create("Plain", panel->transform());
    StepFrames(1);
    EXPECT_EQ(Quads(c), 2u);
    plain->AddComponent<Image>()->rectTransform()->Place(Vec2(0.5f), {10, 10});
    StepFrames(1);
    EXPECT_EQ(Quads(c), 3u);

    // Moved to another parent, and more children than are remembered in place.
    b->transform()->SetParent(c->transform(), false);
    StepFrames(1);
    EXPECT_EQ(Quads(c), 3u);
    for (size_t i = 0; i < RectTransform::kLinkedChildren + 2; ++i)
        Box("Many", panel->transform(), {0, 0}, {5, 5});
    StepFrames(1);
    EXPECT_EQ(Quads(c), 3u + RectTransform::kLinkedChildren + 2);
    Destroy(b->gameObject());
    StepFrames(2);  // gone at the end of the first
    EXPECT_EQ(Quads(c), 2u + RectTransform::kLinkedChildren + 2);
}

TEST_F(RememberedTreeTest, ACanvasIsARootOnlyWhileItsParentIsNoElement) {
    Canvas* outer = UiFactory::CreateCanvas("Outer");
    GameObject* holder = GameObject::Create("Holder");
    Canvas* inner = UiFactory::CreateCanvas("Inner");
    inner->transform()->SetParent(holder->transform(), false);
    Box("Dot", inner->transform(), {0, 0}, {20, 20});
    StepFrames(1);
    EXPECT_TRUE(inner->isRootCanvas());
    EXPECT_EQ(Quads(inner), 1u);

    // The plain parent becomes an element: the canvas is now part of it.
    holder->transform()->SetParent(outer->transform(), false);
    holder->AddComponent<Image>()->rectTransform()->Stretch();
    StepFrames(1);
    EXPECT_FALSE(inner->isRootCanvas());
    EXPECT_EQ(Quads(outer), 2u);  // the holder's image and the dot, in the outer list

    // Moved under a plain object again, then under a new one at the same place.
    GameObject* other = GameObject::Create("Other");
    inner->transform()->SetParent(other->transform(), false);
    EXPECT_TRUE(inner->isRootCanvas());
    Destroy(other);
    StepFrames(1);  // the inner canvas went with it
    EXPECT_EQ(Quads(outer), 1u);
}

TEST_F(RememberedTreeTest, WorldCanvasesStayCurrentWhileThePointerIsBusy) {
    GameObject* camGo = GameObject::Create("Main Camera");
    camGo->SetTag("MainCamera");
    camGo->AddComponent<Camera>();
    camGo->transform()->SetPosition({0, 0, -10});
    GameObject* carrier = GameObject::Create("Walker");
    Canvas* c = WorldLabel(carrier);
    Image* bar = Box("Bar", c->transform(), {0, 0}, {80, 10});
    input().PushTouchDown(0, {10, 10});
    StepFrames(1);
    ASSERT_EQ(Quads(c), 1u);
    const Vec2 before = c->drawList().vertices[0].position;
    bar->rectTransform()->SetAnchoredPosition({20, 0});
    input().PushTouchMove(0, {30, 30});
    StepFrames(1);
    EXPECT_EQ(c->drawList().vertices[0].position, before + Vec2(20, 0));

    // Out of view it is skipped; back in view it draws what it holds now.
    carrier->transform()->SetPosition({0, 0, -100});
    StepFrames(1);
    bar->gameObject()->SetActive(false);
    StepFrames(1);
    carrier->transform()->SetPosition({0, 0, 0});
    StepFrames(1);
    EXPECT_EQ(Quads(c), 0u);
    input().PushTouchUp(0, {30, 30});
    StepFrames(1);
}

}  // namespace
}  // namespace engine
