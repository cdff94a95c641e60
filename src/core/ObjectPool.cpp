/*
 * Fills one queue of inactive copies per pool id, lends from the front and takes back at the end,
 * so the object that has waited longest goes out next. Borrowers may destroy what they hold, so an
 * object is checked both when lent and when returned. An id without a queue makes a take fail,
 * while giving back to it creates the queue.
 */
#include "core/ObjectPool.h"

#include "core/EventManager.h"
#include "platform/log/Log.h"

void ObjectPool::Awake() {
    for (const Pool& record : pools) {
        // This has to run before operator[] below, which creates the entry. Sizes of repeated ids
        // add up: records of 5 and 10 leave up to 15 copies in one queue.
        if (poolDictionary.count(record.id))
            engine::Log::Error("ObjectPool: pool id {} is listed twice; its copies share one queue",
                               record.id);
        auto& queue = poolDictionary[record.id];
        if (!record.prefab) {
            engine::Log::Error("ObjectPool: pool id {} has no template; it stays empty", record.id);
            continue;
        }
        for (int i = 0; i < record.size; ++i) {
            engine::GameObject* copy = engine::Instantiate(record.prefab, transform());
            if (!copy) continue;
            copy->SetActive(false);
            queue.emplace_back(copy);
        }
    }
}

void ObjectPool::OnEnable() {
    EventManager::onTakePool.Add(this, &ObjectPool::TakePool);
    EventManager::onGivePool.Add(this, &ObjectPool::GivePool);
}

void ObjectPool::OnDisable() {
    EventManager::onTakePool.Remove(this, &ObjectPool::TakePool);
    EventManager::onGivePool.Remove(this, &ObjectPool::GivePool);
}

engine::GameObject* ObjectPool::TakePool(int id) {
    auto it = poolDictionary.find(id);
    if (it == poolDictionary.end()) {
        engine::Log::Error("ObjectPool: no pool has id {}", id);
        return nullptr;
    }
    auto& queue = it->second;
    // Copies destroyed by their borrowers (or a scene change) are skipped.
    while (!queue.empty()) {
        engine::GameObject* obj = queue.front().Get();
        queue.pop_front();
        if (!obj || obj->IsDestroying()) continue;
        obj->SetActive(true);
        return obj;
    }
    engine::Log::Warn("ObjectPool: pool {} has no object left; its authored size is too small", id);
    return nullptr;
}

void ObjectPool::GivePool(int id, engine::GameObject* obj) {
    if (!obj || obj->IsDestroying()) return;
    auto it = poolDictionary.find(id);
    if (it == poolDictionary.end()) {
        engine::Log::Error(
            "ObjectPool: {} was given back to pool id {}, which does not exist; keeping it there",
            obj->name(), id);
        it = poolDictionary.emplace(id, PoolQueue{}).first;
    }
    // The search below runs only for an object that is already inactive, so returning an active
    // one costs no walk through the queue.
    auto& queue = it->second;
    // Giving one object back twice would lend it to two borrowers later.
    if (!obj->activeSelf() && queue.Contains(obj)) return;
    obj->SetActive(false);
    obj->Recycle();
    obj->transform()->SetParent(transform(), true);
    obj->transform()->SetPosition(engine::math::Zero3);
    // Queued after Recycle, because a handle taken before it would read null and TakePool would
    // skip the object.
    queue.emplace_back(obj);
}
