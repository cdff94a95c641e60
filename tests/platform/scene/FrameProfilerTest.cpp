#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/scene/Behaviour.h"
#include "platform/scene/FrameProfiler.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Runtime.h"
#include "platform/scene/System.h"
#include "platform/scene/Transform.h"
#include "support/EngineTest.h"

namespace engine {
namespace {

class Counted : public Behaviour {
public:
    std::vector<std::string>* log = nullptr;
    void OnEnable() override {
        if (log) log->push_back(gameObject()->name());
    }
    void Update() override { ++updates; }
    int updates = 0;
};

class SlowSystem : public System {
public:
    explicit SlowSystem(int order) : order_(order) {}
    int Order() const override { return order_; }
    void OnUpdate(float, float) override { ++updates; }
    int updates = 0;

private:
    int order_;
};
class OtherSystem : public SlowSystem {
public:
    OtherSystem() : SlowSystem(-5) {}
};

using FrameProfiling = test::EngineTest;

// The profiler names every system in frame order; a system joining later
// (lazily, mid-run) must not shift or wipe what the others accumulated.
TEST_F(FrameProfiling, TimesEverySystemAndKeepsTotalsWhenASystemJoinsLater) {
    auto& first = runtime().AddSystem<SlowSystem>(50);
    FrameProfiler p;
    runtime().SetProfiler(&p);
    StepFrames(3);
    ASSERT_EQ(p.systems.size(), 1u);
    EXPECT_EQ(p.systems[0], &first);
    const auto firstSoFar = p.TimeOf(&first);
    EXPECT_GT(p.frameNs, 0);
    EXPECT_GE(p.frameNs, firstSoFar + p.componentNs);

    auto& later = runtime().AddSystem<OtherSystem>();  // orders before the first
    StepFrames(1);
    ASSERT_EQ(p.systems.size(), 2u);
    EXPECT_EQ(p.systems[0], &later);
    EXPECT_EQ(p.systems[1], &first);
    EXPECT_GE(p.TimeOf(&first), firstSoFar) << "the earlier total moved with its system";

    // Detached, the runtime steps exactly as before and records nothing more.
    runtime().SetProfiler(nullptr);
    p.Reset();
    StepFrames(2);
    EXPECT_EQ(p.frameNs, 0);
    EXPECT_EQ(p.TimeOf(&first), 0);
    EXPECT_EQ(first.updates, 6);
    EXPECT_EQ(later.updates, 3);
}

// Families larger than the inline snapshot, nested: the walk of the inner
// family must not overwrite the outer one's list.
TEST_F(FrameProfiling, LargeNestedFamiliesActivateEveryObjectOnce) {
    std::vector<std::string> log;
    GameObject* root = GameObject::Create("root");
    for (int i = 0; i < 20; ++i) {
        GameObject* child = GameObject::Create("c" + std::to_string(i), root->transform());
        for (int j = 0; j < 20; ++j) {
            GameObject* leaf =
                GameObject::Create("c" + std::to_string(i) + "." + std::to_string(j), child->transform());
            leaf->AddComponent<Counted>()->log = &log;
        }
    }
    StepFrames(1);
    root->SetActive(false);
    log.clear();
    root->SetActive(true);
    ASSERT_EQ(log.size(), 400u);
    EXPECT_EQ(log.front(), "c0.0");
    EXPECT_EQ(log[20], "c1.0") << "the outer walk went on with the next child";
    EXPECT_EQ(log.back(), "c19.19");
}

}  // namespace
}  // namespace engine
