#include <gtest/gtest.h>

#include "PhysicsFixture.h"

namespace engine::test {
namespace {

using Log = std::vector<std::string>;

// Walks its body along +x by MovePosition each fixed step, like the base player.
class Walker : public Behaviour {
public:
    float speed = 5.f;
    void FixedUpdate() override {
        auto* rb = gameObject()->GetComponent<Rigidbody>();
        rb->MovePosition(rb->position() + Vec3(speed * Time::fixedDeltaTime(), 0.f, 0.f));
    }
};

class Triggers : public PhysicsTest {
protected:
    // A box trigger "Area" at the origin and a capsule "Player" body beside it.
    void SetUp() override {
        PhysicsTest::SetUp();
        areaCollider = Box("Area", Vec3(0.f), Vec3(2.f));
        areaCollider->SetIsTrigger(true);
        area = areaCollider->gameObject();
        areaProbe = area->AddComponent<ContactProbe>();
        player = Make("Player", Vec3(-4.f, 0.f, 0.f));
        playerCollider = player->AddComponent<CapsuleCollider>(0.5f, 2.f);
        body = player->AddComponent<Rigidbody>();
        body->SetUseGravity(false);
        playerProbe = player->AddComponent<ContactProbe>();
    }
    // Puts the player inside the area and lets the contact start.
    void StandInside() {
        player->transform()->SetPosition(Vec3(0.f));
        FixedSteps(2);
        ASSERT_EQ(playerProbe->log, (Log{"Enter:Area"}));
        ASSERT_EQ(areaProbe->log, (Log{"Enter:Player"}));
        playerProbe->log.clear();
        areaProbe->log.clear();
    }

public:
    BoxCollider* areaCollider = nullptr;
    GameObject* area = nullptr;
    ContactProbe* areaProbe = nullptr;
    GameObject* player = nullptr;
    CapsuleCollider* playerCollider = nullptr;
    Rigidbody* body = nullptr;
    ContactProbe* playerProbe = nullptr;
};

TEST_F(Triggers, WalkingThroughGivesOneEnterAndOneExitOnBothSides) {
    player->AddComponent<Walker>();
    FixedSteps(100);  // 10 units: from x = -4 to x = 6, through the area
    EXPECT_GT(player->transform()->position().x, 5.f);
    EXPECT_EQ(playerProbe->log, (Log{"Enter:Area", "Exit:Area"}));
    EXPECT_EQ(areaProbe->log, (Log{"Enter:Player", "Exit:Player"}));
    // Overlap lasts while the capsule (radius 0.5) is within 1.5 of the centre: 3 units at 0.1 per step.
    EXPECT_NEAR(playerProbe->triggerStays, 30, 2);
    EXPECT_EQ(playerProbe->triggerStays, areaProbe->triggerStays);
    EXPECT_EQ(World().ContactCount(), 0);
}

TEST_F(Triggers, StaticCollidersWithoutABodyDoNotTrigger) {
    Destroy(body);
    FixedSteps(1);
    player->transform()->SetPosition(Vec3(0.f));
    FixedSteps(3);
    EXPECT_TRUE(playerProbe->log.empty());
    EXPECT_TRUE(areaProbe->log.empty());
}

// Leaving the world ends the contact at once, with an exit to every receiver still
// active and enabled; nothing more follows in later steps; coming back re-enters.
struct LeaveCase {
    const char* name;
    void (*leave)(Triggers&);
    void (*comeBack)(Triggers&);
    bool exitsAtOnce;  // false: only once the frame ends (deferred destruction)
    Log playerGets;
    Log areaGets;
};

class LeavingTheWorld : public Triggers, public ::testing::WithParamInterface<LeaveCase> {};

TEST_P(LeavingTheWorld, SendsExitOnceToActiveReceivers) {
    const LeaveCase& c = GetParam();
    StandInside();
    Ref<ContactProbe> areaLog(areaProbe);  // the area may be destroyed
    auto areaGot = [&] { return areaLog ? areaLog->log : Log{}; };
    c.leave(*this);
    if (!c.exitsAtOnce) {
        EXPECT_TRUE(playerProbe->log.empty());
        StepFrames(1);
    }
    EXPECT_EQ(playerProbe->log, c.playerGets);
    EXPECT_EQ(areaGot(), c.areaGets);
    FixedSteps(3);
    EXPECT_EQ(playerProbe->log, c.playerGets) << "no second exit";
    EXPECT_EQ(areaGot(), c.areaGets);
    if (c.comeBack) {
        c.comeBack(*this);
        FixedSteps(2);
        EXPECT_EQ(playerProbe->log.back(), "Enter:Area");
    }
}

INSTANTIATE_TEST_SUITE_P(
    Rule, LeavingTheWorld,
    ::testing::Values(LeaveCase{"AreaColliderOff", [](Triggers& t) { t.areaCollider->SetEnabled(false); },
                                [](Triggers& t) { t.areaCollider->SetEnabled(true); }, true, Log{"Exit:Area"},
                                Log{"Exit:Player"}},
                      LeaveCase{"AreaDeactivated", [](Triggers& t) { t.area->SetActive(false); },
                                [](Triggers& t) { t.area->SetActive(true); }, true, Log{"Exit:Area"}, Log{}},
                      LeaveCase{"AreaDestroyed", [](Triggers& t) { Destroy(t.area); }, nullptr, false,
                                Log{"Exit:Area"}, Log{}},
                      LeaveCase{"PlayerColliderOff", [](Triggers& t) { t.playerCollider->SetEnabled(false); },
                                [](Triggers& t) { t.playerCollider->SetEnabled(true); }, true,
                                Log{"Exit:Area"}, Log{"Exit:Player"}},
                      LeaveCase{"PlayerDeactivated", [](Triggers& t) { t.player->SetActive(false); }, nullptr,
                                true, Log{}, Log{"Exit:Player"}},
                      LeaveCase{"TriggerFlagOff", [](Triggers& t) { t.areaCollider->SetIsTrigger(false); },
                                nullptr, true, Log{"Exit:Area"}, Log{"Exit:Player"}}),
    [](const ::testing::TestParamInfo<LeaveCase>& i) { return std::string(i.param.name); });

TEST_F(Triggers, ExitCausedInsideAnEnterFollowsThatEnterForEveryReceiver) {
    auto* second = player->AddComponent<ContactProbe>();
    playerProbe->onEnter = [this](Collider&) { area->SetActive(false); };
    player->transform()->SetPosition(Vec3(0.f));
    FixedSteps(2);
    EXPECT_EQ(playerProbe->log, (Log{"Enter:Area", "Exit:Area"}));
    EXPECT_EQ(second->log, (Log{"Enter:Area", "Exit:Area"}));
    EXPECT_EQ(World().ContactCount(), 0);
}

TEST_F(Triggers, RemovingTheBodyTurnsThePlayerStaticAndEndsTheContactNextStep) {
    StandInside();
    Destroy(body);
    StepFrames(1);  // the body goes at the end of this frame
    FixedSteps(2);
    EXPECT_EQ(playerProbe->log, (Log{"Exit:Area"}));
    EXPECT_EQ(areaProbe->log, (Log{"Exit:Player"}));
}

TEST_F(Triggers, ATriggerOnAChildFollowsTheBodyAndReportsToTheBodyObject) {
    // A pickup sensor below the player's root, with the body on the root, away from the area.
    player->transform()->SetPosition(Vec3(-4.f, 0.f, -10.f));
    GameObject* sensor = GameObject::Create("Sensor", player->transform());
    sensor->transform()->SetLocalPosition(Vec3(0.f, 0.f, 3.f));
    auto* sensorCollider = sensor->AddComponent<SphereCollider>(0.5f);
    sensorCollider->SetIsTrigger(true);
    EXPECT_EQ(sensorCollider->attachedRigidbody(), body);
    auto* token = Sphere("Token", Vec3(0.f, 0.f, -7.f), 0.25f);
    auto* tokenProbe = token->gameObject()->AddComponent<ContactProbe>();
    body->SetVelocity(Vec3(10.f, 0.f, 0.f));
    FixedSteps(10);  // x from -4 to -2: the sensor has not reached the token yet
    EXPECT_TRUE(tokenProbe->log.empty());
    FixedSteps(15);
    EXPECT_EQ(tokenProbe->log.front(), "Enter:Sensor");
    // The body's object hears its part's contacts.
    EXPECT_EQ(playerProbe->log, (Log{"Enter:Token", "Exit:Token"}));
}

// Tree leaves reach ahead of moving colliders, so pairs may exist before the
// shapes touch: a trigger without a body crept up on the player by small moves
// (each well inside its leaf) must enter when the shapes first overlap, and
// leave as soon as they part, both ways and in queries too.
TEST_F(Triggers, ACreepingStaticTriggerEntersAndLeavesWhereTheShapesMeet) {
    body->SetIsKinematic(true);  // stays awake, as the game's movers do
    constexpr float kStep = 0.02f;
    int enteredAt = -1, leftAt = -1;
    // The box's left face starts at x = -1, the capsule's right side is at -3.5.
    for (int i = 1; i <= 200 && enteredAt < 0; ++i) {
        area->transform()->SetPosition(Vec3(-kStep * static_cast<float>(i), 0.f, 0.f));
        FixedSteps(1);
        if (!areaProbe->log.empty()) enteredAt = i;
    }
    EXPECT_NEAR(static_cast<float>(enteredAt) * kStep, 2.5f, 2.5f * kStep);
    EXPECT_EQ(areaProbe->log, (Log{"Enter:Player"}));
    EXPECT_EQ(playerProbe->log, (Log{"Enter:Area"}));
    const float x = area->transform()->position().x;
    for (int i = 1; i <= 50 && leftAt < 0; ++i) {
        area->transform()->SetPosition(Vec3(x + kStep * static_cast<float>(i), 0.f, 0.f));
        FixedSteps(1);
        if (areaProbe->log.size() > 1) leftAt = i;
    }
    EXPECT_GE(leftAt, 1);
    EXPECT_LE(leftAt, 2);
    EXPECT_EQ(areaProbe->log, (Log{"Enter:Player", "Exit:Player"}));
    // Queries see the box where it is, not where its leaf reaches (ahead, along +x).
    Collider* found[2] = {};
    const Vec3 at = area->transform()->position();
    EXPECT_EQ(Physics::OverlapSphere(at + Vec3(1.1f, 0.f, 0.f), 0.05f, found), 0);
    EXPECT_EQ(Physics::OverlapSphere(at + Vec3(0.95f, 0.f, 0.f), 0.05f, found), 1);
}

}  // namespace
}  // namespace engine::test
