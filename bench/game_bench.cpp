// The whole game within its frame budget: the real scenes, headless, played
// by scripted hands after a warm-up.
//   survivor stress: "SurvivorLevel_1" with 300 aliens of every kind and 50
//     splitting meteors; the player, on the fastest weapon, flies from band to
//     band among them, then into the fire boss's area and fights its volleys.
//   base full: "BaseLevel_1" with every area open and every worker the scene
//     holds; the player collects a full stack, sells it, opens the upgrade
//     panel, over and over.
// For each: the game frame's median and p99 (everything but the GPU backend:
// headless, the renderer gathers and sorts its frame and draws nothing), the
// share of every system, and heap allocations per frame. Then the same scenes
// through the GL backend at 540x960 (for information), and the start-up time
// to the first interactive frame of the base level, headless and windowed.
#include <SDL.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "app/DesktopShell.h"
#include "app/GameStartup.h"
#include "base/economy/MineAreaManager.h"
#include "base/economy/MiningCollectTriggerController.h"
#include "base/economy/TriggerSellAreaController.h"
#include "base/economy/UIUpgradePanelTriggerController.h"
#include "base/economy/WorkerController.h"
#include "core/DataAssets.h"
#include "core/EventManager.h"
#include "core/GameData.h"
#include "core/GlobalData.h"
#include "core/WeaponData.h"
#include "levels/BaseLevelScene.h"
#include "levels/SurvivorEnemyLayout.h"
#include "levels/SurvivorLevelEnemies.h"
#include "platform/input/InputSystem.h"
#include "platform/log/Log.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/RenderSystem.h"
#include "platform/sdl_gl/Window.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Runtime.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/Transform.h"
#include "platform/storage/Storage.h"
#include "support/AllocCounter.h"
#include "support/FrameStats.h"
#include "survivor/BossAreaTrigger.h"
#include "survivor/BossStateMachine.h"
#include "survivor/EnemyAttackState.h"
#include "survivor/EnemyChasingState.h"
#include "survivor/EnemyStateMachine.h"
#include "survivor/PlayerStateMachine.h"
#include "survivor/PlayerStates.h"
#include "ui/PlayerUpgradePanelManager.h"

using namespace engine;

namespace {

constexpr float kDt = 1.f / 60.f;
constexpr int kAliens = 300;
constexpr int kMeteors = 50;
// Where the crowd lives: the lowest stretch of the first level's flight.
constexpr float kCrowdBottom = 8.f;

std::int64_t MonotonicNs() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

bool IsMeteor(EnemyType t) {
    return static_cast<int>(t) >= static_cast<int>(EnemyType::Meteor_Gray_1);
}

// How long a scene is played: warm-up first (every pool, routine and tween
// record grows to its steady size), then the measured frames.
struct Plan {
    int warmFrames = 1200;
    int frames = 1800;
};

// A window with the GL backend, for the runs through the real renderer.
struct Display {
    std::unique_ptr<om::DesktopShell> shell;
    bool Open(Runtime& runtime) {
        shell = std::make_unique<om::DesktopShell>(runtime);
        WindowSettings ws;
        ws.width = 540;
        ws.height = 960;
        return shell->Open(ws, true);
    }
};

// Steps one frame; through a window, the swap counts too.
void Frame(bench::FrameStats& stats, Display* display) {
    stats.Step(kDt);
    if (display && display->shell && display->shell->window()) {
        const std::int64_t t0 = MonotonicNs();
        display->shell->window()->Swap();
        stats.AddToLastFrame(static_cast<double>(MonotonicNs() - t0) / 1000.0);
    }
}

void FreshRecord(const std::filesystem::path& dir) {
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
    Storage::SetDataDirOverride(dir);
    Storage::EnsureDataDir();
    om::GameStartup::LoadRecordAsAtStart();
    // A player far enough in to have every area open is past the tutorials
    // (each completed step saves the record once, not a steady-play cost).
    vantro::GlobalData::GameData()->AreAllTutorialsComplete = true;
}

// ------------------------------------------------------------ survivor stress

struct SurvivorStress {
    Runtime runtime;
    PlayerStateMachine* player = nullptr;
    BossAreaTrigger* bossArea = nullptr;
    std::vector<Vec3> bands;
    long long frame = 0;

    // The level's alien areas scaled to kAliens, its meteor areas to kMeteors
    // whole meteors (their pieces come on top as they split), all of them
    // moved into the first stretch of the flight so the whole crowd is on the
    // player at once.
    static void ScaleLayout() {
        auto* layout = DataAssets::Get<SurvivorEnemyLayout>(SurvivorLevelEnemies::LayoutName(1));
        if (!layout) return;
        std::vector<SurvivorSpawnerLayout*> aliens, meteors;
        for (auto& s : layout->spawners) {
            if (s.enemyCount <= 0) continue;
            (IsMeteor(s.enemyType) ? meteors : aliens).push_back(&s);
        }
        for (size_t i = 0; i < aliens.size(); ++i) {
            aliens[i]->enemyCount = 0;
            aliens[i]->yMin = kCrowdBottom + 6.f * static_cast<float>(i % 4);
            aliens[i]->yMax = aliens[i]->yMin + 20.f;
        }
        for (auto* s : meteors) {
            s->enemyCount = 0;
            s->yMin = kCrowdBottom;
            s->yMax = kCrowdBottom + 40.f;
        }
        for (int i = 0; i < kAliens && !aliens.empty(); ++i)
            ++aliens[static_cast<size_t>(i) % aliens.size()]->enemyCount;
        for (int i = 0; i < kMeteors && !meteors.empty(); ++i)
            ++meteors[static_cast<size_t>(i) % meteors.size()]->enemyCount;
    }

    explicit SurvivorStress(const std::filesystem::path& dir) {
        FreshRecord(dir);
        om::GameStartup::RegisterScenes(runtime);
        ::GameData& data = *vantro::GlobalData::GameData();
        // Fuel for the whole run, and the fastest weapon in hand.
        data.FindIncremental(PlayerIncrementalType::FUEL)->Value = 1e6f;
        float fastest = std::numeric_limits<float>::max();
        for (auto& w : data.WeaponsSettings) {
            if (!w.weaponData || !(w.weaponData->fireRate > 0.f) || w.weaponData->fireRate >= fastest)
                continue;
            fastest = w.weaponData->fireRate;
            w.isUnlocked = true;
            data.PlayerActiveWeapon = w.weaponType;
        }
        ScaleLayout();
        runtime.Scenes().LoadScene("SurvivorLevel_1");
        for (int i = 0; i < 3; ++i) runtime.Step(kDt);
        player = GameObject::FindObjectOfType<PlayerStateMachine>();
        std::vector<BossAreaTrigger*> areas;
        GameObject::FindObjectsOfType(areas);
        for (BossAreaTrigger* a : areas)
            if (a->bossType == BossType::Boss_Fire) bossArea = a;
        const auto* layout = DataAssets::Get<SurvivorEnemyLayout>(SurvivorLevelEnemies::LayoutName(1));
        for (const auto& s : layout->spawners)
            if (!IsMeteor(s.enemyType) && s.enemyCount > 0)
                bands.emplace_back((s.xMin + s.xMax) * 0.5f, (s.yMin + s.yMax) * 0.5f, 0.f);
        // The rise into the scene, then the tap that starts the run.
        for (int i = 0; i < 180; ++i) runtime.Step(kDt);
        EventManager::startGame.Raise();
        EventManager::OnSetUIActiveType.Raise(true);
        for (int i = 0; i < 30; ++i) runtime.Step(kDt);
        // Nothing may end the run while it is measured.
        if (player) player->maxArmor = player->currentArmor = 1e12f;
    }
    bool Ok() const { return player && bossArea && !bands.empty(); }

    void Place(const Vec3& at) {
        if (auto* rb = player->gameObject()->GetComponent<Rigidbody>()) {
            rb->SetVelocity(Vec3(0.f));
            rb->MovePosition(at);
        }
        player->transform()->SetPosition(at);
    }
    // Circles through the crowd, drifting up and down its stretch.
    void AmongAliens() {
        const float t = static_cast<float>(frame) * kDt;
        const Vec3 c(0.f, kCrowdBottom + 20.f + 8.f * std::sin(t * 0.2f), 0.f);
        Place(c + Vec3(6.f * std::cos(t * 0.8f), 4.f * std::sin(t * 0.8f), 0.f));
        ++frame;
    }
    void AtTheBoss() {
        Place(bossArea->transform()->position());
        if (BossStateMachine* boss = bossArea->bossSM.Get())
            boss->_currentHealth = boss->_maxHealth = 1e12f;  // a fight that lasts the measurement
    }
    int aliensOut = 0;
    // Every alien the pools hold, found once: walking the whole scene between
    // measured frames would leave the next frame with cold caches.
    std::vector<EnemyStateMachine*> pooled;
    int Chasing() {
        if (pooled.empty()) GameObject::FindObjectsOfType(pooled, true);
        int out = 0, n = 0;
        for (const EnemyStateMachine* e : pooled) {
            if (!e->gameObject()->activeInHierarchy()) continue;
            ++out;
            if (e->StateManager.currentState == e->EnemyChasingState ||
                e->StateManager.currentState == e->EnemyAttackState)
                ++n;
        }
        aliensOut = std::max(aliensOut, out);
        return n;
    }
};

// What the renderer saw in the last frame, so a change in the frame's cost can
// be told from a change in what it draws.
void PrintRenderStats(Runtime& runtime) {
    if (auto* r = runtime.GetSystem<RenderSystem>()) {
        const RenderStats& st = r->stats();
        std::printf("  renderer: %d renderers, %d drawn, %d culled, %d shadow casters, %d effect batches\n",
                    st.renderers, st.visible, st.culled, st.shadowCasters, st.effects);
    }
}

// Plays the stress and records its measured frames into `stats`.
bool PlaySurvivor(SurvivorStress& s, const Plan& plan, Display* display, bench::FrameStats& stats) {
    if (!s.Ok()) {
        std::printf("survivor stress: the level has no player, fire boss or alien band\n");
        return false;
    }
    // Two thirds among the aliens, one third in the boss fight (entering the
    // area freezes the aliens by design, so the two cannot overlap).
    const int alienFrames = plan.frames * 2 / 3;
    const int bossFrames = plan.frames - alienFrames;
    s.Chasing();  // finds the pooled aliens before the warm-up
    stats.SetRecording(false);
    for (int i = 0; i < plan.warmFrames; ++i) {
        s.AmongAliens();
        Frame(stats, display);
    }
    stats.SetRecording(true);
    int mostChasing = 0;
    const long long shots0 = s.player->playerAttackState->shots;
    for (int i = 0; i < alienFrames; ++i) {
        s.AmongAliens();
        Frame(stats, display);
        if (i % 60 == 30) mostChasing = std::max(mostChasing, s.Chasing());
    }
    PrintRenderStats(s.runtime);
    const long long alienShots = s.player->playerAttackState->shots - shots0;
    // The boss wakes, waits out its delay and starts its volleys.
    stats.SetRecording(false);
    for (int i = 0; i < std::max(300, plan.warmFrames / 4); ++i) {
        s.AtTheBoss();
        Frame(stats, display);
    }
    stats.SetRecording(true);
    BossStateMachine* boss = s.bossArea->bossSM.Get();
    const int volleys0 = boss ? boss->attackCount() : 0;
    for (int i = 0; i < bossFrames; ++i) {
        s.AtTheBoss();
        Frame(stats, display);
    }
    PrintRenderStats(s.runtime);
    std::printf(
        "survivor stress: %d aliens out, at most %d chasing or attacking at once, %lld shots among them; "
        "%d boss volleys in %d frames\n",
        s.aliensOut, mostChasing, alienShots, boss ? boss->attackCount() - volleys0 : 0, bossFrames);
    return true;
}

// ------------------------------------------------------------ base full

struct BaseFull {
    Runtime runtime;
    GameObject* player = nullptr;
    Transform* collect = nullptr;
    Transform* sell = nullptr;
    Transform* panelArea = nullptr;
    float sellFill = 1.5f;
    float panelFill = 1.5f;
    int step = 0;    // collect, sell, panel
    int waited = 0;  // frames spent at the current step's spot
    int walked = 0;  // frames spent walking to it
    int cycles = 0;
    int lostWalks = 0;
    int panelsOpened = 0;
    float sold = 0.f;

    explicit BaseFull(const std::filesystem::path& dir) {
        FreshRecord(dir);
        om::GameStartup::RegisterScenes(runtime);
        ::GameData& data = *vantro::GlobalData::GameData();
        // Every area open and more workers than the scene holds (clamped to its worker objects).
        if (auto* mine = data.FindMineSettings(PlanetType::PLANET_1))
            for (auto& c : mine->MiningAreaControls) c.isAreaUnlocked = true;
        for (auto& w : data.GameDataWorkersSettings)
            if (w.PlanetType == PlanetType::PLANET_1) w.NumberOfWorkersRescued = 999;
        data.ActivePlanet = PlanetType::PLANET_1;
        runtime.Scenes().LoadScene(BaseLevelScene::SceneName(PlanetType::PLANET_1));
        for (int i = 0; i < 3; ++i) runtime.Step(kDt);
        player = runtime.Scenes().FindWithTag("Player");
        if (GameObject* planet = runtime.Scenes().FindByName("Planet")) {
            collect = planet->transform()->Find("Spots/Spot_CollectArea");
            sell = planet->transform()->Find("Spots/Spot_SellArea");
            panelArea = planet->transform()->Find("Spots/Spot_UpgradePanelArea");
        }
        if (sell)
            if (auto* a = sell->gameObject()->GetComponentInChildren<TriggerSellAreaController>(true))
                sellFill = a->fillDuration;
        if (panelArea)
            if (auto* a =
                    panelArea->gameObject()->GetComponentInChildren<UIUpgradePanelTriggerController>(true))
                panelFill = a->fillDuration;
        // The start panel takes the first tap.
        auto& input = runtime.GetOrAddSystem<InputSystem>();
        const Vec2 p(270.f, 480.f);
        input.PushMouseMove(p);
        input.PushMouseButton(MouseButton::Left, true, p);
        for (int i = 0; i < 2; ++i) runtime.Step(kDt);
        input.PushMouseButton(MouseButton::Left, false, p);
        for (int i = 0; i < 30; ++i) runtime.Step(kDt);
        FillStack();
    }
    bool Ok() const { return player && collect && sell && panelArea && MineAreaManager::Instance(); }

    // The collect area's stack at the store's capacity.
    void FillStack() {
        MineAreaManager* m = MineAreaManager::Instance();
        if (!m || !m->ActiveHolder()) return;
        m->ActiveHolder()->TotalMiningPiece = std::max(1.0, static_cast<double>(m->Capacity));
        EventManager::OnSetPieceCountUIs.Raise();
        EventManager::OnSetPiecesOnTheCollectArea.Raise();
    }

    void Stick(Vec2 v) {
        auto& in = runtime.GetOrAddSystem<InputSystem>();
        in.PushGamepadConnected(true);
        in.PushGamepadAxis(GamepadAxis::LeftX, v.x);
        in.PushGamepadAxis(GamepadAxis::LeftY, v.y);
    }
    float GroundDistance(const Vec3& target) const {
        const Vec3 p = player->transform()->position();
        const Vec3 up = glm::normalize(p);
        Vec3 d = target - p;
        d -= up * glm::dot(d, up);
        return glm::length(d);
    }
    // Pushes the stick toward the target; true once there (the stick let go).
    bool WalkTowards(const Vec3& target) {
        if (GroundDistance(target) < 0.3f || ++walked > 12 * 60) {
            if (walked > 12 * 60) ++lostWalks;
            Stick(Vec2(0.f));
            return true;
        }
        const Vec3 local =
            glm::inverse(player->transform()->rotation()) * (target - player->transform()->position());
        Vec2 dir(local.x, local.z);
        if (glm::dot(dir, dir) > 1e-8f) dir = glm::normalize(dir);
        Stick(dir);
        return false;
    }
    void Next() {
        step = (step + 1) % 3;
        waited = walked = 0;
        if (step == 0) {
            ++cycles;
            FillStack();
        }
    }
    // This frame's hands: walk to the collect area, to the sell area and wait
    // for its gauge, to the upgrade panel's area, wait for it to open, look at
    // it for two seconds, close it.
    void Hands() {
        const auto wait = [](float seconds) { return static_cast<int>(seconds * 60.f) + 20; };
        switch (step) {
            case 0:
                if (WalkTowards(collect->position())) Next();
                break;
            case 1:
                if (waited > 0 || WalkTowards(sell->position())) {
                    if (++waited > wait(sellFill)) Next();
                }
                break;
            case 2: {
                auto* panel = PlayerUpgradePanelManager::Instance();
                if (waited == 0 && !WalkTowards(panelArea->position())) break;
                ++waited;
                if (panel && waited == wait(panelFill) + 120) {
                    if (panel->isPanelOpen) ++panelsOpened;
                    panel->ClosePlayerUpgradePanel();
                }
                if (waited > wait(panelFill) + 160) Next();
                break;
            }
            default:
                break;
        }
    }
};

bool PlayBase(BaseFull& b, const Plan& plan, Display* display, bench::FrameStats& stats) {
    if (!b.Ok()) {
        std::printf("base full: the level has no player, collect, sell or panel area\n");
        return false;
    }
    stats.SetRecording(false);
    for (int i = 0; i < plan.warmFrames; ++i) {
        b.Hands();
        Frame(stats, display);
    }
    stats.SetRecording(true);
    const float money0 = vantro::GlobalData::GameData()->money;
    const int cycles0 = b.cycles, panels0 = b.panelsOpened;
    for (int i = 0; i < plan.frames; ++i) {
        b.Hands();
        Frame(stats, display);
    }
    int workers = 0;
    if (MineAreaManager* m = MineAreaManager::Instance())
        for (const auto& w : m->WorkerControllers)
            if (w.Get() && w->gameObject()->activeInHierarchy()) ++workers;
    std::printf(
        "base full: %d workers at work, %d collect-sell-panel rounds (%d panels opened, %d walks "
        "that lost their way), money %+.0f\n",
        workers, b.cycles - cycles0, b.panelsOpened - panels0, b.lostWalks,
        static_cast<double>(vantro::GlobalData::GameData()->money - money0));
    return true;
}

// ------------------------------------------------------------ start-up

// The child side: from its first line of main to the first completed frame in
// which the base level's player can be moved. Prints the monotonic time then.
int StartupProbe(bool windowed, const std::string& dir) {
    Log::SetMinLevel(LogLevel::Error);
    if (windowed && !std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY"))
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    Runtime runtime;
    Display display;
    if (windowed && !display.Open(runtime)) return 1;
    if (!om::GameStartup::Prepare(runtime, dir, "BaseLevel_1")) return 1;
    for (int i = 0; i < 600; ++i) {
        runtime.Step(kDt);
        if (windowed) display.shell->window()->Swap();
        if (runtime.Scenes().FindWithTag("Player") && MineAreaManager::Instance()) {
            std::printf("%lld\n", static_cast<long long>(MonotonicNs()));
            return 0;
        }
    }
    return 1;
}

// The parent side: spawns the probe, the time runs from just before the spawn.
double StartupSeconds(bool windowed, const std::filesystem::path& dir) {
    char self[4096] = {};
    const ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
    if (n <= 0) return -1.0;
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
    const std::string cmd = std::string("'") + self +
                            "' --startup-probe=" + (windowed ? "windowed" : "headless") + " '" +
                            dir.string() + "'";
    const std::int64_t t0 = MonotonicNs();
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return -1.0;
    long long end = 0;
    const int got = std::fscanf(p, "%lld", &end);
    const int rc = pclose(p);
    if (got != 1 || rc != 0) return -1.0;
    return static_cast<double>(end - t0) / 1e9;
}

double MedianOf(std::vector<double> v) {
    if (v.empty()) return -1.0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
    if (argc >= 3 && std::strncmp(argv[1], "--startup-probe=", 16) == 0)
        return StartupProbe(std::strcmp(argv[1] + 16, "windowed") == 0, argv[2]);
    Log::SetMinLevel(LogLevel::Error);
    bool withGl = true, runSurvivor = true, runBase = true;
    Plan plan;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--no-gl") == 0) withGl = false;
        if (std::strcmp(argv[i], "--quick") == 0) plan = Plan{300, 600};
        if (std::strcmp(argv[i], "--only-survivor") == 0) runBase = false;
        if (std::strcmp(argv[i], "--only-base") == 0) runSurvivor = false;
    }
    const std::filesystem::path root =
        std::filesystem::temp_directory_path() / ("om-game-bench-" + std::to_string(getpid()));

    // Start-up first, while nothing else of this process is warm.
    std::vector<double> headless, windowed;
    for (int i = 0; i < 3; ++i) headless.push_back(StartupSeconds(false, root / "startup"));
    if (withGl)
        for (int i = 0; i < 3; ++i) windowed.push_back(StartupSeconds(true, root / "startup"));
    std::printf("start-up to the first interactive frame of BaseLevel_1 (median of 3): headless %.3f s",
                MedianOf(headless));
    if (withGl) std::printf(", windowed %.3f s", MedianOf(windowed));
    std::printf("\n");

    double survivorMedian = -1, survivorP99 = -1, survivorAllocs = -1;
    if (runSurvivor) {
        auto s = std::make_unique<SurvivorStress>(root / "survivor");
        bench::FrameStats stats(s->runtime);
        if (PlaySurvivor(*s, plan, nullptr, stats)) {
            stats.PrintShares("survivor stress (headless)");
            survivorMedian = stats.MedianUs() / 1000.0;
            survivorP99 = stats.P99Us() / 1000.0;
            survivorAllocs = stats.AllocationsPerFrame();
        }
    }
    double baseMedian = -1, baseP99 = -1, baseAllocs = -1;
    if (runBase) {
        auto b = std::make_unique<BaseFull>(root / "base");
        bench::FrameStats stats(b->runtime);
        if (PlayBase(*b, plan, nullptr, stats)) {
            stats.PrintShares("base full (headless)");
            baseMedian = stats.MedianUs() / 1000.0;
            baseP99 = stats.P99Us() / 1000.0;
            baseAllocs = stats.AllocationsPerFrame();
        }
    }

    if (withGl) {
        // Software GL is far from a phone's GPU: these figures are for information only.
        if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY"))
            SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
        const Plan glPlan{plan.warmFrames / 4, plan.frames / 3};
        {
            auto s = std::make_unique<SurvivorStress>(root / "survivor-gl");
            Display display;
            if (display.Open(s->runtime)) {
                bench::FrameStats stats(s->runtime);
                if (PlaySurvivor(*s, glPlan, &display, stats))
                    std::printf(
                        "survivor stress through GL at 540x960: median %.2f ms, p99 %.2f ms (%zu frames)\n",
                        stats.MedianUs() / 1000.0, stats.P99Us() / 1000.0, stats.Frames());
            } else {
                std::printf("survivor stress through GL: no window\n");
            }
        }
        {
            auto b = std::make_unique<BaseFull>(root / "base-gl");
            Display display;
            if (display.Open(b->runtime)) {
                bench::FrameStats stats(b->runtime);
                if (PlayBase(*b, glPlan, &display, stats))
                    std::printf("base full through GL at 540x960: median %.2f ms, p99 %.2f ms (%zu frames)\n",
                                stats.MedianUs() / 1000.0, stats.P99Us() / 1000.0, stats.Frames());
            } else {
                std::printf("base full through GL: no window\n");
            }
        }
    }
    std::error_code ec;
    std::filesystem::remove_all(root, ec);

    bench::Goal("survivor_stress_game_frame_median", survivorMedian, "<= 1.66 ms", " ms");
    bench::Goal("survivor_stress_game_frame_p99", survivorP99, "<= 3.3 ms", " ms");
    bench::Goal("survivor_stress_heap_allocations_per_frame", survivorAllocs, "0");
    bench::Goal("base_full_game_frame_median", baseMedian, "<= 1.0 ms", " ms");
    bench::Goal("base_full_game_frame_p99", baseP99, "<= 2.0 ms", " ms");
    bench::Goal("base_full_heap_allocations_per_frame", baseAllocs, "0");
    bench::Goal("startup_first_interactive_frame_headless", MedianOf(headless), "<= 1.0 s", " s");
    bench::PrintGoals();
    return 0;
}
