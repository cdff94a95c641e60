/*
 * Starts five tweens on a small canvas, steps the fake clock to their midpoint and past their ends
 * to check the animated values, then destroys an element under a running tween and expects no
 * error line.
 */
#include <gtest/gtest.h>

#include "platform/ui/CanvasGroup.h"
#include "platform/ui/UiTweens.h"
#include "UiTestFixture.h"

namespace engine {
namespace {

class UiTweensTest : public test::UiTest {};

TEST_F(UiTweensTest, ShorthandsReachTheirEndsAndDieWithTheElement) {
    Canvas* c = UiFactory::CreateCanvas("C");
    Image* img = Box("Gauge", c->transform(), {0, 0}, {100, 100});
    img->type = ImageType::Filled;
    img->fillAmount = 0.f;
    CanvasGroup* group = c->gameObject()->AddComponent<CanvasGroup>();
    Text* label = UiFactory::CreateText("Label", c->transform(), "HI", 40.f, Color(1, 1, 1, 0));

    // Linear easing makes the midpoint predictable: 0.25 s of 0.5 s gives half of 0.4, the 0.2
    // checked below.
    UiTweens::Fill(img, 0.4f, 0.5f).SetEase(Ease::Linear);
    UiTweens::Fade(group, 0.f, 0.5f);
    UiTweens::Fade(label, 1.f, 0.5f);
    UiTweens::Color(img, Color(1, 0, 0, 1), 0.5f);
    UiTweens::AnchorPos(img->rectTransform(), {200, -100}, 0.5f);
    StepSeconds(0.25);
    EXPECT_NEAR(img->fillAmount, 0.2f, 0.02f);
    StepSeconds(0.3);
    // 0.25 + 0.3 = 0.55 s lies past the 0.5 s end, so the values must equal their targets.
    EXPECT_FLOAT_EQ(img->fillAmount, 0.4f);
    EXPECT_FLOAT_EQ(group->alpha, 0.f);
    EXPECT_FLOAT_EQ(label->color.a, 1.f);
    EXPECT_EQ(img->color, Color(1, 0, 0, 1));
    EXPECT_EQ(img->rectTransform()->anchoredPosition(), Vec2(200, -100));

    UiTweens::Fill(img, 1.f, 1.f);
    Destroy(img->gameObject());
    StepSeconds(1.2);  // the tween dies quietly with its image
    EXPECT_TRUE(errors.empty());
}

}  // namespace
}  // namespace engine
