#include "platform/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "platform/log/Assert.h"
#include "platform/log/Log.h"
#include "platform/physics/BulletMemory.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/LayerMask.h"
#include "platform/physics/Proxies.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"

namespace engine {

using detail::BodyProxy;
using detail::ColliderProxy;
using detail::ToBt;
using detail::ToQuat;
using detail::ToVec;

namespace {

// Solid shapes closer than this count as touching (Bullet keeps contact points a
// little beyond the surface); triggers need a real overlap.
constexpr float kContactOffset = 0.01f;

bool Finite(const Vec3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

btTransform PoseOf(const WorldShape& s) {
    return ToBt(s.position, s.rotation);
}
btTransform PoseOf(const Transform& t) {
    return ToBt(t.position(), t.rotation());
}

// One side of a candidate pair, as the pair filters see it.
struct Side {
    BodyProxy* body = nullptr;
    bool trigger = false;
    bool dynamic = false;
    std::uint32_t bits = 0;
    std::uint32_t mask = 0;
};

bool Describe(const btCollisionObject* o, Side& s) {
    switch (o->getUserIndex()) {
        case detail::kTagCollider: {
            auto* p = static_cast<const ColliderProxy*>(o->getUserPointer());
            s.body = p->body;
            s.trigger = p->trigger;
            s.dynamic = false;  // a collider with its own object is static or a trigger
            s.bits = LayerMask::Bit(p->layer);
            s.mask = LayerMask::CollisionMask(p->layer);
            return true;
        }
        case detail::kTagBody: {
            auto* b = static_cast<BodyProxy*>(o->getUserPointer());
            if (b->solids.empty()) return false;
            s.body = b;
            s.trigger = false;
            s.dynamic = !b->kinematic;
            s.bits = b->layerBits;
            s.mask = b->collideMask;
            return true;
        }
        default:
            return false;
    }
}

// Pairs that can neither respond nor report are never made: two sides without a
// body, parts of one body, and solid pairs where nothing is dynamic.
bool StructurallyAllowed(const Side& a, const Side& b) {
    if (a.body && a.body == b.body) return false;
    if (!a.body && !b.body) return false;
    if (a.trigger || b.trigger) return true;
    return a.dynamic || b.dynamic;
}

bool LayersAllowed(const Side& a, const Side& b) {
    return (a.bits & b.mask) != 0 && (b.bits & a.mask) != 0;
}

const btCollisionObject* ObjectOf(const btBroadphaseProxy* p) {
    return static_cast<const btCollisionObject*>(p->m_clientObject);
}

struct PairFilter final : btOverlapFilterCallback {
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        Side a, b;
        return Describe(ObjectOf(p0), a) && Describe(ObjectOf(p1), b) && StructurallyAllowed(a, b);
    }
};

// Layers are checked every step, so a layer or matrix change applies at once
// even to pairs the broadphase already holds.
void NearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher, const btDispatcherInfo& info) {
    Side a, b;
    bool ok = Describe(ObjectOf(pair.m_pProxy0), a) && Describe(ObjectOf(pair.m_pProxy1), b) &&
              StructurallyAllowed(a, b) && LayersAllowed(a, b);
    if (!ok) {
        if (pair.m_algorithm) {
            pair.m_algorithm->~btCollisionAlgorithm();
            dispatcher.freeCollisionAlgorithm(pair.m_algorithm);
            pair.m_algorithm = nullptr;
        }
        return;
    }
    btCollisionDispatcher::defaultNearCallback(pair, dispatcher, info);
}

// The parts of a body test the matrix one by one.
bool ChildShapesAllowed(const btCollisionShape* s0, const btCollisionShape* s1) {
    auto* a = static_cast<const ColliderProxy*>(s0->getUserPointer());
    auto* b = static_cast<const ColliderProxy*>(s1->getUserPointer());
    if (!a || !b) return true;
    return LayerMask::LayersCollide(a->layer, b->layer);
}

float Volume(const WorldShape& s) {
    constexpr float k43 = 4.f / 3.f * math::kPi;
    switch (s.kind) {
        case ShapeKind::Sphere:
            return k43 * s.dims.x * s.dims.x * s.dims.x;
        case ShapeKind::Box:
            return 8.f * s.dims.x * s.dims.y * s.dims.z;
        case ShapeKind::Capsule:
            return math::kPi * s.dims.x * s.dims.x * 2.f * s.dims.y + k43 * s.dims.x * s.dims.x * s.dims.x;
    }
    return 0.f;
}

}  // namespace

// ============================================================ Impl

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
        if (Finite(v) && std::isfinite(f) && f >= 0.f) [[likely]]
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
    PairFilter filter;
    Vec3 gravity{0.f, -9.81f, 0.f};

    std::vector<ColliderProxy*> colliders;
    std::vector<BodyProxy*> bodies;
    std::uint32_t nextId = 1;

    std::vector<Contact> contacts, fresh;
    std::vector<ContactPoint> points, freshPoints;
    std::vector<Event> events;
    std::vector<Exit> exits;
    bool delivering = false;
    Collision collision;

    bool loggedBadQuery = false;
};

namespace {
// Bullet's pair cache grows its pair array and hash table as pairs first reach
// a new most, which a crowd does mid-play. It offers no reserve, and never
// shrinks: adding and removing this many pairs once sizes both.
void PresizePairCache(btOverlappingPairCache& cache, btDispatcher& dispatcher) {
    constexpr int kPairs = 8192;
    std::vector<btBroadphaseProxy> proxies(kPairs + 1);
    for (int i = 0; i <= kPairs; ++i) {
        proxies[static_cast<size_t>(i)].m_uniqueId = i + 1;
        proxies[static_cast<size_t>(i)].m_collisionFilterGroup = -1;
        proxies[static_cast<size_t>(i)].m_collisionFilterMask = -1;
    }
    for (int i = 1; i <= kPairs; ++i) cache.addOverlappingPair(&proxies[0], &proxies[static_cast<size_t>(i)]);
    for (int i = 1; i <= kPairs; ++i)
        cache.removeOverlappingPair(&proxies[0], &proxies[static_cast<size_t>(i)], &dispatcher);
}

// Likewise the broadphase's proxies and tree nodes: made and dropped once, they
// wait in the block pool, so colliders taken from an object pool mid-play
// (shots, pieces) find their blocks there.
void PrewarmBroadphase(btDbvtBroadphase& broadphase, btDispatcher& dispatcher) {
    constexpr int kProxies = 1024;
    std::vector<btBroadphaseProxy*> made;
    made.reserve(kProxies);
    for (int i = 0; i < kProxies; ++i) {
        const btVector3 at(static_cast<btScalar>(i) * 4.f, -1e5f, 0.f);  // apart: no pairs
        made.push_back(broadphase.createProxy(at, at + btVector3(1.f, 1.f, 1.f), BOX_SHAPE_PROXYTYPE, nullptr,
                                              0, 0, &dispatcher));
    }
    for (btBroadphaseProxy* p : made) broadphase.destroyProxy(p, &dispatcher);
}
}  // namespace

PhysicsWorld::Impl::Impl(PhysicsWorld& owner) : self(owner) {
    world.setGravity(btVector3(0.f, 0.f, 0.f));  // each body gets its own, see ApplyGravity
    world.setForceUpdateAllAabbs(false);         // statics are updated when they move
    PresizePairCache(*broadphase.getOverlappingPairCache(), dispatcher);
    PrewarmBroadphase(broadphase, dispatcher);
    broadphase.getOverlappingPairCache()->setOverlapFilterCallback(&filter);
    dispatcher.setNearCallback(&NearCallback);
    gCompoundChildShapePairCallback = &ChildShapesAllowed;
    gCompoundCompoundChildShapePairCallback = &ChildShapesAllowed;
    contacts.reserve(256);
    fresh.reserve(256);
    points.reserve(256);
    freshPoints.reserve(256);
    events.reserve(256);
    exits.reserve(32);
    colliders.reserve(256);
    bodies.reserve(64);
}

PhysicsWorld::Impl::~Impl() {
    // Components outlive the world only at shutdown; cut them loose quietly.
    for (ColliderProxy* p : colliders) {
        if (p->objectInWorld) world.removeCollisionObject(p);
        p->objectInWorld = false;
        p->id = 0;
        p->world = nullptr;
        p->body = nullptr;
        p->child = -1;
        p->slot = -1;
    }
    for (BodyProxy* b : bodies) {
        if (b->bodyInWorld) world.removeRigidBody(&b->body);
        while (b->compound.getNumChildShapes() > 0) b->compound.removeChildShapeByIndex(0);
        b->body.setCollisionShape(&b->empty);
        b->bodyInWorld = false;
        b->registered = false;
        b->world = nullptr;
        b->solids.clear();
        b->triggers.clear();
        b->slot = -1;
    }
}

// ------------------------------------------------------------ attachment

BodyProxy* PhysicsWorld::Impl::FindBody(const Collider& c) const {
    for (const Transform* t = c.transform(); t; t = t->parent()) {
        for (const auto& comp : t->gameObject()->components()) {
            if (auto* rb = dynamic_cast<Rigidbody*>(comp.get())) {
                BodyProxy* b = rb->proxy_.get();
                if (b->registered && b->world == &self) return b;
            }
        }
    }
    return nullptr;
}

void PhysicsWorld::Impl::Place(ColliderProxy& p) {
    const Collider& c = *p.owner;
    p.placed = shape_math::Place(c.kind_, c.params_, c.direction_, c.center_, *c.transform());
}

void PhysicsWorld::Impl::SetHandleLayer(ColliderProxy& p) {
    if (p.objectInWorld)
        p.getBroadphaseHandle()->m_collisionFilterGroup = static_cast<int>(LayerMask::Bit(p.layer));
}

bool PhysicsWorld::Impl::UpdateChild(ColliderProxy& p, const Transform& bodyTransform) {
    BodyProxy& b = *p.body;
    btTransform pivotLocal = PoseOf(bodyTransform).inverse() * PoseOf(p.placed);
    // Moving the body moves its parts' transforms too; only a real shift matters.
    constexpr float kEps = 1e-6f;
    bool same = (pivotLocal.getOrigin() - p.pivotLocal.getOrigin()).length2() < kEps * kEps &&
                std::abs(std::abs(pivotLocal.getRotation().dot(p.pivotLocal.getRotation())) - 1.f) < kEps;
    if (same) return false;
    p.pivotLocal = pivotLocal;
    if (b.solids.size() == 1) {
        // The body sits on its only shape: move the body's frame, keep the object still.
        btTransform object = b.ToObject(b.body.getWorldTransform());
        b.frame = pivotLocal;
        b.frameInv = pivotLocal.inverse();
        b.body.setWorldTransform(b.ToBody(object));
        b.body.setInterpolationWorldTransform(b.body.getWorldTransform());
        if (b.bodyInWorld) world.updateSingleAabb(&b.body);
    } else {
        p.local = pivotLocal;
        b.compound.updateChildTransform(p.child, p.local, false);
        b.compoundDirty = true;
    }
    return true;
}

void PhysicsWorld::Impl::Attach(ColliderProxy& p, BodyProxy* b) {
    p.body = b;
    if (!b || p.trigger) {
        int flags = b ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
        if (p.trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
        p.setCollisionFlags(flags);
        // Statics sleep so Bullet skips them; their bounds are refreshed when they move.
        p.forceActivationState(b ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
        p.setWorldTransform(PoseOf(p.placed));
        int handle = detail::kHandleCollider | (p.trigger ? detail::kHandleTrigger : 0);
        world.addCollisionObject(&p, static_cast<int>(LayerMask::Bit(p.layer)), handle);
        p.objectInWorld = true;
        if (b) b->triggers.push_back(&p);
        return;
    }
    p.pivotLocal = PoseOf(*b->owner->transform()).inverse() * PoseOf(p.placed);
    b->solids.push_back(&p);
    RebuildBody(*b);
}

void PhysicsWorld::Impl::Detach(ColliderProxy& p) {
    if (p.objectInWorld) {
        world.removeCollisionObject(&p);
        p.objectInWorld = false;
    }
    BodyProxy* b = p.body;
    p.body = nullptr;
    if (!b) return;
    if (p.child >= 0) {
        auto& s = b->solids;
        s.erase(std::remove(s.begin(), s.end(), &p), s.end());
        p.child = -1;
        RebuildBody(*b);
    } else {
        auto& t = b->triggers;
        t.erase(std::remove(t.begin(), t.end(), &p), t.end());
    }
}

void PhysicsWorld::Impl::Reattach(ColliderProxy& p) {
    BodyProxy* nb = FindBody(*p.owner);
    if (nb == p.body && (p.objectInWorld || p.child >= 0)) return;
    Detach(p);
    Attach(p, nb);
}

void PhysicsWorld::Impl::Adopt(GameObject& go, BodyProxy& b) {
    for (size_t i = 0; i < go.components().size(); ++i) {
        auto* c = dynamic_cast<Collider*>(go.components()[i].get());
        if (!c) continue;
        ColliderProxy& p = *c->proxy_;
        if (p.InWorld() && p.world == &self && p.body != &b && FindBody(*c) == &b) {
            Detach(p);
            Attach(p, &b);
        }
    }
    for (Transform* child : go.transform()->children()) Adopt(*child->gameObject(), b);
}

// ------------------------------------------------------------ bodies

void PhysicsWorld::Impl::UpdateMass(BodyProxy& b) {
    if (b.kinematic) {
        b.body.setMassProps(0.f, btVector3(0.f, 0.f, 0.f));
        b.body.updateInertiaTensor();
        return;
    }
    float mass = b.owner->mass_;
    btVector3 inertia(0.f, 0.f, 0.f);
    if (b.solids.empty()) {
        // Nothing solid to measure: a ball of half a unit.
        float i = 0.1f * mass;
        inertia.setValue(i, i, i);
    } else if (b.solids.size() == 1) {
        b.solids[0]->shape->calculateLocalInertia(mass, inertia);
    } else {
        float total = 0.f;
        for (ColliderProxy* p : b.solids) total += Volume(p->placed);
        for (ColliderProxy* p : b.solids) {
            float share = total > 0.f ? Volume(p->placed) / total : 1.f / static_cast<float>(b.solids.size());
            float m = mass * share;
            btVector3 li;
            p->shape->calculateLocalInertia(m, li);
            const btMatrix3x3& r = p->local.getBasis();
            const btVector3& d = p->local.getOrigin();
            for (int i = 0; i < 3; ++i) {
                float v = 0.f;
                for (int j = 0; j < 3; ++j) v += r[i][j] * r[i][j] * li[j];
                float dist2 = d.length2() - d[i] * d[i];  // parallel axis
                inertia[i] += v + m * dist2;
            }
        }
    }
    b.body.setMassProps(mass, inertia);
    b.body.updateInertiaTensor();
}

void PhysicsWorld::Impl::ApplyGravity(BodyProxy& b) {
    bool on = b.owner->useGravity_ && !b.kinematic;
    b.body.setGravity(on ? ToBt(gravity) : btVector3(0.f, 0.f, 0.f));
}

void PhysicsWorld::Impl::UpdateLayers(BodyProxy& b) {
    b.layerBits = 0;
    b.collideMask = 0;
    for (ColliderProxy* p : b.solids) {
        b.layerBits |= LayerMask::Bit(p->layer);
        b.collideMask |= LayerMask::CollisionMask(p->layer);
    }
    if (b.bodyInWorld) b.body.getBroadphaseHandle()->m_collisionFilterGroup = static_cast<int>(b.layerBits);
}

void PhysicsWorld::Impl::RebuildBody(BodyProxy& b) {
    if (b.bodyInWorld) {
        world.removeRigidBody(&b.body);
        b.bodyInWorld = false;
    }
    if (!b.registered) return;
    Rigidbody& rb = *b.owner;
    b.kinematic = rb.isKinematic_;

    while (b.compound.getNumChildShapes() > 0) b.compound.removeChildShapeByIndex(0);
    for (size_t i = 0; i < b.solids.size(); ++i) b.solids[i]->child = static_cast<int>(i);
    if (b.solids.empty()) {
        b.frame.setIdentity();
        b.body.setCollisionShape(&b.empty);
    } else if (b.solids.size() == 1) {
        ColliderProxy& p = *b.solids[0];
        b.frame = p.pivotLocal;
        p.local.setIdentity();
        b.body.setCollisionShape(p.shape.get());
    } else {
        b.frame.setIdentity();
        for (ColliderProxy* p : b.solids) {
            p->local = p->pivotLocal;
            b.compound.addChildShape(p->local, p->shape.get());
        }
        b.compound.recalculateLocalAabb();
        b.body.setCollisionShape(&b.compound);
    }
    b.frameInv = b.frame.inverse();
    b.compoundDirty = false;

    int flags = b.body.getCollisionFlags() &
                ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_STATIC_OBJECT);
    if (b.kinematic) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    b.body.setCollisionFlags(flags);
    UpdateMass(b);
    ApplyGravity(b);
    b.dampingDirty = true;
    if (b.kinematic) {
        b.body.forceActivationState(DISABLE_DEACTIVATION);
    } else {
        b.body.forceActivationState(ACTIVE_TAG);
        b.body.activate(true);
    }
    const Transform& t = *rb.transform();
    btTransform pose = b.ToBody(PoseOf(t));
    b.body.setWorldTransform(pose);
    b.body.setInterpolationWorldTransform(pose);
    b.seenVersion = t.worldVersion();
    if (!b.solids.empty() || !b.kinematic) {
        world.addRigidBody(&b.body, 0, detail::kHandleBody);
        b.bodyInWorld = true;
    }
    UpdateLayers(b);
}

// ------------------------------------------------------------ sync

void PhysicsWorld::Impl::Push(bool inStep, float dt) {
    for (BodyProxy* b : bodies) {
        const Transform& t = *b->owner->transform();
        std::uint32_t v = t.worldVersion();
        if (v != b->seenVersion) {
            b->seenVersion = v;
            btTransform pose = b->ToBody(PoseOf(t));
            b->body.setWorldTransform(pose);
            if (!b->kinematic || !b->bodyInWorld) {
                // Code moved a dynamic body: a teleport that keeps its velocity. A kinematic
                // one keeps its previous pose as the start of the sweep, so Bullet gives it
                // the velocity of the move and it pushes what it meets.
                b->body.setInterpolationWorldTransform(pose);
                if (b->bodyInWorld) b->body.activate(true);
            }
            if (!inStep && b->bodyInWorld) world.updateSingleAabb(&b->body);
        }
        if (!inStep) continue;
        if (b->hasMovePosition || b->hasMoveRotation) {
            btTransform object = b->ToObject(b->body.getWorldTransform());
            if (b->hasMovePosition) object.setOrigin(ToBt(b->movePosition));
            if (b->hasMoveRotation) object.setRotation(ToBt(b->moveRotation));
            b->body.setWorldTransform(b->ToBody(object));
            if (!b->kinematic && b->bodyInWorld) b->body.activate(true);
        }
        if (b->bodyInWorld && !b->kinematic) {
            const Rigidbody& rb = *b->owner;
            if (b->dampingDirty || b->dampedDt != dt) {
                auto damping = [dt](float drag) {
                    if (drag <= 0.f || dt <= 0.f) return 0.f;
                    return std::clamp(1.f - std::pow(1.f + drag * dt, -1.f / dt), 0.f, 1.f);
                };
                b->body.setDamping(damping(rb.drag_), damping(rb.angularDrag_));
                b->dampedDt = dt;
                b->dampingDirty = false;
            }
            if (rb.constraints_ != RigidbodyConstraints::None) {
                b->body.setLinearVelocity(b->body.getLinearVelocity() * b->body.getLinearFactor());
                b->body.setAngularVelocity(b->body.getAngularVelocity() * b->body.getAngularFactor());
            }
        }
    }

    for (size_t i = 0; i < colliders.size(); ++i) {
        ColliderProxy& p = *colliders[i];
        const Collider& c = *p.owner;
        const Transform& t = *c.transform();
        int layer = c.gameObject()->layer();
        if (layer != p.layer) {
            p.layer = layer;
            SetHandleLayer(p);
            if (p.body && p.child >= 0) UpdateLayers(*p.body);
        }
        if (t.parent() != p.seenParent) {
            p.seenParent = t.parent();
            Reattach(p);
        }
        std::uint32_t v = t.worldVersion();
        if (v == p.seenVersion) continue;
        p.seenVersion = v;
        Vec3 oldDims = p.placed.dims;
        Place(p);
        bool resized = oldDims != p.placed.dims;
        if (resized) p.ApplyDims();
        if (p.child >= 0) {
            BodyProxy& b = *p.body;
            if (UpdateChild(p, *b.owner->transform()) || resized) b.massDirty = true;
            if (resized) b.compoundDirty = true;
        } else if (p.objectInWorld) {
            p.setWorldTransform(PoseOf(p.placed));
            if (!inStep || !p.isActive()) world.updateSingleAabb(&p);
        }
    }

    for (BodyProxy* b : bodies) {
        if (b->compoundDirty) {
            if (b->solids.size() > 1) b->compound.recalculateLocalAabb();
            if (b->bodyInWorld) world.updateSingleAabb(&b->body);
            b->compoundDirty = false;
        }
        if (b->massDirty) {
            UpdateMass(*b);
            ApplyGravity(*b);
            b->massDirty = false;
        }
    }
}

void PhysicsWorld::Impl::Pull() {
    for (BodyProxy* b : bodies) {
        Transform& t = *b->owner->transform();
        bool moved = b->hasMovePosition || b->hasMoveRotation;
        if (b->bodyInWorld && !b->kinematic) {
            moved = moved || b->body.isActive();
            if (moved) {
                const btTransform object = b->ToObject(b->body.getWorldTransform());
                t.SetPositionAndRotation(ToVec(object.getOrigin()), ToQuat(object.getRotation()));
            }
        } else if (moved) {
            if (b->hasMovePosition && b->hasMoveRotation)
                t.SetPositionAndRotation(b->movePosition, b->moveRotation);
            else if (b->hasMovePosition)
                t.SetPosition(b->movePosition);
            else
                t.SetRotation(b->moveRotation);
        }
        b->hasMovePosition = b->hasMoveRotation = false;
        if (!moved) continue;
        b->seenVersion = t.worldVersion();
        const btTransform& bodyPose = b->body.getWorldTransform();
        for (ColliderProxy* p : b->solids) {
            btTransform w = bodyPose * p->local;
            p->placed.position = ToVec(w.getOrigin());
            p->placed.rotation = ToQuat(w.getRotation());
            p->seenVersion = p->owner->transform()->worldVersion();
        }
        for (ColliderProxy* p : b->triggers) {
            Place(*p);
            p->setWorldTransform(PoseOf(p->placed));
            world.updateSingleAabb(p);
            p->seenVersion = p->owner->transform()->worldVersion();
        }
    }
}

// ------------------------------------------------------------ contacts

namespace {

ColliderProxy* PartOf(const btCollisionObject* o, int index) {
    switch (o->getUserIndex()) {
        case detail::kTagCollider:
            return static_cast<ColliderProxy*>(o->getUserPointer());
        case detail::kTagBody: {
            auto* b = static_cast<BodyProxy*>(o->getUserPointer());
            if (b->solids.size() == 1) return b->solids[0];
            if (index >= 0 && index < static_cast<int>(b->solids.size()))
                return b->solids[static_cast<size_t>(index)];
            return nullptr;
        }
        default:
            return nullptr;
    }
}

}  // namespace

void PhysicsWorld::Impl::CollectContacts() {
    fresh.clear();
    freshPoints.clear();
    int n = dispatcher.getNumManifolds();
    for (int i = 0; i < n; ++i) {
        const btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
        int np = m->getNumContacts();
        if (np == 0) continue;
        const btManifoldPoint& p0 = m->getContactPoint(0);
        ColliderProxy* c0 = PartOf(m->getBody0(), p0.m_index0);
        ColliderProxy* c1 = PartOf(m->getBody1(), p0.m_index1);
        if (!c0 || !c1 || c0 == c1) continue;
        bool trigger = c0->trigger || c1->trigger;
        float minDist = p0.getDistance();
        for (int k = 1; k < np; ++k) minDist = std::min(minDist, m->getContactPoint(k).getDistance());
        if (minDist > (trigger ? 0.f : kContactOffset)) continue;
        if (!LayerMask::LayersCollide(c0->layer, c1->layer)) continue;
        bool swapped = c1->id < c0->id;
        ColliderProxy* a = swapped ? c1 : c0;
        ColliderProxy* b = swapped ? c0 : c1;
        Contact k{(std::uint64_t{a->id} << 32) | b->id, a, b, trigger, 0, 0};
        if (!trigger) {
            k.first = static_cast<std::uint32_t>(freshPoints.size());
            float sign = swapped ? -1.f : 1.f;  // Bullet's normal points from body1 to body0
            for (int j = 0; j < np && k.count < Collision::kMaxContacts; ++j) {
                const btManifoldPoint& mp = m->getContactPoint(j);
                if (mp.getDistance() > kContactOffset) continue;
                ContactPoint cp;
                cp.point = ToVec((mp.m_positionWorldOnA + mp.m_positionWorldOnB) * 0.5f);
                cp.normal = ToVec(mp.m_normalWorldOnB) * sign;
                cp.separation = mp.getDistance();
                freshPoints.push_back(cp);
                ++k.count;
            }
        }
        fresh.push_back(k);
    }
    std::sort(fresh.begin(), fresh.end(), [](const Contact& x, const Contact& y) { return x.key < y.key; });
    fresh.erase(std::unique(fresh.begin(), fresh.end(),
                            [](const Contact& x, const Contact& y) { return x.key == y.key; }),
                fresh.end());

    // Diff against the contacts of the last step.
    events.clear();
    size_t i = 0, j = 0;
    auto ev = [](EventType type, const Contact& c) {
        return Event{type, c.trigger, c.a, c.b, c.a->id, c.b->id, c.first, c.count};
    };
    while (i < contacts.size() || j < fresh.size()) {
        if (j == fresh.size() || (i < contacts.size() && contacts[i].key < fresh[j].key)) {
            if (contacts[i].trigger) events.push_back(ev(kExit, contacts[i]));
            ++i;
        } else if (i == contacts.size() || fresh[j].key < contacts[i].key) {
            if (fresh[j].trigger) events.push_back(ev(kEnter, fresh[j]));
            events.push_back(ev(kStay, fresh[j]));
            ++j;
        } else {
            events.push_back(ev(kStay, fresh[j]));
            ++i;
            ++j;
        }
    }
    contacts.swap(fresh);
    points.swap(freshPoints);
}

void PhysicsWorld::Impl::Deliver() {
    delivering = true;
    for (int pass = kExit; pass <= kStay; ++pass) {
        for (size_t i = 0; i < events.size(); ++i) {
            const Event e = events[i];
            if (e.type != pass) continue;
            // Once started an event reaches everyone; one not yet started is dropped
            // when a side has left the world since.
            if (e.type != kExit && (e.a->id != e.idA || e.b->id != e.idB)) continue;
            DeliverEvent(e);
            DrainExits();
        }
    }
    delivering = false;
}

void PhysicsWorld::Impl::DeliverEvent(const Event& e) {
    if (e.trigger) {
        Notify(*e.a, *e.b, e.type);
        Notify(*e.b, *e.a, e.type);
    } else {
        NotifyCollision(*e.a, *e.b, e.first, e.count, 1.f);
        NotifyCollision(*e.b, *e.a, e.first, e.count, -1.f);
    }
}

namespace {

template <typename F>
void ForEachReceiver(ColliderProxy& self, F&& f) {
    GameObject* own = self.owner->gameObject();
    auto visit = [&](GameObject* go) {
        const auto& comps = go->components();
        for (size_t i = 0; i < comps.size(); ++i) {
            Component* c = comps[i].get();
            if (c->IsActiveAndEnabled() && !c->IsDestroying()) f(*c);
        }
    };
    visit(own);
    if (self.body) {
        GameObject* bodyObject = self.body->owner->gameObject();
        if (bodyObject != own) visit(bodyObject);
    }
}

Vec3 VelocityOf(const ColliderProxy& p) {
    return p.body && p.body->bodyInWorld ? ToVec(p.body->body.getLinearVelocity()) : Vec3(0.f);
}

}  // namespace

void PhysicsWorld::Impl::Notify(ColliderProxy& self, ColliderProxy& other, EventType type) {
    Collider& o = *other.owner;
    ForEachReceiver(self, [&](Component& c) {
        switch (type) {
            case kExit:
                c.OnTriggerExit(o);
                break;
            case kEnter:
                c.OnTriggerEnter(o);
                break;
            case kStay:
                c.OnTriggerStay(o);
                break;
            case kDead:
                break;
        }
    });
}

void PhysicsWorld::Impl::NotifyCollision(ColliderProxy& self, ColliderProxy& other, std::uint32_t first,
                                         int count, float sign) {
    Collision& col = collision;
    col.collider = other.owner;
    col.rigidbody = other.body ? other.body->owner : nullptr;
    col.gameObject = other.owner->gameObject();
    col.transform = other.owner->transform();
    col.relativeVelocity = VelocityOf(other) - VelocityOf(self);
    col.contactCount = count;
    for (int k = 0; k < count; ++k) {
        ContactPoint cp = points[first + static_cast<std::uint32_t>(k)];
        cp.normal *= sign;
        col.contacts[k] = cp;
    }
    ForEachReceiver(self, [&](Component& c) { c.OnCollisionStay(col); });
}

void PhysicsWorld::Impl::EndContacts(ColliderProxy& p) {
    size_t w = 0;
    for (size_t r = 0; r < contacts.size(); ++r) {
        const Contact& k = contacts[r];
        if (k.a == &p || k.b == &p) {
            if (k.trigger) exits.push_back({k.a, k.b});
            continue;
        }
        contacts[w++] = k;
    }
    contacts.resize(w);
    if (!delivering) {
        delivering = true;
        DrainExits();
        delivering = false;
    }
}

void PhysicsWorld::Impl::DrainExits() {
    // Handlers may end more contacts; those exits join the queue.
    for (size_t i = 0; i < exits.size(); ++i) {
        Exit x = exits[i];
        Notify(*x.a, *x.b, kExit);
        Notify(*x.b, *x.a, kExit);
    }
    exits.clear();
}

void PhysicsWorld::Impl::UnregisterCollider(ColliderProxy& p, bool notify) {
    if (!p.InWorld()) return;
    Detach(p);
    ColliderProxy* last = colliders.back();
    colliders[static_cast<size_t>(p.slot)] = last;
    last->slot = p.slot;
    colliders.pop_back();
    p.slot = -1;
    p.id = 0;
    p.world = nullptr;
    if (notify) {
        EndContacts(p);
        return;
    }
    // Silent removal is for a collider about to be freed: forget every mention of it.
    auto& c = contacts;
    c.erase(std::remove_if(c.begin(), c.end(), [&](const Contact& k) { return k.a == &p || k.b == &p; }),
            c.end());
    auto& x = exits;
    x.erase(std::remove_if(x.begin(), x.end(), [&](const Exit& k) { return k.a == &p || k.b == &p; }),
            x.end());
    for (Event& e : events)
        if (e.a == &p || e.b == &p) e.type = kDead;
}

void PhysicsWorld::Impl::ReportBadQuery(const char* what, const Vec3& v, float f) {
    if (loggedBadQuery) return;
    loggedBadQuery = true;
    Log::Error(
        "Physics::{}: position ({}, {}, {}) and size {} must be finite and the size not negative; "
        "nothing is found (further bad queries are not logged)",
        what, v.x, v.y, v.z, f);
}

// ============================================================ PhysicsWorld

PhysicsWorld::PhysicsWorld() : impl_(std::make_unique<Impl>(*this)) {
    // Also keeps the pooled allocator's file in every program that has a world.
    (void)detail::BulletMemory::Installed();
}
PhysicsWorld::~PhysicsWorld() {
    detail::ForgetWorld(this);
}

void PhysicsWorld::OnFixedStep(float fixedDt) {
    Impl& m = *impl_;
    m.Push(true, fixedDt);
    m.world.stepSimulation(fixedDt, 0, fixedDt);
    m.Pull();
    m.CollectContacts();
    m.Deliver();
}

void PhysicsWorld::SyncTransforms() {
    impl_->Push(false, 0.f);
}

const Vec3& PhysicsWorld::gravity() const {
    return impl_->gravity;
}

void PhysicsWorld::SetGravity(const Vec3& g) {
    impl_->gravity = g;
    for (BodyProxy* b : impl_->bodies) impl_->ApplyGravity(*b);
}

int PhysicsWorld::ContactCount() const {
    return static_cast<int>(impl_->contacts.size());
}

btBroadphaseInterface& PhysicsWorld::BulletBroadphase() {
    return impl_->broadphase;
}

void PhysicsWorld::Register(Collider& c) {
    Impl& m = *impl_;
    ColliderProxy& p = *c.proxy_;
    if (p.InWorld()) return;
    p.world = this;
    p.transform = c.transform();
    p.id = m.nextId++;
    p.trigger = c.isTrigger_;
    p.layer = c.gameObject()->layer();
    if (LayerMask::Bit(p.layer) == 0)
        Log::Warn(
            "Collider on \"{}\": layer {} is outside 0..31, so it collides with nothing and no query finds "
            "it",
            c.gameObject()->name(), p.layer);
    p.slot = static_cast<int>(m.colliders.size());
    m.colliders.push_back(&p);
    const Transform& t = *c.transform();
    p.seenParent = t.parent();
    p.seenVersion = t.worldVersion();
    m.Place(p);
    p.ApplyDims();
    m.Attach(p, m.FindBody(c));
}

void PhysicsWorld::Unregister(Collider& c) {
    impl_->UnregisterCollider(*c.proxy_, true);
}

void PhysicsWorld::ShapeChanged(Collider& c) {
    Impl& m = *impl_;
    ColliderProxy& p = *c.proxy_;
    if (!p.InWorld()) return;
    m.Place(p);
    p.ApplyDims();
    p.seenVersion = c.transform()->worldVersion();
    if (p.child >= 0) {
        BodyProxy& b = *p.body;
        m.UpdateChild(p, *b.owner->transform());
        if (b.solids.size() > 1) b.compound.recalculateLocalAabb();
        b.compoundDirty = false;
        m.UpdateMass(b);
        m.ApplyGravity(b);
        if (b.bodyInWorld) m.world.updateSingleAabb(&b.body);
    } else if (p.objectInWorld) {
        p.setWorldTransform(PoseOf(p.placed));
        m.world.updateSingleAabb(&p);
    }
}

void PhysicsWorld::Register(Rigidbody& rb) {
    Impl& m = *impl_;
    BodyProxy& b = *rb.proxy_;
    if (b.registered) return;
    b.world = this;
    b.registered = true;
    b.slot = static_cast<int>(m.bodies.size());
    m.bodies.push_back(&b);
    m.Adopt(*rb.gameObject(), b);
    m.RebuildBody(b);
}

void PhysicsWorld::Unregister(Rigidbody& rb) {
    Impl& m = *impl_;
    BodyProxy& b = *rb.proxy_;
    if (!b.registered) return;
    b.registered = false;
    m.RebuildBody(b);  // takes it out of Bullet
    // Its colliders move to the next body up, or stand on their own.
    while (!b.solids.empty()) {
        ColliderProxy& p = *b.solids.back();
        m.Detach(p);
        m.Attach(p, m.FindBody(*p.owner));
    }
    while (!b.triggers.empty()) {
        ColliderProxy& p = *b.triggers.back();
        m.Detach(p);
        m.Attach(p, m.FindBody(*p.owner));
    }
    BodyProxy* last = m.bodies.back();
    m.bodies[static_cast<size_t>(b.slot)] = last;
    last->slot = b.slot;
    m.bodies.pop_back();
    b.slot = -1;
    b.world = nullptr;
    b.hasMovePosition = b.hasMoveRotation = false;
}

void PhysicsWorld::Rebuild(Rigidbody& rb) {
    if (rb.proxy_->registered) impl_->RebuildBody(*rb.proxy_);
}

void PhysicsWorld::MassChanged(Rigidbody& rb) {
    BodyProxy& b = *rb.proxy_;
    if (!b.registered) return;
    impl_->UpdateMass(b);
    impl_->ApplyGravity(b);
}

void PhysicsWorld::GravityChanged(Rigidbody& rb) {
    if (rb.proxy_->registered) impl_->ApplyGravity(*rb.proxy_);
}

// ------------------------------------------------------------ queries

namespace {

// Sphere-overlap traversal shared by the queries; Hit(proxy) sees each overlapping
// collider in the broadphase's order, which only depends on the world's history:
// the same scene gives the same order.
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
        if ((proxy->m_collisionFilterGroup & mask) == 0 || (proxy->m_collisionFilterMask & skip) != 0)
            return true;
        auto* o = static_cast<btCollisionObject*>(proxy->m_clientObject);
        if (proxy->m_collisionFilterMask & detail::kHandleCollider) {
            Test(*static_cast<ColliderProxy*>(o));
        } else {
            for (const ColliderProxy* p : static_cast<BodyProxy*>(o->getUserPointer())->solids)
                if (LayerMask::Contains(mask, p->layer)) Test(*p);
        }
        return true;
    }
};

template <typename OnHit>
void ForEachOverlap(btDbvtBroadphase& bp, const Vec3& center, float radius, int mask, QueryTriggers triggers,
                    OnHit& onHit) {
    OverlapCallback<OnHit> cb(onHit, center, radius, mask, triggers);
    Vec3 r(radius);
    bp.aabbTest(ToBt(center - r), ToBt(center + r), cb);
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
    ForEachOverlap(m.broadphase, center, radius, layerMask, triggers, onHit);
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
    ForEachOverlap(m.broadphase, center, radius, layerMask, triggers, onHit);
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
            if ((proxy->m_collisionFilterGroup & mask) == 0 || (proxy->m_collisionFilterMask & skip) != 0)
                return true;
            auto* o = static_cast<btCollisionObject*>(proxy->m_clientObject);
            if (proxy->m_collisionFilterMask & detail::kHandleCollider) {
                Test(*static_cast<ColliderProxy*>(o));
            } else {
                for (ColliderProxy* p : static_cast<BodyProxy*>(o->getUserPointer())->solids)
                    if (LayerMask::Contains(mask, p->layer)) Test(*p);
            }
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
