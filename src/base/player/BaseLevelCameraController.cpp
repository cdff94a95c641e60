/*
 * Switches cameras on and off and retargets them by index. Game objects and virtual camera
 * components sit in two separate lists, so an index must suit the list the method uses. Opening
 * one camera does not close another; callers pair open and close themselves.
 */
#include "base/player/BaseLevelCameraController.h"

#include "platform/camera/VirtualCamera.h"
#include "platform/log/Log.h"

namespace {
// Gives null both for an index out of range, which is logged, and for an empty reference, which is
// not. Callers need just one null test.
template <typename T>
T* At(std::vector<engine::Ref<T>>& list, int index, const char* what) {
    if (index < 0 || index >= static_cast<int>(list.size())) {
        engine::Log::Error("BaseLevelCameraController: no {} at index {} (has {})", what, index, list.size());
        return nullptr;
    }
    return list[static_cast<size_t>(index)].Get();
}
}  // namespace

void BaseLevelCameraController::OpenCamWithIndex(int index) {
    if (engine::GameObject* cam = At(cmCams, index, "camera")) cam->SetActive(true);
}

void BaseLevelCameraController::CloseCamWithIndex(int index) {
    if (engine::GameObject* cam = At(cmCams, index, "camera")) cam->SetActive(false);
}

void BaseLevelCameraController::ChangeFollowTargetWithIndex(int index, engine::Transform* targetTransform) {
    if (engine::VirtualCamera* cam = At(virtualCameraComponents, index, "virtual camera"))
        cam->follow.Reset(targetTransform);
}
