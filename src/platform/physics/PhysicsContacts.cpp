// The physics world's contacts: gathered from the manifolds after each step,
// diffed against the last step's, and delivered as enter, stay and exit calls.
#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "platform/log/Log.h"
#include "platform/physics/Collider.h"
#include "platform/physics/LayerMask.h"
#include "platform/physics/PhysicsWorldImpl.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"

namespace engine {

namespace {

// Solid shapes closer than this count as touching (Bullet keeps contact points a
// little beyond the surface); triggers need a real overlap.
constexpr float kContactOffset = 0.01f;

}  // namespace

// ------------------------------------------------------------ contacts

namespace {

// Finds the collider behind one side of a manifold. With a single solid the body uses that
// collider's shape directly, so the index is not a compound child number and is ignored. With
// several, the index picks from solids, which RebuildBody keeps in the compound's child order. An
// empty body, an index out of range or an unknown tag gives null, and CollectContacts then skips
// the manifold.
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

// Builds this step's contact list, then walks it against the last step's to make events. Both
// lists are sorted by pair key, which lets a single merge pass tell new, continuing and ended
// pairs apart.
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
        // The deepest point decides. With a gap of 0.005 a solid pair still counts as touching,
        // while a pair with a trigger in it is dropped.
        if (minDist > (trigger ? 0.f : kContactOffset)) continue;
        if (!LayerMask::LayersCollide(c0->layer, c1->layer)) continue;
        // The lower id goes first, so a pair has the same key whichever way round Bullet reports
        // it: ids 7 and 3 give a = 3, b = 7 and key (3 << 32) | 7.
        bool swapped = c1->id < c0->id;
        ColliderProxy* a = swapped ? c1 : c0;
        ColliderProxy* b = swapped ? c0 : c1;
        Contact k{(std::uint64_t{a->id} << 32) | b->id, a, b, trigger, 0, 0};
        if (!trigger) {
            // An index, not a pointer: freshPoints may still grow, and the index stays good after
            // the swap with points below.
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
    // Two colliders can share more than one manifold. One entry per key survives; the points of a
    // dropped entry stay in the buffer, unreferenced.
    fresh.erase(std::unique(fresh.begin(), fresh.end(),
                            [](const Contact& x, const Contact& y) { return x.key == y.key; }),
                fresh.end());

    // Diff against the contacts of the last step.
    events.clear();
    // With old keys {5, 9} and fresh keys {5, 7}, 5 gives a stay, 7 gives an enter (triggers) and
    // a stay, and 9 gives an exit (triggers). Solid pairs yield stays alone.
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
    // Swapping keeps both buffers' capacity for the next step. It must come before Deliver,
    // because NotifyCollision reads the points through the indices stored in the events.
    contacts.swap(fresh);
    points.swap(freshPoints);
}

// Makes one pass over the events per type, exits first and stays last. While delivering is set,
// EndContacts queues its exits instead of sending them, so a handler that disables a collider does
// not start a nested delivery.
void PhysicsWorld::Impl::Deliver() {
    delivering = true;
    for (int pass = kExit; pass <= kStay; ++pass) {
        for (size_t i = 0; i < events.size(); ++i) {
            // A copy, since a handler may cause this entry to be marked kDead while it is being
            // delivered.
            const Event e = events[i];
            if (e.type != pass) continue;
            // Once started an event reaches everyone; one not yet started is dropped
            // when a side has left the world since.
            if (e.type != kExit && (e.a->id != e.idA || e.b->id != e.idB)) continue;
            DeliverEvent(e);
            // Exits queued by the handlers go out once both sides have had the event, and before
            // the next one starts.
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

// Visits the components on the collider's own object, then those on its body's object if that is a
// different one. The loop goes by index and rereads the size, so a handler may add components to
// the list being walked.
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

// Zero for a collider without a body, or whose body is not in Bullet.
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
    // One Collision object is reused for all calls, so its contents hold only until the next one.
    // The count fits the contacts array because CollectContacts stops at kMaxContacts.
    Collision& col = collision;
    col.collider = other.owner;
    col.rigidbody = other.body ? other.body->owner : nullptr;
    col.gameObject = other.owner->gameObject();
    col.transform = other.owner->transform();
    col.relativeVelocity = VelocityOf(other) - VelocityOf(self);
    col.contactCount = count;
    for (int k = 0; k < count; ++k) {
        ContactPoint cp = points[first + static_cast<std::uint32_t>(k)];
        // Stored normals are oriented for side a; the call for side b passes -1 to turn them
        // round.
        cp.normal *= sign;
        col.contacts[k] = cp;
    }
    ForEachReceiver(self, [&](Component& c) { c.OnCollisionStay(col); });
}

// Drops the collider's contacts and sends or queues exits for the trigger pairs among them. Since
// they leave the list here, the next diff does not report the same exit again. Compacting in place
// keeps the key order that the diff needs.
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
        // Copied, as a handler that ends more contacts can make the vector reallocate.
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
    // The last collider fills the gap, so removal takes constant time but changes the order of the
    // list. This also works when p is itself the last.
    colliders[static_cast<size_t>(p.slot)] = last;
    last->slot = p.slot;
    colliders.pop_back();
    p.slot = -1;
    // Deliver compares ids, so events for this collider that have not started no longer match and
    // are dropped.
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
    // Marked rather than erased, because Deliver may be walking this list by index.
    for (Event& e : events)
        if (e.a == &p || e.b == &p) e.type = kDead;
}

}  // namespace engine
