#include "survivor/LookAtToCamera.h"

#include <fmt/format.h>

#include "core/GlobalData.h"
#include "platform/camera/Camera.h"
#include "platform/scene/Transform.h"
#include "platform/scene/Wait.h"
#include "platform/ui/Text.h"

void LookAtToCamera::Awake() {
    cam = engine::Camera::main();
}

void LookAtToCamera::Start() {
    cts = engine::CancellationTokenSource();
    StartRoutine(Follow(cts.Token()));
    if (engine::Text* text = infoText.Get())
        text->text =
            fmt::format("{} / {} PARTS TO UNLOCK", vantro::GlobalData::GameData()->AwardPartCount, 3);
}

void LookAtToCamera::OnDisable() {
    cts.Cancel();
}

void LookAtToCamera::FaceCamera() {
    if (!cam) cam = engine::Camera::main();
    if (!cam) return;
    const engine::Quat camRot = cam->transform()->rotation();
    engine::Transform* t = transform();
    // Turned with the camera's own forward: world-space text reads from behind its
    // forward side, so facing the camera head-on would show it mirrored.
    const engine::Vec3 forward = camRot * engine::Vec3(0.f, 0.f, 1.f);
    t->LookAt(t->position() + forward, camRot * engine::Vec3(0.f, 1.f, 0.f));
}

engine::Task LookAtToCamera::Follow(engine::CancellationToken token) {
    [[maybe_unused]] int frameGuard = 0;  // g++ 12 coroutine frame layout, see Task.h
    while (co_await engine::NextFrame(token)) FaceCamera();
}
