#pragma once
// The base level's virtual cameras, switched by index (0 follow, 1 path flight, 2 sequences).
#include <vector>

#include "core/MonoSingleton.h"
#include "platform/scene/GameObject.h"

namespace engine {
class Transform;
class VirtualCamera;
}  // namespace engine

class BaseLevelCameraController : public MonoSingleton<BaseLevelCameraController> {
public:
    std::vector<engine::Ref<engine::GameObject>> cmCams;
    std::vector<engine::Ref<engine::VirtualCamera>> virtualCameraComponents;

    void OpenCamWithIndex(int index);
    void CloseCamWithIndex(int index);
    void ChangeFollowTargetWithIndex(int index, engine::Transform* targetTransform);
};
