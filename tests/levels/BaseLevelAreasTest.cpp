/*
 * Plays the base level's areas with a simulated player and checks what they do to the record, the
 * save file and the scene. Tests set up the record first, then load the scene, then walk the
 * player by stick or place him by hand, and step the runtime frame by frame while gauges fill.
 * Most waits are written as parts of an area's own fillDuration, so they follow a change of that
 * setting. The last test calls two areas directly, without walking, to count memory allocations
 * over many cycles.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "app/GameStartup.h"
#include "base/economy/MineAreaManager.h"
#include "base/economy/MiningCollectTriggerController.h"
#include "base/economy/PlanetFlightTriggerAreaController.h"
#include "base/economy/RescueWorkerLockCanvasController.h"
#include "base/economy/TriggerCheckAreaController.h"
#include "base/economy/TriggerSellAreaController.h"
#include "base/economy/UIUpgradePanelTriggerController.h"
#include "base/economy/WorkerSaveController.h"
#include "core/ChronometerSettingsData.h"
#include "core/DataAssets.h"
#include "core/EventManager.h"
#include "core/GameData.h"
#include "core/GameSettings.h"
#include "core/GlobalData.h"
#include "core/Money.h"
#include "core/MoneySettings.h"
#include "core/SaveManager.h"
#include "core/TransitionSettings.h"
#include "levels/BaseLevelScene.h"
#include "levels/prefabs/PlayerBasePrefab.h"
#include "platform/input/InputSystem.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/SceneManager.h"
#include "platform/services/AnalyticsSink.h"
#include "platform/services/HapticsBackend.h"
#include "platform/ui/Text.h"
#include "support/AllocationWindow.h"
#include "support/BaseLevelTest.h"
#include "ui/PlayerUpgradePanelManager.h"
#include "ui/PlayerWeaponPanelManager.h"

using engine::GameObject;
using engine::Transform;
using engine::Vec2;
using engine::Vec3;

namespace {

// The base scene's areas, with a record set up per test and walks to a point.
class BaseAreas : public BaseLevelTest {
protected:
    void SetWorkers(int n) { data().GameDataWorkersSettings[0].NumberOfWorkersRescued = n; }
    // Finds a controller below a named spot, inactive children included, since an area may be
    // hidden when a test asks for it. Gives null if the spot or the component is missing, so
    // callers check the result before use.
    template <typename T>
    T* Area(const std::string& spot) {
        Transform* s = Spot(spot);
        return s ? s->gameObject()->GetComponentInChildren<T>(true) : nullptr;
    }

    // Distance along the ground from the player to a point.
    float GroundDistance(const Vec3& target) const {
        const Vec3 p = player->transform()->position();
        const Vec3 up = glm::normalize(p);
        Vec3 d = target - p;
        // Takes away the part along the local up direction, so a target higher or lower than the
        // player's centre does not count as farther away.
        d -= up * glm::dot(d, up);
        return glm::length(d);
    }
    // Pushes the stick toward `target` until the player is within `within`,
    // then lets go. False if it takes longer than `seconds`.
    bool WalkTo(const Vec3& target, float within = 0.25f, double seconds = 12.0, bool release = true) {
        // The seconds become a number of steps at 60 per second. The distance is tested before
        // each step, so a player who already stands close enough returns true without any frame
        // passing.
        const int frames = static_cast<int>(seconds * 60.0);
        for (int i = 0; i < frames; ++i) {
            if (GroundDistance(target) < within) {
                // With release false the stick stays pushed on arrival. A timeout drops it in
                // either case.
                if (release) Stick(Vec2(0.f));
                return true;
            }
            const Vec3 local =
                glm::inverse(player->transform()->rotation()) * (target - player->transform()->position());
            Vec2 dir(local.x, local.z);
            // Right above the target the direction is almost zero, and normalising it would give
            // NaN, so the tiny vector is passed on as it is.
            if (glm::dot(dir, dir) > 1e-8f) dir = glm::normalize(dir);
            Stick(dir);
            runtime().Step(dt);
        }
        Stick(Vec2(0.f));
        return false;
    }
    // Stands the player on the ground `distance` from a spot, toward the top of the planet.
    void PutPlayerNear(Transform* spot, float distance) {
        // Works out the ground direction toward the top by removing the vertical part of the up
        // axis. At the poles that leaves nothing, and Forward takes its place.
        const Vec3 up = glm::normalize(spot->position());
        Vec3 toTop = engine::math::Up - up * glm::dot(engine::math::Up, up);
        toTop = glm::dot(toTop, toTop) > 1e-6f ? glm::normalize(toTop) : engine::math::Forward;
        const Vec3 dir = glm::normalize(spot->position() + toTop * distance);
        // The player's centre belongs kStandHeight above the surface, with his up axis pointing
        // away from the planet's centre.
        player->transform()->SetPositionAndRotation(
            dir * (BaseLevelScene::kPlanetRadius + PlayerBasePrefab::kStandHeight),
            engine::math::FromToRotation(engine::math::Up, dir));
        if (auto* rb = player->GetComponent<engine::Rigidbody>()) {
            // A standing player's body is pinned in place: let go of it for the move.
            rb->SetConstraints(engine::RigidbodyConstraints::FreezeRotation);
            // The old walking speed must not carry the player off his new place. The body then
            // gets the same pose as the transform, so that the two agree when physics runs.
            rb->SetVelocity(Vec3(0.f));
            rb->MovePosition(player->transform()->position());
            rb->MoveRotation(player->transform()->rotation());
        }
        StepFrames(2);
    }
    // A failed ASSERT here only leaves this function. The test goes on, with the failure recorded.
    void GoToTop() { ASSERT_TRUE(WalkTo(Spot("PlayerStart")->position(), 0.4f)); }

    float Income() { return data().FindIncremental(PlayerIncrementalType::INCOME)->Value; }
    // Needs a loaded scene: the manager instance and its active holder are used without a check.
    PlanetAreaSettingsHolder& Store() { return *MineAreaManager::Instance()->ActiveHolder(); }
    void SetStore(double pieces) {
        Store().TotalMiningPiece = pieces;
        // Writing the number alone would leave the count texts and the stacked pieces as they
        // were; these two events bring them up to date.
        EventManager::OnSetPieceCountUIs.Raise();
        EventManager::OnSetPiecesOnTheCollectArea.Raise();
    }
};

TEST_F(BaseAreas, CollectTakesTheWholeStoreAndTheSellAreaPaysItAtTheIncomeValue) {
    SetWorkers(0);  // no production: the store holds what the test puts there
    Load();
    auto* collect = Area<MiningCollectTriggerController>("CollectArea");
    auto* sell = Area<TriggerSellAreaController>("SellArea");
    ASSERT_TRUE(collect && sell);
    SetStore(12.7);
    EXPECT_EQ(collect->instantiatedObjects.size(), 12u) << "one stacked piece per whole piece";
    EXPECT_EQ(collect->pieceCountText->text, "12");
    // Counted while the 12 pieces lie on the stack. The same count after they have shrunk away
    // shows that returned pieces stay in existence for the next use.
    const size_t objects = runtime().ObjectCount();
    // The record may already hold parts, so the later checks add to this number instead of
    // assuming zero.
    const int carried = data().MeteorParts;

    ASSERT_TRUE(WalkTo(collect->transform()->position()));
    EXPECT_EQ(data().MeteorParts, carried + 12) << "the 0.7 of a piece is lost";
    EXPECT_EQ(Store().TotalMiningPiece, 0.0);
    EXPECT_EQ(data().FindMineSettings(PlanetType::PLANET_1)->TotalMiningPiece, 0.0);
    EXPECT_TRUE(collect->instantiatedObjects.empty());
    EXPECT_EQ(collect->pieceCountText->text, "0");
    StepSeconds(0.4);  // the pieces shrink away and go back to the pool
    EXPECT_EQ(runtime().ObjectCount(), objects) << "pieces are lent and given back, never made";

    const float money = data().money;
    ASSERT_TRUE(WalkTo(sell->transform()->position()));
    // The gauge began to fill during the walk in, so it is somewhat past half after this wait. The
    // second half and the extra 0.1 s then carry it safely over the end.
    StepSeconds(sell->fillDuration * 0.5);
    EXPECT_EQ(data().money, money) << "nothing is sold before the gauge is full";
    StepSeconds(sell->fillDuration * 0.5 + 0.1);
    // Every carried part is paid, not just the collected ones: with 3 carried before and an income
    // value of 2, the sale adds 15 * 2 = 30.
    EXPECT_FLOAT_EQ(data().money, money + static_cast<float>(carried + 12) * Income());
    EXPECT_EQ(data().MeteorParts, 0);
}

TEST_F(BaseAreas, ASaleNeedsAFullHoldAndHappensOncePerVisit) {
    Load();
    auto* sell = Area<TriggerSellAreaController>("SellArea");
    ASSERT_NE(sell, nullptr);
    data().MeteorParts = 10;
    const float money = data().money;
    ASSERT_TRUE(WalkTo(sell->transform()->position()));
    StepSeconds(sell->fillDuration * 0.2);
    const float reached = sell->currentFillAmount;
    // A hold of 20 % gives more than 0.3 because the walk from the edge to the middle has filled
    // the gauge too.
    EXPECT_GT(reached, 0.3f);
    GoToTop();
    StepSeconds(sell->fillDuration);
    EXPECT_EQ(sell->currentFillAmount, 0.f) << "the gauge runs back when the player leaves";
    EXPECT_EQ(data().money, money);
    EXPECT_EQ(data().MeteorParts, 10);

    ASSERT_TRUE(WalkTo(sell->transform()->position()));
    StepSeconds(sell->fillDuration + 0.2);
    EXPECT_FLOAT_EQ(data().money, money + 10.f * Income());
    // New parts without a new entry: they must stay unsold for the 3 seconds, and be sold on the
    // next visit. That is why the last check expects 10 + 4 = 14 parts in total.
    data().MeteorParts = 4;  // picked up somehow while standing there
    StepSeconds(3.0);
    EXPECT_FLOAT_EQ(data().money, money + 10.f * Income()) << "no second sale without leaving";
    GoToTop();
    ASSERT_TRUE(WalkTo(sell->transform()->position()));
    StepSeconds(sell->fillDuration + 0.2);
    EXPECT_FLOAT_EQ(data().money, money + 14.f * Income());
}

// The spot is the name looked up in the scene and also the suffix of the test's name; the type
// picks which panel manager is asked.
struct PanelCase {
    const char* spot;
    OpenPanelType type;
};

class PanelAreas : public BaseAreas, public ::testing::WithParamInterface<PanelCase> {
protected:
    bool Weapons() const { return GetParam().type == OpenPanelType::PLAYER_WEPAONS; }
    // The two panels have separate managers with separate flags, so the parameter decides which
    // one is read. The scene must be loaded first.
    bool Open() {
        return Weapons() ? PlayerWeaponPanelManager::Instance()->IsPanelOpen
                         : PlayerUpgradePanelManager::Instance()->isPanelOpen;
    }
    void Close() {
        StepSeconds(1.0);  // the panel takes its close only once it has opened
        if (Weapons())
            PlayerWeaponPanelManager::Instance()->ClosePlayerWeaponUpgradePanel();
        else
            PlayerUpgradePanelManager::Instance()->ClosePlayerUpgradePanel();
        StepSeconds(0.5);
    }
};

TEST_P(PanelAreas, OpenOnlyAfterTheStickIsLetGoAndOncePerVisit) {
    Load();
    auto* panel = Area<UIUpgradePanelTriggerController>(GetParam().spot);
    ASSERT_NE(panel, nullptr);
    ASSERT_EQ(panel->openPanelType, GetParam().type);
    const Vec3 centre = panel->transform()->position();

    // Partial hold: nothing.
    ASSERT_TRUE(WalkTo(centre));
    // Together with the walk in, a hold of 30 % must stay short of a full gauge, or the panel
    // would open here and spoil the check.
    StepSeconds(panel->fillDuration * 0.3);
    GoToTop();
    StepSeconds(panel->fillDuration);
    EXPECT_FALSE(Open());

    // Full gauge while still pushing the stick: the panel waits for the release.
    ASSERT_TRUE(WalkTo(centre, 0.6f));
    // No distance is below 0, so this walk never arrives: it steers back to the centre for the
    // whole time and keeps the stick in use while the gauge fills. Its false result is expected
    // and ignored. WalkTo lets go of the stick at the timeout, but the checks that follow run
    // before the next Step.
    WalkTo(centre, 0.f, panel->fillDuration + 0.5, false);
    EXPECT_GE(panel->currentFillAmount, 1.f);
    EXPECT_FALSE(Open());
    Stick(Vec2(0.f));
    StepFrames(4);
    EXPECT_TRUE(Open());
    Close();
    // The player still stands in the area with the stick loose, which would open the panel again
    // if a visit were not limited to one opening.
    StepSeconds(2.0);
    EXPECT_FALSE(Open()) << "once per visit";

    // Full gauge, then leaving before letting go: nothing opens.
    GoToTop();
    ASSERT_TRUE(WalkTo(centre, 0.6f));
    WalkTo(centre, 0.f, panel->fillDuration + 0.3, false);
    // GoToTop sets a new stick direction before its first step, so no frame runs with the stick
    // loose while the player is inside. He lets go only at the start point, outside the area.
    GoToTop();
    StepSeconds(1.0);
    EXPECT_FALSE(Open());

    // Back again, standing still: it opens again.
    ASSERT_TRUE(WalkTo(centre));
    StepSeconds(panel->fillDuration + 0.2);
    EXPECT_TRUE(Open());
}

// The spot names contain only letters, as the names of parameterised tests need, and they differ,
// so the two cases stay apart in the results.
INSTANTIATE_TEST_SUITE_P(Both, PanelAreas,
                         ::testing::Values(PanelCase{"UpgradePanelArea", OpenPanelType::PLAYER_INCREMENTALS},
                                           PanelCase{"WeaponPanelArea", OpenPanelType::PLAYER_WEPAONS}),
                         [](const auto& info) { return std::string(info.param.spot); });

TEST_F(BaseAreas, JumpAreaLiftsThePlayerOffAndOpensTheSurvivorLevelOnce) {
    Load();
    auto* jump = Area<TriggerCheckAreaController>("JumpPad");
    ASSERT_NE(jump, nullptr);
    const Vec3 pad = jump->transform()->position();

    // Leaving at 90 %: the gauge runs back; coming back continues from where it is.
    ASSERT_TRUE(WalkTo(pad));
    while (jump->currentFillAmount < 0.6f) runtime().Step(dt);
    EXPECT_TRUE(jump->isPlayerInsideTrigger);
    // The gauge stands a little over 0.6 and may still rise until the player crosses the edge; it
    // must not be full by then.
    GoToTop();
    EXPECT_FALSE(jump->isPlayerInsideTrigger);
    EXPECT_FALSE(jump->isFilledComplete);
    ASSERT_TRUE(WalkTo(pad));
    // Read on arrival, after the gauge has sunk during the absence and risen again on the way in.
    // It should be neither empty nor nearly full, or the timing below would prove little.
    const float resumed = jump->currentFillAmount;
    EXPECT_GT(resumed, 0.f);
    EXPECT_LT(resumed, 0.9f);
    int frames = 0;
    while (!jump->isFilledComplete && frames < 600) {
        runtime().Step(dt);
        ++frames;
    }
    ASSERT_TRUE(jump->isFilledComplete);
    // From 0.4, for example, the rest must take 0.6 of fillDuration. A gauge that started over
    // would need the whole time.
    EXPECT_NEAR(frames * dt, (1.f - resumed) * jump->fillDuration, 0.05f)
        << "continues from the current value";

    // The planet's centre is the origin, so the length of the position serves as the height.
    const float height = glm::length(player->transform()->position());
    // The two waits add up to 2.9 s and close in on the switch from both sides: not yet at 2.7 s,
    // done at 2.9 s.
    StepSeconds(2.7);
    EXPECT_GT(glm::length(player->transform()->position()), height + 1.f) << "the player lifts off";
    EXPECT_EQ(data().ActiveLevel, LevelNames::BaseLevel_1);
    StepSeconds(0.2);
    EXPECT_EQ(data().ActiveLevel, LevelNames::SurvivorLevel_1) << "about 2.8 s after the full gauge";
    EXPECT_EQ(data().levelValue, jump->nextLevelIndex);
    // The level flow saved the change before loading.
    GameData saved;
    SaveManager::LoadData(saved);
    EXPECT_EQ(saved.ActiveLevel, LevelNames::SurvivorLevel_1);
    StepSeconds(4.0);
    EXPECT_EQ(runtime().Scenes().ActiveSceneName(), "SurvivorLevel_1");
}

TEST_F(BaseAreas, RocketAreaWantsAllThreePartsAndLaunchesOnce) {
    // A whole rocket: every part won and the award count full.
    for (auto& part : data().WillOpenPartSettings) part.IsGainedPart = part.IsAlmostOpened = true;
    data().AwardPartCount = 3;
    for (auto& part : data().WillOpenPartSettings) part.IsGainedPart = part.IsAlmostOpened = true;
    Load();
    auto* launch = Area<PlanetFlightTriggerAreaController>("Rocket");
    ASSERT_NE(launch, nullptr);
    ASSERT_TRUE(launch->gameObject()->activeInHierarchy()) << "the whole rocket shows its launch area";

    // Lowered only after loading, so the launch area is already showing and the count alone can
    // hold back the gauge.
    data().AwardPartCount = 2;
    PutPlayerNear(launch->transform(), 3.f);
    const Vec3 away = player->transform()->position();
    ASSERT_TRUE(WalkTo(launch->transform()->position()));
    StepSeconds(launch->fillDuration + 0.5);
    EXPECT_EQ(launch->currentFillAmount, 0.f) << "two parts of three: entering does nothing";

    // Steps out and in again, so that the full count meets a fresh entry.
    ASSERT_TRUE(WalkTo(away, 0.3f));
    data().AwardPartCount = 3;
    ASSERT_TRUE(WalkTo(launch->transform()->position()));
    StepSeconds(launch->fillDuration + 0.2);
    EXPECT_TRUE(launch->isFilledComplete);
    EXPECT_EQ(data().ActiveLevel, LevelNames::BaseLevel_1);
    // 3 s to the rocket, then the flight; the next planet is chosen 4 s into it.
    StepSeconds(7.5);
    // The wait of 7.5 s covers 3 + 4 = 7 s with half a second to spare.
    EXPECT_EQ(data().ActiveLevel, LevelNames::BaseLevel_2);
    EXPECT_EQ(data().ActivePlanet, PlanetType::PLANET_2);
}

TEST_F(BaseAreas, ARescueIsSavedByCageAndAddsAWorkerAtTheNextStart) {
    SetWorkers(0);
    Load();
    std::vector<WorkerSaveController*> cages;
    GameObject::FindObjectsOfType(cages);
    ASSERT_EQ(cages.size(), 2u);
    // The order in which the search returns cages is not relied on; sorting by index makes
    // cages[0] the one that belongs to flag 0.
    std::sort(cages.begin(), cages.end(),
              [](auto* a, auto* b) { return a->rescueIndexToGameData < b->rescueIndexToGameData; });
    WorkerSaveController* first = cages[0];
    WorkerSaveController* second = cages[1];
    RescueWorkerLockCanvasController* lock = first->rescueWorkerLockCanvasController.Get();
    ASSERT_NE(lock, nullptr);
    EXPECT_EQ(MineAreaManager::Instance()->WorkerCount(), 0);

    // Leaving the second cage early frees nobody.
    PutPlayerNear(second->transform(), 3.f);
    auto* secondLock = second->rescueWorkerLockCanvasController.Get();
    ASSERT_NE(secondLock, nullptr);
    while (secondLock->currentFillAmount < 0.5f &&
           WalkTo(second->transform()->position(), 1.0f, 1.0 / 60.0, false)) {
    }
    PutPlayerNear(second->transform(), 5.f);
    Stick(Vec2(0.f));
    StepSeconds(lock->fillDuration);
    EXPECT_FALSE(second->isSaved);
    EXPECT_EQ(second->rescueWorkerLockCanvasController->currentFillAmount, 0.f);

    PutPlayerNear(first->transform(), 3.f);
    ASSERT_TRUE(WalkTo(first->transform()->position(), 1.0f));
    StepSeconds(lock->fillDuration + 0.1);
    EXPECT_TRUE(first->isSaved);
    EXPECT_FALSE(lock->gameObject()->activeSelf()) << "the lock gauge hides itself";
    StepSeconds(0.6);  // the rope is sent: the count is saved at once
    {
        // Loads into a separate record, so the check sees what is in the file and not what is in
        // memory.
        GameData saved;
        SaveManager::LoadData(saved);
        EXPECT_EQ(saved.GameDataWorkersSettings[0].NumberOfWorkersRescued, 1);
    }
    StepSeconds(1.0);
    const auto& flags = data().FindRescuedWorkers("BaseLevel_1")->RescuedWorkersSaveSettings;
    EXPECT_TRUE(flags[0].IsWorkerRescued);
    EXPECT_FALSE(flags[1].IsWorkerRescued);
    EXPECT_TRUE(first->thanksText->activeSelf());

    // Saved and loaded again: the freed cage stays empty and the worker mines.
    ASSERT_TRUE(SaveManager::SaveData(data()));
    // The order matters: the old configuration goes first, then the record is read from the file,
    // and only then is the scene built from it.
    UnloadConfiguration();
    SaveManager::LoadData(data());
    Load();
    cages.clear();
    // The freed cage is inactive now, and a search without the flag would leave it out and find
    // one cage instead of two.
    GameObject::FindObjectsOfType(cages, true);
    ASSERT_EQ(cages.size(), 2u);
    // Only index 0 was rescued, so that cage must be off and the other on.
    for (WorkerSaveController* c : cages)
        EXPECT_EQ(c->gameObject()->activeSelf(), c->rescueIndexToGameData != 0) << c->rescueIndexToGameData;
    EXPECT_EQ(MineAreaManager::Instance()->WorkerCount(), 1);
}

// Analytics and haptics go to the device's services; here they go nowhere
// (the test's recorders keep every event), so the count is the game's own.
struct NullAnalytics : engine::AnalyticsSink {
    void Record(const engine::AnalyticsEvent&) override {}
};
struct NullHaptics : engine::HapticsBackend {
    void DoPlay(const engine::HapticPattern&) override {}
    void DoStop() override {}
    bool DoIsPlaying() const override { return false; }
};

TEST_F(BaseAreas, ThousandCollectAndSellCyclesAllocateNothingAndMakeNoObject) {
#ifdef __SANITIZE_ADDRESS__
    GTEST_SKIP() << "allocations are counted in the plain build";
#endif
    SetWorkers(0);  // the cycles alone: no workers walking about
    Load();
    auto* collect = Area<MiningCollectTriggerController>("CollectArea");
    auto* sell = Area<TriggerSellAreaController>("SellArea");
    ASSERT_TRUE(collect && sell);
    // These two live on the stack and are installed by address, so the fixture's recorders must be
    // put back before the test returns. They go in after the last ASSERT, which could otherwise
    // leave early with them still installed.
    NullAnalytics quiet;
    NullHaptics still;
    engine::AnalyticsSink::Install(&quiet);
    engine::HapticsBackend::Install(&still);
    // One full round: fill the store, collect, sell, leave. The areas are called directly, which
    // keeps walking out of the count. The last wait lets the gauge run back to empty, so that the
    // next round starts from the same state.
    auto cycle = [&](int pieces) {
        SetStore(pieces);
        collect->Collect();
        StepFrames(20);  // the removal tweens end and the pieces go back
        sell->TriggerEnterAct();
        StepSeconds(sell->fillDuration + 0.05);
        sell->TriggerExitAct();
        StepSeconds(sell->fillDuration + 0.05);
    };
    // A wallet in the millions keeps its text one length through the cycles;
    // showing every digit once puts them all in the glyph cache.
    for (int d = 9; d >= 0; --d) {
        // For d = 9 this is 1990000, shown as 1.99M$; the last turn leaves the wallet at 1000000.
        vantro::MoneyKit::Money::SetMoney(1.0e6f + static_cast<float>(d) * 1.1e5f, "test");
        StepFrames(1);
    }
    for (int i = 0; i < 20; ++i) cycle(20 + i);  // warm: pool, tweens, routines, texts, glyphs
    const size_t objects = runtime().ObjectCount();
    const float money = data().money;
    engine::test::AllocationWindow::Start();
    // The piece counts repeat the 20 to 39 of the warm-up, so no round needs a bigger stack than
    // the pool has already supplied. All rounds together sell about 30000 pieces, which keeps the
    // wallet below ten million as long as a piece brings less than about 300.
    for (int i = 0; i < 1000; ++i) cycle(20 + i % 20);
    // The window closes before the recorders return and before the checks, because both may
    // allocate.
    const long allocations = engine::test::AllocationWindow::Stop();
    engine::AnalyticsSink::Install(&analytics);
    engine::HapticsBackend::Install(&haptics);
    EXPECT_EQ(allocations, 0);
    EXPECT_EQ(runtime().ObjectCount(), objects);
    // Shows that the rounds really sold something; idle rounds would pass the allocation check as
    // well.
    EXPECT_GT(data().money, money);
}

}  // namespace
