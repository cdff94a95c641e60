#pragma once
// The popup that tells the player a mining area has no workers yet. Opened
// by the pay-in, collect and locked-mine areas while nobody of this planet
// has been rescued; while open it follows the area on screen.
#include <memory>
#include <string>

#include "platform/camera/Camera.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "core/MonoSingleton.h"
#include "platform/math/Math.h"
#include "platform/scene/Object.h"
#include "platform/scene/CancellationTokenSource.h"
#include "platform/scene/Task.h"
#include "platform/tween/Tween.h"

namespace engine {
class Camera;
class RectTransform;
class Text;
class Transform;
}  // namespace engine

class MiningAreaInfoController : public MonoSingleton<MiningAreaInfoController> {
public:
    engine::Ref<engine::Camera> cam;
    engine::Ref<engine::Transform> infoChildTransform;
    engine::Ref<engine::RectTransform> infoChildRectTransform;
    engine::Ref<engine::Text> infoText;
    engine::Vec3 offset{0.f, 140.f, 0.f};
    std::string noWorkerInfoString = "RESCUE A WORKER FIRST!";
    bool isOpenInfoPanel = false;
    engine::Tween infoPanelTween;
    std::unique_ptr<engine::CancellationTokenSource> cts;

    void OpenInfo(engine::Transform* offsetTransform);
    void CloseInfo();

    void Awake() override;
    void Start() override;
    void OnDisable() override;

private:
    engine::Task Follow(engine::Ref<engine::Transform> target, engine::CancellationToken token);
    void Place(engine::Transform* target);
};
