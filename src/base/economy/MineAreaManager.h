#pragma once
// The economy of one base level: which mining areas are open, the planet's
// mining level, the dig spots handed to the rescued workers, the store of
// mined pieces growing on a repeating timer up to the level's capacity, and
// the pieces mined while the player was away in space.
//
// One per base scene (Instance()). The level, store and unlock flags live
// both in the progress record and in the scene layout below: the record is
// copied in at start-up; the level and flags go back at once, the store at a
// level transition, at quit and when the collect area empties it.
//
// Events raised on EventManager: OnSetPieceCountUIs and
// OnSetPiecesOnTheCollectArea after every production tick and after the
// offline gain; OnUpgradeWorkers after a mining level upgrade.
#include <cstdint>
#include <limits>
#include <string>
#include <tuple>
#include <vector>

#include "platform/scene/GameObject.h"
#include "core/GameEnums.h"
#include "core/MonoSingleton.h"
#include "platform/scene/Object.h"

class MiningAreaData;
class WorkerController;
namespace engine {
class GameObject;
class Transform;
}  // namespace engine

// One mining area of the scene.
struct MiningPointsSettings {
    std::string Area;  // label only
    ::MiningAreaType MiningAreaType = ::MiningAreaType::AREA_1;
    // Shown when the area is open.
    engine::Ref<engine::GameObject> MiningArea;
    bool isAreaUnlocked = false;
    std::int32_t WorkerCountAtTheMoment = 0;
    // Dig spots, in order.
    std::vector<engine::Ref<engine::Transform>> MiningAreaPoints;
};

struct PlanetAreaSettingsHolder {
    std::string Planet;  // label only
    ::PlanetType PlanetType = ::PlanetType::PLANET_1;
    std::int32_t MiningAreaLevel = 0;  // run-time copy of the planet's level
    double TotalMiningPiece = 0.0;     // run-time copy of the planet's store
    // One per area, in the order that breaks ties between equally busy areas.
    std::vector<::MiningPointsSettings> MiningPointsSettings;
};

struct MineAreaVariables {
    std::vector<PlanetAreaSettingsHolder> PlanetAreaSettingsHolders;
};

class MineAreaManager : public MonoSingleton<MineAreaManager> {
public:
    // The planet's economy asset (levels, prices, capacities, rates).
    ::MiningAreaData* MiningAreaData = nullptr;
    ::MineAreaVariables MineAreaVariables;
    // The scene's worker objects, in order; worker i takes part once i < the rescued count.
    std::vector<engine::Ref<WorkerController>> WorkerControllers;
    // Capacity of the current mining level.
    float Capacity = 0.f;

    void Start() override;
    void OnApplicationQuit() override;

    void GetValuesAndSetFromGameData();
    void CreateWorkers(bool selectTargetPoint);
    // The next dig spot (areas chosen least busy first), or null when no area is open.
    engine::Transform* GetNextMiningPoint();
    // The least busy unlocked area of the active planet, or -1.
    int GetIndexOfLowestWorkerCountInUnlockedArea(::MineAreaVariables& mineAreaVariables);
    void CalculateGainMultiplier();
    // One production tick (the repeating timer).
    void CalculatePieceGainPerSecond();
    // (capacity, pieceGainAmount, perMinute) of the planet's current level.
    std::tuple<float, float, std::int32_t> GetMiningDataValue();

    // Offline gain.
    void LoadLastExitTime();
    double CalculateSecondsSinceLastExit();
    void CalculateWhenStartPieceGain();

    void UnlockTheArea(PlanetType planetType, MiningAreaType miningAreaType);
    void UpgradeMiningArea();
    void IncreaseMiningAreaLevel(PlanetType planetType);
    // Restarts production (after the collect area emptied the store).
    void StartMining();
    // The player leaves for space: the store goes to the record, the exit time is stamped.
    void WhenLevelTransition();
    void SaveLastExitTime();

    // NumberOfWorkersRescued of the active planet (0 when the record has no entry).
    static std::int32_t RescuedWorkers();

    // --- read-outs for the HUD, the collect area and tests
    PlanetAreaSettingsHolder* ActiveHolder();
    double TotalMiningPiece();
    // Empties the store in the scene and in the record (the collect area took it).
    void ClearStore();
    std::int32_t MiningGainMultiplier() const { return miningGainMultiplier; }
    std::int32_t WorkerCount() const { return _workerCount; }
    bool IsProducing();
    // What the last offline gain added (pieces) and for how long the player was away.
    double LastOfflineGain() const { return lastOfflineGain_; }
    double LastOfflineSeconds() const { return lastOfflineSeconds_; }

private:
    void StartProduction(float firstDelay);
    PlanetAreaSettingsHolder* FindHolder(PlanetType planet);

    std::vector<engine::Ref<engine::Transform>>* currentMiningAreaPoints = nullptr;
    PlanetAreaSettingsHolder* planetAreaSettingsHolder = nullptr;
    std::int32_t lowestWorkerCount = std::numeric_limits<std::int32_t>::max();
    std::int32_t indexWithLowestWorkerCount = -1;
    std::int32_t currentMiningIndex = 0;
    std::int32_t _workerCount = 0;
    std::int32_t miningGainMultiplier = 1;
    PlanetType _planetType = PlanetType::PLANET_1;
    double lastOfflineGain_ = 0.0;
    double lastOfflineSeconds_ = 0.0;
    // The record's store reached the scene; only then is the scene's copy written back.
    bool storeLoaded_ = false;
};
