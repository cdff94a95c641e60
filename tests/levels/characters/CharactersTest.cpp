/*
 * Checks that the animator controllers offer the names the game asks for and that the built
 * player, worker, alien and boss models play them. The first half loads each controller from a
 * table of expected names and compares parameters, states, clips and events, with no model
 * involved. The second half builds models, sets animator parameters, steps time and then looks at
 * current states, received events and the positions of hands and muzzles. Message receivers on the
 * models and a log sink in the fixture gather what happened, so they are in place before time is
 * stepped.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "levels/characters/AlienModel.h"
#include "levels/characters/BossModel.h"
#include "levels/characters/PlayerModel.h"
#include "levels/characters/WorkerModel.h"
#include "platform/anim/Animator.h"
#include "platform/anim/Rig.h"
#include "platform/anim/TwoBoneIKConstraint.h"
#include "platform/log/Log.h"
#include "platform/scene/Behaviour.h"
#include "platform/scene/GameObject.h"
#include "support/EngineTest.h"

namespace {

using namespace engine;

// --------------------------------------------------------------- the names the game relies on

struct ControllerNames {
    const char* controller;
    std::vector<const char*> parameters;
    std::vector<const char*> states;  // "<layer>.<state>"
    std::vector<const char*> clips;
    // The full set: an event found in the played clips but absent here fails the test, whereas the
    // lists above name only what must be there.
    std::vector<const char*> events;
};

// One test runs per row, named after its controller, so the names must be unique and made of
// letters, digits and underscores.
const ControllerNames kControllers[] = {
    {"PlayerBase",
     {"isRun", "isFly", "isNormalIdle", "isLowerBodyActive", "speed"},
     {"Base.Idle", "Base.Run", "Base.NormalIdle", "Base.Space_Jump", "Base.Fly", "LowerBody.Empty"},
     {"Space_Jump"},
     {"RotateLeft", "RotateRight", "PlayFootStepSmokeParticle"}},
    {"PlayerSurvivor",
     {"speed", "input", "useSecondHand", "shooting", "death"},
     {"Base.Flight", "Base.Dying", "Arms.Shoot", "Arms.Shoot_TwoHands"},
     {"Dying"},
     {}},
    {"Worker",
     {"isWalk", "isDigging"},
     {"Base.Worker_Idle", "Base.Walk", "Base.Dig"},
     {},
     {"PlayAxeSparkleParticle"}},
    {"CagedWorker", {"Excited"}, {"Base.Caged_Idle", "Base.Excited"}, {}, {}},
    {"Alien_Melee", {"isAttacking", "Speed"}, {"Base.Walk", "Base.Attack"}, {}, {}},
    {"Alien_MeleeWeapon", {"isAttacking", "Speed"}, {"Base.Walk", "Base.Attack"}, {}, {}},
    {"Alien_Ranged", {"isAttacking", "Speed"}, {"Base.Walk", "Base.Attack"}, {}, {"Fire"}},
    {"Alien_Passive", {"isAttacking", "Speed"}, {"Base.Walk"}, {}, {}},
    {"Boss",
     {"isAttacking"},
     {"Base.Walk", "Base.Attack"},
     {"Attack"},
     {"ThrowFirstProjectiles", "ThrowSecondProjectiles"}},
};

// gtest finds this overload through the argument's namespace and prints the controller's name for
// a failing parameter instead of its raw bytes.
void PrintTo(const ControllerNames& c, std::ostream* os) {
    *os << c.controller;
}

class Controllers : public test::EngineTest, public ::testing::WithParamInterface<ControllerNames> {};

TEST_P(Controllers, LoadCleanlyWithTheNamesTheGameUses) {
    const ControllerNames& want = GetParam();
    auto c = AnimatorController::Load(want.controller);
    ASSERT_NE(c, nullptr);
    EXPECT_TRUE(errors.empty()) << errors.front();
    for (const char* p : want.parameters) EXPECT_GE(c->FindParameter(AnimHash(p)), 0) << p;
    for (std::string s : want.states) {
        // The part before the dot is the layer, but the hash takes the whole string: "Arms.Shoot"
        // is looked up in layer Arms by the hash of "Arms.Shoot".
        const auto dot = s.find('.');
        const int layer = c->FindLayer(s.substr(0, dot));
        ASSERT_GE(layer, 0) << s;
        EXPECT_GE(c->FindState(layer, AnimHash(s)), 0) << s;
    }
    for (const char* clip : want.clips) EXPECT_GT(c->ClipLength(clip), 0.f) << clip;
    // Events of the clips the states play (a shared clip library may hold others).
    std::vector<std::string> events;
    auto collect = [&](int clip) {
        for (const auto& e : c->clips()[static_cast<size_t>(clip)]->events()) events.push_back(e.function);
    };
    for (const auto& layer : c->layers())
        for (const auto& s : layer.states) {
            // A state can play a clip of its own or a blend of several; a negative index means it
            // has none of its own. A clip used by two states is collected twice, which does not
            // matter to the membership tests below.
            if (s.clip >= 0) collect(s.clip);
            for (const auto& m : s.blend) collect(m.clip);
        }
    for (const char* e : want.events)
        EXPECT_NE(std::find(events.begin(), events.end(), e), events.end()) << e;
    // Nothing else: a misspelt event would call nobody.
    for (const auto& e : events)
        EXPECT_NE(std::find_if(want.events.begin(), want.events.end(), [&](const char* w) { return e == w; }),
                  want.events.end())
            << e;
}

INSTANTIATE_TEST_SUITE_P(Shipped, Controllers, ::testing::ValuesIn(kControllers),
                         [](const auto& info) { return std::string(info.param.controller); });

// --------------------------------------------------------------- the prefabs play them

class Receiver : public Behaviour {
public:
    explicit Receiver(std::vector<std::string> names) : names_(std::move(names)) {}
    void Awake() override {
        for (const auto& n : names_) AddMessageHandler(n, [this, n] { got.push_back(n); });
    }
    int Count(const std::string& n) const { return static_cast<int>(std::count(got.begin(), got.end(), n)); }
    // In order of arrival and never cleared, so counts run from the start of the test.
    std::vector<std::string> got;

private:
    std::vector<std::string> names_;
};

class Characters : public test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // Set before a model is built, so that warnings raised while building are caught too. The
        // line is only a view, so it is copied into a string that can be read at the end.
        Log::SetSink([this](LogLevel level, std::string_view line) {
            if (level >= LogLevel::Warning) problems.emplace_back(line);
        });
    }
    std::vector<std::string> problems;  // warnings and errors: unbound bones, events nobody receives
};

TEST_F(Characters, EveryPrefabBindsItsBonesAndPlaysEveryState) {
    std::vector<Animator*> all;
    std::vector<Receiver*> receivers;
    auto add = [&](GameObject* model, Animator* a, std::vector<std::string> events) {
        // The order of these calls fixes the indices used below: 0 base player, 1 survivor player,
        // 2 worker, 3 caged worker, 3 + n for alien n, and the three bosses last.
        receivers.push_back(model->AddComponent<Receiver>(std::move(events)));
        all.push_back(a);
    };
    auto pb = PlayerModel::Build(PlayerModel::Level::Base);
    add(pb.model, pb.animator, {"RotateLeft", "RotateRight", "PlayFootStepSmokeParticle"});
    auto ps = PlayerModel::Build(PlayerModel::Level::Survivor);
    add(ps.model, ps.animator, {});
    auto w = WorkerModel::Build();
    add(w.model, w.animator, {"PlayAxeSparkleParticle"});
    auto cw = WorkerModel::BuildCaged();
    add(cw.model, cw.animator, {});
    std::vector<AlienModel> aliens;
    for (int n = 1; n <= AlienModel::kNumbers; ++n) {
        aliens.push_back(AlienModel::BuildNumber(n));
        // Each alien listens for Fire, not just the ranged kind, so that a count of 0 for the
        // others means something.
        add(aliens.back().model, aliens.back().animator, {"Fire"});
    }
    std::vector<BossModel> bosses;
    for (auto look : {BossModel::Look::Fire, BossModel::Look::Poison, BossModel::Look::Electric}) {
        bosses.push_back(BossModel::Build(look));
        add(bosses.back().model, bosses.back().animator, {"ThrowFirstProjectiles", "ThrowSecondProjectiles"});
    }
    StepSeconds(0.5);

    // Walk, run, dig, attack, fly: every state the game asks for.
    pb.animator->SetBool("isRun", true);
    ps.animator->SetBool("shooting", true);
    ps.animator->SetFloat("input", 2.f);
    w.animator->SetBool("isDigging", true);
    cw.animator->SetTrigger("Excited");
    for (auto& a : aliens) a.animator->SetBool("isAttacking", true);
    for (auto& b : bosses) b.animator->SetBool("isAttacking", true);
    StepSeconds(2.4);
    EXPECT_TRUE(pb.animator->GetCurrentAnimatorStateInfo(0).IsName("Run"));
    EXPECT_TRUE(w.animator->GetCurrentAnimatorStateInfo(0).IsName("Dig"));
    EXPECT_TRUE(cw.animator->GetCurrentAnimatorStateInfo(0).IsName("Excited"));
    EXPECT_TRUE(ps.animator->GetCurrentAnimatorStateInfo(1).IsName("Shoot"));
    // A run of 0.6 s loops steps left and right; the dig (1.2 s) strikes twice in 2.4 s.
    EXPECT_NEAR(receivers[0]->Count("RotateLeft"), 4, 1);
    // Smoke belongs to each step, left or right, so this sum must match exactly, whatever the
    // tolerance on the left steps alone.
    EXPECT_EQ(receivers[0]->Count("PlayFootStepSmokeParticle"),
              receivers[0]->Count("RotateLeft") + receivers[0]->Count("RotateRight"));
    EXPECT_EQ(receivers[2]->Count("PlayAxeSparkleParticle"), 2);
    for (int n = 1; n <= AlienModel::kNumbers; ++n)
        EXPECT_EQ(receivers[3 + static_cast<size_t>(n)]->Count("Fire"),
                  AlienModel::KindOfNumber(n) == AlienModel::Kind::Ranged ? 1 : 0)
            << "Alien_" << n;
    for (size_t b = 0; b < bosses.size(); ++b) {
        const Receiver* r = receivers[receivers.size() - 3 + b];
        EXPECT_EQ(r->Count("ThrowFirstProjectiles"), 1);
        EXPECT_EQ(r->Count("ThrowSecondProjectiles"), 1);
    }

    pb.animator->SetBool("isFly", true);
    ps.animator->SetTrigger("death");
    StepSeconds(2.0);
    EXPECT_TRUE(pb.animator->GetCurrentAnimatorStateInfo(0).IsName("Fly"));
    EXPECT_TRUE(ps.animator->GetCurrentAnimatorStateInfo(0).IsName("Dying"));
    // Covers the whole test from the first build on. front() is evaluated only when the check
    // fails, and then the list has an entry.
    EXPECT_TRUE(problems.empty()) << problems.front();
}

TEST_F(Characters, SecondHandReachesTheGripOfEveryTwoHandedWeapon) {
    auto p = PlayerModel::Build(PlayerModel::Level::Survivor);
    p.secondHandIK->weight = 1.f;
    p.animator->SetBool("useSecondHand", true);
    Transform* hand = p.model->transform()->Find("PlayerMesh/StepLean/Hips/Spine/Chest/ArmL/ForearmL/HandL");
    Transform* grip = p.secondHandIK->target.Get();
    ASSERT_NE(hand, nullptr);
    ASSERT_NE(grip, nullptr);
    for (bool shooting : {false, true}) {
        // Tried first without and then with shooting, as the aim moves the weapon and its grip;
        // the hand has to follow in both poses.
        p.animator->SetBool("shooting", shooting);
        p.aimRig->weight = shooting ? 1.f : 0.f;
        p.targetDirection->SetPosition(p.model->transform()->position() + Vec3(1.5f, 1.2f, 4.f));
        StepSeconds(1.0);
        EXPECT_LT(glm::distance(hand->position(), grip->position()), 0.01f) << "shooting " << shooting;
    }
}

TEST_F(Characters, AimPointsEveryMuzzleAtTheTarget) {
    auto p = PlayerModel::Build(PlayerModel::Level::Survivor);
    p.aimRig->weight = 1.f;
    p.animator->SetBool("shooting", true);
    for (int w = 0; w < PlayerModel::kWeaponCount; ++w) {
        for (int k = 0; k < PlayerModel::kWeaponCount; ++k)
            p.weapons[static_cast<size_t>(k)]->SetActive(k == w);
        // Weapons from index 2 on are held with both hands; the animator flag and the IK weight
        // are switched together for them.
        const bool twoHanded = w >= 2;
        p.animator->SetBool("useSecondHand", twoHanded);
        p.secondHandIK->weight = twoHanded ? 1.f : 0.f;
        for (Vec3 target : {Vec3(0.f, 0.9f, 6.f), Vec3(2.f, 2.f, 5.f), Vec3(-1.5f, 0.2f, 4.f)}) {
            p.targetDirection->SetPosition(target);
            // The pose carries over from the previous target or weapon, so it gets time to settle
            // before it is measured.
            StepSeconds(0.6);
            Transform* m = p.muzzles[static_cast<size_t>(w)];
            const Vec3 barrel = m->forward();
            // Measured from the muzzle and not from the body, as the muzzle's own offset shifts
            // the line to a near target. The limit of 12 degrees allows a miss of about 1.3 units
            // at a distance of 6.
            const Vec3 toTarget = glm::normalize(target - m->position());
            EXPECT_LT(math::Angle(barrel, toTarget), 12.f)
                << PlayerModel::kWeaponNames[w] << " at " << target.x;
        }
    }
}

}  // namespace
