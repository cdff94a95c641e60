// Extentions: the two physics helpers (nearest target and in-range test).
#include <span>
#include <vector>

#include "core/Extentions.h"
#include "platform/log/Log.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/scene/Transform.h"

namespace {

constexpr size_t kClosestCapacity = 100;

// The in-range test runs every frame; its buffer is made once and reused.
std::span<engine::Collider*> ZoneBuffer(size_t limit) {
    static std::vector<engine::Collider*> buffer(kClosestCapacity);
    if (buffer.size() < limit) buffer.resize(limit);
    return std::span<engine::Collider*>(buffer.data(), limit);
}

}  // namespace

engine::Transform* Extentions::GetClosest(engine::Transform* mainTransform, int layerMask,
                                          float searchRadius) {
    if (!mainTransform) {
        engine::Log::Error("Extentions::GetClosest: no transform to search around; nothing is found");
        return nullptr;
    }
    // The overlap and the distance pass run together, over the first 100 found.
    engine::Collider* nearest = engine::Physics::NearestOverlap(
        mainTransform->position(), searchRadius, layerMask, static_cast<int>(kClosestCapacity));
    return nearest ? nearest->transform() : nullptr;
}

bool Extentions::IsTargetInZone(engine::Transform* transform, engine::Transform* target, float radius,
                                int targetLayer, int limit) {
    if (!transform || !target || limit <= 0) return false;
    auto found = ZoneBuffer(static_cast<size_t>(limit));
    const int count = engine::Physics::OverlapSphere(transform->position(), radius, found, targetLayer);
    for (int i = 0; i < count; ++i)
        if (found[static_cast<size_t>(i)]->transform() == target) return true;
    return false;
}
