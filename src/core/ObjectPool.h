#pragma once
// A level's pool of reusable objects (bullets, projectiles, aliens, stars,
// coins, hit texts). Every copy is made when the pool is created; afterwards
// objects are only lent out and given back, through EventManager.onTakePool
// and onGivePool while the pool is enabled. The pool never grows: taking from
// an empty or unknown pool gives null (logged), and callers must check.
#include <deque>
#include <map>
#include <vector>

#include "platform/scene/Behaviour.h"
#include "platform/scene/GameObject.h"

class ObjectPool : public engine::Behaviour {
public:
    struct Pool {
        int id = 0;
        engine::Prefab prefab;  // the template copied `size` times
        int size = 0;
    };

    std::vector<Pool> pools;
    // Waiting objects per id, oldest first. Weak: a copy destroyed by its borrower is skipped.
    std::map<int, std::deque<engine::Ref<engine::GameObject>>> poolDictionary;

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
