#include <gtest/gtest.h>

#include <vector>

#include "core/CoreTest.h"
#include "core/GameData.h"
#include "core/GlobalData.h"
#include "levels/GameLayers.h"
#include "levels/SurvivorLevelScene.h"
#include "platform/physics/BoxCollider.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/Transform.h"
#include "survivor/BossAreaTrigger.h"

namespace {

// A later run must be able to fly past a boss it has beaten: that boss's victory ends the
// run, so an entry across the whole width would stop every run at the first boss for good.
class BeatenBossLane : public CoreTest {
protected:
    void SetUp() override {
        CoreTest::SetUp();
        GameLayers::Setup();
        SurvivorLevelScene::Register(runtime().Scenes());
    }
    // The entry's x range in the world, per boss.
    struct Span {
        float left = 0.f, right = 0.f;
    };
    std::vector<Span> Open(std::vector<bool> beaten) {
        auto& saved = vantro::GlobalData::GameData()->bossSaveData;
        for (auto& b : saved)
            b.isDefeated =
                static_cast<size_t>(b.bossType) < beaten.size() && beaten[static_cast<size_t>(b.bossType)];
        EXPECT_TRUE(runtime().Scenes().LoadScene("SurvivorLevel_1"));
        StepFrames(3);
        std::vector<BossAreaTrigger*> areas;
        engine::GameObject::FindObjectsOfType(areas);
        std::vector<Span> spans(3);
        for (BossAreaTrigger* a : areas) {
            const auto* box = a->gameObject()->GetComponent<engine::BoxCollider>();
            if (!box) continue;
            const float cx = a->transform()->position().x + box->center().x;
            spans[static_cast<size_t>(a->bossType)] = {cx - box->size().x * 0.5f, cx + box->size().x * 0.5f};
        }
        return spans;
    }
};

TEST_F(BeatenBossLane, OnlyABeatenBossLeavesALaneBesideItsEntry) {
    const float halfWidth = 14.f;  // the level's play field is wider than any lane test below
    const std::vector<Span> fresh = Open({false, false, false});
    for (const Span& s : fresh) {
        EXPECT_LE(s.left, -halfWidth);
        EXPECT_GE(s.right, halfWidth);
    }
    const std::vector<Span> later = Open({true, true, false});
    for (int boss = 0; boss < 2; ++boss) {
        const Span& s = later[static_cast<size_t>(boss)];
        // Room for the player (about a metre wide) on at least one side, inside the field.
        const bool laneLeft = s.left > -halfWidth + 3.f;
        const bool laneRight = s.right < halfWidth - 3.f;
        EXPECT_TRUE(laneLeft || laneRight) << "boss " << boss;
    }
    EXPECT_LE(later[2].left, -halfWidth);
    EXPECT_GE(later[2].right, halfWidth);
}

}  // namespace
