#pragma once
// A trail that runs along a path and jumps onto its last point.
#include <vector>

#include "core/MonoSingleton.h"
#include "platform/math/Math.h"
#include "platform/scene/Object.h"
#include "platform/tween/Sequence.h"

namespace engine {
class TrailRenderer;
class Transform;
}  // namespace engine

class RopeTrailController : public MonoSingleton<RopeTrailController> {
public:
    engine::Ref<engine::TrailRenderer> trail;
    std::vector<engine::Ref<engine::Transform>> pathPointTransforms;
    float pathDuration = 2.f;
    std::vector<engine::Vec3> pathPoints;
    engine::Sequence pathTween;

    void ConnectTheCable();
};
