/*
 * Runs a caged worker from its idle tumbling to its rescue. Awake switches the object off if the
 * save entry says it was freed; otherwise it links itself to the lock canvas, which the trigger
 * methods inform when the player enters or leaves. StartSavedSequence then plays the rescue in
 * timed steps and hands the worker to WorkerRopeController. isSaved is the shared switch that ends
 * the tumbling and silences the trigger.
 */
#include "base/economy/WorkerSaveController.h"

#include "base/economy/RescueWorkerLockCanvasController.h"
#include "base/economy/WorkerRopeController.h"
#include "core/GameData.h"
#include "core/GlobalData.h"
#include "core/TAGS.h"
#include "platform/anim/Animator.h"
#include "platform/fx/ParticleSystem.h"
#include "platform/log/Log.h"
#include "platform/scene/Random.h"
#include "platform/physics/Collider.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Time.h"
#include "platform/scene/Wait.h"
#include "platform/tween/Tweens.h"

// Finds the entry by scene name and then by rescueIndexToGameData. Null means that the data, the
// scene or the level's entry is absent, so callers must check the result.
RescuedWorkersSaveSettings* WorkerSaveController::CageEntry() const {
    GameData* data = vantro::GlobalData::GameData();
    const engine::Scene* scene = gameObject()->scene();
    if (!data || !scene) return nullptr;
    GameDataRescuedWorkersSettings* level = data->FindRescuedWorkers(scene->name());
    if (!level) return nullptr;
    return EntryAt(level->RescuedWorkersSaveSettings, rescueIndexToGameData, "RescuedWorkersSaveSettings");
}

void WorkerSaveController::Awake() {
    // A cage without an entry is treated as still occupied.
    const RescuedWorkersSaveSettings* cage = CageEntry();
    if (cage && cage->IsWorkerRescued) {
        // Freed on an earlier visit: the cage stays empty for good.
        gameObject()->SetActive(false);
        return;
    }
    if (RescueWorkerLockCanvasController* lock = rescueWorkerLockCanvasController.Get())
        lock->workerSaveController = this;
}

void WorkerSaveController::Update() {
    if (!isSaved) IdleRotate();
}

void WorkerSaveController::IdleRotate() {
    engine::Transform* model = modelTransform.Get();
    if (!model) return;
    // New angles are drawn every frame, which makes the tumbling uneven. A draw of 180 turns the
    // model at 27 degrees per second, because of the factor 0.15.
    const float a = static_cast<float>(engine::Random::Range(0, 360));
    const float b = static_cast<float>(engine::Random::Range(0, 360));
    const float c = static_cast<float>(engine::Random::Range(0, 360));
    model->Rotate(engine::Vec3(a, b, c) * (engine::Time::deltaTime() * 0.15f), engine::Space::Self);
}

void WorkerSaveController::OnTriggerEnter(engine::Collider& other) {
    if (isSaved || !other.gameObject()->CompareTag(TAGS::PLAYER)) return;
    if (RescueWorkerLockCanvasController* lock = rescueWorkerLockCanvasController.Get())
        lock->TriggerEnterAct();
}

void WorkerSaveController::OnTriggerExit(engine::Collider& other) {
    if (isSaved || !other.gameObject()->CompareTag(TAGS::PLAYER)) return;
    if (RescueWorkerLockCanvasController* lock = rescueWorkerLockCanvasController.Get())
        lock->TriggerExitAct();
}

// On an inactive object nothing starts and isSaved stays false, so the rescue can still be started
// later.
void WorkerSaveController::StartSavedSequence() {
    if (isSaved || !IsActiveAndEnabled()) return;
    StartRoutine(SavedSequence());
}

engine::Task WorkerSaveController::SavedSequence() {
    // Set first to stop IdleRotate, which would otherwise keep turning the model against the
    // tweens below.
    isSaved = true;
    engine::Transform* model = modelTransform.Get();
    if (model) engine::Tweens::Rotate(model, engine::Vec3(0.f, 180.f, 0.f), 0.5f, engine::RotateMode::Fast);
    if (engine::GameObject* help = helpMeText.Get()) help->SetActive(false);
    bool waited = co_await engine::Seconds(0.5);
    if (!waited) co_return;

    // The model is fetched again because it may have gone during the wait. From 180 to -180 is the
    // same facing, so this mode is needed to show a full turn and not take the shortest way.
    if ((model = modelTransform.Get()))
        engine::Tweens::Rotate(model, engine::Vec3(0.f, -180.f, 0.f), 0.75f,
                               engine::RotateMode::FastBeyond360);
    WorkerRopeController::Instance()->PullTheWorker(ropeConnectPoint.Get(), transform());
    waited = co_await engine::Seconds(0.5);
    if (!waited) co_return;

    if (RescuedWorkersSaveSettings* cage = CageEntry()) cage->IsWorkerRescued = true;
    waited = co_await engine::Seconds(0.25);
    if (!waited) co_return;

    // Reached 1.25 seconds after the start. The rope was sent at 0.5 and takes 2 seconds by
    // default, so the thanks appear before the worker is pulled away at about 2.5.
    if (engine::GameObject* thanks = thanksText.Get()) thanks->SetActive(true);
    if (engine::Animator* a = anim.Get()) a->SetTrigger("Excited");
    if (engine::ParticleSystem* fx = fireworkParticle.Get()) fx->Play();
}
