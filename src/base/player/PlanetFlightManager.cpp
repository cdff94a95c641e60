/*
 * Runs the rocket's life in a base level: showing won parts, revealing new ones, landing on a
 * later planet and launching to the next. Awake brings the scene in line with the game data and
 * decides whether a landing is due; Start then plays the landing or the reveal. Progress lives in
 * the shared game data, where IsGainedPart marks a part as won and IsAlmostOpened marks it as
 * already revealed. The sequences take over camera 2, player movement and the tap-to-start button,
 * and hand them back when they finish.
 */
#include "base/player/PlanetFlightManager.h"

#include <algorithm>

#include "base/economy/PlanetFlightTriggerAreaController.h"
#include "base/player/BaseLevelCameraController.h"
#include "core/EventManager.h"
#include "core/GlobalData.h"
#include "core/LevelManager.h"
#include "core/SDKEventManager.h"
#include "core/SaveManager.h"
#include "core/TAGS.h"
#include "platform/fx/ParticleSystem.h"
#include "platform/log/Log.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/Runtime.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/Transform.h"
#include "platform/scene/Wait.h"
#include "platform/tween/Tweens.h"
#include "ui/PlanetInfoPanelManager.h"
#include "ui/TapToStartPanel.h"
#include "ui/GameSounds.h"

using engine::Tweens;
using engine::Vec3;

namespace {
::GameData& Data() {
    return *vantro::GlobalData::GameData();
}

// Returns a pointer into the game data's own list, so writes through it change what gets saved. It
// must not be held while that list grows or shrinks.
WillOpenPartSettings* SettingFor(RocketPartType type) {
    for (auto& s : Data().WillOpenPartSettings)
        if (s.RocketPartType == type) return &s;
    engine::Log::Error("WillOpenPartSettings has no entry for rocket part {}", static_cast<int>(type));
    return nullptr;
}

// A level without an entry is not logged as an error; callers take null to mean there is nothing
// to mark or play.
SceneFirstOpenCheckerStruct* SceneEntry(LevelNames level) {
    for (auto& e : Data().SceneFirstOpenCheckerStructs)
        if (e.LevelName == level) return &e;
    return nullptr;
}

void SetActive(const engine::Ref<engine::GameObject>& ref, bool active) {
    if (engine::GameObject* go = ref.Get()) go->SetActive(active);
}
}  // namespace

// Every level not listed here counts as planet 1, so a level on a further planet needs its own
// case.
PlanetType PlanetFlightManager::PlanetOf(LevelNames level) {
    switch (level) {
        case LevelNames::BaseLevel_2:
        case LevelNames::SurvivorLevel_2:
            return PlanetType::PLANET_2;
        default:
            return PlanetType::PLANET_1;
    }
}

void PlanetFlightManager::ShowPart(RocketPartReferences& part) {
    SetActive(part.RocketPart, true);
    SetActive(part.RocketFadePart, false);
    for (auto& ui : part.RocketUIParts) SetActive(ui, true);
}

// The first base is never reached by rocket, so it has no landing. Elsewhere the landing is due
// until StartSequence sets the level's mark.
bool PlanetFlightManager::IsLaterPlanetFirstOpening() const {
    ::GameData& data = Data();
    if (data.ActiveLevel == LevelNames::BaseLevel_1) return false;
    const SceneFirstOpenCheckerStruct* entry = SceneEntry(data.ActiveLevel);
    return entry && !entry->IsFirstOpenedComplete;
}

void PlanetFlightManager::Awake() {
    ::GameData& data = Data();
    // The launch hold area is built with the base's other areas, after the rocket.
    if (!planetFlightTriggerArea)
        if (auto* area = engine::GameObject::FindObjectOfType<PlanetFlightTriggerAreaController>(true))
            planetFlightTriggerArea.Reset(area->gameObject());
    const bool laterPlanet = data.ActiveLevel != LevelNames::BaseLevel_1;
    if (laterPlanet) {
        // Reached by rocket: the rocket stands whole and is no longer a hold area.
        if (auto* box = gameObject()->GetComponent<engine::BoxCollider>()) box->SetEnabled(false);
        for (auto& part : rocketWillOpenParts) ShowPart(part);
    } else {
        // A part that is won but not yet revealed stays faded here, leaving it for OpenParts to
        // bring in with its animation.
        for (auto& part : rocketWillOpenParts) {
            const WillOpenPartSettings* s = SettingFor(part.RocketPartType);
            if (s && s->IsGainedPart && s->IsAlmostOpened) ShowPart(part);
        }
    }

    const int parts = static_cast<int>(data.WillOpenPartSettings.size());
    if (data.AwardPartCount < 0 || data.AwardPartCount > parts)
        engine::Log::Warn("AwardPartCount {} is outside 0..{}; using the nearest", data.AwardPartCount,
                          parts);
    // Keeps a bad count usable: 5 with three parts becomes 3, and a negative count becomes 0.
    _awardPartCount = std::clamp(data.AwardPartCount, 0, parts);
    // all_of is true for an empty list, which is why the completeness test below also asks for
    // parts > 0.
    isAllGained = std::all_of(data.WillOpenPartSettings.begin(), data.WillOpenPartSettings.end(),
                              [](const WillOpenPartSettings& s) { return s.IsGainedPart; });
    isAllShowed = std::all_of(data.WillOpenPartSettings.begin(), data.WillOpenPartSettings.end(),
                              [](const WillOpenPartSettings& s) { return s.IsAlmostOpened; });

    // With three parts, the launch area opens only at a count of 3 with every part marked as won;
    // a count of 2 keeps it closed.
    const bool complete = parts > 0 && _awardPartCount == parts && isAllGained;
    SetActive(planetFlightTriggerArea, complete);
    if (complete) SetActive(infoPanel, false);

    // Decided before the first frame so the scene opens on the sequence camera with the tap button
    // off. The end of the landing jump undoes both.
    landingPending_ = IsLaterPlanetFirstOpening();
    if (landingPending_) {
        BaseLevelCameraController::Instance()->OpenCamWithIndex(2);
        TapToStartPanel::Instance()->SetTapToStartButtonActive(false);
    }
}

void PlanetFlightManager::Start() {
    StartRoutine(StartSequence());
}

engine::Task PlanetFlightManager::StartSequence() {
    [[maybe_unused]] int frameGuard = 0;  // g++ 12 coroutine frame layout, see Task.h
    ::GameData& data = Data();
    // The arrow shows at once only if all the parts were revealed on an earlier visit. Otherwise
    // AwardForRocketAnimation shows it after the reveal.
    if (_awardPartCount == 3 && data.ActiveLevel == LevelNames::BaseLevel_1 && isAllShowed)
        SetActive(tutorialArrow, true);

    if (landingPending_) {
        landingPending_ = false;
        if (SceneFirstOpenCheckerStruct* entry = SceneEntry(data.ActiveLevel))
            entry->IsFirstOpenedComplete = true;
        // Saved at once: the opening level is chosen by these marks, so a quit
        // before the next save must not send the player back to the old planet.
        SaveManager::SaveData(data);
        PlayRocketLandSequence();
        if (!co_await engine::Seconds(0.25)) co_return;
        // Raised a quarter of a second into the landing, while the rocket is still on its 3.5
        // second descent.
        EventManager::OnWorkerLandTheRocket.Raise(rocketMainPartTransform.Get(), 2.f);
    }

    // Looks for a part that is won but unrevealed, so a visit with nothing new skips the camera
    // move and the movement lock.
    const bool pendingReveal =
        std::any_of(data.WillOpenPartSettings.begin(), data.WillOpenPartSettings.end(),
                    [](const WillOpenPartSettings& s) { return s.IsGainedPart && !s.IsAlmostOpened; });
    if (_awardPartCount > 0 && pendingReveal) StartRoutine(AwardForRocketAnimation());
}

// Takes 3.75 seconds in all: 0.5 before the camera changes, 1.5 for the view to settle, 0.25 until
// the arrow and 1.5 to look at the result. A wait that yields false ends the routine at that
// point.
engine::Task PlanetFlightManager::AwardForRocketAnimation() {
    [[maybe_unused]] int frameGuard = 0;  // g++ 12 coroutine frame layout, see Task.h
    TapToStartPanel::Instance()->SetTapToStartButtonActive(false);
    if (!co_await engine::Milliseconds(500)) co_return;
    BaseLevelCameraController::Instance()->OpenCamWithIndex(2);
    EventManager::OnSetPlayerMovement.Raise(true);
    if (!co_await engine::Milliseconds(1500)) co_return;
    OpenParts();
    if (!co_await engine::Milliseconds(250)) co_return;
    if (_awardPartCount == 3) SetActive(tutorialArrow, true);
    if (!co_await engine::Milliseconds(1500)) co_return;
    BaseLevelCameraController::Instance()->CloseCamWithIndex(2);
    EventManager::OnSetPlayerMovement.Raise(false);
    TapToStartPanel::Instance()->SetTapToStartButtonActive(true);
}

void PlanetFlightManager::OpenParts() {
    if (rocketWillOpenParts.empty()) {
        engine::Log::Error("Empty rocket part list!");
        return;
    }
    // Ends a reveal that is still running before its handle is replaced.
    rocketWillOpenSeq.Kill();
    rocketWillOpenSeq = Tweens::NewSequence(this);
    for (auto& part : rocketWillOpenParts) {
        WillOpenPartSettings* s = SettingFor(part.RocketPartType);
        if (!s || !s->IsGainedPart || s->IsAlmostOpened) continue;
        // Marked as soon as the part is shown, so a second call skips it. The mark is only in
        // memory until the next save.
        s->IsAlmostOpened = true;
        ShowPart(part);
        engine::GameObject* go = part.RocketPart.Get();
        if (!go) continue;
        engine::Transform* t = go->transform();
        // The authored scale is read before it is zeroed, since it is the size the tween must grow
        // back to. Join makes all new parts grow together over the same half second.
        const Vec3 scale = t->localScale();
        t->SetLocalScale(Vec3(0.f));
        rocketWillOpenSeq.Join(Tweens::Scale(t, scale, 0.5f).SetEase(engine::Ease::Linear));
    }
}

void PlanetFlightManager::PlayRocketFlameParticles() {
    for (auto& ref : rocketFlameParticles)
        if (engine::ParticleSystem* p = ref.Get()) {
            // The object has to be active before Play, as a particle system on an inactive object
            // does not run.
            p->gameObject()->SetActive(true);
            p->Play();
        }
}

void PlanetFlightManager::StopRocketFlameParticles() {
    for (auto& ref : rocketFlameParticles)
        if (engine::ParticleSystem* p = ref.Get()) {
            p->Stop();
            p->gameObject()->SetActive(false);
        }
}

// Flies the platform and the rocket body on separate sequences, both on the fixed update. Only the
// body's sequence carries the level change, so a missing platform does not hold up the launch.
void PlanetFlightManager::PlayFlyWithRocketSequence() {
    if (launched_) return;  // one launch per scene: the level change follows
    launched_ = true;
    GameSounds::Play(Sfx::RocketLaunch);
    PlayRocketFlameParticles();

    if (engine::Transform* platform = rocketPlatformTransform.Get()) {
        launchSeqA_ = Tweens::NewSequence(this).SetUpdate(engine::UpdateMode::Fixed);
        launchSeqA_.Append(Tweens::Move(platform, Vec3(20.f, 5.f, 10.f), 10.f).SetRelative());
        // FastBeyond360 makes the full turn visible; a shortest-path rotation would treat 360
        // degrees as no turn at all.
        launchSeqA_.Join(Tweens::Rotate(platform, Vec3(360.f), 10.f, engine::RotateMode::FastBeyond360));
    }
    engine::Transform* body = rocketMainPartTransform.Get();
    launchSeqB_ = Tweens::NewSequence(this).SetUpdate(engine::UpdateMode::Fixed);
    if (body) {
        // Up is away from the planet: the body's parent stands on the surface.
        launchSeqB_.Append(Tweens::MoveLocalY(body, 50.f, 5.f).SetRelative());
        // Turns the body upright relative to its parent during the first second of the five-second
        // climb.
        launchSeqB_.Join(Tweens::RotateLocal(body, Vec3(0.f), 1.f));
    } else {
        engine::Log::Error("PlanetFlightManager: no rocket body to launch; loading the next planet anyway");
        // Stands in for the climb's five seconds, so the callback at 4 seconds still falls inside
        // the sequence.
        launchSeqB_.AppendInterval(5.f);
    }
    // Fires one second before the climb ends, so the level changes while the rocket is still
    // rising. The destination is written to the game data before the load is asked for; a
    // nextLevelIndex of 4 is stored as levelValue 3.
    launchSeqB_.InsertCallback(4.f, [this] {
        ::GameData& data = Data();
        data.levelValue = nextLevelIndex - 1;
        data.ActiveLevel = loadLevel;
        // The planet whose mining, workers and enemies apply from now on.
        data.ActivePlanet = PlanetOf(loadLevel);
        SDKEventManager::SendWinGame();
        LevelManager::LoadNextLevel();
    });
}

// Brings the rocket down with the player hidden, then lets the player jump out. The descent takes
// 3.5 seconds and the jump 1, so control returns after about 4.5 seconds.
void PlanetFlightManager::PlayRocketLandSequence() {
    PlanetInfoPanelManager::Instance()->SetTextActive(true);
    EventManager::OnSetPlayerMovement.Raise(true);

    engine::GameObject* player = engine::Runtime::Current()->Scenes().FindWithTag(std::string(TAGS::PLAYER));
    engine::Transform* playerT = player ? player->transform() : nullptr;
    // Remembered before the player is shrunk to nothing, because the landing callback restores
    // exactly this scale.
    const Vec3 playerScale = playerT ? playerT->localScale() : Vec3(1.f);
    if (playerT) playerT->SetLocalScale(Vec3(0.f));

    engine::Transform* body = rocketMainPartTransform.Get();
    if (!body) {
        engine::Log::Error("PlanetFlightManager: no rocket body to land");
        return;
    }
    // The resting place is read before the body is lifted 30 units along its parent's up axis, so
    // the descent ends where the rocket was placed in the scene.
    const Vec3 target = body->position();
    body->SetLocalPosition(body->localPosition() + Vec3(0.f, 30.f, 0.f));
    PlayRocketFlameParticles();

    // Kept in members because the callbacks run seconds later. They fetch the player through the
    // reference again and do nothing to it if it is gone.
    landPlayer_.Reset(playerT);
    landPlayerScale_ = playerScale;
    landSeq_ = Tweens::NewSequence(this).SetUpdate(engine::UpdateMode::Fixed);
    landSeq_.Append(Tweens::Move(body, target, 3.5f));
    landSeq_.InsertCallback(3.5f, [this] {
        StopRocketFlameParticles();
        engine::Transform* p = landPlayer_.Get();
        engine::Transform* b = rocketMainPartTransform.Get();
        engine::Transform* land = playerRocketLandPosTransform.Get();
        if (!p) return;
        // The player moves to the rocket before its scale comes back, so it appears there and not
        // at its old place. Without a landing point it jumps on the spot.
        if (b) p->SetPosition(b->position());
        p->SetLocalScale(landPlayerScale_);
        const Vec3 end = land ? land->position() : p->position();
        Tweens::Jump(p, end, 1.5f, 1, 1.f)
            .SetUpdate(engine::UpdateMode::Fixed)
            .SetLink(this)
            .OnComplete([this] {
                // Velocity is cleared before movement is allowed again, so speed gathered during
                // the sequence does not throw the player off on landing.
                TapToStartPanel::Instance()->SetTapToStartButtonActive(true);
                PlanetInfoPanelManager::Instance()->SetTextActive(false);
                if (engine::Transform* pt = landPlayer_.Get())
                    if (auto* rb = pt->gameObject()->GetComponent<engine::Rigidbody>())
                        rb->SetVelocity(Vec3(0.f));
                EventManager::OnSetPlayerMovement.Raise(false);
                BaseLevelCameraController::Instance()->CloseCamWithIndex(2);
                landed_ = true;
            });
    });
}

// Catches changes made only in memory, such as the reveal marks set by OpenParts.
void PlanetFlightManager::OnApplicationQuit() {
    SaveManager::SaveData(Data());
}
