#include "platform/scene/Behaviour.h"
#include "TweenTestFixture.h"

namespace engine::test {
namespace {

struct Tint : Behaviour {
    float alpha = 1.f;
};

// A loot icon tweens its transform, a component (its graphic) and a child: one
// call ends all of them and leaves other objects' tweens alone.
TEST_F(TweenTest, KillTreeEndsEveryTweenOfTheObjectAndItsChildren) {
    GameObject* icon = GameObject::Create("Icon");
    Tint* tint = icon->AddComponent<Tint>();
    Transform* child = MakeTransform("Glow");
    child->SetParent(icon->transform(), false);
    Transform* other = MakeTransform("Other");

    Tweens::RotateLocal(icon->transform(), Vec3(0, 0, 30), 2.f).SetLoops(-1, LoopType::Yoyo);
    Tweens::To(
        tint, [tint] { return tint->alpha; }, [tint](float a) { tint->alpha = a; }, 0.f, 1.f);
    Tweens::Scale(child, 2.f, 1.f);
    Tweens::DelayedCall(child->gameObject(), 1.f, [] {});
    Tweens::Scale(other, 3.f, 1.f);

    EXPECT_EQ(Tweens::KillTree(icon), 4);
    EXPECT_FALSE(Tweens::IsTweening(icon->transform()));
    EXPECT_FALSE(Tweens::IsTweening(tint));
    EXPECT_FALSE(Tweens::IsTweening(child));
    EXPECT_TRUE(Tweens::IsTweening(other));
    StepSeconds(1.1);
    ExpectVec(child->localScale(), Vec3(1.f));
    EXPECT_FLOAT_EQ(tint->alpha, 1.f);
    ExpectVec(other->localScale(), Vec3(3.f));
    EXPECT_EQ(Tweens::KillTree(nullptr), 0);
}

}  // namespace
}  // namespace engine::test
