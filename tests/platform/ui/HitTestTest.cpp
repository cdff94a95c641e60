/*
 * Places boxes on canvases at known offsets from the screen centre and asks which graphic a point
 * hits. Stacking order comes first, then the things that take a graphic out of the running:
 * raycast flags, groups, inactive objects and masks. The last test checks the conversion between
 * screen and local points that goes with it, under rotation and uneven scale. Layout has to run
 * after a change and before a query, since these tests step no frames.
 */
#include <gtest/gtest.h>

#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RectMask.h"
#include "UiTestFixture.h"

namespace engine {
namespace {

class HitTest : public test::UiTest {
protected:
    // Lays out first so that the query sees changes made since the last call. Returns the name of
    // the topmost hit, or "-" when nothing is hit.
    std::string TopAt(Vec2 fromCentre) {
        UiHit hit;
        ui().Layout();
        return ui().RaycastTop(At(fromCentre), hit) ? hit.graphic->gameObject()->name() : "-";
    }
};

TEST_F(HitTest, TopmostFirstAcrossSiblingsChildrenAndCanvases) {
    Canvas* back = UiFactory::CreateCanvas("Back", 0);
    Canvas* front = UiFactory::CreateCanvas("Front", 5);
    Image* a = Box("A", back->transform(), {0, 0}, {400, 400});
    Box("A.child", a->transform(), {100, 0}, {100, 100});
    Box("B", back->transform(), {150, 0}, {200, 200});  // later sibling: above A and A's child
    Box("Front", front->transform(), {-150, 0}, {100, 100});
    Box("Hidden", back->transform(), {-150, 150}, {100, 100})->raycastTarget = false;

    struct Case {
        Vec2 at;
        const char* top;
    };
    // A spans x from -200 to 200, B from 50 to 250, A.child from 50 to 150 and Front from -200 to
    // -100. The point (50, 0) lies on B's left edge, which counts as inside. At (-150, 150) the
    // box that takes no raycasts is passed over and A is hit.
    const Case cases[] = {{{0, 0}, "A"},        {{50, 0}, "B"},     {{200, 0}, "B"}, {{-60, 0}, "A"},
                          {{-150, 0}, "Front"}, {{-150, 150}, "A"}, {{0, 300}, "-"}};
    for (const Case& c : cases) EXPECT_EQ(TopAt(c.at), c.top) << c.at.x << "," << c.at.y;

    std::vector<UiHit> all;
    ui().Raycast(At({120, 0}), all);
    // The list runs from top to bottom: a later sibling comes before the whole subtree of an
    // earlier one, and a child before its parent.
    ASSERT_EQ(all.size(), 3u);  // B, A.child, A
    EXPECT_EQ(all[0].graphic->gameObject()->name(), "B");
    EXPECT_EQ(all[1].graphic->gameObject()->name(), "A.child");
    EXPECT_EQ(all[2].graphic->gameObject()->name(), "A");

    // A later canvas with the same order draws (and hits) above an earlier one.
    front->sortingOrder = -1;
    // With order -1 the canvas lies below Back, whose order is 0, so A wins the point that Front
    // had before.
    EXPECT_EQ(TopAt({-150, 0}), "A");
}

TEST_F(HitTest, GroupsThatDoNotBlockPassPressesThrough) {
    Canvas* c = UiFactory::CreateCanvas("C");
    Box("Under", c->transform(), {0, 0}, {300, 300});
    Image* over = Box("Over", c->transform(), {0, 0}, {300, 300});
    over->color.a = 0.f;  // invisible areas still take presses
    EXPECT_EQ(TopAt({0, 0}), "Over");

    CanvasGroup* g = over->gameObject()->AddComponent<CanvasGroup>();
    g->blocksRaycasts = false;
    EXPECT_EQ(TopAt({0, 0}), "Under");
    g->blocksRaycasts = true;
    g->alpha = 0.f;  // faded out but still blocking
    EXPECT_EQ(TopAt({0, 0}), "Over");
    // An inactive object takes no hits, even though its group is set to block again.
    over->gameObject()->SetActive(false);
    EXPECT_EQ(TopAt({0, 0}), "Under");
}

TEST_F(HitTest, MasksClipHitsToTheirRectangle) {
    Canvas* c = UiFactory::CreateCanvas("C");
    RectTransform* view = UiFactory::CreateRect("View", c->transform());
    view->Place(Vec2(0.5f), {200, 200});
    view->gameObject()->AddComponent<RectMask>();
    // The row spans y from 50 to 250 and the mask ends at 100. So y = 90 is inside both, while y =
    // 180 is inside the row but cut off. The masked view has no graphic and gives no hit itself.
    Box("Row", view->transform(), {0, 150}, {200, 200});  // half inside the mask
    EXPECT_EQ(TopAt({0, 90}), "Row");
    EXPECT_EQ(TopAt({0, 180}), "-");
}

TEST_F(HitTest, ScreenToLocalRoundTripsThroughRotationAndScale) {
    Canvas* c = UiFactory::CreateCanvas("C");
    // The off-centre pivot, the rotation and the uneven scale together reveal a wrong order of
    // steps, which a plain parent would hide.
    Image* parent = Box("P", c->transform(), {100, -200}, {400, 300}, {0.f, 1.f});
    parent->transform()->SetLocalEulerAngles({0, 0, 30});
    parent->transform()->SetLocalScale({1.5f, 0.5f, 1});
    Image* child = Box("Q", parent->transform(), {20, 10}, {50, 50});
    ui().Layout();
    for (Vec2 local : {Vec2(0, 0), Vec2(25, -25), Vec2(-7.5f, 3)}) {
        const Vec2 screen = child->rectTransform()->LocalPointToScreenPoint(local);
        Vec2 back;
        ASSERT_TRUE(child->rectTransform()->ScreenPointToLocalPoint(screen, back));
        EXPECT_NEAR(back.x, local.x, 1e-3f);
        EXPECT_NEAR(back.y, local.y, 1e-3f);
    }
    // The transform's world position under a screen canvas is the screen point of the pivot.
    const Vec3 world = child->transform()->position();
    const Vec2 pivot = child->rectTransform()->LocalPointToScreenPoint(Vec2(0.f));
    EXPECT_NEAR(world.x, pivot.x, 1e-3f);
    EXPECT_NEAR(world.y, pivot.y, 1e-3f);
    // A scale of 0 flattens the rectangle to a point, so no unique local point belongs to a screen
    // point and the conversion must report failure.
    parent->transform()->SetLocalScale({0, 0, 1});
    ui().Layout();
    Vec2 dummy;
    EXPECT_FALSE(child->rectTransform()->ScreenPointToLocalPoint({10, 10}, dummy));
}

}  // namespace
}  // namespace engine
