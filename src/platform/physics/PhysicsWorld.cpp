/*
 * Keeps Bullet's objects in step with the scene and runs the fixed step. A collider is either a
 * Bullet object of its own (static or trigger) or a solid part of the nearest registered Rigidbody
 * at or above it; Attach, Detach and RebuildBody move it between the two. A step pushes changed
 * transforms into Bullet, simulates, pulls the results back, then collects and delivers contacts,
 * in that order. Version numbers stored with each proxy tell outside changes from the world's own
 * writes. Pair filtering happens in stages: by structure when a pair is made, by layer at each
 * step, and by part inside compounds.
 */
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
#include "platform/physics/PhysicsWorldImpl.h"
#include "platform/physics/Proxies.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"

namespace engine {

namespace {

btTransform PoseOf(const WorldShape& s) {
    return ToBt(s.position, s.rotation);
}
btTransform PoseOf(const Transform& t) {
    return ToBt(t.position(), t.rotation());
}

// One side of a candidate pair, as the pair filters see it.
struct Side {
    // Null for a collider that stands alone; a trigger below a Rigidbody does carry its body.
    BodyProxy* body = nullptr;
    bool trigger = false;
    bool dynamic = false;
    // The layers this side is on, and below them the layers it collides with. For a body both are
    // unions over its solids.
    std::uint32_t bits = 0;
    std::uint32_t mask = 0;
};

// Fills in one side of a pair. False means that the object has no part in collisions, as with a
// body without solids, and both callers then refuse the pair.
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
    // A trigger reports without any physical response, so it may pair with a static or kinematic
    // side, provided that one of the two has a body.
    if (a.trigger || b.trigger) return true;
    return a.dynamic || b.dynamic;
}

// Both directions must agree. For a body with several parts this is a coarse test on the unions,
// which ChildShapesAllowed then narrows part by part.
bool LayersAllowed(const Side& a, const Side& b) {
    return (a.bits & b.mask) != 0 && (b.bits & a.mask) != 0;
}

const btCollisionObject* ObjectOf(const btBroadphaseProxy* p) {
    return static_cast<const btCollisionObject*>(p->m_clientObject);
}

// Layers are checked every step, so a layer or matrix change applies at once
// even to pairs the broadphase already holds.
void NearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher, const btDispatcherInfo& info) {
    Side a, b;
    bool ok = Describe(ObjectOf(pair.m_pProxy0), a) && Describe(ObjectOf(pair.m_pProxy1), b) &&
              StructurallyAllowed(a, b) && LayersAllowed(a, b);
    if (!ok) {
        // A pair that was allowed earlier may still hold an algorithm, and with it a manifold that
        // would go on being reported as a contact. Destroying it ends that contact. The free call
        // returns the memory without running the destructor, so the destructor comes first.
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
    // A shape with no collider recorded on it is not filtered here.
    if (!a || !b) return true;
    return LayerMask::LayersCollide(a->layer, b->layer);
}

// dims holds the radius in x for a sphere, the half extents for a box, and the radius in x with
// half the cylinder's length in y for a capsule. A capsule with x = 0.5 and y = 1 gives 1.571 for
// the cylinder plus 0.524 for the two caps, about 2.094.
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

// Leaves layers out on purpose: a pair refused here is not offered again while the bounds go on
// overlapping, so a later layer change would go unnoticed. NearCallback checks layers instead.
bool detail::PairFilter::needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const {
    Side a, b;
    return Describe(ObjectOf(p0), a) && Describe(ObjectOf(p1), b) && StructurallyAllowed(a, b);
}

// ============================================================ Impl

namespace {
// Bullet's pair cache grows its pair array and hash table as pairs first reach
// a new most, which a crowd does mid-play. It offers no reserve, and never
// shrinks: adding and removing this many pairs once sizes both.
void PresizePairCache(btOverlappingPairCache& cache, btDispatcher& dispatcher) {
    constexpr int kPairs = 8192;
    std::vector<btBroadphaseProxy> proxies(kPairs + 1);
    for (int i = 0; i <= kPairs; ++i) {
        proxies[static_cast<size_t>(i)].m_uniqueId = i + 1;
        // All bits set, so the cache's default filter accepts these stand-alone proxies.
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

// And the dispatcher's list of contact manifolds, which grows by doubling as
// more pairs touch at once than ever before.
void PrewarmManifolds(btDispatcher& dispatcher) {
    constexpr int kManifolds = 512;
    btSphereShape shape(1.f);  // the dispatcher reads the pair's breaking threshold from it
    btCollisionObject a, b;
    a.setCollisionShape(&shape);
    b.setCollisionShape(&shape);
    std::vector<btPersistentManifold*> made;
    made.reserve(kManifolds);
    // All are held at once before any is released; giving each back straight away would never make
    // the list grow.
    for (int i = 0; i < kManifolds; ++i) made.push_back(dispatcher.getNewManifold(&a, &b));
    for (btPersistentManifold* m : made) dispatcher.releaseManifold(m);
}
}  // namespace

constexpr float kLeafLead = 0.5f;

PhysicsWorld::Impl::Impl(PhysicsWorld& owner) : self(owner) {
    world.setGravity(btVector3(0.f, 0.f, 0.f));  // each body gets its own, see ApplyGravity
    world.setForceUpdateAllAabbs(false);         // statics are updated when they move
    // A moving box's tree leaf reaches this share of its half size ahead along
    // its motion, so a walker re-enters the tree (and looks for new pairs) every
    // few steps rather than at every step.
    broadphase.setVelocityPrediction(kLeafLead);
    PresizePairCache(*broadphase.getOverlappingPairCache(), dispatcher);
    PrewarmBroadphase(broadphase, dispatcher);
    PrewarmManifolds(dispatcher);
    // Set after the presizing above, whose proxies have no collision object for Describe to read.
    broadphase.getOverlappingPairCache()->setOverlapFilterCallback(&filter);
    dispatcher.setNearCallback(&NearCallback);
    // These two hooks are Bullet globals shared by all worlds in the process, which works because
    // the function keeps no state of its own.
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

// The proxies belong to the components, not to the world, so they are reset rather than freed.
// Objects leave Bullet here while the Bullet world still exists, and the cleared fields stop a
// later component from reaching back into it.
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
        // The shape in use may belong to a collider's proxy, so the body goes back to its own
        // empty shape.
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
    // Starts at the collider's own object and walks up, so the nearest body wins. Bodies that are
    // not registered, or belong to another world, are passed over and the search goes on above
    // them; Unregister relies on this.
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

// Recomputes the shape in world space from the collider's settings and its Transform. It changes
// nothing in Bullet; callers pass the result on.
void PhysicsWorld::Impl::Place(ColliderProxy& p) {
    const Collider& c = *p.owner;
    p.placed = shape_math::Place(c.kind_, c.params_, c.direction_, c.center_, *c.transform());
}

void PhysicsWorld::Impl::SetHandleLayer(ColliderProxy& p) {
    // Queries match their layer mask against this group. A solid part has no handle of its own;
    // UpdateLayers covers it through its body.
    if (p.objectInWorld)
        p.getBroadphaseHandle()->m_collisionFilterGroup = static_cast<int>(LayerMask::Bit(p.layer));
}

// Recomputes where a solid part sits relative to its body and returns whether it really shifted.
// The caller is left to update the mass.
bool PhysicsWorld::Impl::UpdateChild(ColliderProxy& p, const Transform& bodyTransform) {
    BodyProxy& b = *p.body;
    btTransform pivotLocal = PoseOf(bodyTransform).inverse() * PoseOf(p.placed);
    // Moving the body moves its parts' transforms too; only a real shift matters.
    constexpr float kEps = 1e-6f;
    // The absolute value is there because q and -q are the same rotation: a dot product of 1 or of
    // -1 both mean no turn.
    bool same = (pivotLocal.getOrigin() - p.pivotLocal.getOrigin()).length2() < kEps * kEps &&
                std::abs(std::abs(pivotLocal.getRotation().dot(p.pivotLocal.getRotation())) - 1.f) < kEps;
    if (same) return false;
    p.pivotLocal = pivotLocal;
    if (b.solids.size() == 1) {
        // The body sits on its only shape: move the body's frame, keep the object still.
        btTransform object = b.ToObject(b.body.getWorldTransform());
        // The object pose above had to be read with the old frame. Converting it back with the new
        // one moves the body's origin to the shape's new centre and leaves the GameObject where it
        // was.
        b.frame = pivotLocal;
        b.frameInv = pivotLocal.inverse();
        b.body.setWorldTransform(b.ToBody(object));
        b.body.setInterpolationWorldTransform(b.body.getWorldTransform());
        if (b.bodyInWorld) world.updateSingleAabb(&b.body);
    } else {
        p.local = pivotLocal;
        // False puts off recomputing the bounds. compoundDirty asks for it, so several parts moved
        // in one pass cost a single recalculation.
        b.compound.updateChildTransform(p.child, p.local, false);
        b.compoundDirty = true;
    }
    return true;
}

// Expects a collider that is detached and already placed. Statics and triggers enter Bullet as
// objects of their own; a solid below a body becomes one of its parts and has no object.
void PhysicsWorld::Impl::Attach(ColliderProxy& p, BodyProxy* b) {
    p.body = b;
    if (!b || p.trigger) {
        int flags = b ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
        if (p.trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
        p.setCollisionFlags(flags);
        // Statics sleep so Bullet skips them; their bounds are refreshed when they move.
        p.forceActivationState(b ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
        p.setWorldTransform(PoseOf(p.placed));
        // Bullet's filter mask slot carries kind flags here, not layers. The queries read them to
        // tell lone colliders from bodies and to skip triggers.
        int handle = detail::kHandleCollider | (p.trigger ? detail::kHandleTrigger : 0);
        world.addCollisionObject(&p, static_cast<int>(LayerMask::Bit(p.layer)), handle);
        p.objectInWorld = true;
        if (b) b->triggers.push_back(&p);
        return;
    }
    // Must be set before RebuildBody, which positions the shape from it.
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
    // A child index of zero or more marks a solid part, even when it is the body's only one. Other
    // attached colliders are in the triggers list.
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
    // Being under the same body is not enough: the collider must also be attached, or null would
    // match null for one that is in neither place.
    if (nb == p.body && (p.objectInWorld || p.child >= 0)) return;
    Detach(p);
    Attach(p, nb);
}

// Hands the colliders in a subtree to a newly registered body. The FindBody test leaves alone
// those whose nearest body is another one further down. The body must already be marked
// registered, or FindBody would never return it.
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
        // Zero mass is how Bullet marks a body that forces and impulses cannot move.
        b.body.setMassProps(0.f, btVector3(0.f, 0.f, 0.f));
        b.body.updateInertiaTensor();
        return;
    }
    float mass = b.owner->mass_;
    btVector3 inertia(0.f, 0.f, 0.f);
    if (b.solids.empty()) {
        // Nothing solid to measure: a ball of half a unit.
        float i = 0.1f * mass;
        // A solid ball has 2/5 * m * r^2, and r = 0.5 makes that 0.1 * m: a mass of 10 gives 1
        // about each axis.
        inertia.setValue(i, i, i);
    } else if (b.solids.size() == 1) {
        b.solids[0]->shape->calculateLocalInertia(mass, inertia);
    } else {
        float total = 0.f;
        for (ColliderProxy* p : b.solids) total += Volume(p->placed);
        for (ColliderProxy* p : b.solids) {
            // Mass is split by volume: a mass of 8 over volumes 1 and 3 gives 2 and 6. If the
            // volumes add up to zero the parts share equally, which avoids dividing by zero.
            float share = total > 0.f ? Volume(p->placed) / total : 1.f / static_cast<float>(b.solids.size());
            float m = mass * share;
            btVector3 li;
            p->shape->calculateLocalInertia(m, li);
            const btMatrix3x3& r = p->local.getBasis();
            const btVector3& d = p->local.getOrigin();
            // Turns the part's inertia into the body's axes, keeping just the diagonal, and shifts
            // it to the body's origin. A part of mass 2 at (3, 0, 0) adds nothing extra about x
            // and 2 * 9 = 18 about y and z.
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

// Bullet stores gravity as a force worked out from the current mass, so this has to follow a
// change of mass.
void PhysicsWorld::Impl::ApplyGravity(BodyProxy& b) {
    bool on = b.owner->useGravity_ && !b.kinematic;
    b.body.setGravity(on ? ToBt(gravity) : btVector3(0.f, 0.f, 0.f));
}

void PhysicsWorld::Impl::UpdateLayers(BodyProxy& b) {
    b.layerBits = 0;
    b.collideMask = 0;
    for (ColliderProxy* p : b.solids) {
        // Solids on layers 2 and 5 give 4 | 32 = 36, so a query for either layer reaches the body.
        b.layerBits |= LayerMask::Bit(p->layer);
        b.collideMask |= LayerMask::CollisionMask(p->layer);
    }
    if (b.bodyInWorld) b.body.getBroadphaseHandle()->m_collisionFilterGroup = static_cast<int>(b.layerBits);
}

// Sets the body up again from its Rigidbody and its solids. It leaves Bullet first, because the
// shape and the kinematic flag must not change under a body that is in the world. Velocities are
// not touched.
void PhysicsWorld::Impl::RebuildBody(BodyProxy& b) {
    if (b.bodyInWorld) {
        world.removeRigidBody(&b.body);
        b.bodyInWorld = false;
    }
    // For a body being unregistered, taking it out is all that is wanted.
    if (!b.registered) return;
    Rigidbody& rb = *b.owner;
    b.kinematic = rb.isKinematic_;

    while (b.compound.getNumChildShapes() > 0) b.compound.removeChildShapeByIndex(0);
    // Child numbers follow the order of solids, which is also the order of addChildShape below.
    // PartOf and updateChildTransform depend on the match.
    for (size_t i = 0; i < b.solids.size(); ++i) b.solids[i]->child = static_cast<int>(i);
    if (b.solids.empty()) {
        b.frame.setIdentity();
        b.body.setCollisionShape(&b.empty);
    } else if (b.solids.size() == 1) {
        ColliderProxy& p = *b.solids[0];
        // Bullet takes the body's origin as its centre of mass, so the frame moves that origin
        // onto the single shape. With several solids it stays at the GameObject's pivot.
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
        // Forced, since an ordinary state change is ignored once deactivation has been disabled,
        // as when a body goes from kinematic to dynamic.
        b.body.forceActivationState(DISABLE_DEACTIVATION);
    } else {
        b.body.forceActivationState(ACTIVE_TAG);
        b.body.activate(true);
    }
    const Transform& t = *rb.transform();
    btTransform pose = b.ToBody(PoseOf(t));
    b.body.setWorldTransform(pose);
    // Equal poses mean that a rebuilt kinematic body starts with no sweep, and the version below
    // stops Push from taking this pose for a new move.
    b.body.setInterpolationWorldTransform(pose);
    b.seenVersion = t.worldVersion();
    // A kinematic body without solids has nothing to do in Bullet. A dynamic one still has to
    // fall, so it goes in with the empty shape.
    if (!b.solids.empty() || !b.kinematic) {
        // Group 0 stands until UpdateLayers fills it in below, once there is a handle to write to.
        // Pairs made in between are unaffected, as PairFilter does not look at layers.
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
            // Starts from the present pose, so a request for position alone keeps the rotation and
            // the other way round.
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
                    // Bullet scales velocity by (1 - d)^dt per step, while drag should divide it
                    // by 1 + drag * dt; this solves for d. With drag 1 and dt 0.02, d = 1 -
                    // 1.02^-50, about 0.628, and the step's factor comes out as 1 / 1.02. The
                    // result is kept until the drag or dt changes.
                    return std::clamp(1.f - std::pow(1.f + drag * dt, -1.f / dt), 0.f, 1.f);
                };
                b->body.setDamping(damping(rb.drag_), damping(rb.angularDrag_));
                b->dampedDt = dt;
                b->dampingDirty = false;
            }
            if (rb.constraints_ != RigidbodyConstraints::None) {
                // Bullet's factors scale forces and impulses but not a velocity set directly, so
                // motion along locked axes is removed here.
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
        // A new parent may put the collider under another body, or under none.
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
            // UpdateChild comes first in the condition so that a resize cannot short-circuit it
            // away.
            if (UpdateChild(p, *b.owner->transform()) || resized) b.massDirty = true;
            if (resized) b.compoundDirty = true;
        } else if (p.objectInWorld) {
            p.setWorldTransform(PoseOf(p.placed));
            // During a step Bullet refreshes the bounds of active objects alone, and statics are
            // kept asleep, so a static that moved needs it done by hand.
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

// Writes simulated poses back to the Transforms and brings the proxies along. Recording the new
// versions is what keeps the next Push from reading these writes as teleports.
void PhysicsWorld::Impl::Pull() {
    for (BodyProxy* b : bodies) {
        Transform& t = *b->owner->transform();
        bool moved = b->hasMovePosition || b->hasMoveRotation;
        if (b->bodyInWorld && !b->kinematic) {
            // A sleeping body has not moved, so its Transform is left alone unless a move was
            // requested.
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
        // A request lasts for one step.
        b->hasMovePosition = b->hasMoveRotation = false;
        if (!moved) continue;
        b->seenVersion = t.worldVersion();
        const btTransform& bodyPose = b->body.getWorldTransform();
        for (ColliderProxy* p : b->solids) {
            // The body's pose already gives the part's pose, with no need to go through the
            // Transform hierarchy. For a single solid, local is the identity.
            btTransform w = bodyPose * p->local;
            p->placed.position = ToVec(w.getOrigin());
            p->placed.rotation = ToQuat(w.getRotation());
            p->seenVersion = p->owner->transform()->worldVersion();
        }
        // Bullet does not carry triggers along with a body, as they are separate objects. Moving
        // them here lets queries after the step find them at the new pose.
        for (ColliderProxy* p : b->triggers) {
            Place(*p);
            p->setWorldTransform(PoseOf(p->placed));
            world.updateSingleAabb(p);
            p->seenVersion = p->owner->transform()->worldVersion();
        }
    }
}

// ============================================================ PhysicsWorld

PhysicsWorld::PhysicsWorld() : impl_(std::make_unique<Impl>(*this)) {
    // Also keeps the pooled allocator's file in every program that has a world.
    (void)detail::BulletMemory::Installed();
}
PhysicsWorld::~PhysicsWorld() {
    // The query functions cache the last world by pointer, and that must not outlast it.
    detail::ForgetWorld(this);
}

void PhysicsWorld::OnFixedStep(float fixedDt) {
    Impl& m = *impl_;
    m.Push(true, fixedDt);
    // Zero substeps makes Bullet take one step of exactly fixedDt, with no time carried over. Pull
    // then runs before Deliver, so handlers see the Transforms after the step.
    m.world.stepSimulation(fixedDt, 0, fixedDt);
    m.Pull();
    m.CollectContacts();
    m.Deliver();
}

void PhysicsWorld::SyncTransforms() {
    // Move requests stay pending for the next fixed step, and dt goes unused outside one.
    impl_->Push(false, 0.f);
}

const Vec3& PhysicsWorld::gravity() const {
    return impl_->gravity;
}

void PhysicsWorld::SetGravity(const Vec3& g) {
    impl_->gravity = g;
    // Bullet's own world gravity is zero, so a new value has to be given to the bodies one by one.
    for (BodyProxy* b : impl_->bodies) impl_->ApplyGravity(*b);
}

int PhysicsWorld::ContactCount() const {
    // Touching pairs from the last step, solid and trigger alike, less those ended since by a
    // removal.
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
    // A fresh id at each registration keeps events from an earlier stay in the world from matching
    // a collider that left and came back.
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
    // The order matters: placing gives the dimensions, ApplyDims brings the Bullet shape up to
    // date, and Attach then uses both for bounds and mass.
    m.Place(p);
    p.ApplyDims();
    m.Attach(p, m.FindBody(c));
}

void PhysicsWorld::Unregister(Collider& c) {
    impl_->UnregisterCollider(*c.proxy_, true);
}

// Applies a changed shape at once rather than at the next Push. The version is recorded so that
// Push does not repeat the work.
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
        // The bounds were just recomputed, so a pending request for the same is settled.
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
    // Adopt needs the body registered first. The rebuild after it is not redundant: with no solid
    // adopted, nothing else would have put the body into Bullet.
    m.Adopt(*rb.gameObject(), b);
    m.RebuildBody(b);
}

void PhysicsWorld::Unregister(Rigidbody& rb) {
    Impl& m = *impl_;
    BodyProxy& b = *rb.proxy_;
    if (!b.registered) return;
    // Cleared before anything else, so that RebuildBody stops after the removal and FindBody
    // cannot hand the colliders back to this body.
    b.registered = false;
    m.RebuildBody(b);  // takes it out of Bullet
    // Its colliders move to the next body up, or stand on their own.
    while (!b.solids.empty()) {
        ColliderProxy& p = *b.solids.back();
        // Detach removes the collider from the list, which is what ends the loop.
        m.Detach(p);
        m.Attach(p, m.FindBody(*p.owner));
    }
    while (!b.triggers.empty()) {
        ColliderProxy& p = *b.triggers.back();
        m.Detach(p);
        m.Attach(p, m.FindBody(*p.owner));
    }
    BodyProxy* last = m.bodies.back();
    // The last body fills the gap and takes over the slot, as with colliders.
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

}  // namespace engine
