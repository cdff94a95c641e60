// Every character in a row, mid-animation, rendered with the GL backend on
// SDL's offscreen driver. The PNGs are kept in build/screenshots/.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "levels/SurvivorLevelEnemies.h"
#include "levels/characters/AlienLooks.h"
#include "levels/characters/AlienModel.h"
#include "levels/characters/ShotModel.h"
#include "levels/characters/BossModel.h"
#include "levels/characters/CharacterBuilder.h"
#include "levels/characters/PlayerModel.h"
#include "levels/characters/WorkerModel.h"
#include "platform/anim/Animator.h"
#include "platform/anim/Rig.h"
#include "platform/anim/TwoBoneIKConstraint.h"
#include "platform/camera/Camera.h"
#include "platform/fx/HighlightEffect.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/RenderSystem.h"
#include "platform/display/Screen.h"
#include "platform/render/Screenshot.h"
#include "platform/scene/GameObject.h"
#include "support/OffscreenGl.h"
#include "support/EngineTest.h"

namespace {

using namespace engine;

// Colour channels from 0 to 255, held as int so that the margins and the sums of all three, up to
// 765, compare without wrapping.
struct Rgb {
    int r, g, b;
};

// Where to look on a character and which colour channel should lead there.
struct Probe {
    std::string what;
    Transform* at;
    // Picks the case in Check; a letter with no case of its own is tested as a light neutral, just
    // like 'w'.
    char dominant;
    Vec3 offset{0.f};  // world offset from `at` (to miss parts in front of it)  // 'r', 'g', 'b', 'y'
                       // (yellow), or 'w' for a light neutral
};

// Fixture for the picture tests. A test calls Stage first, places its models, steps time and then
// calls Shoot; At and Check need both the camera from Stage and the pixels from Shoot. No frame
// may be stepped between Shoot and Check, or the models move away from where the picture shows
// them.
class CharacterLineup : public test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        WindowSettings ws;
        ws.width = 1280;
        ws.height = 720;
        ws.highDpi = false;
        // Poses are stepped headless; only the frames that are kept are drawn.
        ASSERT_TRUE(gl.Open(runtime(), ws, false));
    }
    // The GL side was opened on the runtime, so it is closed before the base class tears that
    // runtime down.
    void TearDown() override {
        gl.Close();
        EngineTest::TearDown();
    }

    void Stage(Vec3 eye, Vec3 lookAt, float groundRadius) {
        auto* camGo = GameObject::Create("Main Camera");
        camGo->SetTag("MainCamera");
        cam = camGo->AddComponent<Camera>();
        cam->fieldOfView = 27.f;
        camGo->transform()->SetPosition(eye);
        camGo->transform()->LookAt(lookAt);
        auto* sun = GameObject::Create("Sun");
        sun->AddComponent<Light>()->intensity = 1.05f;
        sun->transform()->SetForward(glm::normalize(Vec3(0.45f, -0.8f, -0.55f)));
        // With a height of 0.2 and its centre at -0.1, the disc has its top at y = 0, the level at
        // which Place stands the models.
        CharacterBuilder::Part("Ground", nullptr, CharacterBuilder::Cylinder(groundRadius, 0.2f, 48),
                               CharacterBuilder::Paint({0.62f, 0.8f, 0.55f, 1.f}),
                               {lookAt.x, -0.1f, lookAt.z});
    }

    // Stands a model at y = 0, whatever height it had, and turns it about the vertical axis by yaw
    // degrees.
    void Place(GameObject* root, float x, float z = 0.f, float yaw = 0.f) {
        root->transform()->SetPosition({x, 0.f, z});
        root->transform()->SetRotation(math::Euler(0.f, yaw, 0.f));
    }

    // Attaches the drawing only now, then steps two frames so that the present pose is rendered
    // before the pixels are read. Those frames also move the animations a little past the time the
    // test stepped to.
    void Shoot(const char* file) {
        gl.Attach();
        StepFrames(2);
        ASSERT_TRUE(runtime().GetSystem<RenderSystem>()->backend().ReadPixels(pixels, w, h));
        EXPECT_TRUE(Screenshot::WritePng(test::OffscreenGl::ShotPath(file), w, h, pixels));
    }

    // Colour of the pixel over which a world point falls. Screen y grows upwards while rows are
    // stored from the top, so y is flipped: in a 1280 by 720 picture the screen point (640, 100)
    // reads column 640 of row 619. Points off the picture read its nearest edge pixel. A shot must
    // have been taken first, since w and h start at 0 and leave the clamp no valid range.
    Rgb At(const Vec3& world) const {
        Vec3 s = cam->WorldToScreenPoint(world);
        int x = std::clamp(static_cast<int>(s.x), 0, w - 1);
        int y = std::clamp(h - 1 - static_cast<int>(s.y), 0, h - 1);
        const std::uint8_t* p =
            &pixels[(static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)) * 4];
        return {p[0], p[1], p[2]};
    }

    void Check(const std::vector<Probe>& probes) const {
        for (const auto& p : probes) {
            Rgb c = At(p.at->position() + p.offset);
            switch (p.dominant) {
                case 'r':
                    EXPECT_TRUE(c.r > c.g + 25 && c.r > c.b + 25) << p.what;
                    break;
                case 'g':
                    EXPECT_TRUE(c.g > c.r + 15 && c.g > c.b + 15) << p.what;
                    break;
                case 'b':
                    // Blue needs a margin only over red and may barely beat green, so a pale blue
                    // such as (90, 140, 150) passes.
                    EXPECT_TRUE(c.b > c.r + 25 && c.b > c.g) << p.what;
                    break;
                case 'y':
                    EXPECT_TRUE(c.r > 150 && c.g > 120 && c.b + 60 < c.g) << p.what;
                    break;
                default:
                    EXPECT_TRUE(c.r > 170 && c.g > 170 && c.b > 170) << p.what;
                    break;
            }
            // HasFailure covers the whole test so far, so after the first failure the later probes
            // print their colours too, passed or not.
            if (::testing::Test::HasFailure()) std::printf("%s: %d %d %d\n", p.what.c_str(), c.r, c.g, c.b);
        }
    }

    // Looks up a part by its path below root; root's own name is not in it. A missing part is
    // reported with EXPECT, because gtest's ASSERT macros cannot be used in a function that
    // returns a value, and the caller then gets null.
    static Transform* Find(GameObject* root, const char* path) {
        Transform* t = root->transform()->Find(path);
        EXPECT_NE(t, nullptr) << path;
        return t;
    }

    test::OffscreenGl gl;
    Camera* cam = nullptr;
    std::vector<std::uint8_t> pixels;
    int w = 0, h = 0;
};

TEST_F(CharacterLineup, PlayersWorkersAndEveryAlienKind) {
    Stage({0.25f, 1.5f, 15.f}, {0.25f, 0.62f, 0.f}, 10.f);

    auto run = PlayerModel::Build(PlayerModel::Level::Base);
    Place(run.root, -5.2f, 0.f, -70.f);
    run.animator->SetBool("isRun", true);
    auto wave = PlayerModel::Build(PlayerModel::Level::Base);
    Place(wave.root, -3.9f);
    wave.animator->SetBool("isNormalIdle", true);

    auto gunner = PlayerModel::Build(PlayerModel::Level::Survivor);
    Place(gunner.root, -2.6f);
    gunner.weapons[0]->SetActive(false);
    gunner.weapons[4]->SetActive(true);
    gunner.animator->SetBool("useSecondHand", true);
    gunner.animator->SetBool("shooting", true);
    gunner.secondHandIK->weight = 1.f;
    gunner.aimRig->weight = 1.f;
    gunner.targetDirection->SetPosition({-5.f, 1.4f, 2.5f});

    auto digger = WorkerModel::Build(0);
    Place(digger.root, -1.25f, 0.f, 60.f);
    digger.animator->SetBool("isDigging", true);
    auto walker = WorkerModel::Build(1);
    Place(walker.root, -0.15f, 0.f, -65.f);
    walker.animator->SetBool("isWalk", true);
    auto caged = WorkerModel::BuildCaged(2);
    Place(caged.root, 0.9f);
    caged.animator->SetTrigger("Excited");

    std::vector<AlienModel> aliens;
    const int numbers[] = {1, 2, 3, 4};
    float x = 2.2f;
    for (int n : numbers) {
        aliens.push_back(AlienModel::BuildNumber(n));
        Place(aliens.back().root, x, 0.f, -10.f);
        if (AlienModel::KindOfNumber(n) != AlienModel::Kind::Passive)
            aliens.back().animator->SetBool("isAttacking", true);
        x += 1.1f;
    }

    // Mid-animation: the run mid-stride, the dig on the way down, the throw just after release.
    StepSeconds(1.15);
    Shoot("characters_lineup.png");

    // Read from the picture just taken. The running player's probe is moved up 0.17 in world
    // units, whichever way the model is turned. The idle player, the caged worker and aliens 3 and
    // 4 are in the picture but have no probe.
    Check({
        {"running player's helmet",
         Find(run.root, "PlayerModel/PlayerMesh/StepLean/Hips/Spine/Chest/Neck/Head/HeadSkin_0/Helmet"),
         'w',
         {0.f, 0.17f, 0.f}},
        {"gunner's helmet",
         Find(gunner.root, "PlayerModel/PlayerMesh/StepLean/Hips/Spine/Chest/Neck/Head/HeadSkin_0/Helmet"),
         'w'},
        {"digger's hat", Find(digger.root, "WorkerModel/Hips/Spine/Chest/Neck/Head/Hat"), 'y'},
        {"walker's hat", Find(walker.root, "WorkerModel/Hips/Spine/Chest/Neck/Head/Hat"), 'y'},
        {"melee-weapon alien", aliens[0].body, 'g'},
        {"ranged alien", aliens[1].body, 'b'},
    });
}

// Close up, each kind as it walks, in a hit flash and dying: the flash lights
// the whole alien and the dying one is a dark silhouette.
TEST_F(CharacterLineup, AliensAtRestInAHitFlashAndDying) {
    Stage({0.f, 1.8f, 13.f}, {0.f, 0.55f, 0.f}, 8.f);
    struct Row {
        // Three separate builds of one alien number, so that a look put on one does not show on
        // its neighbours.
        AlienModel normal, flash, dead;
    };
    std::vector<Row> rows;
    const int numbers[] = {1, 2, 3, 4};
    for (int i = 0; i < 4; ++i) {
        const int n = numbers[i];
        rows.push_back({AlienModel::BuildNumber(n), AlienModel::BuildNumber(n), AlienModel::BuildNumber(n)});
        // Groups stand 2.6 apart, at x = -3.9, -1.3, 1.3 and 3.9, with the normal alien 0.75 to
        // the left, the flashing one in the middle and the dead one 0.75 to the right.
        const float x = -3.9f + 2.6f * static_cast<float>(i);
        Place(rows.back().normal.root, x - 0.75f);
        Place(rows.back().flash.root, x);
        Place(rows.back().dead.root, x + 0.75f);
        auto* hl = rows.back().flash.model->AddComponent<HighlightEffect>();
        hl->glowColor = Color(1.f, 0.95f, 0.9f, 1.f);
        hl->innerGlow = 3.f;
        std::vector<MeshRenderer*> parts;
        rows.back().dead.root->GetComponentsInChildren(parts, true);
        // Aliens built alike share their materials, so the dead look is swapped in on each
        // renderer; recolouring the shared material would darken the normal alien too.
        for (MeshRenderer* r : parts) r->SetSharedMaterial(AlienModel::DeadMaterial());
    }
    StepSeconds(0.3);
    Shoot("characters_aliens_flash_dead.png");

    // Sum of the three channels at a spot beside the body's origin. The flash is sampled with the
    // same offset below, so the three looks are compared at the same place.
    auto brightness = [&](const AlienModel& a) {
        const Rgb c = At(a.body->position() + Vec3(0.28f, -0.08f, 0.f));
        return c.r + c.g + c.b;
    };
    for (const Row& r : rows) {
        const Rgb flash = At(r.flash.body->position() + Vec3(0.28f, -0.08f, 0.f));
        EXPECT_GT(std::min({flash.r, flash.g, flash.b}), 170);
        // Dark both by itself and beside the normal alien: a dead sum of 130 passes this limit and
        // then needs a normal sum above 230.
        EXPECT_LT(brightness(r.dead), 150);
        EXPECT_LT(brightness(r.dead) + 100, brightness(r.normal));
    }
}

TEST_F(CharacterLineup, TheAlienFamilyAndTheBosses) {
    Stage({0.f, 3.2f, 17.f}, {0.f, 1.3f, 0.f}, 12.f);
    std::vector<AlienModel> aliens;
    for (int n = 1; n <= AlienModel::kNumbers; ++n) {
        aliens.push_back(AlienModel::BuildNumber(n));
        // Eight to a row, with the next row 2 further back and 0.8 to the right, half the spacing,
        // so that it shows through the gaps. Alien 10 has row 1 and col 1: x = -5.6 + 1.6 + 0.8 =
        // -3.2, z = 0.4, yaw = -4.
        const int row = (n - 1) / 8, col = (n - 1) % 8;
        Place(aliens.back().root, -5.6f + 1.6f * static_cast<float>(col) + 0.8f * static_cast<float>(row),
              2.4f - 2.f * static_cast<float>(row), -8.f + 4.f * static_cast<float>(col % 3));
        if (n % 3 == 0) aliens.back().animator->SetFloat("Speed", 2.f);
        if (n % 2 == 1 && AlienModel::KindOfNumber(n) != AlienModel::Kind::Passive)
            aliens.back().animator->SetBool("isAttacking", true);
    }
    std::vector<BossModel> bosses;
    for (int b = 0; b < 3; ++b) {
        bosses.push_back(BossModel::Build(static_cast<BossModel::Look>(b)));
        Place(bosses.back().root, -5.f + 5.f * static_cast<float>(b), -2.5f, 0.f);
        if (b != 1) bosses.back().animator->SetBool("isAttacking", true);
    }
    StepSeconds(0.55);
    Shoot("characters_aliens.png");

    std::vector<Probe> probes;
    for (int b = 0; b < 3; ++b)
        probes.push_back({"boss " + std::to_string(b) + " shell",
                          Find(bosses[static_cast<size_t>(b)].root, "BossModel/Body"),
                          b == 0 ? 'r' : (b == 1 ? 'g' : 'b')});
    Check(probes);
}

}  // namespace

namespace {

// The player's streak beside every hostile shot: the streak is long and
// smooth, the hostile shots are spiked stars, so they part with colour gone.
TEST_F(CharacterLineup, ThePlayersShotAndTheHostileShotsApart) {
    Stage({0.f, 1.2f, 9.f}, {0.f, 1.2f, 0.f}, 8.f);
    std::vector<GameObject*> shots;
    GameObject* bullet = SurvivorLevelEnemies::BuildBullet();
    bullet->transform()->SetRotation(math::Euler(0.f, 90.f, 0.f));  // flying across the view
    shots.push_back(bullet);
    // Casts each value from the first projectile type to the last, so the enumerators between them
    // have to be consecutive.
    for (int p = static_cast<int>(EnemyProjectileType::Projectile_1);
         p <= static_cast<int>(EnemyProjectileType::Projectile_4); ++p)
        shots.push_back(SurvivorLevelEnemies::BuildProjectile(static_cast<EnemyProjectileType>(p)));
    for (const Color& c :
         {Color(1.f, 0.45f, 0.2f, 1.f), Color(0.5f, 1.f, 0.3f, 1.f), Color(0.5f, 0.7f, 1.f, 1.f)}) {
        GameObject* boss = GameObject::Create("BossShot");
        ShotModel::Build(boss->transform(), c, 0.3f, 0.45f, AlienLooks::Get().bossShot);
        shots.push_back(boss);
    }
    for (size_t i = 0; i < shots.size(); ++i) {
        // Neighbours alternate above and below the middle line: shot 0 stands at (-3.6, 1.65),
        // shot 1 at (-2.7, 0.75).
        const float x = -3.6f + 0.9f * static_cast<float>(i);
        shots[i]->SetActive(true);
        shots[i]->transform()->SetPosition({x, 1.2f + (i % 2 == 0 ? 0.45f : -0.45f), 0.f});
    }
    StepSeconds(0.3);
    Shoot("characters_shots.png");
    // Every shot drew something where it stands.
    for (GameObject* s : shots) {
        const Rgb c = At(s->transform()->position());
        EXPECT_GT(c.r + c.g + c.b, 200) << s->name();
    }
    // The spikes are one mesh of that many cones beside the core.
    Transform* spikes = shots[1]->transform()->Find("Spin/Spikes");
    // Index 1 is the first enemy projectile, after the player's bullet. The lookup is asserted
    // because its result is dereferenced next.
    ASSERT_NE(spikes, nullptr);
    auto* mesh = spikes->gameObject()->GetComponent<MeshRenderer>()->mesh.get();
    const auto* cone = CharacterBuilder::Cone(0.2f * 0.45f, AlienLooks::Get().alienShot.spikeLength, 5).get();
    EXPECT_EQ(mesh->triangleCount(),
              cone->triangleCount() * static_cast<size_t>(AlienLooks::Get().alienShot.spikes));
}

}  // namespace
