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

// Ending an object's tweens three ways: a killed tree says so (OnKill), a
// completed one first lands on the end value (OnComplete), a recycled object is
// dropped at once without a word to its old life's callbacks.
TEST_F(TweenTest, KillTreeCompleteAndRecycleEachKeepTheirCallbacks) {
    enum class How { Kill, Complete, Recycle };
    struct Case {
        How how;
        int completes, kills;
        bool atEnd;
    } const cases[] = {{How::Kill, 0, 1, false}, {How::Complete, 1, 1, true}, {How::Recycle, 0, 0, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.how));
        GameObject* go = GameObject::Create("Pooled");
        Transform* other = MakeTransform("Other");
        int completes = 0, kills = 0;
        Tweens::MoveX(go->transform(), 4.f, 1.f).OnComplete([&] { ++completes; }).OnKill([&] { ++kills; });
        Tweens::MoveX(other, 4.f, 1.f);
        StepFrames(6);
        if (c.how == How::Recycle) {
            Object* objects[] = {go->transform()};
            runtime().NotifyRecycled(objects);
        } else {
            EXPECT_EQ(Tweens::KillTree(go, c.how == How::Complete), 1);
        }
        const float x = go->transform()->position().x;
        StepFrames(90);
        EXPECT_FALSE(Tweens::IsTweening(go->transform()));
        EXPECT_EQ(completes, c.completes);
        EXPECT_EQ(kills, c.kills);
        EXPECT_EQ(x == 4.f, c.atEnd);
        EXPECT_EQ(go->transform()->position().x, x);
        EXPECT_FLOAT_EQ(other->position().x, 4.f);
    }
}

}  // namespace
}  // namespace engine::test
