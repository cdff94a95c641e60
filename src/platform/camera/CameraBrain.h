#pragma once
// Sits on the main camera and drives it from the virtual cameras: it makes
// the highest priority one live and blends from the previous one. Blends are
// looked up by the camera objects' names: the first custom blend whose from
// and to match wins ("*" matches any camera), then from any camera to
// `to`, then from `from` to any, else defaultBlend. A blend starts at the
// brain update that notices the switch; a switch during a blend starts the
// new blend from the pose on screen at that moment. A switch away from a
// destroyed camera (or from none) is a cut.
#include <string>
#include <vector>

#include "platform/camera/CameraState.h"
#include "platform/scene/Component.h"
#include "platform/scene/Object.h"

namespace engine {

class VirtualCamera;

enum class BlendStyle { Cut, EaseInOut, EaseIn, EaseOut, HardIn, HardOut, Linear };

struct CameraBlend {
    BlendStyle style = BlendStyle::EaseInOut;
    float time = 2.f;  // seconds
    // Blend weight at t in 0..1.
    float Evaluate(float t) const;
};

struct CustomBlend {
    std::string from;  // camera object name or "*"
    std::string to;
    CameraBlend blend;
};

enum class BrainUpdateMethod { LateUpdate, FixedUpdate };

class CameraBrain : public Component {
public:
    CameraBlend defaultBlend;
    std::vector<CustomBlend> customBlends;
    BrainUpdateMethod updateMethod = BrainUpdateMethod::LateUpdate;
    bool ignoreTimeScale = false;

    VirtualCamera* activeVirtualCamera() const { return live_.Get(); }
    bool isBlending() const { return blending_; }
    // 0..1 through the running blend (1 when none).
    float blendProgress() const;
    const CameraState& currentState() const { return output_; }
    CameraBlend LookupBlend(const VirtualCamera* from, const VirtualCamera* to) const;

    // One brain step (the camera system calls it in the chosen update).
    void ManualUpdate(float dt);

    void OnEnable() override;
    void OnDisable() override;

private:
    Ref<VirtualCamera> live_;
    Ref<VirtualCamera> from_;  // outgoing camera still updated during the blend
    CameraState fromSnapshot_;
    CameraState output_;
    CameraBlend blend_;
    float elapsed_ = 0.f;
    bool blending_ = false;
    bool hasOutput_ = false;
};

}  // namespace engine
