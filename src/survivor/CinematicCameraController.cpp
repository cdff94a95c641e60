/*
 * Plays the opening as one coroutine begun in Start: it switches off two cameras in turn, fades
 * the post-processing and loads the next level. With the default speeds this takes 5.2 seconds
 * (0.2 + 2.5 + 2.5).
 */
#include "survivor/CinematicCameraController.h"

#include "core/GlobalData.h"
#include "core/LevelManager.h"
#include "platform/fx/PostProcessVolume.h"
#include "platform/scene/Wait.h"
#include "platform/tween/Tweens.h"

using engine::Tweens;

void CinematicCameraController::Start() {
    StartRoutine(PlayCinematic());
}

engine::Task CinematicCameraController::PlayCinematic() {
    [[maybe_unused]] int frameGuard = 0;  // g++ 12 coroutine frame layout, see Task.h
    auto close = [this](std::size_t i) {
        // A short list or a missing camera just skips that cut.
        if (i < cmCams.size())
            if (engine::GameObject* cam = cmCams[i].Get()) cam->SetActive(false);
    };
    if (!co_await engine::Seconds(0.2)) co_return;
    close(0);
    if (!co_await engine::Seconds(speed)) co_return;
    close(1);
    if (engine::PostProcessVolume* v = post.Get()) {
        // Jumps to full strength, then eases to 0.2 within a second.
        v->weight = 1.f;
        Tweens::To(
            v, [v] { return v->weight; }, [v](float w) { v->weight = w; }, 0.2f, 1.f);
    }
    if (!co_await engine::Seconds(waitSpeed)) co_return;
    ::GameData& data = *vantro::GlobalData::GameData();
    // Set before the load call, so whatever it reads there already sees level 0.
    data.isFirstOpenedComplete = true;
    data.levelValue = 0;
    data.levelTextValue = 0;
    LevelManager::LoadNextLevel();
}
