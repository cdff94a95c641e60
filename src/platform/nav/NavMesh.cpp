/*
 * Forwards a nearest-point query to the current runtime's NavSystem; without a runtime or that
 * system, it returns false with hit reset.
 */
#include "platform/nav/NavMesh.h"

#include "platform/nav/NavSystem.h"
#include "platform/scene/Runtime.h"

namespace engine {

bool NavMesh::SamplePosition(const Vec3& point, float maxDistance, int areaMask, NavMeshHit& hit) {
    hit = NavMeshHit{};
    Runtime* rt = Runtime::Current();
    NavSystem* nav = rt ? rt->GetSystem<NavSystem>() : nullptr;
    return nav && nav->SamplePosition(point, maxDistance, areaMask, hit);
}

}  // namespace engine
