/*
 * Runs rigid bodies through whole fixed steps and compares their motion with values worked out by
 * hand. The fixed step is 0.02 seconds, so 50 steps make one second, and the expected distances
 * and speeds depend on that. Behaviours act in FixedUpdate, the world then moves the bodies, and
 * the tests read the result from the transform, the body or a contact probe. Tests that loop over
 * cases destroy their object and step a frame before the next one, so that bodies built at the
 * same spot do not meet.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "PhysicsFixture.h"

namespace engine::test {
namespace {

// The planet has a layer of its own so that the walker's ray, which starts inside its own capsule,
// can hit nothing but the planet.
constexpr int kPlanet = 3;

// The base player's movement: align to the surface by a ray, walk by position,
// and pull towards the centre by an acceleration, every fixed step.
class PlanetWalker : public Behaviour {
public:
    Vec3 centre{0.f};
    float gravity = 20.f;
    float speed = 0.f;
    // The order matters: the object is turned to the surface first, so that forward lies along the
    // ground when it is used for the move. The pull is taken from the centre and not from the ray,
    // so it also works while the ray finds nothing.
    void FixedUpdate() override {
        auto* rb = gameObject()->GetComponent<Rigidbody>();
        Transform* t = transform();
        RaycastHit hit;
        // The ray is 2 long and the standing capsule's centre is 1 above the ground, which leaves
        // room for small hops. On a miss the last rotation stays. The new rotation is built from
        // world up each time, so small errors do not add up.
        if (Physics::Raycast(t->position(), -t->up(), hit, 2.f, 1 << kPlanet))
            t->SetRotation(math::FromToRotation(math::Up, hit.normal));
        rb->MovePosition(rb->position() + t->forward() * speed * Time::fixedDeltaTime());
        Vec3 up = math::SafeNormalize(t->position() - centre);
        // As an acceleration the pull is the same for any mass.
        rb->AddForce(-up * gravity, ForceMode::Acceleration);
    }
};

using Bodies = PhysicsTest;

TEST_F(Bodies, CapsuleHeldToAPlanetSettlesOnTheSurfaceAndStaysWhileWalking) {
    Sphere("Planet", Vec3(0.f), 5.f, kPlanet);
    GameObject* player = Make("Player", Vec3(0.f, 7.f, 0.f));
    player->AddComponent<CapsuleCollider>(0.5f, 2.f);
    auto* rb = player->AddComponent<Rigidbody>();
    // The walker supplies its own pull towards the centre; world gravity on top would drag the
    // capsule off to one side as it goes round.
    rb->SetUseGravity(false);
    // Contacts must not tip the capsule over; the walker alone sets its rotation.
    rb->SetConstraints(RigidbodyConstraints::FreezeRotation);
    auto* walker = player->AddComponent<PlanetWalker>();

    FixedSteps(100);
    const float standing = 6.f;  // planet radius + half the capsule
    EXPECT_NEAR(glm::length(player->transform()->position()), standing, 0.03f);
    EXPECT_LT(glm::length(rb->velocity()), 0.1f);

    walker->speed = 3.f;
    // The lowest and highest distance over the walk are kept, since a hop or a dip in the middle
    // would not show in the final position.
    float lo = 1e9f, hi = 0.f;
    for (int i = 0; i < 150; ++i) {
        FixedSteps(1);
        float d = glm::length(player->transform()->position());
        lo = std::min(lo, d);
        hi = std::max(hi, d);
    }
    EXPECT_GT(lo, standing - 0.05f);
    EXPECT_LT(hi, standing + 0.05f);
    // 9 units walked along a circle of radius 6: about 1.5 radians from the top.
    Vec3 p = player->transform()->position();
    // The height divided by the distance from the centre is the cosine of the angle from the top,
    // where the walk began.
    EXPECT_NEAR(std::acos(p.y / glm::length(p)), 1.5f, 0.1f);
    // Upright on the surface.
    EXPECT_GT(glm::dot(player->transform()->up(), glm::normalize(p)), 0.999f);
}

TEST_F(Bodies, FrozenAxesStayFrozenUnderForcesAndContacts) {
    struct Case {
        const char* what;
        RigidbodyConstraints constraints;
    };
    const Case cases[] = {
        {"x and z", RigidbodyConstraints::FreezePositionX | RigidbodyConstraints::FreezePositionZ |
                        RigidbodyConstraints::FreezeRotation},
        {"y only", RigidbodyConstraints::FreezePositionY},
        {"rotation", RigidbodyConstraints::FreezeRotation},
    };
    // A slope so the contact pushes sideways too.
    auto* slope = Box("slope", Vec3(0.f, -1.f, 0.f), Vec3(20.f, 1.f, 20.f));
    // Tilted about z, the slope pushes along x as well as y, so contacts also act on axes that are
    // frozen.
    slope->transform()->SetRotation(math::Euler(0.f, 0.f, 25.f));
    for (const Case& c : cases) {
        GameObject* go = Make(c.what, Vec3(0.3f, 1.f, 0.2f));
        go->AddComponent<BoxCollider>();
        auto* rb = go->AddComponent<Rigidbody>();
        // Set before the constraints, so freezing also has to deal with speed the body already has
        // on those axes.
        rb->SetVelocity(Vec3(1.f, 1.f, 1.f));
        rb->SetConstraints(c.constraints);
        const Vec3 p0 = go->transform()->position();
        const Quat q0 = go->transform()->rotation();
        for (int i = 0; i < 60; ++i) {
            // Force and torque act on all three axes in every step, so each frozen axis is under
            // load the whole time.
            rb->AddForce(Vec3(3.f, 2.f, -4.f));
            rb->AddTorque(Vec3(1.f, 2.f, 3.f));
            FixedSteps(1);
        }
        const Vec3 p = go->transform()->position();
        auto frozen = [&](RigidbodyConstraints f) { return Has(c.constraints, f); };
        if (frozen(RigidbodyConstraints::FreezePositionX)) {
            EXPECT_FLOAT_EQ(p.x, p0.x) << c.what;
        }
        if (frozen(RigidbodyConstraints::FreezePositionY)) {
            EXPECT_FLOAT_EQ(p.y, p0.y) << c.what;
        }
        if (frozen(RigidbodyConstraints::FreezePositionZ)) {
            EXPECT_FLOAT_EQ(p.z, p0.z) << c.what;
        }
        if (frozen(RigidbodyConstraints::FreezeRotation)) {
            EXPECT_LT(math::Angle(go->transform()->rotation(), q0), 1e-3f) << c.what;
        }
        // Guards against a pass by a body that does not move at all.
        EXPECT_GT(glm::length(p - p0), 0.1f) << c.what << ": the free axes still move";
        Destroy(go);
        StepFrames(1);
    }
}

TEST_F(Bodies, KinematicBodyMovedEachFixedStepPushesADynamicOne) {
    Box("ground", Vec3(0.f, -0.5f, 0.f), Vec3(40.f, 1.f, 40.f));
    GameObject* crate = Make("crate", Vec3(0.f, 0.5f, 0.f));
    crate->AddComponent<BoxCollider>();
    crate->AddComponent<Rigidbody>();
    GameObject* pusher = Make("pusher", Vec3(-2.f, 0.6f, 0.f));
    // Three units wide in z, so it meets the crate squarely and does not turn it aside. At a
    // height of 0.6 its underside stays 0.1 above the ground.
    pusher->AddComponent<BoxCollider>(Vec3(1.f, 1.f, 3.f));
    pusher->AddComponent<Rigidbody>()->SetIsKinematic(true);
    pusher->AddComponent<FixedMover>()->perStep = Vec3(0.05f, 0.f, 0.f);
    FixedSteps(60);  // the pusher travels 3 units, its front from -1.5 to 1.5
    EXPECT_NEAR(pusher->transform()->position().x, 1.f, 1e-4f) << "nothing pushes a kinematic body back";
    // The crate's centre has to be beyond the pusher's front, so it was pushed ahead and not
    // passed through.
    EXPECT_GT(crate->transform()->position().x, 1.5f);
    EXPECT_LT(std::abs(crate->transform()->position().z), 0.2f);
}

// Force and Impulse are divided by the mass, Acceleration and VelocityChange are not; Force and
// Acceleration are also scaled by the step. With a push of 4 on a mass of 2 that gives 0.04, 0.08,
// 2 and 4.
TEST_F(Bodies, ForceModesChangeVelocityAsDocumented) {
    struct Case {
        ForceMode mode;
        float expected;  // x velocity after one step, mass 2, push 4
    };
    // Has to match the runtime's fixed step, or the first two expectations are off.
    const float dt = 0.02f;
    const Case cases[] = {{ForceMode::Force, 4.f / 2.f * dt},
                          {ForceMode::Acceleration, 4.f * dt},
                          {ForceMode::Impulse, 4.f / 2.f},
                          {ForceMode::VelocityChange, 4.f}};
    for (const Case& c : cases) {
        GameObject* go = Make("b", Vec3(0.f));
        go->AddComponent<SphereCollider>();
        auto* rb = go->AddComponent<Rigidbody>();
        rb->SetUseGravity(false);
        rb->SetAngularDrag(0.f);
        rb->SetMass(2.f);
        rb->AddForce(Vec3(4.f, 0.f, 0.f), c.mode);
        FixedSteps(1);
        EXPECT_NEAR(rb->velocity().x, c.expected, 1e-5f) << static_cast<int>(c.mode);
        // No new push is given here. A force that lingered would raise the Force case from 0.04 to
        // 0.08.
        FixedSteps(1);
        EXPECT_NEAR(rb->velocity().x, c.expected, 1e-5f) << "forces are cleared after the step";
        Destroy(go);
        StepFrames(1);
    }
}

TEST_F(Bodies, ExplosionPushesAwayAndFadesWithDistance) {
    struct Case {
        Vec3 at;
        float upwards;
        Vec3 expected;  // velocity after an impulse of 10 at the origin, radius 6, mass 1
    };
    // Strength falls off in a straight line: at 3 of 6 it is 10 * (1 - 3/6) = 5, and at 6.5 it is
    // nothing. An upwards value of 3 lowers the source to y = -3, which tilts the push to 45
    // degrees, while the strength is still taken from the real distance of 3.
    const Case cases[] = {
        {{3.f, 0.f, 0.f}, 0.f, {5.f, 0.f, 0.f}},
        {{0.f, 0.f, -6.5f}, 0.f, {0.f, 0.f, 0.f}},
        {{3.f, 0.f, 0.f}, 3.f, {5.f * 0.70710678f, 5.f * 0.70710678f, 0.f}},
    };
    for (const Case& c : cases) {
        GameObject* go = Make("b", c.at);
        go->AddComponent<SphereCollider>();
        auto* rb = go->AddComponent<Rigidbody>();
        rb->SetUseGravity(false);
        rb->AddExplosionForce(10.f, Vec3(0.f), 6.f, c.upwards, ForceMode::Impulse);
        // Read without a step in between: the impulse changes the velocity at once.
        EXPECT_LT(glm::length(rb->velocity() - c.expected), 1e-4f);
        Destroy(go);
        StepFrames(1);
    }
}

TEST_F(Bodies, TransformsAndBodiesStayInSyncBothWays) {
    GameObject* go = Make("ball", Vec3(0.f, 10.f, 0.f));
    go->AddComponent<SphereCollider>();
    auto* rb = go->AddComponent<Rigidbody>();
    rb->SetAngularDrag(0.f);
    FixedSteps(50);  // one second of free fall
    // Speed is updated before position in each step, so the body falls about 5.0 and not the exact
    // 4.905; the tolerance covers that difference.
    EXPECT_NEAR(go->transform()->position().y, 10.f - 0.5f * 9.81f, 0.15f);
    EXPECT_NEAR(rb->velocity().y, -9.81f, 0.01f);
    // Moving the transform teleports the body and keeps its velocity.
    go->transform()->SetPosition(Vec3(5.f, 20.f, 0.f));
    FixedSteps(1);
    EXPECT_NEAR(go->transform()->position().x, 5.f, 1e-5f);
    // After 51 steps of gravity the kept speed is about 10, which is 0.2 in one step. A teleport
    // that cleared the speed would fall far less.
    EXPECT_NEAR(go->transform()->position().y, 20.f - 10.f * 0.02f, 0.01f);
    // No gravity, no fall.
    rb->SetUseGravity(false);
    // Switching gravity off does not stop a fall that is under way, so the speed is cleared as
    // well.
    rb->SetVelocity(Vec3(0.f));
    FixedSteps(10);
    EXPECT_NEAR(go->transform()->position().y, 20.f - 10.f * 0.02f, 0.01f);
}

TEST_F(Bodies, ChildCollidersMoveWithTheirBody) {
    GameObject* root = Make("ship", Vec3(0.f));
    auto* rb = root->AddComponent<Rigidbody>();
    rb->SetUseGravity(false);
    // The wing has no body of its own, so its collider belongs to the nearest one above it, on the
    // root.
    GameObject* wing = GameObject::Create("wing", root->transform());
    wing->transform()->SetLocalPosition(Vec3(3.f, 0.f, 0.f));
    auto* wingCollider = wing->AddComponent<SphereCollider>(0.5f);
    EXPECT_EQ(wingCollider->attachedRigidbody(), rb);
    rb->SetVelocity(Vec3(0.f, 0.f, 10.f));
    FixedSteps(10);  // 2 units along z
    std::array<Collider*, 4> found{};
    // The query asks the physics world where the collider is, and the check on the transform below
    // asks the scene; both have to agree.
    EXPECT_EQ(Physics::OverlapSphere(Vec3(3.f, 0.f, 2.f), 0.1f, found), 1);
    EXPECT_EQ(found[0], wingCollider);
    EXPECT_NEAR(wing->transform()->position().z, 2.f, 1e-3f);
    // Without the body the wing stays where it is, as a static collider.
    Destroy(rb);
    StepFrames(1);
    EXPECT_EQ(wingCollider->attachedRigidbody(), nullptr);
    EXPECT_EQ(Physics::OverlapSphere(Vec3(3.f, 0.f, 2.f), 0.1f, found), 1);
}

TEST_F(Bodies, ABodySpinsAboutItsColliderCentre) {
    // The centre of mass is the collider's centre, not the object's pivot.
    GameObject* go = Make("top", Vec3(0.f));
    auto* sphere = go->AddComponent<SphereCollider>(0.5f);
    sphere->SetCenter(Vec3(0.f, 0.f, 2.f));
    auto* rb = go->AddComponent<Rigidbody>();
    rb->SetUseGravity(false);
    rb->SetAngularDrag(0.f);
    rb->SetAngularVelocity(Vec3(0.f, math::kPi / 2.f, 0.f));  // a quarter turn per second
    FixedSteps(50);
    EXPECT_LT(glm::length(sphere->worldShape().position - Vec3(0.f, 0.f, 2.f)), 1e-3f);
    // The pivot starts 2 behind the collider's centre. A quarter turn about y carries that offset
    // from -z to -x, so it ends at (-2, 0, 2) while the centre stays put.
    EXPECT_LT(glm::length(go->transform()->position() - Vec3(-2.f, 0.f, 2.f)), 1e-2f);
    // The body reports the position of the pivot, not of the centre of mass.
    EXPECT_LT(glm::length(rb->position() - go->transform()->position()), 1e-4f);
}

TEST_F(Bodies, ABodyWithTwoCollidersRestsOnBoth) {
    Box("floor", Vec3(0.f, -0.5f, 0.f), Vec3(10.f, 1.f, 10.f));
    GameObject* root = Make("dumbbell", Vec3(0.f, 1.f, 0.f));
    auto* rb = root->AddComponent<Rigidbody>();
    SphereCollider* ends[2];
    for (int i = 0; i < 2; ++i) {
        GameObject* end = GameObject::Create("end", root->transform());
        end->transform()->SetLocalPosition(Vec3(i ? 1.f : -1.f, 0.f, 0.f));
        ends[i] = end->AddComponent<SphereCollider>(0.5f);
        EXPECT_EQ(ends[i]->attachedRigidbody(), rb);
    }
    FixedSteps(100);
    EXPECT_NEAR(root->transform()->position().y, 0.5f, 0.02f);
    // A body resting on one end only would tilt.
    EXPECT_GT(root->transform()->up().y, 0.999f) << "level on both ends";
    std::array<Collider*, 4> found{};
    EXPECT_EQ(Physics::OverlapSphere(Vec3(1.f, 0.5f, 0.f), 0.1f, found), 1);
    EXPECT_EQ(found[0], ends[1]);
    // Down to one collider it keeps its pose and stays on the floor by that end.
    ends[0]->SetEnabled(false);
    const Vec3 before = root->transform()->position();
    // Just one step: the centre of mass moves to the remaining end, and the object must not jump
    // when that happens. Given longer, it could tip over.
    FixedSteps(1);
    EXPECT_LT(glm::length(root->transform()->position() - before), 0.05f);
}

TEST_F(Bodies, RestingContactReportsCollisionStayWithNormalsTowardsTheReceiver) {
    auto* floor = Box("floor", Vec3(0.f, -0.5f, 0.f), Vec3(10.f, 1.f, 10.f));
    auto* floorProbe = floor->gameObject()->AddComponent<ContactProbe>();
    // The crate starts 0.1 above the floor and needs about 7 of the 50 steps to land, which leaves
    // a little over 40 steps of contact.
    GameObject* crate = Make("crate", Vec3(0.f, 0.6f, 0.f));
    crate->AddComponent<BoxCollider>();
    crate->AddComponent<Rigidbody>();
    auto* crateProbe = crate->AddComponent<ContactProbe>();
    FixedSteps(50);
    EXPECT_GT(crateProbe->collisionStays, 40);
    // Both sides are told about the same contact in the same steps, although the floor has no
    // body.
    EXPECT_EQ(crateProbe->collisionStays, floorProbe->collisionStays);
    const Collision& c = crateProbe->lastCollision;
    EXPECT_EQ(c.collider, floor);
    ASSERT_GT(c.contactCount, 0);
    // The normal points at whoever receives the call: up for the crate, down for the floor.
    EXPECT_NEAR(c.contacts[0].normal.y, 1.f, 1e-3f);
    EXPECT_NEAR(floorProbe->lastCollision.contacts[0].normal.y, -1.f, 1e-3f);
    EXPECT_NEAR(crate->transform()->position().y, 0.5f, 0.02f);
    EXPECT_TRUE(crateProbe->log.empty()) << "no trigger hooks for solids";
}

TEST_F(Bodies, CollisionMatrixLetsLayersPassThrough) {
    LayerMask::IgnoreLayerCollision(1, 2);
    Box("floor", Vec3(0.f, -0.5f, 0.f), Vec3(10.f, 1.f, 10.f), 2);
    GameObject* ghost = Make("ghost", Vec3(0.f, 1.f, 0.f), 1);
    ghost->AddComponent<SphereCollider>();
    ghost->AddComponent<Rigidbody>();
    // On a layer that still collides with the floor, to show that only the chosen pair is ignored.
    GameObject* ball = Make("ball", Vec3(3.f, 1.f, 0.f), 3);
    ball->AddComponent<SphereCollider>();
    ball->AddComponent<Rigidbody>();
    FixedSteps(50);
    // A second of free fall is almost 5 units, so without the floor it ends near -3.9.
    EXPECT_LT(ghost->transform()->position().y, -2.f);
    EXPECT_NEAR(ball->transform()->position().y, 0.5f, 0.03f);
    // A layer change applies to a pair already in contact.
    ball->SetLayer(1);
    // In 0.6 seconds a free ball falls about 1.8, enough to go from 0.5 to well below zero.
    FixedSteps(30);
    EXPECT_LT(ball->transform()->position().y, 0.f);
}

TEST_F(Bodies, BadSettingsLogAndKeepTheOldValue) {
    GameObject* go = Make("b", Vec3(0.f));
    auto* rb = go->AddComponent<Rigidbody>();
    rb->SetMass(-1.f);
    rb->SetDrag(-2.f);
    EXPECT_FLOAT_EQ(rb->mass(), 1.f);
    EXPECT_FLOAT_EQ(rb->drag(), 0.f);
    // One error for each refused setter, and none from creating a body without a collider.
    EXPECT_EQ(errors.size(), 2u);
}

}  // namespace
}  // namespace engine::test
