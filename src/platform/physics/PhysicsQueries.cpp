// The physics world's queries: sphere overlaps and rays over the broadphase.
#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>
#include <span>
#include <vector>

#include "platform/log/Log.h"
#include "platform/physics/Collider.h"
#include "platform/physics/LayerMask.h"
#include "platform/physics/PhysicsWorldImpl.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "platform/physics/Physics.h"
#include "platform/physics/ShapeMath.h"

namespace engine {

void PhysicsWorld::Impl::ReportBadQuery(const char* what, const Vec3& v, float f) {
    if (loggedBadQuery) return;
    loggedBadQuery = true;
    Log::Error(
        "Physics::{}: position ({}, {}, {}) and size {} must be finite and the size not negative; "
        "nothing is found (further bad queries are not logged)",
        what, v.x, v.y, v.z, f);
}

// ------------------------------------------------------------ queries

namespace {

// The one walk from a broadphase handle to the colliders a query sees: a lone
// collider, or the solid colliders of a body that are on the mask's layers.
// Handles outside the mask, or carrying a flag in `skip`, are passed over.
template <typename Visit>
inline void ForEachColliderOf(const btBroadphaseProxy* proxy, int mask, int skip, Visit&& visit) {
    if ((proxy->m_collisionFilterGroup & mask) == 0 || (proxy->m_collisionFilterMask & skip) != 0) return;
    auto* o = static_cast<btCollisionObject*>(proxy->m_clientObject);
    if (proxy->m_collisionFilterMask & detail::kHandleCollider) {
        visit(*static_cast<ColliderProxy*>(o));
        return;
    }
    for (ColliderProxy* p : static_cast<BodyProxy*>(o->getUserPointer())->solids)
        if (LayerMask::Contains(mask, p->layer)) visit(*p);
}

// Sphere-overlap traversal shared by the queries; Hit(proxy) sees each overlapping
// collider in the broadphase's order (or the layer lists', see ForEachOverlap),
// which only depends on the world's history: the same scene gives the same order.
template <typename OnHit>
struct OverlapCallback final : btBroadphaseAabbCallback {
    OnHit& onHit;
    Vec3 center;
    float radius;
    int mask;
    int skip;  // handle flags that rule a candidate out
    OverlapCallback(OnHit& h, const Vec3& c, float r, int m, QueryTriggers t)
        : onHit(h),
          center(c),
          radius(r),
          mask(m),
          skip(t == QueryTriggers::Ignore ? detail::kHandleTrigger : 0) {}
    void Test(const ColliderProxy& p) {
        if (shape_math::OverlapsSphere(p.placed, center, radius)) onHit(p);
    }
    bool process(const btBroadphaseProxy* proxy) override {
        ForEachColliderOf(proxy, mask, skip, [this](const ColliderProxy& p) { Test(p); });
        return true;
    }
};

// A mask whose layers hold only a few colliders (the player among hundreds of
// aliens) is answered by testing those few instead of walking the tree. Every
// sphere query goes through here, so they all see hits in the same order.
constexpr size_t kFewCandidates = PhysicsWorld::Impl::kFewPerLayer;

template <typename OnHit>
void ForEachOverlap(PhysicsWorld::Impl& m, const Vec3& center, float radius, int mask, QueryTriggers triggers,
                    OnHit& onHit) {
    const auto& index = m.LayerIndex();
    size_t candidates = 0;
    for (auto bits = static_cast<std::uint32_t>(mask); bits != 0 && candidates <= kFewCandidates;
         bits &= bits - 1)
        candidates += index[static_cast<size_t>(std::countr_zero(bits))].count;
    if (candidates <= kFewCandidates) {
        const int skip = triggers == QueryTriggers::Ignore ? detail::kHandleTrigger : 0;
        for (auto bits = static_cast<std::uint32_t>(mask); bits != 0; bits &= bits - 1)
            for (const PhysicsWorld::Impl::LayerList& l = index[static_cast<size_t>(std::countr_zero(bits))];
                 const ColliderProxy* p : std::span(l.few.data(), l.count)) {
                // A body's parts share its handle, which is never a trigger's.
                if (p->child < 0 && (p->getBroadphaseHandle()->m_collisionFilterMask & skip) != 0) continue;
                if (shape_math::OverlapsSphere(p->placed, center, radius)) onHit(*p);
            }
        return;
    }
    OverlapCallback<OnHit> cb(onHit, center, radius, mask, triggers);
    Vec3 r(radius);
    m.broadphase.aabbTest(ToBt(center - r), ToBt(center + r), cb);
}

}  // namespace

int PhysicsWorld::OverlapSphere(const Vec3& center, float radius, std::span<Collider*> results, int layerMask,
                                QueryTriggers triggers) {
    Impl& m = *impl_;
    if (m.BadQuery("OverlapSphere", center, radius) || results.empty()) return 0;
    const size_t capacity = results.size();
    size_t count = 0;
    auto onHit = [&](const ColliderProxy& p) {
        if (count < capacity) results[count++] = p.owner;
    };
    ForEachOverlap(m, center, radius, layerMask, triggers, onHit);
    return static_cast<int>(count);
}

Collider* PhysicsWorld::NearestOverlap(const Vec3& center, float radius, int layerMask, int maxColliders,
                                       QueryTriggers triggers) {
    Impl& m = *impl_;
    if (m.BadQuery("NearestOverlap", center, radius) || maxColliders <= 0) return nullptr;
    int count = 0;
    float best = std::numeric_limits<float>::infinity();
    Collider* nearest = nullptr;
    auto measure = [&](const ColliderProxy& p) {
        const Vec3 d = p.transform->position() - center;
        const float d2 = glm::dot(d, d);
        if (d2 < best) {  // strict: on a tie the first one found stays
            best = d2;
            nearest = p.owner;
        }
    };
    // Each hit's transform is fetched when it is found and measured at the next hit,
    // in the order found: the walk between two hits hides the fetch.
    const ColliderProxy* pending = nullptr;
    auto onHit = [&](const ColliderProxy& p) {
        if (count == maxColliders) return;
        ++count;
        // Only a hint: the bytes of Transform's cached world position and dirty flag.
        const char* t = reinterpret_cast<const char*>(p.transform);
        __builtin_prefetch(t + 192);
        __builtin_prefetch(t + 224);
        if (pending) measure(*pending);
        pending = &p;
    };
    ForEachOverlap(m, center, radius, layerMask, triggers, onHit);
    if (pending) measure(*pending);
    // Measured in the physics benchmark: over 100 hits this pass takes about a tenth of
    // a microsecond, less than waking a worker thread costs, so it stays on this thread.
    return nearest;
}

bool PhysicsWorld::Raycast(const Vec3& origin, const Vec3& direction, RaycastHit& hit, float maxDistance,
                           int layerMask, QueryTriggers triggers) {
    Impl& m = *impl_;
    // An infinite length is fine; a NaN or negative one is not.
    float lengthCheck = std::isinf(maxDistance) && maxDistance > 0.f ? 0.f : maxDistance;
    if (m.BadQuery("Raycast", origin, lengthCheck) || m.BadQuery("Raycast", direction, 0.f)) return false;
    float len = glm::length(direction);
    if (len < 1e-12f) return false;
    Vec3 dir = direction / len;
    float maxD = std::min(maxDistance, Physics::kMaxRayDistance);

    struct Callback final : btBroadphaseRayCallback {
        Vec3 origin, dir;
        float best;
        std::uint32_t bestId = 0;
        int mask;
        int skip;
        ColliderProxy* found = nullptr;
        Vec3 normal{0.f};
        void Test(ColliderProxy& p) {
            float t;
            Vec3 n;
            if (!shape_math::Raycast(p.placed, origin, dir, best, t, n)) return;
            if (found && (t > best || (t == best && p.id > bestId))) return;
            best = t;
            bestId = p.id;
            found = &p;
            normal = n;
        }
        bool process(const btBroadphaseProxy* proxy) override {
            ForEachColliderOf(proxy, mask, skip, [this](ColliderProxy& p) { Test(p); });
            return true;
        }
    } cb;
    cb.origin = origin;
    cb.dir = dir;
    cb.best = maxD;
    cb.mask = layerMask;
    cb.skip = triggers == QueryTriggers::Ignore ? detail::kHandleTrigger : 0;
    for (int i = 0; i < 3; ++i) {
        cb.m_rayDirectionInverse[i] = dir[i] == 0.f ? btScalar(BT_LARGE_FLOAT) : 1.f / dir[i];
        cb.m_signs[i] = cb.m_rayDirectionInverse[i] < 0.f;
    }
    cb.m_lambda_max = maxD;
    Vec3 to = origin + dir * maxD;
    m.broadphase.rayTest(ToBt(origin), ToBt(to), cb);
    if (!cb.found) return false;
    hit.collider = cb.found->owner;
    hit.distance = cb.best;
    hit.point = origin + dir * cb.best;
    hit.normal = cb.normal;
    return true;
}

}  // namespace engine
