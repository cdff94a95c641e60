#pragma once
// Registry of cameras, virtual cameras and brains of one runtime, and the
// place where brains run (order 200: after LateUpdate hooks, before UI and
// rendering). A brain set to the fixed step runs in OnFixedStep instead.
#include <cstdint>
#include <vector>

#include "platform/scene/System.h"

namespace engine {

class Camera;
class VirtualCamera;
class CameraBrain;

class CameraSystem final : public System {
public:
    int Order() const override { return 200; }

    void Add(Camera& c);
    void Remove(Camera& c);
    void Add(VirtualCamera& v);
    void Remove(VirtualCamera& v);
    void Add(CameraBrain& b);
    void Remove(CameraBrain& b);

    Camera* MainCamera() const;
    const std::vector<Camera*>& cameras() const { return cameras_; }
    const std::vector<VirtualCamera*>& virtualCameras() const { return vcams_; }
    // The highest priority enabled virtual camera; among equals the most recently activated.
    VirtualCamera* HighestPriority() const;
    std::uint64_t NextActivationSerial() { return ++serial_; }

    void OnFixedStep(float fixedDt) override;
    void OnLateUpdate(float dt) override;

private:
    std::vector<Camera*> cameras_;
    std::vector<VirtualCamera*> vcams_;
    std::vector<CameraBrain*> brains_;
    std::uint64_t serial_ = 0;
};

}  // namespace engine
