/*
 * Covers the static event hub and the object pools that are reached through it. Components attach
 * their handlers while enabled; raising an event calls them and hands back a result. A pool
 * answers the take and give events: it lends inactive copies in queue order, and on return it
 * resets them and cuts the handles that outside code still holds. The hub outlives a single test,
 * so pools must be gone before the next one starts.
 */
#include <gtest/gtest.h>

#include "core/EventManager.h"
#include "core/ObjectPool.h"
#include "core/POOL.h"
#include "platform/tween/Tweens.h"
#include "support/EngineTest.h"

namespace {

class Listener : public engine::Behaviour {
public:
    int starts = 0;
    int count = 0;
    // Attaching here and detaching in OnDisable ties the handlers to the enabled state. Each Add
    // needs its matching Remove, or a disabled or destroyed listener would still be called.
    void OnEnable() override {
        EventManager::startGame.Add(this, &Listener::OnStart);
        EventManager::OnGetInstantiatedObjectsCount.Add(this, &Listener::Count);
    }
    void OnDisable() override {
        EventManager::startGame.Remove(this, &Listener::OnStart);
        EventManager::OnGetInstantiatedObjectsCount.Remove(this, &Listener::Count);
    }
    void OnStart() { ++starts; }
    // Adds the planet's number, so the result shows which listener answered and which argument it
    // got: 20 + 1 = 21 for PLANET_2, 10 + 0 = 10 for PLANET_1.
    int Count(PlanetType planet) { return count + static_cast<int>(planet); }
};

class EventHub : public engine::test::EngineTest {};

TEST_F(EventHub, HandlersFollowTheComponentsEnabledState) {
    EventManager::startGame.Raise();  // nobody listens: nothing happens
    // Without handlers an event with a result returns 0 here, which a caller can't tell from a
    // real count of 0.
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
    // Deactivating the whole object detaches its handlers just as disabling the component does, so
    // b stays at one start.
    b->gameObject()->SetActive(false);
    EventManager::startGame.Raise();
    EXPECT_EQ(a->starts, 2);
    EXPECT_EQ(b->starts, 1);
    EXPECT_EQ(EventManager::OnGetInstantiatedObjectsCount.Raise(PlanetType::PLANET_1), 10);

    engine::Destroy(a->gameObject());
    engine::Destroy(b->gameObject());
    // The destruction happens within this frame, and the handlers have to be removed with it.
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
        // An entry holds the pool's id, the function that builds one copy, and how many copies are
        // made up front.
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

    // The event returns what the pool's handler returns, so callers get an object without knowing
    // the pool.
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
    // It was given back at (4, 5, 6) without a parent; the pool takes it under itself and clears
    // the position.
    EXPECT_EQ(first->transform()->position(), engine::math::Zero3);
    // One entry and not two: had the second give been queued, the same object could be lent to two
    // users at once.
    EXPECT_EQ(pool->poolDictionary[POOL::GEM].size(), 1u);
    EXPECT_EQ(EventManager::onTakePool.Raise(POOL::GEM), first);
}

TEST_F(PoolTest, UnknownIdsAndDestroyedCopiesAreSafe) {
    ObjectPool* pool = MakePool(2, 0);
    EXPECT_EQ(EventManager::onTakePool.Raise(99), nullptr);
    // An unknown id is logged as an error, whereas an empty pool is only a warning.
    EXPECT_EQ(errors.size(), 1u);
    engine::Destroy(pool->poolDictionary[POOL::GEM].front().Get());
    StepFrames(1);
    // The destroyed copy is at the front of the queue and must be skipped. One of the two copies
    // is left, so the take after this one returns null.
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
    // The frame's end destroys only the doomed copy; the lent one stays active.
    EXPECT_TRUE(taken->activeSelf());
}

TEST_F(PoolTest, DisabledPoolIsDetachedFromTheHub) {
    ObjectPool* pool = MakePool(1, 1);
    pool->SetEnabled(false);
    EXPECT_EQ(EventManager::onTakePool.Raise(POOL::STAR), nullptr);
    pool->SetEnabled(true);
    // Enabling the pool attaches it again, with its unused copy still there to lend.
    EXPECT_NE(EventManager::onTakePool.Raise(POOL::STAR), nullptr);
}

// A pooled piece with a part below it; the root's behaviour points at the part
// and counts its Starts.
class PieceProbe : public engine::Behaviour {
public:
    engine::Ref<engine::Transform> part;
    int starts = 0;
    void Start() override { ++starts; }
    // Recycling makes every earlier handle read null, including the ones an object holds to its
    // own parts. Renewing the part handle here keeps it usable in the next life.
    void OnRecycled(engine::GameObject& root) override { engine::RenewWithin(part, root); }
};

engine::GameObject* MakePiece() {
    engine::GameObject* root = engine::GameObject::Create("Piece");
    engine::GameObject* part = engine::GameObject::Create("Part", root->transform());
    root->AddComponent<PieceProbe>()->part = part->transform();
    return root;
}

class RecycleTest : public PoolTest {
protected:
    ObjectPool* MakePiecePool(int size) {
        engine::GameObject* go = engine::GameObject::Create("Pool");
        engine::BuildScope scope;
        auto* pool = go->AddComponent<ObjectPool>();
        // The function itself is the factory, and the id is a plain 0, so pools are not limited to
        // the named ids.
        pool->pools.push_back({0, MakePiece, size});
        return pool;
    }
};

TEST_F(RecycleTest, NothingOfTheLastLifeReachesTheNext) {
    MakePiecePool(1);
    engine::GameObject* piece = EventManager::onTakePool.Raise(0);
    ASSERT_NE(piece, nullptr);
    // Raw pointers are kept next to the handles: the object is reused and not destroyed, so the
    // pointers stay valid while the handles go null.
    engine::Transform* part = piece->transform()->children().front();
    auto* probe = piece->GetComponent<PieceProbe>();

    engine::Ref<engine::Transform> rootHandle(piece->transform());
    engine::Ref<engine::Transform> partHandle(part);
    engine::Ref<PieceProbe> probeHandle(probe);
    int completed = 0;
    engine::Tweens::Scale(piece->transform(), 3.f, 1.f).OnComplete([&] { ++completed; });
    engine::Tweens::MoveLocal(part, {0.f, 5.f, 0.f}, 1.f);
    // Stops both 1 s tweens halfway, so each still has 0.5 s of movement left when the object is
    // given back.
    StepSeconds(0.5);

    EventManager::onGivePool.Raise(0, piece);
    EXPECT_FALSE(rootHandle);
    EXPECT_FALSE(partHandle);  // the subtree's handles too
    EXPECT_FALSE(probeHandle);

    ASSERT_EQ(EventManager::onTakePool.Raise(0), piece);
    // Scale and position are set to known values by hand; any change after this could only come
    // from an old tween.
    piece->transform()->SetLocalScale(engine::Vec3(1.f));
    part->SetLocalPosition(engine::math::Zero3);
    // Longer than the 0.5 s the old tweens had left, so a survivor would have moved something and
    // raised the completed count.
    StepSeconds(1.0);
    EXPECT_EQ(piece->transform()->localScale(), engine::Vec3(1.f));  // the old tweens died
    EXPECT_EQ(part->localPosition(), engine::math::Zero3);
    EXPECT_EQ(completed, 0);  // quietly
    // Lending the object again does not revive a handle from its earlier life.
    EXPECT_FALSE(rootHandle);
    EXPECT_EQ(probe->part.Get(), part);  // handles inside the object live on

    // A new tween of the next life plays as usual.
    engine::Tweens::Scale(piece->transform(), 2.f, 0.5f);
    StepSeconds(0.6);
    EXPECT_EQ(piece->transform()->localScale(), engine::Vec3(2.f));
}

TEST_F(RecycleTest, AnObjectGivenBackBeforeItsFirstFrameStillStarts) {
    MakePiecePool(1);
    StepFrames(1);
    engine::GameObject* piece = EventManager::onTakePool.Raise(0);
    // Start is still due at this point, and giving the object back must not lose it.
    EventManager::onGivePool.Raise(0, piece);  // same frame, before Start
    ASSERT_EQ(EventManager::onTakePool.Raise(0), piece);
    StepFrames(1);
    // Exactly one: Start was neither dropped by the return nor run again for the second life.
    EXPECT_EQ(piece->GetComponent<PieceProbe>()->starts, 1);
}

}  // namespace
