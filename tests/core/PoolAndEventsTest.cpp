#include <gtest/gtest.h>

#include "core/EventManager.h"
#include "core/ObjectPool.h"
#include "core/POOL.h"
#include "support/EngineTest.h"

namespace {

class Listener : public engine::Behaviour {
public:
    int starts = 0;
    int count = 0;
    void OnEnable() override {
        EventManager::startGame.Add(this, &Listener::OnStart);
        EventManager::OnGetInstantiatedObjectsCount.Add(this, &Listener::Count);
    }
    void OnDisable() override {
        EventManager::startGame.Remove(this, &Listener::OnStart);
        EventManager::OnGetInstantiatedObjectsCount.Remove(this, &Listener::Count);
    }
    void OnStart() { ++starts; }
    int Count(PlanetType planet) { return count + static_cast<int>(planet); }
};

class EventHub : public engine::test::EngineTest {};

TEST_F(EventHub, HandlersFollowTheComponentsEnabledState) {
    EventManager::startGame.Raise();  // nobody listens: nothing happens
    EXPECT_EQ(EventManager::OnGetInstantiatedObjectsCount.Raise(PlanetType::PLANET_2), 0);

    auto* a = engine::GameObject::Create("A")->AddComponent<Listener>();
    auto* b = engine::GameObject::Create("B")->AddComponent<Listener>();
    a->count = 10;
    b->count = 20;
    EventManager::startGame.Raise();
    EXPECT_EQ(a->starts, 1);
    EXPECT_EQ(b->starts, 1);
    // The last handler's result wins.
    EXPECT_EQ(EventManager::OnGetInstantiatedObjectsCount.Raise(PlanetType::PLANET_2), 21);

    a->SetEnabled(false);
    a->SetEnabled(true);  // re-enabled: still one handler
    b->gameObject()->SetActive(false);
    EventManager::startGame.Raise();
    EXPECT_EQ(a->starts, 2);
    EXPECT_EQ(b->starts, 1);
    EXPECT_EQ(EventManager::OnGetInstantiatedObjectsCount.Raise(PlanetType::PLANET_1), 10);

    engine::Destroy(a->gameObject());
    engine::Destroy(b->gameObject());
    StepFrames(1);
    EXPECT_FALSE(EventManager::startGame.HasHandlers());
    EXPECT_FALSE(EventManager::OnGetInstantiatedObjectsCount.HasHandlers());
}

class PoolTest : public engine::test::EngineTest {
protected:
    ObjectPool* MakePool(int gems, int stars) {
        engine::GameObject* go = engine::GameObject::Create("Pool");
        engine::BuildScope scope;  // the pool list is authored before Awake
        auto* pool = go->AddComponent<ObjectPool>();
        pool->pools.push_back({POOL::GEM, [] { return engine::GameObject::Create("Gem"); }, gems});
        pool->pools.push_back({POOL::STAR, [] { return engine::GameObject::Create("Star"); }, stars});
        return pool;
    }
    void TearDown() override {
        runtime_.reset();  // pools detach from the hub before the next test
        EngineTest::TearDown();
    }
};

TEST_F(PoolTest, TakeAndGiveThroughTheHubInFirstInFirstOutOrder) {
    ObjectPool* pool = MakePool(2, 1);
    ASSERT_EQ(pool->poolDictionary[POOL::GEM].size(), 2u);
    EXPECT_FALSE(pool->poolDictionary[POOL::GEM].front()->activeSelf());

    engine::GameObject* first = EventManager::onTakePool.Raise(POOL::GEM);
    engine::GameObject* second = EventManager::onTakePool.Raise(POOL::GEM);
    ASSERT_TRUE(first && second);
    EXPECT_NE(first, second);
    EXPECT_TRUE(first->activeSelf());
    EXPECT_EQ(first->name(), "Gem");
    EXPECT_EQ(EventManager::onTakePool.Raise(POOL::GEM), nullptr);  // never grows
    EXPECT_EQ(warnings.size(), 1u);

    engine::Ref<engine::GameObject> oldHandle(first);
    first->transform()->SetParent(nullptr);
    first->transform()->SetPosition({4.f, 5.f, 6.f});
    EventManager::onGivePool.Raise(POOL::GEM, first);
    EventManager::onGivePool.Raise(POOL::GEM, first);  // a second give of the same object is ignored
    EXPECT_FALSE(oldHandle);                           // handles of its last life read null
    EXPECT_FALSE(first->activeSelf());
    EXPECT_EQ(first->transform()->parent(), pool->transform());
    EXPECT_EQ(first->transform()->position(), engine::math::Zero3);
    EXPECT_EQ(pool->poolDictionary[POOL::GEM].size(), 1u);
    EXPECT_EQ(EventManager::onTakePool.Raise(POOL::GEM), first);
}

TEST_F(PoolTest, UnknownIdsAndDestroyedCopiesAreSafe) {
    ObjectPool* pool = MakePool(2, 0);
    EXPECT_EQ(EventManager::onTakePool.Raise(99), nullptr);
    EXPECT_EQ(errors.size(), 1u);
    engine::Destroy(pool->poolDictionary[POOL::GEM].front().Get());
    StepFrames(1);
    engine::GameObject* taken = EventManager::onTakePool.Raise(POOL::GEM);
    ASSERT_NE(taken, nullptr);
    EXPECT_EQ(EventManager::onTakePool.Raise(POOL::GEM), nullptr);
    EventManager::onGivePool.Raise(42, taken);  // no such pool: kept under a new id
    EXPECT_EQ(EventManager::onTakePool.Raise(42), taken);
}

// Destruction is deferred to the end of the frame; a copy destroyed earlier in
// the same frame must not be lent out for its last moments.
TEST_F(PoolTest, CopyDestroyedThisFrameIsNotLent) {
    ObjectPool* pool = MakePool(2, 0);
    engine::GameObject* doomed = pool->poolDictionary[POOL::GEM].front().Get();
    engine::Destroy(doomed);
    engine::GameObject* taken = EventManager::onTakePool.Raise(POOL::GEM);
    ASSERT_NE(taken, nullptr);
    EXPECT_NE(taken, doomed);
    EXPECT_EQ(EventManager::onTakePool.Raise(POOL::GEM), nullptr);
    StepFrames(1);
    EXPECT_TRUE(taken->activeSelf());
}

TEST_F(PoolTest, DisabledPoolIsDetachedFromTheHub) {
    ObjectPool* pool = MakePool(1, 1);
    pool->SetEnabled(false);
    EXPECT_EQ(EventManager::onTakePool.Raise(POOL::STAR), nullptr);
    pool->SetEnabled(true);
    EXPECT_NE(EventManager::onTakePool.Raise(POOL::STAR), nullptr);
}

}  // namespace
