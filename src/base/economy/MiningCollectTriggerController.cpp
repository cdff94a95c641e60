/*
 * Turns the mined store of one planet into a visible stack of pieces and a count sign, and pays
 * the store out when the player walks in. Production events drive the display: one matches the
 * stack to the whole pieces in the store, the other refreshes number, fill and pulse. Collecting
 * moves the store into the player's carried pieces, clears the stack and restarts mining. The
 * store itself belongs to MineAreaManager and is looked up afresh for each use.
 */
#include "base/economy/MiningCollectTriggerController.h"

#include <limits>

#include "base/economy/MineAreaManager.h"
#include "base/economy/MiningAreaInfoController.h"
#include "base/economy/SignPulse.h"
#include "core/EventManager.h"
#include "core/Extentions.h"
#include "core/GameData.h"
#include "core/GlobalData.h"
#include "core/Haptic.h"
#include "core/TAGS.h"
#include "platform/log/Log.h"
#include "platform/physics/Collider.h"
#include "platform/scene/GameObject.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "survivor/MeteorBarText.h"
#include "survivor/MeteorRewards.h"
#include "ui/GameSounds.h"

namespace {
constexpr int kPiecePool = 0;
constexpr float kLayerHeight = 0.5f;
constexpr float kPieceTweenSeconds = 0.25f;
// More than any level's capacity in whole pieces: the stack never reallocates.
constexpr std::size_t kStackReserve = 1024;
}  // namespace

void MiningCollectTriggerController::Awake() {
    // The resting scale is read before any pulse runs, because both starting and stopping the
    // pulse work from it.
    if (engine::Transform* sign = canvasTransform.Get()) canvasScaleHolder = sign->localScale();
    instantiatedObjects.reserve(kStackReserve);
}

void MiningCollectTriggerController::OnEnable() {
    EventManager::OnSetPiecesOnTheCollectArea.Add(this,
                                                  &MiningCollectTriggerController::SetAddOrRemoveObject);
    EventManager::OnSetPieceCountUIs.Add(this, &MiningCollectTriggerController::SetPieceCountUIs);
}

// Mirrors OnEnable, so a disabled area gets no further events.
void MiningCollectTriggerController::OnDisable() {
    EventManager::OnSetPiecesOnTheCollectArea.Remove(this,
                                                     &MiningCollectTriggerController::SetAddOrRemoveObject);
    EventManager::OnSetPieceCountUIs.Remove(this, &MiningCollectTriggerController::SetPieceCountUIs);
}

void MiningCollectTriggerController::OnTriggerEnter(engine::Collider& other) {
    if (!other.gameObject()->CompareTag(TAGS::PLAYER)) return;
    Collect();
    if (NoWorkerRescued()) MiningAreaInfoController::Instance()->OpenInfo(transform());
}

void MiningCollectTriggerController::OnTriggerExit(engine::Collider& other) {
    if (!other.gameObject()->CompareTag(TAGS::PLAYER)) return;
    if (NoWorkerRescued()) MiningAreaInfoController::Instance()->CloseInfo();
}

// Returns a pointer into the manager's own vector, so writes through it change the shared store;
// null when the scene has no entry for this planet.
PlanetAreaSettingsHolder* MiningCollectTriggerController::Holder() const {
    for (PlanetAreaSettingsHolder& h :
         MineAreaManager::Instance()->MineAreaVariables.PlanetAreaSettingsHolders)
        if (h.PlanetType == planetType) return &h;
    return nullptr;
}

bool MiningCollectTriggerController::IsActivePlanet() const {
    const GameData* data = vantro::GlobalData::GameData();
    return data && data->ActivePlanet == planetType;
}

// A missing worker entry counts as nobody rescued, but without game data the answer is false and
// no hint is shown.
bool MiningCollectTriggerController::NoWorkerRescued() const {
    GameData* data = vantro::GlobalData::GameData();
    if (!data) return false;
    const auto* workers = EntryAt(data->GameDataWorkersSettings,
                                  static_cast<std::int64_t>(data->ActivePlanet), "GameDataWorkersSettings");
    return !workers || workers->NumberOfWorkersRescued <= 0;
}

// Pays out the whole pieces of the store, then resets the stack, the sign and production. Haptic
// and sound play even when there is nothing to collect.
void MiningCollectTriggerController::Collect() {
    vantro::HapticKit::Haptic::Play(vantro::HapticKit::HapticType::Selection);
    GameSounds::Play(Sfx::Collect);
    PlanetAreaSettingsHolder* holder = Holder();
    GameData* data = vantro::GlobalData::GameData();
    if (!holder || !data) {
        engine::Log::Error("Collect area: the scene has no store for {}", EnumName(planetType));
        return;
    }
    if (holder->TotalMiningPiece == 0.0) return;
    EventManager::OnCollectedMeteorParts.Raise();
    StopCanvasTween();

    const double whole = holder->TotalMiningPiece;
    // Added in 64 bits because the 32-bit total could overflow. With 100 carried and 12.7 in the
    // store, the cast drops the fraction, sum is 112 and n below becomes 12.
    const std::int64_t sum =
        static_cast<std::int64_t>(data->MeteorParts) + static_cast<std::int64_t>(whole > 0.0 ? whole : 0.0);
    const std::int64_t limit = std::numeric_limits<std::int32_t>::max();
    if (sum > limit)
        engine::Log::Warn("Collect area: the carried pieces are capped at {} (would be {})", limit, sum);
    // n is what fits under the cap, not always the whole store: with 2147483640 carried and 20
    // stored, only 7 are added.
    const int n = static_cast<int>(std::min(sum, limit) - data->MeteorParts);
    data->MeteorParts += n;
    MeteorRewards::Instance()->PlayMeteorReward(transform()->position(), n);

    // The fraction of a piece is lost.
    holder->TotalMiningPiece = 0.0;
    // The record is emptied along with the scene's copy, since start-up copies the record back in
    // and would bring the pieces back.
    if (GameDataMineSettings* mine = data->FindMineSettings(data->ActivePlanet)) mine->TotalMiningPiece = 0.0;
    MeteorBarText::Instance()->WriteText(static_cast<float>(data->MeteorParts));

    // The next stack starts again at the first slot of the lowest layer.
    currentIndex = 0;
    heightOffset = 0.f;
    // Counted from the size at the start rather than run until empty: RemoveObject pops nothing
    // when the planet is not active, and such a loop would never end.
    for (std::size_t i = instantiatedObjects.size(); i > 0; --i) RemoveObject();
    SetPieceCountUIs();
    MineAreaManager::Instance()->StartMining();
}

// Compares the truncated store with the stack size, so at most one of the two loops runs. A store
// of 7.9 with 5 pieces shown gives n = 7 and adds two.
void MiningCollectTriggerController::SetAddOrRemoveObject() {
    PlanetAreaSettingsHolder* holder = Holder();
    if (!holder) return;
    const int n = static_cast<int>(holder->TotalMiningPiece);
    const int c = static_cast<int>(instantiatedObjects.size());
    for (int i = c; i < n; ++i) AddObject();
    for (int i = n; i < c; ++i) RemoveObject();
}

// Places one pooled piece on the next slot. The index moves on only after a piece is placed, so a
// failed pool request leaves the slot for the next attempt.
void MiningCollectTriggerController::AddObject() {
    if (!IsActivePlanet()) return;
    if (transforms.empty()) {
        engine::Log::Error("Collect area: no stack slots are authored; pieces are not shown");
        return;
    }
    // All slots are used, so a new layer begins. With 4 slots, the fifth piece finds currentIndex
    // at 4, returns to slot 0 and sits 0.5 higher.
    if (currentIndex >= static_cast<std::int32_t>(transforms.size())) {
        currentIndex = 0;
        heightOffset += kLayerHeight;
    }
    engine::Transform* slot = transforms[static_cast<std::size_t>(currentIndex)].Get();
    if (!slot) return;
    engine::GameObject* piece = EventManager::onTakePool.Raise(kPiecePool);
    if (!piece) return;  // the pool logged it
    engine::Transform* t = piece->transform();
    // Layers rise along the slot's own up: the area stands on a sphere.
    t->SetPositionAndRotation(slot->position() + slot->up() * heightOffset, slot->rotation());
    t->SetLocalScale(engine::Vec3(0.f));
    engine::Tweens::Kill(t);
    const engine::Vec3 full = pieceScale;
    engine::Tweens::Scale(t, full, kPieceTweenSeconds).OnComplete([t, full] { t->SetLocalScale(full); });
    instantiatedObjects.emplace_back(piece);
    ++currentIndex;
}

void MiningCollectTriggerController::RemoveObject() {
    if (instantiatedObjects.empty() || !IsActivePlanet()) return;
    engine::GameObject* piece = instantiatedObjects.back().Get();
    // Popped before the shrink ends, so the stack size already matches the store on the next tick.
    instantiatedObjects.pop_back();
    if (!piece) return;
    engine::Transform* t = piece->transform();
    // A piece may still be growing; its completion would set it back to full scale during the
    // shrink.
    engine::Tweens::Kill(t);
    collectableObjectSeq = engine::Tweens::NewSequence(t);
    // The piece returns to the pool only once the shrink completes, so it cannot be handed out
    // again while still visible here.
    collectableObjectSeq.Append(engine::Tweens::Scale(t, 0.f, kPieceTweenSeconds)).OnComplete([piece] {
        EventManager::onGivePool.Raise(kPiecePool, piece);
    });
}

void MiningCollectTriggerController::SetPieceCountUIs() {
    PlanetAreaSettingsHolder* holder = Holder();
    if (!holder) return;
    const int c = static_cast<int>(holder->TotalMiningPiece);
    SetPieceCountText(c);
    SetFillImage(c, static_cast<int>(MineAreaManager::Instance()->Capacity));
    // Production ticks call this repeatedly, so the flag keeps a running pulse from being
    // restarted. Collect clears the flag, and the zero count it then shows leaves the sign still
    // until a whole piece is mined.
    if (c > 0 && !isCanvasTweenPlaying) PlayCanvasTween();
}

void MiningCollectTriggerController::SetPieceCountText(int pieceCount) {
    // Rewritten only when it changes: the production tick runs often.
    if (pieceCount == shownCount_) return;
    shownCount_ = pieceCount;
    if (engine::Text* text = pieceCountText.Get()) text->text = Extentions::ToStringFast(pieceCount);
}

void MiningCollectTriggerController::SetFillImage(int pieceCount, int total) {
    // Both values are cast to float because integer division would give 0 for any partly filled
    // store: 30 of 120 gives 0.25. A total of zero shows an empty bar instead of dividing by it.
    if (engine::Image* image = fillImage.Get())
        image->fillAmount = total > 0 ? static_cast<float>(pieceCount) / static_cast<float>(total) : 0.f;
}

void MiningCollectTriggerController::PlayCanvasTween() {
    isCanvasTweenPlaying = true;
    SignPulse::Play(canvasTween, canvasTransform.Get(), canvasScaleHolder, canvasScaleUpIncreaseValue,
                    canvasScaleUpDuration);
}

void MiningCollectTriggerController::StopCanvasTween() {
    isCanvasTweenPlaying = false;
    SignPulse::Stop(canvasTween, canvasTransform.Get(), canvasScaleHolder);
}
