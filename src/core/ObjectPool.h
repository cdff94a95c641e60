#pragma once
// A level's pool of reusable objects (bullets, projectiles, aliens, stars,
// coins, hit texts). Every copy is made when the pool is created; afterwards
// objects are only lent out and given back, through EventManager.onTakePool
// and onGivePool while the pool is enabled. The pool never grows: taking from
// an empty or unknown pool gives null (logged), and callers must check.
#include <cstddef>
#include <map>
#include <vector>

#include "platform/scene/Behaviour.h"
#include "platform/scene/GameObject.h"

// The waiting objects of one pool id, oldest first: a ring over storage that
// only grows (lending and giving back allocate nothing once it holds the pool).
class PoolQueue {
public:
    std::size_t size() const { return count_; }
    bool empty() const { return count_ == 0; }
    const engine::Ref<engine::GameObject>& front() const { return ring_[head_]; }
    void pop_front() {
        ring_[head_].Reset();
        head_ = (head_ + 1) % ring_.size();
        --count_;
    }
    void emplace_back(engine::GameObject* obj) {
        if (count_ == ring_.size()) Grow();
        ring_[(head_ + count_) % ring_.size()].Reset(obj);
        ++count_;
    }
    bool Contains(const engine::GameObject* obj) const {
        for (std::size_t i = 0; i < count_; ++i)
            if (ring_[(head_ + i) % ring_.size()].Get() == obj) return true;
        return false;
    }

private:
    void Grow() {
        std::vector<engine::Ref<engine::GameObject>> bigger(ring_.empty() ? 8 : ring_.size() * 2);
        for (std::size_t i = 0; i < count_; ++i) bigger[i] = ring_[(head_ + i) % ring_.size()];
        ring_.swap(bigger);
        head_ = 0;
    }
    std::vector<engine::Ref<engine::GameObject>> ring_;
    std::size_t head_ = 0;
    std::size_t count_ = 0;
};

class ObjectPool : public engine::Behaviour {
public:
    struct Pool {
        int id = 0;
        engine::Prefab prefab;  // the template copied `size` times
        int size = 0;
    };

    std::vector<Pool> pools;
    // Waiting objects per id, oldest first. Weak: a copy destroyed by its borrower is skipped.
    std::map<int, PoolQueue> poolDictionary;

    // The oldest waiting object of that id, activated; null when none is left.
    engine::GameObject* TakePool(int id);
    // Deactivates the object, moves it to the world origin under the pool and
    // queues it again. It is recycled: handles taken to it, its components or
    // its subtree read null from now on and tweens aimed at them are dead.
    void GivePool(int id, engine::GameObject* obj);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
};
