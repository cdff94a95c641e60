#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "EconomyFixture.h"
#include "base/economy/WorkerController.h"
#include "base/economy/WorkerStates.h"
#include "core/EventManager.h"

namespace {

class Workers : public EconomyTest {
protected:
    std::vector<WorkerController*> Active() {
        std::vector<WorkerController*> out;
        for (auto& ref : manager->WorkerControllers)
            if (ref && ref->gameObject()->activeInHierarchy()) out.push_back(ref.Get());
        return out;
    }
    static char Letter(WorkerController* w) {
        IState* s = w->CurrentState();
        if (!s) return '-';
        if (s == w->WorkerDiggingState.get()) return 'D';
        if (s == w->WorkerReturnMiningAreaState.get()) return 'R';
        if (s == w->WorkerWalkState.get()) return 'W';
        if (s == w->WorkerIdleState.get()) return 'I';
        if (s == w->WorkerDoNothingState.get()) return 'N';
        return 'G';
    }
};

// On the sphere all the way: dig, carry to the stack area, walk back, dig again.
TEST_F(Workers, WalkOnTheSphereToTheirSpotsAndCycleDigStackDig) {
    SetWorkers(3);
    control(MiningAreaType::AREA_2).isAreaUnlocked = true;
    Load();
    const auto workers = Active();
    ASSERT_EQ(workers.size(), 3u);
    std::map<WorkerController*, std::string> trail;
    const float stand = BaseLevelScene::kPlanetRadius + workers[0]->standOffset;
    for (int frame = 0; frame < 60 * 45; ++frame) {
        runtime().Step(dt);
        for (WorkerController* w : workers) {
            const float r = glm::length(w->transform()->position());
            ASSERT_NEAR(r, stand, 0.1f) << w->gameObject()->name() << " frame " << frame;
            const char c = Letter(w);
            std::string& t = trail[w];
            if (t.empty() || t.back() != c) t.push_back(c);
            if (c == 'D' && t.size() > 2) {  // digging after a walk: at the own spot
                ASSERT_LT(w->FlatDistanceTo(w->TargetPointHolder.Get()),
                          WorkerWalkState::kArriveDistance + 0.1f);
            }
        }
    }
    for (WorkerController* w : workers) {
        SCOPED_TRACE(trail[w]);
        EXPECT_NE(trail[w].find("DRWDRWD"), std::string::npos) << "two full trips";
    }
}

TEST_F(Workers, NewSpotWhileDiggingAndTheJumpIntoSpace) {
    SetWorkers(2);
    data().money = 1000.f;
    Load();
    StepSeconds(3.1);  // past every random start delay: all dig
    auto workers = Active();
    ASSERT_EQ(workers.size(), 2u);
    for (WorkerController* w : workers) ASSERT_EQ(Letter(w), 'D');

    // A new area opens: every worker gets a fresh spot and walks there; the old digging wait has no effect.
    manager->UnlockTheArea(PlanetType::PLANET_1, MiningAreaType::AREA_2);
    for (WorkerController* w : workers) EXPECT_EQ(Letter(w), 'W');
    const std::string a = workers[0]->TargetPointHolder->parent()->gameObject()->name();
    const std::string b = workers[1]->TargetPointHolder->parent()->gameObject()->name();
    EXPECT_NE(a, b) << "spread over the two areas";

    // The jump into space freezes the crew; a stale wait does not move them.
    StepSeconds(1.0);
    EventManager::OnSetAllWorkersEmpty.Raise();
    const engine::Vec3 p0 = workers[0]->transform()->position();
    StepSeconds(6.0);
    for (WorkerController* w : workers) EXPECT_EQ(Letter(w), 'N');
    EXPECT_LT(glm::length(workers[0]->transform()->position() - p0), 0.05f);
}

TEST_F(Workers, UpgradeSpeedsThemUpAndTheRocketTakesThem) {
    SetWorkers(1);
    Load();
    StepSeconds(3.1);
    WorkerController* w = Active().at(0);
    const float speed = w->WorkerSpeed, dig = w->WorkerWorkingSpeed;
    manager->UpgradeMiningArea();
    EXPECT_GT(w->WorkerSpeed, speed);
    EXPECT_LT(w->WorkerWorkingSpeed, dig);

    engine::Transform* rocket = Find("Spots/Spot_Rocket");
    ASSERT_NE(rocket, nullptr);
    const float upgraded = w->WorkerSpeed;
    EventManager::OnGoToTheRocket.Raise(rocket);
    EXPECT_EQ(Letter(w), 'G');
    EXPECT_FLOAT_EQ(w->WorkerSpeed, upgraded * 5.f);
    StepSeconds(12.0);
    EXPECT_EQ(w->transform()->localScale(), engine::Vec3(0.f)) << "vanished into the rocket";

    // After a landing the worker comes out at the rocket and walks to its own spot.
    EventManager::OnWorkerLandTheRocket.Raise(rocket, 2.f);
    EXPECT_EQ(Letter(w), 'N');
    StepSeconds(2.f + 4.f + 0.2f);
    EXPECT_EQ(Letter(w), 'W');
    EXPECT_EQ(w->transform()->localScale(), engine::Vec3(1.f));
}

}  // namespace

namespace {

// A worker rescued during the scene has never started when an area opens: it
// takes its spot as a start-up target and joins the cycle.
TEST_F(Workers, RescuedDuringTheSceneJoinsWhenAnAreaOpens) {
    SetWorkers(1);
    Load();
    SetWorkers(2);
    manager->UnlockTheArea(PlanetType::PLANET_1, MiningAreaType::AREA_2);
    WorkerController* late = manager->WorkerControllers.at(1).Get();
    ASSERT_TRUE(late->gameObject()->activeInHierarchy());
    ASSERT_TRUE(late->TargetPoint);
    StepSeconds(3.2);
    EXPECT_EQ(Letter(late), 'D');
    EXPECT_NEAR(glm::length(late->transform()->position() - late->TargetPoint->position()), late->standOffset,
                0.1f);
}

// Areas laid out with different numbers of spots: the running index wraps into the chosen list.
TEST_F(EconomyTest, DigSpotIndexWrapsIntoAShorterList) {
    auto* m = engine::GameObject::Create("Manager")->AddComponent<MineAreaManager>();
    PlanetAreaSettingsHolder holder;
    holder.PlanetType = PlanetType::PLANET_1;
    for (int area = 0; area < 2; ++area) {
        MiningPointsSettings s;
        s.MiningAreaType = area == 0 ? MiningAreaType::AREA_1 : MiningAreaType::AREA_2;
        s.isAreaUnlocked = true;
        for (int k = 0; k < (area == 0 ? 3 : 1); ++k)
            s.MiningAreaPoints.emplace_back(engine::GameObject::Create("P")->transform());
        holder.MiningPointsSettings.push_back(std::move(s));
    }
    m->MineAreaVariables.PlanetAreaSettingsHolders.push_back(std::move(holder));
    auto& areas = m->MineAreaVariables.PlanetAreaSettingsHolders[0].MiningPointsSettings;
    engine::Transform* got[4];
    for (auto*& g : got) g = m->GetNextMiningPoint();
    EXPECT_EQ(got[0], areas[0].MiningAreaPoints[0].Get());
    EXPECT_EQ(got[1], areas[1].MiningAreaPoints[0].Get()) << "index 1 wrapped into a list of one";
    EXPECT_EQ(got[2], areas[0].MiningAreaPoints[0].Get()) << "the last list (one spot) reset the index";
    for (auto* g : got) EXPECT_NE(g, nullptr);
}

}  // namespace
