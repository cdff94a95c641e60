/*
 * Renders the first survivor level offscreen and saves pictures of its aliens and of a bursting
 * meteor. The fixture opens the GL target, loads the level and finds the player; Swarm then
 * arranges one alien of each kind around it. Shoot reads the frame's pixels and saves them, and
 * Busy counts on those same pixels, so Shoot has to come before it. The automatic checks tell that
 * something is on screen, that the files were written and, with python3 present, that the
 * colour-blind versions exist.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <string>

#include "core/DataAssets.h"
#include "core/GlobalData.h"
#include "core/TAGS.h"
#include "levels/SurvivorLevelScene.h"
#include "platform/camera/Camera.h"
#include "platform/nav/NavAgent.h"
#include "platform/display/Screen.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/Transform.h"
#include "support/EngineTest.h"
#include "support/OffscreenGl.h"
#include "survivor/EnemySpawner.h"
#include "survivor/EnemyStateMachine.h"
#include "survivor/MeteorStateMachine.h"

using engine::GameObject;
using engine::Vec3;

namespace {

// The first level's aliens of every kind around the player, low and high, and
// a rock bursting, rendered offscreen into build/screenshots/.
class EnemyShots : public engine::test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // Shared game data and assets are dropped before the level loads and again in TearDown, so
        // neither an earlier test's changes nor this one's carry over.
        vantro::GlobalData::Unload();
        DataAssets::UnloadAll();
        ASSERT_TRUE(gl.Open(runtime()));
        SurvivorLevelScene::Register(runtime().Scenes());
        ASSERT_TRUE(runtime().Scenes().LoadScene("SurvivorLevel_1"));
        StepSeconds(3.0);  // the spawners have filled and the player's rise is over
        player = runtime().Scenes().FindWithTag(TAGS::PLAYER);
        ASSERT_NE(player, nullptr);
    }
    void TearDown() override {
        gl.Close();
        EngineTest::TearDown();
        vantro::GlobalData::Unload();
        DataAssets::UnloadAll();
    }

    // Walks the kinds in enum order, so an alien's index, and with it its place in the swarm,
    // follows its kind. The first spawner of a kind supplies its first active alien. A kind whose
    // first spawner has none is left out, which the count of 15 in Swarm catches.
    std::vector<EnemyStateMachine*> OneOfEachKind() {
        std::vector<EnemySpawner*> spawners;
        GameObject::FindObjectsOfType(spawners);
        std::vector<EnemyStateMachine*> out;
        for (int t = static_cast<int>(EnemyType::Alien_1_MeleeWeapon);
             t <= static_cast<int>(EnemyType::Alien_15_Passive); ++t)
            for (EnemySpawner* s : spawners) {
                if (static_cast<int>(s->enemyType) != t) continue;
                for (engine::Transform* c : s->transform()->children())
                    if (auto* e = c->gameObject()->GetComponent<EnemyStateMachine>();
                        e && c->gameObject()->activeSelf() &&
                        std::find(out.begin(), out.end(), e) == out.end()) {
                        out.push_back(e);
                        break;
                    }
                break;
            }
        return out;
    }

    // The player at `at`, the aliens in two rings around it, facing the camera.
    void Swarm(const Vec3& at) {
        auto aliens = OneOfEachKind();
        ASSERT_EQ(aliens.size(), 15u);
        for (int f = 0; f < 90; ++f) {
            // The player is put back every frame, or its own movement would carry it out of the
            // arrangement during the 90 frames.
            player->transform()->SetPosition(at);
            for (size_t i = 0; i < aliens.size(); ++i) {
                const bool inner = i % 2 == 0;
                // Fifteen aliens share the full circle, 24 degrees apart, so index 5 stands at 120
                // degrees. Even indices take the inner ring and odd ones the outer, 8 and 7
                // aliens, which keeps neighbours from overlapping. The x offset is stretched by
                // 1.25 to make the rings wider than they are high.
                const float a = static_cast<float>(i) / 15.f * 6.2831853f;
                const float r = inner ? 2.6f : 4.6f;
                const Vec3 p = at + Vec3(std::cos(a) * r * 1.25f, std::sin(a) * r, 0.f);
                EnemyStateMachine* e = aliens[i];
                // The agent is warped and stopped once, on the first frame. Later frames just turn
                // the model.
                if (f == 0) {
                    e->Agent->Warp(p);
                    e->Agent->Stop();
                }
                // 180 degrees is the base heading, and each unit of sideways offset adds 6 more.
                // The alien at index 0 stands 3.25 units to the right and gets 199.5 degrees.
                e->ModelTransform->SetRotation(engine::math::Euler(0.f, 180.f + (p.x - at.x) * 6.f, 0.f));
                // The five aliens at 0, 3, 6, 9 and 12 are hit once, and 30 frames are still
                // stepped afterwards, so the bars have time to appear before the picture.
                if (f == 60 && i % 3 == 0) e->GetDamage(1.f);  // a few show their bars
            }
            StepFrames(1);
        }
    }

    void Shoot(const char* name) {
        ASSERT_TRUE(gl.Read());
        EXPECT_TRUE(gl.Save(name));
    }
    // The fight as players with deuteranopia and protanopia see it, beside the shot
    // (the kinds must still part by outline there, which is for the eye to judge).
    void ColourBlindCheck(const std::string& name) {
        const std::string shot = engine::test::OffscreenGl::ShotPath(name);
        const std::string cmd = std::string("python3 ") + OM_SOURCE_DIR + "/scripts/colour-blind-check '" +
                                shot + "' > /dev/null";
        if (std::system("python3 -c pass > /dev/null 2>&1") != 0) GTEST_SKIP() << "no python3 here";
        ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
        // Cutting four characters removes ".png", so survivor_aliens_low.png leads to
        // survivor_aliens_low_deuteranopia.png.
        const std::string stem = shot.substr(0, shot.size() - 4);
        for (const char* kind : {"_deuteranopia.png", "_protanopia.png"}) {
            std::ifstream in(stem + kind, std::ios::binary);
            EXPECT_TRUE(in.good()) << stem << kind;
        }
    }
    // Share of sampled pixels away from the sky's colour near the centre.
    int Busy() const {
        // Samples every eighth pixel across the middle half of the height and takes the pixel at
        // (8, 8) as the sky. The three channel differences are added up: 20 + 20 + 20 = 60 still
        // counts as sky, 25 + 20 + 20 = 65 does not.
        int n = 0;
        const auto sky = gl.At(8, 8);
        for (int y = gl.height / 4; y < gl.height * 3 / 4; y += 8)
            for (int x = 0; x < gl.width; x += 8) {
                const auto c = gl.At(x, y);
                if (std::abs(c.r - sky.r) + std::abs(c.g - sky.g) + std::abs(c.b - sky.b) > 60) ++n;
            }
        return n;
    }

    engine::test::OffscreenGl gl;
    GameObject* player = nullptr;
};

TEST_F(EnemyShots, EveryAlienKindAroundThePlayerLowAndHigh) {
    Swarm(Vec3(0.f, 22.f, 0.f));
    Shoot("survivor_aliens_low.png");
    const int low = Busy();
    EXPECT_GT(low, 200) << "the swarm is not on screen";
    ColourBlindCheck("survivor_aliens_low.png");
    // The same aliens are gathered again much higher in the level, so the two pictures show them
    // against different surroundings.
    Swarm(Vec3(0.f, 258.f, 0.f));
    Shoot("survivor_aliens_high.png");
    EXPECT_GT(Busy(), 200);
}

TEST_F(EnemyShots, AMeteorBurstingIntoPieces) {
    std::vector<MeteorStateMachine*> all;
    GameObject::FindObjectsOfType(all);
    MeteorStateMachine* big = nullptr;
    for (auto* m : all)
        if (m->EnemyType == EnemyType::Meteor_Red_1 && m->gameObject()->activeInHierarchy()) big = m;
    ASSERT_NE(big, nullptr);
    const Vec3 at(2.f, 96.f, 0.f);
    big->transform()->SetPosition(at);
    // The player is held 3 units left of and 1.5 below the chosen point for 60 frames, so the view
    // has time to settle there before the rock breaks.
    for (int f = 0; f < 60; ++f) {
        player->transform()->SetPosition(at + Vec3(-3.f, -1.5f, 0.f));
        StepFrames(1);
    }
    big->GetDamage(big->MaxHealth);
    // The player stays pinned after the hit as well, so the view does not move off while the
    // pieces spread for 33 frames.
    for (int f = 0; f < 33; ++f) {
        player->transform()->SetPosition(at + Vec3(-3.f, -1.5f, 0.f));
        StepFrames(1);
    }
    Shoot("survivor_meteor_split.png");
    EXPECT_GT(Busy(), 100);
}

}  // namespace
