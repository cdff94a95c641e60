/*
 * Checks how parent and child transforms combine: world pose from local values, conversion between
 * spaces, reparenting, movement, and the version counter and cached values that must follow a
 * change. Each test starts from the same turned and scaled parent, with the child one unit along
 * its local Z, so the expected vectors can be worked out by hand. Results go mostly through a
 * distance check, because the rotation arithmetic leaves rounding error. The last tests mix writes
 * and reads in a chosen order, since that order decides which values are stale at the next write.
 */
#include <gtest/gtest.h>

#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "support/EngineTest.h"

namespace engine {
namespace {

::testing::AssertionResult Near(const Vec3& a, const Vec3& b, float eps = 1e-4f) {
    // Measures the length of the difference, not each component on its own. A NaN in either vector
    // makes the comparison false and so counts as a mismatch.
    if (glm::length(a - b) <= eps) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << a.x << ", " << a.y << ", " << a.z << ") vs (" << b.x
                                         << ", " << b.y << ", " << b.z << ")";
}

class Transforms : public test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        parent = GameObject::Create("parent")->transform();
        child = GameObject::Create("child", parent)->transform();
        // Parent at (10,0,0), turned 90 degrees to the right, scaled by 2.
        parent->SetLocalPosition({10, 0, 0});
        parent->SetLocalRotation(math::Euler(0, 90, 0));
        parent->SetLocalScale(Vec3(2.f));
        // Scale applies first, then rotation, then translation: (0,0,1) grows to (0,0,2), turns to
        // (2,0,0), and the parent's position makes it (12,0,0) in the world.
        child->SetLocalPosition({0, 0, 1});
    }
    Transform* parent = nullptr;
    Transform* child = nullptr;
};

TEST_F(Transforms, WorldPoseComposesThroughTheHierarchy) {
    EXPECT_TRUE(Near(child->position(), {12, 0, 0}));  // local +Z is the parent's +X, scaled by 2
    EXPECT_TRUE(Near(child->forward(), math::Right));
    // A right turn about Y takes +X to -Z.
    EXPECT_TRUE(Near(child->right(), math::Back));
    EXPECT_TRUE(Near(child->lossyScale(), Vec3(2.f)));
    // Setting a world position solves for the local one: minus the parent's position it is
    // (0,4,0), the turn about Y leaves that alone, and halving for the scale gives (0,2,0).
    child->SetPosition({10, 4, 0});
    EXPECT_TRUE(Near(child->localPosition(), {0, 2, 0}));
    // With no world rotation, the local one has to cancel the parent's 90 degrees. It is compared
    // as an angle because a quaternion and its negation are the same turn.
    child->SetRotation(math::Identity);
    EXPECT_LT(math::Angle(child->localRotation(), math::Euler(0, -90, 0)), 1e-3f);
}

// One input separates the three kinds: a point takes scale, turn and offset (12), a vector scale
// and turn (2), a direction the turn alone (1).
TEST_F(Transforms, PointsDirectionsAndVectors) {
    EXPECT_TRUE(Near(parent->TransformPoint({0, 0, 1}), {12, 0, 0}));
    // The inverse undoes the steps backwards: less the offset (2,0,0), turned back (0,0,2), halved
    // (0,0,1).
    EXPECT_TRUE(Near(parent->InverseTransformPoint({12, 0, 0}), {0, 0, 1}));
    EXPECT_TRUE(Near(parent->TransformDirection({0, 0, 1}), {1, 0, 0})) << "no scale, unit length";
    EXPECT_TRUE(Near(parent->TransformVector({0, 0, 1}), {2, 0, 0})) << "scaled, not moved";
    EXPECT_TRUE(Near(parent->InverseTransformDirection({1, 0, 0}), {0, 0, 1}));
    EXPECT_TRUE(Near(parent->InverseTransformVector({2, 0, 0}), {0, 0, 1}));
}

TEST_F(Transforms, ReparentingKeepsTheWorldPoseOrTheLocalValues) {
    Transform* other = GameObject::Create("other")->transform();
    other->SetPosition({0, 5, 0});
    Vec3 world = child->position();
    child->SetParent(other);  // keeps the world pose
    EXPECT_TRUE(Near(child->position(), world));
    EXPECT_TRUE(Near(child->lossyScale(), Vec3(2.f)));
    EXPECT_TRUE(Near(child->forward(), math::Right));
    // Under the other parent the local position had become (12,0,0) - (0,5,0) = (12,-5,0). Those
    // numbers now stay, so the world position changes instead.
    child->SetParent(parent, false);  // keeps the local values
    EXPECT_TRUE(Near(child->localPosition(), {12, -5, 0}));
    // The child has moved away and back; a count of 1 shows it was neither lost nor listed twice.
    EXPECT_EQ(parent->childCount(), 1);
    EXPECT_EQ(other->childCount(), 0);
    EXPECT_EQ(parent->Find("child"), child);
}

TEST_F(Transforms, CyclesAreRefused) {
    expectAsserts = true;
    // Accepting this would close a loop, and a walk up to the root would not end. The call must
    // assert once and leave the parent a root.
    parent->SetParent(child);
    EXPECT_EQ(parent->parent(), nullptr);
    EXPECT_EQ(asserts.size(), 1u);
}

TEST_F(Transforms, MovesAndTurns) {
    Transform* t = GameObject::Create("t")->transform();
    t->SetRotation(math::Euler(0, 90, 0));
    t->Translate({0, 0, 1});  // own axes: along +X
    EXPECT_TRUE(Near(t->position(), {1, 0, 0}));
    t->Translate({0, 0, 1}, Space::World);
    EXPECT_TRUE(Near(t->position(), {1, 0, 1}));
    // Relative to the pivot the position is (1,0,0); a quarter turn makes that (0,0,-1), and
    // adding the pivot back lands on the origin. The next step relies on standing there.
    t->RotateAround({0, 0, 1}, math::Up, 90.f);
    EXPECT_TRUE(Near(t->position(), {0, 0, 0}));
    t->LookAt(Vec3{0, 0, -5});
    EXPECT_TRUE(Near(t->forward(), math::Back));
    // Facing -Z, a quarter turn to the right ends at -X.
    t->Rotate({0, 90, 0});
    EXPECT_TRUE(Near(t->forward(), math::Left));
}

TEST_F(Transforms, WorldVersionBumpsWhenAnAncestorMoves) {
    // Only inequality is checked, so the size of the step between versions is left open.
    auto v = child->worldVersion();
    parent->SetLocalPosition({0, 1, 0});
    EXPECT_NE(child->worldVersion(), v);
    v = child->worldVersion();
    child->position();  // reading changes nothing
    EXPECT_EQ(child->worldVersion(), v);
}

// Marking stops at a subtree that is dirty already: moves made while a child
// waits to be recomputed must still reach it, whatever is read in between.
TEST_F(Transforms, RepeatedMovesInOneFrameAllReachTheSubtree) {
    Transform* grandchild = GameObject::Create("grandchild", child)->transform();
    grandchild->SetLocalPosition({0, 0, 1});
    const auto v = grandchild->worldVersion();
    parent->SetLocalPosition({0, 0, 0});
    parent->SetLocalRotation(math::Identity);          // parent dirty already
    EXPECT_TRUE(Near(parent->position(), {0, 0, 0}));  // parent clean, children still dirty
    parent->SetLocalScale(Vec3(1.f));                  // marks again from the parent
    child->SetLocalPosition({1, 0, 0});                // child dirty already
    // The parent is now neutral, so this is just (1,0,0) + (0,0,1). A mark lost in any of the
    // moves above would leave an old parent value in the sum.
    EXPECT_TRUE(Near(grandchild->position(), {1, 0, 1}));
    EXPECT_NE(grandchild->worldVersion(), v);
    const auto w = grandchild->worldVersion();
    // The read above made the whole chain clean, so this checks that marking works again from that
    // state.
    parent->SetLocalPosition({0, 5, 0});
    EXPECT_NE(grandchild->worldVersion(), w);
    EXPECT_TRUE(Near(grandchild->position(), {1, 5, 1}));
}

// The world rotation is worked out only when asked for, after the matrices:
// a turn of an ancestor between the reads must still reach it, whichever
// transform is read first.
TEST_F(Transforms, WorldRotationFollowsTurnsBetweenMatrixReads) {
    Transform* grandchild = GameObject::Create("grandchild", child)->transform();
    child->SetLocalRotation(math::Euler(30, 0, 0));
    grandchild->SetLocalRotation(math::Euler(0, 0, 20));
    // Order 0 reads the grandchild's directions straight after the turn, order 1 its matrix first,
    // and order 2 the parent's rotation first.
    for (int order = 0; order < 3; ++order) {
        grandchild->localToWorldMatrix();
        // The turn differs in each round (40, 80, 120 degrees), so a rotation kept from the round
        // before would show.
        const Quat turn = math::Euler(0, 40.f * static_cast<float>(order + 1), 10);
        parent->SetLocalRotation(turn);
        if (order == 1) grandchild->localToWorldMatrix();
        if (order == 2) {
            EXPECT_TRUE(Near(parent->forward(), turn * math::Forward));
        }
        // Rotations multiply from the root down. The parent has no parent, so its local turn is
        // its world turn, and its uniform scale does not bend directions.
        const Quat expected = turn * child->localRotation() * grandchild->localRotation();
        EXPECT_TRUE(Near(grandchild->forward(), expected * math::Forward)) << order;
        EXPECT_TRUE(Near(grandchild->up(), expected * math::Up)) << order;
        EXPECT_TRUE(Near(child->right(), turn * child->localRotation() * math::Right)) << order;
    }
}

}  // namespace
}  // namespace engine
