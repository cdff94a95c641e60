/*
 * Runs the mining of the active planet's base: it places rescued workers on dig spots, adds pieces
 * to a capped store at a fixed interval and credits the time spent away. Start copies the saved
 * levels, unlocks and store from the game record into the scene's planet holders; production then
 * works on the holder, and the leaving steps copy the store back. Unlocks and upgrades change
 * holder and record together, then recompute the gain multiplier and restart the repeating call.
 * Worker placement has to come before the multiplier, which depends on the worker count.
 */
#include "base/economy/MineAreaManager.h"

#include <algorithm>
#include <cmath>

#include "base/economy/WorkerController.h"
#include "core/EventManager.h"
#include "core/GameData.h"
#include "core/GlobalData.h"
#include "core/MiningAreaData.h"
#include "platform/log/Log.h"
#include "platform/scene/GameObject.h"
#include "platform/time/DateTime.h"
#include "platform/tween/Tweens.h"

namespace {

::GameData& Record() {
    // The game record has to exist before any method here runs, since the pointer is used
    // directly.
    return *vantro::GlobalData::GameData();
}

// The configured row of a mining level (the nearest one for a level out of range).
const MininAreaDataVariables* LevelRow(const MiningAreaData* data, std::int32_t level) {
    // Null means there is no table at all, so callers check for it. With five rows, level 9 gives
    // row 4 and level -2 gives row 0.
    if (!data || data->MininAreaDataVariables.empty()) return nullptr;
    const auto last = static_cast<std::int32_t>(data->MininAreaDataVariables.size()) - 1;
    level = std::clamp(level, 0, last);
    return &data->MininAreaDataVariables[static_cast<std::size_t>(level)];
}

// Pieces per second at multiplier 1; 0 for a row that would divide by zero.
double PiecesPerSecond(float gain, std::int32_t perMinute) {
    if (perMinute <= 0) return 0.0;
    // perMinute divides, so a larger value mines more slowly: a gain of 12 with perMinute 2 is 12
    // / 120 = 0.1 pieces a second.
    return static_cast<double>(gain) / (static_cast<double>(perMinute) * 60.0);
}

}  // namespace

// ---------------------------------------------------------------- start-up

void MineAreaManager::Start() {
    ::GameData& data = Record();
    if (!MiningAreaData || MiningAreaData->MininAreaDataVariables.empty()) {
        // The saved store stays in the record untouched (see storeLoaded_).
        engine::Log::Error("MineAreaManager: the mining data has no levels; this base mines nothing");
        // The other methods test this pointer, so an empty table is treated like a missing one
        // from here on. Returning now also leaves storeLoaded_ false, which keeps the leaving
        // steps from overwriting the saved store.
        MiningAreaData = nullptr;
        return;
    }
    GameDataMineSettings* mine = data.FindMineSettings(data.ActivePlanet);
    // A damaged save may name a level that is not configured: it is set to the
    // nearest configured one, once, so every later read agrees.
    if (mine && MiningAreaData && !MiningAreaData->MininAreaDataVariables.empty()) {
        const auto last = static_cast<std::int32_t>(MiningAreaData->MininAreaDataVariables.size()) - 1;
        if (mine->MiningAreaLevel < 0 || mine->MiningAreaLevel > last) {
            engine::Log::Error(
                "MineAreaManager: saved mining level {} is not configured (0..{}); it becomes {}",
                mine->MiningAreaLevel, last, std::clamp(mine->MiningAreaLevel, 0, last));
            mine->MiningAreaLevel = std::clamp(mine->MiningAreaLevel, 0, last);
        }
    }
    if (const MininAreaDataVariables* row = LevelRow(MiningAreaData, mine ? mine->MiningAreaLevel : 0))
        Capacity = row->Capacity;
    _planetType = data.ActivePlanet;
    // Has to come before CreateWorkers, which places workers only in areas marked as unlocked.
    GetValuesAndSetFromGameData();
    planetAreaSettingsHolder = FindHolder(_planetType);
    if (!planetAreaSettingsHolder) {
        engine::Log::Error("MineAreaManager: this scene has no mining areas for {}; the base stays idle",
                           EnumName(_planetType));
        return;
    }
    if (mine) {
        double stored = mine->TotalMiningPiece;
        const double cap = std::max(0.0, static_cast<double>(Capacity));
        if (!std::isfinite(stored) || stored < 0.0 || stored > cap) {
            engine::Log::Error("MineAreaManager: saved store {} is outside 0..{}; it is clamped", stored,
                               cap);
            // With a cap of 1000 a saved 1500 becomes 1000 and -5 becomes 0. NaN and infinity
            // become 0, as clamp gives no useful answer for NaN.
            stored = std::isfinite(stored) ? std::clamp(stored, 0.0, cap) : 0.0;
        }
        planetAreaSettingsHolder->TotalMiningPiece = stored;
        // From here on the holder has the real store, and the leaving steps may write it back to
        // the record.
        storeLoaded_ = true;
    }
    // The order matters: CreateWorkers sets _workerCount, the multiplier is built from it, and the
    // offline gain below uses the multiplier.
    CreateWorkers(true);
    CalculateGainMultiplier();
    // Without rescued workers nothing is produced and the exit stamp is left unread.
    if (RescuedWorkers() <= 0) return;
    if (!data.LastExitTime.empty()) {
        LoadLastExitTime();
        // The time away has just been credited, so the first piece gain comes after a full
        // interval. Without a stamp it comes at once.
        StartProduction(MiningAreaData ? MiningAreaData->GainRepeatRate : 1.f);
    } else {
        StartProduction(0.f);
    }
}

void MineAreaManager::GetValuesAndSetFromGameData() {
    ::GameData& data = Record();
    for (PlanetAreaSettingsHolder& holder : MineAreaVariables.PlanetAreaSettingsHolders) {
        GameDataMineSettings* mine = data.FindMineSettings(holder.PlanetType);
        for (MiningPointsSettings& area : holder.MiningPointsSettings) {
            // Worker counts are not saved; they start at 0 and are built up again as CreateWorkers
            // hands out spots.
            area.WorkerCountAtTheMoment = 0;
            if (!mine) continue;
            holder.MiningAreaLevel = mine->MiningAreaLevel;
            bool found = false;
            for (const MiningAreaControl& control : mine->MiningAreaControls)
                if (control.MiningAreaType == area.MiningAreaType) {
                    area.isAreaUnlocked = control.isAreaUnlocked;
                    found = true;
                    break;
                }
            if (!found)
                engine::Log::Error("MineAreaManager: the record has no {} on {}; it stays locked",
                                   EnumName(area.MiningAreaType), EnumName(holder.PlanetType));
        }
    }
}

// ---------------------------------------------------------------- workers and dig spots

void MineAreaManager::CreateWorkers(bool selectTargetPoint) {
    // Limited to the worker objects the scene has: 7 rescued with 5 controllers places 5, and the
    // multiplier then counts 5 as well.
    _workerCount = std::clamp(RescuedWorkers(), 0, static_cast<std::int32_t>(WorkerControllers.size()));
    for (std::int32_t i = 0; i < _workerCount; ++i) {
        engine::Transform* point = GetNextMiningPoint();
        WorkerController* worker = WorkerControllers[static_cast<std::size_t>(i)].Get();
        if (!worker) continue;
        // A worker that never started (rescued during this scene) has no state
        // machine yet: it takes the spot as its start-up target instead.
        if (selectTargetPoint || !worker->HasStarted()) {
            worker->TargetPoint.Reset(point);
        } else {
            worker->TargetPointHolder.Reset(point);
            worker->ResetStates();
        }
        // Switched on only after its target is set, so a worker that starts now already has a spot
        // to go to.
        if (!worker->gameObject()->activeSelf()) worker->gameObject()->SetActive(true);
    }
}

// Finds the unlocked area with the fewest workers on the current planet, or -1 when there is no
// holder or no unlocked area. The comparison is strict, so the first area wins a tie: counts of 2,
// 1, 1 give index 1.
int MineAreaManager::GetIndexOfLowestWorkerCountInUnlockedArea(::MineAreaVariables& mineAreaVariables) {
    PlanetAreaSettingsHolder* holder = nullptr;
    for (PlanetAreaSettingsHolder& h : mineAreaVariables.PlanetAreaSettingsHolders)
        if (h.PlanetType == _planetType) {
            holder = &h;
            break;
        }
    if (!holder) return -1;
    lowestWorkerCount = std::numeric_limits<std::int32_t>::max();
    indexWithLowestWorkerCount = -1;
    for (std::size_t i = 0; i < holder->MiningPointsSettings.size(); ++i) {
        const MiningPointsSettings& area = holder->MiningPointsSettings[i];
        if (area.isAreaUnlocked && area.WorkerCountAtTheMoment < lowestWorkerCount) {
            lowestWorkerCount = area.WorkerCountAtTheMoment;
            indexWithLowestWorkerCount = static_cast<std::int32_t>(i);
        }
    }
    return indexWithLowestWorkerCount;
}

// Picks the least crowded area, then a spot by an index that runs on across areas. With areas A
// and B of three spots each, the first four workers get A0, B1, A2 and, after the index has
// restarted, B0. Null means no spot was found.
engine::Transform* MineAreaManager::GetNextMiningPoint() {
    const int k = GetIndexOfLowestWorkerCountInUnlockedArea(MineAreaVariables);
    // The limit is the spot list used by the previous call, not that of the area picked now.
    if (!currentMiningAreaPoints || currentMiningIndex >= static_cast<int>(currentMiningAreaPoints->size())) {
        if (k == -1) return nullptr;
        currentMiningIndex = 0;
    }
    if (k == -1) return nullptr;
    PlanetAreaSettingsHolder* holder = FindHolder(_planetType);
    // The holder exists here: an index other than -1 was found in the holder of this same planet.
    MiningPointsSettings& area = holder->MiningPointsSettings[static_cast<std::size_t>(k)];
    currentMiningAreaPoints = &area.MiningAreaPoints;
    if (currentMiningAreaPoints->empty()) {
        engine::Log::Error("MineAreaManager: {} has no dig spots", EnumName(area.MiningAreaType));
        return nullptr;
    }
    // Areas with fewer spots than the running index: wrap into the list.
    const int size = static_cast<int>(currentMiningAreaPoints->size());
    // Happens when the previous area had more spots: index 4 in a list of 3 becomes 1.
    if (currentMiningIndex >= size) currentMiningIndex %= size;
    engine::Transform* point = (*currentMiningAreaPoints)[static_cast<std::size_t>(currentMiningIndex)].Get();
    // Counted right away, so the next call already sees this worker and spreads the rest.
    area.WorkerCountAtTheMoment += 1;
    currentMiningIndex += 1;
    return point;
}

// ---------------------------------------------------------------- production

void MineAreaManager::CalculateGainMultiplier() {
    // Starts from 1 and, depending on the flags, grows by one per placed worker and one per
    // unlocked area: 3 workers and 2 areas give 1 + 3 + 2 = 6.
    miningGainMultiplier = 1;
    if (MiningAreaData && MiningAreaData->UseWorkerCountMultiplier) miningGainMultiplier = _workerCount + 1;
    if (MiningAreaData && MiningAreaData->UseMiningAreaCountMultiplier)
        if (PlanetAreaSettingsHolder* holder = FindHolder(_planetType))
            for (const MiningPointsSettings& area : holder->MiningPointsSettings)
                if (area.isAreaUnlocked) ++miningGainMultiplier;
}

std::tuple<float, float, std::int32_t> MineAreaManager::GetMiningDataValue() {
    GameDataMineSettings* mine = Record().FindMineSettings(Record().ActivePlanet);
    const MininAreaDataVariables* row = LevelRow(MiningAreaData, mine ? mine->MiningAreaLevel : 0);
    // Zeros stand for no data; a capacity of 0 then keeps the store at 0.
    if (!row) return {0.f, 0.f, 0};
    return {row->Capacity, row->PieceGainAmount, row->PerMinute};
}

// One production tick. At 0.1 pieces a second, an interval of 5 s and a multiplier of 6, it adds
// 0.1 * 5 * 6 = 3 pieces, up to the capacity.
void MineAreaManager::CalculatePieceGainPerSecond() {
    PlanetAreaSettingsHolder* holder = ActiveHolder();
    if (!holder) return;
    const auto [capF, gainF, perMinute] = GetMiningDataValue();
    const double cap = std::max(0.0, static_cast<double>(capF));
    const double rate = MiningAreaData ? static_cast<double>(MiningAreaData->GainRepeatRate) : 0.0;
    const double step = std::min(PiecesPerSecond(gainF, perMinute) * rate, cap);
    const double total = std::min(holder->TotalMiningPiece + step * miningGainMultiplier, cap);
    // Stored before the events are raised, so a listener that asks for the total gets the new one.
    holder->TotalMiningPiece = total;
    EventManager::OnSetPieceCountUIs.Raise();
    EventManager::OnSetPiecesOnTheCollectArea.Raise();
    // The exact comparison works because min returns cap itself once the limit is reached. The
    // repeating call then stops and has to be started again by StartProduction.
    if (total == cap) CancelInvoke(&MineAreaManager::CalculatePieceGainPerSecond);
}

void MineAreaManager::StartProduction(float firstDelay) {
    // Dropping the earlier repeating call first keeps a second start from doubling the production.
    CancelInvoke(&MineAreaManager::CalculatePieceGainPerSecond);
    float rate = MiningAreaData ? MiningAreaData->GainRepeatRate : 0.f;
    // Written as a negation so that NaN is caught together with zero and negative values.
    if (!(rate > 0.f)) {
        engine::Log::Error("MineAreaManager: GainRepeatRate {} is not a positive time; 1 s is used", rate);
        rate = 1.f;
    }
    InvokeRepeating(&MineAreaManager::CalculatePieceGainPerSecond, std::max(0.f, firstDelay), rate);
}

bool MineAreaManager::IsProducing() {
    // False also when the store has filled up and the tick has cancelled itself.
    return IsInvoking(&MineAreaManager::CalculatePieceGainPerSecond);
}

void MineAreaManager::StartMining() {
    if (RescuedWorkers() > 0) StartProduction(0.f);
}

// ---------------------------------------------------------------- offline gain

void MineAreaManager::LoadLastExitTime() {
    ::GameData& data = Record();
    if (!data.LastExitTime.empty()) CalculateWhenStartPieceGain();
    // Cleared once used, so the same absence is not credited a second time.
    data.LastExitTime.clear();
}

// Returns the seconds between the saved stamp and now, or 0 when the stamp is empty, cannot be
// read or lies in the future.
double MineAreaManager::CalculateSecondsSinceLastExit() {
    const std::string& stamp = Record().LastExitTime;
    if (stamp.empty()) return 0.0;
    engine::DateTime then;
    if (!engine::DateTime::TryParseBinary(stamp, then)) {
        engine::Log::Error("MineAreaManager: LastExitTime \"{}\" is not a time stamp; no offline gain",
                           stamp);
        return 0.0;
    }
    const std::int64_t ticks = engine::DateTime::UtcNow().Ticks() - then.Ticks();
    if (ticks <= 0) return 0.0;  // the clock was turned back
    return static_cast<double>(ticks) / static_cast<double>(engine::DateTime::kTicksPerSecond);
}

// Adds the gain for the time away to the store in one step. With 3600 s at 0.1 a second, a
// multiplier of 6 and a cap of 1000, 360 * 6 = 2160 is cut to 1000; on top of 200 already stored
// the sum 1200 is cut to 1000 again.
void MineAreaManager::CalculateWhenStartPieceGain() {
    PlanetAreaSettingsHolder* holder = ActiveHolder();
    if (!holder) return;
    const auto [capF, gainF, perMinute] = GetMiningDataValue();
    const double cap = std::max(0.0, static_cast<double>(capF));
    const double seconds = CalculateSecondsSinceLastExit();
    double g = std::min(seconds * PiecesPerSecond(gainF, perMinute), cap);
    g = std::min(g * miningGainMultiplier, cap);
    const double before = holder->TotalMiningPiece;
    float stored = static_cast<float>(g + before);
    // Checked before the clamp, which would let NaN through.
    if (!std::isfinite(stored)) stored = 0.f;
    stored = std::clamp(stored, 0.f, static_cast<float>(cap));
    holder->TotalMiningPiece = static_cast<double>(stored);
    lastOfflineSeconds_ = seconds;
    // Reports what really went into the store, not what was mined: 800 in a case where 200 lay
    // there and the cap is 1000.
    lastOfflineGain_ = std::max(0.0, holder->TotalMiningPiece - before);
    EventManager::OnSetPiecesOnTheCollectArea.Raise();
    EventManager::OnSetPieceCountUIs.Raise();
}

// ---------------------------------------------------------------- unlock and upgrade

void MineAreaManager::UnlockTheArea(PlanetType planetType, MiningAreaType miningAreaType) {
    PlanetAreaSettingsHolder* holder = FindHolder(planetType);
    MiningPointsSettings* area = nullptr;
    if (holder)
        for (MiningPointsSettings& a : holder->MiningPointsSettings)
            if (a.MiningAreaType == miningAreaType) area = &a;
    if (!area) {
        engine::Log::Error("MineAreaManager: no {} on {} to unlock", EnumName(miningAreaType),
                           EnumName(planetType));
        return;
    }
    // The flag is set in the scene's holder here and in the saved record further down; the holder
    // steers this session, the record the next start.
    area->isAreaUnlocked = true;
    if (engine::GameObject* go = area->MiningArea.Get()) {
        go->SetActive(true);
        engine::Transform* t = go->transform();
        // The target size is read before the scale is set to zero, otherwise the tween would have
        // nothing to grow back to.
        const engine::Vec3 scale = t->localScale();
        t->SetLocalScale(engine::Vec3(0.f));
        engine::Tweens::Scale(t, scale, 0.25f);
    }
    if (GameDataMineSettings* mine = Record().FindMineSettings(planetType)) {
        bool found = false;
        for (MiningAreaControl& control : mine->MiningAreaControls)
            if (control.MiningAreaType == miningAreaType) {
                control.isAreaUnlocked = true;
                found = true;
            }
        if (!found)
            engine::Log::Error("MineAreaManager: the record has no {} on {}; the unlock is not kept",
                               EnumName(miningAreaType), EnumName(planetType));
    }
    // With no workers there is nobody to place and nothing to produce, so the unlock itself is all
    // that is done.
    if (RescuedWorkers() <= 0) return;
    // CreateWorkers places every worker anew. Without this reset the old placements would be
    // counted again and distort the choice of the least crowded area.
    if (PlanetAreaSettingsHolder* active = FindHolder(_planetType))
        for (MiningPointsSettings& a : active->MiningPointsSettings)
            if (a.isAreaUnlocked) a.WorkerCountAtTheMoment = 0;
    CreateWorkers(false);
    CancelInvoke(&MineAreaManager::CalculatePieceGainPerSecond);
    // Recomputed after the flag is set, so the new area counts at once if the area multiplier is
    // in use.
    CalculateGainMultiplier();
    StartProduction(0.f);
}

// Stops production, raises the level, then restarts with an immediate first tick. The restart also
// revives a production that had stopped at the old capacity.
void MineAreaManager::UpgradeMiningArea() {
    CancelInvoke(&MineAreaManager::CalculatePieceGainPerSecond);
    IncreaseMiningAreaLevel(Record().ActivePlanet);
    EventManager::OnUpgradeWorkers.Raise();
    CalculateGainMultiplier();
    if (RescuedWorkers() > 0) StartProduction(0.f);
}

void MineAreaManager::IncreaseMiningAreaLevel(PlanetType planetType) {
    PlanetAreaSettingsHolder* holder = FindHolder(planetType);
    if (!holder || !MiningAreaData || MiningAreaData->MininAreaDataVariables.empty()) return;
    const auto last = static_cast<std::int32_t>(MiningAreaData->MininAreaDataVariables.size()) - 1;
    // At the top level nothing changes: with five rows, level 4 + 1 is cut back to 4.
    const std::int32_t level = std::clamp(holder->MiningAreaLevel + 1, 0, last);
    Capacity = MiningAreaData->MininAreaDataVariables[static_cast<std::size_t>(level)].Capacity;
    holder->MiningAreaLevel = level;
    // Holder and record get the same level, because the gain is read through the record while the
    // next upgrade counts from the holder.
    if (GameDataMineSettings* mine = Record().FindMineSettings(planetType)) mine->MiningAreaLevel = level;
}

// ---------------------------------------------------------------- leaving

void MineAreaManager::WhenLevelTransition() {
    planetAreaSettingsHolder = FindHolder(_planetType);
    // The store is copied only if Start loaded it; otherwise the holder's value would replace the
    // saved one with a number that did not come from the save.
    if (planetAreaSettingsHolder && storeLoaded_)
        if (GameDataMineSettings* mine = Record().FindMineSettings(Record().ActivePlanet))
            mine->TotalMiningPiece = planetAreaSettingsHolder->TotalMiningPiece;
    // The stamp is set even if no store was copied; the next Start measures the time away from it.
    SaveLastExitTime();
}

void MineAreaManager::SaveLastExitTime() {
    // Has to stay in the format that TryParseBinary reads in CalculateSecondsSinceLastExit, and in
    // UTC like the time it is compared with.
    Record().LastExitTime = engine::DateTime::UtcNow().ToBinaryString();
}

// Copies the store back under the same condition as WhenLevelTransition, but sets no exit stamp
// itself.
void MineAreaManager::OnApplicationQuit() {
    planetAreaSettingsHolder = FindHolder(_planetType);
    if (planetAreaSettingsHolder && storeLoaded_)
        if (GameDataMineSettings* mine = Record().FindMineSettings(Record().ActivePlanet))
            mine->TotalMiningPiece = planetAreaSettingsHolder->TotalMiningPiece;
}

// ---------------------------------------------------------------- read-outs

PlanetAreaSettingsHolder* MineAreaManager::FindHolder(PlanetType planet) {
    for (PlanetAreaSettingsHolder& h : MineAreaVariables.PlanetAreaSettingsHolders)
        if (h.PlanetType == planet) return &h;
    // A scene need not have a holder for each planet, so callers have to expect null.
    return nullptr;
}

PlanetAreaSettingsHolder* MineAreaManager::ActiveHolder() {
    return FindHolder(_planetType);
}

double MineAreaManager::TotalMiningPiece() {
    PlanetAreaSettingsHolder* holder = ActiveHolder();
    return holder ? holder->TotalMiningPiece : 0.0;
}

// Empties the live store and the saved one together, so the old amount does not come back with the
// next load. It does not restart a production that stopped when the store was full; StartMining
// does that.
void MineAreaManager::ClearStore() {
    if (PlanetAreaSettingsHolder* holder = ActiveHolder()) holder->TotalMiningPiece = 0.0;
    if (GameDataMineSettings* mine = Record().FindMineSettings(Record().ActivePlanet))
        mine->TotalMiningPiece = 0.0;
}

// Takes the first entry for the active planet; a planet without an entry counts as having no
// workers, which keeps production off.
std::int32_t MineAreaManager::RescuedWorkers() {
    for (const GameDataWorkersSettings& w : Record().GameDataWorkersSettings)
        if (w.PlanetType == Record().ActivePlanet) return w.NumberOfWorkersRescued;
    return 0;
}
