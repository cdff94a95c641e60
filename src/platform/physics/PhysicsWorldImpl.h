#pragma once
// The physics world's private state, shared by its sources: PhysicsWorld.cpp
// (attachment, bodies, sync and the component calls), PhysicsContacts.cpp
// (contacts and their delivery) and PhysicsQueries.cpp (overlaps and rays).
// Only those include it.
#include <array>
#include <cmath>
#include <cstdint>
#include <vector>

#include "platform/physics/Collision.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Proxies.h"

namespace engine {

using detail::BodyProxy;
using detail::ColliderProxy;
using detail::ToBt;
using detail::ToQuat;
using detail::ToVec;

namespace detail {

inline bool Finite(const Vec3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// Pairs that can neither respond nor report are never made (PhysicsWorld.cpp).
struct PairFilter final : btOverlapFilterCallback {
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override;
};

}  // namespace detail

struct PhysicsWorld::Impl {
    explicit Impl(PhysicsWorld& owner);
    ~Impl();

    enum EventType : std::uint8_t { kExit = 0, kEnter = 1, kStay = 2, kDead = 3 };
    struct Contact {
        std::uint64_t key;  // (lower id << 32) | higher id
        ColliderProxy* a;   // the lower id
        ColliderProxy* b;
        bool trigger;
        std::uint32_t first;  // contact points (solid pairs), normals pointing from b to a
        std::uint16_t count;
    };
    struct Event {
        EventType type;
        bool trigger;
        ColliderProxy* a;
        ColliderProxy* b;
        std::uint32_t idA, idB;
        std::uint32_t first;
        std::uint16_t count;
    };
    struct Exit {
        ColliderProxy* a;
        ColliderProxy* b;
    };

    BodyProxy* FindBody(const Collider& c) const;
    void Place(ColliderProxy& p);
    void SetHandleLayer(ColliderProxy& p);
    void Attach(ColliderProxy& p, BodyProxy* b);
    void Detach(ColliderProxy& p);
    void Reattach(ColliderProxy& p);
    void Adopt(GameObject& go, BodyProxy& b);
    void RebuildBody(BodyProxy& b);
    void UpdateMass(BodyProxy& b);
    void ApplyGravity(BodyProxy& b);
    void UpdateLayers(BodyProxy& b);
    bool UpdateChild(ColliderProxy& p, const Transform& bodyTransform);
    void UnregisterCollider(ColliderProxy& p, bool notify);

    void Push(bool inStep, float dt);
    void Pull();
    void CollectContacts();
    void Deliver();
    void DeliverEvent(const Event& e);
    void Notify(ColliderProxy& self, ColliderProxy& other, EventType type);
    void NotifyCollision(ColliderProxy& self, ColliderProxy& other, std::uint32_t first, int count,
                         float sign);
    void EndContacts(ColliderProxy& p);
    void DrainExits();
    // Checked on every query, so the check is inline and the report is not.
    bool BadQuery(const char* what, const Vec3& v, float f) {
        if (detail::Finite(v) && std::isfinite(f) && f >= 0.f) [[likely]]
            return false;
        ReportBadQuery(what, v, f);
        return true;
    }
    [[gnu::cold, gnu::noinline]] void ReportBadQuery(const char* what, const Vec3& v, float f);

    PhysicsWorld& self;
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    detail::PairFilter filter;
    Vec3 gravity{0.f, -9.81f, 0.f};

    std::vector<ColliderProxy*> colliders;
    std::vector<BodyProxy*> bodies;

    // The colliders a query can find, by layer, so that a query for a layer with
    // a few members (the player's) tests those instead of walking the tree.
    // Every change of what the broadphase holds or of a handle's layer bumps
    // `membership`; the index is rebuilt at the next query that needs it.
    // Layers with more members than a list holds only count them (the tree
    // answers for those), so the index never allocates.
    static constexpr int kLayers = 32;
    static constexpr size_t kFewPerLayer = 8;
    struct LayerList {
        size_t count = 0;  // all members, listed or not
        std::array<ColliderProxy*, kFewPerLayer> few{};
    };
    std::array<LayerList, kLayers> byLayer;
    std::uint64_t membership = 1;
    std::uint64_t indexedMembership = 0;
    void MembershipChanged() { ++membership; }
    const std::array<LayerList, kLayers>& LayerIndex();
    std::uint32_t nextId = 1;

    std::vector<Contact> contacts, fresh;
    std::vector<ContactPoint> points, freshPoints;
    std::vector<Event> events;
    std::vector<Exit> exits;
    bool delivering = false;
    Collision collision;

    bool loggedBadQuery = false;
};

}  // namespace engine
