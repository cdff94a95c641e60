// Frame cost of the renderer: a lit planet with 500 or 2,000 low-poly objects
// at 540x960, drawn by the GL backend on the software rasteriser (SDL's
// offscreen driver), with shadows on and off; and the same scene's CPU cost
// per frame in headless mode (culling, sorting, shadow set-up; no drawing).
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/camera/Camera.h"
#include "platform/log/Log.h"
#include "platform/sdl_gl/GlBackend.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Primitives.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/RenderSystem.h"
#include "platform/sdl_gl/Window.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Runtime.h"
#include "platform/scene/Transform.h"
#include "support/AllocCounter.h"

using namespace engine;

namespace {

// Numbers in [0, 1) from a seed: the scenes are the same every run.
struct SeededUnit {
    // Must start above zero: the shifts and XORs below turn a zero state into zero again, so every
    // number would be 0. The two seeds in use are 12345 and 777.
    std::uint32_t state;
    // Steps the state with three xorshift moves, so each number depends on how many were drawn
    // before it. Adding, dropping or reordering a draw changes every later placement in the scene.
    float operator()() {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        // Keeps the top 24 bits, which a float holds exactly, and divides by 2^24. The largest
        // result is 16777215 / 16777216, so 1 is never returned.
        return static_cast<float>(state >> 8) / 16777216.f;
    }
};

constexpr float kDt = 1.f / 60.f;
// Borrowed from main, which owns the window. Null means there is no GL context, and BM_GlFrame
// skips itself.
Window* g_window = nullptr;
std::map<std::string, double> g_ms;  // benchmark name -> ms per frame
std::string g_renderer = "no GL";

struct BenchScene {
    std::unique_ptr<Runtime> runtime;
    // Builds the whole scene in the constructor, so that none of it falls inside a timed loop. The
    // runtime comes first, because GameObject::Create is not told which one to use. With gl false
    // no backend is set.
    explicit BenchScene(int objects, bool gl) {
        runtime = std::make_unique<Runtime>();
        if (gl) runtime->GetOrAddSystem<RenderSystem>().SetBackend(GlBackend::Create());
        auto* camGo = GameObject::Create("Main Camera");
        camGo->SetTag("MainCamera");
        camGo->AddComponent<Camera>()->fieldOfView = 55.f;
        camGo->transform()->SetPosition({0.f, 34.f, -24.f});
        camGo->transform()->LookAt(Vec3(0.f, 12.f, 0.f));
        auto* sun = GameObject::Create("Sun");
        sun->AddComponent<Light>();
        sun->transform()->SetForward(glm::normalize(Vec3(0.7f, -0.75f, 0.25f)));

        IcosphereSettings ps;
        ps.subdivisions = 4;
        ps.radius = 14.f;
        ps.noise = 0.05f;
        // A negative e gets the blue colour, zero and above the green one.
        ps.colorAt = [](const Vec3&, float e) {
            return e < 0.f ? Color(0.3f, 0.65f, 0.85f, 1) : Color(0.5f, 0.8f, 0.35f, 1);
        };
        GameObject::Create("Planet")->AddComponent<MeshRenderer>(Primitives::Icosphere(ps),
                                                                 Material::Create());

        // Object i takes mesh i % 6 and material i % 8, so object 13 gets the box and material 5.
        // Both remainders are odd or even together, which leaves 24 of the 48 possible pairs in
        // the scene.
        std::vector<std::shared_ptr<Mesh>> meshes = {
            Primitives::Icosphere({.subdivisions = 1, .radius = 0.4f, .noise = 0.2f, .seed = 2}),
            Primitives::Box(Vec3(0.6f)),
            Primitives::RoundedBox(Vec3(0.7f, 0.5f, 0.5f), 0.12f, 2),
            Primitives::Capsule(0.2f, 0.9f, 10, 3),
            Primitives::Cylinder(0.25f, 0.8f, 10),
            Primitives::Cone(0.3f, 0.8f, 10),
        };
        std::vector<std::shared_ptr<Material>> mats;
        // The factors keep every channel between 0 and 1 up to the last material: i = 7 gives
        // 0.92, 0.34 and 0.79.
        for (int i = 0; i < 8; ++i)
            mats.push_back(Material::Create(Color(0.5f + 0.06f * static_cast<float>(i),
                                                  0.9f - 0.08f * static_cast<float>(i),
                                                  0.3f + 0.07f * static_cast<float>(i), 1.f)));
        // Spread over the cap of the planet facing the camera (seeded, the same every run).
        SeededUnit rnd{12345};
        for (int i = 0; i < objects; ++i) {
            // The square root spreads the points evenly over the disc's area. A plain rnd() as the
            // radius would crowd them at the centre.
            float a = rnd() * 2.f * math::kPi, r = std::sqrt(rnd()) * 0.8f;
            // Lifts the disc point onto the sphere around the up axis. The shift of -0.25 in z
            // leans the cap towards the camera, which stands at z = -24. The furthest offset is
            // 0.8 + 0.25 = 1.05 against a height of 1, about 46 degrees from the top.
            Vec3 dir = glm::normalize(Vec3(std::cos(a) * r, 1.f, std::sin(a) * r - 0.25f));
            auto* go = GameObject::Create("Prop");
            go->AddComponent<MeshRenderer>(meshes[static_cast<size_t>(i) % meshes.size()],
                                           mats[static_cast<size_t>(i) % mats.size()]);
            // The random turn about the object's own up axis applies first, then the rotation that
            // stands it upright on the surface. Radius 14.3 is 0.3 above the planet's base radius
            // of 14. The scale drawn next runs from 0.7 up to 1.5.
            go->transform()->SetPositionAndRotation(
                dir * 14.3f, math::FromToRotation(math::Up, dir) * math::Euler(0.f, rnd() * 360.f, 0.f));
            go->transform()->SetLocalScale(Vec3(0.7f + rnd() * 0.8f));
        }
        runtime->Step(kDt);  // uploads and first-frame work out of the way
    }
    // Pass the same gl as the constructor got: glFinish needs a current GL context, which a
    // headless run may not have.
    void Frame(bool gl) {
        runtime->Step(kDt);
        if (gl) glFinish();  // count the rasteriser's work, not just the queueing
    }
};

// Range 0 is the object count, range 1 the shadow flag and range 2 the sample count. The settings
// are in place before the scene is built, so its warm-up step already runs with them.
void BM_GlFrame(benchmark::State& state) {
    if (!g_window) {
        state.SkipWithError("no GL window");
        return;
    }
    RenderSettings::SetShadowQuality(state.range(1) ? 2 : 0);
    RenderSettings::msaaSamples = static_cast<int>(state.range(2));
    BenchScene s(static_cast<int>(state.range(0)), true);
    for (auto _ : state) s.Frame(true);
    // Read once after the loop, so the counter is a per-frame figure and not a sum over the
    // iterations.
    state.counters["drawn"] = s.runtime->GetSystem<RenderSystem>()->stats().visible;
    state.counters["draw_calls"] = s.runtime->GetSystem<RenderSystem>()->stats().drawCalls;
    // The settings are static and outlive this scene, so they are put back before the next
    // benchmark runs.
    RenderSettings::Reset();
}
// MinTime adds "/min_time:1.000" to each run's name, and the argument names appear in it too. The
// gl lambda in main spells out the same name, so a change here has to be made there as well.
BENCHMARK(BM_GlFrame)
    ->ArgNames({"objects", "shadows", "msaa"})
    ->Args({500, 1, 4})
    ->Args({500, 0, 4})
    ->Args({2000, 1, 4})
    ->Args({2000, 0, 4})
    ->Args({500, 1, 1})
    ->Args({500, 0, 1})
    ->Args({2000, 1, 1})
    ->Unit(benchmark::kMillisecond)
    ->MinTime(1.0);

// Shadow quality 2 is the level the GL runs use with shadows on, so the shadow set-up is part of
// the CPU time. No window is needed.
void BM_HeadlessFrame(benchmark::State& state) {
    RenderSettings::SetShadowQuality(2);
    BenchScene s(static_cast<int>(state.range(0)), false);
    for (auto _ : state) s.Frame(false);
    state.counters["drawn"] = s.runtime->GetSystem<RenderSystem>()->stats().visible;
}
BENCHMARK(BM_HeadlessFrame)->ArgNames({"objects"})->Arg(500)->Arg(2000)->Unit(benchmark::kMicrosecond);

// A crowd as the survivor fight shows it: 300 models of 26 small parts each,
// every part its own renderer, the parts of a model culled as a group. Each
// model turns every frame, so every part's world pose is recomputed. Most
// stand in the view; some straddle its edges, some stand outside it.
struct CrowdScene {
    // 300 * 26 gives the 7,800 parts that main writes out as plain text in its printed line and
    // goal name.
    static constexpr int kModels = 300, kParts = 26;
    std::unique_ptr<Runtime> runtime;
    // Pointers the scene only borrows. Frame turns these models, and nothing here destroys one.
    std::vector<Transform*> roots;
    int frame = 0;
    CrowdScene() {
        runtime = std::make_unique<Runtime>();
        auto* camGo = GameObject::Create("Main Camera");
        camGo->SetTag("MainCamera");
        camGo->AddComponent<Camera>()->fieldOfView = 40.f;
        camGo->transform()->SetPosition({0.f, 40.f, -30.f});
        camGo->transform()->LookAt(Vec3(0.f));
        auto* sun = GameObject::Create("Sun");
        sun->AddComponent<Light>();
        sun->transform()->SetForward(glm::normalize(Vec3(0.4f, -1.f, 0.3f)));
        std::vector<std::shared_ptr<Mesh>> meshes = {
            Primitives::Icosphere({.subdivisions = 1, .radius = 0.2f}),
            Primitives::Box(Vec3(0.25f)),
            Primitives::Capsule(0.08f, 0.4f, 8, 2),
        };
        std::vector<std::shared_ptr<Material>> mats;
        for (int i = 0; i < 4; ++i)
            mats.push_back(Material::Create(Color(0.3f + 0.15f * static_cast<float>(i), 0.5f, 0.4f, 1.f)));
        SeededUnit rnd{777};
        for (int m = 0; m < kModels; ++m) {
            auto* root = GameObject::Create("Model");
            // Places models at x from -13 to 13 and z from -18 to 18. A braced list is evaluated
            // left to right, so the two draws always come in the same order.
            root->transform()->SetPosition({(rnd() - 0.5f) * 26.f, 0.f, (rnd() - 0.5f) * 36.f});
            // One group is shared by all 26 parts of a model. Part centres lie at most about 1.41
            // from the root (0.7, 1.0 and 0.7 along the axes), inside the radius of 1.6, and
            // turning the model does not change that distance.
            auto group = std::make_shared<RenderGroup>();
            group->root = root->transform();
            group->radius = 1.6f;
            roots.push_back(root->transform());
            for (int p = 0; p < kParts; ++p) {
                auto* go = GameObject::Create("Part", root->transform());
                go->transform()->SetLocalPosition(
                    {(rnd() - 0.5f) * 1.4f, rnd() * 1.4f - 0.4f, (rnd() - 0.5f) * 1.4f});
                // The mesh goes by part and the material by model, so a model has one colour and
                // the crowd has 12 mesh and material pairs.
                auto* r = go->AddComponent<MeshRenderer>(meshes[static_cast<size_t>(p) % meshes.size()],
                                                         mats[static_cast<size_t>(m) % mats.size()]);
                r->SetGroup(group);
            }
        }
        // Gets the first frame's work done before timing starts.
        runtime->Step(kDt);
    }
    // Works the angle out from the frame number instead of adding to it, so rounding does not
    // build up. The models turn 40 degrees a second, each one degree ahead of the one before: in
    // frame 3 model 10 stands at 2 + 10 = 12 degrees.
    void Frame() {
        ++frame;
        const float t = static_cast<float>(frame) * kDt;
        for (size_t i = 0; i < roots.size(); ++i)
            roots[i]->SetLocalRotation(math::Euler(0.f, t * 40.f + static_cast<float>(i), 0.f));
        runtime->Step(kDt);
    }
};

// The loop that turns the 300 roots is inside the timed part, together with the runtime's step.
void BM_HeadlessCrowd(benchmark::State& state) {
    RenderSettings::SetShadowQuality(2);
    CrowdScene s;
    for (auto _ : state) s.Frame();
    state.counters["drawn"] = s.runtime->GetSystem<RenderSystem>()->stats().visible;
    state.counters["casters"] = s.runtime->GetSystem<RenderSystem>()->stats().shadowCasters;
}
BENCHMARK(BM_HeadlessCrowd)->Unit(benchmark::kMicrosecond);

class Capture : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const auto& r : runs) {
            // The value comes in the unit its benchmark was registered with, so it goes to
            // nanoseconds first and then to milliseconds. 800 us becomes 800,000 ns and is stored
            // as 0.8.
            double ns = r.GetAdjustedRealTime();
            switch (r.time_unit) {
                case benchmark::kMillisecond:
                    ns *= 1e6;
                    break;
                case benchmark::kMicrosecond:
                    ns *= 1e3;
                    break;
                case benchmark::kSecond:
                    ns *= 1e9;
                    break;
                default:
                    break;
            }
            // A later run with the same name replaces the earlier figure.
            g_ms[r.benchmark_name()] = ns / 1e6;
        }
        ConsoleReporter::ReportRuns(runs);
    }
};

// Returns -1 for a benchmark that reported nothing, for instance one left out by a filter on the
// command line.
double Ms(const std::string& name) {
    auto it = g_ms.find(name);
    return it == g_ms.end() ? -1.0 : it->second;
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    // Has to come before Window::Create, since SDL picks its video driver when video starts. The
    // last argument 0 keeps a value the caller has already set; the thread count below works the
    // same way.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    // A fixed rasteriser thread count keeps the figures comparable on a shared machine.
    setenv("LP_NUM_THREADS", "4", 0);
    Log::SetEchoToStderr(true);
    WindowSettings ws;
    ws.hidden = true;
    ws.vsync = false;
    auto window = Window::Create(ws);
    g_window = window.get();
    // glGetString needs the context that came with the window. The text is copied into a string,
    // so it can still be printed after the window is gone.
    if (g_window) g_renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));

    // Steady-state allocations of a headless frame with 2,000 objects.
    double allocsPerFrame;
    {
        // Runs before any benchmark has changed the render settings. Thirty frames let lists grow
        // to their working size before the scope starts counting; 600 allocations over the 300
        // counted frames would give 2.0.
        BenchScene s(2000, false);
        for (int i = 0; i < 30; ++i) s.Frame(false);
        bench::AllocScope allocs;
        constexpr int kFrames = 300;
        for (int i = 0; i < kFrames; ++i) s.Frame(false);
        allocsPerFrame = static_cast<double>(allocs.Count()) / kFrames;
    }

    Capture reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    // By now every GL scene has been destroyed inside its own benchmark, so the context can go.
    window.reset();

    // For 500, 1 and 4 this looks up "BM_GlFrame/objects:500/shadows:1/msaa:4/min_time:1.000".
    auto gl = [](int objects, int shadows, int msaa) {
        return Ms("BM_GlFrame/objects:" + std::to_string(objects) + "/shadows:" + std::to_string(shadows) +
                  "/msaa:" + std::to_string(msaa) + "/min_time:1.000");
    };
    const double gl500 = gl(500, 1, 4), gl500n = gl(500, 0, 4), gl2000 = gl(2000, 1, 4),
                 gl2000n = gl(2000, 0, 4);
    const double gl500a = gl(500, 1, 1), gl500an = gl(500, 0, 1), gl2000a = gl(2000, 1, 1);
    // Held in milliseconds like all of g_ms. The factor 1e3 further down turns 0.25 ms into the
    // 250 us that the goals are written in.
    const double h500 = Ms("BM_HeadlessFrame/objects:500");
    const double h2000 = Ms("BM_HeadlessFrame/objects:2000");
    // Asks the environment again, because a value set by the caller wins over the 4 above.
    const char* threads = std::getenv("LP_NUM_THREADS");
    std::printf(
        "\nframe time at 540x960 on %s (%s rasteriser threads), ms, 4x MSAA:\n"
        "  500 objects: %.2f with shadows, %.2f without\n"
        "  2000 objects: %.2f with shadows, %.2f without\n"
        "  without MSAA: 500 objects %.2f with shadows, %.2f without; 2000 objects %.2f with shadows\n",
        g_renderer.c_str(), threads ? threads : "default", gl500, gl500n, gl2000, gl2000n, gl500a, gl500an,
        gl2000a);
    const double crowd = Ms("BM_HeadlessCrowd");
    std::printf(
        "headless CPU per frame (us): 500 objects %.1f, 2000 objects %.1f, crowd of 7800 parts %.1f\n",
        h500 * 1e3, h2000 * 1e3, crowd * 1e3);
    // Software targets: the game stays playable (15 fps) under Xvfb with a typical scene.
    bench::Goal("render_gl_frame_500_shadows_ms", gl500, "<= 66 ms", " ms");
    bench::Goal("render_gl_frame_500_no_shadows_ms", gl500n, "<= 50 ms", " ms");
    bench::Goal("render_gl_frame_2000_shadows_ms", gl2000, "<= 200 ms", " ms");
    bench::Goal("render_gl_frame_2000_no_shadows_ms", gl2000n, "<= 150 ms", " ms");
    bench::Goal("render_headless_frame_500_us", h500 * 1e3, "<= 250 us", " us");
    bench::Goal("render_headless_frame_2000_us", h2000 * 1e3, "<= 1000 us", " us");
    // The survivor fight's crowd: render preparation well within a 60 Hz frame's share.
    bench::Goal("render_headless_crowd_7800_parts_us", crowd * 1e3, "<= 1000 us", " us");
    bench::Goal("render_headless_allocations_per_frame", allocsPerFrame, "0");
    bench::PrintGoals();
    return 0;
}
