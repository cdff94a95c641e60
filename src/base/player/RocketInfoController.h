#pragma once
// A small screen label "n / 3" that follows a world point while open; a scene
// binds OpenInfo and CloseInfo (for example to a trigger area's enter and exit).
#include <string>

#include "core/MonoSingleton.h"
#include "platform/math/Math.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/CancellationTokenSource.h"
#include "platform/scene/Task.h"
#include "platform/tween/Tween.h"

namespace engine {
class Camera;
class RectTransform;
class Text;
class Transform;
}  // namespace engine

class RocketInfoController : public MonoSingleton<RocketInfoController> {
public:
    engine::Camera* cam = nullptr;
    engine::Ref<engine::Transform> infoChildTransform;
    engine::Ref<engine::RectTransform> infoChildRectTransform;
    engine::Ref<engine::Text> infoText;
    engine::Vec3 offset{0.f};
    std::string infoString;
    bool isOpenInfoPanel = false;
    engine::Tween infoPanelTween;
    engine::CancellationTokenSource cts;

    void Awake() override;
    void OnDisable() override;

    void OpenInfo(engine::Transform* offsetTransform, engine::Vec3 offset);
    void CloseInfo();

private:
    engine::Task Follow(engine::Ref<engine::Transform> target, engine::CancellationToken token);
};
